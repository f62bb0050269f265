// Drawing new gates on a 2D plot and editing the shown ones with the mouse.
//
// Presses, moves and releases arrive in order, so each handler only looks at the edit state.
// Rubber shapes and drag outlines are state, painted by PaintInPlaceFeedback over the cached
// picture; the picture itself is rebuilt only when a gate really changed.

#include "analysis/gates/gate_manager.h"
#include "analysis/gates/gate_undo.h"
#include "document/container.h"
#include "document/layout_document.h"
#include "document/undo_plot_collection.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/plot_undo.h"
#include "platform/chart/chart.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QPainter>
#include <QPicture>
#include <cmath>

namespace
{
const QColor kFeedbackGrey(0x80, 0x80, 0x80);

// A plot of fewer than 256 bins reaches the 256 x 256 gate space by a left shift.
int GateSpaceShift(int32_t resolution)
{
    // The shift is the number of doublings from the plot's bins to 256. With 64 bins it is 2, so
    // bin 63 becomes 252 and neighbouring bins lie 4 apart. A resolution not listed here, 256
    // among them, is left unshifted.
    switch (resolution) {
    case 32: return 3;
    case 64: return 2;
    case 128: return 1;
    default: return 0;
    }
}

// Relies on the declaration order of tgatetype. A kind inserted between these two would be given a
// gate number by PressWhileIdle, although PressWhileDrawing has no case for it.
bool IsDrawnKind(tgatetype kind) { return kind >= gt_rectangle && kind <= gt_freeform; }
// These kinds are edited as a list of corners in Edited. The others are edited through the two
// corners RubberA and RubberB.
bool IsPointKind(tgatetype kind) { return kind == gt_polygon || kind == gt_freeform; }

// Screen rectangles exclude their right and bottom edges.
bool InRect(const TRect &r, const QPoint &p)
{
    // Without the exclusive edges, two rectangles that touch would both claim the shared pixel.
    return p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom;
}

QPoint ClampTo(const TRect &r, const QPoint &p)
{
    // Right - 1 and Bottom - 1 are the last pixels InRect accepts. The inner std::max matters for
    // an empty rectangle: with Left and Right both 10 the upper bound would be 9, and std::clamp
    // is undefined when its upper bound lies below the lower one.
    return {std::clamp(p.x(), r.Left, std::max(r.Left, r.Right - 1)), std::clamp(p.y(), r.Top, std::max(r.Top, r.Bottom - 1))};
}

// For a first corner at (100, 100) the square covers pixels 96 to 103 both ways. The press test
// and the painted marker both use this rectangle, so what the user sees is what closes the
// polygon.
QRect StartSquare(const QPoint &p) { return QRect(p.x() - 4, p.y() - 4, 8, 8); }

t1Dtpointarr ToPointArray(const QVector<QPoint> &points)
{
    t1Dtpointarr out;
    out.reserve(points.size());
    for (const QPoint &p : points)
        out.append(TPoint{p.x(), p.y()});
    return out;
}

// Polygons need three different corners; fewer would store a gate that holds no event.
int DistinctPointCount(const QVector<QPoint> &points)
{
    // Compares screen pixels, before any conversion to bins. Corners A, B, A count as two. The
    // search is linear for each point, so the cost grows with the square of a freeform stroke's
    // length.
    QVector<QPoint> seen;
    for (const QPoint &p : points)
        if (!seen.contains(p))
            seen.append(p);
    return int(seen.size());
}
} // namespace

// ---- the pipeline from pixels to the gate space ----------------------------------------------

QPoint TPlot2dFcsCoreForm::ToGateSpace(const QPoint &pixel) const
{
    // The pixel becomes an axis value, then the nearest bin, then a position in the 256 x 256 gate
    // space. On a 64-bin plot a value of 70.3 is clamped to bin 63 and shifted by 2 to 252.
    const chart::TChart &c = Chart();
    const int32_t top = restodisp() - 1;
    const auto toBin = [top](double value) {
        // A NaN would pass through std::clamp, and converting it to int is undefined. Infinities
        // also end at bin 0 here instead of being clamped to the nearer end.
        if (!std::isfinite(value))
            return 0;
        return int(std::clamp(std::nearbyint(value), 0.0, double(top)));
    };
    const int s = GateSpaceShift(restodisp());
    return {toBin(c.BottomAxis.CalcPosPoint(pixel.x())) << s, toBin(c.LeftAxis.CalcPosPoint(pixel.y())) << s};
}

bool TPlot2dFcsCoreForm::AxisIsLog(int axis) const
{
    // Axis 0 is x; every other value is taken as y.
    const Tscale scale = axis == 0 ? plotOptionsFcs.xscale() : plotOptionsFcs.yscale();
    return scale == scl_log4 || scale == scl_log3;
}

void TPlot2dFcsCoreForm::GateParameters(int32_t &x, int32_t &y) const
{
    // Parameters 1 and 2 stand in when the plot has no FCS overlay, so both outputs are set on
    // every path.
    x = 1;
    y = 2;
    if (const T2DFcsOverlay *first = FirstFcsOverlay()) {
        x = first->GetxParm();
        y = first->Getyparm();
    }
}

// ---- helpers ----------------------------------------------------------------------------------

tgatetype TPlot2dFcsCoreForm::ActiveTool() const
{
    // A non-zero tool in the layout takes precedence over the plot's own tool. The byte is cast
    // unchanged, so the layout has to use the ordinals of tgatetype.
    if (auto *tools = QueryLayoutInterface<ILayoutToolState>(GetNewChild()); tools && tools->GetToolStateByte() != 0)
        return tgatetype(tools->GetToolStateByte());
    return m_edit.OwnTool;
}

// The holders come from the last painting; a change not yet painted is painted first so that
// a press tests what the user will see.
void TPlot2dFcsCoreForm::EnsureHolders()
{
    // The local picture is thrown away; getMetafile is called because painting also renews
    // m_holders. Hit tests that skipped this could work on the gate positions of an earlier
    // picture.
    if (GetRebuildFlag() || GetDirty()) {
        QPicture picture;
        getMetafile(picture, nullptr);
    }
}

// The picture is drawn again from the plot's data as it stands; nothing is binned again.
void TPlot2dFcsCoreForm::RepaintPicture()
{
    // While the dirty mark stands, EnsureHolders also paints again before the next hit test.
    SetDirty(true);
    if (IContainer *container = GetContainer())
        container->ContaineeChanged();
}

