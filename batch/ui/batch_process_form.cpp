/*
 * Builds a modal settings dialog whose handlers write each edit into m_item while the user works,
 * so the controls are mostly views of that object. A caller sets the layout first, then the
 * settings, the tracking list and the file counts, and then calls Execute, which loads the
 * controls and blocks until the dialog closes. Changes to the increment or the overlay mode pass
 * through MaxIterations, which limits the iteration count, and the action check boxes decide
 * whether Start is enabled. Both save buttons end in btnStartClick, which repeats the checks that
 * leaving a field cannot guarantee and sets accepted only when all of them pass.
 */
#include "batch/ui/batch_process_form.h"

#include "batch/settings/batch_process_item.h"
#include "batch/settings/ppt_convert_settings.h"
#include "batch/tracking/batch_track.h"
#include "batch/ui/batch_dir_skel_frame.h"
#include "batch/ui/batch_setup_layout.h"
#include "batch/ui/leave_handler.h"
#include "batch/ui/messages_form.h"
#include "batch/ui/ppt_convert_form.h"
#include "batch/ui/report_options_form.h"
#include "batch/ui/tracking_options_slot.h"
#include "document/ui/layout_save_options_frame.h"
#include "foundation/batch_skeleton.h"
#include "foundation/file_routines.h"
#include "foundation/printer_routines.h"
#include "foundation/validation_messages.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("Batch Processing");

// Sets no validator, because the permitted range differs per field; callers add their own. The
// object name lets the field be found with findChild.
QLineEdit *NumberField(const QString &name, QWidget *parent, int width = 60)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFixedWidth(width);
    return field;
}

} // namespace

// The printer query is injectable, so a caller can decide the answer without depending on the
// installed printers. An empty function is replaced before its first call, since calling an empty
// std::function throws.
TBatchProcessForm2::TBatchProcessForm2(QWidget *parent, std::function<bool()> printersPresent)
    : QDialog(parent), m_item(std::make_unique<TBatchProcessItem>()), m_trackColl(std::make_unique<TBatchTrackColl>()),
      m_printersPresent(std::move(printersPresent))
{
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (!m_printersPresent)
        m_printersPresent = [] { return PrintersPresent(); };
    BuildControls();
    // This has to follow BuildControls, which creates chkPrint.
    if (!m_printersPresent()) {
        chkPrint->setChecked(false);
        chkPrint->setEnabled(false);
    }
}

// Defined here and not in the header because unique_ptr needs the complete settings and tracking
// types to delete them, and the header only declares them. The members are destroyed before the
// QWidget base deletes the child widgets, so a child that holds a pointer into m_item or
// m_trackColl must not use it in its own destructor.
TBatchProcessForm2::~TBatchProcessForm2() = default;

// --- controls ----------------------------------------------------------------------------------

