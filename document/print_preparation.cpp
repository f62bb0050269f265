/*
 * Draws the pages of a job's range one after the other into a single image holder and saves each
 * as a temporary page file. TPreparePrintJob runs this through a layout: Run puts its own progress
 * callback in place, collects the file names and deletes the files again after an abort, and
 * TakePageFiles then hands the names over.
 */
#include "document/print_preparation.h"

#include "batch/settings/print_job_info.h"
#include "document/print_manager.h"
#include "document/print_page_file.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "foundation/file_routines.h"

QString PrintPageProgressText(int pageNumber)
{
    return QStringLiteral("Page: %1").arg(pageNumber);
}

void PreparePrintPagesOf(tslidemanager &pages, const TBasePrintJobInfo &job, QStringList &fileNames,
                         const TPrintProgressCallback &progress, const bool &aborted)
{
    tPrtImageManager holder;
    holder.mgTop = job.PrinterOptions().margintop;
    holder.mgLeft = job.PrinterOptions().marginleft;
    holder.mgRight = job.PrinterOptions().marginright;
    holder.mgBottom = job.PrinterOptions().marginbottom;
    // An empty range of 0 to -1 never enters the loop; a last index of 20 in a layout of 10 pages
    // is cut to 9.
    const int32_t last = std::min(job.LastPage, pages.GetSlideCount() - 1);
    QStringList made;
    for (int32_t index = std::max(job.FirstPage, 0); index <= last; ++index) {
        bool stop = false;
        if (progress)
            progress(index + 1, last + 1, stop);
        if (stop || aborted)
            break;
        holder.Clear();
        pages.getslide(index)->AddToPrintJob(holder, pages.GetMasterSlide());
        if (aborted)
            break;
        try {
            const QString name = GetTempFileNameIn({}, QStringLiteral("~prt"));
            // The name is listed before the save, so a half-written file is deleted too when
            // SaveToFile throws.
            made.append(name);
            holder.SaveToFile(name);
        } catch (...) {
            DeletePageFiles(made);
            throw;
        }
    }
    fileNames += made;
}

TPreparePrintJob::TPreparePrintJob(IPrintLayout &layout, const TBasePrintJobInfo &job)
    : m_layout(layout), m_job(job.CreateSameClass())
{
    m_job->Assign(job);
}

// Defined here because the unique_ptr needs the complete job type to delete it.
TPreparePrintJob::~TPreparePrintJob() = default;

bool TPreparePrintJob::Run()
{
    m_aborted = false;
    m_files.clear();
    const TPrintProgressCallback previous = m_layout.GetPrintProgressCallback();
    m_layout.SetPrintProgressCallback([this](int page, int, bool &) {
        if (OnPageText)
            OnPageText(PrintPageProgressText(page));
    });
    try {
        m_layout.PreparePrintPages(*m_job, m_files);
    } catch (...) {
        // The callback captures this, so the layout must get its former one back on this way out
        // as well.
        m_layout.SetPrintProgressCallback(previous);
        DeletePageFiles(m_files);
        throw;
    }
    m_layout.SetPrintProgressCallback(previous);
    if (m_aborted) {
        DeletePageFiles(m_files);
        return false;
    }
    return true;
}

void TPreparePrintJob::Abort()
{
    m_layout.AbortPrintPreparation();
    m_aborted = true;
}

QStringList TPreparePrintJob::TakePageFiles()
{
    // The list is emptied, so a second call returns no names.
    QStringList files = m_files;
    m_files.clear();
    return files;
}