// Tells the layout that the tool has finished, if it has given a callback, and in either case
// drops the plot's own tool. Drawing state such as DrawingNumber, Points and ToolKind is left to
// the caller.
void TPlot2dFcsCoreForm::NotifyToolDone(QObject *sender, int kind)
{
    if (auto *tools = QueryLayoutInterface<ILayoutToolState>(GetNewChild()))
        if (const TToolStateNotification done = tools->GetToolStateNotification())
            done(sender, kind);
    m_edit.OwnTool = gt_nothing;
}

// A number the manager doesn't know clears the selection instead of leaving one that points
// nowhere. ToolKind has two roles: during drawing it is the tool, and with a selection it is the
// selected gate's kind, which dragging and painting use to choose the shape.
void TPlot2dFcsCoreForm::SelectGate(int32_t number)
{
    const tgatemanager *gates = GateManager();
    const Tgate *gate = gates ? gates->FindGate(number) : nullptr;
    m_edit.SelectedNumber = gate ? number : 0;
    m_edit.ToolKind = gate ? gate->gatetype : gt_nothing;
    m_edit.Moving = m_edit.Resizing = false;
}

// Changes edit state only. A gate being drawn is left alone, and a caller that wants the picture
// redrawn must call RepaintPicture itself.
void TPlot2dFcsCoreForm::DeselectGate()
{
    m_edit.SelectedNumber = 0;
    m_edit.ToolKind = gt_nothing;
    m_edit.Moving = m_edit.Resizing = false;
    m_edit.RubberShown = false;
    m_edit.Handle = m_edit.Vertex = -1;
    m_edit.Cursor = m_edit.SavedCursor;
}

// Until the gate is created its number is known only to the edit state, so giving up needs no undo
// step and no call to the gate manager.
void TPlot2dFcsCoreForm::AbandonDrawing(QObject *sender)
{
    // Kept before ToolKind is cleared, because the notification below must still name the tool
    // that was in use.
    const tgatetype tool = m_edit.ToolKind;
    m_edit.DrawingNumber = 0;
    m_edit.Started = false;
    m_edit.RubberShown = m_edit.RubberEndShown = false;
    m_edit.Points.clear();
    m_edit.ToolKind = gt_nothing;
    m_edit.Cursor = m_edit.SavedCursor;
    NotifyToolDone(sender, tool);
    m_edit.Cursor = Qt::ArrowCursor;
}

// After a gate's geometry changed: every overlay whose formula uses it bins again.
void TPlot2dFcsCoreForm::GatesChangedOnPlot(int32_t number)
{
    // In the colour-dot display the recompute is requested whether or not an overlay's formula
    // uses the gate.
    if (plotOptionsFcs2D.TwoDType == dt_ColorDot)
        SetColorDotRecompute();
    tintlist numbers;
    numbers.AddInt(number);
    UsesAnyGate(numbers, true);
}

// ---- the mouse ----------------------------------------------------------------------------------

void TPlot2dFcsCoreForm::ContaineeMouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                            int x, int y)
{
    if (button == Qt::RightButton) {
        // A right press on a placed box is the box's (its pop-up menu follows).
        PressOnPlacedTextBox(button, shift, x, y);
        return;
    }
    // A band already being pulled open keeps the mouse until its release; a second press must not
    // begin anything else.
    if (PlotBand() != TPlotBand::None)
        return;
    const QPoint p(x, y);
    // Must come before every hit test below, since they read m_holders.
    EnsureHolders();
    // With no gate being drawn and no drawing tool armed, a press on a placed text box is the box's.
    if (m_edit.DrawingNumber == 0 && !IsDrawnKind(ActiveTool()) && ActiveTool() != gt_quadrant &&
        !TextBoxToolArmed() && PressOnPlacedTextBox(button, shift, x, y))
        return;
    // True means the press is used up. False has two outcomes: with a drawing tool armed,
    // PressWhileIdle has just set DrawingNumber, so this same press goes on to PressWhileDrawing
    // as the first corner; with no tool, DrawingNumber is still 0 and the press is tried as a
    // selection.
    if (m_edit.SelectedNumber == 0 && m_edit.DrawingNumber == 0 && !m_quad.Selected && PressWhileIdle(sender, p))
        return;
    if (m_edit.DrawingNumber == 0 || m_quad.Selected) {
        // With nothing selected, a press beside every gate may open the parameter list, and
        // elsewhere starts a selection band (not the press of a double-click that opened the
        // format dialog).
        const bool idle = m_edit.SelectedNumber == 0 && !m_quad.Selected;
        // While a gate or the quadrant is selected, PressOnSelection returns true on every path. A
        // press beside the selection therefore only deselects, and a band can start with the next
        // press at the earliest.
        if (!PressOnSelection(p) && idle && !PressOnAxisTitle(p)) {
            // The mark is used up by one press, so the next one that gets here starts a band
            // again.
            if (m_dblClickOpenedFormat)
                m_dblClickOpenedFormat = false;
            else
                StartPlotBand(TPlotBand::Selection, p);
        }
        return;
    }
    PressWhileDrawing(p);
}

bool TPlot2dFcsCoreForm::PressWhileIdle(QObject *sender, const QPoint &p)
{
    const tgatetype tool = ActiveTool();
    m_edit.ToolKind = tool;
    // A quadrant is placed by a single press and tracked in m_quad, so it takes no gate number and
    // leaves ToolKind empty.
    if (tool == gt_quadrant) {
        m_edit.ToolKind = gt_nothing;
        PlaceQuad(sender, p);
        return true;
    }
    if (!IsDrawnKind(tool)) {
        // The layout's text-box tool pulls open the rectangle of a new box.
        if (!TextBoxToolArmed())
            return false;
        m_edit.ToolKind = gt_nothing;
        // Kept so that the release of the band, or Escape, can put the cursor back.
        m_edit.SavedCursor = m_edit.Cursor;
        StartPlotBand(TPlotBand::TextBox, p);
        return true;
    }
    const tgatemanager *gates = GateManager();
    // Without a gate manager the -1 takes the same way out as having no free number.
    const int32_t number = gates ? gates->FindFirstFreeGateNumber() : -1;
    if (number < 1) {
        // No number left: nothing is drawn and the tool goes back to the pointer.
        m_edit.ToolKind = gt_nothing;
        NotifyToolDone(sender, tool);
        return true;
    }
    m_edit.SavedCursor = m_edit.Cursor;
    m_edit.Cursor = Qt::ArrowCursor;
    // From here on a non-zero DrawingNumber makes the mouse handlers treat events as drawing.
    // Started stays false until PressWhileDrawing has stored the first point, so a move or release
    // without one draws nothing.
    m_edit.DrawingNumber = number;
    m_edit.Started = false;
    return false;
}

