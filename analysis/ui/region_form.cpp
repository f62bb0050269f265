/*
 * A two-tab dialog edits regions and named gate formulas in its own lists: m_gates holds the
 * regions, m_aliases the "name=formula" lines. On the first tab, comment and colour go straight
 * into the listed gate, while removals and unlinks are recorded by region number. The alias grid
 * is a view of the lines: an edit passes from the cell delegate to EndAliasNameEdit or
 * EndAliasFormulaEdit, which check it and rewrite the line before the cell takes the text.
 * m_filling keeps widget signals from being taken for user edits while code fills the controls.
 * GateManager must be set before Execute, and OK stays disabled until something changes.
 */
#include "analysis/ui/region_form.h"

#include "analysis/gates/gate_manager.h"
#include "analysis/ui/gate_formula_combo.h"
#include "foundation/palette.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"
#include "platform/ui/color_combo.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
const QString kCaption = QStringLiteral("Regions");
// Data role on the name cell with the last accepted name, empty for a row not yet accepted. It
// ties a grid row to its line in m_aliases, whatever text the cell shows.
constexpr int kConfirmedName = Qt::UserRole + 1;

// The grid checks a formula when its edit ends; the box does not check it a second time.
class TCellFormulaCombo final : public TGateFormulaCombo
{
public:
    using TGateFormulaCombo::TGateFormulaCombo;

protected:
    void focusOutEvent(QFocusEvent *event) override { QComboBox::focusOutEvent(event); }
};

// Carries an alias edit from cell to form. The form decides whether the text is accepted, and the
// model is written only afterwards, so a refused edit leaves the old text in the cell.
class TAliasDelegate final : public QStyledItemDelegate
{
public:
    // The form is also the QObject parent and so owns the delegate, which a Qt item view does not
    // do itself; m_form stays valid for the delegate's life.
    explicit TAliasDelegate(TRegionForm2 &form) : QStyledItemDelegate(&form), m_form(form) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Reported when the editor opens, not when it closes. OK is thereby already enabled and
        // can be clicked while the first edit is still open.
        m_form.AliasEditStarted();
        if (index.column() != 1)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new TCellFormulaCombo(parent);
        combo->setEditable(true);
        combo->SetGateManager(m_form.GateManager);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The formula goes into the edit line as text, because it need not be one of the entries
        // in the list.
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setEditText(index.data().toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        QString text;
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            text = combo->currentText();
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            text = line->text();
        // An unchanged name needs no work once it is confirmed. A fresh row goes on even when "New
        // alias" is left as it is, since this is how the shown name gets accepted and receives its
        // line. Formulas are checked again even when unchanged.
        if (text == index.data().toString() && index.column() == 0 && !index.data(kConfirmedName).toString().isEmpty())
            return;
        // Stays false when the form throws, so after the message the cell keeps its former text.
        bool accepted = false;
        try {
            accepted = index.column() == 0 ? m_form.EndAliasNameEdit(index.row(), text)
                                           : m_form.EndAliasFormulaEdit(index.row(), text);
        } catch (const Exception &e) {
            Notifier().Error(kCaption, e.Message());
        }
        // The name is trimmed in the same way as in EndAliasNameEdit, which keeps cell and line
        // equal; the formula is stored exactly as typed.
        if (accepted)
            model->setData(index, index.column() == 0 ? text.trimmed() : text);
    }

private:
    TRegionForm2 &m_form;
};
} // namespace

// ---- the region frame --------------------------------------------------------------------------

