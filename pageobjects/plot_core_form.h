#pragma once

// Base of every plot on a page (the histogram and the 2D plot): a page object that owns a
// chart, the chart's basic appearance options and the identifier manager of what is drawn on
// the plot, and paints the chart into its cached picture at its present pixel size.
//
// Fonts: the records keep point sizes at zoom 100; the chart gets each size x zoom div 100.
// Positions that the container forwards are in the chart's pixels, so the plotting rectangle
// (GetChartRect) is that of the last layout at the plot's present size.
//
// Component stream: Tcoreform's properties, then "plotOptionsBasic." and
// "InternalIDManager." (owned records), then the subclasses' properties, then the extras
// "SupportHelper" (the helper as a nested component, holding the boxes' group identifiers
// as "grpIdManager") and "SpecialControls" (binary: Int32 2, Int32 count, then per text box its class code and its
// container stream) and the subclasses' extras.
//
// The text boxes the user places on the plot live in containers kept by the plot's support
// helper (plot_placed_text_boxes.cpp); "SpecialControls" is the helper's controls stream. A
// plot read without a layout cannot make containers: it keeps the block it read (its count
// checked) and writes it back unchanged, so that saving the plot loses nothing.

#include "document/core_form.h"
#include "document/paste_roles.h"
#include "document/popup_menu_model.h"
#include "document/support_helper.h"
#include "foundation/internal_ids.h"
#include "pageobjects/plotoptions/plot_options_basic.h"

#include <QByteArray>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <memory>

class TUndoableItem;
class TundoCollection;
class TImageCoreObject;
class TPlotRichCoreForm;
class TPlotSupportHelper;
class tMyClassFactory;

namespace chart {
class TChart;
}
class Tfcs;
class TPlotOptionsFcs;
class TParamLabelSetList;

class Tplotcoreform : public Tcoreform, public ISupportHelperOwner, public IPlotTextBoxPasteTarget
{
    Q_OBJECT

public:
    explicit Tplotcoreform(uint8_t classCode);
    ~Tplotcoreform() override;

    chart::TChart &Chart() { return *m_chart; }
    const chart::TChart &Chart() const { return *m_chart; }

    // Published. Change it through SetplotOptionsBasic so that the chart follows.
    TPlotOptionsBasic plotOptionsBasic;
    // Identifiers of what is drawn on the plot (its text boxes). Published.
    tInternalIdManager InternalIDManager;

    // Copies the options; applies them to the chart when updates are allowed, else at the
    // next rebuild; then scales the fonts to the zoom.
    void SetplotOptionsBasic(const TPlotOptionsBasic &options);
    // The layout's label sets (not owned); the plot updates when it may.
    void SetParamLabels(TParamLabelSetList *labelSets);
    TParamLabelSetList *ParamLabels() const { return m_labelSets; }

    // size x zoom div 100, truncated.
    static int ZoomedFontSize(int size, int zoom);
    // The seven chart fonts (titles, axis titles and labels, legend) from the options at the
    // plot's zoom.
    void ScaleFontsToZoom();
    // 1 on the bottom axis title, 2 on the left axis title, else 0 (chart pixels).
    int HitAxisTitle(const TPoint &point) const;
    // The plotting rectangle of the last layout.
    TRect GetChartRect() const;
    // Lays the chart out at the plot's present size without drawing it, so that pixel
    // positions and labels are those of the next picture.
    void LayoutChart();
    // One title per parameter of the file, as the options derive them.
    QStringList FillParameterList(const Tfcs *file, const TPlotOptionsFcs &options) const;

    // A text box container was added (kind 1) or removed (kind 2).
    virtual void ControlListChanged(QObject *control, int kind);

    // ---- the text boxes placed on the plot (plot_placed_text_boxes.cpp) -------------------
    // The helper that keeps them; the undo items find it through the layout by the plot's
    // identifier.
    TPlotSupportHelper &TextBoxHelper() { return *m_textBoxes; }
    TBaseSupportHelper *GetSupportHelper() override;
    // The table the containers of "SpecialControls" are made with: the container on a plot
    // and the two plot-bound text boxes.
    static const tMyClassFactory &PlotTextBoxFactory();
    void SetNewChild(IBaseLayout *layout) override;
    tInternalIdManager &TextBoxGroupIDs() override;
    // The selected placed box (nullptr when none is).
    TImageCoreObject *SelectedPlacedTextBox() const;
    // The selected placed box's text goes to the text box editor ("Text Change" when the
    // editor accepts); false when no placed box is selected.
    bool EditSelectedPlacedTextBox();
    // The selected placed boxes are removed, last to first, their removals going into
    // collection; false when no placed box is selected.
    bool RemoveSelectedPlacedTextBox(TundoCollection *collection);
    // Ctrl+F with a placed box selected: the box's format dialog. False when none is selected.
    bool FormatSelectedPlacedTextBox();

