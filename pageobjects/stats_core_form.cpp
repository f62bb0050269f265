/*
 * Carries what the statistics tables have in common: grid sizing and painting, mouse selection and
 * resizing, streaming, the Format dialog and undo. Derived classes supply the rows and the options
 * of their kind through virtual methods such as CopyKindOptions, RestoreKindOptions and
 * RefillGrid. A table knows its plot by ForPlotID only and looks it up through the layout when
 * needed. AfterLoading fetches the gate manager, user options and statistics cache from the
 * layout, so a derived class calls it before it rebuilds. Undo items store a key for the container
 * and find the table through it when undone.
 */
#include "pageobjects/stats_core_form.h"

#include "document/container_options.h"
#include "document/image_core_object.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "foundation/layout_interfaces.h"
#include "foundation/options/option_stream.h"
#include "pageobjects/plot_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/error.h"
#include "platform/format/number_format.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>
#include <QDataStream>
#include <QMimeData>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// These names are written to the layout and matched on reading; a changed spelling, uneven
// capitals included, would no longer find the stored sizes.
const QString kColWidths = QStringLiteral("MyColWidths");
const QString kRowHeights = QStringLiteral("MyRowheights");
constexpr qint32 kSizesVersion = 2;
// No grid cell is wider or higher than this; a stored size beyond it (or below 0) is brought
// within, so that the sums over columns and rows stay in range.
constexpr int kMaxCellExtent = 32767;

// The sizes of a "MyColWidths" or "MyRowheights" block; the count must fit the bytes.
QVector<int> ReadSizes(QIODevice &device, const QString &name)
{
    const qint64 size = device.size();
    ReadRawInt32(device); // version, not tested
    const qint32 count = ReadRawInt32(device);
    // Tested before the vector is allocated, so a corrupt count cannot demand a huge one. Twelve
    // sizes take 8 + 48 = 56 bytes: after the two header values (56 - 8) / 4 allows 12, and 13
    // throws. Dividing the bytes, rather than multiplying the count, cannot overflow.
    if (count < 0 || count > (size - device.pos()) / 4)
        throw EReadError(QStringLiteral("Invalid number of sizes in %1").arg(name));
    QVector<int> sizes(count);
    for (int &s : sizes)
        s = std::clamp(ReadRawInt32(device), 0, kMaxCellExtent);
    return sizes;
}

// Must write the layout ReadSizes expects: version, count, then one value per size.
void WriteSizes(QIODevice &device, const QVector<int> &sizes)
{
    WriteRawInt32(device, kSizesVersion);
    WriteRawInt32(device, qint32(sizes.size()));
    for (int s : sizes)
        WriteRawInt32(device, s);
}

} // namespace

TStatsCoreForm::TStatsCoreForm(uint8_t classCode)
    : Tcoreform(classCode),
      m_displayStream(RecordPersistent(m_display)),
      m_userOptionsCopy(std::make_unique<TUserOptions>())
{
    m_grid.HeadingHeight = TStatsGrid::kDefaultHeadingHeight;
}

TStatsCoreForm::~TStatsCoreForm() = default;

void TStatsCoreForm::SetForPlot(const Tplotcoreform &plot)
{
    // Only the identifier is kept, so the plot must have its final one by now.
    ForPlotID = plot.GetInternalID();
}

// Gives null without a layout, for a negative ForPlotID, for an identifier no longer in use and
// for an object that is not a plot. Callers that can go on without a plot use this one; getForPlot
// throws instead.
Tplotcoreform *TStatsCoreForm::FindForPlot() const
{
    IBaseLayout *layout = GetNewChild();
    if (!layout || ForPlotID < 0)
        return nullptr;
    return dynamic_cast<Tplotcoreform *>(layout->GetPlotById(ForPlotID));
}

Tplotcoreform &TStatsCoreForm::getForPlot() const
{
    Tplotcoreform *plot = FindForPlot();
    if (!plot)
        throw Exception(QStringLiteral("Invalid control found in tStatsCoreForm.getForPlot"));
    return *plot;
}

