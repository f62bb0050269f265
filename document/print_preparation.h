#pragma once

// Laying out the pages of a print job as page files, on the user-interface thread.

#include "foundation/layout_interfaces.h"

#include <QString>
#include <QStringList>

#include <memory>

class TBasePrintJobInfo;
class tslidemanager;

// "Page: " and the page number, shown while a page is laid out.
QString PrintPageProgressText(int pageNumber);

// The page hook of a layout: one page file (prefix "~prt", in the private temporary folder)
// per page from the job's first to its last page, each page with the master page's objects
// under its own. Before each page the callback gets the page number (index + 1); the loop
// ends when aborted is set before or after a page is drawn, and the page drawn last then
// gets no file. A page file that cannot be written deletes the files made so far and raises.
void PreparePrintPagesOf(tslidemanager &pages, const TBasePrintJobInfo &job, QStringList &fileNames,
                         const TPrintProgressCallback &progress, const bool &aborted);

// What the dialog "Gathering Page Information" does: it keeps a copy of the job, lets the
// layout write the page files and remembers an abort.
class TPreparePrintJob
{
public:
    TPreparePrintJob(IPrintLayout &layout, const TBasePrintJobInfo &job);
    ~TPreparePrintJob();

    // Shows the page being laid out (the dialog's page label).
    std::function<void(const QString &text)> OnPageText;

    // Lays out the pages; false, with every page file deleted, when aborted.
    bool Run();
    // Tells the layout to stop before its next page.
    void Abort();
    bool Aborted() const { return m_aborted; }
    QStringList TakePageFiles();

private:
    IPrintLayout &m_layout;
    std::unique_ptr<TBasePrintJobInfo> m_job;
    QStringList m_files;
    bool m_aborted = false;
};
