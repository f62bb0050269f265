/*
 * Builds the dialogs that edit one batch tracking item and moves data between their controls and a
 * working copy. EditBatchTrackItem picks a form by the item's dynamic type, hands over the layout,
 * copies the item in, runs the dialog and assigns the copy back on acceptance. Inside the form, a
 * frame writes user edits straight into the copy; LoadControls refills the controls from it, and
 * UpdateStatus sends the validity through a callback that drives the OK button and the red status
 * text. A loading flag keeps these refills from being taken for user edits.
 */
#include "batch/ui/bt_item_edit_form.h"

#include "batch/tracking/batch_track.h"
#include "foundation/batch_skeleton.h"
#include "foundation/layout_interfaces.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/ui/keyword_chooser.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const QString kCaption = QStringLiteral("Cytoquill");

// The position of the extension's dot in the file part of name, -1 without one.
qsizetype ExtensionDot(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    // A dot in a folder name does not count: in "C:/run.1/plot" the dot is at 6 and the slash at
    // 8, so the result is -1, while "/out/plot.jpg" gives 9. With neither character both positions
    // are -1 and the result is -1 too. Only forward slashes are recognised as separators.
    return dot > slash ? dot : -1;
}

// Indexed by the row of the format combo box, which is also cast to TPictureFormat: 0 is JPEG, 1
// Bitmap, 2 Windows Metafile. The three orders must change together.
const char *const kFormatExt[] = {"jpg", "bmp", "wmf"};
} // namespace

// Walks from the item to its layout, plot and overlay to find the data file. A step that fails,
// such as no layout, an unknown plot or an overlay out of range, leaves the file list empty
// instead of raising an error, so the chooser still gets a usable request.
TKeywordChoice KeywordChoiceOf(const TBatchTrackItem &item)
{
    TKeywordChoice choice;
    choice.multiSelect = false;
    IBaseLayout *layout = item.getLayout();
    if (layout) {
        choice.keywordDir = layout->GetKeywordDir();
        QObject *plot = item.forPlotID > 0 ? layout->GetPlotById(item.forPlotID) : nullptr;
        const Tfcs *file = nullptr;
        // Both plot kinds are tried because each is asked for its overlays through its own class.
        // A null plot needs no test, since dynamic_cast of null gives null and both branches are
        // skipped.
        if (auto *histogram = dynamic_cast<TPlot1DFcsCoreForm *>(plot)) {
            // Overlay numbers count from zero: with three overlays, 0 to 2 pass, and -1 or 3
            // leaves the file unset.
            if (item.overlayNum >= 0 && item.overlayNum < histogram->GetOverlayCount())
                file = histogram->getFcs(item.overlayNum);
        } else if (auto *dot = dynamic_cast<TPlot2dFcsCoreForm *>(plot)) {
            if (item.overlayNum >= 0 && item.overlayNum < dot->GetOverlayCount())
                file = dot->getFcs(item.overlayNum);
        }
        if (file)
            choice.files.push_back(file);
    }
    return choice;
}

QString ReplaceSkeletonExt(const QString &skeleton, const QString &ext)
{
    const qsizetype dot = ExtensionDot(skeleton);
    if (dot < 0)
        return skeleton + QLatin1Char('.') + ext;
    // A match keeps the skeleton's own spelling, so "plot.JPG" is not rewritten when ext is "jpg".
    if (skeleton.mid(dot + 1).toUpper() == ext.toUpper())
        return skeleton;
    // Taking dot + 1 characters keeps the dot itself: for "plot.bmp" and "jpg" the dot is at 4,
    // the first five characters are "plot.", and the result is "plot.jpg".
    return skeleton.left(dot + 1) + ext;
}

QString AddDefaultSkeletonExt(const QString &skeleton, const QString &ext)
{
    // An empty skeleton stays empty here, whereas ReplaceSkeletonExt would append to it. A
    // trailing dot counts as an extension, so "plot." is returned as it is.
    if (skeleton.isEmpty() || ExtensionDot(skeleton) >= 0)
        return skeleton;
    return skeleton + QLatin1Char('.') + ext;
}

// ---- frames --------------------------------------------------------------------------------