void TStatsCoreForm::SetGateManager(tgatemanager *gates)
{
    m_gates = gates;
    // Records that the call was made, even if the pointer passed is null.
    m_gatesSet = true;
}

void TStatsCoreForm::SetStatsUserOptions(const TUserOptions &options)
{
    m_userOptionsCopy->Assign(options);
}

void TStatsCoreForm::SetDisplayStatsOptions(const tDisplayStatsOptions &options)
{
    m_display.Assign(options);
    SetDirty(true);
}

int TStatsCoreForm::ZoomedFontSize() const
{
    // Computed in floating point and rounded once at the end: size 8 at 90 percent is 7.2 and
    // gives 7, size 10 at 150 percent gives 15.
    return int(Round(double(m_display.statFont.Size()) * Getzoom() / 100.0));
}

QFont TStatsCoreForm::GridFont() const
{
    QFont font = m_display.statFont.ToQFont();
    // A layout may hold any size; cells are drawn at 1 to 1000 points.
    font.setPointSize(std::clamp(ZoomedFontSize(), 1, 1000));
    return font;
}

void TStatsCoreForm::Setzoom(int32_t percent)
{
    Tcoreform::Setzoom(percent);
    UpdateContents();
}

void TStatsCoreForm::ApplyResizeMode()
{
    m_canResize = !m_display.autosize;
}

void TStatsCoreForm::AutosizeGrid(bool recordUndo)
{
    // With recordUndo the user asked for it, so it runs even while autosize is off. Without rows
    // there is no text to measure.
    if ((!m_display.autosize && !recordUndo) || m_grid.RowCount() == 0)
        return;
    IBaseLayout *layout = GetNewChild();
    auto *container = GetContainer() ? dynamic_cast<TImageCoreObject *>(GetContainer()->GetContainerControl()) : nullptr;
    // Recorded before any width changes. The container is required because the item stores its key
    // and bounds.
    if (recordUndo && layout && layout->GetUndoManager() && container) {
        auto item = std::make_unique<TUndoAutosizeStats>();
        item->Record(*this);
        layout->GetUndoManager()->AddItem(std::move(item));
    }

    const QFontMetrics metrics(GridFont());
    const QVector<int> visible = m_grid.VisibleColumns();
    int w = m_grid.RowBarWidth();
    for (int c : visible) {
        QString widest;
        // Headings wrap at spaces, so a column needs room for the longest word only: "X Geometric
        // Mean" is measured by "Geometric". Length is counted in characters and the first of
        // equals is taken.
        for (const QString &piece : m_grid.Column(c).heading.split(u' '))
            if (piece.size() > widest.size())
                widest = piece;
        int textWidth = metrics.horizontalAdvance(widest);
        for (int r = 0; r < m_grid.RowCount(); ++r)
            textWidth = std::max(textWidth, metrics.horizontalAdvance(m_grid.Cell(c, r)));
        m_grid.Column(c).width = textWidth + 10;
        w += textWidth + 10;
    }

    // A second pass, since the number of heading lines depends on the final column widths. The
    // tallest heading sets the height for all: three lines at a font height of 15 give 3 * 15 + 4
    // = 49.
    int headingHeight = 0;
    for (int c : visible) {
        const int lines = int(WrapHeading(m_grid.Column(c).heading, metrics, m_grid.Column(c).width - 4).size());
        headingHeight = std::max(headingHeight, lines * metrics.height() + 4);
    }
    m_grid.HeadingHeight = headingHeight;
    int h = headingHeight;
    for (int r = 0; r < m_grid.RowCount(); ++r) {
        int textHeight = 0;
        for (int c : visible)
            textHeight = std::max(textHeight, metrics.boundingRect(m_grid.Cell(c, r)).height());
        // A row of empty cells still gets the height of one text line.
        textHeight = std::max(textHeight, metrics.height());
        m_grid.SetRowHeight(r, textHeight + 5);
        h += textHeight + 5;
    }

    const TRect &b = BoundsRect();
    if (container) {
        const TRect &cb = container->BoundsRect();
        // In a container it is the container that is resized, with its top left corner kept. A
        // grid of 400 by 120 at 50, 30 ends at 454, 170.
        container->SetBounds(TRect::FromLTRB(cb.Left, cb.Top, cb.Left + w + 4, cb.Top + h + 20));
    } else {
        SetBounds(TRect::FromLTRB(b.Left, b.Top, b.Left + w + 30, b.Top + h + 20));
    }
    SetDirty(true);
}

