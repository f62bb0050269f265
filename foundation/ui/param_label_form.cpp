/*
 * Lets the user edit sets of parameter labels in one dialog, with two small dialogs for naming a
 * set and adding a label. The form edits its own m_list: LoadList fills it, then Execute shows it
 * and reports whether OK was pressed. The set list and the label grid are views rebuilt from
 * m_list after a change, and their row numbers serve directly as indexes into it. While code
 * rather than the user changes the controls, m_selecting is true and the signal handlers ignore
 * what they receive. Real edits go through MarkChanged, which unlocks OK.
 */
#include "foundation/ui/param_label_form.h"

#include "platform/notify/notifier.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kErrorCaption = QStringLiteral("Error");
const QString kConfirmCaption = QStringLiteral("Confirm");

// The buttons belong to the dialog, but the returned row has no parent until the caller adds it to
// a layout. okOut hands back the OK button for a caller that must enable or disable it.
QHBoxLayout *OkCancelRow(QDialog *dialog, QPushButton **okOut = nullptr)
{
    auto *row = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    // accept is virtual, so a dialog that overrides it, as TAddParamLabelSetDlg does, gets to
    // check its input before closing.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    if (okOut)
        *okOut = ok;
    return row;
}

} // namespace

// ---- TAddParamLabelSetDlg ------------------------------------------------------------------

TAddParamLabelSetDlg::TAddParamLabelSetDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Add Parameter Label Set"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Name of the set:"), this));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtName"));
    layout->addWidget(m_name);
    layout->addLayout(OkCancelRow(this));
    resize(340, sizeHint().height());
}

void TAddParamLabelSetDlg::SetName(const QString &text) { m_name->setText(text); }

// Trimmed here so that the name checked in accept is the same one the caller stores.
QString TAddParamLabelSetDlg::GetName() const { return m_name->text().trimmed(); }

// Returning without QDialog::accept keeps the dialog open for another try. Case is ignored: with a
// set "Blood" present, " blood " is refused.
void TAddParamLabelSetDlg::accept()
{
    const QString name = GetName();
    if (name.isEmpty()) {
        Notifier().Error(kErrorCaption, QStringLiteral("The name of the set cannot be empty."));
        return;
    }
    for (const QString &existing : std::as_const(m_existing))
        if (existing.compare(name, Qt::CaseInsensitive) == 0) {
            Notifier().Error(kErrorCaption, m_name->text() +
                                                QStringLiteral(" is the name of an existing set.  Please choose "
                                                               "another name."));
            return;
        }
    QDialog::accept();
}

// ---- TAddParamLabelDlg ---------------------------------------------------------------------

int TParamNumberSpin::NextFree(int from, int direction) const
{
    // Starts beside from, never at it. With 2 and 3 used, going up from 1 gives 4. The result 0
    // can stand for "none" because the range set by TAddParamLabelDlg starts at 1.
    for (int n = from + direction; n >= minimum() && n <= maximum(); n += direction)
        if (!Used.contains(n))
            return n;
    return 0;
}

// Counts steps in free numbers, not in units: with 2 and 3 used, two steps up from 1 lead to 5.
// When the free numbers run out, the value stays at the last one found.
void TParamNumberSpin::stepBy(int steps)
{
    const int direction = steps < 0 ? -1 : 1;
    int value = this->value();
    for (int i = 0; i < std::abs(steps); ++i) {
        const int next = NextFree(value, direction);
        if (next == 0)
            break;
        value = next;
    }
    setValue(value);
}

// An arrow is offered only if a free number lies in its direction, which matches what stepBy can
// do.
QAbstractSpinBox::StepEnabled TParamNumberSpin::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (NextFree(value(), 1) != 0)
        enabled |= StepUpEnabled;
    if (NextFree(value(), -1) != 0)
        enabled |= StepDownEnabled;
    return enabled;
}

TAddParamLabelDlg::TAddParamLabelDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Add Parameter Label"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    m_number = new TParamNumberSpin(this);
    m_number->setObjectName(QStringLiteral("spnParam"));
    m_number->setRange(1, MaxParam);
    m_label = new QLineEdit(this);
    m_label->setObjectName(QStringLiteral("edtLabel"));
    form->addWidget(new QLabel(QStringLiteral("Parameter "), this), 0, 0);
    form->addWidget(m_number, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Label"), this), 1, 0);
    form->addWidget(m_label, 1, 1);
    form->setColumnStretch(1, 1);
    layout->addLayout(form);
    layout->addLayout(OkCancelRow(this));
    resize(320, sizeHint().height());
}

