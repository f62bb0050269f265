/*
 * Edits a copy of the user options on six tabs and saves that copy when OK is pressed.
 * SetUserOptions has to come before Execute, which throws otherwise. The General page is built
 * once, filled by LoadGeneralPage and read back by StoreGeneralPage only on OK. Each other page
 * gets a new frame whenever its tab is shown, and that frame is handed pointers into the copy.
 * Edits on all pages lead to Changed, which enables OK unless m_loading says that the dialog
 * itself is filling the widgets.
 */
#include "shell/ui/option_form.h"

#include "pageobjects/ui/fcs2d_general_frame.h"
#include "pageobjects/ui/plot_levels_2d_frame.h"
#include "pageobjects/ui/quad_options_frames.h"
#include "pageobjects/ui/stats_options_frames.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"
#include "shell/ui/main_layout_save_options_frame.h"
#include "shell/ui/main_stats_frame.h"
#include "shell/ui/plot_main_options_frames.h"
#include "shell/ui/startup_options_frame.h"
#include "shell/ui/text_box_main_options_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Cytoquill");

// The values are the tab indexes: the constructor's name and caption arrays follow this order, and
// ShowPageFrame switches on it. General has to stay first, since the loop that prepares the other
// pages starts at pgStatistics.
enum TPage { pgGeneral, pgStatistics, pgPlots, pgSave, pgTextBoxes, pgStartup, kPageCount };

// The entries of the General page's lists, by stored value.
const QStringList kClipFormats = {QStringLiteral("JPEG"), QStringLiteral("Bitmap"), QStringLiteral("Metafile")};
const QStringList kDragActions = {QStringLiteral("replace existing overlays"), QStringLiteral("add overlays"),
                                  QStringLiteral("prompt me")};
const QStringList kCompensations = {QStringLiteral("None"), QStringLiteral("Compensation Default"),
                                    QStringLiteral("FCS File"), QStringLiteral("FCS, Compensation Default")};

// Leaving a folder edit: its check runs. A window that goes inactive (another window, a
// menu, the dialog closing) is not a leave.
class TFocusOutFilter final : public QObject
{
public:
    // The callback gets the watched object itself, so one filter can serve several edits. The
    // parent owns the filter.
    TFocusOutFilter(QObject *parent, std::function<void(QObject *)> left) : QObject(parent), m_left(std::move(left)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Opening the edit's own context menu also takes the focus, with the popup reason;
            // without this test it would run the check in the middle of an edit.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
                && reason != Qt::MenuBarFocusReason)
                m_left(watched);
        }
        // The filter only listens. The base returns false, so the edit still receives its
        // focus-out and can finish its own handling.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QObject *)> m_left;
};

// The undo limit: the "-" key does nothing.
class TUndoCountBox final : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The range starts at 1, so a sign is never part of a valid number. Accepting the event
        // also keeps the key from going on to the parent widget.
        if (event->text() == QLatin1String("-")) {
            event->accept();
            return;
        }
        QSpinBox::keyPressEvent(event);
    }
};

} // namespace

namespace
{
// The sub-pages the format dialogs share with the preferences, each over the record given.
template <class Frame, class Record>
std::function<QWidget *(QWidget *, Record *)> FrameMaker()
{
    // Frame needs a constructor taking the parent and a SetOptions taking a Record pointer. The
    // lambda captures nothing, so the returned function can be kept and called for any parent and
    // record; the parent given owns the new frame.
    return [](QWidget *parent, Record *record) -> QWidget * {
        auto *frame = new Frame(parent);
        frame->SetOptions(record);
        return frame;
    };
}
} // namespace

std::function<QWidget *(QWidget *, T2DStatsOptions *)> Toptionform::MakeStats2DPage =
    FrameMaker<TStatsOptions2DBasicFrame, T2DStatsOptions>();
std::function<QWidget *(QWidget *, THistStatsOptions *)> Toptionform::MakeStats1DPage =
    FrameMaker<TStatsOptions1dBasicFrame, THistStatsOptions>();
std::function<QWidget *(QWidget *, TPlotOptionsFcs2D *)> Toptionform::Make2DGeneralPage =
    FrameMaker<TfrmFcs2DPlotGeneral, TPlotOptionsFcs2D>();
std::function<QWidget *(QWidget *, TPlotOptionsFcs2D *)> Toptionform::Make2DLevelsPage =
    FrameMaker<TPlotOptions2DLevelsFrame, TPlotOptionsFcs2D>();
