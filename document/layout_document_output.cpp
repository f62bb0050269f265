// The layout's print dialog and its pages as a slide deck.

#include "document/layout_document.h"
#include "batch/settings/print_job_info.h"
#include "document/layout_deck.h"
#include "document/print_range.h"
#include "document/slide_manager.h"

#include <QFile>

// Clearing job first means a false return leaves it null, whether no prompt is installed or the
// prompt declined. On true, release() hands the job to the caller, who must delete it.
bool tnewchild::ExecutePrintDialog(TBasePrintJobInfo *&job)
{
    job = nullptr;
    if (!m_printDialogPrompt)
        return false;
    const int32_t count = m_slides->GetSlideCount();
    TPrintRangeChoice choice;
    // The range starts as the whole deck in one-based numbers: five slides give 1 to 5.
    choice.FromPage = 1;
    choice.ToPage = count;
    if (!m_printDialogPrompt(count, choice))
        return false;
    job = JobForPrintRange(*m_printerOptions, count, m_slides->GetCurrentSlideNum(), choice).release();
    return true;
}

void tnewchild::SavePagesToPresentation(const TPptConvertSettings &settings, const QStringList &)
{
    QStringList pictures;
    // Declared after pictures, so it is destroyed first, while the list it refers to still exists.
    // It also deletes the files when the export throws.
    struct TPictureCleanup
    {
        QStringList &files;
        ~TPictureCleanup()
        {
            for (const QString &file : std::as_const(files))
                QFile::remove(file);
        }
    } cleanup{pictures};
    SavePagesAsDeck(*m_slides, *m_printerOptions, settings, pictures);
}