// Returned as typed: blanks are kept and an empty label is accepted.
QString TAddParamLabelDlg::GetLabel() const { return m_label->text(); }

// ---- TParamLabelForm -----------------------------------------------------------------------

TParamLabelForm::TParamLabelForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Parameter Labels"));
    BuildControls();
}

TParamLabelForm::~TParamLabelForm() = default;

void TParamLabelForm::BuildControls()
{
    auto *layout = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("List of sets:"), this));
    m_sets = new QListWidget(this);
    m_sets->setObjectName(QStringLiteral("lstSets"));
    m_sets->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sets->setContextMenuPolicy(Qt::CustomContextMenu);
    left->addWidget(m_sets, 1);
    auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
        // press the focused one instead of OK.
        b->setAutoDefault(false);
        return b;
    };
    m_addSet = button(QStringLiteral("Add Set"), QStringLiteral("btnAddSet"));
    m_renameSet = button(QStringLiteral("Rename Set"), QStringLiteral("btnRenameSet"));
    m_removeSet = button(QStringLiteral("Remove Set"), QStringLiteral("btnRemoveSet"));
    auto *setButtons = new QHBoxLayout;
    setButtons->addWidget(m_addSet);
    setButtons->addWidget(m_renameSet);
    setButtons->addWidget(m_removeSet);
    left->addLayout(setButtons);
    m_default = new QCheckBox(QStringLiteral("Default Set"), this);
    m_default->setObjectName(QStringLiteral("chkDefaultSet"));
    left->addWidget(m_default);
    layout->addLayout(left, 2);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Details of selected set:"), this));
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("grdLabels"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Parameter Number"), QStringLiteral("Parameter Label")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // These triggers reach only the label column, because ShowLabels makes the number cells
    // read-only.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    right->addWidget(m_grid, 1);
    m_addLabel = button(QStringLiteral("Add "), QStringLiteral("btnAddLabel"));
    m_removeLabel = button(QStringLiteral("Remove "), QStringLiteral("btnRemoveLabel"));
    auto *labelButtons = new QHBoxLayout;
    labelButtons->addWidget(m_addLabel);
    labelButtons->addWidget(m_removeLabel);
    labelButtons->addStretch(1);
    right->addLayout(labelButtons);
    auto *closing = OkCancelRow(this, &m_ok);
    // Stays disabled until MarkChanged, so an untouched list cannot be confirmed.
    m_ok->setEnabled(false);
    right->addLayout(closing);
    layout->addLayout(right, 3);

    // Clicking the row that is already current emits no currentRowChanged, so clicks are handled
    // too; this selects the set again if its row had lost the selection. The connections come
    // after all controls are built, because the handlers use many of them.
    connect(m_sets, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { SelectSet(m_sets->row(item)); });
    // Covers moves by keyboard. SelectSet and FillSetList change the current row themselves, and
    // without the test SelectSet would be entered again from within itself.
    connect(m_sets, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_selecting)
            SelectSet(row);
    });
    // A right click on a set selects it first, so the menu acts on the set under the mouse. On
    // empty space the earlier selection stays and decides whether the entries are enabled.
    connect(m_sets, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (QListWidgetItem *item = m_sets->itemAt(pos))
            SelectSet(m_sets->row(item));
        QMenu menu(this);
        QAction *rename = menu.addAction(QStringLiteral("Rename Set"));
        QAction *remove = menu.addAction(QStringLiteral("Remove Set"));
        rename->setEnabled(SelectedSet() >= 0);
        remove->setEnabled(SelectedSet() >= 0);
        // Gives null when the menu is dismissed, which matches neither action.
        QAction *chosen = menu.exec(m_sets->viewport()->mapToGlobal(pos));
        if (chosen == rename)
            RenameSetClicked();
        else if (chosen == remove)
            RemoveSetClicked();
    });
    connect(m_addSet, &QPushButton::clicked, this, &TParamLabelForm::AddSetClicked);
    connect(m_renameSet, &QPushButton::clicked, this, &TParamLabelForm::RenameSetClicked);
    connect(m_removeSet, &QPushButton::clicked, this, &TParamLabelForm::RemoveSetClicked);
    connect(m_default, &QCheckBox::toggled, this, &TParamLabelForm::DefaultToggled);
    connect(m_addLabel, &QPushButton::clicked, this, &TParamLabelForm::AddLabelClicked);
    connect(m_removeLabel, &QPushButton::clicked, this, &TParamLabelForm::RemoveLabelClicked);
    connect(m_grid, &QTableWidget::itemChanged, this, &TParamLabelForm::CellChanged);
    resize(620, 380);
}

