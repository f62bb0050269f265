#pragma once

// Base of the statistics tables on a page: the histogram table (overlays x markers), the
// region and the quadrant tables of a 2D plot. A table shows values of the layout's
// statistics cache in a grid it owns and paints; it computes nothing. It belongs to one plot,
// found by internal identifier, which pushes into it what the table lists.
//
// Component stream after the form's: ForPlotID, DisplayStatsOptions (statFont, autosize,
// AllowStatsToggle), the kind's own properties, then the binary extras "MyColWidths" and
// "MyRowheights": Int32 version (2), Int32 count, count Int32 pixel sizes, little-endian.

#include "document/container_key.h"
#include "document/core_form.h"
#include "document/in_place_selection.h"
#include "document/page_object_roles.h"
#include "foundation/options/display_stats_options.h"
#include "foundation/undo.h"
#include "document/popup_menu_model.h"
#include "pageobjects/stats_format_dialog.h"
#include "pageobjects/stats_grid.h"

#include <QImage>
#include <functional>
#include <memory>

class QFont;
class QMimeData;
class TStatsItemManager;
class TUserOptions;
class tgatemanager;
class Tplotcoreform;
class TImageCoreObject;
class TUndoStatsOptionsChange;

class TStatsCoreForm : public Tcoreform, public IStatsFormOfPlot, public IPopupMenuSource, public IInPlaceSelection
{
    Q_OBJECT

public:
    explicit TStatsCoreForm(uint8_t classCode);
    ~TStatsCoreForm() override;

    // The plot the table belongs to; -1 for none.
    int32_t ForPlotID = -1;
    int32_t GetForPlotId() const override { return ForPlotID; }

    TStatsGrid &Grid() { return m_grid; }
    const TStatsGrid &Grid() const { return m_grid; }

    // ---- links set by the plot -----------------------------------------------------------
    void SetForPlot(const Tplotcoreform &plot);
    // Raises "Invalid control found in tStatsCoreForm.getForPlot" when ForPlotID names no
    // plot of the layout.
    Tplotcoreform &getForPlot() const;
    // The plot, or nullptr when it is gone: rebuilding and painting go on without it.
    Tplotcoreform *FindForPlot() const;
    void SetGateManager(tgatemanager *gates);
    tgatemanager *GateManager() const { return m_gates; }
    bool GateManagerSet() const { return m_gatesSet; }
    // Copies the options; copystatsheader decides the heading line of copied text.
    virtual void SetStatsUserOptions(const TUserOptions &options);
    const TUserOptions &StatsUserOptions() const { return *m_userOptionsCopy; }
    TStatsItemManager *StatsCache = nullptr;
    using THideCallback = std::function<void(TStatsCoreForm &table)>;
    THideCallback OnHide;

    // ---- display options -----------------------------------------------------------------
    const tDisplayStatsOptions &DisplayStatsOptions() const { return m_display; }
    // The grid's fonts follow statFont at the zoomed size.
    void SetDisplayStatsOptions(const tDisplayStatsOptions &options);
    // statFont's size x zoom / 100, halves to the even neighbour.
    int ZoomedFontSize() const;
    // statFont at the zoomed size: what cells and headings are drawn and measured with.
    QFont GridFont() const;
    void Setzoom(int32_t percent) override;

    // ---- virtual operations of the kinds -------------------------------------------------
    // Shows and hides the columns from the kind's options.
    virtual void UpdateColumns() {}
    // With autosize on, neither columns nor rows can be resized by the user; with it off,
    // single columns and all rows together.
    virtual void ApplyResizeMode();
    bool CanResizeColumns() const { return m_canResize; }
    bool CanResizeRows() const { return m_canResize; }

    // ---- sizing --------------------------------------------------------------------------
    // Sizes columns to their widest piece of heading or cell + 10, rows to their highest cell
    // + 5, and the container to the grid (W + 4 by H + 20; without a container the form,
    // W + 30 by H + 20). Runs only when autosize is on or recordUndo is set, and only with
    // rows. With recordUndo one "Autosize stats columns and window" is recorded on a layout.
    void AutosizeGrid(bool recordUndo);
    bool IsAutosizing() const { return m_display.autosize; }
    void AutosizeWithUndo() { AutosizeGrid(true); }
    // What the container asks: whether the table sizes itself, and to size it now with undo.
    bool IsAutoSized() const override { return IsAutosizing(); }
    void AutoSizeNow() override { AutosizeWithUndo(); }

    // ---- painting and copying ------------------------------------------------------------
    // Paints the grid into a device of the form's size, clipped right of the row bar.
    void PaintGrid(QPainter &painter) const;
    // The table as a bitmap: a table copies a picture of its pixels, never a metafile.
    QImage GridBitmap() const override;
    // The selected cells as TAB lines, with a heading line when copystatsheader is on.
    QStringList SelectedLines() const override;