// With nothing selected, the press picks the gate or quadrant under it. With a selection, it grabs
// a handle or the body for dragging, or drops the selection. Returns false only when nothing was
// selected and nothing was hit.
bool TPlot2dFcsCoreForm::PressOnSelection(const QPoint &p)
{
    if (m_edit.SelectedNumber == 0 && !m_quad.Selected) {
        // Where gates overlap, the first holder in list order wins.
        for (int i = 0; i < m_holders.Count(); ++i) {
            const tGateRegionHolder &holder = *m_holders.GetItem(i);
            if (!holder.Region.contains(p))
                continue;
            if (holder.Kind == gt_quadrant) {
                // The flag is not looked at here; a press inside the quadrant's region counts as
                // taken whatever PressOnQuad reports.
                bool handled = false;
                PressOnQuad(p, handled);
                return true;
            }
            // Selects only. SelectGate leaves Moving and Resizing false, so dragging the gate
            // takes another press.
            SelectGate(holder.GateNumber);
            m_edit.SavedCursor = m_edit.Cursor;
            return true;
        }
        return false;
    }
    const tgatemanager *gates = GateManager();
    const Tgate *gate = gates ? gates->FindGate(m_edit.SelectedNumber) : nullptr;
    // A selected gate with no holder can't be grabbed; the press then falls through to the
    // deselection at the end.
    const tGateRegionHolder *holder = m_holders.HolderOfGate(m_edit.SelectedNumber);
    if (gate && holder) {
        // Handles are tested as well as the region, since part of a handle can lie outside the
        // gate's body.
        int handle = -1;
        for (int i = 0; i < holder->Handles.size(); ++i)
            if (InRect(holder->Handles[i], p)) {
                handle = i;
                break;
            }
        const bool inside = holder->Region.contains(p);
        // A linked gate follows what it is linked to; on the plot it can only be selected.
        if (gate->IsLinked() && (handle >= 0 || inside))
            return true;
        if (handle >= 0 || inside) {
            // A handle takes precedence over the body, so exactly one of Resizing and Moving is
            // set even where the two overlap.
            m_edit.Resizing = handle >= 0;
            m_edit.Moving = !m_edit.Resizing;
            // Handle numbers a corner of a two-corner shape and Vertex a point of an outline. The
            // one that doesn't apply is set to -1, so an index from an earlier hover can't be used
            // by mistake.
            m_edit.Handle = IsPointKind(holder->Kind) ? -1 : handle;
            m_edit.Vertex = IsPointKind(holder->Kind) ? handle : -1;
            // A marker gate has one parameter. If the plot shows parameter 3 across and 4 up, a
            // marker on 4 differs from the x parameter and is dragged along y.
            m_edit.BandOnY = holder->Kind == gt_marker && FirstFcsOverlay() &&
                             gate->propparmx != FirstFcsOverlay()->GetxParm();
            if (IsPointKind(holder->Kind)) {
                // The drag starts from the painted pixels. The Original copies stay unchanged
                // during it, and each move is worked out from them, so offsets never add up.
                m_edit.Edited = m_edit.OriginalPoints = holder->Points;
            } else if (holder->Points.size() >= 2) {
                m_edit.RubberA = m_edit.OriginalA = holder->Points[0];
                m_edit.RubberB = m_edit.OriginalB = holder->Points[1];
            }
            m_edit.RubberShown = m_edit.Resizing;
            // Set by the first real move. FinishEdit uses it to tell a plain click from a drag.
            m_edit.Started = false;
            m_edit.DownPoint = p;
            return true;
        }
    }
    if (m_quad.Selected) {
        bool handled = false;
        if (PressOnQuad(p, handled))
            return true;
    }
    // The press missed everything that was selected: both kinds of selection are dropped, and the
    // picture is painted again without them.
    DeselectGate();
    ClearQuadSelection();
    RepaintPicture();
    return true;
}

void TPlot2dFcsCoreForm::PressWhileDrawing(const QPoint &p)
{
    switch (m_edit.ToolKind) {
    case gt_rectangle:
    case gt_ellipse:
        // Another press before the release must not replace the first corner.
        if (!m_edit.Started) {
            m_edit.RubberA = m_edit.RubberB = p;
            m_edit.RubberShown = false;
            m_edit.Started = true;
        }
        break;
    case gt_polygon:
        if (!m_edit.Started) {
            // A polygon grows by one corner per press, while the button may be up between presses.
            // The press that closes it is not stored, so the gate gets only the corners set before
            // it.
            m_edit.Points = {p};
            m_edit.RubberEndShown = false;
            m_edit.Started = true;
        } else if (StartSquare(m_edit.Points.front()).contains(p)) {
            // Closing needs three different corners; a smaller polygon goes on being drawn.
            if (DistinctPointCount(m_edit.Points) < 3)
                return;
            // CreateDrawnGate puts its own item into this collection, which is then handed over as
            // one undo step.
            auto item = std::make_unique<TUndoPlotCollection>(QStringLiteral("Undo Add Gate"), this);
            CreateDrawnGate(gt_polygon, item.get());
            RecordUndo(std::move(item));
        } else {
            // The line to the pointer stays hidden until the next move. RubberEnd still holds an
            // older position, and the line would briefly run there from the new corner.
            m_edit.Points.append(p);
            m_edit.RubberEndShown = false;
        }
        break;
    case gt_freeform:
        if (!m_edit.Started) {
            // Only the start is stored here; moves add the rest of the stroke and the release ends
            // it.
            m_edit.Points = {p};
            m_edit.Started = true;
        }
        break;
    default:
        break;
    }
}

