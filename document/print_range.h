#pragma once

// What the user chose in the print dialog, and the job it makes.

#include <cstdint>
#include <memory>

class TBasePrintJobInfo;
class TPrinterOptionsV2;

struct TPrintRangeChoice
{
    enum TKind : uint8_t { AllPages, CurrentPage, PageRange };
    TKind Kind = AllPages;
    int32_t FromPage = 1; // counted from 1
    int32_t ToPage = 1;   // counted from 1
    int32_t Copies = 1;
};

// A new job with a copy of the options and the choice's copies (at least 1); its page range
// is 0-based and inclusive: every page, the current page only, or from - 1 to to - 1, kept
// inside the layout's pages. Nothing to print (no pages, no current page, an empty range)
// gives a first page above the last.
std::unique_ptr<TBasePrintJobInfo> JobForPrintRange(const TPrinterOptionsV2 &options, int32_t pageCount,
                                                    int32_t currentIndex, const TPrintRangeChoice &choice);
