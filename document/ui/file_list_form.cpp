#include "document/ui/file_list_form.h"

#include "document/data_file_header.h"
#include "document/undo_file_list_change.h"
#include "fcsdata/fcs_file.h"
#include "foundation/layout_interfaces.h"
#include "foundation/undo.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"
#include "platform/ui/file_chooser.h"

#include <QCheckBox>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("Cytoquill");

// Drags carry the ticked files as local URLs, which pages and page objects take.
class TFileListGrid final : public QTableWidget
{
public:
    TFileListGrid(TFileListForm *form, QWidget *parent) : QTableWidget(parent), m_form(form) {}
    TFileListForm *Form() const { return m_form; }

protected:
    void startDrag(Qt::DropActions) override
    {
        const QStringList names = m_form->GetSelectedFileNames();
        if (names.isEmpty())
            return;
        QList<QUrl> urls;
        for (const QString &name : names)
            urls << QUrl::fromLocalFile(name);
        auto *data = new QMimeData;
        data->setUrls(urls);
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }

private:
    TFileListForm *m_form;
};

// The cells of one column compare as integers when every one of them is an integer, else
// all as texts in code-unit order ("10" before "9"). Deciding per column, not per pair of
// cells, keeps the order consistent: per pair, "9" < "10" < "1x" < "9" would go round.
class TColumnOrder
{
public:
    explicit TColumnOrder(const QStringList &cells)
    {
        m_numeric = !cells.isEmpty();
        for (const QString &cell : cells) {
            bool ok = false;
            m_numbers << cell.toLongLong(&ok);
            m_numeric = m_numeric && ok;
        }
        m_cells = cells;
    }
    int Compare(int a, int b) const
    {
        if (m_numeric)
            return m_numbers[a] < m_numbers[b] ? -1 : (m_numbers[a] > m_numbers[b] ? 1 : 0);
        return m_cells[a].compare(m_cells[b]);
    }

private:
    bool m_numeric = false;
    QStringList m_cells;
    QList<qlonglong> m_numbers;
};

} // namespace

struct TFileListForm::TEntry
{
    QString name;
    std::unique_ptr<Tfcs> header; // the file's keywords only
    bool ticked = false;
};

TFileListForm::TSortState &TFileListForm::SortState()
{
    static TSortState state;
    return state;
}

TFileListForm::TFileListForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("File List"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    BuildControls();
}

TFileListForm::~TFileListForm() = default;

void TFileListForm::BuildControls()
{
    m_grid = new TFileListGrid(this, this);
    m_grid->setObjectName(QStringLiteral("grdFileList"));
    m_grid->setColumnCount(1);
    m_grid->setRowCount(10);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setDragEnabled(true);
    m_grid->setDragDropMode(QAbstractItemView::DragOnly);
    m_grid->setSortingEnabled(false);
    m_grid->verticalHeader()->setVisible(false);
    // One line per file; a path too long for its column loses its middle, not its name.
    m_grid->setWordWrap(false);
    m_grid->setTextElideMode(Qt::ElideMiddle);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setSectionsMovable(false);
    m_grid->setMinimumSize(460, 240);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFileListForm::HeadingClicked);
    connect(m_grid, &QTableWidget::itemChanged, this, &TFileListForm::ItemChanged);

    m_fullPath = new QCheckBox(QStringLiteral("Display Full Path"), this);
    m_fullPath->setObjectName(QStringLiteral("chkDisplayFullPath"));
    connect(m_fullPath, &QCheckBox::clicked, this, &TFileListForm::FullPathClicked);

    const auto button = [this](const QString &name, const QString &text, std::function<void()> action) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, std::move(action));
        return b;
    };
    m_ok = button(QStringLiteral("btnOK"), QStringLiteral("OK"), [this] { OkClicked(); });
    QPushButton *cancel = button(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), [this] { reject(); });
    QPushButton *add = button(QStringLiteral("btnAdd"), QStringLiteral("&Add..."), [this] { AddClicked(); });
    QPushButton *remove = button(QStringLiteral("brnRemove"), QStringLiteral("&Remove"), [this] { RemoveClicked(); });
    m_selectKeywords = button(QStringLiteral("btnSelectKeywords"), QStringLiteral("Select &Keywords..."),
                              [this] { SelectKeywordsClicked(); });
    m_search = button(QStringLiteral("btnSearchAdd"), QStringLiteral("&Search..."), [this] { SearchClicked(); });
    QPushButton *up = button(QStringLiteral("btnUp"), QStringLiteral("&Up"), [this] { MoveTicked(-1); });
    QPushButton *down = button(QStringLiteral("btnDown"), QStringLiteral("&Down"), [this] { MoveTicked(1); });
    m_selectKeywords->setEnabled(false);
    m_search->setEnabled(false);

    // The buttons share the width of the widest caption, with room either side of it.
    int width = 0;
    for (QPushButton *b : {add, m_search, remove, m_selectKeywords, up, down, m_ok, cancel})
        width = std::max(width, b->sizeHint().width());
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {add, m_search, remove, m_selectKeywords, up, down, m_ok, cancel})
        b->setMinimumWidth(width + 16);
    for (QPushButton *b : {add, m_search, remove, m_selectKeywords, up, down})
        side->addWidget(b);
    side->addStretch();
    side->addWidget(m_ok);
    side->addWidget(cancel);

    auto *left = new QVBoxLayout;
    left->addWidget(m_grid, 1);
    left->addWidget(m_fullPath);

    auto *main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(side);
}