    // ---- the mouse, forwarded while the container is active in place ---------------------
    // A press on a heading selects its column (Shift extends from the last one), a press on
    // a cell starts a block that the release at another cell completes. While the user may
    // resize (autosize off), a press on a column's right border sizes that column to the
    // release, and one on a row's lower border every row. Form coordinates.
    static constexpr int kBorderGrip = 2;
    // The visible column whose right border, or the row whose lower border, lies within the
    // grip of the point; -1 for none.
    int ColumnBorderAt(int x, int y) const;
    int RowBorderAt(int x, int y) const;
    // A press on selected cells drags them: the data name only the table's layout and its
    // internal identifier; the receiver reads the selected cells from the table itself.
    inline static const QString kSelectionDragFormat = QStringLiteral("application/x-cytoquill-stats-selection");
    std::unique_ptr<QMimeData> SelectionDragData() const;
    // False when the data are not a table's selection.
    static bool ReadSelectionDragData(const QMimeData &data, IBaseLayout *&layout, int32_t &tableId);
    void ContaineeMouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                            int y) override;
    void ContaineeMouseUp(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                          int y) override;

    // ---- the pop-up menu and Format ------------------------------------------------------
    bool GetPopupMenu() const override { return true; }
    // The format dialogs, installed by the windows; nullptr leaves "Format" disabled.
    static void SetFormatDialogFactory(TStatsFormatDialogFactory factory);
    static bool CanFormat();
    // "Format": the dialog gets copies of the options and sizes. OK records the options as
    // they were (on a layout) and applies the dialog's; Cancel after a preview puts the
    // earlier options back (on a layout).
    void mniFormatClick();
    // The dialog's options, container options and display options become the table's.
    virtual void ApplyFormat(const IStatsFormatDialog &dialog);
    // The dialog's Preview.
    virtual void PreviewFormat(const IStatsFormatDialog &dialog) = 0;
    bool Previewed() const { return m_previewed; }

    // ---- IContainedItem ------------------------------------------------------------------
    QString GetSelectedObjectsText() const override { return QStringLiteral("statistics"); }
    // Placed in a container (shown), the resize mode follows autosize.
    void SetContainer(IContainer *container) override;
    bool ContaineeHide(bool ask, TundoCollection *undo) override;
    void RefreshView() override;
    void AfterLoading(bool pasted) override;

    // ---- streaming -----------------------------------------------------------------------
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;
    void DefineProperties(TFiler &filer) override;
    // A stream that fails to read (bad counts of the extras) leaves the table as it was.
    void LoadFromStream(QIODevice &stream) override;

    // ---- the kind's statistics options, for the options' undo items ----------------------
    virtual std::unique_ptr<TOptionRecord> CopyKindOptions() const = 0;
    virtual void RestoreKindOptions(const TOptionRecord &options) = 0;
    // Records the kind's options item before a column command, when the table is in a
    // container on a layout with an undo manager.
    void RecordOptionsUndo();

protected:
    // The options item of the kind, not yet recorded.
    virtual std::unique_ptr<TUndoStatsOptionsChange> NewOptionsUndo() const = 0;
    // The rows held written into the grid again.
    virtual void RefillGrid() = 0;
    // The container the table lies in on a page, or nullptr.
    TImageCoreObject *OwnContainer() const;
    bool m_previewed = false;

    // A pasted table finds its plot, also pasted, on the current page: the first object of
    // that class code whose oldID (its identifier before the copy) is ForPlotID becomes the
    // table's plot, and with resetOldId forgets that old identifier. Without one, ForPlotID
    // stays.
    void RelinkPastedTable(uint8_t plotCode, bool resetOldId);
    // A new table of the same kind, read first to check a stream.
    virtual std::unique_ptr<TStatsCoreForm> CreateBlank() const = 0;
    void DrawToMetafile(QPainter &painter, TDrawParam drawParam) override;

    TStatsGrid m_grid;

private:
    tDisplayStatsOptions m_display;
    std::unique_ptr<IStreamPersistent> m_displayStream;
    std::unique_ptr<TUserOptions> m_userOptionsCopy;
    tgatemanager *m_gates = nullptr;
    bool m_gatesSet = false;
    bool UserCanResize() const;
    // The selection or a size changed by the mouse: the picture is drawn again.
    void SelectionChanged();
    bool m_canResize = true;
    QPoint m_anchor{-1, -1}; // column and row where the last press began
    int m_resizeColumn = -1;  // the column whose border the press gripped
    int m_resizeRow = -1;     // the row whose border the press gripped
    QPoint m_gripPoint;       // where that press was
};

// Undo of a change of a table's options: its kind's statistics options, its display options
// and its container's options as they were.
class TUndoStatsOptionsChange : public TUndoableItem
{
public:
    explicit TUndoStatsOptionsChange(const QString &caption);
    ~TUndoStatsOptionsChange() override;
    tContainerKey Key;
    IBaseLayout *Layout = nullptr;
    std::unique_ptr<TOptionRecord> KindOptions;
    tDisplayStatsOptions Display;
    std::unique_ptr<TContainerOptions> ContainerOptions;
    void Record(TStatsCoreForm &table);
    // Raises when the container is no longer in the layout.
    void Undo() override;
};

class tUndo1DStatsOptionsChange : public TUndoStatsOptionsChange
{
public:
    tUndo1DStatsOptionsChange() : TUndoStatsOptionsChange(QStringLiteral("Change Histogram Statistics Options")) {}
    QString ClassName() const override { return QStringLiteral("tUndo1DStatsOptionsChange"); }
};

class tUndo2dStatsOptionsChange : public TUndoStatsOptionsChange
{
public:
    tUndo2dStatsOptionsChange() : TUndoStatsOptionsChange(QStringLiteral("Change 2D Plot Statistics Options")) {}
    QString ClassName() const override { return QStringLiteral("tUndo2dStatsOptionsChange"); }
};

// Undo of an explicit autosize: the table's column widths and its container's bounds.
class TUndoAutosizeStats : public TUndoableItem
{
public:
    TUndoAutosizeStats() : TUndoableItem(QStringLiteral("Autosize stats columns and window")) {}
    tContainerKey Key;
    IBaseLayout *Layout = nullptr;
    QVector<int> ColWidths;
    TRect OldBounds;
    void Record(TStatsCoreForm &table);
    // Raises when the container is no longer in the layout.
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoAutosizeStats"); }
};