TfrmRegionInfo::TfrmRegionInfo(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRegionInfo"));
    lstRegions = new QListWidget(this);
    lstRegions->setObjectName(QStringLiteral("lstRegions"));
    edtComment = new QLineEdit(this);
    edtComment->setObjectName(QStringLiteral("edtComment"));
    edtDescription = new QLineEdit(this);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    // Description and link are shown from the gate and cannot be typed; a link can only be
    // dropped, with the Unlink button.
    edtDescription->setReadOnly(true);
    edtDescription->setContextMenuPolicy(Qt::NoContextMenu);
    ccbColor = new TColorCombo(this);
    ccbColor->setObjectName(QStringLiteral("ccbColor"));
    btnRegionRemove = new QPushButton(QStringLiteral("Remove"), this);
    btnRegionRemove->setObjectName(QStringLiteral("btnRegionRemove"));
    edtLink = new QLineEdit(this);
    edtLink->setObjectName(QStringLiteral("edtLink"));
    edtLink->setReadOnly(true);
    edtLink->setContextMenuPolicy(Qt::NoContextMenu);
    btnUnlink = new QPushButton(QStringLiteral("Unlink"), this);
    btnUnlink->setObjectName(QStringLiteral("btnUnlink"));

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Region Number"), this));
    left->addWidget(lstRegions);
    lstRegions->setMaximumWidth(110);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Comment"), edtComment);
    form->addRow(QStringLiteral("Description"), edtDescription);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(ccbColor, 1);
    colorRow->addWidget(btnRegionRemove);
    form->addRow(QStringLiteral("Color"), colorRow);
    auto *linkRow = new QHBoxLayout;
    linkRow->addWidget(edtLink, 1);
    linkRow->addWidget(btnUnlink);
    form->addRow(QStringLiteral("Linked to"), linkRow);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(form, 1);
    ShowColor(0);
}

void TfrmRegionInfo::ShowColor(TColor color)
{
    // The entries after the sixteen standard ones, before "Custom…", are colours of regions
    // shown earlier.
    constexpr int kStandardCount = 16;
    {
        // Sixteen standard colours plus "Custom…" make 17 entries. With 19 in the box, index 16 is
        // removed twice and "Custom…" moves down to be last again. Signals are blocked because
        // removing the current entry would change the selection; the block ends before SetColor.
        const QSignalBlocker block(ccbColor);
        while (ccbColor->count() > kStandardCount + 1)
            ccbColor->removeItem(kStandardCount);
    }
    ccbColor->SetColor(color);
}

TColor TfrmRegionInfo::SelectedColor() const
{
    return TColor(ccbColor->Color());
}

// ---- the dialog ----------------------------------------------------------------------------------

TRegionForm2::TRegionForm2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RegionForm2"));
    setWindowTitle(QStringLiteral("Regions"));
    pages = new QTabWidget(this);
    frmRegionInfo1 = new TfrmRegionInfo(pages);
    pages->addTab(frmRegionInfo1, QStringLiteral("Regions"));

    auto *aliasPage = new QWidget(pages);
    // Column 0 is the name and column 1 the formula; the delegate and the alias methods use these
    // numbers directly.
    grdAliases = new QTableWidget(0, 2, aliasPage);
    grdAliases->setObjectName(QStringLiteral("grdAliases"));
    grdAliases->setHorizontalHeaderLabels({QStringLiteral("Alias"), QStringLiteral("Gate Formula")});
    grdAliases->horizontalHeader()->setStretchLastSection(true);
    grdAliases->verticalHeader()->hide();
    grdAliases->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAliases->setSelectionMode(QAbstractItemView::SingleSelection);
    grdAliases->setItemDelegate(new TAliasDelegate(*this));
    btnAliasAdd = new QPushButton(QStringLiteral("Add"), aliasPage);
    btnAliasAdd->setObjectName(QStringLiteral("btnAliasAdd"));
    btnAliasRemove = new QPushButton(QStringLiteral("Remove"), aliasPage);
    btnAliasRemove->setObjectName(QStringLiteral("btnAliasRemove"));
    auto *aliasButtons = new QHBoxLayout;
    aliasButtons->addWidget(btnAliasAdd);
    aliasButtons->addWidget(btnAliasRemove);
    aliasButtons->addStretch();
    auto *aliasLayout = new QVBoxLayout(aliasPage);
    aliasLayout->addWidget(grdAliases);
    aliasLayout->addLayout(aliasButtons);
    pages->addTab(aliasPage, QStringLiteral("Aliases"));

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    // Changed() enables it on the first edit.
    btnOk->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);
    resize(520, 340);

    TfrmRegionInfo &f = *frmRegionInfo1;
    // Wraps a handler so that an Exception ends in a message instead of leaving the slot. The
    // action is captured by value because the returned lambda lives in the connection, long after
    // this constructor has ended.
    const auto guarded = [this](const std::function<void()> &action) {
        return [this, action] {
            try {
                action();
            } catch (const Exception &e) {
                Notifier().Error(kCaption, e.Message());
            }
        };
    };
    // Ignored while filling: SetGates and RemoveRegion move the current row themselves and call
    // ShowRegion once their lists agree again.
    connect(f.lstRegions, &QListWidget::currentRowChanged, this, guarded([this] {
                if (!m_filling)
                    ShowRegion(SelectedIndex());
            }));
    // Each keystroke goes directly into the listed gate, so there is nothing to collect on OK or
    // when another region is selected. textEdited reports typing only, not setText.
    connect(f.edtComment, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_filling)
            return;
        if (Tgate *gate = SelectedIndex() >= 0 && SelectedIndex() < m_gates.Count() ? m_gates.GetGate(SelectedIndex())
                                                                                    : nullptr) {
            gate->name = text;
            Changed();
        }
    });
    connect(f.ccbColor, &TColorCombo::colorChosen, this, [this](int32_t) {
        if (m_filling)
            return;
        const int index = SelectedIndex();
        if (index < 0 || index >= m_gates.Count())
            return;
        m_gates.GetGate(index)->gatecolor = frmRegionInfo1->SelectedColor();
        // Records a colour edit separately from the general change that enables OK.
        m_colourChanged = true;
        Changed();
    });
    connect(f.btnRegionRemove, &QPushButton::clicked, this, guarded([this] { RemoveRegion(); }));
    connect(f.btnUnlink, &QPushButton::clicked, this, guarded([this] { UnlinkRegion(); }));
    connect(btnAliasAdd, &QPushButton::clicked, this, guarded([this] { AddAlias(); }));
    connect(btnAliasRemove, &QPushButton::clicked, this, guarded([this] { RemoveAlias(); }));
    // Remove is available only while a row is selected, and starts disabled below because the grid
    // is still empty.
    connect(grdAliases, &QTableWidget::itemSelectionChanged, this,
            [this] { btnAliasRemove->setEnabled(!grdAliases->selectedItems().isEmpty()); });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    btnAliasRemove->setEnabled(false);
    // Puts the region tab into its empty state, with the editing controls disabled, until SetGates
    // provides regions.
    ShowRegion(-1);
}

