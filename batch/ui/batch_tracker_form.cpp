/*
 * Lets the user edit a list of batch tracking items and choose where their results are saved. The
 * options frame writes choices into the settings object, redraws itself from it, and reports
 * through a status callback whether the set-up is complete. Its Items button opens the set-up
 * window, which holds its own copy of the list and gives it back on OK. Inside that window the
 * list frame changes the copy directly and rebuilds its grid from it, so that a grid row number is
 * also the item's index in the list. Statistics table cells dropped on the grid become new items.
 */
#include "batch/ui/batch_tracker_form.h"

#include "batch/settings/batch_process_item.h"
#include "batch/tracking/batch_track.h"
#include "batch/ui/bt_item_edit_form.h"
#include "batch/ui/report_options_form.h"
#include "batch/ui/wizard_bt_item_form.h"
#include "document/image_core_object.h"
#include "document/on_slide_container.h"
#include "foundation/layout_interfaces.h"
#include "foundation/typed_lists.h"
#include "pageobjects/stats_1d_core_form.h"
#include "pageobjects/stats_2d_core_form.h"
#include "pageobjects/stats_grid.h"
#include "platform/error.h"
#include "platform/format/number_format.h"
#include "platform/notify/notifier.h"
#include "platform/ui/file_chooser.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
const QString kCaption = QStringLiteral("Cytoquill");

// Runs action; an error raised by it is shown and goes no further.
template <class F>
void Guarded(F action)
{
    // Only Exception and types derived from it stop here; anything else passes on to the caller.
    // Results assigned inside action keep their earlier value when it throws, so callers set
    // theirs to false beforehand.
    try {
        action();
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
}

// The report options dialog on a copy of the settings, handed back on OK.
bool EditReportOptions(QWidget *parent, TBatchProcessItem &settings)
{
    // The form edits what SetItem gave it, and settings is written only after Execute returns
    // true. A cancelled dialog therefore leaves the caller's object as it was.
    TReportOptionsForm form(parent);
    form.SetItem(settings);
    if (!form.Execute())
        return false;
    settings.Assign(form.Item());
    return true;
}

// One editor serves every options frame in the program. It is created on first use with
// EditReportOptions as its value, and SetReportOptionsEditor replaces it through this reference.
// It may be empty, so users of it test it before calling.
TfrmBatchTrackingOptions::TReportOptionsEditor &ReportOptionsEditor()
{
    static TfrmBatchTrackingOptions::TReportOptionsEditor editor = EditReportOptions;
    return editor;
}

void SetBold(QLabel *label, bool bold)
{
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}
} // namespace

// ---- list frame ----------------------------------------------------------------------------

TfrmBatchTracker::TfrmBatchTracker(QWidget *parent) : QWidget(parent)
{
    grdTrackItems = new QTableWidget(0, 5, this);
    grdTrackItems->setObjectName(QStringLiteral("grdTrackItems"));
    grdTrackItems->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Description"),
                                              QStringLiteral("Plot"), QStringLiteral("Overlay"),
                                              QStringLiteral("Report Mode Cell")});
    grdTrackItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTrackItems->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTrackItems->horizontalHeader()->setSectionsMovable(false);
    grdTrackItems->verticalHeader()->setSectionsMovable(false);
    grdTrackItems->verticalHeader()->setVisible(false);
    // These triggers apply to the whole table, but FillGrid takes the editable flag from every
    // column except the name, so only names can be typed over.
    grdTrackItems->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    grdTrackItems->setWordWrap(true);
    grdTrackItems->setColumnWidth(0, 85);
    grdTrackItems->setColumnWidth(1, 115);
    grdTrackItems->setColumnWidth(2, 70);
    grdTrackItems->setColumnWidth(3, 50);
    grdTrackItems->horizontalHeader()->setStretchLastSection(true);
    grdTrackItems->setAcceptDrops(true);
    grdTrackItems->viewport()->setAcceptDrops(true);
    // Item views receive drag and drop events on their viewport, not on the table widget itself,
    // so the filter has to sit there for eventFilter to see them.
    grdTrackItems->viewport()->installEventFilter(this);
    connect(grdTrackItems, &QTableWidget::cellChanged, this, &TfrmBatchTracker::NameEdited);
    connect(grdTrackItems, &QTableWidget::itemDoubleClicked, this, [this](QTableWidgetItem *item) {
        // Counts as a change as soon as the editor is opened by a double click. In the set-up
        // window this enables OK while the name is still being typed, before NameEdited has run.
        if (item->column() == 0 && m_changed)
            m_changed(); // editing the name begins
    });

    auto *buttons = new QVBoxLayout;
    // Creates a button, connects it and appends it to the column, so the order of the calls below
    // is the order on screen. The object names let the buttons be found with findChild.
    auto make = [&](QPushButton *&button, const QString &name, const QString &caption, void (TfrmBatchTracker::*click)()) {
        button = new QPushButton(caption, this);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, click);
        buttons->addWidget(button);
    };
    make(btnNew, QStringLiteral("btnNew"), QStringLiteral("New"), &TfrmBatchTracker::btnNewClick);
    make(btnEdit, QStringLiteral("btnEdit"), QStringLiteral("Edit"), &TfrmBatchTracker::btnEditClick);
    make(btnDelete, QStringLiteral("btnDelete"), QStringLiteral("Delete"), &TfrmBatchTracker::btnDeleteClick);
    make(btnClear, QStringLiteral("btnClear"), QStringLiteral("Clear"), &TfrmBatchTracker::btnClearClick);
    buttons->addSpacing(12);
    make(btnUp, QStringLiteral("btnUp"), QStringLiteral("Up"), &TfrmBatchTracker::btnUpClick);
    make(btnDown, QStringLiteral("btnDown"), QStringLiteral("Down"), &TfrmBatchTracker::btnDownClick);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grdTrackItems, 1);
    layout->addLayout(buttons);
}

