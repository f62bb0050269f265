/*
 * Creates, resets and copies print jobs. Each job creates its printer options once and copies
 * values into them, so a reference taken from PrinterOptions() stays good across Assign.
 */
#include "batch/settings/print_job_info.h"

TBasePrintJobInfo::TBasePrintJobInfo() : m_printerOptions(std::make_unique<TPrinterOptionsV2>()) {}

TBasePrintJobInfo::~TBasePrintJobInfo() = default;

// The page range is not part of the reset: a job set to pages 2 to 5 still has that range
// afterwards.
void TBasePrintJobInfo::Reset()
{
    Copies = 1;
    m_printerOptions->margintop = 0.5f;
    m_printerOptions->marginleft = 0.5f;
    m_printerOptions->marginright = 0.5f;
    m_printerOptions->marginbottom = 0.5f;
    m_printerOptions->orientation = poPortrait;
}

std::unique_ptr<TBasePrintJobInfo> TBasePrintJobInfo::CreateSameClass() const
{
    return std::make_unique<TBasePrintJobInfo>();
}

void TBasePrintJobInfo::Assign(const tIntPersistent &source)
{
    const auto *job = dynamic_cast<const TBasePrintJobInfo *>(&source);
    if (!job)
        throw Exception(QStringLiteral("invalid assign to tPrintJobInfo"));
    SetPrinterOptions(job->PrinterOptions());
    FirstPage = job->FirstPage;
    LastPage = job->LastPage;
    Copies = job->Copies;
}

void TBasePrintJobInfo::SetPrinterOptions(const TPrinterOptionsV2 &options)
{
    m_printerOptions->Assign(options);
}