// --- binding and filling --------------------------------------------------------------------

void TFileListForm::BindLayout(QObject *layout)
{
    auto *base = QueryLayoutInterface<IBaseLayout>(layout);
    if (!base)
        throw Exception(QStringLiteral("toLayout must support baseLayout in tFileListForm"));
    m_layout = base;
}

void TFileListForm::SetFiles(const QStringList &list)
{
    m_entries.clear();
    bool failed = false;
    std::vector<std::unique_ptr<TEntry>> entries;
    for (const QString &name : list) {
        auto entry = std::make_unique<TEntry>();
        entry->name = name;
        entry->header = ReadDataFileHeader(name);
        if (entry->header)
            entries.push_back(std::move(entry));
        else
            failed = true;
    }
    m_entries = std::move(entries);
    m_rowOrder.clear();
    if (failed)
        Notifier().Information(
            kCaption,
            QStringLiteral("Errors occurred attempting to load files into the file list. Please check the file list."));
    RebuildGrid(false);
}

void TFileListForm::SetKeywords(const QStringList &list)
{
    m_keywords = list;
    RebuildGrid(false);
}

bool TFileListForm::ShowList(bool modal)
{
    m_modal = modal;
    Prepare();
    if (modal)
        return exec() == QDialog::Accepted;
    show();
    raise();
    return true;
}

void TFileListForm::Prepare()
{
    m_changed = false;
    m_ok->setEnabled(false);
    m_fullPath->setChecked(m_displayFullPath);
    // The layout's lists as they are now: undoing gives back what it held, also the files this
    // window left out because their keywords could not be read.
    m_pendingUndo = std::make_unique<TUndoFileListChange>(m_layout);
    RebuildGrid(false);
}

// --- the grid -------------------------------------------------------------------------------

QString TFileListForm::CellText(const TEntry &entry, int column) const
{
    if (column == 1)
        return m_displayFullPath ? entry.name : QFileInfo(entry.name).fileName();
    const int keyword = column - 2;
    if (keyword < 0 || keyword >= m_keywords.size() || !entry.header)
        return {};
    return entry.header->GetKeywordValue(m_keywords.at(keyword));
}

