/*
 * Runs the dialog that searches a folder for FCS files by name, date and keyword conditions and
 * lists the paths found. FindClicked checks the input, hands a snapshot from Params to m_search
 * and starts a timer; RunStep then advances the search in short slices on the UI thread, appends
 * new paths to the result list and ends in FinishSearch. m_conditions mirrors the rows of the
 * condition grid index by index, so code that adds or removes a row changes both. Buttons are
 * looked up by object name, and SetSearchButtons switches them between the searching and the idle
 * state.
 */
#include "fcsdata/ui/search_fcs_dialog.h"

#include "fcsdata/ui/keyword_dialog.h"
#include "foundation/file_routines.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

namespace {

// Columns of the condition grid; the header labels in BuildConditionsPage follow the same order.
enum { colOperator = 0, colKeyword = 1, colRelation = 2, colValue = 3 };

const QString kErrorCaption = QStringLiteral("Error");
const QString kConfirmCaption = QStringLiteral("Confirm");
const QString kNoResult = QStringLiteral("No FCS files matching the input parameters were found.");
// The result line that is a path (not the no-result line).
constexpr int kIsPathRole = Qt::UserRole + 1;
// The time one RunStep asks the search to work before control returns to the event loop; a larger
// value makes Stop and repainting respond later.
constexpr auto kStepBudget = std::chrono::milliseconds(20);
// The status line names the folder being read at least this often.
constexpr qint64 kStatusEvery = 20;

QString DefaultFolder() { return QDir::homePath(); }

QString DefaultPickFolder(QWidget *parent, const QString &title, const QString &start)
{
    return QFileDialog::getExistingDirectory(parent, title, start);
}

// Exception carries its text as a QString, which is taken as it is; another std::exception offers
// only bytes, read here in the local 8-bit encoding.
QString MessageOf(const std::exception &e)
{
    if (const auto *ours = dynamic_cast<const Exception *>(&e))
        return ours->Message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

TSearchFcsDlg::TSearchFcsDlg(QWidget *parent) : QDialog(parent), m_pickFolder(DefaultPickFolder)
{
    setWindowTitle(QStringLiteral("Find Fcs Files"));
    m_timer = new QTimer(this);
    // With interval 0 the timer fires again as soon as the pending events are handled, so the
    // steps follow each other closely while clicks and repaints still get their turn.
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &TSearchFcsDlg::RunStep);
    m_search.OnEntry = [this](qint64 visited) {
        // With m_lastStatus at 0 the label first changes when visited reaches 20, and next when it
        // has grown by another 20.
        if (visited - m_lastStatus >= kStatusEvery) {
            m_lastStatus = visited;
            m_status->setText(QStringLiteral("Searching ") + m_search.CurrentFolder() + u'/');
        }
    };
    BuildControls();
}

TSearchFcsDlg::~TSearchFcsDlg() = default;

void TSearchFcsDlg::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_pages = new QTabWidget(this);
    m_pages->addTab(BuildNamePage(), QStringLiteral("Name && Location"));
    m_pages->addTab(BuildDatePage(), QStringLiteral("Date"));
    m_pages->addTab(BuildConditionsPage(), QStringLiteral("Conditions"));
    top->addWidget(m_pages, 1);

    auto *side = new QVBoxLayout;
    // The object name is the key by which Button finds the button again, so it must match the
    // lists in SetSearchButtons. Auto-default is turned off because a focused auto-default button
    // would take the Enter key away from Find.
    auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *find = button(QStringLiteral("Find"), QStringLiteral("btnFind"));
    find->setDefault(true);
    QPushButton *stop = button(QStringLiteral("Stop"), QStringLiteral("btnStop"));
    stop->setEnabled(false);
    QPushButton *clear = button(QStringLiteral("Clear Results"), QStringLiteral("btnClearResults"));
    clear->setEnabled(false);
    QPushButton *reset = button(QStringLiteral("Reset Search"), QStringLiteral("btnResetSearch"));
    QPushButton *close = button(QStringLiteral("Close"), QStringLiteral("btnClose"));
    for (QPushButton *b : {find, stop, clear, reset, close})
        side->addWidget(b);
    side->addStretch(1);
    top->addLayout(side);
    layout->addLayout(top);
    connect(find, &QPushButton::clicked, this, [this] { FindClicked(); });
    connect(stop, &QPushButton::clicked, this, &TSearchFcsDlg::StopClicked);
    connect(clear, &QPushButton::clicked, this, &TSearchFcsDlg::ClearResultsClicked);
    connect(reset, &QPushButton::clicked, this, &TSearchFcsDlg::ResetSearchClicked);
    connect(close, &QPushButton::clicked, this, &TSearchFcsDlg::close);