// Keeps the pointer without taking ownership; the list must outlive its use by this frame. Calling
// it again with the same pointer is how an owner redraws the grid after changing the list from
// outside.
void TfrmBatchTracker::SetBatchTrackColl(TBatchTrackColl *list)
{
    m_list = list;
    FillGrid();
}

void TfrmBatchTracker::Changed()
{
    if (m_changed)
        m_changed();
}

// For changes to the list that are already made: redraws first, then tells the owner. Up and Down
// don't use it because they move the current row between those two steps.
void TfrmBatchTracker::Refresh()
{
    FillGrid();
    Changed();
}

// Rebuilds all rows from the list, and also removes items that fail isValid from the list itself.
// Each removed item is announced with its reason and counts as a change. Does nothing without a
// list.
void TfrmBatchTracker::FillGrid()
{
    if (!m_list)
        return;
    // Setting cells emits cellChanged, which would reach NameEdited and write names back as if the
    // user had typed them. The flag stays up until the grid is complete.
    m_filling = true;
    // Read before the rows are rebuilt, so that the cursor can return to about the same place at
    // the end.
    const int current = grdTrackItems->currentRow();
    grdTrackItems->clearContents();
    grdTrackItems->setRowCount(m_list->Count());
    std::vector<int> invalid;
    for (int i = 0; i < m_list->Count(); ++i) {
        TBatchTrackItem *item = m_list->Items(i);
        QString reason;
        if (!item->isValid(reason)) {
            Notifier().Error(kCaption, QStringLiteral("The batch tracking item, ") + item->getName() +
                                           QStringLiteral(", is not valid: ") + reason +
                                           QStringLiteral("It will not be displayed.  If you press OK in the "
                                                          "Batch Tracking Setup window, it will be deleted."));
            // Only noted here. Deleting inside the loop would shift the later items and break the
            // match between i and the grid row.
            invalid.push_back(i);
            Changed();
            continue;
        }
        // overlayNum counts from 0 and is shown from 1, so 0 appears as "1". The value -1 means
        // the item has no overlay number and appears as "n/a".
        const QStringList texts = {item->getName(), item->description(), item->getPlotName(),
                                   item->overlayNum == -1 ? QStringLiteral("n/a")
                                                          : QString::number(item->overlayNum + 1),
                                   item->targetCell};
        for (int c = 0; c < texts.size(); ++c) {
            auto *cell = new QTableWidgetItem(texts[c]);
            if (c > 0)
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            if (c == 3)
                cell->setTextAlignment(Qt::AlignCenter);
            grdTrackItems->setItem(i, c, cell);
        }
    }
    // Goes from the highest index down so that the remaining indexes stay right. With 1 and 3
    // invalid, removing 3 first leaves 1 where it was; the other way round, old row 3 would have
    // become 2. Grid and list are cut in step.
    for (auto it = invalid.rbegin(); it != invalid.rend(); ++it) {
        grdTrackItems->removeRow(*it);
        m_list->Delete(*it);
    }
    grdTrackItems->resizeRowsToContents();
    // The old row may be gone or may never have existed. With current 4 and three rows left the
    // clamp gives 2, and with current -1 it gives 0. An empty grid is left out because the upper
    // bound would be -1, below the lower one, which std::clamp does not allow.
    if (grdTrackItems->rowCount() > 0)
        grdTrackItems->setCurrentCell(std::clamp(current, 0, grdTrackItems->rowCount() - 1), 0);
    m_filling = false;
}