    // ---- the mouse over the placed boxes (plot_placed_box_gestures.cpp) -------------------
    // A left press on a selected box's frame or on a shown box goes to that box's handles:
    // it selects the box (Shift toggles it), and starts a move, or a resize on a handle. A
    // right press on a box selects it for its pop-up menu. True when the press was the
    // boxes', not the plot's. A left press elsewhere without Shift unselects every box.
    bool PressOnPlacedTextBox(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // While a box is dragged its outline follows the mouse; over a selected box's frame the
    // cursor tells what a press would do. False (cursor untouched) when neither.
    bool MoveOverPlacedTextBoxes(Qt::KeyboardModifiers shift, int x, int y, Qt::CursorShape &cursor);
    // Ends a drag begun on a box: the dragged boxes take their outlines as one undo step
    // ("move", "Resize"). False when no drag was under way.
    bool ReleaseOnPlacedTextBox(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // The pop-up menu of the box the last right press picked ("Edit Text", "Format"); empty
    // when that press picked none.
    TPopupMenu PlacedTextBoxPopupMenu();

    // The rubber bands pulled open on the plot: a new text box (the layout's text-box
    // tool), or the placed boxes to select.
    enum class TPlotBand : uint8_t { None, TextBox, Selection };
    TPlotBand PlotBand() const { return m_band.Kind; }
    // The band's rectangle (right and bottom at the farther corner).
    TRect PlotBandRect() const;

    // Every placed box selected (Select All while the plot is edited in place); the
    // subclasses add their own objects.
    virtual void SelectAllObjects();
    void SelectAllContent() override;
    // The placed boxes in state 3.
    void GetSelectedObjects(TSelectedObjects &list) override;
    // The placed boxes in state 3, last to first, removed into undo.
    void deleteSelectedObjects(TundoCollection *undo) override;
    // Leaving in-place editing: no placed box stays selected, and a drag or band under way
    // is dropped.
    void RefreshView() override;
    // How many placed boxes are selected.
    int SelectedPlacedTextBoxCount() const;
    // A new placed box of the plot's own kind (createTextBox of the subclasses).
    virtual TImageCoreObject *CreatePlacedTextBox(const TRect &rect, bool select, TUndoableItem *undo) = 0;

    void Setzoom(int32_t percent) override;
    void AfterLoading(bool pasted) override;
    void BeginLoading() override;
    void EndLoading(bool pasted) override;
    void BeginRebuild() override;
    // From another plot: the base's part, the force-recalculation flag and the basic options.
    // Anything else raises "Invalid type passed to TPlotCoreform.assign".
    void assign(const QObject &source) override;
    // The base's part, then the plot is recalculated at its next rebuild.
    void AssignLegacy(const THistForm &form) override;

    // Reads the stream into a fresh plot of this class first: a stream that fails leaves this
    // plot as it was; one that reads is then read into this plot.
    void LoadFromStream(QIODevice &stream) override;
    void WriteProperties(TWriter &writer) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;
    void DefineProperties(TFiler &filer) override;

protected:
    // A plot of the same class with nothing read into it (for the checked load).
    virtual std::unique_ptr<Tplotcoreform> CreateBlank() const = 0;
    // Empties what a stream appends to (overlays, lists) before it is read into this plot.
    virtual void ClearStreamedContent();

    void DrawToMetafile(QPainter &painter, TDrawParam drawParam) override;
    // The chart's drawing steps: after walls, grid and axes, before the series; after
    // everything. The base keeps the text boxes in place over the plotting rectangle.
    virtual void BeforeDrawSeries(QPainter &painter);
    virtual void AfterDraw(QPainter &painter) {}
    // The plot's own text boxes (labels, quadrant statistics), painted over the chart.
    virtual void PaintTextBoxes(QPainter &painter) {}
    // The placed text boxes over everything else, the first in the helper's order on top;
    // on the screen (no draw parameter) a selected one gets a dotted frame.
    void PaintPlacedTextBoxes(QPainter &painter, TDrawParam drawParam);

    // A new placed text box: box goes into a new container on the plot at rect (an empty
    // rectangle becomes (5, 5, 20, 20), a zero width or height grows by 10), clear and
    // transparent, with a new identifier from InternalIDManager, selected (state 3) when
    // asked, every other placed box unselected. undo: nullptr, a tUndoInsertControlOnPlot
    // or a TundoCollection (which receives one); anything else raises wrongUndoMessage
    // before anything changes.
    TImageCoreObject *PlaceTextBox(std::unique_ptr<TPlotRichCoreForm> box, TRect rect, bool select,
                                   TUndoableItem *undo, const QString &wrongUndoMessage);
    // Where a copied container goes on this plot: its fractions of the plotting rectangle.
    // (A container read from the clipboard was placed on the page it was read for, so its
    // bounds are the page's.)
    TRect PastedTextBoxRect(const TImageCoreObject &control);
    // A copy of a pasted container at its bounds (made by create), shown and selected; the
    // given container stays the caller's.
    TImageCoreObject *PlaceTextBoxCopy(TImageCoreObject &control, TImageCoreObject *created);
    // Records the item with the layout's undo manager (nothing without a layout).
    void RecordUndo(std::unique_ptr<TUndoableItem> item);

    // The rubber bands: started at a press, following the mouse (true while one is drawn)
    // and ended at the release (true when one ended). A text-box band makes a selected box
    // in the band as one "Insert Object on Plot" step and tells the layout that its tool was
    // used; a selection band selects the boxes inside it. Escape ends either without effect
    // (a text-box band still gives the tool back).
    void StartPlotBand(TPlotBand kind, const QPoint &point);
    bool DragPlotBand(const QPoint &point);
    bool EndPlotBand(const QPoint &point);
    bool CancelPlotBand();
    // True when the layout's insert tool is the text-box tool.
    bool TextBoxToolArmed() const;
    // Over the cached picture while the plot is edited in place: the frames and handles of
    // the selected boxes, the outlines of the boxes being dragged and the rubber band.
    void PaintPlacedBoxFeedback(QPainter &painter) const;

    // The collection a key's work goes into: undo itself (which must be a collection), or
    // a new plot collection put in own, which the caller records when it holds items.
    TundoCollection *KeyUndoCollection(TUndoableItem *undo, std::unique_ptr<TundoCollection> &own);
    // Delete: the selected plot objects go as one "Delete Plot Objects" step.
    void DeleteSelectedAsOneStep(TundoCollection *collection);

    bool ForceRecalculation() const { return m_forceRecalc; }
    void SetForceRecalculation(bool value) { m_forceRecalc = value; }
    // Applies plotOptionsBasic to the chart and scales its fonts.
    void ApplyBasicOptions();

private:
    std::unique_ptr<chart::TChart> m_chart;
    std::unique_ptr<IStreamPersistent> m_basicOptionsStream;
    TParamLabelSetList *m_labelSets = nullptr;
    TRect m_lastChartRect;
    bool m_forceRecalc = false;
    bool m_optionsPending = false;
    void ReadSpecialControls(QIODevice &device);
    void WriteSpecialControls(QIODevice &device);
    void ClearPlacedTextBoxes();

    // Every placed box takes its place from its fractions of the plotting rectangle; the
    // first layout only measures them.
    void PlaceBoxesInChartRect(const TRect &previous);
    // The plotting rectangle the boxes are measured in (the chart laid out when it was not).
    TRect PlacedBoxArea();
    void PlacedBoxesChanged();
    // A box added to the helper is drawn for this plot.
    void PlacedBoxAdded(QObject *control);
    TImageCoreObject *PlacedBoxAt(const QPoint &point) const;
    // The plot-bound text box a container holds, or nullptr.
    static TPlotRichCoreForm *BoxIn(TImageCoreObject *container);
    TImageCoreObject *SelectedFrameAt(const QPoint &point) const;

    std::unique_ptr<TPlotSupportHelper> m_textBoxes;
    bool m_paintingBoxes = false;
    bool m_placingBoxes = false;
    // The box whose handles take the drag under way, and the box of the last right press.
    QPointer<TImageCoreObject> m_grabbedBox;
    QPointer<TImageCoreObject> m_popupBox;
    struct TBandState
    {
        TPlotBand Kind = TPlotBand::None;
        QPoint From, To;
    } m_band;
    // Without a layout: the block as last read, written back unchanged.
    QByteArray m_specialControls;
};
