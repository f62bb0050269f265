/*
 * Shows keywords with their explanations in a grid, for choosing some of them or for editing one
 * file's values. LoadFromFcs gives the three-column view of one file; LoadFromFcsList merges
 * several files, or the explanation list when there are none, into a two-column list of names. One
 * of the load methods has to run before Execute, which collects the chosen names and writes edited
 * values back. m_rowLine ties each row of the one-file view to its line in Working.Keywords and
 * has to follow whenever rows or lines are added or removed. m_filling keeps changes made by the
 * program from counting as edits. A second, small dialog asks for a new keyword and its value.
 */
#include "fcsdata/ui/keyword_dialog.h"

#include "foundation/text_routines.h"
#include "platform/notify/notifier.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace {

// Columns of the one-file view. In the names view the explanation moves to column 1, so of these
// only colKeyword holds for both.
enum { colKeyword = 0, colValue = 1, colExplanation = 2 };

// Value cells start out read-only as well; SetValueCellsEditable opens the permitted ones
// afterwards.
QTableWidgetItem *ReadOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

Tkeyworddlg::Tkeyworddlg(QWidget *parent) : QDialog(parent)
{
    BuildControls();
    UpdateCaption();
}

Tkeyworddlg::~Tkeyworddlg() = default;

void Tkeyworddlg::BuildControls()
{
    resize(680, 440);
    auto *layout = new QVBoxLayout(this);
    m_fileLabel = new QLabel(QStringLiteral("FCS file: "), this);
    m_fileLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(m_fileLabel);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("grdKeywords"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    layout->addWidget(m_grid, 1);
    // The signal also comes for items and flags set by the program, so it counts as an edit only
    // outside filling and only in the value column.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_filling && item->column() == colValue)
            MarkEdited();
    });

    auto *buttons = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("Add Keyword"), this);
    m_add->setObjectName(QStringLiteral("btnAddKeyword"));
    m_remove = new QPushButton(QStringLiteral("Remove Keyword"), this);
    m_remove->setObjectName(QStringLiteral("btnRemoveKeyword"));
    m_add->setVisible(false);
    m_remove->setVisible(false);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, &Tkeyworddlg::AddKeywordClicked);
    connect(m_remove, &QPushButton::clicked, this, &Tkeyworddlg::RemoveKeywordClicked);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The edit caption needs the one-file view: the names view has no values to edit, even when edit
// mode is still set.
void Tkeyworddlg::UpdateCaption()
{
    if (m_editMode && !m_severalFiles)
        setWindowTitle(QStringLiteral("View keywords - edit mode"));
    else if (m_multiSelect)
        setWindowTitle(QStringLiteral("Please select one or more keywords"));
    else
        setWindowTitle(QStringLiteral("Please select a keyword"));
}

