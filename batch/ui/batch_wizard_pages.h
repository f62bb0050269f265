/*
 * Declares the batch wizard's pages around one TBatchWizardState that each page holds by
 * reference, so what one page changes is what the next page reads. A common base gives the pages
 * the state and the processed item, and turns a problem text into a blocked Next button. The two
 * output pages share a second base that drives the same controls for both and asks its subclass,
 * through virtual functions, which flag, skeleton, extension and check apply. EnterPage and
 * LeavePage are the hooks where a page overrides the framework's handling of being shown and left.
 */
#pragma once

// The pages of the batch wizard. Each page edits the wizard's state (its own copies of the
// settings, the tracking list and the file list) and says through the framework whether Next
// is allowed; a page keeps nothing itself, since it exists only while it is shown.

#include "foundation/ui/wizard_form.h"

#include <QStringList>

// Only pointers and references to these types appear below, so declarations are enough here; a
// source file that uses their members has to include the real headers.
class IBatchSetupLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TBatchDirFileSkel;
class TBatchProcessItem;
class TBatchTrackColl;
class TfrmBatchDirFileSkel;

// The pointers are plain and start as null, and the struct deletes nothing. Whoever fills it must
// keep the objects alive for as long as a page can reach them.
struct TBatchWizardState
{
    IBatchSetupLayout *layout = nullptr;
    TBatchProcessItem *item = nullptr;
    TBatchTrackColl *trackColl = nullptr;
    QStringList *fileList = nullptr;
    // Files shown by plots but missing from the file list, in the order found.
    QStringList unlisted;
    bool performNow = true;
};

class TBatchWizardPage : public TfrmWizardContent
{
    Q_OBJECT

public:
    explicit TBatchWizardPage(TBatchWizardState &state, QWidget *parent = nullptr);

protected:
    // A const method can hand out a mutable state because the constness of the page does not
    // extend to the object its reference member names.
    TBatchWizardState &State() const { return m_state; }
    TBatchProcessItem &Item() const;
    // Blocks Next with the message, or allows it when the message is empty.
    void Report(const QString &problem);

private:
    // Being a reference, it cannot be rebound or null, so the state has to outlive the page.
    TBatchWizardState &m_state;
};

class TwizBPIntro final : public TBatchWizardPage
{
    Q_OBJECT
public:
    explicit TwizBPIntro(TBatchWizardState &state, QWidget *parent = nullptr);
    void EnterPage() override;
};

class TwizBPFileList final : public TBatchWizardPage
{
    Q_OBJECT
public:
    explicit TwizBPFileList(TBatchWizardState &state, QWidget *parent = nullptr);
    void EnterPage() override;

    QLabel *lblExplanation = nullptr;
    QListWidget *lstFiles = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnRemove = nullptr;
    QPushButton *btnUp = nullptr;
    QPushButton *btnDown = nullptr;

    void btnAddClick();
    void btnUpClick();
    void btnDownClick();
    void btnRemoveClick();

private:
    void FindUnlisted();
    void FillList(const QList<int> &selected);
    QList<int> SelectedRows() const;
    void UpdateButtons();
    void AddChosenFiles();
};

class TwizBPInit final : public TBatchWizardPage
{
    Q_OBJECT
public:
    explicit TwizBPInit(TBatchWizardState &state, QWidget *parent = nullptr);
    void EnterPage() override;
    int MaxIterations() const;

    QLineEdit *edtIncValue = nullptr;
    QLineEdit *edtNumIter = nullptr;
    QLabel *lblMaxIter = nullptr;
    QCheckBox *chkIncOverlays = nullptr;
    QCheckBox *chkConfirmEach = nullptr;
    QLineEdit *nedSkelStart = nullptr;

private:
    void LoadFields();
    void IncrementEdited();
    void LowerIterationsToMaximum();
    void Check();

    int m_lastPosAll = -1;
    int m_lastPosFirst = -1;
    bool m_anyPlotFile = false;
    bool m_loading = false;
};

class TwizBPPrint final : public TBatchWizardPage
{
    Q_OBJECT
public:
    explicit TwizBPPrint(TBatchWizardState &state, QWidget *parent = nullptr);
    void EnterPage() override;

    QCheckBox *chkPrint = nullptr;
    QLineEdit *edtNumCopies = nullptr;

private:
    void Check();
};

// Pages 4 and 5: an action switched on by its check box or by editing its folder or skeleton.
class TwizBPOutputPage : public TBatchWizardPage
{
    Q_OBJECT
public:
    void EnterPage() override;
    void LeavePage() override;

    QCheckBox *chkAction = nullptr;
    TfrmBatchDirFileSkel *frmDirSkel = nullptr;
    QPushButton *btnOptions = nullptr;

protected:
    TwizBPOutputPage(TBatchWizardState &state, const QString &actionCaption, QWidget *parent);
    // Returns a reference so the base can both read the subclass's flag and switch it. These hooks
    // are pure virtual, so the base constructor must not call them: the subclass part does not
    // exist yet at that point.
    virtual bool &Action() const = 0;
    virtual TBatchDirFileSkel &Skel() const = 0;
    virtual QString Extension() const = 0;
    virtual bool Validate(QString &message) const = 0;
    virtual void EditOptions() = 0;

private:
    void Load();
    void Edited();
    void SkeletonLeft();

    bool m_loading = false;
};

class TwizBPSaveLayout final : public TwizBPOutputPage
{
    Q_OBJECT
public:
    explicit TwizBPSaveLayout(TBatchWizardState &state, QWidget *parent = nullptr);

protected:
    bool &Action() const override;
    TBatchDirFileSkel &Skel() const override;
    // The dot is part of the value. AddDefaultSkeletonExt and ReplaceSkeletonExt add their own
    // dot, so handing them this text unchanged would turn "plot" into "plot..cqy".
    QString Extension() const override { return QStringLiteral(".cqy"); }
    bool Validate(QString &message) const override;
    void EditOptions() override;
};

class TwizBPSavePresentation final : public TwizBPOutputPage
{
    Q_OBJECT
public:
    explicit TwizBPSavePresentation(TBatchWizardState &state, QWidget *parent = nullptr);

protected:
    bool &Action() const override;
    TBatchDirFileSkel &Skel() const override;
    QString Extension() const override { return QStringLiteral(".pptx"); }
    bool Validate(QString &message) const override;
    void EditOptions() override;
};

class TwizBPBatchTracking final : public TBatchWizardPage
{
    Q_OBJECT
public:
    explicit TwizBPBatchTracking(TBatchWizardState &state, QWidget *parent = nullptr);
    void EnterPage() override;
    void LeavePage() override;

    // Held as a plain QWidget, so users of this header need not know the frame's real type.
    QWidget *frmTrackingOptions = nullptr;
};

class TwizBPFinish final : public TBatchWizardPage
{
    Q_OBJECT
public:
    explicit TwizBPFinish(TBatchWizardState &state, QWidget *parent = nullptr);
    void EnterPage() override;
    void LeavePage() override;

    QCheckBox *chkPerformNow = nullptr;
};