// Gives the list index for Edit and Delete, or -1 when there is nothing to act on. A selection
// goes before the current cell, since the two can differ. The range check also covers a missing
// list, so callers need not test m_list after a result of 0 or more.
int TfrmBatchTracker::SelectedItem() const
{
    int row = -1;
    const QList<QTableWidgetSelectionRange> ranges = grdTrackItems->selectedRanges();
    if (!ranges.isEmpty())
        row = ranges.last().bottomRow();
    else
        row = grdTrackItems->currentRow();
    if (!m_list || row < 0 || row >= m_list->Count())
        return -1;
    return row;
}

void TfrmBatchTracker::NameEdited(int row, int column)
{
    // Ignores the signals caused by FillGrid and edits outside the name column. What is left is a
    // name typed by the user, and the row can be used directly as the list index.
    if (m_filling || column != 0 || !m_list || row < 0 || row >= m_list->Count())
        return;
    QTableWidgetItem *cell = grdTrackItems->item(row, 0);
    m_list->Items(row)->setRealFName(cell ? cell->text() : QString());
    Changed();
}

void TfrmBatchTracker::btnNewClick()
{
    if (!m_list)
        return;
    bool added = false;
    // The wizard adds to the list itself and returns whether it did. If it raises an error, added
    // stays false and the grid is not redrawn.
    Guarded([&] { added = RunNewBTItemWizard(m_layout, *m_list, this); });
    if (added)
        Refresh();
}

void TfrmBatchTracker::btnEditClick()
{
    const int index = SelectedItem();
    if (index < 0)
        return;
    bool edited = false;
    Guarded([&] { edited = m_list->Items(index)->edit(); });
    if (edited)
        Refresh();
}

void TfrmBatchTracker::btnDeleteClick()
{
    const int index = SelectedItem();
    if (index < 0)
        return;
    if (Notifier().Ask(kCaption, QStringLiteral("Are you sure you want to delete the selected item?")) !=
        INotifier::Answer::Yes)
        return;
    m_list->Delete(index);
    Refresh();
}

void TfrmBatchTracker::btnClearClick()
{
    if (!m_list)
        return;
    if (Notifier().Ask(kCaption, QStringLiteral("Are you sure you want to delete all items?")) !=
        INotifier::Answer::Yes)
        return;
    m_list->Clear();
    Refresh();
}

void TfrmBatchTracker::btnUpClick()
{
    const int row = grdTrackItems->currentRow();
    if (!m_list || row < 1 || row >= m_list->Count())
        return;
    m_list->Exchange(row, row - 1);
    // FillGrid puts the cursor back on the same row number, which now holds the other item. The
    // next line moves it along with the item, so pressing Up repeatedly keeps moving the same one.
    // For row 2, items 2 and 1 are exchanged and row 1 becomes current.
    FillGrid();
    grdTrackItems->setCurrentCell(row - 1, 0);
    Changed();
}

void TfrmBatchTracker::btnDownClick()
{
    const int row = grdTrackItems->currentRow();
    // The last row can't go down: with three items, row 2 fails the test because 2 is not less
    // than 3 - 1.
    if (!m_list || row < 0 || row >= m_list->Count() - 1)
        return;
    m_list->Exchange(row, row + 1);
    FillGrid();
    grdTrackItems->setCurrentCell(row + 1, 0);
    Changed();
}