std::function<QWidget *(QWidget *, Tquad *)> Toptionform::MakeQuadPage = [](QWidget *parent, Tquad *quads) -> QWidget * {
    auto *frame = new TQuadOptionsBasicFrame(parent);
    frame->SetOptions(quads);
    return frame;
};

// multiUser may be nullptr: the box then shows unchecked and its state is not stored. Otherwise
// the pointer is kept and written on OK, so the flag must outlive the dialog. The pages after
// General stay without a frame here, because no options have been assigned yet.
Toptionform::Toptionform(bool *multiUser, QWidget *parent) : QDialog(parent), m_multiUserFlag(multiUser)
{
    setObjectName(QStringLiteral("optionform"));
    setWindowTitle(QStringLiteral("Preferences"));
    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Both arrays are read up to kPageCount, so a new page needs an entry in each, at the same
    // position as in TPage.
    const char *names[] = {"General", "Statistics", "Plots", "Save", "TextBoxes", "Startup"};
    const char *captions[] = {"General", "Statistics", "Plots", "Save", "Text Boxes", "Startup"};
    for (int n = 0; n < kPageCount; ++n) {
        auto *page = new QWidget(m_pages);
        page->setObjectName(QString::fromLatin1(names[n]));
        m_pages->addTab(page, QString::fromLatin1(captions[n]));
    }
    BuildGeneralPage(m_pages->widget(pgGeneral));
    for (int n = pgStatistics; n < kPageCount; ++n) {
        auto *pageLayout = new QVBoxLayout(m_pages->widget(n));
        pageLayout->setContentsMargins(4, 4, 4, 4);
        // This stretch remains the last item of the page; ShowPageFrame inserts the frame above
        // it.
        pageLayout->addStretch();
    }
    layout->addWidget(m_pages);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_btnOk = buttons->button(QDialogButtonBox::Ok);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    // Stays off until Changed reports an edit.
    m_btnOk->setEnabled(false);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &Toptionform::btnOkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_pages, &QTabWidget::currentChanged, this, &Toptionform::ShowPageFrame);
    resize(820, 600);
}

// Deleting the filter takes it off both edits. Left to the base class it would still be active
// while the child widgets are destroyed, and a late focus-out would call FolderLeft after this
// class's members are gone.
Toptionform::~Toptionform()
{
    // The edits lose their focus while the widgets go; this dialog is gone by then.
    delete m_folderFilter;
}

// Returns the row to put into a layout and hands the new edit back through the reference. The row
// belongs to the page, and the edit and its button belong to the row.
QWidget *Toptionform::FolderEdit(QWidget *page, QLineEdit *&edit, const char *name, const char *buttonName)
{
    auto *row = new QWidget(page);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(row);
    edit->setObjectName(QString::fromLatin1(name));
    auto *button = new QToolButton(row);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setText(QStringLiteral("..."));
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    QLineEdit *target = edit;
    connect(button, &QToolButton::clicked, this, [this, target] { BrowseFolder(target); });
    return row;
}