    m_resultArea = new QWidget(this);
    auto *results = new QVBoxLayout(m_resultArea);
    results->setContentsMargins(0, 0, 0, 0);
    auto *resultBar = new QHBoxLayout;
    resultBar->addWidget(new QLabel(QStringLiteral("Results:"), m_resultArea));
    resultBar->addStretch(1);
    QPushButton *selectAll = button(QStringLiteral("Select All"), QStringLiteral("btnSelectAll"));
    QPushButton *deselectAll = button(QStringLiteral("Deselect All"), QStringLiteral("btnDeselectAll"));
    QPushButton *selected = button(QStringLiteral("Selected"), QStringLiteral("btnSelected"));
    auto *menu = new QMenu(selected);
    menu->addAction(QStringLiteral("Select All"), this, &TSearchFcsDlg::SelectAll);
    menu->addAction(QStringLiteral("Remove from results"), this, &TSearchFcsDlg::RemoveFromResultsClicked);
    menu->addAction(QStringLiteral("Add to file list"), this, &TSearchFcsDlg::AddToFileListClicked);
    selected->setMenu(menu);
    // Once the bar joins the layout of m_resultArea, these buttons become children of that widget
    // and are hidden with it. Button still finds them, since findChild searches nested children
    // too.
    for (QPushButton *b : {selectAll, deselectAll, selected})
        resultBar->addWidget(b);
    connect(selectAll, &QPushButton::clicked, this, &TSearchFcsDlg::SelectAll);
    connect(deselectAll, &QPushButton::clicked, this, &TSearchFcsDlg::DeselectAll);
    results->addLayout(resultBar);
    m_results = new QListWidget(m_resultArea);
    m_results->setObjectName(QStringLiteral("lstResults"));
    m_results->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_results->setMinimumHeight(160);
    results->addWidget(m_results, 1);
    m_status = new QLabel(m_resultArea);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setTextFormat(Qt::PlainText);
    results->addWidget(m_status);
    layout->addWidget(m_resultArea, 1);
    // Comes last because it measures m_pages and m_results and hides m_status, which must exist by
    // then.
    ShowResults(false);
}