TfrmBTItemEdit::TfrmBTItemEdit(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    edtDisplayName = new QLineEdit(this);
    edtDisplayName->setObjectName(QStringLiteral("edtDisplayName"));
    btnDefault = new QPushButton(QStringLiteral("Restore Default"), this);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    nameRow->addWidget(edtDisplayName, 1);
    nameRow->addWidget(btnDefault);
    layout->addWidget(new QLabel(QStringLiteral("Display name"), this));
    layout->addLayout(nameRow);
    layout->addWidget(new QLabel(QStringLiteral("Description"), this));
    memDescription = new QPlainTextEdit(this);
    memDescription->setObjectName(QStringLiteral("memDescription"));
    memDescription->setReadOnly(true);
    memDescription->setFixedHeight(60);
    layout->addWidget(memDescription);
    // An empty container that the derived constructors fill afterwards. They cast its layout to
    // QVBoxLayout without a check, so the layout type must not change on its own.
    m_extra = new QWidget(this);
    auto *extra = new QVBoxLayout(m_extra);
    extra->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_extra);
    chkUseInReport = new QCheckBox(QStringLiteral("Use this item in report mode"), this);
    chkUseInReport->setObjectName(QStringLiteral("chkUseInReport"));
    layout->addWidget(chkUseInReport);
    auto *cellRow = new QHBoxLayout;
    cellRow->addWidget(new QLabel(QStringLiteral("Report mode cell"), this));
    edtRepModeCell = new QLineEdit(this);
    edtRepModeCell->setObjectName(QStringLiteral("edtRepModeCell"));
    edtRepModeCell->setMaximumWidth(100);
    cellRow->addWidget(edtRepModeCell);
    cellRow->addStretch();
    layout->addLayout(cellRow);
    layout->addStretch();

    // GetItem is pure virtual in this class, so the handlers may call it only when a signal
    // arrives, after the derived frame is complete; a call from this constructor's body would
    // fail.
    connect(btnDefault, &QPushButton::clicked, this, [this] {
        if (!GetItem())
            return;
        // Dropping the stored name and reloading makes the field show what getName gives without
        // it.
        GetItem()->realFName.clear();
        LoadControls();
    });
    connect(edtDisplayName, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_loading || !GetItem())
            return;
        GetItem()->setRealFName(text);
        // Only the status is refreshed, so the text being typed is not rewritten from the item.
        UpdateStatus();
    });
    connect(chkUseInReport, &QCheckBox::toggled, this, [this](bool checked) {
        // setChecked emits toggled just as a click does, so without the loading flag a refill
        // would be handled as a user's choice. The line edits use textEdited, which setText does
        // not emit.
        if (m_loading || !GetItem())
            return;
        GetItem()->useInReport = checked;
        UpdateStatus();
    });
    connect(edtRepModeCell, &QLineEdit::textEdited, this, [this](const QString &typed) {
        if (m_loading || !GetItem())
            return;
        const QString text = typed.toUpper();
        GetItem()->targetCell = text;
        // Naming a cell switches report use on; clearing the cell leaves the check box as it was.
        if (!text.isEmpty())
            GetItem()->useInReport = true;
        // The reload puts the upper-case text back into the field and ticks the check box: typing
        // "b2" stores and shows "B2".
        LoadControls();
    });
}

// A frame without an item reports itself as invalid with an empty reason. For a valid item the
// reason is passed on as empty whatever isValid wrote into it, and without a callback nothing is
// reported.
void TfrmBTItemEdit::UpdateStatus()
{
    TBatchTrackItem *item = GetItem();
    QString reason;
    const bool valid = item && item->isValid(reason);
    if (m_status)
        m_status(valid, valid ? QString() : reason);
}

void TfrmBTItemEdit::LoadControls()
{
    TBatchTrackItem *item = GetItem();
    if (!item)
        return;
    m_loading = true;
    edtDisplayName->setText(item->getName());
    memDescription->setPlainText(item->description());
    chkUseInReport->setChecked(item->useInReport);
    // setText moves the cursor to the end, so the text is replaced only when it differs and the
    // cursor is put back. Typing "c" before "12" gives "c12" with the cursor at 1; writing "C12"
    // would move it to 3, and typing on would land in the wrong place.
    if (edtRepModeCell->text() != item->targetCell) {
        const int cursor = edtRepModeCell->cursorPosition();
        edtRepModeCell->setText(item->targetCell);
        edtRepModeCell->setCursorPosition(cursor);
    }
    m_loading = false;
    UpdateStatus();
}