void TStatsCoreForm::PaintGrid(QPainter &painter) const
{
    // Space for the row bar, plus one pixel, is left free only when the bar is on. The width is
    // bounded at 0 for a table narrower than its bar.
    const int left = m_grid.RowBar ? m_grid.RowBarWidth() + 1 : 0;
    m_grid.Paint(painter, GridFont(), QRect(left, 0, std::max(0, Width() - left), Height()));
}

void TStatsCoreForm::DrawToMetafile(QPainter &painter, TDrawParam)
{
    painter.fillRect(QRect(0, 0, Width(), Height()), Qt::white);
    PaintGrid(painter);
}

QImage TStatsCoreForm::GridBitmap() const
{
    // At least one pixel each way, because a QImage of zero size is null and cannot be painted on.
    // Its pixels start uninitialised, hence the fill.
    QImage image(std::max(1, Width()), std::max(1, Height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintGrid(painter);
    return image;
}

QStringList TStatsCoreForm::SelectedLines() const
{
    QStringList lines;
    m_grid.SelectionToLines(m_userOptionsCopy->copystatsheader, lines);
    return lines;
}

int TStatsCoreForm::ColumnBorderAt(int x, int y) const
{
    if (y < 0 || y >= m_grid.TotalHeight())
        return -1;
    for (int c : m_grid.VisibleColumns()) {
        const int right = m_grid.ColumnLeft(c) + m_grid.Column(c).width;
        // Either side of the border counts. Where two borders are within reach, the column that
        // comes first wins.
        if (std::abs(x - right) <= kBorderGrip)
            return c;
    }
    return -1;
}

int TStatsCoreForm::RowBorderAt(int x, int y) const
{
    if (x < 0 || x >= m_grid.TotalWidth())
        return -1;
    // Starting below the heading keeps the heading's own lower edge from counting as a row border.
    // With a heading of 40 and rows of 20 the borders lie at 60, 80 and so on.
    int bottom = m_grid.HeadingHeight;
    for (int r = 0; r < m_grid.RowCount(); ++r) {
        bottom += m_grid.RowHeight(r);
        if (std::abs(y - bottom) <= kBorderGrip)
            return r;
    }
    return -1;
}

std::unique_ptr<QMimeData> TStatsCoreForm::SelectionDragData() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // No cell text is carried, just the layout's address and the table's identifier. The address
    // is widened to 64 bits, so the field has one size whatever the pointer size, and it has
    // meaning only within this process.
    out << quint64(reinterpret_cast<quintptr>(GetNewChild())) << qint32(GetInternalID());
    auto data = std::make_unique<QMimeData>();
    data->setData(kSelectionDragFormat, bytes);
    return data;
}

bool TStatsCoreForm::ReadSelectionDragData(const QMimeData &data, IBaseLayout *&layout, int32_t &tableId)
{
    if (!data.hasFormat(kSelectionDragFormat))
        return false;
    QByteArray bytes = data.data(kSelectionDragFormat);
    QDataStream in(&bytes, QIODevice::ReadOnly);
    quint64 address = 0;
    qint32 id = -1;
    in >> address >> id;
    // The results are set only after both values were read; on false the caller's variables are
    // untouched.
    if (in.status() != QDataStream::Ok)
        return false;
    layout = reinterpret_cast<IBaseLayout *>(quintptr(address));
    tableId = id;
    return true;
}

bool TStatsCoreForm::UserCanResize() const
{
    // m_canResize is set by ApplyResizeMode, so switching autosize off in the options alone does
    // not permit resizing, whereas switching it on forbids it at once.
    return m_canResize && !m_display.autosize;
}

void TStatsCoreForm::SelectionChanged()
{
    SetDirty(true);
    // In place the page shows the container's picture of the table: it is drawn anew.
    if (IContainer *container = GetContainer())
        container->ContaineeChanged();
}

void TStatsCoreForm::ContaineeMouseDown(QObject *, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                        int y)
{
    // Every press drops an earlier grip, whichever button it is, so a later release cannot resize
    // by a stale one.
    m_resizeColumn = -1;
    m_resizeRow = -1;
    if (button != Qt::LeftButton)
        return;
    // A press on a column's right border, or a row's lower one, grips it for the release.
    if (UserCanResize()) {
        m_gripPoint = QPoint(x, y);
        // Columns are tried first, so where a column border crosses a row border the column is
        // gripped.
        if ((m_resizeColumn = ColumnBorderAt(x, y)) >= 0)
            return;
        if ((m_resizeRow = RowBorderAt(x, y)) >= 0)
            return;
    }
    const int column = m_grid.ColumnAt(x);
    const int row = m_grid.RowAt(y);
    // Row -1 is the heading, which selects whole columns; -2 has nothing to select.
    if (column < 0 || row == -2)
        return;
    // A press on selected cells drags the selection at once.
    if (row >= 0 && m_grid.IsSelected(column, row) && StartSelectionDrag(SelectionDragData()))
        return;
    if (row == -1) {
        // Shift extends only from an earlier heading press, marked by an anchor row of -1.
        // Pressing heading 2, then 5 with Shift, selects 2 to 5; Shift on 3 after that selects 2
        // to 3, as the anchor stays at 2.
        const bool extend = (shift & Qt::ShiftModifier) && m_anchor.y() == -1 && m_anchor.x() >= 0;
        m_grid.SelectColumns(extend ? m_anchor.x() : column, column);
        if (!extend)
            m_anchor = QPoint(column, -1);
    } else {
        // The release extends the block from this cell.
        m_anchor = QPoint(column, row);
        m_grid.SelectBlock(column, row, column, row);
    }
    SelectionChanged();
}

void TStatsCoreForm::ContaineeMouseUp(QObject *, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    // The gripped border moves as far as the mouse did; a column or row keeps at least its
    // grip, so that its border can be found again.
    constexpr int kLeast = 2 * kBorderGrip + 1;
    if (m_resizeColumn >= 0) {
        int &width = m_grid.Column(m_resizeColumn).width;
        // A width of 85 gripped at x 200 and released at 230 becomes 115. The difference counts,
        // not the position, so a grip slightly beside the border does not make it jump.
        width = std::clamp(width + x - m_gripPoint.x(), kLeast, kMaxCellExtent);
        m_resizeColumn = -1;
        SelectionChanged();
        return;
    }
    if (m_resizeRow >= 0) {
        // The rows are resized together.
        m_grid.SetAllRowHeights(
            std::clamp(m_grid.RowHeight(m_resizeRow) + y - m_gripPoint.y(), kLeast, kMaxCellExtent));
        m_resizeRow = -1;
        SelectionChanged();
        return;
    }
    // After a heading press the release must not replace the selected columns with a block of
    // cells.
    if (m_anchor.y() < 0)
        return;
    const int column = m_grid.ColumnAt(x);
    const int row = m_grid.RowAt(y);
    if (column < 0 || row < 0)
        return;
    m_grid.SelectBlock(m_anchor.x(), m_anchor.y(), column, row);
    SelectionChanged();
}

void TStatsCoreForm::SetContainer(IContainer *container)
{
    Tcoreform::SetContainer(container);
    // Placed in a container the table is shown: the user's resizing follows autosize.
    ApplyResizeMode();
}

bool TStatsCoreForm::ContaineeHide(bool, TundoCollection *)
{
    // The table is hidden, not freed; OnHide is optional and does not affect the result.
    SetVisible(false);
    if (OnHide)
        OnHide(*this);
    return true;
}

void TStatsCoreForm::RefreshView()
{
    Tcoreform::RefreshView();
    SetDirty(true);
}

void TStatsCoreForm::AfterLoading(bool pasted)
{
    Tcoreform::AfterLoading(pasted);
    // Without a layout the table keeps the gate manager, options and cache it had.
    if (IBaseLayout *layout = GetNewChild()) {
        SetGateManager(layout->GetGateManager());
        if (TUserOptions *options = layout->GetUserOptions())
            SetStatsUserOptions(*options);
        StatsCache = layout->GetStatsItemManager();
    }
    // Streamed options were read directly into their records, without the setters, so the grid's
    // columns have to be brought in line here.
    UpdateColumns();
    SetDirty(true);
}

// A pasted table still holds its plot's identifier from before the copy. If the plot was 7 and its
// pasted copy is 12, the copy has oldID 7, and ForPlotID changes from 7 to 12. Only containers on
// the current page are searched; without a match ForPlotID stays as it is.
void TStatsCoreForm::RelinkPastedTable(uint8_t plotCode, bool resetOldId)
{
    IBaseLayout *layout = GetNewChild();
    tslidemanager *slides = layout ? layout->GetSlideManager() : nullptr;
    tslide *page = slides ? slides->GetCurrentSlide() : nullptr;
    // -1 is every object's oldID outside a copy: it names no plot.
    if (!page || ForPlotID == -1)
        return;
    for (int32_t i = 0; i < page->GetControlCount(); ++i) {
        auto *container = dynamic_cast<TImageCoreObject *>(page->GetControl(i));
        Tcoreform *object = container ? container->Containee() : nullptr;
        if (object && object->GetClassCode() == plotCode && object->oldID == ForPlotID) {
            ForPlotID = object->GetInternalID();
            // Clearing oldID means no further table can be linked to this plot by it, so callers
            // whose plot has several tables pass false.
            if (resetOldId)
                object->oldID = -1;
            return;
        }
    }
}

// ---- streaming ---------------------------------------------------------------------------

void TStatsCoreForm::WriteProperties(TWriter &writer)
{
    Tcoreform::WriteProperties(writer);
    writer.WriteIntegerProperty(QStringLiteral("ForPlotID"), ForPlotID);
    WriteOwnedProperties(writer, QStringLiteral("DisplayStatsOptions"), *m_displayStream);
}

bool TStatsCoreForm::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("ForPlotID")) {
        ForPlotID = reader.ReadInt32();
        return true;
    }
    // Names not handled here must go on to the base, which reads its own properties.
    return Tcoreform::ReadProperty(name, reader);
}