void TBatchProcessForm2::BuildControls()
{
    auto *outer = new QVBoxLayout(this);

    auto *top = new QGridLayout;
    edtIncValue = NumberField(QStringLiteral("edtIncValue"), this);
    // The range admits -1, but IncrementChanged puts the previous step back when a value below 1
    // is typed.
    edtIncValue->setValidator(new QIntValidator(-1, 1000000, edtIncValue));
    edtNumIter = NumberField(QStringLiteral("edtNumIter"), this);
    edtNumIter->setValidator(new QIntValidator(0, 1000000, edtNumIter));
    lblMaxIter = new QLabel(this);
    lblMaxIter->setObjectName(QStringLiteral("lblMaxIter"));
    chkIncOverlays = new QCheckBox(QStringLiteral("Increment each overlay"), this);
    chkIncOverlays->setObjectName(QStringLiteral("chkIncOverlays"));
    chkConfirmEach = new QCheckBox(QStringLiteral("Confirm each iteration"), this);
    chkConfirmEach->setObjectName(QStringLiteral("chkConfirmEach"));
    nedSkelStart = NumberField(QStringLiteral("nedSkelStart"), this);
    // 0 to 10000; the validator also swallows the minus key.
    nedSkelStart->setValidator(new QIntValidator(0, 10000, nedSkelStart));
    comFormsToIterateOn = new QComboBox(this);
    comFormsToIterateOn->setObjectName(QStringLiteral("comFormsToIterateOn"));
    comFormsToIterateOn->addItems({QStringLiteral("All"), QStringLiteral("Selected")});
    // The box is in no layout and stays hidden, yet LoadControls still sets it from the item, so
    // the stored choice passes through the dialog unchanged.
    comFormsToIterateOn->hide();

    top->addWidget(new QLabel(QStringLiteral("Increment value"), this), 0, 0);
    top->addWidget(edtIncValue, 0, 1);
    top->addWidget(chkIncOverlays, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Number of iterations"), this), 1, 0);
    top->addWidget(edtNumIter, 1, 1);
    top->addWidget(lblMaxIter, 1, 2);
    top->addWidget(chkConfirmEach, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Start skeleton count at:"), this), 2, 0);
    top->addWidget(nedSkelStart, 2, 1);
    top->setColumnStretch(2, 1);
    outer->addLayout(top);
    auto *note = new QLabel(QStringLiteral("Note: if none of the printing, layout, batch tracking or presentation "
                                           "selections are checked, then the Start button will be disabled."),
                            this);
    note->setWordWrap(true);
    outer->addWidget(note);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(BuildPrintingTab(), QStringLiteral("Printing"));
    PageControl1->addTab(BuildSaveLayoutTab(), QStringLiteral("Saving the Layout"));
    // This page starts empty; TabChanged puts the tracking frame into its layout when the tab is
    // shown.
    m_trackingTab = new QWidget(PageControl1);
    m_trackingTab->setObjectName(QStringLiteral("tabTracking"));
    auto *trackingLayout = new QVBoxLayout(m_trackingTab);
    trackingLayout->setContentsMargins(4, 4, 4, 4);
    PageControl1->addTab(m_trackingTab, QStringLiteral("Batch Tracking"));
    PageControl1->addTab(BuildPresentationTab(), QStringLiteral("Saving as Presentation"));
    outer->addWidget(PageControl1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnStart = new QPushButton(QStringLiteral("Save and Start"), this);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnSave = new QPushButton(QStringLiteral("Save Settings"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Push buttons in a QDialog are auto-default, so Enter in a line edit would press one of them.
    // Switching this off keeps Enter from saving or cancelling by accident.
    btnStart->setAutoDefault(false);
    btnSave->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnStart);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    resize(560, 520);

    // textEdited and clicked report user actions only, not setText or setChecked. LoadControls and
    // the correcting handlers can therefore write to these controls without triggering the
    // handlers again.
    connect(edtIncValue, &QLineEdit::textEdited, this, [this] { IncrementChanged(); });
    // The overlay mode selects which last position MaxIterations counts from, so the label and the
    // count have to be brought up to date after the item has changed.
    connect(chkIncOverlays, &QCheckBox::clicked, this, [this](bool on) {
        m_item->IncEachOverlay = on;
        UpdateMaxLabel();
        LowerIterationsToMaximum();
    });
    connect(chkConfirmEach, &QCheckBox::clicked, this, [this](bool on) { m_item->ConfirmEveryIter = on; });
    OnFieldLeft(edtNumIter, [this] { NumIterLeft(); });
    // Text that is not a number, such as an emptied field, leaves the old SkelStart in the item.
    // That is why btnStartClick parses the field again and does not rely on the stored value.
    connect(nedSkelStart, &QLineEdit::textEdited, this, [this](const QString &text) {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (ok)
            m_item->SkelStart = value;
    });
    // Unlike clicked, currentIndexChanged also fires for changes made by code, so m_loading keeps
    // LoadControls from writing back into the item.
    connect(comFormsToIterateOn, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_loading)
            m_item->FormsToIterateOn = index == 1 ? it_Selected : it_All;
    });
    // Connected after the tabs were added, because adding the first tab already emits
    // currentChanged. LoadControls calls TabChanged itself for the starting tab.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) { TabChanged(index); });
    // The checks reach the file system; what they raise is shown and the dialog stays open.
    const auto guarded = [this](bool start) {
        try {
            btnStartClick(start);
        } catch (const Exception &e) {
            Notifier().Error(kCaption, e.Message());
        }
    };
    // guarded is a local variable, so each connection keeps its own copy of it; capturing it by
    // reference would dangle once BuildControls returns.
    connect(btnStart, &QPushButton::clicked, this, [guarded] { guarded(true); });
    connect(btnSave, &QPushButton::clicked, this, [guarded] { guarded(false); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *TBatchProcessForm2::BuildPrintingTab()
{
    auto *tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("tabPrinting"));
    auto *layout = new QGridLayout(tab);
    chkPrint = new QCheckBox(QStringLiteral("Print "), tab);
    chkPrint->setObjectName(QStringLiteral("chkPrint"));
    edtNumCopies = NumberField(QStringLiteral("edtNumCopies"), tab);
    edtNumCopies->setValidator(new QIntValidator(0, 9999, edtNumCopies));
    layout->addWidget(chkPrint, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Number of copies:"), tab), 1, 0);
    layout->addWidget(edtNumCopies, 1, 1);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(2, 1);

    connect(chkPrint, &QCheckBox::clicked, this, [this](bool on) {
        m_item->DoPrint = on;
        UpdateStartButton();
    });
    // An emptied field fails the conversion and the item keeps its previous number of copies.
    OnFieldLeft(edtNumCopies, [this] {
        bool ok = false;
        const int copies = edtNumCopies->text().toInt(&ok);
        if (ok)
            m_item->SetNumCopies(copies);
    });
    return tab;
}

QWidget *TBatchProcessForm2::BuildSaveLayoutTab()
{
    auto *tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("tabSaveLayout"));
    auto *layout = new QGridLayout(tab);
    chkSaveLayout = new QCheckBox(QStringLiteral("Save layout file"), tab);
    chkSaveLayout->setObjectName(QStringLiteral("chkSaveLayout"));
    edtLayoutDir = new QLineEdit(tab);
    edtLayoutDir->setObjectName(QStringLiteral("edtLayoutDir"));
    auto *btnLayoutDir = new QToolButton(tab);
    btnLayoutDir->setObjectName(QStringLiteral("btnLayoutDir"));
    btnLayoutDir->setText(QStringLiteral("..."));
    edtLayoutSkel = new QLineEdit(tab);
    edtLayoutSkel->setObjectName(QStringLiteral("edtLayoutSkel"));
    FrmLayoutSaveOptions1 = new TFrmLayoutSaveOptions(tab);
    FrmLayoutSaveOptions1->setObjectName(QStringLiteral("FrmLayoutSaveOptions1"));
    layout->addWidget(chkSaveLayout, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Output Directory"), tab), 1, 0, 1, 2);
    layout->addWidget(edtLayoutDir, 2, 0);
    layout->addWidget(btnLayoutDir, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("File skeleton"), tab), 3, 0, 1, 2);
    layout->addWidget(edtLayoutSkel, 4, 0);
    layout->addWidget(FrmLayoutSaveOptions1, 5, 0, 1, 2);
    layout->setRowStretch(6, 1);

    // The item is updated first because both update methods read m_item and not the check box.
    connect(chkSaveLayout, &QCheckBox::clicked, this, [this](bool on) {
        m_item->Savelayout = on;
        UpdateSaveLayoutFrame();
        UpdateStartButton();
    });
    connect(btnLayoutDir, &QToolButton::clicked, this, [this] { ChooseLayoutDir(); });
    OnFieldLeft(edtLayoutDir, [this] { LayoutDirLeft(); });
    OnFieldLeft(edtLayoutSkel, [this] { LayoutSkelLeft(); });
    return tab;
}

QWidget *TBatchProcessForm2::BuildPresentationTab()
{
    auto *tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("tabPresentation"));
    auto *layout = new QVBoxLayout(tab);
    chkSaveAsPpt = new QCheckBox(QStringLiteral("Save as Microsoft Powerpoint Presentation"), tab);
    chkSaveAsPpt->setObjectName(QStringLiteral("chkSaveAsPpt"));
    frmPowerPointConvert = new TfrmPowerPointConvertBase(tab);
    frmPowerPointConvert->setObjectName(QStringLiteral("frmPowerPointConvert"));
    frmPptDirSkel = new TfrmBatchDirFileSkel(tab);
    frmPptDirSkel->setObjectName(QStringLiteral("frmPptDirSkel"));
    layout->addWidget(chkSaveAsPpt);
    layout->addWidget(frmPptDirSkel);
    layout->addWidget(frmPowerPointConvert, 1);

    connect(chkSaveAsPpt, &QCheckBox::clicked, this, [this](bool on) {
        m_item->convertToPpt = on;
        UpdatePresentationFrames();
        UpdateStartButton();
    });
    // The frame gets its settings object only in LoadControls; this handler adds the extension
    // once the skeleton has been typed.
    OnFieldLeft(frmPptDirSkel->edtFileSkel, [this] { PresentationSkelLeft(); });
    return tab;
}

// --- set-up ------------------------------------------------------------------------------------

void TBatchProcessForm2::SetBatchTrackColl(const TBatchTrackColl &tracking)
{
    m_trackColl->Assign(tracking);
}

// SetLayout has to come first, since without a layout the empty folders stay empty. Folders that
// already have a value are kept. As with the tracking list, the item is filled in place, so its
// address does not change.
void TBatchProcessForm2::SetBatchProcessItem(const TBatchProcessItem &item)
{
    m_item->Assign(item);
    if (m_layout) {
        const QString last = m_layout->GetLastUsedDir();
        for (QString *folder : {&m_item->saveLayoutDirSkel().outputDir, &m_item->pptDirSkel().outputDir,
                                &m_item->RepOutputDir})
            if (folder->isEmpty())
                *folder = last;
    }
    m_itemAssigned = true;
}

// start is written only on acceptance; otherwise the caller's value is left as it was. The result
// comes from the accepted flag set by btnStartClick, not from the return code of exec().
bool TBatchProcessForm2::Execute(bool &start)
{
    if (!m_itemAssigned)
        throw Exception(QStringLiteral("Cannot execute TBatchProcessForm2 before assigning a batch Item"));
    LoadControls();
    // Centres the dialog on the owner's top-level window. For an owner of 1000 by 800 at (100,
    // 100) the centre is (599, 499); a dialog of 560 by 520 has its own centre at (279, 259), so
    // it moves to (320, 240).
    if (auto *owner = parentWidget())
        move(owner->window()->geometry().center() - rect().center());
    exec();
    if (accepted)
        start = startRequested;
    return accepted;
}

// Counts how many times the last used position fits when it is advanced by the step and must stay
// inside the file list, with the present position counting as the first iteration. Positions are
// treated as zero-based.
int TBatchProcessForm2::MaxIterations(int increment) const
{
    // An increment below 1 (unset, or a stored 0) would divide by zero: it counts as 1.
    const int step = std::max(increment, 1);
    const int position = m_item->IncEachOverlay ? lastPosAllOverlays : lastPosFirstOverlays;
    // With 10 files, last position 3 and step 2 this gives 6 / 2 + 1 = 4, for positions 3, 5, 7
    // and 9. With step 4 the division truncates to 1, giving 2 iterations, for positions 3 and 7.
    return (fileCount - position - 1) / step + 1;
}

// Copies the item into the controls and hands the embedded frames pointers to the matching parts
// of it, so the item must outlive their use. The update methods run at the end because they derive
// enabled states from the finished item.
void TBatchProcessForm2::LoadControls()
{
    m_loading = true;
    TBatchProcessItem &item = *m_item;
    edtIncValue->setText(QString::number(item.increment));
    chkIncOverlays->setChecked(item.IncEachOverlay);
    chkConfirmEach->setChecked(item.ConfirmEveryIter);
    chkPrint->setChecked(item.DoPrint);
    edtNumCopies->setText(QString::number(item.GetNumCopies()));
    chkSaveLayout->setChecked(item.Savelayout);
    edtLayoutDir->setText(item.saveLayoutDirSkel().outputDir);
    edtLayoutSkel->setText(item.saveLayoutDirSkel().fileNameSkel);
    UpdateMaxLabel();
    // The stored iteration count is not shown: each opening proposes the maximum for the current
    // files. This must precede UpdateStartButton, which tests numIter.
    item.numIter = MaxIterations(item.increment);
    edtNumIter->setText(QString::number(item.numIter));
    FrmLayoutSaveOptions1->SetSaveLayoutOptions(&item.SaveLayoutOptions());
    comFormsToIterateOn->setCurrentIndex(item.FormsToIterateOn == it_Selected ? 1 : 0);
    nedSkelStart->setText(QString::number(item.SkelStart));
    chkSaveAsPpt->setChecked(item.convertToPpt);
    frmPowerPointConvert->SetSettings(&item.pptConvertSettings());
    frmPptDirSkel->SetSkel(&item.pptDirSkel());
    m_loading = false;
    UpdateSaveLayoutFrame();
    UpdateStartButton();
    UpdatePresentationFrames();
    // Needed because no signal fires when the tab is already current; if the tracking tab is in
    // front, its frame is created here.
    TabChanged(PageControl1->currentIndex());
}

void TBatchProcessForm2::UpdateMaxLabel()
{
    lblMaxIter->setText(QStringLiteral("(max: ") + QString::number(MaxIterations(m_item->increment)) +
                        QStringLiteral(")"));
}

// Needs at least one action and a positive count. Save Settings is not affected, so settings
// without an action can still be submitted. Call this after any change to the four action flags;
// the tracking frame does so through trackingSwitched.
void TBatchProcessForm2::UpdateStartButton()
{
    const TBatchProcessItem &item = *m_item;
    const bool anyAction = item.DoPrint || item.TrackBatchItems || item.Savelayout || item.convertToPpt;
    btnStart->setEnabled(anyAction && item.numIter > 0);
}

void TBatchProcessForm2::UpdatePresentationFrames()
{
    frmPowerPointConvert->SetControlsEnabled(m_item->convertToPpt);
    frmPptDirSkel->SetEnabled(m_item->convertToPpt);
}

// Only the options frame follows the check box; the folder and skeleton fields stay editable while
// saving is off.
void TBatchProcessForm2::UpdateSaveLayoutFrame()
{
    FrmLayoutSaveOptions1->setEnabled(m_item->Savelayout);
}

// Only ever lowers the count. With 10 files and last position 3, going from step 2 to step 3
// lowers a count of 4 to 3; going back raises the maximum again but leaves the count at 3.
void TBatchProcessForm2::LowerIterationsToMaximum()
{
    const int maximum = MaxIterations(m_item->increment);
    if (m_item->numIter <= maximum)
        return;
    m_item->numIter = maximum;
    edtNumIter->setText(QString::number(maximum));
}

void TBatchProcessForm2::TabChanged(int index)
{
    // The tracking frame lives only while its tab is shown; it edits the dialog's copies.
    const bool tracking = PageControl1->widget(index) == m_trackingTab;
    // Leaving the tab deletes the frame, and the pointer must be cleared because both tests here
    // and TrackingFrame() rely on it. Edits survive in m_item and m_trackColl, from which the next
    // frame is created.
    if (!tracking && m_trackingFrame) {
        delete m_trackingFrame;
        m_trackingFrame = nullptr;
    }
    if (tracking && !m_trackingFrame) {
        // The frame receives raw pointers to the dialog's own objects, and its callback lets a
        // change of the tracking switch enable or disable Start.
        TBatchTrackingOptionsBinding binding;
        binding.item = m_item.get();
        binding.tracking = m_trackColl.get();
        binding.layout = m_layout;
        binding.trackingSwitched = [this] { UpdateStartButton(); };
        m_trackingFrame = CreateBatchTrackingOptionsFrame(m_trackingTab, binding);
        m_trackingTab->layout()->addWidget(m_trackingFrame);
    }
}

// --- handlers ----------------------------------------------------------------------------------

void TBatchProcessForm2::IncrementChanged()
{
    bool ok = false;
    const int value = edtIncValue->text().toInt(&ok);
    if (!ok)
        return;
    // -1 means "not set" and a step below 1 breaks the maximum: the old step comes back.
    if (value < 1) {
        edtIncValue->setText(QString::number(m_item->increment));
        return;
    }
    m_item->increment = value;
    UpdateMaxLabel();
    LowerIterationsToMaximum();
}

// Text that is no number is replaced by the stored count. A count of 0 is taken, but it disables
// Start.
void TBatchProcessForm2::NumIterLeft()
{
    bool ok = false;
    const int value = edtNumIter->text().toInt(&ok);
    if (!ok) {
        edtNumIter->setText(QString::number(m_item->numIter));
        return;
    }
    const int maximum = MaxIterations(m_item->increment);
    m_item->numIter = value;
    // Every change of the count may enable or disable Start, not only one below 1.
    UpdateStartButton();
    if (value > maximum) {
        Notifier().Error(kCaption, QStringLiteral("The number of iterations cannot exceed ") + QString::number(maximum));
        edtNumIter->setFocus();
    }
}

// The browse dialog starts in the typed folder if that exists, otherwise it gets an empty start
// path. An empty result leaves both the item and the field alone.
void TBatchProcessForm2::ChooseLayoutDir()
{
    const QString current = edtLayoutDir->text();
    const QString chosen =
        ChooseBatchFolder(this, QStringLiteral("Output Directory"), IsDirectory(current) ? current : QString());
    if (chosen.isEmpty())
        return;
    m_item->saveLayoutDirSkel().outputDir = chosen;
    edtLayoutDir->setText(chosen);
}

void TBatchProcessForm2::LayoutDirLeft()
{
    const QString text = edtLayoutDir->text();
    // mkdir creates a single level, so C:/out/new works only if C:/out exists. An empty text skips
    // the test and is stored; btnStartClick refuses it when the layout is to be saved.
    if (!text.isEmpty() && !IsDirectory(text) && !QDir().mkdir(text)) {
        Notifier().Error(kCaption, QStringLiteral("Directory ") + text + QStringLiteral(" does not exist ") +
                                       QStringLiteral(" and could not be created.  Please enter a different directory."));
        edtLayoutDir->setFocus();
        return;
    }
    m_item->saveLayoutDirSkel().outputDir = text;
}

void TBatchProcessForm2::LayoutSkelLeft()
{
    const QString text = edtLayoutSkel->text();
    // Emptying the field does not clear the stored skeleton, so btnStartClick has to test the
    // field's text and not the item.
    if (text.isEmpty())
        return;
    const QString problem = SkeletonProblem(m_item->saveLayoutDirSkel().outputDir, text);
    if (!problem.isEmpty()) {
        Notifier().Error(kCaption, problem);
        edtLayoutSkel->setFocus();
        return;
    }
    // A skeleton without an extension gets the layout one: report becomes report.cqy, while a name
    // that already has an extension is kept.
    const QString skeleton = HasFileExtension(text) ? text : text + QStringLiteral(".cqy");
    m_item->saveLayoutDirSkel().fileNameSkel = skeleton;
    if (skeleton != text)
        edtLayoutSkel->setText(skeleton);
}

void TBatchProcessForm2::PresentationSkelLeft()
{
    // A reference into the item, so appending the extension changes the stored skeleton directly:
    // deck becomes deck.pptx. The field is then updated to match.
    QString &skeleton = m_item->pptDirSkel().fileNameSkel;
    if (skeleton.isEmpty() || HasFileExtension(skeleton))
        return;
    skeleton += QStringLiteral(".pptx");
    // Holds back the field's signals during setText, so handlers connected to it do not react to
    // this correction.
    const QSignalBlocker quiet(frmPptDirSkel->edtFileSkel);
    frmPptDirSkel->edtFileSkel->setText(skeleton);
}

// Shows the message and leads the user to the field at fault. focus may be null when the problem
// belongs to no single field, as with the result of Validate. For a field above the tabs, such as
// nedSkelStart, no page is an ancestor and the current tab stays.
void TBatchProcessForm2::Refuse(const QString &message, QWidget *focus)
{
    Notifier().Error(kCaption, message);
    if (!focus)
        return;
    // A field on another tab is brought forward first.
    for (int index = 0; index < PageControl1->count(); ++index)
        if (PageControl1->widget(index)->isAncestorOf(focus))
            PageControl1->setCurrentIndex(index);
    focus->setFocus();
}

// Runs the checks from cheap to costly and stops at the first failure, leaving the dialog open.
// startRequested is set before them, but Execute reads it only after acceptance.
void TBatchProcessForm2::btnStartClick(bool start)
{
    startRequested = start;
    bool ok = false;
    const int skelStart = nedSkelStart->text().toInt(&ok);
    if (!ok)
        return Refuse(nedSkelStart->text() + QStringLiteral(" is not a valid integer"), nedSkelStart);
    // The validator lets 0 through, so the lower limit of 1 is enforced here.
    if (skelStart <= 0)
        return Refuse(QStringLiteral("Starting Skeleton count must be greater than zero"), nedSkelStart);
    m_item->SkelStart = skelStart;
    if (chkSaveLayout->isChecked()) {
        if (edtLayoutDir->text().isEmpty())
            return Refuse(QStringLiteral("Please specify an output directory for the layout"), edtLayoutDir);
        if (edtLayoutSkel->text().isEmpty())
            return Refuse(QStringLiteral("Please specify an output file for the layout"), edtLayoutSkel);
    }
    QString message;
    if (!m_item->Validate(message))
        return Refuse(message, nullptr);
    // Tracking entries are checked only while tracking is on, so incomplete ones do not block a
    // save when it is off.
    if (m_item->TrackBatchItems && !CheckTracking())
        return;
    // Must be set before the dialog closes, because Execute returns this flag as its result.
    accepted = true;
    accept();
}

// Gathers the messages of the list as a whole and then those of each entry, so the user sees them
// together. Without messages it passes silently; otherwise the result of the message window
// decides whether saving continues.
bool TBatchProcessForm2::CheckTracking()
{
    TMsgClassList messages;
    m_trackColl->AddValidationMessages(messages);
    for (int index = 0; index < m_trackColl->Count(); ++index)
        m_trackColl->Items(index)->addValidationMessages(messages);
    if (messages.Count() == 0)
        return true;
    // The form gets a pointer to messages, which is declared earlier and therefore outlives it.
    TMessagesForm form(this);
    form.SetMessages(&messages);
    return form.Execute();
}