// Adds one item to list for a single cell of a statistics table. The column chooses the statistic,
// and the row supplies the overlay and the marker or region. A 2D region text that can't be read,
// or a table of another kind, raises an exception with nothing added.
void makeTrackItem(TStatsCoreForm &table, int row, int column, TBatchTrackColl &list)
{
    const TStatsGrid &grid = table.Grid();
    if (auto *table1D = dynamic_cast<TStats1DCoreForm *>(&table)) {
        const auto &codes = TStats1DCoreForm::ColumnCodes();
        auto &item = list.Add<TBatchTrack1DStatItem>();
        item.forPlotID = table1D->ForPlotID;
        // A column outside the code table gives s1d_none instead of reading past its end.
        item.stat = column >= 0 && column < int(codes.size()) ? codes[size_t(column)] : s1d_none;
        bool ok = false;
        // The table numbers histograms from 1 and the item from 0, so "3" is stored as 2. Text
        // that is not a number gives -1, which the grid shows as "n/a". The marker number below is
        // stored unchanged.
        const int histogram = grid.Cell(0, row).trimmed().toInt(&ok);
        item.overlayNum = ok ? histogram - 1 : -1;
        const int marker = grid.Cell(4, row).trimmed().toInt(&ok);
        item.markerNum = ok ? marker : -1;
        return;
    }
    if (auto *table2D = dynamic_cast<TStats2DCoreForm *>(&table)) {
        const auto &codes = TStats2DCoreForm::ColumnCodes();
        // The region text decides before anything is added: a bad text adds no item.
        const QString region = grid.Cell(3, row);
        TRegionQuadType quad = rq_Region;
        int32_t regionNum = -1;
        // The four corner names are compared as written, while the words are compared in upper
        // case, so "Upper" and "UPPER" both give rq_Upper. Text that matches no name must be a
        // region number: "2" keeps rq_Region and sets regionNum to 2.
        const QString upper = region.toUpper();
        if (region == QLatin1String("UL"))
            quad = rq_UL;
        else if (region == QLatin1String("UR"))
            quad = rq_UR;
        else if (region == QLatin1String("LL"))
            quad = rq_LL;
        else if (region == QLatin1String("LR"))
            quad = rq_LR;
        else if (upper == QLatin1String("UPPER"))
            quad = rq_Upper;
        else if (upper == QLatin1String("LOWER"))
            quad = rq_Lower;
        else if (upper == QLatin1String("LEFT"))
            quad = rq_Left;
        else if (upper == QLatin1String("RIGHT"))
            quad = rq_Right;
        else if (region.isEmpty() || upper == QLatin1String("NONE"))
            quad = rq_None;
        else {
            bool ok = false;
            regionNum = region.trimmed().toInt(&ok);
            if (!ok)
                throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(region));
        }
        auto &item = list.Add<TBatchTrack2DStatItem>();
        item.forPlotID = table2D->ForPlotID;
        item.regionQuad = quad;
        item.regionNum = regionNum;
        item.stat = column >= 0 && column < int(codes.size()) ? TStats2DType(codes[size_t(column)]) : s2d_none;
        bool ok = false;
        const int overlay = grid.Cell(0, row).trimmed().toInt(&ok);
        // An unreadable overlay falls back to the first one, 0, unlike the 1D case, where it
        // becomes -1.
        item.overlayNum = ok ? overlay - 1 : 0;
        return;
    }
    throw Exception(QStringLiteral("Invalid stats form passed to TBatchTrackerForm.makeTrackItem"));
}

// Returns the dragged table, or null if the drag can't be used here. It runs for every drag move
// as well as for the drop, so it only looks things up and changes nothing.
TStatsCoreForm *TfrmBatchTracker::DroppedTable(const QDropEvent &event) const
{
    // Only a table of this layout dragged inside this program; the data name the table.
    if (!event.source() || !m_layout || !event.mimeData())
        return nullptr;
    IBaseLayout *layout = nullptr;
    int32_t id = -1;
    // The drag data carries both a layout and an object id. The id is looked up in m_layout, so it
    // means something only when the two layouts are the same.
    if (!TStatsCoreForm::ReadSelectionDragData(*event.mimeData(), layout, id) || layout != m_layout)
        return nullptr;
    TImageCoreObject *container = m_layout->GetObjectById(id);
    return container ? dynamic_cast<TStatsCoreForm *>(container->Containee()) : nullptr;
}

void TfrmBatchTracker::DropTable(TStatsCoreForm &table)
{
    // Turns the selection into a list of cells, then makes one item from each. A valid block goes
    // row by row; otherwise whole selected columns are taken, one after another. Hidden columns
    // are left out in both cases, even when they lie inside the block.
    const TStatsGrid &grid = table.Grid();
    QList<QPoint> cells; // column, row
    const QVector<int> visible = grid.VisibleColumns();
    const QRect block = grid.SelectedBlock();
    if (block.isValid()) {
        for (int r = block.top(); r <= block.bottom(); ++r)
            for (int c : visible)
                if (c >= block.left() && c <= block.right())
                    cells << QPoint(c, r);
    } else {
        for (int c : visible)
            if (grid.SelectedColumns().contains(c))
                for (int r = 0; r < grid.RowCount(); ++r)
                    cells << QPoint(c, r);
    }
    // An error stops the loop but does not undo items already added. If the third of five cells
    // fails, two items stay, so the count decides about the refresh and not whether the loop
    // finished.
    const int before = m_list->Count();
    Guarded([&] {
        for (const QPoint &cell : cells)
            makeTrackItem(table, cell.y(), cell.x(), *m_list);
    });
    if (m_list->Count() != before)
        Refresh();
}