QWidget *TSearchFcsDlg::BuildNamePage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    m_mask = new QLineEdit(QStringLiteral("*.*"), page);
    m_mask->setObjectName(QStringLiteral("edtMask"));
    m_folder = new QLineEdit(DefaultFolder(), page);
    m_folder->setObjectName(QStringLiteral("edtFolder"));
    auto *browse = new QPushButton(QStringLiteral("Browse ..."), page);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setAutoDefault(false);
    m_subfolders = new QCheckBox(QStringLiteral("Include Subfolders"), page);
    m_subfolders->setObjectName(QStringLiteral("chkSubfolders"));
    m_subfolders->setChecked(true);
    grid->addWidget(new QLabel(QStringLiteral("Find files named:"), page), 0, 0);
    grid->addWidget(m_mask, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Look in: "), page), 1, 0);
    grid->addWidget(m_folder, 1, 1);
    grid->addWidget(browse, 1, 2);
    grid->addWidget(m_subfolders, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    connect(browse, &QPushButton::clicked, this, &TSearchFcsDlg::BrowseClicked);
    return page;
}

QWidget *TSearchFcsDlg::BuildDatePage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    m_allFiles = new QRadioButton(QStringLiteral("&All files"), page);
    m_allFiles->setObjectName(QStringLiteral("rbAllFiles"));
    m_findAll = new QRadioButton(QStringLiteral("Fi&nd all files"), page);
    m_findAll->setObjectName(QStringLiteral("rbFindAll"));
    m_allFiles->setChecked(true);
    m_dateKind = new QComboBox(page);
    m_dateKind->setObjectName(QStringLiteral("cbDateKind"));
    // Params casts the index of the chosen entry to TDateKind, so the order here must follow that
    // enumeration.
    m_dateKind->addItems({QStringLiteral("Modified"), QStringLiteral("Created"), QStringLiteral("Last accessed")});
    // Two separate exclusive groups: choosing between all files and a date window leaves the
    // choice inside the window as it was, and each group keeps one button checked.
    auto *outer = new QButtonGroup(page);
    outer->addButton(m_allFiles);
    outer->addButton(m_findAll);

    auto *window = new QWidget(page);
    auto *w = new QGridLayout(window);
    w->setContentsMargins(20, 0, 0, 0);
    m_between = new QRadioButton(QStringLiteral("&between"), window);
    m_between->setObjectName(QStringLiteral("rbBetween"));
    m_days = new QRadioButton(QStringLiteral("&during the previous"), window);
    m_days->setObjectName(QStringLiteral("rbDays"));
    m_months = new QRadioButton(QStringLiteral("during the previou&s"), window);
    m_months->setObjectName(QStringLiteral("rbMonths"));
    m_between->setChecked(true);
    auto *inner = new QButtonGroup(window);
    inner->addButton(m_between);
    inner->addButton(m_days);
    inner->addButton(m_months);
    m_from = new QDateEdit(QDate::currentDate(), window);
    m_from->setObjectName(QStringLiteral("dtFrom"));
    m_to = new QDateEdit(QDate::currentDate(), window);
    m_to->setObjectName(QStringLiteral("dtTo"));
    for (QDateEdit *d : {m_from, m_to})
        d->setCalendarPopup(true);
    m_dayCount = new QSpinBox(window);
    m_dayCount->setObjectName(QStringLiteral("spnDays"));
    m_monthCount = new QSpinBox(window);
    m_monthCount->setObjectName(QStringLiteral("spnMonths"));
    for (QSpinBox *s : {m_dayCount, m_monthCount}) {
        s->setRange(1, 9999);
        s->setValue(1);
    }
    w->addWidget(m_between, 0, 0);
    w->addWidget(m_from, 0, 1);
    w->addWidget(new QLabel(QStringLiteral("and"), window), 0, 2);
    w->addWidget(m_to, 0, 3);
    w->addWidget(m_days, 1, 0);
    w->addWidget(m_dayCount, 1, 1);
    w->addWidget(new QLabel(QStringLiteral("day(s)"), window), 1, 2);
    w->addWidget(m_months, 2, 0);
    w->addWidget(m_monthCount, 2, 1);
    w->addWidget(new QLabel(QStringLiteral("month(s)"), window), 2, 2);
    w->setColumnStretch(4, 1);

    grid->addWidget(m_allFiles, 0, 0, 1, 2);
    grid->addWidget(m_findAll, 1, 0);
    grid->addWidget(m_dateKind, 1, 1);
    grid->addWidget(window, 2, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    for (QRadioButton *r : {m_allFiles, m_findAll, m_between, m_days, m_months})
        connect(r, &QRadioButton::toggled, this, &TSearchFcsDlg::UpdateDateControls);
    // The initial setChecked calls ran before the toggled signals were connected, so the enabled
    // states have to be set once by hand.
    UpdateDateControls();
    return page;
}

QWidget *TSearchFcsDlg::BuildConditionsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    m_grid = new QTableWidget(0, 4, page);
    m_grid->setObjectName(QStringLiteral("grdConditions"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Boolean Operator"), QStringLiteral("Keyword"),
                                       QStringLiteral("Relation"), QStringLiteral("Value")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setSectionResizeMode(colOperator, QHeaderView::ResizeToContents);
    m_grid->setColumnWidth(colKeyword, 150);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setMinimumHeight(110);
    layout->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("Add Condition"), page);
    add->setObjectName(QStringLiteral("btnAddCondition"));
    auto *remove = new QPushButton(QStringLiteral("Remove Condition"), page);
    remove->setObjectName(QStringLiteral("btnRemoveCondition"));
    for (QPushButton *b : {add, remove}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &TSearchFcsDlg::AddConditionClicked);
    connect(remove, &QPushButton::clicked, this, &TSearchFcsDlg::RemoveConditionClicked);
    // Only the Value column holds its data in a table item; the other columns use cell widgets
    // with handlers of their own. The column test skips the operator items, and the row test skips
    // a row that has no entry in m_conditions.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == colValue && item->row() < int(m_conditions.size()))
            m_conditions[size_t(item->row())].Value = item->text();
    });
    return page;
}

