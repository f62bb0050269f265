/*
 * Edits a compensation's terms, name and random range, working on m_comp, a copy filled by
 * SetCompensation. m_targets and m_sources mirror the rows of the target list and source table;
 * handlers use them to turn a row into a parameter number, so a change of terms is followed by a
 * rebuild. Term actions run through Guarded, change m_comp, rebuild and then call Changed, which
 * enables OK, Preview and Restore. Terms change in m_comp at once, while name and random range
 * stay in their fields until accept. SetOnLayout supplies the files used for parameter names and
 * the automatic calculation.
 */
#include "analysis/ui/compensation_form.h"

#include "analysis/compensation/auto_compensation.h"
#include "analysis/ui/comp_param_dialogs.h"
#include "analysis/ui/format_spin_box.h"
#include "analysis/ui/wizard_auto_comp.h"
#include "fcsdata/fcs_file.h"
#include "foundation/layout_interfaces.h"
#include "foundation/typed_lists.h"
#include "pageobjects/useroptions/user_parameter_titles.h"
#include "platform/error.h"
#include "platform/format/number_format.h"
#include "platform/notify/notifier.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Cytoquill");

// Keeps the order, so an index in the result is also the row it is shown in.
QList<int> ToList(const tintlist &ints)
{
    QList<int> out;
    for (int i = 0; i < ints.Count(); ++i)
        out.append(ints.GetInt(i));
    return out;
}

QPushButton *ActionButton(const QString &text, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would press the
    // focused one. With this off, Enter goes to OK, the default button.
    button->setAutoDefault(false);
    return button;
}