bool TfrmBatchTracker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdTrackItems->viewport() && m_list) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (DroppedTable(*drag))
                drag->acceptProposedAction();
            else
                drag->ignore();
            // Returning true keeps the event from the table's own drag handling, which could
            // otherwise overrule the answer just given.
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (TStatsCoreForm *table = DroppedTable(*drop)) {
                // The drop is answered before the items are made, because DropTable may show an
                // error message.
                drop->acceptProposedAction();
                DropTable(*table);
            } else {
                drop->ignore();
            }
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- set-up window -------------------------------------------------------------------------

TBatchTrackerForm::TBatchTrackerForm(QWidget *parent)
    : QDialog(parent), m_list(std::make_unique<TBatchTrackColl>())
{
    setWindowTitle(QStringLiteral("Batch Tracking Setup"));
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(550, 413);
    m_frame = new TfrmBatchTracker(this);
    // The callback reads btnOK when it runs, not now, so it may be set before the button exists.
    // The list is handed to the frame only further down, after btnOK has been created, because
    // filling the grid can report a change.
    m_frame->SetChangeCallback([this] { btnOK->setEnabled(true); });
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &TBatchTrackerForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TBatchTrackerForm::btnCancelClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_frame, 1);
    layout->addLayout(buttons);
    m_frame->SetBatchTrackColl(m_list.get());

    // Relies on the fixed size set above. For 550 by 413, rect().center() is (274, 206); on a free
    // area of 1920 by 1080 starting at the origin, the window moves to (685, 333).
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// Defined here, where TBatchTrackColl is a complete type, as unique_ptr needs in order to delete
// it.
TBatchTrackerForm::~TBatchTrackerForm() = default;

// Both need it: the list carries the layout for its items, and the frame uses it to run the wizard
// and to recognise tables dragged from the same layout.
void TBatchTrackerForm::SetLayout(IBaseLayout *layout)
{
    m_list->layout = layout;
    m_frame->SetLayout(layout);
}

// Copies the caller's items, so edits in this window don't touch the original. The frame already
// points at m_list, but is given it again to rebuild the grid from the new contents.
void TBatchTrackerForm::SetBatchTrackColl(const TBatchTrackColl &list)
{
    m_list->Assign(list);
    m_frame->SetLayout(m_list->layout);
    m_frame->SetBatchTrackColl(m_list.get());
}

bool TBatchTrackerForm::Execute()
{
    return exec() == QDialog::Accepted;
}

void TBatchTrackerForm::btnOKClick()
{
    // The list is checked before anyone takes it: on failure the window stays as it is.
    QString message;
    if (!m_list->CheckStatItemCount(message)) {
        Notifier().Error(kCaption, message);
        return;
    }
    if (m_owner) {
        // Set before the callback, since the owner may close the window from inside it. closeEvent
        // and reject then see that the answer has been given and don't report a cancel after an
        // OK. Without an owner the result goes through accept to Execute.
        m_reported = true;
        m_owner(*this, true);
        return;
    }
    accept();
}

void TBatchTrackerForm::btnCancelClick()
{
    if (m_owner) {
        m_reported = true;
        m_owner(*this, false);
        return;
    }
    QDialog::reject();
}

void TBatchTrackerForm::reject()
{
    // Escape and the title bar's close count as Cancel.
    if (m_owner && !m_reported) {
        // Passes the cancel to the owner and returns without hiding the window, which is left to
        // the owner. Without an owner, or once the answer is given, the plain dialog behaviour
        // follows.
        btnCancelClick();
        return;
    }
    QDialog::reject();
}

void TBatchTrackerForm::closeEvent(QCloseEvent *event)
{
    if (m_owner && !m_reported) {
        // QDialog::closeEvent calls reject on a visible dialog. With the flag already up, that
        // call goes straight to QDialog::reject, so the owner hears of the cancel once.
        m_reported = true;
        m_owner(*this, false);
    }
    QDialog::closeEvent(event);
}