TRegionForm2::~TRegionForm2() = default;

// Row i of the list box stands for gate i of m_gates, and the other methods index both with the
// same number. The flag stays set throughout, so selecting row 0 does not trigger a second display
// besides the explicit ShowRegion call.
void TRegionForm2::SetGates(const tgatelist &list)
{
    m_filling = true;
    m_gates.AssignFrom(list);
    frmRegionInfo1->lstRegions->clear();
    for (int i = 0; i < m_gates.Count(); ++i)
        frmRegionInfo1->lstRegions->addItem(QString::number(m_gates.GetGate(i)->number));
    if (m_gates.Count() > 0)
        frmRegionInfo1->lstRegions->setCurrentRow(0);
    ShowRegion(m_gates.Count() > 0 ? 0 : -1);
    m_filling = false;
}

void TRegionForm2::SetAliases(const QStringList &lines)
{
    m_aliases = lines;
    grdAliases->setRowCount(0);
    for (const QString &line : lines) {
        // Only the first "=" separates: "Live=R1" gives the name Live and the formula R1, and any
        // later "=" stays in the formula. A line without one is a name with an empty formula.
        const int at = line.indexOf(QLatin1Char('='));
        const QString name = at < 0 ? line : line.left(at);
        const int row = grdAliases->rowCount();
        grdAliases->insertRow(row);
        auto *nameItem = new QTableWidgetItem(name);
        // Loaded names count as confirmed, so a later edit finds its existing line instead of
        // adding another.
        nameItem->setData(kConfirmedName, name);
        grdAliases->setItem(row, 0, nameItem);
        grdAliases->setItem(row, 1, new QTableWidgetItem(at < 0 ? QString() : line.mid(at + 1)));
    }
}

bool TRegionForm2::Execute()
{
    // Formula edits are validated by the gate manager, and EndAliasFormulaEdit refuses them all
    // without one.
    if (!GateManager)
        throw Exception(QStringLiteral("GateMangaer was not set before regionForm.execute was invoked"));
    return exec() == QDialog::Accepted;
}

void TRegionForm2::Changed()
{
    // OK stays enabled from then on, even when the user types the old value back.
    btnOk->setEnabled(true);
}

int TRegionForm2::SelectedIndex() const
{
    return frmRegionInfo1->lstRegions->currentRow();
}

