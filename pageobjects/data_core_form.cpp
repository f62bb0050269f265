/*
 * Shows one data file as a grid, with a row per event and a column per parameter, on screen
 * through a table model and in pictures through DrawToMetafile. Both take their text from
 * CellText, which reads the file on demand, so cell values are not stored. RebuildContents renews
 * what is kept: headings, counts, the chosen compensation set and the top row. ChangeFile opens
 * the new file before it gives up the old one, whose reference then goes to an undo item or back
 * to the layout. Grid rows count from 1 and column 0 is the row number, while model rows count
 * from 0.
 */
#include "pageobjects/data_core_form.h"

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_manager.h"
#include "document/container.h"
#include "document/layout_document.h"
#include "document/object_factory.h"
#include "document/undo_fcs_core_form.h"
#include "document/undo_object_options.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/broadcast.h"
#include "foundation/grid_selection_lines.h"
#include "foundation/layout_interfaces.h"
#include "foundation/typed_lists.h"
#include "foundation/undo.h"
#include "pageobjects/plot_files.h"
#include "pageobjects/size_format_dialog.h"
#include "pageobjects/useroptions/user_options.h"
#include "pageobjects/useroptions/user_parameter_titles.h"
#include "platform/error.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <limits>

namespace
{
const QString kCellHeading = QStringLiteral("Cell #");

// Grids are measured on a fixed device so that screen, offscreen, printer and PDF agree.
QPaintDevice &MeasureDevice()
{
    // QImage takes dots per metre: 96 per inch is 96 / 0.0254 = 3779.5, rounded to 3780.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(qRound(96 / 0.0254));
        image.setDotsPerMeterY(qRound(96 / 0.0254));
        return image;
    }();
    return device;
}

ILayoutWithFcsFiles *LayoutFilesOf(IBaseLayout *layout)
{
    return QueryLayoutInterface<ILayoutWithFcsFiles>(layout);
}
} // namespace

// ---- TDataGridModel --------------------------------------------------------------------------

TDataGridModel::TDataGridModel(Tdatacoreform &grid) : m_grid(grid) {}

int TDataGridModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : m_grid.RowCount();
}

int TDataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.ColCount();
}

QVariant TDataGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // Model row 0 is grid row 1, hence the added 1; columns are numbered alike in both.
    return m_grid.CellText(index.column(), index.row() + 1);
}

QVariant TDataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_grid.Heading(section);
    return section + 1;
}

Qt::ItemFlags TDataGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TDataGridModel::Reset()
{
    // For a change of shape or headings: views drop their indexes and ask for everything again.
    // When only the numbers differ, ValuesChanged is enough and leaves the indexes valid.
    beginResetModel();
    endResetModel();
}

