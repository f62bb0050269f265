#pragma once

#include "foundation/options/printer_options.h"

#include <QString>
#include <cstdint>

// One print job: the printer settings, the pages (0-based, inclusive) and the copies.
class TBasePrintJobInfo
{
public:
    TBasePrintJobInfo() { SetDefaults(); }
    virtual ~TBasePrintJobInfo() = default;

    // Copies 1, the printer's default page and margins, all pages.
    virtual void SetDefaults();
    // Raises "invalid assign to tPrintJobInfo" for a source of another class.
    virtual void Assign(const TBasePrintJobInfo &source);
    void SetPrinterOptions(const TPrinterOptionsV2 &options) { PrinterOptions.Assign(options); }

    TPrinterOptionsV2 PrinterOptions;
    int32_t FirstPage = 0;
    int32_t LastPage = 0;
    int32_t Copies = 1;
};