// While one file is being edited the choice is only stored, since editing needs single cells;
// SetEditMode(false) applies it later.
void Tkeyworddlg::SetMultiSelect(bool value)
{
    m_multiSelect = value;
    if (!m_editMode || m_severalFiles)
        m_grid->setSelectionMode(value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    UpdateCaption();
}

void Tkeyworddlg::SetEditMode(bool value)
{
    // The names view has nothing to edit, so the mode cannot be switched while it is shown.
    if (value == m_editMode || m_severalFiles)
        return;
    m_editMode = value;
    m_add->setVisible(value);
    m_remove->setVisible(value);
    if (value) {
        // Editing works on single cells, choosing on whole rows, so the selection behaviour
        // changes with the mode. CollectSelection allows for both.
        m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
        m_ok->setEnabled(false);
        m_edited = false;
    } else {
        m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grid->setSelectionMode(m_multiSelect ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
        m_ok->setEnabled(true);
    }
    // Before the first load there are no rows to adjust; LoadFromFcs applies the mode itself.
    if (m_initialised)
        SetValueCellsEditable(value);
    UpdateCaption();
}

// Has to be called before loading: the rows are marked while loading, and an accepted dialog
// overwrites the list with the user's choice.
void Tkeyworddlg::SetSelected(const QStringList &list) { SelectedKeywords = list; }

// Opens or locks the value cells. Keywords that IsRequiredKeyword names stay locked even in edit
// mode, just as RemoveKeywordClicked refuses to delete them.
void Tkeyworddlg::SetValueCellsEditable(bool editable)
{
    if (m_severalFiles || m_grid->columnCount() < 3)
        return;
    // setFlags sends itemChanged, which would mark the dialog as edited. The earlier state is
    // restored instead of cleared, because callers may still be filling when they come here.
    const bool wasFilling = m_filling;
    m_filling = true;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        QTableWidgetItem *value = m_grid->item(row, colValue);
        if (!value)
            continue;
        const bool may = editable && !IsRequiredKeyword(m_grid->item(row, colKeyword)->text());
        value->setFlags(may ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                            : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    m_filling = wasFilling;
}

// Appends a row and records which keyword line it shows. The row and its m_rowLine entry have to
// be added together, since later code uses the row number as index into m_rowLine.
void Tkeyworddlg::AddValueRow(const QString &name, const QString &value, qsizetype line)
{
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    m_grid->setItem(row, colKeyword, ReadOnlyItem(name));
    m_grid->setItem(row, colValue, ReadOnlyItem(value));
    m_grid->setItem(row, colExplanation, ReadOnlyItem(m_explainer.Explain(name)));
    m_rowLine.push_back(line);
}

void Tkeyworddlg::LoadFromFcs(const Tfcs &fcs)
{
    // Must come first, as AddValueRow asks the explainer for each name.
    m_explainer.LoadFrom(KeywordDir);
    m_edited = false;
    m_severalFiles = false;
    m_filling = true;
    // The dialog edits this copy; the caller's object is not changed and the caller reads the
    // result from Working.
    Working.CopyKeywordsFrom(fcs, false, true);
    Working.FileName = fcs.FileName;
    m_fileLabel->setText(QStringLiteral("FCS file: ") + fcs.FileName);
    m_fileLabel->setVisible(true);
    m_grid->clear();
    m_grid->setRowCount(0);
    m_rowLine.clear();
    m_grid->setColumnCount(3);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Keyword"), QStringLiteral("Value"), QStringLiteral("Explanation")});
    for (qsizetype i = 0; i < Working.Keywords.size(); ++i) {
        // Each row shows and edits its own line, also where a name is given twice.
        AddValueRow(NameOfLine(Working.Keywords[i]), ValueOfLine(Working.Keywords[i]), i);
    }
    m_grid->resizeColumnToContents(colKeyword);
    m_grid->setColumnWidth(colValue, std::max(m_grid->columnWidth(colValue), 160));
    SetValueCellsEditable(m_editMode);
    // In edit mode OK waits for the first edit; when choosing it is available at once.
    m_ok->setEnabled(!m_editMode);
    m_filling = false;
    SelectChosenRows();
    UpdateCaption();
    m_initialised = true;
}

// Called for the names view only; a single file can be shown without the folder.
void Tkeyworddlg::RequireKeywordDir() const
{
    if (KeywordDir.isEmpty())
        throw Exception(QStringLiteral("Cannot initialize Keyword dialog before KeywordDir is set"));
}

// Shows names without values. m_severalFiles is set here even when the names come from the
// explanation list and no file is involved: it really means that this view is shown, and it turns
// off the editing paths. The caller must have loaded the explainer.
void Tkeyworddlg::FillNames(const QStringList &names)
{
    m_edited = false;
    m_severalFiles = true;
    m_filling = true;
    m_fileLabel->setVisible(false);
    m_add->setVisible(false);
    m_remove->setVisible(false);
    m_ok->setEnabled(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(m_multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    m_grid->clear();
    m_grid->setRowCount(0);
    // Leaves no row tied to a keyword line, so RemoveKeywordClicked finds nothing to do in this
    // view.
    m_rowLine.clear();
    m_grid->setColumnCount(2);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Keyword"), QStringLiteral("Explanation")});
    m_grid->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        m_grid->setItem(row, 0, ReadOnlyItem(names[row]));
        m_grid->setItem(row, 1, ReadOnlyItem(m_explainer.Explain(names[row])));
    }
    m_grid->resizeColumnToContents(0);
    m_filling = false;
    SelectChosenRows();
    UpdateCaption();
    m_initialised = true;
}

// Files that fail to load are left out without a message, and the number that remains decides the
// view: one of three gives the one-file view, none gives the explanation list. The loaded files
// live only until the call below returns, which is enough because names and keywords are copied
// from them.
void Tkeyworddlg::LoadFromFiles(const QStringList &paths)
{
    std::vector<std::unique_ptr<Tfcs>> files;
    for (const QString &path : paths) {
        auto fcs = std::make_unique<Tfcs>();
        if (fcs->LoadFromFile(path, true))
            files.push_back(std::move(fcs));
    }
    std::vector<const Tfcs *> list;
    for (const auto &f : files)
        list.push_back(f.get());
    LoadFromFcsList(list);
}

void Tkeyworddlg::LoadFromFcsList(const std::vector<const Tfcs *> &list)
{
    if (list.size() == 1) {
        LoadFromFcs(*list.front());
        return;
    }
    RequireKeywordDir();
    m_explainer.LoadFrom(KeywordDir);
    // Sorted without regard to case; the first spelling met of a name is the one listed.
    std::map<QString, QString> names;
    // The upper-case name is the key, and emplace does not replace an entry: "Gate" followed by
    // "GATE" gives the single entry "Gate".
    auto add = [&names](const QString &name) { names.emplace(name.toUpper(), name); };
    if (list.empty()) {
        for (const QString &line : m_explainer.Lines()) {
            const QString name = NameOfLine(line);
            // Entries with # or % in the name are not offered for choosing.
            if (!name.contains(u'#') && !name.contains(u'%'))
                add(name);
        }
    } else {
        for (const Tfcs *fcs : list) {
            QStringList fileNames;
            fcs->GetKeywordNames(fileNames);
            for (const QString &name : std::as_const(fileNames))
                add(name);
        }
    }
    QStringList sorted;
    for (const auto &entry : names)
        sorted << entry.second;
    FillNames(sorted);
}

// Marks the rows named in SelectedKeywords, comparing with regard to case. In the editing view it
// only clears the selection.
void Tkeyworddlg::SelectChosenRows()
{
    m_grid->clearSelection();
    if (m_editMode && !m_severalFiles)
        return;
    QItemSelection selection;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (SelectedKeywords.contains(m_grid->item(row, colKeyword)->text())) {
            // Ranges are gathered and selected in one call. The selection model does not enforce
            // the view's single-selection mode, so the loop itself has to stop after the first
            // match.
            selection.select(m_grid->model()->index(row, 0), m_grid->model()->index(row, m_grid->columnCount() - 1));
            if (!m_multiSelect)
                break;
        }
    m_grid->selectionModel()->select(selection, QItemSelectionModel::Select);
}

void Tkeyworddlg::MarkEdited()
{
    m_edited = true;
    m_ok->setEnabled(true);
}

void Tkeyworddlg::AddKeywordClicked()
{
    TAddKeywordDlg dialog(this);
    // The existing lines let the small dialog turn down a name that is already taken.
    dialog.SetExisting(Working.Keywords);
    if (!dialog.Execute())
        return;
    // The new line goes into Working at once, while typed values wait in the grid until WriteBack.
    // It is appended last, so its index is lines.size() - 1, which the new row records.
    QStringList lines = Working.Keywords;
    lines.append(dialog.Keyword() + u'=' + dialog.Value());
    Working.SetKeywords(lines);
    Working.Modified = true;
    m_filling = true;
    AddValueRow(dialog.Keyword(), dialog.Value(), lines.size() - 1);
    // The new row is created read-only; this opens its value cell. It runs while m_filling is set,
    // and the edit is marked explicitly afterwards.
    SetValueCellsEditable(true);
    m_filling = false;
    MarkEdited();
    m_grid->scrollToItem(m_grid->item(m_grid->rowCount() - 1, colKeyword));
}

void Tkeyworddlg::RemoveKeywordClicked()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= int(m_rowLine.size()))
        return;
    const QString name = m_grid->item(row, colKeyword)->text();
    if (IsRequiredKeyword(name)) {
        Notifier().Error(QStringLiteral("Error"),
                         QStringLiteral("The keyword ") + name + QStringLiteral(" is required and cannot be removed."));
        return;
    }
    if (Notifier().Ask(QStringLiteral("Confirm"),
                       QStringLiteral("Are you sure you want to delete the keyword ") + name + u'?') !=
        INotifier::Answer::Yes)
        return;
    // The row number and the line number are not taken to be the same; the line to delete comes
    // from m_rowLine.
    const qsizetype line = m_rowLine[size_t(row)];
    QStringList lines = Working.Keywords;
    lines.removeAt(line);
    Working.SetKeywords(lines);
    Working.Modified = true;
    m_rowLine.erase(m_rowLine.begin() + row);
    for (qsizetype &l : m_rowLine)
        if (l > line)
            --l;
    m_grid->removeRow(row);
    MarkEdited();
}

// Replaces SelectedKeywords with the user's choice. Where single cells are selected no whole row
// counts as selected, so there the keyword cell alone is enough.
void Tkeyworddlg::CollectSelection()
{
    SelectedKeywords.clear();
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (m_grid->selectionModel()->isRowSelected(row, {}) ||
            (m_editMode && !m_severalFiles && m_grid->item(row, colKeyword)->isSelected()))
            SelectedKeywords << m_grid->item(row, colKeyword)->text();
    // With nothing selected the current row counts, for instance when the cursor is in a value
    // cell.
    if (SelectedKeywords.isEmpty() && m_grid->currentRow() >= 0)
        SelectedKeywords << m_grid->item(m_grid->currentRow(), colKeyword)->text();
}

void Tkeyworddlg::WriteBack()
{
    // Each row writes its own line; an emptied value deletes the line. From the last row up,
    // so that a deletion does not move the lines still to be written.
    QStringList lines = Working.Keywords;
    std::vector<std::pair<qsizetype, int>> order;
    for (int row = 0; row < int(m_rowLine.size()); ++row)
        order.emplace_back(m_rowLine[size_t(row)], row);
    std::sort(order.rbegin(), order.rend());
    for (const auto &[line, row] : order) {
        if (line < 0 || line >= lines.size())
            continue;
        const QString name = m_grid->item(row, colKeyword)->text();
        const QString value = m_grid->item(row, colValue)->text();
        if (value.isEmpty())
            lines.removeAt(line);
        else
            lines[line] = name + u'=' + value;
    }
    Working.SetKeywords(lines);
    Working.Modified = true;
}

// Runs the dialog and returns true only on OK; SelectedKeywords changes only then. Added and
// removed keywords are in Working before OK is pressed, so after false the caller must not take
// Working over.
bool Tkeyworddlg::Execute()
{
    if (!m_initialised) {
        Notifier().Error(QStringLiteral("Error"),
                         QStringLiteral("You called execute on the keyword dialog, but have not initialized the dialog."));
        return false;
    }
    if (exec() != QDialog::Accepted)
        return false;
    CollectSelection();
    // Without an edit the lines are left exactly as loaded instead of being put together again
    // from the grid.
    if (m_editMode && !m_severalFiles && m_edited)
        WriteBack();
    return true;
}

// ---- TAddKeywordDlg ------------------------------------------------------------------------

TAddKeywordDlg::TAddKeywordDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Add A Keyword"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    m_keyword = new QLineEdit(this);
    m_keyword->setObjectName(QStringLiteral("edtKeyword"));
    // "=" would end the name of the NAME=value line.
    m_keyword->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^=]*")), m_keyword));
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("edtValue"));
    form->addWidget(new QLabel(QStringLiteral("Keyword:"), this), 0, 0);
    form->addWidget(m_keyword, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Value:"), this), 1, 0);
    form->addWidget(m_value, 1, 1);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // OK goes to this class's own accept, which checks the input and closes the dialog only when
    // it passes.
    connect(ok, &QPushButton::clicked, this, &TAddKeywordDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, sizeHint().height());
}

QString TAddKeywordDlg::Keyword() const { return m_keyword->text(); }
QString TAddKeywordDlg::Value() const { return m_value->text(); }

// Checks the name before closing. On an error it returns without calling QDialog::accept, so the
// dialog stays open and the typed text is kept. The validator allows an empty field, hence the
// test here.
void TAddKeywordDlg::accept()
{
    const QString keyword = m_keyword->text().trimmed();
    if (keyword.isEmpty()) {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("The keyword field cannot be empty."));
        return;
    }
    for (const QString &line : std::as_const(m_existing))
        if (NameOfLine(line).compare(keyword, Qt::CaseInsensitive) == 0) {
            Notifier().Error(QStringLiteral("Error"), QStringLiteral("The keyword ") + m_keyword->text() +
                                                          QStringLiteral(" is already in the list. A keyword cannot "
                                                                         "be added twice."));
            return;
        }
    QDialog::accept();
}