// ---- tracking options frame ----------------------------------------------------------------

void TfrmBatchTrackingOptions::SetReportOptionsEditor(TReportOptionsEditor editor)
{
    ReportOptionsEditor() = std::move(editor);
}

TfrmBatchTrackingOptions::TfrmBatchTrackingOptions(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    chkBatch = new QCheckBox(QStringLiteral("Enable Batch Tracking"), this);
    chkBatch->setObjectName(QStringLiteral("chkBatch"));
    layout->addWidget(chkBatch);
    auto *choices = new QLabel(QStringLiteral("The following choices let you decide how to save your statistic and "
                                              "keyword items."),
                               this);
    choices->setWordWrap(true);
    layout->addWidget(choices);

    radTrackStatsText = new QRadioButton(QStringLiteral("Track to text file"), this);
    radTrackStatsText->setObjectName(QStringLiteral("radTrackStatsText"));
    // Qt makes radio buttons with the same parent exclusive by default and then refuses to uncheck
    // the checked one. Load sets all three states itself from the settings, which needs this
    // turned off on each of them.
    radTrackStatsText->setAutoExclusive(false);
    layout->addWidget(radTrackStatsText);
    auto *fileCaption = new QLabel(QStringLiteral("Stats and keywords will be saved to the following text file:"), this);
    auto *fileRow = new QHBoxLayout;
    edtStatsTextFile = new QLineEdit(this);
    edtStatsTextFile->setObjectName(QStringLiteral("edtStatsTextFile"));
    // Lets eventFilter complete the file name when the field loses the focus.
    edtStatsTextFile->installEventFilter(this);
    btnBrowse = new QPushButton(QStringLiteral("..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setFixedWidth(30);
    fileRow->addWidget(edtStatsTextFile, 1);
    fileRow->addWidget(btnBrowse);
    auto *indented = new QVBoxLayout;
    indented->setContentsMargins(20, 0, 0, 0);
    indented->addWidget(fileCaption);
    indented->addLayout(fileRow);
    layout->addLayout(indented);

    radExcelColumn = new QRadioButton(QStringLiteral("Track to Microsoft Excel in column mode"), this);
    radExcelColumn->setObjectName(QStringLiteral("radExcelColumn"));
    radExcelColumn->setAutoExclusive(false);
    layout->addWidget(radExcelColumn);
    lblColumnMode = new QLabel(QStringLiteral("Stats and keywords will be saved to their own column in a new worksheet"),
                               this);
    lblColumnMode->setWordWrap(true);
    lblColumnMode->setContentsMargins(20, 0, 0, 0);
    layout->addWidget(lblColumnMode);

    radExcelReport = new QRadioButton(QStringLiteral("Track to Microsoft Excel in report mode"), this);
    radExcelReport->setObjectName(QStringLiteral("radExcelReport"));
    radExcelReport->setAutoExclusive(false);
    layout->addWidget(radExcelReport);
    auto *reportRow = new QHBoxLayout;
    reportRow->setContentsMargins(20, 0, 0, 0);
    lblReportMode = new QLabel(this);
    lblReportMode->setWordWrap(true);
    lblReportMode->setFixedWidth(340);
    btnReportOptions = new QPushButton(QStringLiteral("&Options..."), this);
    btnReportOptions->setObjectName(QStringLiteral("btnReportOptions"));
    // Read once, at construction. An editor installed later does not change this button in a frame
    // that already exists.
    btnReportOptions->setEnabled(bool(ReportOptionsEditor()));
    reportRow->addWidget(lblReportMode);
    reportRow->addStretch();
    reportRow->addWidget(btnReportOptions, 0, Qt::AlignTop);
    layout->addLayout(reportRow);

    auto *pictures = new QLabel(QStringLiteral("In all cases, picture items will be saved to a file, if the individual "
                                               "item has been configured to do so."),
                                this);
    pictures->setWordWrap(true);
    layout->addWidget(pictures);
    auto *itemsRow = new QHBoxLayout;
    auto *itemsText = new QVBoxLayout;
    lblNumItems = new QLabel(this);
    lblViewModifyItems = new QLabel(QStringLiteral("To view, add, or modify the batch tracking items, click Items."), this);
    lblViewModifyItems->setWordWrap(true);
    itemsText->addWidget(lblNumItems);
    itemsText->addWidget(lblViewModifyItems);
    btnItems = new QPushButton(QStringLiteral("&Items..."), this);
    btnItems->setObjectName(QStringLiteral("btnItems"));
    itemsRow->addLayout(itemsText, 1);
    itemsRow->addWidget(btnItems, 0, Qt::AlignTop);
    layout->addLayout(itemsRow);
    layout->addStretch();

    // toggled also fires when Load sets the box, hence the test of m_loading. Only the status can
    // change here, so no full Load is needed.
    connect(chkBatch, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_loading || !m_settings)
            return;
        m_settings->TrackBatchItems = checked;
        UpdateStatus();
    });
    // Shared by both Excel buttons: column true means column mode, false means report mode.
    // Choosing either one also switches text tracking off and batch tracking on, then Load brings
    // the buttons in line with the settings.
    auto excel = [this](bool column) {
        if (m_loading || !m_settings)
            return;
        m_settings->TrackStatsExcelColumn = column;
        if (!m_settings->TrackStatsExcel) {
            m_settings->TrackStatsExcel = true;
            m_settings->trackStatsText = false;
        }
        m_settings->TrackBatchItems = true;
        Load();
    };
    connect(radExcelColumn, &QRadioButton::clicked, this, [this, excel] { excel(radExcelColumn->isChecked()); });
    // Both buttons write the same flag, so the report button passes its state negated: checking it
    // calls excel(false).
    connect(radExcelReport, &QRadioButton::clicked, this, [this, excel] { excel(!radExcelReport->isChecked()); });
    connect(radTrackStatsText, &QRadioButton::clicked, this, [this] {
        if (m_loading || !m_settings)
            return;
        m_settings->TrackStatsExcel = false;
        m_settings->trackStatsText = true;
        Load();
    });
    // textEdited fires for typing but not for setText, so the text that Load puts in does not come
    // back as input.
    connect(edtStatsTextFile, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!m_loading)
            TakeFileName(text);
    });
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmBatchTrackingOptions::btnBrowseClick);
    connect(btnReportOptions, &QPushButton::clicked, this, &TfrmBatchTrackingOptions::btnReportOptionsClick);
    connect(btnItems, &QPushButton::clicked, this, &TfrmBatchTrackingOptions::btnItemsClick);
}

