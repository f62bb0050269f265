#pragma once

// "Batch Processing": a layout's batch settings on one window with four tabs (printing,
// saving the layout, batch tracking, saving as a presentation). The dialog edits its own
// copies of the settings and of the tracking list; the layout takes them back only when the
// dialog was accepted through one of its save buttons with every check passed.

#include <QDialog>
#include <functional>
#include <memory>

class IBatchSetupLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TBatchProcessItem;
class TBatchTrackColl;
class TFrmLayoutSaveOptions;
class TfrmBatchDirFileSkel;
class TfrmPowerPointConvertBase;

class TBatchProcessForm2 : public QDialog
{
    Q_OBJECT

public:
    // printersPresent answers whether a printer is installed (the system's answer when empty).
    explicit TBatchProcessForm2(QWidget *parent = nullptr, std::function<bool()> printersPresent = {});
    ~TBatchProcessForm2() override;

    void SetLayout(IBatchSetupLayout *layout) { m_layout = layout; }
    // A copy of the layout's list.
    void SetBatchTrackColl(const TBatchTrackColl &tracking);
    // A copy of the settings; empty output folders become the layout's last used folder.
    void SetBatchProcessItem(const TBatchProcessItem &item);
    // Loads the controls and shows the dialog modally: true when accepted, start set when
    // "Save and Start" accepted it. Raises without settings.
    bool Execute(bool &start);

    const TBatchProcessItem &item() const { return *m_item; }
    const TBatchTrackColl &trackColl() const { return *m_trackColl; }
    // The maximum number of iterations for an increment.
    int MaxIterations(int increment) const;

    int fileCount = 0;
    int lastPosAllOverlays = -1;
    int lastPosFirstOverlays = -1;
    bool accepted = false;
    bool startRequested = false;

    QLineEdit *edtIncValue = nullptr;
    QLineEdit *edtNumIter = nullptr;
    QLabel *lblMaxIter = nullptr;
    QCheckBox *chkIncOverlays = nullptr;
    QCheckBox *chkConfirmEach = nullptr;
    QLineEdit *nedSkelStart = nullptr;
    QComboBox *comFormsToIterateOn = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QCheckBox *chkPrint = nullptr;
    QLineEdit *edtNumCopies = nullptr;
    QCheckBox *chkSaveLayout = nullptr;
    QLineEdit *edtLayoutDir = nullptr;
    QLineEdit *edtLayoutSkel = nullptr;
    TFrmLayoutSaveOptions *FrmLayoutSaveOptions1 = nullptr;
    QCheckBox *chkSaveAsPpt = nullptr;
    TfrmPowerPointConvertBase *frmPowerPointConvert = nullptr;
    TfrmBatchDirFileSkel *frmPptDirSkel = nullptr;
    QPushButton *btnStart = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    // The tracking tab's frame while that tab is shown, else nullptr.
    QWidget *TrackingFrame() const { return m_trackingFrame; }

private:
    void BuildControls();
    QWidget *BuildPrintingTab();
    QWidget *BuildSaveLayoutTab();
    QWidget *BuildPresentationTab();
    void LoadControls();
    void UpdateMaxLabel();
    void UpdateStartButton();
    void UpdatePresentationFrames();
    void UpdateSaveLayoutFrame();
    void LowerIterationsToMaximum();
    void TabChanged(int index);

    void IncrementChanged();
    void NumIterLeft();
    void LayoutDirLeft();
    void LayoutSkelLeft();
    void PresentationSkelLeft();
    void ChooseLayoutDir();
    void btnStartClick(bool start);
    bool CheckTracking();
    void Refuse(const QString &message, QWidget *focus);

    IBatchSetupLayout *m_layout = nullptr;
    std::unique_ptr<TBatchProcessItem> m_item;
    std::unique_ptr<TBatchTrackColl> m_trackColl;
    std::function<bool()> m_printersPresent;
    QWidget *m_trackingTab = nullptr;
    QWidget *m_trackingFrame = nullptr;
    bool m_itemAssigned = false;
    bool m_loading = false;
};