void TPlot2dFcsCoreForm::ContaineeMouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    const QPoint p(x, y);
    // An open parameter list takes every move, so nothing below it reacts to the pointer.
    if (m_pickList.Visible) {
        m_pickList.Hot = m_pickList.ItemAt(p);
        return;
    }
    if (DragPlotBand(p))
        return;
    // Placed text boxes may react to the pointer only when no gate is being drawn and neither a
    // gate nor the quadrant is being dragged; otherwise a drag would stop as it crossed a box.
    if (m_edit.DrawingNumber == 0 && !m_quad.Dragging && !m_edit.Moving && !m_edit.Resizing &&
        MoveOverPlacedTextBoxes(shift, x, y, m_edit.Cursor))
        return;
    // Hovering needs holders that match the picture. A drag under way works from the pixels copied
    // at the press, so the painting is spared there.
    if (!m_edit.Started && !m_quad.Dragging)
        EnsureHolders();
    if (m_edit.DrawingNumber >= 1 && m_edit.Started) {
        switch (m_edit.ToolKind) {
        case gt_rectangle:
        case gt_ellipse:
            m_edit.RubberB = p;
            m_edit.RubberShown = true;
            break;
        case gt_polygon:
            m_edit.RubberEnd = p;
            m_edit.RubberEndShown = true;
            break;
        case gt_freeform:
            // Repeated reports of one position add nothing, so the stroke doesn't grow while the
            // pointer rests. A stroke that comes back to an earlier point does store it again.
            if (m_edit.Points.isEmpty() || m_edit.Points.back() != p)
                m_edit.Points.append(p);
            break;
        default:
            break;
        }
        return;
    }
    if (m_quad.Dragging) {
        m_quad.Now = DragQuadPoints(p);
        return;
    }
    if (m_quad.Selected) {
        HoverQuad(p);
        return;
    }
    if (m_edit.SelectedNumber != 0 && m_edit.DrawingNumber == 0 && !m_edit.Moving && !m_edit.Resizing) {
        HoverSelectedGate(p);
        return;
    }
    // An axis title offers the parameter list once there is a file to list.
    const T2DFcsOverlay *first = FirstFcsOverlay();
    // The whole && chain is the condition of the ?:, so the hand shows only when there is an
    // overlay, it has a file and the pointer is on a title. A gate being dragged passes through
    // here too.
    m_edit.Cursor = first && first->GetFcs() && HitAxisTitle(TPoint{p.x(), p.y()}) != 0 ? Qt::PointingHandCursor
                                                                                       : Qt::ArrowCursor;
    if (m_edit.SelectedNumber != 0 && (m_edit.Moving || m_edit.Resizing))
        DragSelectedGate(p);
}