// Must come before Execute, which fills the controls from m_list. The default box is usable only
// while there is a set to mark.
void TParamLabelForm::LoadList(const TParamLabelSetList &list)
{
    m_list.AssignFrom(list);
    m_default->setEnabled(m_list.Count() > 0);
}

bool TParamLabelForm::Execute()
{
    // The rows must exist before SelectSet looks up the item of the first one.
    FillSetList();
    SelectSet(m_list.Count() > 0 ? 0 : -1);
    return exec() == QDialog::Accepted;
}

// Clearing the list drops its selection, so each caller follows with SelectSet, which also
// refreshes the grid and the buttons.
void TParamLabelForm::FillSetList()
{
    m_selecting = true;
    m_sets->clear();
    for (int i = 0; i < m_list.Count(); ++i)
        m_sets->addItem(m_list.GetSet(i)->nameOfSet);
    m_selecting = false;
}

// The current row alone is not enough: a row can stay current after it has been deselected. The
// result is -1 unless the row is both selected and within m_list.
int TParamLabelForm::SelectedSet() const
{
    const int row = m_sets->currentRow();
    return row >= 0 && row < m_list.Count() && m_sets->item(row)->isSelected() ? row : -1;
}

// An except of -1 matches no index and so gives every name. Renaming passes the set's own index,
// which lets "cells" become "Cells" without clashing with itself.
QStringList TParamLabelForm::SetNames(int except) const
{
    QStringList names;
    for (int i = 0; i < m_list.Count(); ++i)
        if (i != except)
            names << m_list.GetSet(i)->nameOfSet;
    return names;
}

// Any index outside the list, such as -1, clears the selection.
void TParamLabelForm::SelectSet(int index)
{
    // The flag must cover setChecked as well: otherwise merely showing another set would run
    // DefaultToggled, which would alter the default and mark the list as changed.
    m_selecting = true;
    if (index >= 0 && index < m_list.Count()) {
        m_sets->setCurrentRow(index);
        m_sets->item(index)->setSelected(true);
        m_default->setChecked(m_list.Current() == index);
    } else {
        m_sets->setCurrentRow(-1);
        m_sets->clearSelection();
        m_default->setChecked(false);
    }
    m_selecting = false;
    // Both calls ask SelectedSet, so they have to follow the change of selection.
    ShowLabels();
    UpdateButtons();
}

void TParamLabelForm::ShowLabels()
{
    // The old value is put back at the end, so a caller that had already set the flag would keep
    // it.
    const bool wasSelecting = m_selecting;
    m_selecting = true;
    m_grid->setRowCount(0);
    // Relies on GetSet giving null for -1; the grid then stays empty. Row i shows label i, and
    // RemoveLabelClicked and CellChanged depend on that.
    if (const TParamLabelSet *set = m_list.GetSet(SelectedSet())) {
        m_grid->setRowCount(set->Count());
        for (int i = 0; i < set->Count(); ++i) {
            const TParamLabel *label = set->GetLabel(i);
            auto *number = new QTableWidgetItem(QString::number(label->paramNumber));
            // Leaving out the editable flag fixes the number; only the label text can be changed
            // in the grid.
            number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_grid->setItem(i, 0, number);
            m_grid->setItem(i, 1, new QTableWidgetItem(label->paramName));
        }
    }
    m_selecting = wasSelecting;
}

void TParamLabelForm::UpdateButtons()
{
    const bool selected = SelectedSet() >= 0;
    m_renameSet->setEnabled(selected);
    m_removeSet->setEnabled(selected);
    m_addLabel->setEnabled(selected);
    m_removeLabel->setEnabled(selected);
}

void TParamLabelForm::MarkChanged()
{
    m_changed = true;
    m_ok->setEnabled(true);
}

void TParamLabelForm::AddSetClicked()
{
    TAddParamLabelSetDlg dialog(this);
    dialog.SetExisting(SetNames(-1));
    if (dialog.Execute()) {
        // A negative result counts as not added, and the list is then not marked as changed.
        if (m_list.AddSet(std::make_unique<TParamLabelSet>(dialog.GetName())) >= 0) {
            FillSetList();
            m_default->setEnabled(true);
            MarkChanged();
        }
    }
    SelectSet(m_list.Count() - 1);
}