// The calculator's progress in a dialog whose Cancel stops it before the next file.
class TProgressFeedback final : public IAutoCompensationFeedback
{
public:
    // The calculation runs in the GUI thread, so the dialog is repainted and its Cancel button
    // answers while the methods below process events. Window modality keeps the user out of the
    // form during that time.
    explicit TProgressFeedback(QWidget *parent)
        : m_dialog(QStringLiteral("Calculating the compensation..."), QStringLiteral("Cancel"), 0, 1, parent)
    {
        m_dialog.setWindowTitle(QStringLiteral("Compensation Wizard"));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(0);
        // Otherwise the dialog would reset and hide itself on reaching its maximum, before the
        // calculator has returned.
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
    }
    void Started(int fileCount) override
    {
        // At least 1, because a range of 0 to 0 turns the bar into a busy indicator.
        m_dialog.setMaximum(std::max(fileCount, 1));
        m_dialog.setValue(0);
        QApplication::processEvents();
    }
    void FileDone(int done) override
    {
        m_dialog.setValue(done);
        QApplication::processEvents();
    }
    bool Cancelled() override
    {
        // Lets a waiting click on Cancel arrive before the flag is read.
        QApplication::processEvents();
        return m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

TCompensationForm::TCompensationForm(QWidget *parent) : QDialog(parent), m_comp(std::make_unique<tCompensation>())
{
    setWindowTitle(QStringLiteral("Edit Compensation Definition"));

    auto *lblName = new QLabel(QStringLiteral("Compensation Name"), this);
    edtName = new QLineEdit(this);
    lblName->setBuddy(edtName);
    auto *lblRandom = new QLabel(QStringLiteral("Range of random value to add when converting log data"), this);
    edtRandom = new TFormatSpinBox(QStringLiteral("#0.0#####"), 0, 1e6, this);
    edtRandom->setMinimumWidth(110);
    lblRandom->setBuddy(edtRandom);

    auto *grpTargets = new QGroupBox(QStringLiteral("Targets"), this);
    rbNumbers = new QRadioButton(QStringLiteral("Show Numbers"), grpTargets);
    rbNames = new QRadioButton(QStringLiteral("Show Names"), grpTargets);
    // Checked before the signals are connected, so no rebuild runs on a half-built form.
    rbNumbers->setChecked(true);
    lstTargets = new QListWidget(grpTargets);
    lstTargets->setMinimumWidth(170);
    btnAddTarget = ActionButton(QStringLiteral("Add Target"), QStringLiteral("Add a new target"), grpTargets);
    btnEditTarget = ActionButton(QStringLiteral("Edit Target"), QStringLiteral("Edit the current target"), grpTargets);
    btnDeleteTarget = ActionButton(QStringLiteral("Delete Target"), QStringLiteral("Delete All Sources"), grpTargets);
    btnClearTargets = ActionButton(QStringLiteral("Clear Targets"), QString(), grpTargets);
    auto *targetLayout = new QGridLayout(grpTargets);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(rbNumbers);
    modeRow->addWidget(rbNames);
    modeRow->addStretch(1);
    targetLayout->addLayout(modeRow, 0, 0, 1, 2);
    targetLayout->addWidget(lstTargets, 1, 0, 1, 2);
    targetLayout->addWidget(btnAddTarget, 2, 0);
    targetLayout->addWidget(btnEditTarget, 2, 1);
    targetLayout->addWidget(btnDeleteTarget, 3, 0);
    targetLayout->addWidget(btnClearTargets, 3, 1);

    auto *grpSources = new QGroupBox(QStringLiteral("Sources"), this);
    grdSources = new QTableWidget(0, 3, grpSources);
    grdSources->setHorizontalHeaderLabels(
        {QStringLiteral("Source"), QStringLiteral("Subtract %"), QStringLiteral("Active")});
    // The table is for display; terms are changed through the source dialog, which a double click
    // opens.
    grdSources->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSources->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSources->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSources->verticalHeader()->hide();
    grdSources->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdSources->setMinimumWidth(330);
    btnAddSource = ActionButton(QStringLiteral("Add Source"), QString(), grpSources);
    btnEditSource = ActionButton(QStringLiteral("Edit Source"), QStringLiteral("Edit Source"), grpSources);
    btnDeleteSource = ActionButton(QStringLiteral("Delete Source"), QStringLiteral("Delete the current source"), grpSources);
    auto *sourceLayout = new QVBoxLayout(grpSources);
    sourceLayout->addWidget(grdSources, 1);
    auto *sourceButtons = new QHBoxLayout;
    sourceButtons->addWidget(btnAddSource);
    sourceButtons->addWidget(btnEditSource);
    sourceButtons->addWidget(btnDeleteSource);
    sourceButtons->addStretch(1);
    sourceLayout->addLayout(sourceButtons);

    btnOK = ActionButton(QStringLiteral("OK"), QString(), this);
    btnOK->setDefault(true);
    btnCancel = ActionButton(QStringLiteral("Cancel"), QString(), this);
    btnPreview = ActionButton(QStringLiteral("Preview"), QStringLiteral("Preview the current compensation settings"), this);
    btnRestore = ActionButton(QStringLiteral("Restore"), QStringLiteral("Restore the compensation settings"), this);
    btnAutomatic = ActionButton(QStringLiteral("Automatic"), QStringLiteral("Launch the automatic compensation wizard"), this);

    auto *top = new QGridLayout;
    top->addWidget(lblName, 0, 0);
    top->addWidget(edtName, 0, 1);
    top->addWidget(lblRandom, 1, 0);
    top->addWidget(edtRandom, 1, 1, Qt::AlignLeft);
    top->setColumnStretch(1, 1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(grpTargets);
    middle->addWidget(grpSources, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnAutomatic);
    buttons->addStretch(1);
    for (QPushButton *b : {btnPreview, btnRestore, btnOK, btnCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    connect(edtName, &QLineEdit::textChanged, this, [this] { Changed(); });
    connect(edtRandom, &QDoubleSpinBox::valueChanged, this, [this] { Changed(); });
    // The two radio buttons exclude each other, so this one signal covers switches in both
    // directions.
    connect(rbNames, &QRadioButton::toggled, this, [this] { Guarded([this] { RebuildTargets(); }); });
    connect(lstTargets, &QListWidget::currentRowChanged, this, [this] {
        // Skips the row changes that RebuildTargets causes while refilling the list; it rebuilds
        // the sources itself at its end.
        if (!m_filling)
            Guarded([this] { RebuildSources(); });
    });
    connect(grdSources, &QTableWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(grdSources, &QTableWidget::cellDoubleClicked, this, [this] { Guarded([this] { EditSource(); }); });
    connect(btnAddTarget, &QPushButton::clicked, this, [this] { Guarded([this] { AddTarget(); }); });
    connect(btnEditTarget, &QPushButton::clicked, this, [this] { Guarded([this] { EditTarget(); }); });
    connect(btnDeleteTarget, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteTarget(); }); });
    connect(btnClearTargets, &QPushButton::clicked, this, [this] { Guarded([this] { ClearTargets(); }); });
    connect(btnAddSource, &QPushButton::clicked, this, [this] { Guarded([this] { AddSource(); }); });
    connect(btnEditSource, &QPushButton::clicked, this, [this] { Guarded([this] { EditSource(); }); });
    connect(btnDeleteSource, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteSource(); }); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { Guarded([this] { Preview(); }); });
    connect(btnRestore, &QPushButton::clicked, this, [this] { Guarded([this] { Restore(); }); });
    connect(btnAutomatic, &QPushButton::clicked, this, [this] { Guarded([this] { Automatic(); }); });
    connect(btnOK, &QPushButton::clicked, this, &TCompensationForm::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    for (QPushButton *b : {btnOK, btnPreview, btnRestore})
        b->setEnabled(false);
    UpdateActions();
}

TCompensationForm::~TCompensationForm() = default;

// Throws before either member is written, so a failed call leaves an earlier layout in place.
void TCompensationForm::SetOnLayout(QObject *layout)
{
    auto *files = QueryLayoutInterface<ILayoutWithFcsFiles>(layout);
    if (!files)
        throw Exception(QStringLiteral("onLayout does not support IlayoutWithFcsFiles in TCompensationForm.setOnLayout"));
    m_layout = layout;
    m_files = files;
}

// m_filling keeps the change signals of the two fields from counting as edits. It is lowered
// before RebuildTargets, which raises and lowers it itself. The buttons go off last, as a freshly
// loaded set has nothing to save.
void TCompensationForm::SetCompensation(const tCompensation &set)
{
    m_filling = true;
    m_comp->Assign(set);
    edtName->setText(set.Desc());
    edtRandom->setValue(set.RandomVal());
    m_filling = false;
    RebuildTargets();
    for (QPushButton *b : {btnOK, btnPreview, btnRestore})
        b->setEnabled(false);
}

// Cancelling rolls nothing back: after false, m_comp may already hold changed terms.
bool TCompensationForm::Execute()
{
    if (exec() != QDialog::Accepted)
        return false;
    return true;
}

bool TCompensationForm::ShowsNames() const
{
    return rbNames->isChecked();
}

// Returns 0 when no row is current, which callers take as no target.
int TCompensationForm::SelectedTarget() const
{
    const int row = lstTargets->currentRow();
    return row >= 0 && row < m_targets.size() ? m_targets[row] : 0;
}

// Turns an Exception into a message, as it must not travel through Qt's event handling. The steps
// after the throwing call are skipped and earlier ones are not undone.
void TCompensationForm::Guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
}

void TCompensationForm::Changed()
{
    if (m_filling)
        return;
    for (QPushButton *b : {btnOK, btnPreview, btnRestore})
        b->setEnabled(true);
}

// The source buttons follow the row count, since RebuildSources makes a row current whenever there
// is one. EditSource and DeleteSource still check the row themselves.
void TCompensationForm::UpdateActions()
{
    const bool target = SelectedTarget() > 0;
    btnEditTarget->setEnabled(target);
    btnDeleteTarget->setEnabled(target);
    btnClearTargets->setEnabled(!m_targets.isEmpty());
    btnAddSource->setEnabled(target);
    const bool rows = grdSources->rowCount() > 0;
    btnEditSource->setEnabled(rows);
    btnDeleteSource->setEnabled(rows);
}

// Null before SetOnLayout, so callers test the result.
Tfcs *TCompensationForm::CurrentFile() const
{
    return m_files ? m_files->GetCurrentFcs(false, true, true) : nullptr;
}

// In name mode without a file it falls back to the numbered text.
QString TCompensationForm::ParamText(int number) const
{
    if (ShowsNames()) {
        if (Tfcs *file = CurrentFile())
            return deriveParameterTitle(file, number, m_userOptions, m_labelSets);
    }
    return QStringLiteral("Parameter #%1").arg(number);
}

// Every parameter from 1 upward must be named without gaps, or list positions would no longer
// match the numbers. Without a file the dialog shows numbers even in name mode. A file with no
// parameters gives an empty list, and the dialog's Execute then throws into Guarded.
void TCompensationForm::PrepareDisplay(IParamNameDisplay &dialog) const
{
    Tfcs *file = ShowsNames() ? CurrentFile() : nullptr;
    if (!file) {
        dialog.SetDisplayMode(0);
        return;
    }
    QStringList names;
    for (int n = 1; n <= file->ParamCount; ++n)
        names << deriveParameterTitle(file, n, m_userOptions, m_labelSets);
    dialog.SetParamNames(names);
    dialog.SetDisplayMode(1);
}

// Keeps the selection by row, not by parameter number, and falls back to the first row. Callers
// that need a certain target selected call SelectTarget afterwards.
void TCompensationForm::RebuildTargets()
{
    if (ShowsNames() && !CurrentFile()) {
        Notifier().Error(kCaption, QStringLiteral("Error: Trying to display Parameter Names but no FCS files are open"));
        // Checking rbNumbers unchecks rbNames, whose toggled signal would start this method again
        // from within itself.
        const QSignalBlocker block(rbNames);
        rbNumbers->setChecked(true);
    }
    tintlist targets;
    m_comp->GetTargets(targets, true);
    m_targets = ToList(targets);
    // Read before the list is cleared, which loses the current row.
    const int previous = lstTargets->currentRow();
    m_filling = true;
    lstTargets->clear();
    for (int target : m_targets)
        lstTargets->addItem(ParamText(target));
    if (previous >= 0 && previous < lstTargets->count())
        lstTargets->setCurrentRow(previous);
    else if (lstTargets->count() > 0)
        lstTargets->setCurrentRow(0);
    m_filling = false;
    // Called once here because the row signals were ignored above; this also empties the table
    // when no target is left.
    RebuildSources();
}

// Without a selected target m_sources stays empty and the table loses its rows. Otherwise the
// former row stays current if it still exists, else the first one.
void TCompensationForm::RebuildSources()
{
    const int target = SelectedTarget();
    m_sources.clear();
    if (target > 0) {
        tintlist sources;
        m_comp->GetSourcesOfTarget(TTargetParm(target), sources, true);
        m_sources = ToList(sources);
    }
    const int previous = grdSources->currentRow();
    grdSources->setRowCount(int(m_sources.size()));
    for (int row = 0; row < m_sources.size(); ++row) {
        tCompensationItemRec rec;
        m_comp->FindItem(TTargetParm(target), TSourceParm(m_sources[row]), rec);
        // The place-holder made by AddTarget has source 0 and is shown as a blank name.
        auto *source = new QTableWidgetItem(m_sources[row] > 0 ? ParamText(m_sources[row]) : QString());
        auto *percent = new QTableWidgetItem(FormatFloat(QStringLiteral("#0.0####"), rec.SubPerc * 100));
        percent->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *active = new QTableWidgetItem;
        // Leaving out ItemIsUserCheckable makes the box show the state without being clickable.
        active->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        active->setCheckState(rec.Active ? Qt::Checked : Qt::Unchecked);
        grdSources->setItem(row, 0, source);
        grdSources->setItem(row, 1, percent);
        grdSources->setItem(row, 2, active);
    }
    if (!m_sources.isEmpty())
        grdSources->setCurrentCell(previous >= 0 && previous < m_sources.size() ? previous : 0, 0);
    UpdateActions();
}

// A change of row makes the list's signal rebuild the sources. A target not in the list leaves the
// selection as it is.
void TCompensationForm::SelectTarget(int target)
{
    const int row = int(m_targets.indexOf(target));
    if (row >= 0)
        lstTargets->setCurrentRow(row);
}

// Works in two steps because a target exists through its terms. Adding target 3 first stores
// source 0 at 0 for it; EditSource then swaps that for the real term, say source 1 at 0.125.
// Changed is left to EditSource, so cancelling the second step does not enable the buttons.
void TCompensationForm::AddTarget()
{
    TaddEditCompTargetForm dialog(this);
    PrepareDisplay(dialog);
    dialog.SetUsedNumbers(m_targets);
    dialog.SetAddMode();
    if (!dialog.Execute())
        return;
    // A place-holder term the source dialog that follows fills in; cancelled, it goes again.
    m_comp->SetItem(TTargetParm(dialog.Target()), TSourceParm(0), 0, true);
    RebuildTargets();
    SelectTarget(dialog.Target());
    // EditSource works on the current row and would return at once without one, leaving the
    // place-holder behind.
    if (grdSources->rowCount() > 0)
        grdSources->setCurrentCell(0, 0);
    EditSource();
}

void TCompensationForm::EditTarget()
{
    const int target = SelectedTarget();
    if (target <= 0)
        return;
    TaddEditCompTargetForm dialog(this);
    PrepareDisplay(dialog);
    dialog.SetUsedNumbers(m_targets);
    dialog.SetEditMode(target);
    // Keeping the number is no change. The dialog refuses any other target in use, so ChangeTarget
    // is not asked to merge two targets.
    if (!dialog.Execute() || dialog.Target() == target)
        return;
    m_comp->ChangeTarget(TTargetParm(target), TTargetParm(dialog.Target()));
    RebuildTargets();
    SelectTarget(dialog.Target());
    Changed();
}

void TCompensationForm::DeleteTarget()
{
    const int target = SelectedTarget();
    if (target <= 0)
        return;
    m_comp->DeleteTarget(TTargetParm(target));
    // The row number is kept, so the next target moves into the selection; after deleting the last
    // row the first is selected.
    RebuildTargets();
    Changed();
}

// Removes the terms; name and random range stay as they are.
void TCompensationForm::ClearTargets()
{
    m_comp->ClearItems();
    RebuildTargets();
    Changed();
}

void TCompensationForm::AddSource()
{
    const int target = SelectedTarget();
    if (target <= 0)
        return;
    TAddEditCompSourceForm dialog(this);
    PrepareDisplay(dialog);
    dialog.SetTarget(target, ParamText(target));
    dialog.SetUsedNumbers(m_sources);
    dialog.SetAddMode();
    if (!dialog.Execute())
        return;
    m_comp->SetItemRec(dialog.Record());
    // The target already has its row, so rebuilding the table is enough.
    RebuildSources();
    Changed();
}

// Serves the button, the double click and AddTarget. A term is replaced by deleting the old one
// and storing the new, because its source may change: going from source 2 to 4 without the delete
// would leave both.
void TCompensationForm::EditSource()
{
    const int target = SelectedTarget();
    const int row = grdSources->currentRow();
    if (target <= 0 || row < 0 || row >= m_sources.size())
        return;
    tCompensationItemRec old;
    m_comp->FindItem(TTargetParm(target), TSourceParm(m_sources[row]), old);
    TAddEditCompSourceForm dialog(this);
    PrepareDisplay(dialog);
    dialog.SetTarget(target, ParamText(target));
    dialog.SetUsedNumbers(m_sources);
    dialog.SetEditMode(old);
    const bool ok = dialog.Execute();
    if (ok) {
        // DeleteItem takes the source first, while FindItem and SetItem take the target first.
        m_comp->DeleteItem(TSourceParm(old.Source), TTargetParm(old.Target));
        m_comp->SetItemRec(dialog.Record());
    }
    // Runs for a place-holder after Cancel as well as after OK. On Cancel the target can vanish
    // with its place-holder, so the target list is rebuilt too; after OK SelectTarget finds the
    // target again.
    if (old.Source <= 0) {
        m_comp->RemoveInvalidItems();
        RebuildTargets();
        SelectTarget(target);
    }
    RebuildSources();
    if (ok)
        Changed();
}

void TCompensationForm::DeleteSource()
{
    const int target = SelectedTarget();
    const int row = grdSources->currentRow();
    if (target <= 0 || row < 0 || row >= m_sources.size())
        return;
    m_comp->DeleteItem(TSourceParm(m_sources[row]), TTargetParm(target));
    // Asked after the delete: a target that lost its last source has to leave the list as well,
    // otherwise the table is enough.
    if (m_comp->CountSourcesOfTarget(TTargetParm(target)) == 0)
        RebuildTargets();
    else
        RebuildSources();
    Changed();
}

// Hands out a copy carrying the name and range now in the fields. m_comp keeps its old name, which
// accept needs to tell the set's own name from a duplicate. If the callback throws, the last line
// is skipped and the button stays enabled.
void TCompensationForm::Preview()
{
    if (OnPreview) {
        edtRandom->interpretText();
        tCompensation working;
        working.Assign(*m_comp);
        working.SetRandomVal(edtRandom->value());
        working.SetDesc(edtName->text());
        OnPreview(working);
    }
    btnPreview->setEnabled(false);
}

// Changes neither the fields nor m_comp itself; reloading them is up to the callback. The buttons
// go off after it, so edits it causes do not leave them enabled.
void TCompensationForm::Restore()
{
    if (OnRestore)
        OnRestore();
    for (QPushButton *b : {btnOK, btnPreview, btnRestore})
        b->setEnabled(false);
}

// Runs the wizard, calculates from its controls and replaces the terms with the result. Without a
// current file the wizard gets an empty template name.
void TCompensationForm::Automatic()
{
    Tfcs *current = CurrentFile();
    TWizardAutoCompForm wizard(this);
    wizard.SetTemplateFile(current ? current->FileName : QString());
    wizard.SetLabelSets(m_labelSets);
    wizard.SetUserOptions(m_userOptions);
    wizard.SetGateManager(m_gates);
    if (!wizard.Execute())
        return;
    tAutoCompensationInfoList controls;
    controls.SetInfoList(wizard.Controls());
    tAutoCompensationCalculator calculator;
    calculator.SetGateManager(m_gates);
    calculator.SetOnLayout(m_layout);
    calculator.SetInfoList(controls);
    {
        // The block takes the progress dialog down before the form is rebuilt. The feedback is
        // gone after it, so from there on the calculator is used just for its result.
        TProgressFeedback feedback(this);
        calculator.SetFeedback(&feedback);
        // m_comp has not been touched yet, so a calculation that is stopped leaves the old terms
        // in place.
        if (!calculator.calculateCompItems())
            return;
    }
    const tCompensationCollection &result = calculator.Result();
    // Cleared first, so old terms that the result does not contain do not linger.
    m_comp->ClearItems();
    for (int i = 0; i < result.Count(); ++i) {
        const tCompensationItem *item = result.Item(i);
        m_comp->SetItem(TTargetParm(item->TargetParm), TSourceParm(item->SourceParm), item->SubPerc, item->Active);
    }
    RebuildTargets();
    Changed();
}

void TCompensationForm::accept()
{
    const QString name = edtName->text();
    if (name.isEmpty()) {
        Notifier().Error(kCaption, QStringLiteral("Cannot have blank Compensation Name"));
        edtName->setFocus();
        return;
    }
    // The set's own name passes in any letter case, so "Panel" can become "PANEL", while a name of
    // another set is refused in any case. This works because m_comp still holds the name it was
    // loaded with.
    if (name.compare(m_comp->Desc(), Qt::CaseInsensitive) != 0 && m_compNames.contains(name, Qt::CaseInsensitive)) {
        Notifier().Error(kCaption, QStringLiteral("The Compensation name \"%1\" already exists.").arg(name));
        edtName->selectAll();
        edtName->setFocus();
        return;
    }
    // Takes over text still being typed in the field. Name and range are written after both
    // checks, so a refused OK leaves m_comp as it was.
    edtRandom->interpretText();
    m_comp->SetRandomVal(edtRandom->value());
    m_comp->SetDesc(name);
    QDialog::accept();
}