void TPlot2dFcsCoreForm::HoverSelectedGate(const QPoint &p)
{
    const tgatemanager *gates = GateManager();
    const Tgate *gate = gates ? gates->FindGate(m_edit.SelectedNumber) : nullptr;
    const tGateRegionHolder *holder = m_holders.HolderOfGate(m_edit.SelectedNumber);
    m_edit.Cursor = Qt::ArrowCursor;
    // A linked gate keeps the arrow because PressOnSelection won't let it be dragged.
    if (!gate || !holder || gate->IsLinked())
        return;
    // Searched in the same order as in PressOnSelection, so the cursor announces the handle that a
    // press would take.
    int handle = -1;
    for (int i = 0; i < holder->Handles.size(); ++i)
        if (InRect(holder->Handles[i], p)) {
            handle = i;
            break;
        }
    if (handle < 0) {
        m_edit.Cursor = holder->Region.contains(p) ? Qt::DragMoveCursor : Qt::ArrowCursor;
        return;
    }
    if (IsPointKind(holder->Kind)) {
        m_edit.Vertex = handle;
        m_edit.Cursor = Qt::SizeFDiagCursor;
        return;
    }
    m_edit.Handle = handle;
    if (holder->Kind == gt_marker) {
        // The same test that sets BandOnY at the press, so the cursor shows the direction in which
        // the band will really move.
        const bool onY = FirstFcsOverlay() && gate->propparmx != FirstFcsOverlay()->GetxParm();
        m_edit.Cursor = onY ? Qt::SizeVerCursor : Qt::SizeHorCursor;
    } else {
        // Handles 0 and 2 lie on one diagonal of the gate's rectangle, 1 and 3 on the other.
        const QPoint a = holder->Points[0], b = holder->Points[1];
        // Screen y grows downwards. Corners (10, 10) and (50, 40) compare alike on both axes, so
        // their diagonal falls to the right and handles 0 and 2 get the falling cursor. With (10,
        // 40) and (50, 10) the comparisons differ and those handles get the rising one.
        const bool falling = (a.x() < b.x()) == (a.y() < b.y());
        const bool onFirstDiagonal = handle == 0 || handle == 2;
        m_edit.Cursor = onFirstDiagonal == falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
}

// Works out the dragged shape in pixels from the state saved at the press. No gate changes until
// FinishEdit.
void TPlot2dFcsCoreForm::DragSelectedGate(const QPoint &mouse)
{
    // The pointer is held inside the chart, not the shape. Corners of a moved gate may lie outside
    // it; ToGateSpace brings them to the first or last bin when the edit ends.
    const QPoint p = ClampTo(GetChartRect(), mouse);
    int dx = p.x() - m_edit.DownPoint.x(), dy = p.y() - m_edit.DownPoint.y();
    const tgatetype kind = m_edit.ToolKind;
    // The conditional yields the variable itself, so the assignment clears dx for a band on y and
    // dy for a band on x.
    if (kind == gt_marker) {
        // A band moves and stretches across its own axis only.
        (m_edit.BandOnY ? dx : dy) = 0;
    }
    m_edit.Started = true;
    if (IsPointKind(kind)) {
        if (m_edit.Moving) {
            for (int i = 0; i < m_edit.Edited.size(); ++i)
                m_edit.Edited[i] = m_edit.OriginalPoints[i] + QPoint(dx, dy);
        } else if (m_edit.Vertex >= 0 && m_edit.Vertex < m_edit.Edited.size()) {
            // An outline of four corners is held as five points. Dragging index 0 therefore also
            // writes index 4, and the reverse, or the drawn outline would come open.
            const int last = int(m_edit.Edited.size()) - 1;
            const QPoint moved = m_edit.OriginalPoints[m_edit.Vertex] + QPoint(dx, dy);
            m_edit.Edited[m_edit.Vertex] = moved;
            // The outline keeps its closing copy of the first point.
            if (m_edit.Vertex == 0)
                m_edit.Edited[last] = moved;
            else if (m_edit.Vertex == last)
                m_edit.Edited[0] = moved;
        }
        return;
    }
    m_edit.RubberShown = true;
    if (m_edit.Moving) {
        m_edit.RubberA = m_edit.OriginalA + QPoint(dx, dy);
        m_edit.RubberB = m_edit.OriginalB + QPoint(dx, dy);
        return;
    }
    // The grabbed handle sits on one x and one y of the two stored corners; those move.
    m_edit.RubberA = m_edit.OriginalA;
    // Both corners start again from the originals because only one x and one y are rewritten
    // below; the other two coordinates must not keep values from an earlier move.
    m_edit.RubberB = m_edit.OriginalB;
    const int h = m_edit.Handle;
    if (h < 0)
        return;
    // Handle 0 moves A's x and A's y, 1 moves B's x and A's y, 2 moves B's x and B's y, 3 moves
    // A's x and B's y. With A (10, 10) and B (50, 40), dragging handle 1 by (5, -3) gives A (10,
    // 7) and B (55, 40).
    QPoint &xEdge = h == 0 || h == 3 ? m_edit.RubberA : m_edit.RubberB;
    QPoint &yEdge = h == 0 || h == 1 ? m_edit.RubberA : m_edit.RubberB;
    xEdge.setX((h == 0 || h == 3 ? m_edit.OriginalA : m_edit.OriginalB).x() + dx);
    yEdge.setY((h == 0 || h == 1 ? m_edit.OriginalA : m_edit.OriginalB).y() + dy);
}

void TPlot2dFcsCoreForm::ContaineeMouseUp(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                          int x, int y)
{
    if (button == Qt::RightButton)
        return;
    // The release is offered in a fixed order: parameter list, text box, band, then gate or
    // quadrant. The first that takes it ends the handling.
    if (ParameterListMouseUp(QPoint(x, y)))
        return;
    if (ReleaseOnPlacedTextBox(button, shift, x, y))
        return;
    if (PlotBand() != TPlotBand::None) {
        if (PlotBand() == TPlotBand::TextBox)
            m_edit.Cursor = m_edit.SavedCursor;
        EndPlotBand(QPoint(x, y));
        return;
    }
    // No gate is being drawn, so the release can only end a drag. A press on a gate without a move
    // also ends in FinishEdit, which clears the Moving and Resizing flags.
    if (m_edit.DrawingNumber == 0) {
        if (m_edit.SelectedNumber != 0 && (m_edit.Moving || m_edit.Resizing))
            FinishEdit();
        else if (m_quad.Dragging)
            FinishQuadDrag(QPoint(x, y));
        return;
    }
    switch (m_edit.ToolKind) {
    case gt_rectangle:
    case gt_ellipse:
        if (m_edit.Started) {
            // The release itself sets the second corner, so the shape is right even if no move was
            // reported just before.
            m_edit.RubberB = QPoint(x, y);
            FinishRectangleOrEllipse(sender);
        }
        break;
    case gt_freeform: {
        if (!m_edit.Started)
            break;
        // The release point may repeat the last one; DistinctPointCount ignores that. A click
        // without a stroke gives two equal points, counts as one and is abandoned.
        m_edit.Points.append(QPoint(x, y));
        if (DistinctPointCount(m_edit.Points) < 3) {
            AbandonDrawing(sender);
            break;
        }
        auto item = std::make_unique<TUndoPlotCollection>(QStringLiteral("Create Gate"), this);
        CreateDrawnGate(gt_freeform, item.get());
        RecordUndo(std::move(item));
        break;
    }
    default:
        break; // a polygon ends in its start square or with the space key
    }
}

void TPlot2dFcsCoreForm::FinishRectangleOrEllipse(QObject *sender)
{
    const tgatetype tool = m_edit.ToolKind;
    // Pixels and bins are both compared, because different pixels can round to one bin: axis
    // values 12.2 and 12.4 both become 12, which would leave the gate without width.
    const QPoint a = ToGateSpace(m_edit.RubberA), b = ToGateSpace(m_edit.RubberB);
    // A click without a drag, or a drag along one axis only, makes no gate.
    if (m_edit.RubberA.x() == m_edit.RubberB.x() || m_edit.RubberA.y() == m_edit.RubberB.y() || a.x() == b.x() ||
        a.y() == b.y()) {
        AbandonDrawing(sender);
        return;
    }
    const int32_t number = m_edit.DrawingNumber;
    // PaintInPlaceFeedback paints the rubber shape only while DrawingNumber is set, so clearing it
    // here ends the feedback before the gate itself exists.
    m_edit.DrawingNumber = 0;
    m_edit.ToolKind = gt_nothing;
    m_edit.RubberShown = false;
    tgatemanager *gates = GateManager();
    auto item = std::make_unique<TUndoPlotCollection>(QStringLiteral("Create Gate"), this);
    ShowGate(number);
    int32_t xp = 0, yp = 0;
    GateParameters(xp, yp);
    // The corners are passed in the order they were drawn, so a drag to the left passes a larger
    // value for left than for right.
    const TRect rect = TRect::FromLTRB(a.x(), a.y(), b.x(), b.y());
    if (tool == gt_rectangle)
        gates->CreateRectangleGate(number, xp, yp, AxisIsLog(0), AxisIsLog(1), rect, item.get());
    else
        gates->CreateEllipseGateRect(number, xp, yp, AxisIsLog(0), AxisIsLog(1), rect, item.get());
    m_edit.Started = false;
    NotifyToolDone(sender, tool);
    m_edit.Cursor = m_edit.SavedCursor;
    SetForceRecalculation(true);
    SetColorDotRecompute();
    CreateRegionLabel(number);
    RecordUndo(std::move(item));
    // Has to follow the creation: SelectGate looks the number up in the manager and would
    // otherwise clear the selection.
    SelectGate(number);
    UpdateContents();
}

void TPlot2dFcsCoreForm::CreateDrawnGate(tgatetype kind, TundoCollection *undo)
{
    const int32_t number = m_edit.DrawingNumber;
    // Kept because ToolKind is cleared next and set again at the end, where it becomes the kind of
    // the newly selected gate.
    const tgatetype tool = m_edit.ToolKind;
    m_edit.DrawingNumber = 0;
    m_edit.SelectedNumber = 0;
    m_edit.ToolKind = gt_nothing;
    tgatemanager *gates = GateManager();
    if (!gates || number < 1)
        return;
    QVector<QPoint> converted;
    // Conversion happens once, at the end of the drawing. Until then the points stay in pixels for
    // painting and for the start-square test.
    for (const QPoint &p : m_edit.Points)
        converted.append(ToGateSpace(p));
    m_edit.Points.clear();
    m_edit.RubberEndShown = false;
    ShowGate(number);
    tUndoCreateGate *item = nullptr;
    // The collection owns the new item, and the plain pointer is valid only as long as the
    // collection lives. Without a collection, item stays null and the gate is created with no undo
    // item.
    if (undo) {
        auto own = std::make_unique<tUndoCreateGate>(QStringLiteral("Create Polygon Gate"));
        item = own.get();
        undo->Items.AddItem(std::move(own));
    }
    int32_t xp = 0, yp = 0;
    GateParameters(xp, yp);
    if (kind == gt_freeform)
        gates->CreateFreeformGate(number, xp, yp, AxisIsLog(0), AxisIsLog(1), ToPointArray(converted), item);
    else
        gates->CreatePolygonGate(number, xp, yp, AxisIsLog(0), AxisIsLog(1), ToPointArray(converted), item);
    CreateRegionLabel(number);
    // Comes after the creation, so overlays that bin again find the gate's new shape.
    GatesChangedOnPlot(number);
    m_edit.SelectedNumber = number;
    m_edit.ToolKind = tool;
    NotifyToolDone(this, gt_polygon);
    m_edit.Started = false;
    m_edit.Cursor = m_edit.SavedCursor;
    UpdateContents();
}

// Turns the dragged pixels into gate coordinates and creates the gate again under its old number,
// with an undo item. Afterwards the gate stays selected.
void TPlot2dFcsCoreForm::FinishEdit()
{
    tgatemanager *gates = GateManager();
    const Tgate *gate = gates ? gates->FindGate(m_edit.SelectedNumber) : nullptr;
    // Read before the flags are reset below. They are reset even when nothing moved, so that a
    // plain click doesn't leave the gate attached to the pointer.
    const bool moved = m_edit.Started;
    const bool moving = m_edit.Moving;
    m_edit.Moving = m_edit.Resizing = false;
    m_edit.RubberShown = false;
    m_edit.Started = false;
    if (!gate || !moved)
        return;
    // Number and kind are copied because the gate is about to be created again under this number;
    // the gate pointer is not used after these lines.
    const int32_t number = gate->number;
    const tgatetype kind = gate->gatetype;
    auto item = std::make_unique<tUndoCreateGate>(moving ? QStringLiteral("Gate Move") : QStringLiteral("Gate Resize"));
    int32_t xp = 0, yp = 0;
    GateParameters(xp, yp);
    const QPoint a = ToGateSpace(m_edit.RubberA), b = ToGateSpace(m_edit.RubberB);
    switch (kind) {
    case gt_marker:
        // Only the coordinate along the band's own axis is passed on, with the parameter and log
        // setting of that axis.
        if (m_edit.BandOnY)
            gates->CreateMarkerGate(number, yp, item.get(), AxisIsLog(1), a.y(), b.y());
        else
            gates->CreateMarkerGate(number, xp, item.get(), AxisIsLog(0), a.x(), b.x());
        break;
    case gt_rectangle:
        gates->CreateRectangleGate(number, xp, yp, AxisIsLog(0), AxisIsLog(1), TRect::FromLTRB(a.x(), a.y(), b.x(), b.y()),
                                   item.get());
        break;
    case gt_ellipse:
        gates->CreateEllipseGateRect(number, xp, yp, AxisIsLog(0), AxisIsLog(1),
                                     TRect::FromLTRB(a.x(), a.y(), b.x(), b.y()), item.get());
        break;
    case gt_polygon:
    case gt_freeform: {
        QVector<QPoint> converted;
        // An outline of five points gives four corners; the manager receives them without the
        // closing copy, just as for a newly drawn polygon.
        for (int i = 0; i + 1 < m_edit.Edited.size(); ++i) // without the closing copy
            converted.append(ToGateSpace(m_edit.Edited[i]));
        if (kind == gt_polygon)
            gates->CreatePolygonGate(number, xp, yp, AxisIsLog(0), AxisIsLog(1), ToPointArray(converted), item.get());
        else
            gates->CreateFreeformGate(number, xp, yp, AxisIsLog(0), AxisIsLog(1), ToPointArray(converted), item.get());
        break;
    }
    default:
        // For any other kind no gate is changed, and the unused undo item is destroyed on return.
        return;
    }
    GatesChangedOnPlot(number);
    m_edit.Cursor = m_edit.SavedCursor;
    RecordUndo(std::move(item));
    UpdateContents();
}

// ---- feedback over the picture ------------------------------------------------------------------

void TPlot2dFcsCoreForm::PaintInPlaceFeedback(QPainter &painter)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    const QPen grey(kFeedbackGrey, 1, Qt::SolidLine);
    if (m_edit.DrawingNumber >= 1 && m_edit.Started) {
        switch (m_edit.ToolKind) {
        case gt_rectangle:
            if (m_edit.RubberShown) {
                painter.setPen(QPen(kFeedbackGrey, 1, Qt::DotLine));
                // A drag up or to the left gives a rectangle of negative size; normalized() swaps
                // the edges so it is drawn the same in every direction.
                painter.drawRect(QRect(m_edit.RubberA, m_edit.RubberB).normalized());
            }
            break;
        case gt_ellipse:
            if (m_edit.RubberShown) {
                painter.setPen(grey);
                painter.drawEllipse(QRect(m_edit.RubberA, m_edit.RubberB).normalized());
            }
            break;
        case gt_polygon:
            painter.setPen(grey);
            painter.drawPolyline(m_edit.Points.data(), int(m_edit.Points.size()));
            if (m_edit.RubberEndShown && !m_edit.Points.isEmpty())
                painter.drawLine(m_edit.Points.back(), m_edit.RubberEnd);
            if (!m_edit.Points.isEmpty()) {
                painter.setPen(QPen(Qt::white, 1));
                painter.setBrush(Qt::black);
                // With a one-pixel pen, drawRect covers one pixel more than the rectangle's width
                // and height. Taking one off makes the painted marker exactly the 8 x 8 pixels
                // that accept the closing press.
                painter.drawRect(StartSquare(m_edit.Points.front()).adjusted(0, 0, -1, -1));
            }
            break;
        case gt_freeform:
            painter.setPen(grey);
            painter.drawPolyline(m_edit.Points.data(), int(m_edit.Points.size()));
            break;
        default:
            break;
        }
    }
    // During a drag the moving outline replaces the quadrant's handles, which would still be at
    // their old places.
    if (m_quad.Dragging) {
        DrawQuadOutline(painter, m_quad.Now);
    } else if (const tGateRegionHolder *quad = m_quad.Selected ? m_holders.QuadHolder() : nullptr) {
        // A standard cross moves by its centre only; a floating one offers all five handles.
        const int shown = plotOptionsFcs2D.Quads.QuadType() == qt_standard ? 1 : 5;
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::black);
        for (int i = 0; i < shown && i < quad->Handles.size(); ++i)
            painter.drawRect(quad->Handles[i].ToQRect().adjusted(0, 0, -1, -1));
        painter.setBrush(Qt::NoBrush);
    }
    // The black handles come from the last painted picture, so during a drag they stay at the
    // gate's old position while the grey outline follows the pointer.
    if (const tGateRegionHolder *holder = m_edit.SelectedNumber ? m_holders.HolderOfGate(m_edit.SelectedNumber) : nullptr) {
        for (const TRect &h : holder->Handles)
            painter.fillRect(h.ToQRect(), Qt::black);
        if (m_edit.Started && (m_edit.Moving || m_edit.Resizing)) {
            // A moved shape may reach beyond the chart. The clip is intersected with the one
            // already set, so it can only narrow the area painted.
            painter.setClipRect(GetChartRect().ToQRect(), Qt::IntersectClip);
            painter.setPen(grey);
            painter.setBrush(Qt::NoBrush);
            if (IsPointKind(m_edit.ToolKind))
                painter.drawPolyline(m_edit.Edited.data(), int(m_edit.Edited.size()));
            else if (m_edit.ToolKind == gt_ellipse)
                painter.drawEllipse(QRect(m_edit.RubberA, m_edit.RubberB).normalized());
            else
                painter.drawRect(QRect(m_edit.RubberA, m_edit.RubberB).normalized());
        }
    }
    // Takes back the clip, pen and brush before the boxes and the list are painted; otherwise both
    // could be cut off at the chart's edge.
    painter.restore();
    PaintPlacedBoxFeedback(painter);
    PaintParameterList(painter);
}