// Handlers of cell widgets call this when they fire instead of remembering a row number, because
// rows move up when one above them is removed: after row 0 of three goes, the widget from row 2 is
// found in row 1. The widget may be the cell itself or lie inside it, as the keyword edit does.
// Gives -1 when it is in no row of that column.
int TSearchFcsDlg::RowOfWidget(const QWidget *widget, int column) const
{
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const QWidget *cell = m_grid->cellWidget(row, column);
        if (cell && (cell == widget || cell->isAncestorOf(widget)))
            return row;
    }
    return -1;
}

// The first condition has nothing before it to be combined with, so it shows a fixed "---" and its
// operator is forced to opAnd. This matters after a removal: of "A" and "OR B", removing A makes B
// the first row and drops its OR. m_conditions must already hold an entry for the row.
void TSearchFcsDlg::SetOperatorCell(int row, bool first)
{
    m_grid->removeCellWidget(row, colOperator);
    if (first) {
        auto *item = new QTableWidgetItem(QStringLiteral("---"));
        item->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(row, colOperator, item);
        m_conditions[size_t(row)].BoolOperator = TSearchConditionRow::opAnd;
        return;
    }
    m_grid->setItem(row, colOperator, new QTableWidgetItem);
    auto *choice = new QComboBox(m_grid);
    choice->addItems({QStringLiteral("AND"), QStringLiteral("OR")});
    choice->setCurrentIndex(m_conditions[size_t(row)].BoolOperator);
    // Connected after the index is set, so filling the box does not call back. An index of -1
    // means no choice and is ignored; as uint8_t it would be stored as 255.
    connect(choice, &QComboBox::currentIndexChanged, this, [this, choice](int index) {
        const int r = RowOfWidget(choice, colOperator);
        if (r >= 0 && index >= 0)
            m_conditions[size_t(r)].BoolOperator = uint8_t(index);
    });
    m_grid->setCellWidget(row, colOperator, choice);
}

// The entry in m_conditions is added before the grid row, because SetOperatorCell and the
// itemChanged handler both index it by row. The row count before the insertion is the index of the
// new row: with two conditions present, the new one is row 2 and gets an AND/OR box.
void TSearchFcsDlg::AddConditionClicked()
{
    const int row = m_grid->rowCount();
    m_conditions.push_back({});
    m_conditions.back().BoolOperator = TSearchConditionRow::opAnd;
    m_grid->insertRow(row);
    SetOperatorCell(row, row == 0);

    auto *keywordCell = new QWidget(m_grid);
    auto *keywordLayout = new QHBoxLayout(keywordCell);
    keywordLayout->setContentsMargins(0, 0, 0, 0);
    keywordLayout->setSpacing(0);
    auto *keyword = new QLineEdit(keywordCell);
    keyword->setFrame(false);
    auto *pick = new QToolButton(keywordCell);
    pick->setText(QStringLiteral("..."));
    keywordLayout->addWidget(keyword, 1);
    keywordLayout->addWidget(pick);
    m_grid->setCellWidget(row, colKeyword, keywordCell);
    connect(keyword, &QLineEdit::textChanged, this, [this, keyword](const QString &text) {
        const int r = RowOfWidget(keyword, colKeyword);
        if (r >= 0)
            m_conditions[size_t(r)].Keyword = text;
    });
    connect(pick, &QToolButton::clicked, this, [this, pick] {
        const int r = RowOfWidget(pick, colKeyword);
        if (r >= 0)
            PickKeyword(r);
    });

    auto *relation = new QComboBox(m_grid);
    relation->addItems({QStringLiteral("="), QStringLiteral("not ="), QStringLiteral(">"), QStringLiteral("<"),
                        QStringLiteral(">="), QStringLiteral("<=")});
    // The index is stored as Relation, so the order of the entries carries meaning. Index 0 was
    // selected by addItems before this connection and is not reported here; the initial Relation
    // of the new entry must therefore agree with it.
    connect(relation, &QComboBox::currentIndexChanged, this, [this, relation](int index) {
        const int r = RowOfWidget(relation, colRelation);
        if (r >= 0 && index >= 0)
            m_conditions[size_t(r)].Relation = uint8_t(index);
    });
    m_grid->setCellWidget(row, colRelation, relation);
    m_grid->setItem(row, colValue, new QTableWidgetItem);
    // Makes the new row the current one, which is also the row that RemoveConditionClicked would
    // take next.
    m_grid->setCurrentCell(row, colValue);
}

