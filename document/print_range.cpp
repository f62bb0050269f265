/*
 * Turns the choice made for printing into a new job: pages counted from 1 become 0-based inclusive
 * indexes, cut to the pages that exist.
 */
#include "document/print_range.h"

#include "batch/settings/print_job_info.h"

#include <algorithm>

std::unique_ptr<TBasePrintJobInfo> JobForPrintRange(const TPrinterOptionsV2 &options, int32_t pageCount,
                                                    int32_t currentIndex, const TPrintRangeChoice &choice)
{
    auto job = std::make_unique<TBasePrintJobInfo>();
    job->SetPrinterOptions(options);
    job->Copies = std::max(choice.Copies, 1);
    int32_t first = 0, last = pageCount - 1;
    switch (choice.Kind) {
    case TPrintRangeChoice::CurrentPage:
        // The master page is no page of the range.
        if (currentIndex >= 0 && currentIndex < pageCount)
            first = last = currentIndex;
        else
            first = 0, last = -1;
        break;
    case TPrintRangeChoice::PageRange:
        // With 10 pages, a choice of 3 to 20 becomes 2 to 9.
        first = std::max(choice.FromPage - 1, 0);
        last = std::min(choice.ToPage - 1, pageCount - 1);
        break;
    case TPrintRangeChoice::AllPages:
        break;
    }
    // With 10 pages, 12 to 15 gives 11 to 9 here, which becomes 0 to -1 like the other empty
    // cases.
    if (first > last)
        first = 0, last = -1;
    job->FirstPage = first;
    job->LastPage = last;
    return job;
}