TBatchTrackItem *TfrmBTStatItemEdit::GetItem() const { return m_item; }
// The frame only borrows the item and does not fill its controls here; LoadControls has to follow.
void TfrmBTStatItemEdit::SetItem(TBatchTrackItem *item) { m_item = item; }

TfrmBTKeywordItemEdit::TfrmBTKeywordItemEdit(QWidget *parent) : TfrmBTItemEdit(parent)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Keyword"), Extra()));
    edtKeyword = new QLineEdit(Extra());
    edtKeyword->setObjectName(QStringLiteral("edtKeyword"));
    btnKeyword = new QPushButton(QStringLiteral("..."), Extra());
    btnKeyword->setObjectName(QStringLiteral("btnKeyword"));
    btnKeyword->setFixedWidth(30);
    row->addWidget(edtKeyword, 1);
    row->addWidget(btnKeyword);
    static_cast<QVBoxLayout *>(Extra()->layout())->addLayout(row);
    connect(edtKeyword, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!Loading() && m_item)
            m_item->keyword = text;
    });
    connect(btnKeyword, &QPushButton::clicked, this, &TfrmBTKeywordItemEdit::btnKeywordClick);
}

TBatchTrackItem *TfrmBTKeywordItemEdit::GetItem() const { return m_item; }
// An item of another kind becomes null here, after which GetItem returns null and the handlers do
// nothing.
void TfrmBTKeywordItemEdit::SetItem(TBatchTrackItem *item) { m_item = dynamic_cast<TBatchTrackKeywordItem *>(item); }

void TfrmBTKeywordItemEdit::LoadControls()
{
    if (!m_item)
        return;
    // The flag is a plain bool, not a counter, and the base LoadControls clears it when done. The
    // frame's own controls must therefore be filled before the base version is called.
    SetLoading(true);
    edtKeyword->setText(m_item->keyword);
    SetLoading(false);
    TfrmBTItemEdit::LoadControls();
}

void TfrmBTKeywordItemEdit::btnKeywordClick()
{
    if (!m_item)
        return;
    QStringList chosen;
    // Building the request and running the chooser are both covered, so an Exception from either
    // ends in a message and the keyword stays as it was.
    try {
        TKeywordChoice choice = KeywordChoiceOf(*m_item);
        if (!m_item->keyword.isEmpty())
            choice.preselected << m_item->keyword;
        chosen = KeywordChooser().Choose(choice, this);
    } catch (const Exception &e) {
        Notifier().Error(kCaption, QStringLiteral("Unable to launch the keyword dialog.  The error was ") + e.Message());
        return;
    }
    // An empty result means nothing was picked, and the current keyword is kept.
    if (chosen.isEmpty())
        return;
    // The request switches multiple selection off, so the first entry is the answer.
    m_item->keyword = chosen.first();
    LoadControls();
}

