// The layout's print page hook.

#include "document/layout_document.h"
#include "batch/settings/print_job_info.h"
#include "document/print_manager.h"
#include "document/print_preparation.h"
#include "document/slide_manager.h"

// The abort flag is cleared first, so that a cancelled earlier run does not carry over into this
// one. PreparePrintPagesOf receives the flag together with the progress callback.
void tnewchild::PreparePrintPages(TBasePrintJobInfo &job, QStringList &fileNames)
{
    m_printAborted = false;
    PreparePrintPagesOf(*m_slides, job, fileNames, m_printProgress, m_printAborted);
}

// Without a print manager the call returns without printing or reporting anything.
void tnewchild::Print(TBasePrintJobInfo &job)
{
    if (m_printManager)
        m_printManager->Print(this, job);
}

void tnewchild::FillJobAllPages(TBasePrintJobInfo &job)
{
    // Both ends are zero-based and inclusive: four slides give 0 to 3, and an empty deck gives a
    // last page of -1.
    job.FirstPage = 0;
    job.LastPage = m_slides->GetSlideCount() - 1;
}
