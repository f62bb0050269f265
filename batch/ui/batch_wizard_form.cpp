/*
 * Shows one wizard page at a time over a shared state record that points at the form's own
 * settings, tracking list and file list. ShowPage fills an empty output folder, builds the page
 * for the index and installs it, and LeavePage deletes it again. A page object therefore keeps
 * nothing between visits; what must last goes into the state record. An index past the last page
 * ends the wizard instead of showing anything.
 */
#include "batch/ui/batch_wizard_form.h"

#include "batch/settings/batch_process_item.h"
#include "batch/tracking/batch_track.h"
#include "batch/ui/batch_setup_layout.h"
#include "foundation/batch_skeleton.h"

#include <QPushButton>

TWizardBatchProcessForm::TWizardBatchProcessForm(QWidget *owner)
    : TWizardForm(owner), m_item(std::make_unique<TBatchProcessItem>()), m_trackColl(std::make_unique<TBatchTrackColl>())
{
    setWindowTitle(QStringLiteral("Configure Batch Processing Wizard"));
    m_state.item = m_item.get();
    m_state.trackColl = m_trackColl.get();
    m_state.fileList = &m_fileList;
}

TWizardBatchProcessForm::~TWizardBatchProcessForm() = default;

void TWizardBatchProcessForm::SetBatchProcessItem(const TBatchProcessItem &item)
{
    // Assign fills the existing object; a new one in its place would leave m_state.item pointing
    // at freed memory.
    m_item->Assign(item);
}

void TWizardBatchProcessForm::SetBatchTrackColl(const TBatchTrackColl &tracking)
{
    m_trackColl->Assign(tracking);
}

TBatchWizardPage *TWizardBatchProcessForm::CreatePage(int index)
{
    switch (index) {
    case wpIntro:
        return new TwizBPIntro(m_state, this);
    case wpFileList:
        return new TwizBPFileList(m_state, this);
    case wpInit:
        return new TwizBPInit(m_state, this);
    case wpPrint:
        return new TwizBPPrint(m_state, this);
    case wpSaveLayout:
        return new TwizBPSaveLayout(m_state, this);
    case wpSavePresentation:
        return new TwizBPSavePresentation(m_state, this);
    case wpTracking:
        return new TwizBPBatchTracking(m_state, this);
    case wpFinish:
        return new TwizBPFinish(m_state, this);
    default:
        return nullptr;
    }
}

void TWizardBatchProcessForm::FillEmptyFolders(int index)
{
    if (!m_state.layout)
        return;
    // Stays null for pages without an output folder; a folder already chosen is kept.
    QString *folder = nullptr;
    if (index == wpSaveLayout)
        folder = &m_item->saveLayoutDirSkel().outputDir;
    else if (index == wpSavePresentation)
        folder = &m_item->pptDirSkel().outputDir;
    else if (index == wpTracking)
        folder = &m_item->RepOutputDir;
    if (folder && folder->isEmpty())
        *folder = m_state.layout->GetLastUsedDir();
}

void TWizardBatchProcessForm::ShowPage(int index, TWizardDirection)
{
    if (index > wpFinish) {
        Finish();
        return;
    }
    FillEmptyFolders(index);
    m_page = CreatePage(index);
    if (!m_page)
        return;
    // Each page starts with Next allowed and blocks it when it must.
    OnPageNextEnabled(true, QString());
    btnBack->setEnabled(index != wpIntro);
    SetLastPage(index == wpFinish);
    SetContent(m_page);
}

void TWizardBatchProcessForm::LeavePage(TWizardDirection direction)
{
    TWizardForm::LeavePage(direction);
    // The base class runs first, while the page still exists; the null pointer afterwards makes
    // Page() report that none is shown.
    delete m_page;
    m_page = nullptr;
}