TfrmBTPictureItemEdit::TfrmBTPictureItemEdit(QWidget *parent) : TfrmBTItemEdit(parent)
{
    auto *box = static_cast<QVBoxLayout *>(Extra()->layout());
    auto *formatRow = new QHBoxLayout;
    formatRow->addWidget(new QLabel(QStringLiteral("Picture Format"), Extra()));
    comPictureFormat = new QComboBox(Extra());
    comPictureFormat->setObjectName(QStringLiteral("comPictureFormat"));
    comPictureFormat->addItems({QStringLiteral("JPEG"), QStringLiteral("Bitmap"), QStringLiteral("Windows Metafile")});
    formatRow->addWidget(comPictureFormat);
    formatRow->addStretch();
    box->addLayout(formatRow);
    auto *form = new QFormLayout;
    auto *dirRow = new QHBoxLayout;
    edtOutputDir = new QLineEdit(Extra());
    edtOutputDir->setObjectName(QStringLiteral("edtOutputDir"));
    btnBrowse = new QPushButton(QStringLiteral("..."), Extra());
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setFixedWidth(30);
    dirRow->addWidget(edtOutputDir, 1);
    dirRow->addWidget(btnBrowse);
    form->addRow(QStringLiteral("Output directory"), dirRow);
    edtFileSkel = new QLineEdit(Extra());
    edtFileSkel->setObjectName(QStringLiteral("edtFileSkel"));
    form->addRow(QStringLiteral("File name skeleton"), edtFileSkel);
    box->addLayout(form);
    chkSaveFile = new QCheckBox(QStringLiteral("Save to a file"), Extra());
    chkSaveFile->setObjectName(QStringLiteral("chkSaveFile"));
    box->addWidget(chkSaveFile);

    connect(comPictureFormat, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when the combo box has no current row, and values above 2 would read
        // past kFormatExt. The loading test matters because setCurrentIndex emits this signal too.
        if (Loading() || !m_item || index < 0 || index > 2)
            return;
        m_item->format = TPictureFormat(index);
        TBatchDirFileSkel &skel = m_item->dirFileSkel();
        // The skeleton follows the format: choosing Bitmap, index 1, turns "plot.jpg" into
        // "plot.bmp". The reload below then shows the new name.
        skel.fileNameSkel = ReplaceSkeletonExt(skel.fileNameSkel, QString::fromLatin1(kFormatExt[index]));
        LoadControls();
    });
    connect(edtOutputDir, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (Loading() || !m_item)
            return;
        m_item->dirFileSkel().outputDir = text;
        FolderOrSkeletonChanged(text);
    });
    connect(edtFileSkel, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (Loading() || !m_item)
            return;
        m_item->dirFileSkel().fileNameSkel = text;
        FolderOrSkeletonChanged(text);
    });
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmBTPictureItemEdit::btnBrowseClick);
    connect(chkSaveFile, &QCheckBox::toggled, this, [this](bool checked) {
        if (Loading() || !m_item)
            return;
        // Switching saving off leaves the folder and skeleton in the item, so ticking the box
        // again brings them back into use.
        m_item->saveToFile = checked;
        UpdateStatus();
    });
}

TBatchTrackItem *TfrmBTPictureItemEdit::GetItem() const { return m_item; }
void TfrmBTPictureItemEdit::SetItem(TBatchTrackItem *item) { m_item = dynamic_cast<TBatchTrackPictureItem *>(item); }

// Entering a folder or skeleton implies saving, while clearing one does not switch saving off. The
// caller must store its text in the item first, because the reload fills both fields from there.
void TfrmBTPictureItemEdit::FolderOrSkeletonChanged(const QString &text)
{
    if (!text.isEmpty())
        m_item->saveToFile = true;
    LoadControls();
}

void TfrmBTPictureItemEdit::btnBrowseClick()
{
    if (!m_item)
        return;
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), m_item->dirFileSkel().outputDir);
    if (folder.isEmpty())
        return;
    // The folder is kept with a closing slash: "C:/out" becomes "C:/out/", while a root such as
    // "C:/" already has one. A cancelled dialog returns an empty string and never gets this far.
    m_item->dirFileSkel().outputDir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    FolderOrSkeletonChanged(folder);
}

