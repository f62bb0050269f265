#include "batch/settings/print_job_info.h"

#include "platform/error.h"

void TBasePrintJobInfo::SetDefaults()
{
    PrinterOptions.SetDefaults();
    PrinterOptions.marginleft = PrinterOptions.marginright = 0.5f;
    PrinterOptions.margintop = PrinterOptions.marginbottom = 0.5f;
    FirstPage = 0;
    LastPage = 0;
    Copies = 1;
}

void TBasePrintJobInfo::Assign(const TBasePrintJobInfo &source)
{
    const auto &job = AssignSourceAs<TBasePrintJobInfo>(source, "invalid assign to tPrintJobInfo");
    PrinterOptions.Assign(job.PrinterOptions);
    FirstPage = job.FirstPage;
    LastPage = job.LastPage;
    Copies = job.Copies;
}