void TFileListForm::SortRows()
{
    const TSortState &state = SortState();
    m_rowOrder.resize(m_entries.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_rowOrder[i] = int(i);
    if (!state.sorting || state.column < 1)
        return;
    QStringList keys, names;
    for (const auto &entry : m_entries) {
        keys << CellText(*entry, state.column);
        names << CellText(*entry, 1);
    }
    const TColumnOrder byKey(keys), byName(names);
    const auto compare = [&](int a, int b) {
        int result = byKey.Compare(a, b);
        if (result == 0)
            result = byName.Compare(a, b);
        return state.descending ? result > 0 : result < 0;
    };
    std::stable_sort(m_rowOrder.begin(), m_rowOrder.end(), compare);
}

void TFileListForm::RebuildGrid(bool keepWidths)
{
    QList<int> widths;
    if (keepWidths)
        for (int c = 0; c < m_grid->columnCount(); ++c)
            widths << m_grid->columnWidth(c);

    const QSignalBlocker block(m_grid);
    SortRows();
    m_grid->clear();
    m_grid->setColumnCount(int(m_keywords.size()) + 1);
    m_grid->setRowCount(int(m_entries.size()));
    QStringList headings{QStringLiteral("File Name")};
    headings << m_keywords;
    m_grid->setHorizontalHeaderLabels(headings);
    for (int row = 0; row < int(m_rowOrder.size()); ++row) {
        const TEntry &entry = *m_entries[std::size_t(m_rowOrder[std::size_t(row)])];
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            auto *item = new QTableWidgetItem(CellText(entry, c + 1));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
                           (c == 0 ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
            if (c == 0)
                item->setCheckState(entry.ticked ? Qt::Checked : Qt::Unchecked);
            m_grid->setItem(row, c, item);
        }
    }
    QHeaderView *header = m_grid->horizontalHeader();
    const TSortState &state = SortState();
    header->setSortIndicatorShown(state.sorting && state.column >= 1);
    if (state.sorting && state.column >= 1)
        header->setSortIndicator(state.column - 1, state.descending ? Qt::DescendingOrder : Qt::AscendingOrder);

    if (keepWidths) {
        for (int c = 0; c < m_grid->columnCount() && c < widths.size(); ++c)
            m_grid->setColumnWidth(c, widths.at(c));
    } else {
        SetFirstColumnWidth();
    }
    header->setStretchLastSection(m_grid->columnCount() == 1);
}

void TFileListForm::SetFirstColumnWidth()
{
    const int available = m_grid->viewport()->width();
    const int columns = m_grid->columnCount();
    if (columns == 1)
        m_grid->setColumnWidth(0, available);
    else if (columns == 2)
        m_grid->setColumnWidth(0, std::max(available - m_grid->horizontalHeader()->defaultSectionSize(), 60));
    else
        m_grid->setColumnWidth(0, std::max(available / 2, 60));
}

void TFileListForm::ItemChanged(QTableWidgetItem *item)
{
    if (item->column() != 0 || item->row() < 0 || item->row() >= int(m_rowOrder.size()))
        return;
    m_entries[std::size_t(m_rowOrder[std::size_t(item->row())])]->ticked = item->checkState() == Qt::Checked;
}

void TFileListForm::SetChanged()
{
    m_changed = true;
    m_ok->setEnabled(true);
}

// --- sorting and moving ---------------------------------------------------------------------

void TFileListForm::HeadingClicked(int section)
{
    SetChanged();
    TSortState &state = SortState();
    const int column = section + 1;
    if (!state.sorting || state.column != column)
        state = {true, false, column};
    else if (!state.descending)
        state.descending = true;
    else
        state = {};
    // Ticks belong to the files, so they survive every order.
    RebuildGrid(true);
}

void TFileListForm::SwitchSortingOff()
{
    SortState() = {};
}

void TFileListForm::TakeOrderFromRows()
{
    std::vector<std::unique_ptr<TEntry>> ordered;
    ordered.reserve(m_entries.size());
    for (int index : m_rowOrder)
        ordered.push_back(std::move(m_entries[std::size_t(index)]));
    m_entries = std::move(ordered);
    for (std::size_t i = 0; i < m_rowOrder.size(); ++i)
        m_rowOrder[i] = int(i);
}

// direction -1 Up, 1 Down: every ticked row changes places with its neighbour, the rows
// nearest the moving end first, so that a block of ticked rows moves together.
void TFileListForm::MoveTicked(int direction)
{
    const int rows = int(m_rowOrder.size());
    const auto ticked = [this](int row) { return m_entries[std::size_t(m_rowOrder[std::size_t(row)])]->ticked; };
    bool any = false;
    for (int row = 0; row < rows; ++row)
        any = any || ticked(row);
    const int end = direction < 0 ? 0 : rows - 1;
    if (!any || ticked(end))
        return;
    SetChanged();
    SwitchSortingOff();
    if (direction < 0) {
        for (int row = 1; row < rows; ++row)
            if (ticked(row))
                std::swap(m_rowOrder[std::size_t(row)], m_rowOrder[std::size_t(row - 1)]);
    } else {
        for (int row = rows - 2; row >= 0; --row)
            if (ticked(row))
                std::swap(m_rowOrder[std::size_t(row)], m_rowOrder[std::size_t(row + 1)]);
    }
    TakeOrderFromRows();
    RebuildGrid(true);
}

// --- adding and removing --------------------------------------------------------------------

void TFileListForm::AddClicked()
{
    TFileChooserRequest request;
    request.Title = QStringLiteral("Select FCS Files for File List");
    request.Filter = QStringLiteral("All Files (*.*)|*.*|FCS Files (*.fcs)|*.fcs");
    request.Mode = TFileChooserRequest::TMode::OpenMultiple;
    const TFileChooserResult chosen = FileChooser().Choose(request, this);
    if (!chosen.Accepted)
        return;
    AddFiles(chosen.FileNames, true);
    SetChanged();
}

void TFileListForm::AddFiles(const QStringList &names, bool check)
{
    QStringList sorted = names;
    sorted.sort();
    for (const QString &name : sorted)
        AddFile(name, check);
    RebuildGrid(false);
    SetChanged();
}

bool TFileListForm::AddFile(const QString &name, bool check)
{
    for (const auto &entry : m_entries)
        if (QString::compare(entry->name, name, Qt::CaseInsensitive) == 0) {
            Notifier().Error(kCaption, name + QStringLiteral(" is already in the file ") +
                                           QStringLiteral("list.  Files cannot be added more than once."));
            return false;
        }
    auto entry = std::make_unique<TEntry>();
    entry->name = name;
    entry->header = ReadDataFileHeader(name);
    if (check && !entry->header) {
        Notifier().Error(kCaption,
                         name + QStringLiteral(" could not be opened.  It ") + QStringLiteral("may not be a valid FCS file."));
        return false;
    }
    m_entries.push_back(std::move(entry));
    return true;
}

void TFileListForm::RemoveClicked()
{
    const auto before = m_entries.size();
    std::erase_if(m_entries, [](const std::unique_ptr<TEntry> &entry) { return entry->ticked; });
    if (m_entries.size() == before)
        return;
    RebuildGrid(true);
    SetChanged();
}

QStringList TFileListForm::GetSelectedFileNames() const
{
    QStringList names;
    for (int index : m_rowOrder)
        if (m_entries[std::size_t(index)]->ticked)
            names << m_entries[std::size_t(index)]->name;
    return names;
}

QStringList TFileListForm::FileNames() const
{
    QStringList names;
    for (int index : m_rowOrder)
        names << m_entries[std::size_t(index)]->name;
    return names;
}

QStringList TFileListForm::DragSourceNames(QObject *source)
{
    auto *grid = dynamic_cast<TFileListGrid *>(source);
    return grid ? grid->Form()->GetSelectedFileNames() : QStringList();
}

// --- the later dialogs ----------------------------------------------------------------------

void TFileListForm::SetKeywordChooser(TKeywordChooser chooser)
{
    m_keywordChooser = std::move(chooser);
    m_selectKeywords->setEnabled(bool(m_keywordChooser));
}

void TFileListForm::SetFileSearch(TFileSearch search)
{
    m_fileSearch = std::move(search);
    m_search->setEnabled(bool(m_fileSearch));
}

void TFileListForm::SearchClicked()
{
    if (m_fileSearch)
        m_fileSearch(m_keywordFolder, *this);
}

void TFileListForm::SelectKeywordsClicked()
{
    if (!m_keywordChooser)
        return;
    QStringList keywords = m_keywords;
    std::vector<const Tfcs *> headers;
    QStringList names;
    for (const auto &entry : m_entries) {
        headers.push_back(entry->header.get());
        names << entry->name;
    }
    if (!m_keywordChooser(keywords, headers, names))
        return;
    SetChanged();
    SwitchSortingOff();
    m_keywords = keywords;
    RebuildGrid(false);
}

// --- closing --------------------------------------------------------------------------------

void TFileListForm::FullPathClicked()
{
    SetChanged();
    m_displayFullPath = m_fullPath->isChecked();
    RebuildGrid(true);
}

void TFileListForm::OkClicked()
{
    TakeOrderFromRows();
    if (m_pendingUndo && m_layout && m_layout->GetUndoManager())
        m_layout->GetUndoManager()->AddItem(std::move(m_pendingUndo));
    m_pendingUndo.reset();
    if (!m_modal && m_layout) {
        m_layout->SetFileList(FileNames());
        m_layout->SetKeywordList(m_keywords);
    }
    accept();
}

void TFileListForm::reject()
{
    // Cancel, Escape and closing the window: the change is not recorded.
    m_pendingUndo.reset();
    QDialog::reject();
}

void TFileListForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // A window shown for the layout keeps nothing once it is put away (not merely minimised
    // with its parent): the layout holds the lists.
    if (!m_modal && !event->spontaneous()) {
        m_pendingUndo.reset();
        m_entries.clear();
        m_rowOrder.clear();
        m_keywords.clear();
        RebuildGrid(false);
    }
}