// Shows one region, or the empty state for an index outside the list, such as -1. It only fills
// controls and does not count as a change.
void TRegionForm2::ShowRegion(int index)
{
    TfrmRegionInfo &f = *frmRegionInfo1;
    // The old flag is restored rather than cleared, because SetGates calls this in the middle of
    // its own filling and must remain in that state.
    const bool wasFilling = m_filling;
    m_filling = true;
    const bool valid = index >= 0 && index < m_gates.Count();
    f.edtComment->setEnabled(valid);
    f.edtDescription->setEnabled(valid);
    f.ccbColor->setEnabled(valid);
    f.btnRegionRemove->setEnabled(valid);
    f.edtLink->setEnabled(valid);
    if (!valid) {
        f.edtComment->clear();
        f.edtDescription->clear();
        f.edtLink->clear();
        f.edtLink->setToolTip(QString());
        f.ShowColor(0);
        f.btnUnlink->setEnabled(false);
        m_filling = wasFilling;
        return;
    }
    const Tgate &gate = *m_gates.GetGate(index);
    f.edtComment->setText(gate.name);
    f.edtDescription->setText(gate.GetDescription());
    f.ShowColor(gate.gatecolor);
    // Unlinking leaves the gate itself alone and only records its number, so the gate may still
    // report a link. The second test makes the region appear unlinked when it is selected again.
    const bool linked = gate.IsLinked() && m_unlinked.IndexOfInt(gate.number) < 0;
    f.edtLink->setText(linked ? gate.Link.LinkDesc : QString());
    f.edtLink->setToolTip(linked ? gate.Link.LinkDesc : QString());
    f.btnUnlink->setEnabled(linked);
    m_filling = wasFilling;
}

void TRegionForm2::RemoveRegion()
{
    const int index = SelectedIndex();
    if (index < 0 || index >= m_gates.Count())
        return;
    // The number has to be read while the gate is still in the list. It identifies the region
    // afterwards, whereas indexes shift with each removal.
    m_removed.AddInt(m_gates.GetGate(index)->number);
    // Taking the row out moves the current row and fires its signal while the box already has one
    // entry fewer than m_gates. The flag keeps ShowRegion from using an index that fits only one
    // of the two.
    m_filling = true;
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete frmRegionInfo1->lstRegions->takeItem(index);
    m_gates.Extract(index);
    // The following region moves into the freed index. Removing index 2 of three selects index 1,
    // and removing the only region gives -1, for which ShowRegion clears the controls.
    const int next = index < m_gates.Count() ? index : m_gates.Count() - 1;
    frmRegionInfo1->lstRegions->setCurrentRow(next);
    m_filling = false;
    ShowRegion(next);
    Changed();
}

// Notes the region number and empties the link field at once. The disabled button keeps the same
// number from being added twice in a row; ShowRegion disables it again on a later visit.
void TRegionForm2::UnlinkRegion()
{
    const int index = SelectedIndex();
    if (index < 0 || index >= m_gates.Count())
        return;
    m_unlinked.AddInt(m_gates.GetGate(index)->number);
    frmRegionInfo1->edtLink->clear();
    frmRegionInfo1->edtLink->setToolTip(QString());
    frmRegionInfo1->btnUnlink->setEnabled(false);
    Changed();
}

// Adds a row to the grid only. It has no confirmed name and no line in m_aliases until an edit of
// its name or formula is accepted, so an untouched row is not part of the aliases.
void TRegionForm2::AddAlias()
{
    const int row = grdAliases->rowCount();
    grdAliases->insertRow(row);
    grdAliases->setItem(row, 0, new QTableWidgetItem(QStringLiteral("New alias")));
    grdAliases->setItem(row, 1, new QTableWidgetItem(QString()));
    grdAliases->setCurrentCell(row, 0);
    grdAliases->setFocus();
}

void TRegionForm2::RemoveAlias()
{
    const int row = grdAliases->currentRow();
    if (row < 0)
        return;
    if (Notifier().Ask(kCaption, QStringLiteral("Are you sure you wish to remove the selected alias?")) !=
        INotifier::Answer::Yes)
        return;
    // The line is sought by the confirmed name and removed before the row, because that name is
    // stored in the row's own cell. A row never confirmed has no line, and only the grid row goes.
    const int line = LineOf(ConfirmedName(row));
    if (!ConfirmedName(row).isEmpty() && line >= 0)
        m_aliases.removeAt(line);
    grdAliases->removeRow(row);
    Changed();
}