// clicked, activated and textEdited report only what the user does. The undo limit and the layout
// folder use valueChanged and textChanged, which also fire when code sets the value; m_loading
// exists to mute those during LoadGeneralPage.
void Toptionform::BuildGeneralPage(QWidget *page)
{
    auto *columns = new QHBoxLayout(page);
    auto *left = new QFormLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    const auto check = [this, page](QCheckBox *&box, const char *name, const QString &caption) {
        box = new QCheckBox(caption, page);
        box->setObjectName(QString::fromLatin1(name));
        connect(box, &QCheckBox::clicked, this, &Toptionform::Changed);
        return box;
    };
    const auto combo = [this, page](QComboBox *&box, const char *name, const QStringList &items) {
        box = new QComboBox(page);
        box->setObjectName(QString::fromLatin1(name));
        box->addItems(items);
        connect(box, &QComboBox::activated, this, &Toptionform::Changed);
        return box;
    };

    m_edtName = new QLineEdit(page);
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_edtEmail = new QLineEdit(page);
    m_edtEmail->setObjectName(QStringLiteral("edtEmail"));
    left->addRow(QStringLiteral("Name"), m_edtName);
    left->addRow(QStringLiteral("Email"), m_edtEmail);
    connect(m_edtName, &QLineEdit::textEdited, this, &Toptionform::Changed);
    connect(m_edtEmail, &QLineEdit::textEdited, this, &Toptionform::Changed);
    left->addRow(check(m_showlongdir, "showlongdir", QStringLiteral("Show Full Path")));
    left->addRow(check(m_RangeCheck, "RangeCheck", QStringLiteral("Math Range Checking")));
    left->addRow(check(m_alwaysopen, "alwaysopen", QStringLiteral("Always Get Open Dialog")));
    left->addRow(check(m_multiuser, "multiuser", QStringLiteral("Allow multiple users")));
    m_npinc = new QLineEdit(page);
    m_npinc->setObjectName(QStringLiteral("npinc"));
    // Three digits, each optional.
    m_npinc->setInputMask(QStringLiteral("000"));
    m_npinc->setMaximumWidth(m_npinc->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    connect(m_npinc, &QLineEdit::textEdited, this, &Toptionform::Changed);
    left->addRow(QStringLiteral("Next/Prev Increment:"), m_npinc);
    left->addRow(check(m_incoverlay, "incoverlay", QStringLiteral("Increment/Decrement Overlays")));
    m_nedMaxUndo = new TUndoCountBox(page);
    m_nedMaxUndo->setObjectName(QStringLiteral("nedMaxUndo"));
    // The range has to be set before the connection below. A new spin box holds 0, so setRange
    // moves it to 1, and a connected Changed would then run before the constructor has set
    // m_btnOk.
    m_nedMaxUndo->setRange(1, 1000);
    connect(m_nedMaxUndo, &QSpinBox::valueChanged, this, &Toptionform::Changed);
    left->addRow(QStringLiteral("Maximum Number of Undo Items"), m_nedMaxUndo);

    // The page grid is kept as it is stored; its controls are not shown.
    m_nedGrdSpace = new QDoubleSpinBox(page);
    m_nedGrdSpace->setObjectName(QStringLiteral("nedGrdSpace"));
    m_nedGrdSpace->setRange(0, 10000);
    m_nedGrdSpace->setVisible(false);
    m_gridsizetypecombo = new QComboBox(page);
    m_gridsizetypecombo->setObjectName(QStringLiteral("gridsizetypecombo"));
    m_gridsizetypecombo->addItems({QStringLiteral("inches"), QStringLiteral("pixels")});
    m_gridsizetypecombo->setVisible(false);
    // Goes to GridUnitsChosen and not to Changed, since it only adapts the spacing box to the
    // unit.
    connect(m_gridsizetypecombo, &QComboBox::currentIndexChanged, this, &Toptionform::GridUnitsChosen);

    auto *folders = new QFormLayout;
    right->addLayout(folders);
    folders->setRowWrapPolicy(QFormLayout::WrapAllRows);
    folders->addRow(QStringLiteral("Default Directory for FCS Files"),
                    FolderEdit(page, m_edtSelDir, "edtSelDir", "btnSelDir"));
    folders->addRow(QStringLiteral("Default Directory for Layouts"),
                    FolderEdit(page, m_edtLayoutDir, "edtLayoutDir", "btnLayoutDir"));
    // Only the layout folder reports every change of its text. The FCS folder is compared in
    // FolderLeft when the focus leaves it, or reported by BrowseFolder.
    connect(m_edtLayoutDir, &QLineEdit::textChanged, this, &Toptionform::Changed);
    // The cast holds because the filter is installed on these two line edits and nothing else.
    m_folderFilter = new TFocusOutFilter(this, [this](QObject *edit) { FolderLeft(static_cast<QLineEdit *>(edit)); });
    m_edtSelDir->installEventFilter(m_folderFilter);
    m_edtLayoutDir->installEventFilter(m_folderFilter);
    folders->addRow(QStringLiteral("Copy Plot as Picture  Format:"), combo(m_cmbClipFormat, "cmbClipFormat", kClipFormats));
    folders->addRow(QStringLiteral("When dragging from the file list to a plot,"),
                    combo(m_comFileListDrag, "comFileListDrag", kDragActions));
    folders->addRow(QStringLiteral("Default Compensation for Overlays"),
                    combo(m_cmbDefaultComp, "cmbDefaultComp", kCompensations));
    right->addStretch();
}

// The caller's options are only read; all editing happens in m_options. Just the General page is
// refreshed here, and Execute rebuilds the frame of any other current page.
void Toptionform::SetUserOptions(const TUserOptions &options)
{
    m_options.Assign(options);
    m_assigned = true;
    LoadGeneralPage();
}

void Toptionform::LoadGeneralPage()
{
    // Mutes Changed, so that filling the widgets does not enable OK. It must be cleared again at
    // the end, or no later edit would count.
    m_loading = true;
    const TUserOptions &o = m_options;
    m_edtName->setText(o.UserName);
    m_edtEmail->setText(o.UserEmail());
    m_showlongdir->setChecked(o.ShowDirectories);
    m_RangeCheck->setChecked(o.mathrange);
    m_alwaysopen->setChecked(o.alwaysopendlg);
    m_multiuser->setChecked(m_multiUserFlag && *m_multiUserFlag);
    // The mask has room for 0 to 999. Anything else shows as empty, and StoreGeneralPage leaves
    // the stored value alone for an empty edit: 1500 shows nothing and is still 1500 after OK.
    m_npinc->setText(o.skipnum >= 0 && o.skipnum <= 999 ? QString::number(o.skipnum) : QString());
    m_incoverlay->setChecked(o.incrementoverlays);
    m_edtSelDir->setText(o.datadirectory);
    m_edtLayoutDir->setText(o.DefaultLayoutDir);
    // A stored value beyond the list selects no entry. With three formats, 3 gives index -1, which
    // StoreGeneralPage skips, so the value survives unless the user picks an entry.
    m_cmbClipFormat->setCurrentIndex(o.clipCopyMode < kClipFormats.size() ? int(o.clipCopyMode) : -1);
    // "Do nothing" is not offered: it shows, and is stored back, as "prompt me".
    const int drag = o.FileListDragAction == fldNothing ? int(fldPrompt) : int(o.FileListDragAction);
    m_comFileListDrag->setCurrentIndex(drag < kDragActions.size() ? drag : -1);
    m_cmbDefaultComp->setCurrentIndex(o.DefaultCompensation < kCompensations.size() ? int(o.DefaultCompensation) : -1);
    // Unlike the lists, an out-of-range limit is changed by OK: 5000 shows as 1000 and is stored
    // as 1000.
    m_nedMaxUndo->setValue(std::clamp<qint32>(o.MaxUndoItems, 1, 1000));
    m_gridsizetypecombo->setCurrentIndex(o.gridsizetype == stpixels ? 1 : 0);
    // The decimals must be right before the value is set, because setValue rounds to them: 0.25
    // inches loaded with the pixel setting would become 0. The direct call covers the case where
    // the index did not change and no signal came.
    GridUnitsChosen();
    m_nedGrdSpace->setValue(o.gridspacing);
    m_loading = false;
}

void Toptionform::GridUnitsChosen()
{
    // Pixels take whole numbers only.
    m_nedGrdSpace->setDecimals(m_gridsizetypecombo->currentIndex() == 1 ? 0 : 2);
}

// Runs only on OK. The grid spacing and its unit are left out on purpose of the hidden controls: a
// spacing that the box rounded for display never replaces the stored one.
void Toptionform::StoreGeneralPage()
{
    TUserOptions &o = m_options;
    o.UserName = m_edtName->text();
    o.SetUserEmail(m_edtEmail->text());
    o.ShowDirectories = m_showlongdir->isChecked();
    o.mathrange = m_RangeCheck->isChecked();
    o.alwaysopendlg = m_alwaysopen->isChecked();
    if (m_multiUserFlag)
        *m_multiUserFlag = m_multiuser->isChecked();
    // An empty increment keeps the stored one.
    bool ok = false;
    // toInt reports failure for an empty text. Leading zeros do no harm: "007" gives 7.
    const int skip = m_npinc->text().trimmed().toInt(&ok);
    if (ok)
        o.skipnum = skip;
    o.incrementoverlays = m_incoverlay->isChecked();
    o.datadirectory = m_edtSelDir->text();
    o.DefaultLayoutDir = m_edtLayoutDir->text();
    // Index -1 means that no entry is selected; casting it would store a value that names no
    // format. The two lists below are guarded in the same way.
    if (m_cmbClipFormat->currentIndex() >= 0)
        o.clipCopyMode = TPictureFormat(m_cmbClipFormat->currentIndex());
    if (m_comFileListDrag->currentIndex() >= 0)
        o.FileListDragAction = TFileListDragAction(m_comFileListDrag->currentIndex());
    if (m_cmbDefaultComp->currentIndex() >= 0)
        o.DefaultCompensation = tDefaultComp(m_cmbDefaultComp->currentIndex());
    o.MaxUndoItems = m_nedMaxUndo->value();
}

// OK is only ever switched on here. Typing a value and then restoring the old one leaves it
// enabled.
void Toptionform::Changed()
{
    if (!m_loading)
        m_btnOk->setEnabled(true);
}

bool Toptionform::Execute()
{
    if (!m_assigned)
        throw Exception(QStringLiteral("OptionForm.execute was called before UserOptions was assigned."));
    // Opening the dialog does not change the current tab, so currentChanged would not build this
    // frame. Rebuilding also replaces a frame left from an earlier run.
    ShowPageFrame(m_pages->currentIndex());
    // True means that the options were saved, since btnOkClick accepts only after a successful
    // Save.
    return exec() == QDialog::Accepted;
}

void Toptionform::btnOkClick()
{
    // Has to come before Save, which writes m_options: until now the General page's edits exist
    // only in its widgets.
    StoreGeneralPage();
    try {
        m_options.Save();
    } catch (const Exception &e) {
        // The dialog stays open with the edits in place, so the user can try again or cancel.
        Notifier().Error(kCaption, e.Message());
        return;
    }
    accept();
}

void Toptionform::FolderLeft(QLineEdit *edit)
{
    const QString text = edit->text();
    // m_options.datadirectory changes only on OK, so the comparison is with the loaded folder, and
    // merely passing through the edit does not enable OK.
    if (edit == m_edtSelDir && text != m_options.datadirectory)
        Changed();
    // A missing folder only brings a warning; the text stays and OK can still store it. An empty
    // edit is accepted without a message.
    if (!text.isEmpty() && !QFileInfo(text).isDir())
        Notifier().Warning(kCaption, text + QStringLiteral(" does not exist"));
}

void Toptionform::BrowseFolder(QLineEdit *edit)
{
    // Starts in the folder the edit shows now. Cancelling returns an empty name and leaves the
    // edit as it was.
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Select a Folder"), edit->text());
    if (folder.isEmpty())
        return;
    edit->setText(QDir::toNativeSeparators(folder));
    // The FCS folder's edit has no connection that reports a text set by code, so the change is
    // reported here.
    Changed();
}

// Keeps at most one frame alive, the one of the current tab. Nothing is collected from the old
// frame before it goes, so a frame has to bring its edits into the options record by itself.
void Toptionform::ShowPageFrame(int index)
{
    delete m_frame;
    // Cleared at once, because the return for the General page below would otherwise leave a
    // pointer to the deleted frame for the next call to delete again.
    m_frame = nullptr;
    m_frameIndex = index;
    QWidget *page = m_pages->widget(index);
    // widget() gives nullptr for index -1, when no tab is current. General has its own permanent
    // widgets and needs no frame.
    if (!page || index == pgGeneral)
        return;
    // Capturing this is sound because the frames are children of the dialog's pages and go before
    // the dialog's memory does.
    const auto change = [this] { Changed(); };
    QWidget *frame = nullptr;
    switch (index) {
    case pgStatistics: {
        auto *stats = new TfrmMainStats(page);
        stats->SetUserOptions(&m_options);
        stats->SetOnChange(change);
        frame = stats;
        break;
    }
    case pgPlots: {
        auto *plots = new TfrmPlotMainOptionsAllTypes(page);
        plots->SetOnChange(change);
        // The frame receives four records of the same copy, so one Save on OK covers them all.
        plots->SetOptions(&m_options.PlotOptions, &m_options.PlotOptionsFcs, &m_options.PlotOptionsFcs1D,
                          &m_options.PlotOptionsFcs2D);
        frame = plots;
        break;
    }
    case pgSave: {
        auto *save = new TFrmMainLayoutSaveOptions(page);
        save->SetUserOptions(&m_options);
        save->SetOnChange(change);
        frame = save;
        break;
    }
    case pgTextBoxes: {
        auto *text = new TfrmTextBoxMainOptions(page);
        text->SetTextBoxOptions(&m_options.FcsTextBoxOptions);
        text->SetOnPageChange(change);
        frame = text;
        break;
    }
    case pgStartup: {
        auto *group = new QGroupBox(QStringLiteral(" When starting Cytoquill, perform this action: "), page);
        group->setObjectName(QStringLiteral("grpStartup"));
        auto *groupLayout = new QVBoxLayout(group);
        groupLayout->setContentsMargins(4, 16, 4, 4);
        auto *startup = new TfrmStartupOptions(group);
        startup->SetStartupOptions(&m_options.startupOptions);
        startup->SetOnChange(change);
        groupLayout->addWidget(startup);
        // The group box counts as the frame, not the options frame inside it; deleting the box
        // later removes both.
        frame = group;
        break;
    }
    default:
        break;
    }
    // Inserting at 0 puts the frame above the page's stretch. The cast is valid because the
    // constructor gave every page except General a QVBoxLayout, and General has returned by now.
    m_frame = frame;
    // The plot pages' own page control takes the whole page.
    if (frame)
        static_cast<QVBoxLayout *>(page->layout())->insertWidget(0, frame, index == pgPlots ? 1 : 0);
}