// ---- keys -----------------------------------------------------------------------------------------

void TPlot2dFcsCoreForm::ContaineeKeyDown(uint16_t key, Qt::KeyboardModifiers shift, TundoCollection *undo)
{
    myOnKeyEvent(key, shift, undo);
}

void TPlot2dFcsCoreForm::myOnKeyEvent(uint16_t key, Qt::KeyboardModifiers shift, TUndoableItem *undo)
{
    std::unique_ptr<TundoCollection> own;
    // If own holds a collection after this call, this method records it at the end. Otherwise
    // recording is left to the owner of the collection passed in.
    TundoCollection *collection = KeyUndoCollection(undo, own);
    switch (key) {
    case vk_Delete:
        DeleteSelectedAsOneStep(collection);
        break;
    case vk_Escape:
        // Escape ends everything that may be going on, one thing after another, not just the
        // latest. The blocks restore the saved cursor, but the last line of the case sets the
        // arrow in the end.
        if (m_edit.SelectedNumber != 0)
            DeselectGate();
        if (m_edit.DrawingNumber != 0)
            AbandonDrawing(this);
        if (m_quad.Selected) {
            ClearQuadSelection();
            m_edit.Cursor = m_edit.SavedCursor;
            NotifyToolDone(this, gt_quadrant);
            RepaintPicture();
        }
        if (PlotBand() == TPlotBand::TextBox)
            m_edit.Cursor = m_edit.SavedCursor;
        CancelPlotBand();
        m_edit.Cursor = Qt::ArrowCursor;
        break;
    case ' ':
        // The space key closes a polygon under the same rule of three different corners as a press
        // in the start square. With fewer, the key does nothing and drawing goes on.
        if (m_edit.DrawingNumber != 0 && m_edit.ToolKind == gt_polygon && m_edit.Started &&
            DistinctPointCount(m_edit.Points) >= 3) {
            collection->Caption = QStringLiteral("Create Gate");
            CreateDrawnGate(gt_polygon, collection);
        }
        break;
    default:
        CommandKey(key, shift, collection);
        break;
    }
    // An empty collection is dropped, so a key that changed nothing leaves no step in the undo
    // list.
    if (own && own->Items.Count() > 0)
        RecordUndo(std::move(own));
}

