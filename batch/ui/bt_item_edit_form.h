#pragma once

// The edit dialogs of tracking items ("Edit Batch Track Item"): each edits a working copy
// of one item, made in the dialog's own list, in the frame of its kind; OK is enabled only
// while the copy is valid, and the item takes the copy back only on OK.

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TBatchTrackColl;
class TBatchTrackItem;
class TBatchTrackKeywordItem;
class TBatchTrackPictureItem;
class TBatchTrackStatItem;
struct TKeywordChoice;

// The keyword picker's request for an item: single choice, the layout's keyword folder and
// the data file of the item's overlay.
TKeywordChoice KeywordChoiceOf(const TBatchTrackItem &item);

// The skeleton with its extension replaced by ext (appended when it has none); unchanged when
// it already has ext (compared in upper case).
QString ReplaceSkeletonExt(const QString &skeleton, const QString &ext);
// The skeleton with ext appended when it has no extension.
QString AddDefaultSkeletonExt(const QString &skeleton, const QString &ext);

class TfrmBTItemEdit : public QWidget
{
    Q_OBJECT

public:
    using TStatusCallback = std::function<void(bool valid, const QString &reason)>;

    explicit TfrmBTItemEdit(QWidget *parent = nullptr);

    virtual TBatchTrackItem *GetItem() const = 0;
    virtual void SetItem(TBatchTrackItem *item) = 0;
    virtual void UpdateStatus();
    // Fills the controls from the item (no handler acts meanwhile), then the status.
    virtual void LoadControls();
    void SetStatusCallback(TStatusCallback callback) { m_status = std::move(callback); }

    QLineEdit *edtDisplayName = nullptr;
    QPushButton *btnDefault = nullptr;
    QPlainTextEdit *memDescription = nullptr;
    QCheckBox *chkUseInReport = nullptr;
    QLineEdit *edtRepModeCell = nullptr;

protected:
    // The kind's own controls go here, above the report-mode controls.
    QWidget *Extra() const { return m_extra; }
    bool Loading() const { return m_loading; }
    void SetLoading(bool loading) { m_loading = loading; }

private:
    QWidget *m_extra = nullptr;
    TStatusCallback m_status;
    bool m_loading = false;
};

class TfrmBTStatItemEdit : public TfrmBTItemEdit
{
    Q_OBJECT

public:
    using TfrmBTItemEdit::TfrmBTItemEdit;
    TBatchTrackItem *GetItem() const override;
    void SetItem(TBatchTrackItem *item) override;

private:
    TBatchTrackItem *m_item = nullptr;
};

class TfrmBT1DStatItemEdit : public TfrmBTStatItemEdit
{
    Q_OBJECT

public:
    using TfrmBTStatItemEdit::TfrmBTStatItemEdit;
};

class TfrmBT2DStatItemEdit : public TfrmBTStatItemEdit
{
    Q_OBJECT

public:
    using TfrmBTStatItemEdit::TfrmBTStatItemEdit;
};

class TfrmBTKeywordItemEdit : public TfrmBTItemEdit
{
    Q_OBJECT

public:
    explicit TfrmBTKeywordItemEdit(QWidget *parent = nullptr);
    TBatchTrackItem *GetItem() const override;
    void SetItem(TBatchTrackItem *item) override;
    void LoadControls() override;
    void btnKeywordClick();

    QLineEdit *edtKeyword = nullptr;
    QPushButton *btnKeyword = nullptr;

private:
    TBatchTrackKeywordItem *m_item = nullptr;
};

class TfrmBTPictureItemEdit : public TfrmBTItemEdit
{
    Q_OBJECT

public:
    explicit TfrmBTPictureItemEdit(QWidget *parent = nullptr);
    TBatchTrackItem *GetItem() const override;
    void SetItem(TBatchTrackItem *item) override;
    void LoadControls() override;
    void btnBrowseClick();

    QComboBox *comPictureFormat = nullptr;
    QLineEdit *edtOutputDir = nullptr;
    QPushButton *btnBrowse = nullptr;
    QLineEdit *edtFileSkel = nullptr;
    QCheckBox *chkSaveFile = nullptr;

private:
    void FolderOrSkeletonChanged(const QString &text);
    TBatchTrackPictureItem *m_item = nullptr;
};

class TBTItemEditForm : public QDialog
{
    Q_OBJECT

public:
    ~TBTItemEditForm() override;

    // The working copy's list takes the layout of the item edited.
    void SetLayout(class IBaseLayout *layout);
    // Copies item into the working copy and fills the controls.
    void SetItem(const TBatchTrackItem &item);
    TBatchTrackItem &WorkingCopy() const { return *m_copy; }
    TfrmBTItemEdit *Frame() const { return m_frame; }

    QLabel *lblStatus = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    TBTItemEditForm(QWidget *parent, TfrmBTItemEdit *frame);
    // The working copy is made by the concrete form, in List().
    void SetWorkingCopy(TBatchTrackItem &copy);
    TBatchTrackColl &List() const { return *m_list; }

private:
    std::unique_ptr<TBatchTrackColl> m_list;
    TBatchTrackItem *m_copy = nullptr;
    TfrmBTItemEdit *m_frame = nullptr;
};

class TBT1DStatItemEditForm : public TBTItemEditForm
{
    Q_OBJECT
public:
    explicit TBT1DStatItemEditForm(QWidget *parent = nullptr);
};

class TBT2DStatItemEditForm : public TBTItemEditForm
{
    Q_OBJECT
public:
    explicit TBT2DStatItemEditForm(QWidget *parent = nullptr);
};

class TBTKeywordItemEditForm : public TBTItemEditForm
{
    Q_OBJECT
public:
    explicit TBTKeywordItemEditForm(QWidget *parent = nullptr);
};

class TBTPictureItemEditForm : public TBTItemEditForm
{
    Q_OBJECT
public:
    explicit TBTPictureItemEditForm(QWidget *parent = nullptr);
};

// The dialog of the item's kind, nullptr for a kind without one.
std::unique_ptr<TBTItemEditForm> CreateBTItemEditForm(const TBatchTrackItem &item, QWidget *parent);
// The item's edit: its dialog on a copy, run modally; on OK the item takes the copy. True on OK.
bool EditBatchTrackItem(TBatchTrackItem &item, QWidget *parent = nullptr);

// Installs EditBatchTrackItem as the items' edit for the lifetime of the object.
class TBTItemEditorInstaller
{
public:
    explicit TBTItemEditorInstaller(QWidget *parent = nullptr);
    ~TBTItemEditorInstaller();
    TBTItemEditorInstaller(const TBTItemEditorInstaller &) = delete;
    TBTItemEditorInstaller &operator=(const TBTItemEditorInstaller &) = delete;

private:
    std::function<bool(TBatchTrackItem &)> m_previous;
};