// Redraws the frame from the settings and the list, and ends by reporting the status. The handlers
// change the settings first and then call this, so the widgets never have to be adjusted one by
// one.
void TfrmBatchTrackingOptions::Load()
{
    if (!m_settings)
        return;
    m_loading = true;
    chkBatch->setChecked(m_settings->TrackBatchItems);
    // Load runs after every keystroke by way of TakeFileName. Setting the text again each time
    // would move the cursor to the end, so equal text is left alone and the position is restored
    // when the text does change.
    if (edtStatsTextFile->text() != m_settings->TrackStatsTextFile) {
        const int cursor = edtStatsTextFile->cursorPosition();
        edtStatsTextFile->setText(m_settings->TrackStatsTextFile);
        edtStatsTextFile->setCursorPosition(cursor);
    }
    if (m_settings->trackStatsText) {
        radTrackStatsText->setChecked(true);
        radExcelColumn->setChecked(false);
        radExcelReport->setChecked(false);
    } else {
        radTrackStatsText->setChecked(false);
        radExcelReport->setChecked(!m_settings->TrackStatsExcelColumn);
        radExcelColumn->setChecked(m_settings->TrackStatsExcelColumn);
    }
    const int count = m_list ? m_list->Count() : 0;
    if (count == 0)
        lblNumItems->setText(QStringLiteral("You have no batch tracking items defined."));
    else if (count == 1)
        lblNumItems->setText(QStringLiteral("You have ") + QStringLiteral("1") +
                             QStringLiteral(" batch tracking item defined."));
    else
        lblNumItems->setText(QStringLiteral("You have ") + QString::number(count) +
                             QStringLiteral(" batch tracking items defined."));
    SetBold(lblNumItems, count == 0);
    // Lowered before UpdateStatus, so a status callback that leads back into this frame finds the
    // handlers active again.
    m_loading = false;
    UpdateStatus();
}