void TDataGridModel::ValuesChanged()
{
    // An empty grid has no corner cells to name in the signal.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

// ---- the selection handed to the copy commands -------------------------------------------------

void TGridSelectionLines::SaveToStream(QIODevice &stream)
{
    // The separator stands between lines and not after the last, so three lines hold two
    // separators and split gives back the same three.
    stream.write(Lines.join(QStringLiteral("\r\n")).toUtf8());
}

void TGridSelectionLines::LoadFromStream(QIODevice &stream)
{
    Lines = QString::fromUtf8(stream.readAll()).split(QStringLiteral("\r\n"));
}

// ---- Tdatacoreform ---------------------------------------------------------------------------

Tdatacoreform::Tdatacoreform() : Tfcscoreform(ct_dataCoreForm), m_model(std::make_unique<TDataGridModel>(*this))
{
    // Sets the font, column width and row height, so that they have values before the first
    // drawing.
    Setzoom(100);
    // Drags come only from the windows that list data files (the File List grid and the
    // window of files in memory): they are the sources the names reader knows.
    OnDragOver = [](QObject *, QObject *source, int, int, int, bool &accept) {
        accept = !NamesFromDragSource(source).isEmpty();
    };
}

Tdatacoreform::~Tdatacoreform() = default;

QString Tdatacoreform::Heading(int column) const
{
    return m_headings.value(column);
}

const ICompensationSet *Tdatacoreform::ShownCompensation() const
{
    // Null means that raw values are shown. An identifier below 0 stands for no set, which is also
    // what ChooseCompensation stores while compensated values are off or no file is bound.
    if (!m_showCompensated || !m_compensation || !Fcs() || m_compensationId < 0)
        return nullptr;
    return m_compensation->CompByID(m_compensationId);
}

void Tdatacoreform::ChooseCompensation()
{
    // Chosen once per rebuild, not per cell: the choice may add the file's own set to the
    // layout's manager.
    m_compensationId = m_showCompensated && m_compensation && Fcs()
                           ? defaultCompensationFor(Fcs(), m_compensation, UserOptions())
                           : -1;
}

// Takes a row counted from 1. Column 0 returns the row number itself, without a check against the
// file; for a missing file or a column outside its parameters the result is -1.
qint32 Tdatacoreform::CellValue(int column, int32_t row) const
{
    if (column == 0)
        return row;
    Tfcs *file = Fcs();
    if (!file || column < 1 || column > file->ParamCount)
        return -1;
    if (const ICompensationSet *compensation = ShownCompensation()) {
        // Both counts are tested, because the event count of the file and the events held in
        // Values are separate numbers and the read must stay within each.
        if (row < 1 || row > file->EventCount || row > file->Values.Events())
            return -1;
        // The set is selected on the file object, which the layout may share with other users, so
        // it is selected again before each read. GetCompValue counts from 0 and GetValue from 1:
        // row 1, column 2 is GetCompValue(0, 1) but GetValue(1, 2).
        file->SetCompensation(compensation);
        return file->GetCompValue(row - 1, column - 1);
    }
    return file->GetValue(row, column);
}

QString Tdatacoreform::CellText(int column, int32_t row) const
{
    return QString::number(CellValue(column, row));
}

QFont Tdatacoreform::GridFont() const
{
    QFont font;
    font.setPointSize(m_fontSize);
    return font;
}

void Tdatacoreform::SetTopRow(int32_t row)
{
    // With 50 rows, a request for row 80 gives 50 and one for row 0 gives 1. The inner qMax keeps
    // the upper bound from falling below the lower one in an empty grid, whose top row is 1.
    const int32_t clamped = qBound<int32_t>(1, row, qMax<int32_t>(1, m_rowCount));
    if (clamped == m_topRow)
        return;
    m_topRow = clamped;
    SetDirty(true);
}

void Tdatacoreform::mniShowCompensatedClick()
{
    m_showCompensated = !m_showCompensated;
    // The set must be chosen before the views are told, since they read the cells again through
    // it.
    ChooseCompensation();
    m_model->ValuesChanged();
    UpdateContents();
}

void Tdatacoreform::ClearDisplayFlags()
{
    // The chosen identifier may stay as it is: ShownCompensation tests this flag first, so cells
    // read as raw values at once.
    m_showCompensated = false;
}

void Tdatacoreform::SetSelection(const QList<int> &columns, const QRect &block)
{
    m_selectedColumns = columns;
    m_selectedBlock = block;
}

QStringList Tdatacoreform::SelectionLines() const
{
    TGridSelectionSource source;
    source.rowCount = m_rowCount;
    source.columnCount = m_colCount;
    source.selectedColumns = m_selectedColumns;
    source.block = m_selectedBlock;
    source.columnVisible = [](int) { return true; };
    // The selection code asks for a heading with a negative row and counts data rows from 0, so
    // its row 0 is grid row 1.
    source.cell = [this](int column, int row) { return row < 0 ? Heading(column) : CellText(column, row + 1); };
    QStringList lines;
    GridSelectionToLines(source, true, &lines);
    return lines;
}

void Tdatacoreform::GetSelectedObjects(TSelectedObjects &list)
{
    // Cleared first, so that a grid without a selection leaves no objects of an earlier caller in
    // the list.
    list.clear();
    if (m_selectedColumns.isEmpty() && !m_selectedBlock.isValid())
        return;
    m_selectionLines.Lines = SelectionLines();
    if (m_selectionLines.Lines.isEmpty())
        return;
    // The list gets a pointer to the grid's own object, not a copy: it must not outlive the grid,
    // and the next call with a selection replaces its lines.
    list.append(&m_selectionLines);
}

// ---- zoom, rebuild and the picture -------------------------------------------------------------

void Tdatacoreform::Setzoom(int32_t percent)
{
    // Integer arithmetic truncating towards zero; a font of size 0 would fall back to the
    // default size, so the smallest is 1.
    m_fontSize = qMax(1, int(qint64(percent) * kFontSize / 100));
    m_columnWidth = int(qint64(percent) * kColumnWidth / 100);
    // GridFont reads m_fontSize, so the size has to be set before this. The text height is a lower
    // limit for the row height, used when the scaled height would be too small for the digits.
    const int textHeight = QFontMetrics(GridFont(), &MeasureDevice()).boundingRect(QStringLiteral("000")).height();
    m_rowHeight = qMax(int(qint64(percent) * kRowHeight / 100), textHeight);
    Tfcscoreform::Setzoom(percent);
    SetDirty(true);
}

// Sets the row count to the number of events, or for MODE "U" to the channel count where that is
// usable. With 1024 events held, a P1R of 256 gives 256 rows; a P1R of 4096, or one that is not a
// number, leaves the event count.
void Tdatacoreform::ComputeRows()
{
    Tfcs *file = Fcs();
    if (!file) {
        m_rowCount = 0;
        return;
    }
    m_rowCount = file->EventCount;
    if (file->GetKeywordValue(QStringLiteral("MODE")).trimmed() == QLatin1String("U")) {
        // A file of one-parameter histograms: its channels are the rows, as many as P1R says
        // when that is a count the reader stored.
        bool ok = false;
        const qint64 channels = file->GetKeywordValue(QStringLiteral("P1R")).trimmed().toLongLong(&ok);
        if (ok && channels >= 1 && channels <= file->Values.Events())
            m_rowCount = int32_t(channels);
    }
}

void Tdatacoreform::RebuildContents()
{
    Tfcscoreform::RebuildContents();
    Tfcs *file = Fcs();
    m_headings.clear();
    // One more than the parameters, for the row number in column 0; without a file there are no
    // columns at all.
    m_colCount = file ? file->ParamCount + 1 : 0;
    if (file) {
        m_headings << kCellHeading;
        for (int p = 1; p <= file->ParamCount; ++p) {
            // A parameter for which no title can be derived still gets a heading, such as
            // "Parameter 3", so that headings and columns stay in step.
            QString title = deriveParameterTitle(file, p, UserOptions(), m_labelSets);
            if (title.isEmpty())
                title = QStringLiteral("Parameter ") + QString::number(p);
            m_headings << title;
        }
    }
    ComputeRows();
    ChooseCompensation();
    // The new file may be shorter: top row 900 in a file of 200 rows becomes 200. The row count
    // must be known by now.
    m_topRow = qBound<int32_t>(1, m_topRow, qMax<int32_t>(1, m_rowCount));
    // Comes last, because views may ask for counts, headings and cells as soon as the reset ends.
    m_model->Reset();
}

void Tdatacoreform::RefreshView()
{
    Tfcscoreform::RefreshView();
    m_model->ValuesChanged();
    SetDirty(true);
}

void Tdatacoreform::DrawToMetafile(QPainter &painter, TDrawParam)
{
    const int width = Width();
    const int height = Height();
    painter.save();
    painter.setClipRect(QRect(0, 0, width, height));
    painter.fillRect(QRect(0, 0, width, height), Qt::white);
    // Without a file the picture stays plain white. The size tests also protect the divisions by
    // column width and row height below.
    if (m_colCount == 0 || m_columnWidth <= 0 || m_rowHeight <= 0) {
        painter.restore();
        return;
    }
    // At 96 pixels and 72 points to the inch, a font of 9 points becomes 12 pixels high.
    QFont font = GridFont();
    // Sizes in the picture's own pixels, whatever device plays it.
    font.setPixelSize(qMax(1, qRound(m_fontSize * 96.0 / 72.0)));
    painter.setFont(font);
    const QColor fixedColour(0xF0, 0xF0, 0xF0);
    const QColor lineColour(0xC0, 0xC0, 0xC0);
    // The extra column is the one cut off at the right edge: a width of 250 with columns of 100
    // gives 3. The clip rectangle trims what reaches beyond the picture.
    const int columns = qMin<qint64>(m_colCount, width / m_columnWidth + 1);
    // Counts the rows from the top row to the last, both included: 100 rows with top row 98 leave
    // 3. An empty grid gives 0 - 1 + 1 = 0, so only the headings are drawn.
    const int rows = int(qMin<qint64>(qint64(m_rowCount) - m_topRow + 1, height / m_rowHeight + 1));
    const auto cellRect = [this](int column, int line) {
        return QRect(column * m_columnWidth, line * m_rowHeight, m_columnWidth, m_rowHeight);
    };
    // The heading row and the fixed "Cell #" column.
    painter.fillRect(QRect(0, 0, width, m_rowHeight), fixedColour);
    painter.fillRect(QRect(0, 0, m_columnWidth, height), fixedColour);
    painter.setPen(Qt::black);
    for (int c = 0; c < columns; ++c)
        painter.drawText(cellRect(c, 0).adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         m_headings.value(c));
    for (int r = 0; r < rows; ++r) {
        const int32_t row = m_topRow + r;
        for (int c = 0; c < columns; ++c)
            painter.drawText(cellRect(c, r + 1).adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             CellText(c, row));
    }
    painter.setPen(lineColour);
    // The lines stop at the last drawn column and row when the grid is smaller than the picture.
    // The heading is the one extra row in the height.
    const int linesRight = qMin(width, columns * m_columnWidth);
    const int linesBottom = qMin(height, (rows + 1) * m_rowHeight);
    // Each line lies on the last pixel of its cell: with columns of 100 they are at 99, 199 and so
    // on.
    for (int c = 1; c <= columns; ++c)
        painter.drawLine(c * m_columnWidth - 1, 0, c * m_columnWidth - 1, linesBottom);
    for (int r = 1; r <= rows + 1; ++r)
        painter.drawLine(0, r * m_rowHeight - 1, linesRight, r * m_rowHeight - 1);
    painter.restore();
}

// ---- loading and release ---------------------------------------------------------------------

void Tdatacoreform::AfterLoading(bool)
{
    IBaseLayout *layout = GetNewChild();
    if (!layout)
        return;
    SetFcsManager(layout->GetFcsManager());
    m_labelSets = layout->GetParamLabelSets();
    // User options and a compensation manager set earlier are kept, whereas the file manager and
    // label sets are taken from the layout each time.
    if (!UserOptions())
        SetUserOptions(layout->GetUserOptions());
    if (!m_compensation)
        m_compensation = layout->GetCompensationManager();
    ILayoutWithFcsFiles *files = LayoutFilesOf(layout);
    const QString name = FileName();
    if (files && !name.isEmpty()) {
        // The layout counts one more user of the file; a file already bound stays bound.
        if (Tfcs *opened = files->OpenFcs(name, TfcsManager::kFcs); opened && !Fcs())
            SetFcs(opened);
    }
    UpdateContents();
}

// Returns false when the question about saving the file does not allow the grid to be hidden.
// Without a question to ask, or without a file, hiding is allowed, but a layout that cannot hold
// data files raises an Exception in either case.
bool Tdatacoreform::ContaineeHide(bool ask, TundoCollection *)
{
    ILayoutWithFcsFiles *files = LayoutFilesOf(GetNewChild());
    if (!files)
        throw Exception(QStringLiteral("Layout does not support FCS Files in tDataCoreForm.changemyfcs"));
    if (!ask || FcsID() < 0)
        return true;
    bool yesToAll = false, notSaved = false;
    return files->QuerySaveFcsById(FcsID(), false, TQuerySaveButtons::YesNoCancel, yesToAll, notSaved);
}

void Tdatacoreform::OnBroadcastMsg(tBroadcastMsg &message)
{
    Tfcscoreform::OnBroadcastMsg(message);
    if (message.Kind == tBroadcastMsg::kCompensationChanged) {
        // The stored identifier may no longer match the user's choice, for instance after another
        // default set was chosen, so it is worked out again before the cells are read.
        ChooseCompensation();
        m_model->ValuesChanged();
        UpdateContents();
    }
}

// ---- the file --------------------------------------------------------------------------------

bool Tdatacoreform::changemyfcs(const QString &fileName, int, TundoCollection *undo)
{
    return ChangeFile(fileName, undo, true);
}

bool Tdatacoreform::ChangeFcsByID(int32_t fcsID, int, TundoCollection *undo)
{
    // ChangeFile works by name, so the identifier is resolved first; one without a name changes
    // nothing.
    const QString name = FileNameOfId(GetNewChild(), fcsID);
    if (name.isEmpty())
        return false;
    return ChangeFile(name, undo, true);
}

// Returns true only when the grid has taken the new file; the same file, a failed opening or a
// refused save question gives false. The undo argument may be null, an item that the caller owns
// and this method fills, or a collection that receives a new item.
bool Tdatacoreform::ChangeFile(const QString &fileName, TUndoableItem *undo, bool update)
{
    IBaseLayout *layout = GetNewChild();
    ILayoutWithFcsFiles *files = LayoutFilesOf(layout);
    if (!files)
        throw Exception(QStringLiteral("Layout does not support FCS Files in tDataCoreForm.changemyfcs"));
    if (Fcs() && fileName == Fcs()->FileName)
        return false;
    TUndoFcsCoreFormFcsChange *item = dynamic_cast<TUndoFcsCoreFormFcsChange *>(undo);
    auto *collection = dynamic_cast<TundoCollection *>(undo);
    // Tested before the new file is opened, so that the throw leaves no reference behind.
    if (undo && !item && !collection)
        throw Exception(QStringLiteral("Invalid undoItem type passed to TDataFcsCoreForm.changemyfcs"));
    // Opening comes before any question about the old file, so a file that cannot be opened leaves
    // the grid as it was.
    Tfcs *fresh = OpenPlotFile(files, fileName);
    if (!fresh)
        return false;
    TfcsManager *manager = layout->GetFcsManager();
    const int32_t oldID = FcsID();
    // Only a file that the manager still finds can be saved, closed or kept for undo; otherwise
    // the undo item records -1.
    const bool oldKnown = oldID >= 0 && manager && manager->FcsOfId(oldID);
    if (oldKnown) {
        bool yesToAll = false, notSaved = false;
        if (!files->QuerySaveFcsById(oldID, false, TQuerySaveButtons::YesNoCancel, yesToAll, notSaved)) {
            // The change is called off, so the reference gained by opening the new file is given
            // back.
            if (manager)
                files->CloseFcsById(manager->IdOfFcs(fresh), false);
            return false;
        }
    }
    if (undo) {
        std::unique_ptr<TUndoFcsCoreFormFcsChange> own;
        if (!item) {
            own = std::make_unique<TUndoFcsCoreFormFcsChange>();
            item = own.get();
        }
        item->SetOnLayout(layout);
        item->SetGrid(this);
        // Must run before SetFcs below, while the old file is still the one bound to the grid.
        item->StoreOldFile(oldKnown ? oldID : -1);
        // Only an item made here goes into the collection; one passed in stays with its caller.
        if (own)
            collection->Items.AddItem(std::move(own));
    }
    if (!undo && oldKnown)
        // With an undo item the grid's reference passes to the item, which keeps the file
        // loaded until it is undone or discarded.
        files->CloseFcsById(oldID, false);
    SetFcs(fresh);
    if (update)
        UpdateContents();
    return true;
}

int Tdatacoreform::GetDragAction() const
{
    return fldReplace;
}

void Tdatacoreform::ApplyDroppedFiles(const QStringList &names, int, TundoCollection *undo)
{
    if (names.isEmpty())
        return;
    // The grid shows one file, so further dropped names are ignored.
    ChangeFile(names.first(), undo, true);
}

// ---- the pop-up menu, export and Format --------------------------------------------------------

TPopupMenu Tdatacoreform::PopupMenu()
{
    IBaseLayout *layout = GetNewChild();
    if (layout && !UserOptions())
        SetUserOptions(layout->GetUserOptions());
    const QStringList *list = layout ? layout->GetFileList() : nullptr;
    const int step = UserOptions() ? UserOptions()->skipnum : 0;
    // Wraps a layout method as a menu action. The action copies the layout pointer and the method,
    // so it can run after this function has returned, and without a layout it does nothing.
    const auto command = [layout](void (IBaseLayout::*run)()) {
        return [layout, run] {
            if (layout)
                (layout->*run)();
        };
    };
    TPopupMenu menu;
    menu << TPopupEntry{QStringLiteral("Format"), false, HasSizeFormatDialog(), true, [this] { mniFormatClick(); }, {}};
    menu << TPopupEntry{QStringLiteral("Add Parameter"), false, true, false, {}, {}};
    menu << TPopupEntry{QStringLiteral("Delete Parameter"), false, true, false, {}, {}};
    // Enabled under the same two conditions that ExportParameter1Click tests before it exports.
    menu << TPopupEntry{QStringLiteral("Export Parameter(s)"), false, Fcs() && dynamic_cast<tnewchild *>(layout), true,
                        [this] { ExportParameter1Click(); }, {}};
    menu << TPopupEntry{QStringLiteral("Show Compensated Values"), m_showCompensated, true, true,
                        [this] { mniShowCompensatedClick(); }, {}};
    menu << TPopupEntry{};
    menu << TPopupEntry{QStringLiteral("Next (Alt+Right)"), false, list && HasNextFiles(*list, step, false), true,
                        command(&IBaseLayout::NextFileOnSelected), {}};
    menu << TPopupEntry{QStringLiteral("Prev (Alt+Left)"), false, list && HasPrevFiles(*list, step, false), true,
                        command(&IBaseLayout::PrevFileOnSelected), {}};
    menu << TPopupEntry{QStringLiteral("Change File"), false, layout != nullptr, true,
                        command(&IBaseLayout::mniFcsChangeClick), {}};
    return menu;
}

void Tdatacoreform::ExportParameter1Click()
{
    auto *layout = dynamic_cast<tnewchild *>(GetNewChild());
    if (!layout || !Fcs())
        return;
    const tintlist parameters = ExportedParameters();
    // Null, and not an empty list, tells the layout that no parameter column is selected.
    layout->ExportFcsData(parameters.Count() > 0 ? &parameters : nullptr);
}

// Column 0, the row number, is left out. The upper limit matters because a selection can remain
// from an earlier file with more parameters: column 9 is dropped for a file of 6.
tintlist Tdatacoreform::ExportedParameters() const
{
    tintlist parameters;
    if (!Fcs())
        return parameters;
    // Column c shows parameter c.
    for (int column : std::as_const(m_selectedColumns))
        if (column >= 1 && column <= Fcs()->ParamCount)
            parameters.AddInt(column);
    return parameters;
}

// Returns true only when the dialog was accepted and its options were applied. Previews change the
// real container while the dialog is open, so the options from before are kept aside to be put
// back.
bool Tdatacoreform::mniFormatClick()
{
    std::unique_ptr<ISizeFormatDialog> dialog = MakeSizeFormatDialog(ct_dataCoreForm);
    IContainer *container = GetContainer();
    if (!dialog || !container)
        return false;
    dialog->UnzoomedWidth = GetOrigWidth();
    dialog->UnzoomedHeight = GetOrigHeight();
    dialog->Zoom = Getzoom();
    dialog->Width = Width();
    dialog->Height = Height();
    dialog->ContainerOptions = std::make_unique<TContainerOptions>();
    dialog->ContainerOptions->Assign(container->GetContainerOptions());
    TContainerOptions kept;
    kept.Assign(container->GetContainerOptions());
    const ISizeFormatDialog *shown = dialog.get();
    m_previewed = false;
    dialog->FormatPreview = [this, container, shown] {
        container->SetContainerOptions(*shown->ContainerOptions);
        m_previewed = true;
    };
    bool ok = false;
    try {
        ok = dialog->Execute();
    } catch (...) {
        // A dialog that fails after a preview must not leave the previewed options in the
        // container.
        if (m_previewed)
            container->SetContainerOptions(kept);
        m_previewed = false;
        throw;
    }
    // The earlier options return even after acceptance, so that the undo item below is given the
    // container in its state before the dialog; the accepted options are set after that.
    if (m_previewed || ok)
        container->SetContainerOptions(kept);
    m_previewed = false;
    if (!ok)
        return false;
    auto item = std::make_unique<tUndoDataFormFormatChange>();
    item->SetContainer(container->GetContainerControl());
    container->SetContainerOptions(*dialog->ContainerOptions);
    IBaseLayout *layout = GetNewChild();
    // Without an undo manager the item is discarded at the end of this method, and the new options
    // still apply.
    if (TUndoManager *manager = layout ? layout->GetUndoManager() : nullptr)
        manager->AddItem(std::move(item));
    UpdateContents();
    return true;
}