void TParamLabelForm::RenameSetClicked()
{
    const int index = SelectedSet();
    TParamLabelSet *set = m_list.GetSet(index);
    if (!set)
        return;
    TAddParamLabelSetDlg dialog(this);
    dialog.setWindowTitle(QStringLiteral("Rename Parameter Label Set"));
    dialog.SetExisting(SetNames(index));
    dialog.SetName(set->nameOfSet);
    // The comparison is exact, so a change of case counts as a rename, while confirming the same
    // name leaves the list unmarked.
    if (!dialog.Execute() || dialog.GetName() == set->nameOfSet)
        return;
    set->nameOfSet = dialog.GetName();
    FillSetList();
    m_default->setEnabled(true);
    MarkChanged();
    // Refilling lost the selection; renaming moves no set, so the old index still fits.
    SelectSet(index);
}

void TParamLabelForm::RemoveSetClicked()
{
    const int index = SelectedSet();
    if (index < 0)
        return;
    if (Notifier().Ask(kConfirmCaption, QStringLiteral("Are you sure you want to remove the selected set?")) !=
        INotifier::Answer::Yes)
        return;
    // Asked before the deletion, while index still refers to the set being removed. If the current
    // set is 2 of 0 to 2, two sets remain and min(2, 1) makes 1 current; removing the only set
    // gives min(0, -1), so none is current.
    const bool wasCurrent = m_list.Current() == index;
    m_list.DeleteSet(index);
    // The removed current set hands over to the set now at its place, or the last one.
    if (wasCurrent)
        m_list.SetCurrent(std::min(index, m_list.Count() - 1));
    FillSetList();
    if (m_list.Count() == 0) {
        SelectSet(-1);
        m_default->setEnabled(false);
    } else {
        SelectSet(0);
    }
    MarkChanged();
}

// One index holds the default, so checking the box for a set takes the mark from any other, and
// unchecking stores -1 for no default.
void TParamLabelForm::DefaultToggled(bool checked)
{
    // SelectSet also sets the box, just to show the state of the set.
    if (m_selecting)
        return;
    const int index = SelectedSet();
    if (checked && index < 0)
        return;
    m_list.SetCurrent(checked ? index : -1);
    MarkChanged();
}

void TParamLabelForm::AddLabelClicked()
{
    TParamLabelSet *set = m_list.GetSet(SelectedSet());
    if (!set || set->Count() >= TAddParamLabelDlg::MaxParam)
        return;
    const QList<int32_t> used = set->ParamNumbers();
    int free = 0;
    // Finds the lowest free number as the dialog's proposal: with 1, 2 and 4 used it is 3.
    for (int n = 1; n <= TAddParamLabelDlg::MaxParam && free == 0; ++n)
        if (!used.contains(n))
            free = n;
    if (free == 0)
        return;
    TAddParamLabelDlg dialog(this);
    // Tells the spin box which numbers to skip when stepping.
    dialog.SetUsed(QList<int>(used.begin(), used.end()));
    dialog.SetParamNumber(free);
    if (!dialog.Execute())
        return;
    // The label is created only after OK, so cancelling leaves the set untouched.
    TParamLabel *label = set->AddLabel();
    label->paramNumber = dialog.GetParamNumber();
    label->useMe = true;
    label->paramName = dialog.GetLabel();
    ShowLabels();
    MarkChanged();
}

void TParamLabelForm::RemoveLabelClicked()
{
    TParamLabelSet *set = m_list.GetSet(SelectedSet());
    if (!set)
        return;
    QList<int> rows;
    for (const QModelIndex &index : m_grid->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty())
        return;
    const QString question = rows.size() == 1
                                 ? QStringLiteral("Are you sure you want to remove this parameter label?")
                                 : QStringLiteral("Are you sure you want to remove the selected parameter labels?");
    if (Notifier().Ask(kConfirmCaption, question) != INotifier::Answer::Yes)
        return;
    // Deleting from the bottom up keeps the remaining row numbers valid. For rows 1 and 3,
    // removing 1 first would move the label of row 3 to 2, and the next deletion would miss it.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : std::as_const(rows))
        set->DeleteLabel(row);
    // Rebuilding the grid brings its rows back in line with the label indexes.
    ShowLabels();
    MarkChanged();
}

void TParamLabelForm::CellChanged(QTableWidgetItem *item)
{
    // Filling the grid in ShowLabels raises this signal too, and must not count as an edit. Column
    // 1 holds the label text.
    if (m_selecting || item->column() != 1)
        return;
    TParamLabelSet *set = m_list.GetSet(SelectedSet());
    if (!set || item->row() < 0 || item->row() >= set->Count())
        return;
    set->GetLabel(item->row())->paramName = item->text();
    MarkChanged();
}