void TSearchFcsDlg::RemoveConditionClicked()
{
    if (m_grid->rowCount() == 0)
        return;
    if (Notifier().Ask(kConfirmCaption, QStringLiteral("Are you sure you wish to remove the selected condition?")) !=
        INotifier::Answer::Yes)
        return;
    // Without a current row the last condition is taken. The grid row and its entry in
    // m_conditions go together, or later rows would edit the wrong condition. When row 0 went, the
    // row that moved up into its place gets the "---" cell.
    int row = m_grid->currentRow();
    if (row < 0 || row >= m_grid->rowCount())
        row = m_grid->rowCount() - 1;
    m_grid->removeRow(row);
    m_conditions.erase(m_conditions.begin() + row);
    if (row == 0 && m_grid->rowCount() > 0)
        SetOperatorCell(0, true);
}

// Offers the keyword names of the explanation file, which is what loading from no paths gives;
// KeywordDir has to be set before that. The chosen name goes only into the line edit, whose
// textChanged handler copies it to m_conditions. Errors raised by the dialog are shown and leave
// the cell unchanged.
void TSearchFcsDlg::PickKeyword(int row)
{
    QLineEdit *cell = KeywordCell(row);
    if (!cell)
        return;
    try {
        Tkeyworddlg dialog(this);
        dialog.KeywordDir = KeywordFolder;
        dialog.SetMultiSelect(false);
        dialog.LoadFromFiles({});
        if (dialog.Execute())
            cell->setText(dialog.GetFirstSelected());
    } catch (const std::exception &e) {
        Notifier().Error(kErrorCaption,
                         QStringLiteral("Could not launch keyword dialog.  The error was ") + MessageOf(e));
    }
}

// An empty result means that the user cancelled, and the folder already entered stays.
void TSearchFcsDlg::BrowseClicked()
{
    const QString folder = m_pickFolder ? m_pickFolder(this, QStringLiteral("Select a Folder"), m_folder->text())
                                        : QString();
    if (!folder.isEmpty())
        m_folder->setText(folder);
}

// A control is enabled only while the choice it belongs to is checked, so with "All files" the
// whole date window is greyed out but keeps its values.
void TSearchFcsDlg::UpdateDateControls()
{
    const bool window = m_findAll->isChecked();
    m_dateKind->setEnabled(window);
    for (QRadioButton *r : {m_between, m_days, m_months})
        r->setEnabled(window);
    m_from->setEnabled(window && m_between->isChecked());
    m_to->setEnabled(window && m_between->isChecked());
    m_dayCount->setEnabled(window && m_days->isChecked());
    m_monthCount->setEnabled(window && m_months->isChecked());
}

// Takes a copy of all inputs, so that edits made during a search do not reach it. An empty mask or
// folder is replaced by its default. With "All files" checked the date fields keep the initial
// values of TFcsSearchParams.
TFcsSearchParams TSearchFcsDlg::Params() const
{
    using W = TFcsSearchParams::TDateWindow;
    TFcsSearchParams params;
    params.Mask = m_mask->text().isEmpty() ? QStringLiteral("*.*") : m_mask->text();
    params.Folder = m_folder->text().isEmpty() ? DefaultFolder() : m_folder->text();
    params.IncludeSubfolders = m_subfolders->isChecked();
    if (m_findAll->isChecked()) {
        // The inner group has one button checked at all times, so when it is neither "between" nor
        // the days it must be the months. The dates and counts are passed on whichever of the
        // three applies.
        params.DateWindow = m_between->isChecked() ? W::Between : m_days->isChecked() ? W::PreviousDays
                                                                                      : W::PreviousMonths;
        params.DateKind = TFcsSearchParams::TDateKind(m_dateKind->currentIndex());
        params.From = m_from->date();
        params.To = m_to->date();
        params.Days = m_dayCount->value();
        params.Months = m_monthCount->value();
    }
    params.Conditions = m_conditions;
    return params;
}

