#pragma once

// "Configure Batch Processing Wizard": a layout's batch settings and its data-file list, one
// step per page (introduction, file list, iterations, printing, saving the layout, saving a
// presentation, tracking, finish). The wizard edits its own copies of the settings, the
// tracking list and the file list; the layout takes them only when the wizard finished.

#include "batch/ui/batch_wizard_pages.h"
#include "foundation/ui/wizard_form.h"

#include <memory>

class TBatchProcessItem;
class TBatchTrackColl;

class TWizardBatchProcessForm : public TWizardForm
{
    Q_OBJECT

public:
    enum TPage { wpIntro, wpFileList, wpInit, wpPrint, wpSaveLayout, wpSavePresentation, wpTracking, wpFinish };

    explicit TWizardBatchProcessForm(QWidget *owner = nullptr);
    ~TWizardBatchProcessForm() override;

    void SetLayout(IBatchSetupLayout *layout) { m_state.layout = layout; }
    void SetFileList(const QStringList &files) { m_fileList = files; }
    void SetBatchProcessItem(const TBatchProcessItem &item);
    void SetBatchTrackColl(const TBatchTrackColl &tracking);

    const QStringList &FileList() const { return m_fileList; }
    const TBatchProcessItem &BatchProcessItem() const { return *m_item; }
    const TBatchTrackColl &BatchTrackColl() const { return *m_trackColl; }
    bool PerformNow() const { return m_state.performNow; }

    // The page shown (nullptr between pages).
    TBatchWizardPage *Page() const { return m_page; }

protected:
    void ShowPage(int index, TWizardDirection direction) override;
    void LeavePage(TWizardDirection direction) override;

private:
    TBatchWizardPage *CreatePage(int index);
    void FillEmptyFolders(int index);

    std::unique_ptr<TBatchProcessItem> m_item;
    std::unique_ptr<TBatchTrackColl> m_trackColl;
    QStringList m_fileList;
    TBatchWizardState m_state;
    TBatchWizardPage *m_page = nullptr;
};
