/*
 * Builds the wizard's pages and ties their fields to the shared state record. EnterPage loads the
 * fields from that record, the edit handlers write back into it, and a check then turns the first
 * problem found into a blocked Next button with a status text. Because pages are thrown away when
 * left, the record also carries what a later visit needs, such as the unlisted files and the
 * choice to run at once. The two output pages share a base class that reaches its settings through
 * functions their subclasses supply.
 */
#include "batch/ui/batch_wizard_pages.h"

#include "batch/settings/batch_process_item.h"
#include "batch/settings/ppt_convert_settings.h"
#include "batch/ui/batch_dir_skel_frame.h"
#include "batch/ui/batch_setup_layout.h"
#include "batch/ui/layout_save_options_form.h"
#include "batch/ui/leave_handler.h"
#include "batch/ui/ppt_convert_form.h"
#include "batch/ui/tracking_options_slot.h"
#include "foundation/batch_skeleton.h"
#include "foundation/file_list.h"
#include "foundation/file_routines.h"
#include "foundation/options/save_layout_options.h"
#include "platform/notify/notifier.h"
#include "platform/ui/file_chooser.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("Configure Batch Processing Wizard");

QLabel *Paragraph(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Plain text keeps Qt from guessing the format, so characters such as '<' in a paragraph are
    // shown as they are.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The validator lets unfinished text through, an empty field for one, so the edit handlers still
// test what toInt reports before they use the number.
QLineEdit *NumberField(const QString &name, int lowest, int highest, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFixedWidth(60);
    // A lowest value of 0 also keeps the minus key out.
    field->setValidator(new QIntValidator(lowest, highest, field));
    return field;
}

QCheckBox *CheckBox(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

// --- base --------------------------------------------------------------------------------------

TBatchWizardPage::TBatchWizardPage(TBatchWizardState &state, QWidget *parent)
    : TfrmWizardContent(parent), m_state(state)
{
}

// Gives write access although it is const: the settings belong to the wizard form, and a change
// made here is seen by the pages that follow.
TBatchProcessItem &TBatchWizardPage::Item() const
{
    return *m_state.item;
}

// An empty problem allows Next; any other text blocks it and is passed on as the reason. The
// checks can therefore hand over a message or an empty string without a separate flag.
void TBatchWizardPage::Report(const QString &problem)
{
    EnableNext(problem.isEmpty(), problem);
}

// --- 0: introduction ---------------------------------------------------------------------------

TwizBPIntro::TwizBPIntro(TBatchWizardState &state, QWidget *parent) : TBatchWizardPage(state, parent)
{
    setObjectName(QStringLiteral("TwizBPIntro"));
    SetTitle(QStringLiteral("Configuring the Batch Process"),
             QStringLiteral("This wizard steps through the settings of a batch run."));
    Body()->setSpacing(12); // four paragraphs, apart
    Body()->addWidget(Paragraph(QStringLiteral("A batch run repeats the layout for a series of data files: after "
                                               "each iteration, every plot moves on in the file list."),
                                this));
    Body()->addWidget(Paragraph(QStringLiteral("First you check the file list and say how far the plots step and "
                                               "how many iterations run."),
                                this));
    Body()->addWidget(Paragraph(QStringLiteral("Then you choose what each iteration does: print the layout, save "
                                               "it, save it as a presentation, and track statistics, keywords and "
                                               "pictures."),
                                this));
    Body()->addWidget(Paragraph(QStringLiteral("Nothing changes in the layout until you press Finish on the last "
                                               "page; Cancel leaves everything as it was."),
                                this));
    Body()->addStretch(1);
}

void TwizBPIntro::EnterPage()
{
    EnableBack(false, QString());
}

// --- 1: file list ------------------------------------------------------------------------------

TwizBPFileList::TwizBPFileList(TBatchWizardState &state, QWidget *parent) : TBatchWizardPage(state, parent)
{
    setObjectName(QStringLiteral("TwizBPFileList"));
    SetTitle(QStringLiteral("The FCS file list"),
             QStringLiteral("The plots step through the data files in the order of this list."));
    lblExplanation = Paragraph(QString(), this);
    lblExplanation->setObjectName(QStringLiteral("lblExplanation"));
    Body()->addWidget(lblExplanation);
    auto *row = new QHBoxLayout;
    lstFiles = new QListWidget(this);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    lstFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    row->addWidget(lstFiles, 1);
    auto *buttons = new QVBoxLayout;
    const auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a Qt dialog are auto-default, so without this the Return key could press
        // one of the list buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnAdd = button("btnAdd", QStringLiteral("Add"));
    btnRemove = button("btnRemove", QStringLiteral("Remove"));
    btnUp = button("btnUp", QStringLiteral("Up"));
    btnDown = button("btnDown", QStringLiteral("Down"));
    buttons->addStretch(1);
    row->addLayout(buttons);
    Body()->addLayout(row, 1);

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
    connect(btnUp, &QPushButton::clicked, this, [this] { btnUpClick(); });
    connect(btnDown, &QPushButton::clicked, this, [this] { btnDownClick(); });
    // Covers selection changes made by the user; FillList blocks this signal and updates the
    // buttons itself.
    connect(lstFiles, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
}

// Collects plot files missing from the list. The second lookup keeps a file used by several plots,
// or found again on a later visit, from being collected twice. The caller must make sure that
// there is a layout.
void TwizBPFileList::FindUnlisted()
{
    for (const QString &name : State().layout->GetPlotFiles(false))
        if (FileListIndexOf(*State().fileList, name) < 0 && FileListIndexOf(State().unlisted, name) < 0)
            State().unlisted << name;
}

// Also serves as the refresh after files were added or removed, so it has to work on a page
// already shown. It searches for unlisted files first, since both the explanation and the caption
// of the Add button depend on the result.
void TwizBPFileList::EnterPage()
{
    EnableBack(true, QString());
    if (State().layout)
        FindUnlisted();
    QFont font = lblExplanation->font();
    const bool blocked = !State().unlisted.isEmpty();
    font.setBold(blocked);
    lblExplanation->setFont(font);
    if (blocked) {
        lblExplanation->setText(QStringLiteral(
            "You cannot continue, because the layout contains references to FCS files which are not on the list. To "
            "add these to the list, press Add Unlisted. Otherwise, please press Cancel, and make the appropriate "
            "changes to the layout before proceeding."));
        // Takes 82 percent of the page width, rounded to whole pixels: a page 600 wide gives a
        // label of 492.
        lblExplanation->setFixedWidth(int(std::nearbyint(width() * 0.82)));
        btnAdd->setText(QStringLiteral("Add Unlisted"));
        Report(QStringLiteral("The layout references FCS files which are not on the list."));
    } else {
        lblExplanation->setText(QStringLiteral("The list below contains the current set of files in the file list. "
                                               "You can add or remove files, and reorder the list."));
        // Undoes setFixedWidth from the blocked case, which had set both the minimum and the
        // maximum; resetting only one would leave the label tied to the old width.
        lblExplanation->setMinimumWidth(0);
        lblExplanation->setMaximumWidth(QWIDGETSIZE_MAX);
        btnAdd->setText(QStringLiteral("Add"));
        Report(State().fileList->isEmpty() ? QStringLiteral("There are no files in in the file list.") : QString());
    }
    // The selected rows are read before FillList clears the widget. The selection is kept by row
    // number, not by file name.
    FillList(SelectedRows());
    // The explanation's new height at once, not after the next round of events.
    layout()->activate();
}

// The rows come out in ascending order. The button states and the move and remove handlers rely on
// this when they take first() as the topmost and last() as the lowest row.
QList<int> TwizBPFileList::SelectedRows() const
{
    QList<int> rows;
    for (int row = 0; row < lstFiles->count(); ++row)
        if (lstFiles->item(row)->isSelected())
            rows << row;
    return rows;
}

// Rebuilds the widget from the shared file list, which is the real data; the widget is only a view
// of it. Row numbers outside the new list are ignored, so a selection from a longer list does no
// harm.
void TwizBPFileList::FillList(const QList<int> &selected)
{
    // Clearing and reselecting would otherwise run UpdateButtons on half-filled states; one call
    // at the end is enough.
    const QSignalBlocker quiet(lstFiles);
    lstFiles->clear();
    lstFiles->addItems(*State().fileList);
    for (int row : selected)
        if (row >= 0 && row < lstFiles->count())
            lstFiles->item(row)->setSelected(true);
    UpdateButtons();
}

// A selection moves as a whole or not at all, so one selected row at the edge turns that direction
// off. With five files and rows 1 and 4 selected, Up is enabled and Down is not.
void TwizBPFileList::UpdateButtons()
{
    const QList<int> rows = SelectedRows();
    const bool any = !rows.isEmpty();
    btnRemove->setEnabled(any);
    btnUp->setEnabled(any && rows.first() != 0);
    btnDown->setEnabled(any && rows.last() != lstFiles->count() - 1);
}

// The button has two jobs: while unlisted files are waiting it adds just those, and only without
// any does it open the file chooser. EnterPage runs afterwards in both cases to renew the texts,
// the list and the state of Next.
void TwizBPFileList::btnAddClick()
{
    if (!State().unlisted.isEmpty()) {
        // One after the other at the top: the last one found ends first.
        for (const QString &name : std::as_const(State().unlisted))
            State().fileList->insert(0, name);
        // Must be emptied before EnterPage, which takes any name left here as a reason to block
        // the page.
        State().unlisted.clear();
        EnterPage();
        return;
    }
    AddChosenFiles();
    EnterPage();
}

// Each chosen name is judged on its own, so a rejected file is reported and the rest still go in.
// Names are appended as the loop runs, which lets the duplicate test also see files accepted a
// moment before. Without a layout no new file can be tested, and each is reported as one that
// could not be opened.
void TwizBPFileList::AddChosenFiles()
{
    TFileChooserRequest request;
    request.Title = QStringLiteral("Select FCS Files for File List");
    request.Filter = QStringLiteral("All Files (*.*)|*.*|FCS Files (*.fcs)|*.fcs");
    request.Mode = TFileChooserRequest::TMode::OpenMultiple;
    const TFileChooserResult chosen = FileChooser().Choose(request, this);
    if (!chosen.Accepted)
        return;
    for (const QString &name : chosen.FileNames) {
        if (FileListIndexOf(*State().fileList, name) >= 0)
            Notifier().Error(kCaption, name + QStringLiteral(" is already in the file ") + QStringLiteral("list."));
        else if (!State().layout || !State().layout->CanOpenDataFile(name))
            Notifier().Error(kCaption, name + QStringLiteral(" could not be opened.  It ") +
                                           QStringLiteral("may not be a valid FCS file."));
        else
            State().fileList->append(name);
    }
}

void TwizBPFileList::btnUpClick()
{
    QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    // UpdateButtons already disables Up in this case; the test covers a direct call, where row - 1
    // would become -1 in the swap below.
    if (rows.first() == 0) {
        Notifier().Error(kCaption, QStringLiteral("Cannot go up. Already at the beginning of the file list"));
        return;
    }
    // Going from top to bottom keeps the selected files in order. With A B C D and rows 1 and 2
    // selected, the steps give B A C D and then B C A D, and the selection becomes rows 0 and 1.
    // The opposite order would end in C A B D.
    for (int &row : rows) {
        State().fileList->swapItemsAt(row, row - 1);
        --row;
    }
    // Moving changes neither which files are listed nor whether the list is empty, so the state of
    // Next stands and EnterPage isn't needed.
    FillList(rows);
}

void TwizBPFileList::btnDownClick()
{
    QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    if (rows.last() == lstFiles->count() - 1) {
        Notifier().Error(kCaption, QStringLiteral("Cannot go down. Already at the end of the file list"));
        return;
    }
    // Mirrors the upward move and so starts at the lowest row. With A B C D and rows 1 and 2
    // selected, the steps give A B D C and then A D B C, and the selection becomes rows 2 and 3.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        State().fileList->swapItemsAt(*row, *row + 1);
        ++*row;
    }
    FillList(rows);
}

// Removing a file that a plot of the layout still uses is allowed, but EnterPage then finds it as
// unlisted, blocks Next and offers to add it again.
void TwizBPFileList::btnRemoveClick()
{
    const QList<int> rows = SelectedRows();
    // Works from the bottom up, because removing a row shifts the numbers of the rows below it.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        State().fileList->removeAt(*row);
    // Drops the selection first; EnterPage would otherwise carry the old row numbers over to
    // whichever files moved up into them.
    FillList({});
    EnterPage();
}

// --- 2: iterations -----------------------------------------------------------------------------

TwizBPInit::TwizBPInit(TBatchWizardState &state, QWidget *parent) : TBatchWizardPage(state, parent)
{
    setObjectName(QStringLiteral("TwizBPInit"));
    SetTitle(QStringLiteral("Configuring the batch process"),
             QStringLiteral("How far the plots step through the file list after each iteration, and how many "
                            "iterations run."));
    auto *grid = new QGridLayout;
    edtIncValue = NumberField(QStringLiteral("edtIncValue"), -1, 1000000, this);
    edtNumIter = NumberField(QStringLiteral("edtNumIter"), 0, 1000000, this);
    lblMaxIter = new QLabel(this);
    lblMaxIter->setObjectName(QStringLiteral("lblMaxIter"));
    chkIncOverlays = CheckBox(QStringLiteral("chkIncOverlays"), QStringLiteral("Increment each overlay"), this);
    chkConfirmEach = CheckBox(QStringLiteral("chkConfirmEach"), QStringLiteral("Confirm each iteration"), this);
    nedSkelStart = NumberField(QStringLiteral("nedSkelStart"), 0, 10000, this);
    grid->addWidget(new QLabel(QStringLiteral("Increment value"), this), 0, 0);
    grid->addWidget(edtIncValue, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Number of iterations"), this), 1, 0);
    grid->addWidget(edtNumIter, 1, 1);
    grid->addWidget(lblMaxIter, 1, 2);
    grid->addWidget(chkIncOverlays, 2, 0, 1, 3);
    grid->addWidget(chkConfirmEach, 3, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Start skeleton count at:"), this), 4, 0);
    grid->addWidget(nedSkelStart, 4, 1);
    grid->setColumnStretch(3, 1);
    Body()->addLayout(grid);
    Body()->addStretch(1);

    // textEdited and clicked report user input only, so the setText and setChecked calls in
    // LoadFields don't come back into these handlers.
    connect(edtIncValue, &QLineEdit::textEdited, this, [this] { IncrementEdited(); });
    connect(chkIncOverlays, &QCheckBox::clicked, this, [this](bool on) {
        Item().IncEachOverlay = on;
        LowerIterationsToMaximum();
        Check();
    });
    connect(chkConfirmEach, &QCheckBox::clicked, this, [this](bool on) {
        Item().ConfirmEveryIter = on;
        Check();
    });
    connect(edtNumIter, &QLineEdit::textEdited, this, [this](const QString &text) {
        bool ok = false;
        const int value = text.toInt(&ok);
        // Unreadable text leaves the stored count alone. A readable number is stored even when it
        // is too high, and Check then blocks Next instead of changing what the user is typing.
        if (ok)
            Item().numIter = value;
        Check();
    });
    connect(nedSkelStart, &QLineEdit::textEdited, this, [this](const QString &text) {
        bool ok = false;
        const int value = text.toInt(&ok);
        // Unlike the iteration count, an empty or unreadable start value is stored as 0.
        Item().SkelStart = ok ? value : 0;
        Check();
    });
}

// Finds how far down the list the plots already reach, once over all plot files and once over
// those GetPlotFiles(true) returns. The positions must be known before MaxIterations is called.
// The iteration count is set to the maximum on each entry, so a smaller number typed on an earlier
// visit isn't kept.
void TwizBPInit::EnterPage()
{
    const QStringList &list = *State().fileList;
    const auto highest = [&](bool firstOnly) {
        // -1 is the result when there is no layout or none of its files is on the list.
        int position = -1;
        const QStringList files = State().layout ? State().layout->GetPlotFiles(firstOnly) : QStringList();
        for (const QString &name : files)
            position = std::max(position, FileListIndexOf(list, name));
        return position;
    };
    m_lastPosAll = highest(false);
    m_lastPosFirst = highest(true);
    m_anyPlotFile = State().layout && !State().layout->GetPlotFiles(false).isEmpty();
    Item().numIter = MaxIterations();
    LoadFields();
    Check();
}

// The plot furthest down the list decides how many steps fit. With 10 files, that plot at position
// 1 and a step of 3, the result is (10 - 1 - 1) / 3 + 1 = 3: the plot shows positions 1, 4 and 7,
// and 10 would be past the end.
int TwizBPInit::MaxIterations() const
{
    // A step that is not set or is 0 counts as 1, which also rules out a division by zero.
    const int step = std::max(Item().increment, 1);
    const int position = Item().IncEachOverlay ? m_lastPosAll : m_lastPosFirst;
    return (int(State().fileList->size()) - position - 1) / step + 1;
}

void TwizBPInit::LoadFields()
{
    // Check returns at once while this flag is set, so it can't judge fields that are only partly
    // filled.
    m_loading = true;
    edtIncValue->setText(QString::number(Item().increment));
    edtNumIter->setText(QString::number(Item().numIter));
    chkIncOverlays->setChecked(Item().IncEachOverlay);
    chkConfirmEach->setChecked(Item().ConfirmEveryIter);
    nedSkelStart->setText(QString::number(Item().SkelStart));
    lblMaxIter->setText(QStringLiteral("(max: ") + QString::number(MaxIterations()) + QStringLiteral(")"));
    m_loading = false;
}

// Unreadable text, such as an emptied field, changes nothing and lets the user go on typing. A
// valid step is stored before the maximum is worked out, because MaxIterations reads it from the
// settings.
void TwizBPInit::IncrementEdited()
{
    bool ok = false;
    const int value = edtIncValue->text().toInt(&ok);
    if (!ok)
        return;
    // -1 means "not set" and a step below 1 breaks the maximum: the old step comes back.
    if (value < 1) {
        edtIncValue->setText(QString::number(Item().increment));
        return;
    }
    Item().increment = value;
    LowerIterationsToMaximum();
    Check();
}

// Only lowers the count. With 10 files and the last plot at position 1, changing the step from 1
// to 3 cuts a count of 9 to 3; going back to 1 raises the maximum to 9 but leaves the count at 3.
// The fields are reloaded either way, since the label showing the maximum may have changed.
void TwizBPInit::LowerIterationsToMaximum()
{
    const int maximum = MaxIterations();
    if (Item().numIter > maximum)
        Item().numIter = maximum;
    LoadFields();
}

// Stops at the first problem, so the order of the tests decides which message is seen. Next is
// allowed only when the last line is reached.
void TwizBPInit::Check()
{
    if (m_loading)
        return;
    QString message;
    if (!Item().ValidateSkelStart(message))
        return Report(message);
    const int maximum = MaxIterations();
    if (Item().numIter > maximum)
        return Report(QStringLiteral("The number of iterations cannot exceed ") + QString::number(maximum));
    if (Item().numIter <= 0)
        return Report(QStringLiteral("There must be at least 1 iteration in the batch process."));
    if (!m_anyPlotFile)
        return Report(QStringLiteral("There are no open plots to perform batch processing on."));
    Report(QString());
}

// --- 3: printing -------------------------------------------------------------------------------

TwizBPPrint::TwizBPPrint(TBatchWizardState &state, QWidget *parent) : TBatchWizardPage(state, parent)
{
    setObjectName(QStringLiteral("TwizBPPrint"));
    SetTitle(QStringLiteral("Printing the Layout"), QStringLiteral("Whether each iteration prints the layout."));
    chkPrint = CheckBox(QStringLiteral("chkPrint"), QStringLiteral("Print the layout during each iteration"), this);
    edtNumCopies = NumberField(QStringLiteral("edtNumCopies"), 0, 9999, this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Number of copies:"), this));
    row->addWidget(edtNumCopies);
    row->addStretch(1);
    Body()->addWidget(chkPrint);
    Body()->addLayout(row);
    Body()->addStretch(1);

    connect(chkPrint, &QCheckBox::clicked, this, [this](bool on) {
        Item().DoPrint = on;
        Check();
    });
    connect(edtNumCopies, &QLineEdit::textEdited, this, [this](const QString &text) {
        bool ok = false;
        const int copies = text.toInt(&ok);
        // An empty or unreadable field counts as 0 copies. The text stays as typed, because Check
        // judges the settings without reloading the fields.
        Item().SetNumCopies(ok ? copies : 0);
        Check();
    });
}

void TwizBPPrint::EnterPage()
{
    chkPrint->setChecked(Item().DoPrint);
    edtNumCopies->setText(QString::number(Item().GetNumCopies()));
    Check();
}

void TwizBPPrint::Check()
{
    QString message;
    // The validator's message is used only when it returns false; on success the empty string
    // allows Next.
    Report(Item().ValidatePrint(message) ? QString() : message);
}

// --- 4 and 5: saving the layout, saving a presentation -----------------------------------------

TwizBPOutputPage::TwizBPOutputPage(TBatchWizardState &state, const QString &actionCaption, QWidget *parent)
    : TBatchWizardPage(state, parent)
{
    chkAction = CheckBox(QStringLiteral("chkAction"), actionCaption, this);
    frmDirSkel = new TfrmBatchDirFileSkel(this);
    frmDirSkel->setObjectName(QStringLiteral("frmDirSkel"));
    btnOptions = new QPushButton(QStringLiteral("Options..."), this);
    btnOptions->setObjectName(QStringLiteral("btnOptions"));
    btnOptions->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(btnOptions);
    Body()->addWidget(chkAction);
    Body()->addWidget(frmDirSkel);
    Body()->addLayout(row);
    Body()->addStretch(1);

    // The functions for the flag, the skeleton and the validation belong to the subclass, which
    // doesn't exist yet while this constructor runs. They may be called from these handlers and
    // from EnterPage, but not directly here.
    connect(chkAction, &QCheckBox::clicked, this, [this](bool on) {
        Action() = on;
        Load();
    });
    connect(frmDirSkel, &TfrmBatchDirFileSkel::Changed, this, [this] { Edited(); });
    OnFieldLeft(frmDirSkel->edtFileSkel, [this] { SkeletonLeft(); });
    connect(btnOptions, &QPushButton::clicked, this, [this] { EditOptions(); });
}

void TwizBPOutputPage::EnterPage()
{
    Load();
}

// Remembers the folder in the layout, where the wizard form looks when a later page has an empty
// output folder. A folder that CanCreateDirectory turns down isn't remembered.
void TwizBPOutputPage::LeavePage()
{
    const QString folder = Skel().outputDir;
    if (State().layout && CanCreateDirectory(folder))
        State().layout->SetLastUsedDir(folder);
}

void TwizBPOutputPage::Load()
{
    // Filling the fields switches nothing on.
    m_loading = true;
    chkAction->setChecked(Action());
    // The wizard form may have filled in the folder before the page opened. If the frame signals
    // Changed during this call, Edited would see that folder and switch the action on, so
    // m_loading must still be set.
    frmDirSkel->SetSkel(&Skel());
    m_loading = false;
    QString message;
    Report(Validate(message) ? QString() : message);
}

// Entering a folder or a file name switches the action on, which saves the user from ticking the
// box as well. It works one way only: emptying both fields leaves the action as it is. A user who
// unticks the box and then edits a field that still has a value gets the tick back.
void TwizBPOutputPage::Edited()
{
    if (m_loading)
        return;
    const bool anyValue = !Skel().outputDir.isEmpty() || !Skel().fileNameSkel.isEmpty();
    if (anyValue && !Action())
        Action() = true;
    chkAction->setChecked(Action());
    QString message;
    Report(Validate(message) ? QString() : message);
}

// Runs when the user leaves the file name field, not on each key, so an extension isn't added to a
// half-typed name. If Extension() gave ".abc", "run#" would become "run#.abc", while "run#.txt"
// and an empty name would stay unchanged.
void TwizBPOutputPage::SkeletonLeft()
{
    QString &skeleton = Skel().fileNameSkel;
    if (skeleton.isEmpty() || HasFileExtension(skeleton))
        return;
    skeleton += Extension();
    // Shows the completed name in the field and validates it again.
    Load();
}

TwizBPSaveLayout::TwizBPSaveLayout(TBatchWizardState &state, QWidget *parent)
    : TwizBPOutputPage(state, QStringLiteral("Save the layout during each iteration"), parent)
{
    setObjectName(QStringLiteral("TwizBPSaveLayout"));
    SetTitle(QStringLiteral("Saving the Layout"),
             QStringLiteral("Whether each iteration saves the layout, where to and under which name: '#' in the "
                            "skeleton stands for the iteration number."));
}

// Returned by reference, because the base page both reads the flag and sets it when the box is
// clicked or a field is edited.
bool &TwizBPSaveLayout::Action() const
{
    return Item().Savelayout;
}

TBatchDirFileSkel &TwizBPSaveLayout::Skel() const
{
    return Item().saveLayoutDirSkel();
}

bool TwizBPSaveLayout::Validate(QString &message) const
{
    return Item().ValidateSaveLayout(message);
}

void TwizBPSaveLayout::EditOptions()
{
    TLayoutSaveOptionsForm form(this);
    form.SetOptions(Item().SaveLayoutOptions());
    // The edited options are taken over only when Execute returns true; they have no effect on
    // whether the action itself is on.
    if (form.Execute())
        Item().SaveLayoutOptions().Assign(form.Options());
}

TwizBPSavePresentation::TwizBPSavePresentation(TBatchWizardState &state, QWidget *parent)
    : TwizBPOutputPage(state, QStringLiteral("Save the layout as a presentation during each iteration"), parent)
{
    setObjectName(QStringLiteral("TwizBPSavePresentation"));
    SetTitle(QStringLiteral("Saving the Layout as a Presentation"),
             QStringLiteral("Whether each iteration saves the layout as a presentation, where to and under which "
                            "name: '#' in the skeleton stands for the iteration number."));
}

bool &TwizBPSavePresentation::Action() const
{
    return Item().convertToPpt;
}

TBatchDirFileSkel &TwizBPSavePresentation::Skel() const
{
    return Item().pptDirSkel();
}

bool TwizBPSavePresentation::Validate(QString &message) const
{
    return Item().ValidatePresentation(message);
}

// The form gets the layout and the current settings before it opens. As with the layout options,
// its result is assigned only after Execute returns true.
void TwizBPSavePresentation::EditOptions()
{
    TPowerPointConvertForm form(this);
    form.SetLayout(State().layout);
    form.Setsettings(Item().pptConvertSettings());
    form.SetpropertiesMode(true);
    if (form.Execute())
        Item().pptConvertSettings().Assign(form.settings());
}

// --- 6: tracking -------------------------------------------------------------------------------

TwizBPBatchTracking::TwizBPBatchTracking(TBatchWizardState &state, QWidget *parent)
    : TBatchWizardPage(state, parent)
{
    setObjectName(QStringLiteral("TwizBPBatchTracking"));
    SetTitle(QStringLiteral("Batch Tracking"),
             QStringLiteral("Whether each iteration tracks statistics, keywords and pictures, and where to."));
}

// The frame is made here and not in the constructor, and each call adds another one to the page,
// so a page object should be entered once. That fits the wizard form, which builds a new page for
// each visit.
void TwizBPBatchTracking::EnterPage()
{
    TBatchTrackingOptionsBinding binding;
    binding.item = State().item;
    binding.tracking = State().trackColl;
    binding.layout = State().layout;
    // The frame decides whether the tracking settings are complete, and its answer goes straight
    // to Next together with its status text.
    binding.status = [this](bool complete, const QString &status) { EnableNext(complete, status); };
    // Comes before the frame is created, so that a problem the frame reports while being set up
    // isn't overwritten by this default.
    EnableNext(true, QString());
    frmTrackingOptions = CreateBatchTrackingOptionsFrame(this, binding);
    Body()->addWidget(frmTrackingOptions, 1);
}

void TwizBPBatchTracking::LeavePage()
{
    const QString folder = Item().RepOutputDir;
    if (State().layout && CanCreateDirectory(folder))
        State().layout->SetLastUsedDir(folder);
}

// --- 7: finish ---------------------------------------------------------------------------------

TwizBPFinish::TwizBPFinish(TBatchWizardState &state, QWidget *parent) : TBatchWizardPage(state, parent)
{
    setObjectName(QStringLiteral("TwizBPFinish"));
    SetTitle(QStringLiteral("Batch Process configuration is complete"),
             QStringLiteral("Press Finish to keep these settings in the layout."));
    chkPerformNow = CheckBox(QStringLiteral("chkPerformNow"), QStringLiteral("Perform batch processing now"), this);
    Body()->addWidget(chkPerformNow);
    Body()->addStretch(1);
}

// With no action selected there is nothing to run, so the box is cleared and disabled. Next stays
// enabled, because the settings can still be kept.
void TwizBPFinish::EnterPage()
{
    const TBatchProcessItem &item = Item();
    if (!item.Savelayout && !item.convertToPpt && !item.DoPrint && !item.TrackBatchItems) {
        // The flag may still be true from an earlier visit, after which the user went back and
        // switched the actions off.
        State().performNow = false;
        chkPerformNow->setChecked(false);
        chkPerformNow->setEnabled(false);
        EnableNext(true, QStringLiteral("You cannot perform batch processing now because no actions have been "
                                        "selected."));
        return;
    }
    chkPerformNow->setChecked(State().performNow);
    EnableNext(true, QString());
}

void TwizBPFinish::LeavePage()
{
    // Has to be saved on leaving: the page and its box are deleted afterwards, and PerformNow()
    // reads the shared state.
    State().performNow = chkPerformNow->isChecked();
}