// Returns true only when a search was started. The checks come before the old results are cleared,
// so a refused Find leaves the list as it was. The folder falls back to the default just as in
// Params, so the folder tested is the folder searched.
bool TSearchFcsDlg::FindClicked()
{
    if (Searching())
        return false;
    const QString folder = m_folder->text().isEmpty() ? DefaultFolder() : m_folder->text();
    if (!IsDirectory(folder)) {
        Notifier().Error(kErrorCaption,
                         QStringLiteral("Find cannot be performed.  The starting search directory does not exist."));
        return false;
    }
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const QLineEdit *keyword = KeywordCell(row);
        const QTableWidgetItem *value = m_grid->item(row, colValue);
        if (!keyword || keyword->text().isEmpty() || !value || value->text().isEmpty()) {
            Notifier().Error(kErrorCaption, QStringLiteral("Find cannot be performed.  The keyword column and value "
                                                           "column cannot be blank for any condition."));
            return false;
        }
    }
    m_results->clear();
    SetSearchButtons(true);
    ShowResults(true);
    m_status->setText(QStringLiteral("Searching ") + folder);
    // A count left from the previous search would hold back the status line: from 400, with
    // visited starting low again, nothing would change before 420.
    m_lastStatus = 0;
    m_search.Start(Params());
    m_timer->start();
    return true;
}

bool TSearchFcsDlg::Searching() const { return m_timer->isActive(); }

// One timer tick. When Step throws, more stays false, so the paths found up to then are still
// added below and FinishSearch ends the search in the normal way.
void TSearchFcsDlg::RunStep()
{
    bool more = false;
    try {
        more = m_search.Step(kStepBudget);
    } catch (const std::exception &e) {
        // A folder that cannot be read ends the search; what was found stays listed.
        Notifier().Error(kErrorCaption, MessageOf(e));
    }
    for (const QString &path : m_search.TakeNewResults()) {
        auto *item = new QListWidgetItem(path, m_results);
        item->setData(kIsPathRole, true);
    }
    if (!more)
        FinishSearch();
}

// The count comes from m_search and not from the list widget, so it is taken before the no-result
// line can be mistaken for a file: 1 gives "1 file found", 0 gives "0 files found".
void TSearchFcsDlg::FinishSearch()
{
    m_timer->stop();
    const qsizetype count = m_search.Results().size();
    m_status->setText(QString::number(count) +
                      (count == 1 ? QStringLiteral(" file found") : QStringLiteral(" files found")));
    if (count == 0) {
        auto *line = new QListWidgetItem(kNoResult, m_results);
        // Leaving out the selectable flag, and the path role as well, keeps this line out of
        // SelectAll and SelectedPaths.
        line->setFlags(Qt::ItemIsEnabled);
    }
    SetSearchButtons(false);
}

// Stop is enabled exactly when the others are disabled, so the result list cannot be cleared or
// changed through the buttons while RunStep is adding to it.
void TSearchFcsDlg::SetSearchButtons(bool searching)
{
    for (const char *name : {"btnFind", "btnClearResults", "btnResetSearch", "btnClose", "btnSelectAll",
                             "btnDeselectAll", "btnSelected"})
        Button(QString::fromLatin1(name))->setEnabled(!searching);
    Button(QStringLiteral("btnStop"))->setEnabled(searching);
}

void TSearchFcsDlg::ShowResults(bool show)
{
    m_resultArea->setVisible(show);
    m_status->setVisible(show);
    // The pages alone, or the pages with the results below them.
    const int height = m_pages->sizeHint().height() + (show ? m_results->minimumHeight() + 75 : 25);
    setMinimumHeight(0);
    // With a page height of 250 the dialog becomes 250 + 160 + 75 = 485 high with results and 275
    // without. The width is kept, but raised to 620 when smaller.
    resize(std::max(width(), 620), height);
}

// Leaves the timer running: RunStep still collects the last results and calls FinishSearch, which
// resets the buttons, once Step returns false.
void TSearchFcsDlg::StopClicked() { m_search.Stop(); }

// The button stays disabled while there is nothing to clear; FinishSearch enables it again after
// the next search.
void TSearchFcsDlg::ClearResultsClicked()
{
    m_results->clear();
    ShowResults(false);
    Button(QStringLiteral("btnClearResults"))->setEnabled(false);
}