void TRegionForm2::AliasEditStarted()
{
    Changed();
}

// The name as shown, which may not be accepted yet; ConfirmedName gives the accepted one. A
// missing cell counts as empty.
QString TRegionForm2::RowName(int row) const
{
    const QTableWidgetItem *item = grdAliases->item(row, 0);
    return item ? item->text().trimmed() : QString();
}

QString TRegionForm2::ConfirmedName(int row) const
{
    const QTableWidgetItem *item = grdAliases->item(row, 0);
    return item ? item->data(kConfirmedName).toString() : QString();
}

// Finds the line whose part before the first "=" equals the name, ignoring case, so "live" finds
// "Live=R1". The first match wins; an empty or unknown name gives -1.
int TRegionForm2::LineOf(const QString &name) const
{
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < m_aliases.size(); ++i) {
        const QString &line = m_aliases[i];
        const int at = line.indexOf(QLatin1Char('='));
        if ((at < 0 ? line : line.left(at)).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Compares the names shown, so a fresh row that still reads "New alias" also blocks that name for
// other rows. The row itself is left out, which allows changing only the case of its name.
bool TRegionForm2::NameUsedByOtherRow(int row, const QString &name) const
{
    for (int r = 0; r < grdAliases->rowCount(); ++r)
        if (r != row && RowName(r).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Returns true when the cell may take the name, with the line already updated by then. A false
// result leaves both line and cell as they were.
bool TRegionForm2::EndAliasNameEdit(int row, const QString &text)
{
    const QString name = text.trimmed();
    // An empty name would make the empty formula (every event) an alias; "=" splits the line.
    if (row < 0 || row >= grdAliases->rowCount() || name.isEmpty() || name.contains(QLatin1Char('=')))
        return false;
    if (NameUsedByOtherRow(row, name)) {
        Notifier().Error(kCaption, QStringLiteral("The name ") + name + QStringLiteral(" is already being used as an alias."));
        return false;
    }
    // The cell still holds the name accepted before this edit, and that is the one its line
    // carries.
    const QString old = ConfirmedName(row);
    const int line = LineOf(old);
    if (old.isEmpty() || line < 0) {
        // A first accepted name gets a line with an empty formula, which EndAliasFormulaEdit fills
        // in later.
        m_aliases.append(name + QLatin1Char('='));
    } else {
        const QString formula = m_aliases[line].mid(m_aliases[line].indexOf(QLatin1Char('=')) + 1);
        // A rename keeps the line's position and its formula: "Live=R1" renamed to Viable becomes
        // "Viable=R1".
        m_aliases[line] = name + QLatin1Char('=') + formula;
    }
    // The confirmed name must change together with the line, otherwise the next edit would search
    // for a name that no longer exists and append a second line.
    grdAliases->item(row, 0)->setData(kConfirmedName, name);
    Changed();
    return true;
}

bool TRegionForm2::EndAliasFormulaEdit(int row, const QString &text)
{
    // Without a gate manager nothing can be validated, so the edit is refused.
    if (row < 0 || row >= grdAliases->rowCount() || !GateManager)
        return false;
    // A confirmed name takes precedence over the shown one, as it is the name in the line.
    QString name = ConfirmedName(row);
    if (name.isEmpty()) {
        // A fresh row takes the formula under the name it shows.
        name = RowName(row);
        if (name.isEmpty() || name.contains(QLatin1Char('=')))
            return false;
        if (NameUsedByOtherRow(row, name)) {
            Notifier().Error(kCaption,
                             QStringLiteral("The name ") + name + QStringLiteral(" is already being used as an alias."));
            return false;
        }
    }
    // Checked before anything is stored, so a refused formula changes neither the line nor the
    // confirmed name.
    if (!GateManager->ValidateFormula(text))
        return false;
    // An existing line is rewritten in place, which keeps the order of the aliases; a fresh row's
    // line goes to the end.
    const int line = LineOf(name);
    if (line < 0)
        m_aliases.append(name + QLatin1Char('=') + text);
    else
        m_aliases[line] = name + QLatin1Char('=') + text;
    // Makes a fresh row confirmed although its name cell was never edited, so later edits find the
    // line just written.
    grdAliases->item(row, 0)->setData(kConfirmedName, name);
    Changed();
    return true;
}