IStreamPersistent *TStatsCoreForm::OwnedPersistent(const QString &propertyName)
{
    if (propertyName == QLatin1String("DisplayStatsOptions"))
        return m_displayStream.get();
    return Tcoreform::OwnedPersistent(propertyName);
}

void TStatsCoreForm::DefineProperties(TFiler &filer)
{
    Tcoreform::DefineProperties(filer);
    filer.DefineBinaryProperty(
        kColWidths,
        [this](QIODevice &device) {
            const QVector<int> widths = ReadSizes(device, kColWidths);
            // The stored count may differ from the grid's: surplus widths are ignored, and columns
            // without one keep theirs.
            for (int c = 0; c < std::min(int(widths.size()), m_grid.ColCount()); ++c)
                m_grid.Column(c).width = widths[c];
        },
        [this](QIODevice &device) {
            // Hidden columns are written as well, so that a position in the block equals the
            // column index.
            QVector<int> widths;
            for (int c = 0; c < m_grid.ColCount(); ++c)
                widths << m_grid.Column(c).width;
            WriteSizes(device, widths);
        },
        true);
    filer.DefineBinaryProperty(
        kRowHeights,
        [this](QIODevice &device) {
            const QVector<int> heights = ReadSizes(device, kRowHeights);
            // The number of rows comes from this block, so the grid has its stored height before
            // any results are filled in.
            m_grid.SetRowCount(int(heights.size()));
            for (int r = 0; r < heights.size(); ++r)
                m_grid.SetRowHeight(r, heights[r]);
        },
        [this](QIODevice &device) {
            QVector<int> heights;
            for (int r = 0; r < m_grid.RowCount(); ++r)
                heights << m_grid.RowHeight(r);
            WriteSizes(device, heights);
        },
        true);
}