// ---- selection, deleting and the shown gates ---------------------------------------------------

void TPlot2dFcsCoreForm::deleteSelectedObjects(TundoCollection *undo)
{
    // Thrown before anything is touched, so a call without an undo collection deletes nothing.
    if (!undo)
        throw Exception(QStringLiteral("call to Plot2DFcsCoreForm.deleteselectedobjects with invalid undoItem type"));
    Tplotcoreform::deleteSelectedObjects(undo);
    // One call handles the gate or the quadrant, not both; a selected gate comes first. The
    // quadrant is only hidden, while the gate's fate depends on the user's answer.
    if (m_edit.SelectedNumber != 0) {
        ConfirmDeleteGate(m_edit.SelectedNumber, undo);
    } else if (m_quad.Selected) {
        ClearQuadSelection();
        setQuadsVisibleChanged(false, undo);
    }
}

QString TPlot2dFcsCoreForm::GetSelectedObjectsText() const
{
    // Boxes alone are counted as "object" or "objects". A gate or quadrant together with even one
    // box is already "objects".
    const int boxes = SelectedPlacedTextBoxCount();
    if (m_edit.SelectedNumber != 0)
        return boxes == 0 ? QStringLiteral("region") : QStringLiteral("objects");
    if (m_quad.Selected)
        return boxes == 0 ? QStringLiteral("quadrants") : QStringLiteral("objects");
    if (boxes > 0)
        return boxes == 1 ? QStringLiteral("object") : QStringLiteral("objects");
    return QStringLiteral("2D plot");
}