// Checks the settings, updates the report mode text and passes the result to the status callback.
// With tracking switched off nothing is checked and the set-up counts as complete. Without
// settings it returns false and the callback is not called.
bool TfrmBatchTrackingOptions::UpdateStatus()
{
    if (!m_settings)
        return false;
    bool complete = true;
    QString reason;
    if (m_settings->TrackBatchItems) {
        // The report options matter only for Excel in report mode. A failure here is final:
        // ValidateTracking is skipped, so the reason passed on is the one from ValidateReport.
        if (m_settings->TrackStatsExcel && !m_settings->TrackStatsExcelColumn) {
            if (!m_settings->ValidateReport(reason)) {
                lblReportMode->setText(QStringLiteral("The report mode options are not fully configured. Please "
                                                      "click on Options to complete the configuration."));
                SetBold(lblReportMode, true);
                complete = false;
            } else {
                lblReportMode->setText(QStringLiteral("All items configured with report mode cells will be saved "
                                                      "to a spreadsheet.  To view or change the report options, "
                                                      "click Options."));
                SetBold(lblReportMode, false);
            }
        }
        if (complete) {
            reason.clear();
            complete = m_settings->ValidateTracking(reason);
        }
    }
    // The callback gets an empty reason whenever the set-up is complete, even if a check that
    // passed left some text behind.
    if (complete)
        reason.clear();
    if (m_status)
        m_status(complete, reason);
    return complete;
}

// Common path for typed and chosen names. A name that isn't empty also selects text file tracking
// and switches batch tracking on; clearing the field stores the empty name but leaves the chosen
// mode alone.
void TfrmBatchTrackingOptions::TakeFileName(const QString &name)
{
    m_settings->TrackStatsTextFile = name;
    if (!name.isEmpty()) {
        if (!m_settings->trackStatsText) {
            m_settings->trackStatsText = true;
            m_settings->TrackStatsExcel = false;
        }
        m_settings->TrackBatchItems = true;
    }
    Load();
}

void TfrmBatchTrackingOptions::btnBrowseClick()
{
    if (!m_settings)
        return;
    TFileChooserRequest request;
    request.Title = QStringLiteral("Stat Tracker Output File");
    request.Filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    request.DefaultExt = QStringLiteral("txt");
    request.Mode = TFileChooserRequest::TMode::Save;
    request.OverwritePrompt = true;
    // The dialog opens at the present file if there is one: "runs/out.txt" gives the folder
    // "runs". Otherwise it starts in the layout's last used folder.
    if (!m_settings->TrackStatsTextFile.isEmpty()) {
        const QFileInfo info(m_settings->TrackStatsTextFile);
        request.InitialDir = info.path();
        request.FileName = m_settings->TrackStatsTextFile;
    } else if (m_layout) {
        request.InitialDir = m_layout->GetLastUsedDir();
    }
    const TFileChooserResult result = FileChooser().Choose(request, this);
    if (result.Accepted && !result.FileNames.isEmpty())
        TakeFileName(result.FileNames.first());
}

void TfrmBatchTrackingOptions::btnReportOptionsClick()
{
    // The editor is tested again because it can be replaced by an empty one after the button was
    // enabled.
    if (!m_settings || !ReportOptionsEditor())
        return;
    TBatchProcessItem copy;
    // The editor works on a copy, so a cancel or an error halfway through leaves m_settings
    // unchanged. Load runs in every case and shows whichever state resulted.
    copy.Assign(*m_settings);
    bool accepted = false;
    Guarded([&] { accepted = ReportOptionsEditor()(this, copy); });
    if (accepted)
        m_settings->Assign(copy);
    Load();
}

void TfrmBatchTrackingOptions::btnItemsClick()
{
    if (!m_list)
        return;
    TBatchTrackerForm form(this);
    form.SetLayout(m_layout);
    // Edits reach m_list only when Execute returns true. The layout is set after Assign, so the
    // copy names this frame's layout whatever Assign put there.
    TBatchTrackColl copy;
    copy.Assign(*m_list);
    copy.layout = m_layout;
    form.SetBatchTrackColl(copy);
    if (form.Execute())
        m_list->Assign(form.List());
    // Updates the item count and repeats the checks, since the status may depend on the list just
    // edited.
    Load();
}

bool TfrmBatchTrackingOptions::eventFilter(QObject *watched, QEvent *event)
{
    // Waits until the focus leaves the field, because adding the ending during typing would get in
    // the user's way. "stats" becomes "stats.txt", while "stats.csv" has a suffix and stays. The
    // event still goes on to the base class, so the field handles its loss of focus as usual.
    if (watched == edtStatsTextFile && event->type() == QEvent::FocusOut && !m_loading && m_settings) {
        QString name = m_settings->TrackStatsTextFile;
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) {
            m_settings->TrackStatsTextFile = name + QStringLiteral(".txt");
            Load();
        }
    }
    return QWidget::eventFilter(watched, event);
}