void TStatsCoreForm::LoadFromStream(QIODevice &stream)
{
    // A blank table of the same class reads the stream first, so broken data throws before this
    // table has changed. The stream is then rewound and read again. A sequential device cannot be
    // rewound and is read directly.
    if (!stream.isSequential()) {
        const qint64 start = stream.pos();
        {
            std::unique_ptr<TStatsCoreForm> check = CreateBlank();
            check->SetNewChild(GetNewChild());
            // Names the base method because the virtual one would start another trial load, and so
            // on without end.
            check->Tcoreform::LoadFromStream(stream);
        }
        stream.seek(start);
    }
    Tcoreform::LoadFromStream(stream);
    SetDirty(true);
}

// ---- Format --------------------------------------------------------------------------------

namespace {
TStatsFormatDialogFactory &FormatDialogFactory()
{
    // A static inside the function is built on first use, so a factory can be registered while
    // other files' statics are still being initialised.
    static TStatsFormatDialogFactory factory;
    return factory;
}
} // namespace

void TStatsCoreForm::SetFormatDialogFactory(TStatsFormatDialogFactory factory)
{
    FormatDialogFactory() = std::move(factory);
}

bool TStatsCoreForm::CanFormat()
{
    return bool(FormatDialogFactory());
}

TImageCoreObject *TStatsCoreForm::OwnContainer() const
{
    return GetContainer() ? dynamic_cast<TImageCoreObject *>(GetContainer()->GetContainerControl()) : nullptr;
}