void TPlot2dFcsCoreForm::GetSelectedObjects(TSelectedObjects &list)
{
    Tplotcoreform::GetSelectedObjects(list);
    // The list receives pointers to the manager's gate and to the plot's own quadrant record, not
    // copies. A selected number without a gate adds nothing.
    if (const tgatemanager *gates = GateManager(); gates && m_edit.SelectedNumber != 0)
        if (Tgate *gate = gates->FindGate(m_edit.SelectedNumber))
            list.append(gate);
    if (m_edit.SelectedNumber == 0 && m_quad.Selected)
        list.append(&plotOptionsFcs2D.Quads);
}

void TPlot2dFcsCoreForm::SelectAllObjects()
{
    if (m_edit.SelectedNumber != 0)
        DeselectGate();
    Tplotcoreform::SelectAllObjects();
    // A hidden quadrant is not selected, so deleting everything can't act on something the user
    // doesn't see.
    m_quad.Selected = plotOptionsFcs2D.Quads.visible;
}

void TPlot2dFcsCoreForm::ConfirmDeleteGate(int32_t number, TundoCollection *undo)
{
    const QString n = QString::number(number);
    const QString text = QStringLiteral("Are you sure you want to delete Gate #") + n + QStringLiteral(" ?") +
                         QStringLiteral("\n\r\n\r") + QStringLiteral("Press Yes to delete Gate ") + n +
                         QStringLiteral(".") + QStringLiteral("\n\r") + QStringLiteral("Press No to hide Gate ") + n +
                         QStringLiteral(".");
    // Yes hides the gate here, deletes it from the manager and removes its label; No only hides
    // it; any other answer changes nothing. All changes go into the same undo collection.
    switch (Notifier().Ask(QStringLiteral("Confirm"), text, TQuerySaveButtons::YesNoCancel)) {
    case INotifier::Answer::Yes:
        // ToggleGate flips the state, so both answers count on the gate being shown when the
        // question is asked.
        ToggleGate(number, undo);
        if (tgatemanager *gates = GateManager())
            gates->deleteGate(number, undo);
        DeleteRegion(number, undo);
        break;
    case INotifier::Answer::No:
        ToggleGate(number, undo);
        break;
    default:
        break;
    }
}

void TPlot2dFcsCoreForm::RemoveGateFromPlot(int32_t number, TUndoableItem *undo)
{
    // Only this plot's selection and label are cleared; the gate in the manager is not touched.
    if (m_edit.SelectedNumber == number)
        DeselectGate();
    DeleteRegion(number, undo);
}

TPopupMenu TPlot2dFcsCoreForm::CreateGateMenu()
{
    TPopupMenu menu;
    // The handlers capture this, so the menu must not be used after the plot is gone.
    menu.append({QStringLiteral("Rectangle"), false, true, true, [this] { mniCreateRectGateClick(); }, {}});
    menu.append({QStringLiteral("Ellipse"), false, true, true, [this] { mniCreateEllipseGateClick(); }, {}});
    menu.append({QStringLiteral("Polygon"), false, true, true, [this] { mniCreatePolygonGateClick(); }, {}});
    menu.append({QStringLiteral("Freeform"), false, true, true, [this] { mniCreateFreeformGateClick(); }, {}});
    return menu;
}

TPopupMenu TPlot2dFcsCoreForm::ShowGatesMenu()
{
    const tgatemanager *gates = GateManager();
    // Without gates the two select entries are disabled, and a placeholder with no handler takes
    // the place of the list.
    const bool any = gates && gates->GetGateCount() > 0;
    TPopupMenu menu;
    menu.append({QStringLiteral("Select all"), false, any, true, [this] { mniShowGatesSelAllClick(); }, {}});
    menu.append({QStringLiteral("Deselect all"), false, any, true, [this] { mniShowGatesDeselAllClick(); }, {}});
    menu.append(TPopupEntry{});
    if (!any) {
        menu.append({QStringLiteral("<No gates defined>"), false, true, true, {}, {}});
        return menu;
    }
    for (int i = 0; i < gates->MyGateList.Count(); ++i) {
        const Tgate *gate = gates->MyGateList.GetGate(i);
        const int32_t number = gate->number;
        const QString caption = gate->name.isEmpty() ? QString::number(number) : gate->name;
        // The handler keeps the number, not the gate pointer, so it holds no reference to a gate
        // that might disappear while the menu is open.
        menu.append({caption, ShownGates().IndexOfInt(number) >= 0, true, true, [this, number] { GateChecked(number); }, {}});
    }
    return menu;
}

void TPlot2dFcsCoreForm::GateChecked(int32_t number)
{
    auto item = std::make_unique<TUndoShowGateChange>();
    ToggleGate(number, item.get());
    RecordUndo(std::move(item));
}

void TPlot2dFcsCoreForm::ShowAllGates(bool show)
{
    const tgatemanager *gates = GateManager();
    if (!gates || gates->GetGateCount() == 0)
        return;
    auto item = std::make_unique<TUndoPlotCollection>(
        show ? QStringLiteral("Show gates -> Select all") : QStringLiteral("Show gates -> Deselect all"), this);
    // Paired with EndUpdate below. An early return between them would leave the update open.
    BeginUpdate();
    for (int i = 0; i < gates->MyGateList.Count(); ++i) {
        const int32_t number = gates->MyGateList.GetGate(i)->number;
        // Only gates in the wrong state are flipped. With gates 1, 2 and 3 and only 2 shown,
        // selecting all toggles 1 and 3; toggling 2 as well would hide it.
        if ((ShownGates().IndexOfInt(number) >= 0) != show)
            ToggleGate(number, item.get());
    }
    if (plotOptionsFcs2D.TwoDType == dt_ColorDot)
        SetColorDotRecompute();
    EndUpdate();
    // If every gate was already as asked, no undo step is recorded.
    if (item->Items.Count() > 0)
        RecordUndo(std::move(item));
}

void TPlot2dFcsCoreForm::RefreshView()
{
    Tplotcoreform::RefreshView();
    // A refresh drops both kinds of selection, and the picture is requested again only for a
    // selection that really existed.
    if (m_quad.Selected) {
        ClearQuadSelection();
        RepaintPicture();
    }
    if (m_edit.SelectedNumber != 0) {
        DeselectGate();
        RepaintPicture();
    }
}
