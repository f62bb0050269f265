#pragma once

// One print job: the printer options it prints with, its page range and its copies.

#include "foundation/int_persistent.h"
#include "foundation/options/printer_options.h"

#include <memory>

class TBasePrintJobInfo : public tIntPersistent
{
public:
    TBasePrintJobInfo();
    ~TBasePrintJobInfo() override;

    // The options the pages are laid out and printed with (owned).
    TPrinterOptionsV2 &PrinterOptions() { return *m_printerOptions; }
    const TPrinterOptionsV2 &PrinterOptions() const { return *m_printerOptions; }
    int32_t FirstPage = 0; // 0-based, inclusive
    int32_t LastPage = 0;  // 0-based, inclusive
    int32_t Copies = 1;

    // One copy, margins of half an inch, portrait.
    virtual void Reset();
    // A new job of this job's own class (not a copy of its values).
    virtual std::unique_ptr<TBasePrintJobInfo> CreateSameClass() const;

    QString ClassName() const override { return QStringLiteral("TBasePrintJobInfo"); }
    // Only from another job; anything else raises "invalid assign to tPrintJobInfo".
    void Assign(const tIntPersistent &source) override;
    void SetPrinterOptions(const TPrinterOptionsV2 &options);

private:
    std::unique_ptr<TPrinterOptionsV2> m_printerOptions;
};