void TStatsCoreForm::mniFormatClick()
{
    // Null both when no factory is set and when the factory has no dialog for this class code.
    std::unique_ptr<IStatsFormatDialog> dialog = CanFormat() ? FormatDialogFactory()(GetClassCode()) : nullptr;
    if (!dialog)
        return;
    dialog->UnzoomedWidth = GetOrigWidth();
    dialog->UnzoomedHeight = GetOrigHeight();
    dialog->Zoom = Getzoom();
    dialog->Width = Width();
    dialog->Height = Height();
    TImageCoreObject *container = OwnContainer();
    if (container) {
        dialog->ContainerOptions = std::make_unique<TContainerOptions>();
        // The dialog edits copies; the table and its container change only through ApplyFormat, on
        // a preview or on acceptance.
        dialog->ContainerOptions->Assign(container->GetContainerOptions());
    }
    IStatsFormatDialog &shown = *dialog;
    // The callback is stored in the dialog it refers to, so it takes a plain reference and does
    // not outlive it.
    dialog->FormatPreview = [this, &shown] { PreviewFormat(shown); };

    IBaseLayout *layout = GetNewChild();
    TUndoManager *undoManager = layout && container ? layout->GetUndoManager() : nullptr;
    std::unique_ptr<TUndoStatsOptionsChange> undo;
    if (undoManager) {
        // Recorded before the dialog opens, because a preview already changes the table and its
        // container.
        undo = NewOptionsUndo();
        undo->Record(*this);
    }
    m_previewed = false;
    dialog->StatsOptions = CopyKindOptions();
    dialog->DisplayOptions.Assign(m_display);
    if (dialog->Execute()) {
        // The item goes to the undo manager only on acceptance, so a cancelled dialog leaves no
        // entry.
        if (undo)
            undoManager->AddItem(std::move(undo));
        ApplyFormat(*dialog);
        UpdateColumns();
    } else if (undo && m_previewed) {
        // The recorded state is put back directly and the item is then discarded. The cells are
        // refilled because a preview may have formatted them differently.
        undo->Undo();
        RefillGrid();
    }
}