void TSearchFcsDlg::ResetSearchClicked()
{
    if (Notifier().Ask(kConfirmCaption,
                       QStringLiteral("Are you sure you wish to reset all search parameters to the default values?")) !=
        INotifier::Answer::Yes)
        return;
    m_mask->setText(QStringLiteral("*.*"));
    m_folder->setText(DefaultFolder());
    m_subfolders->setChecked(true);
    m_allFiles->setChecked(true);
    UpdateDateControls();
    // Grid and m_conditions are emptied together to keep their rows matched. The results listed so
    // far stay.
    m_grid->setRowCount(0);
    m_conditions.clear();
}

void TSearchFcsDlg::SelectAll()
{
    for (int i = 0; i < m_results->count(); ++i)
        if (m_results->item(i)->data(kIsPathRole).toBool())
            m_results->item(i)->setSelected(true);
}

void TSearchFcsDlg::DeselectAll() { m_results->clearSelection(); }

// Paths come in list order, not in the order in which they were clicked.
QStringList TSearchFcsDlg::SelectedPaths() const
{
    QStringList paths;
    for (int i = 0; i < m_results->count(); ++i) {
        const QListWidgetItem *item = m_results->item(i);
        if (item->isSelected() && item->data(kIsPathRole).toBool())
            paths << item->text();
    }
    return paths;
}

void TSearchFcsDlg::RemoveFromResultsClicked()
{
    const QStringList paths = SelectedPaths();
    if (paths.isEmpty())
        return;
    const QString question = paths.size() == 1 ? QStringLiteral("Are you sure you wish to remove the selected file?")
                                               : QStringLiteral("Are you sure you wish to remove the selected files?");
    if (Notifier().Ask(kConfirmCaption, question) != INotifier::Answer::Yes)
        return;
    // Runs from the end because takeItem moves the later items up: going forwards with items 1 and
    // 2 selected, taking 1 would move 2 into its place and the loop would pass it by. takeItem
    // hands over ownership, hence the delete. Only the list entry goes, not the file on disk.
    for (int i = m_results->count() - 1; i >= 0; --i)
        if (m_results->item(i)->isSelected())
            delete m_results->takeItem(i);
}

// Does nothing without a selected path or when no receiver is set in m_addFiles. The paths stay in
// the results afterwards, also when the receiver throws.
void TSearchFcsDlg::AddToFileListClicked()
{
    const QStringList paths = SelectedPaths();
    if (paths.isEmpty() || !m_addFiles)
        return;
    try {
        m_addFiles(paths);
    } catch (const std::exception &e) {
        Notifier().Error(kErrorCaption, MessageOf(e));
    }
}

// The list survives between calls, so the result area is shown at once if an earlier search left
// lines in it.
void TSearchFcsDlg::Execute()
{
    ShowResults(m_results->count() > 0);
    exec();
}

// Stops the timer so that no step runs behind a closed dialog.
void TSearchFcsDlg::closeEvent(QCloseEvent *event)
{
    m_search.Stop();
    m_timer->stop();
    QDialog::closeEvent(event);
}

// Escape arrives here without a close event, so the search has to be stopped here as well. Closing
// the window can pass through both methods; stopping the timer twice has no effect.
void TSearchFcsDlg::reject()
{
    m_search.Stop();
    m_timer->stop();
    QDialog::reject();
}

// The cell widget is a container with the edit and the "..." button, so the edit is searched for
// inside it. Null when the row has no such widget.
QLineEdit *TSearchFcsDlg::KeywordCell(int row) const
{
    QWidget *cell = m_grid->cellWidget(row, colKeyword);
    return cell ? cell->findChild<QLineEdit *>() : nullptr;
}

// Null for the first row, whose "---" is a table item and not a combo box.
QComboBox *TSearchFcsDlg::OperatorCell(int row) const
{
    return qobject_cast<QComboBox *>(m_grid->cellWidget(row, colOperator));
}

QComboBox *TSearchFcsDlg::RelationCell(int row) const
{
    return qobject_cast<QComboBox *>(m_grid->cellWidget(row, colRelation));
}

// Null for an unknown name; SetSearchButtons uses the result unchecked, so its names must exist.
QPushButton *TSearchFcsDlg::Button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}