void TfrmBTPictureItemEdit::LoadControls()
{
    if (!m_item)
        return;
    SetLoading(true);
    chkSaveFile->setChecked(m_item->saveToFile);
    comPictureFormat->setCurrentIndex(int(m_item->format));
    // Text the user has just typed already equals the item's and is left alone; otherwise the
    // cursor is restored, as setText would send it to the end.
    auto setText = [](QLineEdit *edit, const QString &text) {
        if (edit->text() == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(text);
        edit->setCursorPosition(cursor);
    };
    setText(edtOutputDir, m_item->dirFileSkel().outputDir);
    setText(edtFileSkel, m_item->dirFileSkel().fileNameSkel);
    // Cleared before the base call, which raises and clears the flag again for its own controls
    // and then reports the status.
    SetLoading(false);
    TfrmBTItemEdit::LoadControls();
}

// ---- dialogs -------------------------------------------------------------------------------

TBTItemEditForm::TBTItemEditForm(QWidget *parent, TfrmBTItemEdit *frame)
    : QDialog(parent), m_list(std::make_unique<TBatchTrackColl>()), m_frame(frame)
{
    setWindowTitle(QStringLiteral("Edit Batch Track Item"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The frame is created without a parent by the concrete form; from here on the dialog owns and
    // deletes it.
    frame->setParent(this);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    QPalette palette = lblStatus->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    lblStatus->setPalette(palette);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The callback keeps a bare pointer to the dialog, which holds because the frame is the
    // dialog's child. Disabling OK here is what stops an invalid copy from being accepted by a
    // click.
    frame->SetStatusCallback([this](bool valid, const QString &reason) {
        btnOK->setEnabled(valid);
        lblStatus->setText(reason);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblStatus, 1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    resize(460, 380);
}

// Defined here because the header only declares TBatchTrackColl, and unique_ptr needs the full
// type to delete the list.
TBTItemEditForm::~TBTItemEditForm() = default;

void TBTItemEditForm::SetLayout(IBaseLayout *layout) { m_list->layout = layout; }

// Each concrete constructor calls this once, with a copy that stays owned by the form's list.
// SetItem and WorkingCopy dereference the pointer, so they depend on it having been set.
void TBTItemEditForm::SetWorkingCopy(TBatchTrackItem &copy)
{
    m_copy = &copy;
    m_frame->SetItem(&copy);
}

// The frame already points at the copy, so assigning new values and reloading is enough. Edits
// after this reach the copy and not the item passed in.
void TBTItemEditForm::SetItem(const TBatchTrackItem &item)
{
    m_copy->Assign(item);
    m_frame->LoadControls();
}

TBT1DStatItemEditForm::TBT1DStatItemEditForm(QWidget *parent) : TBTItemEditForm(parent, new TfrmBT1DStatItemEdit)
{
    SetWorkingCopy(List().Add<TBatchTrack1DStatItem>());
}

TBT2DStatItemEditForm::TBT2DStatItemEditForm(QWidget *parent) : TBTItemEditForm(parent, new TfrmBT2DStatItemEdit)
{
    SetWorkingCopy(List().Add<TBatchTrack2DStatItem>());
}

TBTKeywordItemEditForm::TBTKeywordItemEditForm(QWidget *parent) : TBTItemEditForm(parent, new TfrmBTKeywordItemEdit)
{
    // The copy has to be of the kind the frame casts to; with another kind the frame would hold
    // null and the form could not be completed.
    SetWorkingCopy(List().Add<TBatchTrackKeywordItem>());
}

TBTPictureItemEditForm::TBTPictureItemEditForm(QWidget *parent) : TBTItemEditForm(parent, new TfrmBTPictureItemEdit)
{
    SetWorkingCopy(List().Add<TBatchTrackPictureItem>());
}

// The first matching cast decides, so a class derived from a listed kind gets that kind's dialog.
// The caller owns the form through the unique_ptr even when it has a Qt parent; destroying it
// first removes it from that parent.
std::unique_ptr<TBTItemEditForm> CreateBTItemEditForm(const TBatchTrackItem &item, QWidget *parent)
{
    if (dynamic_cast<const TBatchTrack1DStatItem *>(&item))
        return std::make_unique<TBT1DStatItemEditForm>(parent);
    if (dynamic_cast<const TBatchTrack2DStatItem *>(&item))
        return std::make_unique<TBT2DStatItemEditForm>(parent);
    if (dynamic_cast<const TBatchTrackKeywordItem *>(&item))
        return std::make_unique<TBTKeywordItemEditForm>(parent);
    if (dynamic_cast<const TBatchTrackPictureItem *>(&item))
        return std::make_unique<TBTPictureItemEditForm>(parent);
    return nullptr;
}

bool EditBatchTrackItem(TBatchTrackItem &item, QWidget *parent)
{
    std::unique_ptr<TBTItemEditForm> form = CreateBTItemEditForm(item, parent);
    if (!form)
        return false;
    form->SetLayout(item.getLayout());
    form->SetItem(item);
    // Cancel and closing the window both end here with the item untouched, since the edits went
    // into the copy only.
    if (form->exec() != QDialog::Accepted)
        return false;
    item.Assign(form->WorkingCopy());
    return true;
}

// Keeps the editor that was installed before. The lambda holds the parent pointer as it is, so the
// parent must outlive the installer.
TBTItemEditorInstaller::TBTItemEditorInstaller(QWidget *parent)
    : m_previous(SetBatchTrackItemEditor([parent](TBatchTrackItem &item) { return EditBatchTrackItem(item, parent); }))
{
}

// Puts the earlier editor back. Nested installers must therefore be destroyed in reverse order, or
// an outdated editor would be restored.
TBTItemEditorInstaller::~TBTItemEditorInstaller() { SetBatchTrackItemEditor(std::move(m_previous)); }