void TStatsCoreForm::ApplyFormat(const IStatsFormatDialog &dialog)
{
    if (dialog.StatsOptions)
        RestoreKindOptions(*dialog.StatsOptions);
    if (TImageCoreObject *container = OwnContainer(); container && dialog.ContainerOptions)
        container->SetContainerOptions(*dialog.ContainerOptions);
    // Set after the kind's options, whose restoring can already autosize with the old font; the 2D
    // table therefore autosizes again afterwards.
    SetDisplayStatsOptions(dialog.DisplayOptions);
}

// ---- undo --------------------------------------------------------------------------------

void TUndoAutosizeStats::Record(TStatsCoreForm &table)
{
    // The table must be in a TImageCoreObject container, as AutosizeGrid checks before it calls
    // this.
    auto *container = dynamic_cast<TImageCoreObject *>(table.GetContainer()->GetContainerControl());
    Key = ContainerKeyOf(*container);
    Layout = table.GetNewChild();
    OldBounds = container->BoundsRect();
    ColWidths.clear();
    for (int c = 0; c < table.Grid().ColCount(); ++c)
        ColWidths << table.Grid().Column(c).width;
}

void TUndoAutosizeStats::Undo()
{
    TImageCoreObject &container = ResolveContainer(Layout, Key, ClassName());
    auto *table = dynamic_cast<TStatsCoreForm *>(container.GetContainee());
    if (!table)
        throw Exception(QStringLiteral("TUndoAutosizeStats: the container holds no statistics table"));
    // Bounded by both counts, in case the grid's number of columns differs from the recorded one.
    for (int c = 0; c < std::min(int(ColWidths.size()), table->Grid().ColCount()); ++c)
        table->Grid().Column(c).width = ColWidths[c];
    container.SetBounds(OldBounds);
    table->SetDirty(true);
}

void TStatsCoreForm::RecordOptionsUndo()
{
    IBaseLayout *layout = GetNewChild();
    // These are the things Record relies on. When one is absent the caller's change goes ahead
    // without an undo item.
    if (!layout || !layout->GetUndoManager() || !GetContainer() ||
        !dynamic_cast<TImageCoreObject *>(GetContainer()->GetContainerControl()))
        return;
    std::unique_ptr<TUndoStatsOptionsChange> item = NewOptionsUndo();
    item->Record(*this);
    layout->GetUndoManager()->AddItem(std::move(item));
}

TUndoStatsOptionsChange::TUndoStatsOptionsChange(const QString &caption) : TUndoableItem(caption) {}

TUndoStatsOptionsChange::~TUndoStatsOptionsChange() = default;

void TUndoStatsOptionsChange::Record(TStatsCoreForm &table)
{
    auto *container = dynamic_cast<TImageCoreObject *>(table.GetContainer()->GetContainerControl());
    Key = ContainerKeyOf(*container);
    Layout = table.GetNewChild();
    // The table makes the copy, so its type fits the kind; the options can go back only to a table
    // of that kind.
    KindOptions = table.CopyKindOptions();
    Display.Assign(table.DisplayStatsOptions());
    ContainerOptions = std::make_unique<TContainerOptions>();
    ContainerOptions->Assign(container->GetContainerOptions());
}

void TUndoStatsOptionsChange::Undo()
{
    TImageCoreObject &container = ResolveContainer(Layout, Key, ClassName());
    auto *table = dynamic_cast<TStatsCoreForm *>(container.GetContainee());
    if (!table)
        throw Exception(QStringLiteral("%1: the container holds no statistics table").arg(ClassName()));
    container.SetContainerOptions(*ContainerOptions);
    // Display options come before the kind's options because restoring those can autosize the
    // grid, which needs the old font and autosize flag in place.
    table->SetDisplayStatsOptions(Display);
    table->RestoreKindOptions(*KindOptions);
    table->UpdateContents();
}
