// The quadrant cross of a 2D plot: placing, selecting and dragging it with the mouse, drawing
// it, following another plot's cross, and turning its quarters into (linked) regions.
//
// The cross lives in the 256 x 256 gate space in linear values; on the screen it goes through
// the plot's bins and the chart's bottom and left axes, as the gates do.

#include "analysis/gates/gate_manager.h"
#include "analysis/gates/quad_gate_link.h"
#include "analysis/overlays/overlay_2d.h"
#include "document/layout_document.h"
#include "document/undo_plot_collection.h"
#include "fcsdata/fcs_file.h"
#include "foundation/broadcast.h"
#include "foundation/palette.h"
#include "foundation/value_conversions.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/plot_axis_labels.h"
#include "pageobjects/quad_undo.h"
#include "platform/chart/chart.h"
#include "platform/error.h"
#include "platform/format/number_format.h"
#include "platform/notify/notifier.h"

#include <QPainter>
#include <cmath>

namespace
{
bool IsLogScale(Tscale scale) { return scale == scl_log4 || scale == scl_log3; }

} // namespace

// An axis whose display is logarithmic while the file keeps the parameter linear: the cross's
// linear values are re-binned on it.
bool TPlot2dFcsCoreForm::QuadAxisRebinned(int axis) const
{
    // Axis 0 reads the x scale and any other number the y scale, so callers pass 0 or 1.
    const Tscale scale = axis == 0 ? plotOptionsFcs.xscale() : plotOptionsFcs.yscale();
    if (!IsLogScale(scale))
        return false;
    const T2DFcsOverlay *first = FirstFcsOverlay();
    const Tfcs *fcs = first ? first->GetFcs() : nullptr;
    double range = 0;
    Tscale fileScale = scl_lin;
    // fileScale is compared after a successful read only, so its starting value scl_lin never
    // counts as an answer. With no overlay or no file the axis is taken as not re-binned.
    return fcs && ReadParameterAxis(*fcs, axis == 0 ? first->GetxParm() : first->Getyparm(), range, fileScale) &&
           fileScale == scl_lin;
}

// ---- drawing ------------------------------------------------------------------------------

void TPlot2dFcsCoreForm::DrawQuads(QPainter &painter)
{
    Tquad &quads = plotOptionsFcs2D.Quads;
    if (!quads.visible)
        return;
    // A centre of (-1, -1) marks a cross that has not been placed yet. It gets its default here,
    // at the first drawing, with the points in the order centre, upper, right, lower, left.
    if (quads.Points()[Tquad::kCentre].X == -1 && quads.Points()[Tquad::kCentre].Y == -1)
        quads.SetPoints({TDblPoint{127, 127}, TDblPoint{127, 255}, TDblPoint{255, 127}, TDblPoint{127, 0},
                         TDblPoint{0, 127}});
    // Kept as a double so that the points hold their fraction between bins: at 64 bins the gate
    // value 127 becomes 127 * 64 / 256 = 31.75.
    const double res = restodisp();
    const bool rebinX = QuadAxisRebinned(0), rebinY = QuadAxisRebinned(1);
    std::array<QPoint, 5> screen{};
    for (int i = 0; i < 5; ++i) {
        double x = quads.Points()[size_t(i)].X * res / 256.0;
        double y = quads.Points()[size_t(i)].Y * res / 256.0;
        if (rebinX)
            x = scaleValueToBin(plotOptionsFcs.xscale(), res, res, x);
        if (rebinY)
            y = scaleValueToBin(plotOptionsFcs.yscale(), res, res, y);
        screen[size_t(i)] = QPoint(Chart().BottomAxis.CalcPosValue(x), Chart().LeftAxis.CalcPosValue(y));
    }
    // A dragged cross is painted over the picture from the drag state instead.
    if (!m_quad.Dragging)
        DrawQuadOutline(painter, screen);
    // The holder's points run centre, left, upper, right, lower, which is not the order of Tquad's
    // points. Handle numbers 1 to 4 follow the holder's order, and BeginQuadDrag turns it back, so
    // the three places must change together.
    tGateRegionHolder &holder = m_holders.Add();
    holder.Kind = gt_quadrant;
    holder.Points = {screen[Tquad::kCentre], screen[Tquad::kLeft], screen[Tquad::kUpper], screen[Tquad::kRight],
                     screen[Tquad::kLower]};
    holder.MakeHandles();
    // Just the square of the centre handle is the hit region, so an unselected cross is picked up
    // at its centre and not along its arms.
    holder.Region = QRegion(holder.Handles[0].ToQRect());
    quads.AlreadyBeenShown = true;
}

// The points are screen pixels indexed by the Tquad constants, so the holder's differently ordered
// list cannot be passed here as it is.
void TPlot2dFcsCoreForm::DrawQuadOutline(QPainter &painter, const std::array<QPoint, 5> &p) const
{
    const Tquad &quads = plotOptionsFcs2D.Quads;
    painter.save();
    // The clip is intersected with the one the caller has set rather than replacing it, and
    // restore() brings the caller's clip and pen back.
    painter.setClipRect(GetChartRect().ToQRect(), Qt::IntersectClip);
    painter.setPen(QPen(ColorToQColor(quads.quadColor), std::max(1, quads.penWidth), Qt::SolidLine));
    painter.drawLine(p[Tquad::kLeft], p[Tquad::kCentre]);
    painter.drawLine(p[Tquad::kCentre], p[Tquad::kRight]);
    painter.drawLine(p[Tquad::kUpper], p[Tquad::kCentre]);
    painter.drawLine(p[Tquad::kCentre], p[Tquad::kLower]);
    painter.restore();
}

// ---- showing and changing -------------------------------------------------------------------

void TPlot2dFcsCoreForm::ClearQuadSelection()
{
    // The three fields are reset together; a drag left on would keep DrawQuads from painting the
    // cross when it is shown again.
    m_quad.Selected = false;
    m_quad.Handle = TQuadEditState::kNoHandle;
    m_quad.Dragging = false;
}

void TPlot2dFcsCoreForm::mniShowQuadrantsClick()
{
    ClearQuadSelection();
    const bool visible = plotOptionsFcs2D.Quads.visible;
    // The caption is chosen from the state before the switch, since the item describes what this
    // click is about to do.
    auto item = std::make_unique<TUndoPlotCollection>(
        visible ? QStringLiteral("Make Quads Invisible") : QStringLiteral("Make Quads Visible"), this);
    setQuadsVisibleChanged(!visible, item.get());
    RecordUndo(std::move(item));
}

void TPlot2dFcsCoreForm::setQuadsVisibleChanged(bool visible, TUndoableItem *undo)
{
    // The undo may be null, which means the change is not recorded. Anything else must be a
    // collection, and this is checked before the visibility is touched.
    auto *collection = dynamic_cast<TundoCollection *>(undo);
    if (undo && !collection)
        throw Exception(QStringLiteral("Invalid undo passed to setQuadsVisibleChanged"));
    Tquad &quads = plotOptionsFcs2D.Quads;
    if (collection) {
        auto item = std::make_unique<tUndoQuadVisibleChange>();
        item->Plot.Set(this);
        // The old value has to be taken before the assignment below overwrites it.
        item->SetOldVisible(quads.visible);
        collection->Items.AddItem(std::move(item));
    }
    quads.visible = visible;
    // The text boxes are made the first time the cross is shown and afterwards just shown or
    // hidden.
    if (visible && m_quadBoxes.empty())
        CreateQuadTextBoxes(visible);
    ShowQuadTextBoxes(visible);
    if (!visible)
        ClearQuadSelection();
    RepaintPicture();
    // This runs for a hidden cross too: linked regions stay tied to its points, and listeners
    // learn of the new visibility.
    UpdateQuadRegionLinks();
}

void TPlot2dFcsCoreForm::SetQuads(const Tquad &quad, bool visible, TUndoableItem *undo)
{
    // The change ends in UpdateQuadRegionLinks, which calls m_quadChange. If a listener's reaction
    // leads back here, the nested call is dropped instead of recursing.
    if (m_quad.InSetQuads)
        return;
    m_quad.InSetQuads = true;
    try {
        // The undo item is given the plot before the Assign below, while the old cross is still in
        // place.
        if (auto *collection = dynamic_cast<TundoCollection *>(undo)) {
            auto item = std::make_unique<TUndoQuadChange>();
            item->SetPlot(this);
            collection->Items.AddItem(std::move(item));
        }
        Tquad &quads = plotOptionsFcs2D.Quads;
        quads.Assign(quad);
        // A link that the layout finds to be part of a chain back to this plot is dropped;
        // otherwise two crosses could keep following each other.
        if (quads.LinkTo != -1)
            if (IBaseLayout *layout = GetNewChild(); layout && layout->IsInQuadLinkChain(GetInternalID(), quads.LinkTo))
                quads.LinkTo = -1;
        // A link to the plot itself is dropped here even when there is no layout to ask.
        if (quads.LinkTo == GetInternalID())
            quads.LinkTo = -1;
        setQuadsVisibleChanged(visible, undo);
    } catch (...) {
        // The flag must be cleared before the exception goes on, or later calls would return at
        // the top without doing anything.
        m_quad.InSetQuads = false;
        throw;
    }
    m_quad.InSetQuads = false;
}

// Rebuilds the regions linked to this cross, then tells listeners, then refreshes the plot.
// Without a layout none of this happens, not even the m_quadChange call.
void TPlot2dFcsCoreForm::UpdateQuadRegionLinks()
{
    if (!GetNewChild())
        return;
    if (tgatemanager *gates = GateManager())
        for (int quarter = 0; quarter < 8; ++quarter) {
            tQuadGateLink key;
            key.PlotID = GetInternalID();
            key.QuadType = TQuadPos(quarter);
            tintlist linked;
            gates->GetLinkedGateNumbers(key, linked);
            // The region keeps its number and is rebuilt from the current points. It gets no undo
            // item of its own, and link is false because the link already exists.
            for (int i = 0; i < linked.Count(); ++i)
                convertQuadToRegion(linked.GetInt(i), quarter, nullptr, false, false);
        }
    if (m_quadChange)
        m_quadChange(GetInternalID());
    // In a colour dot plot the dots take the colours of the gates they fall in, so moved regions
    // make the colour grid stale. The flag has to be set before the contents are updated.
    SetColorDotRecompute();
    UpdateContents();
}

void TPlot2dFcsCoreForm::QuadChangedMessage(tQuadChangedMsg &message)
{
    Tquad &quads = plotOptionsFcs2D.Quads;
    if (!message.Quad || message.PlotId != quads.LinkTo || message.PlotId == GetInternalID() || m_quad.InQuadMessage)
        return;
    m_quad.InQuadMessage = true;
    // The cross follows the other one's points and visibility; its own link and colour stay.
    const tQuadAssignType previous = quads.AssignType;
    // qat_link is in force just while SetQuads runs. Both the normal and the throwing path put the
    // former type back, so that later assignments are not treated as coming from a link.
    quads.AssignType = qat_link;
    try {
        SetQuads(*message.Quad, message.Quad->visible, nullptr);
    } catch (...) {
        quads.AssignType = previous;
        m_quad.InQuadMessage = false;
        throw;
    }
    quads.AssignType = previous;
    m_quad.InQuadMessage = false;
}

// On a layout the cross is applied again: its own, or the one of the plot it follows.
void TPlot2dFcsCoreForm::ReapplyQuads()
{
    IBaseLayout *layout = GetNewChild();
    if (!layout)
        return;
    // The work is done on a copy because SetQuads assigns its argument into the plot's own cross.
    Tquad copy;
    copy.Assign(plotOptionsFcs2D.Quads);
    if (copy.LinkTo != -1) {
        auto *source = dynamic_cast<IHasQuads *>(layout->GetPlotById(copy.LinkTo));
        // If the followed plot is gone, has no quadrants, or hands back this very cross, the copy
        // keeps its own values.
        if (Tquad *followed = source ? source->GetQuads() : nullptr; followed && followed != &plotOptionsFcs2D.Quads) {
            // The link is put back after the Assign, so the cross goes on following the same plot
            // whatever the source's own link is.
            const int32_t linkTo = copy.LinkTo;
            copy.Assign(*followed);
            copy.LinkTo = linkTo;
        }
    }
    SetQuads(copy, copy.visible, nullptr);
}

// ---- quarters into regions ------------------------------------------------------------------

void TPlot2dFcsCoreForm::convertQuadToRegion(int32_t number, int quarter, TUndoableItem *undo, bool link, bool message)
{
    // Quarters 0 to 3 are the four corners and 4 to 7 the upper, lower, left and right halves;
    // other numbers are ignored.
    const T2DFcsOverlay *first = FirstFcsOverlay();
    tgatemanager *gates = GateManager();
    if (!first || !gates || quarter < 0 || quarter > 7)
        return;
    // -1 asks for a new region. Any number still below 1 after this ends the call without creating
    // a gate.
    if (number == -1)
        number = gates->FindFirstFreeGateNumber();
    if (number < 1)
        return;
    const auto &q = plotOptionsFcs2D.Quads.Points();
    const auto at = [&q](int i) { return TPoint{int(Round(q[size_t(i)].X)), int(Round(q[size_t(i)].Y))}; };
    const TPoint c = at(Tquad::kCentre), t = at(Tquad::kUpper), r = at(Tquad::kRight), b = at(Tquad::kLower);
    const TPoint l = at(Tquad::kLeft);
    t1Dtpointarr points;
    // Each polygon goes from one arm end through the centre to another arm end and closes over the
    // plot's corners. With the default cross, quarter 0 is (127,255), (127,127), (0,127), (0,256).
    // The corners use 256, so channel 255 lies inside them.
    switch (quarter) {
    case 0: points = {t, c, l, {0, 256}}; break;
    case 1: points = {r, c, t, {256, 256}}; break;
    case 2: points = {l, c, b, {0, 0}}; break;
    case 3: points = {b, c, r, {256, 0}}; break;
    case 4: points = {r, c, l, {0, 256}, {256, 256}}; break;
    case 5: points = {r, c, l, {0, 0}, {256, 0}}; break;
    case 6: points = {b, c, t, {0, 256}, {0, 0}}; break;
    default: points = {b, c, t, {256, 256}, {256, 0}}; break;
    }
    // UpdateQuadRegionLinks passes the number of an existing gate here, which is how a linked
    // region follows the cross under the same number.
    gates->CreatePolygonGate(number, first->GetxParm(), first->Getyparm(), AxisIsLog(0), AxisIsLog(1), points, undo);
    const QString name = Tquad::GetQuarterName(TQuadPos(quarter));
    if (message)
        Notifier().Information(QStringLiteral("Information"),
                               name + QStringLiteral(" quad has been converted to Region # ") + QString::number(number));
    // The key of plot id and quarter is the same one that UpdateQuadRegionLinks and
    // ConvertQuadsMenu look up, so all three must build it alike.
    if (link) {
        tQuadGateLink key;
        key.PlotID = GetInternalID();
        key.QuadType = TQuadPos(quarter);
        gates->linkGate(number, GetIdentifierText() + QStringLiteral(" ") + name + QStringLiteral(" quad"), undo, &key);
    }
}

void TPlot2dFcsCoreForm::ConvertQuadMenu(int quarter, bool link)
{
    if (!GetNewChild())
        return;
    // The collection gathers both the new gate and its link, so that one undo step takes both
    // back.
    auto item = std::make_unique<TUndoPlotCollection>(QStringLiteral("Create Region from Quad"), this);
    convertQuadToRegion(-1, quarter, item.get(), link, true);
    RecordUndo(std::move(item));
}

TPopupMenu TPlot2dFcsCoreForm::ConvertQuadsMenu()
{
    TPopupMenu menu;
    const tgatemanager *gates = GateManager();
    for (int quarter = 0; quarter < 8; ++quarter) {
        tQuadGateLink key;
        key.PlotID = GetInternalID();
        key.QuadType = TQuadPos(quarter);
        const bool linked = gates && gates->AnyGateLinkedTo(key);
        TPopupEntry entry;
        entry.caption = Tquad::GetQuarterName(TQuadPos(quarter));
        entry.children.append({QStringLiteral("Convert"), false, true, true, [this, quarter] { ConvertQuadMenu(quarter, false); }, {}});
        // The lambdas run long after this loop has ended, so they take quarter by value. Linking
        // depends on no gate being linked to this quarter yet; plain conversion has no such
        // condition.
        entry.children.append(
            {QStringLiteral("Convert and Link"), false, !linked, true, [this, quarter] { ConvertQuadMenu(quarter, true); }, {}});
        menu.append(entry);
    }
    return menu;
}

// ---- the mouse ------------------------------------------------------------------------------

void TPlot2dFcsCoreForm::PlaceQuad(QObject *sender, const QPoint &p)
{
    // The click moves the centre and straightens the arms onto it, while the arms keep their
    // lengthwise ends. A click at gate (100, 60) on the default cross gives upper (100, 255) and
    // left (0, 60).
    auto item = std::make_unique<TUndoPlotCollection>(QStringLiteral("Quad Change"), this);
    const QPoint g = ToGateSpace(p);
    Tquad copy;
    copy.Assign(plotOptionsFcs2D.Quads);
    auto points = copy.Points();
    points[Tquad::kCentre] = TDblPoint{double(g.x()), double(g.y())};
    points[Tquad::kUpper].X = points[Tquad::kLower].X = g.x();
    points[Tquad::kLeft].Y = points[Tquad::kRight].Y = g.y();
    copy.SetPoints(points);
    // Passing true also shows a cross that was hidden, and the collection receives both the point
    // change and the visibility change.
    SetQuads(copy, true, item.get());
    m_quad.Selected = true;
    m_quad.Handle = TQuadEditState::kNoHandle;
    NotifyToolDone(sender, gt_polygon);
    RecordUndo(std::move(item));
}

// A press while the cross is selected or on its centre. False when the cross has nothing to do
// with the press.
bool TPlot2dFcsCoreForm::PressOnQuad(const QPoint &p, bool &handled)
{
    handled = false;
    const tGateRegionHolder *holder = m_holders.QuadHolder();
    if (!holder || !plotOptionsFcs2D.Quads.visible)
        return false;
    // A cross that follows another plot can be selected, and the press counts as handled, but no
    // drag begins because its points belong to the other plot.
    const bool linked = plotOptionsFcs2D.Quads.LinkTo != -1;
    if (!m_quad.Selected) {
        if (!holder->Region.contains(p))
            return false;
        m_quad.Selected = true;
        m_quad.Handle = 0;
        // The cursor is set before BeginQuadDrag, which saves it for FinishQuadDrag to restore.
        m_edit.Cursor = Qt::SizeAllCursor;
        if (!linked)
            BeginQuadDrag(p);
        handled = true;
        return true;
    }
    // The handle is worked out again from the press position, not taken from the last mouse move.
    HoverQuad(p);
    if (m_quad.Handle != TQuadEditState::kNoHandle) {
        if (!linked)
            BeginQuadDrag(p);
        handled = true;
        return true;
    }
    return false;
}

void TPlot2dFcsCoreForm::HoverQuad(const QPoint &p)
{
    const tGateRegionHolder *holder = m_holders.QuadHolder();
    m_quad.Handle = TQuadEditState::kNoHandle;
    m_edit.Cursor = Qt::ArrowCursor;
    if (!holder)
        return;
    // A standard cross offers its centre alone, as its arms have to stay straight; other types
    // offer all five handles. The centre is tested first and so wins where handles overlap.
    const int offered = plotOptionsFcs2D.Quads.QuadType() == qt_standard ? 1 : 5;
    for (int h = 0; h < offered && h < holder->Handles.size(); ++h)
        if (holder->Handles[h].ToQRect().contains(p)) {
            m_quad.Handle = h;
            m_edit.Cursor = Qt::SizeAllCursor;
            return;
        }
}

void TPlot2dFcsCoreForm::BeginQuadDrag(const QPoint &p)
{
    const tGateRegionHolder *holder = m_holders.QuadHolder();
    if (!holder || holder->Points.size() < 5)
        return;
    m_quad.Dragging = true;
    m_edit.SavedCursor = m_edit.Cursor;
    m_quad.Down = p;
    // The holder keeps centre, left, top, right, bottom.
    const QVector<QPoint> &h = holder->Points;
    m_quad.Start = {h[0], h[2], h[3], h[4], h[1]};
    m_quad.Now = m_quad.Start;
    // Dragging is already set, so this repaint leaves the cross out of the picture and the moving
    // outline is not doubled by the old one.
    SetColorDotRecompute();
    RepaintPicture();
}

std::array<QPoint, 5> TPlot2dFcsCoreForm::DragQuadPoints(const QPoint &p) const
{
    // The result is the start position plus the whole offset from the press, not a sum of small
    // steps. The same mouse position gives the same points, and clamping at an edge leaves no
    // lasting error.
    std::array<QPoint, 5> points = m_quad.Start;
    const int dx = p.x() - m_quad.Down.x(), dy = p.y() - m_quad.Down.y();
    const TRect r = GetChartRect();
    // std::clamp needs its lower bound not above the upper one; the inner max keeps that true for
    // an empty chart rectangle.
    const auto clampX = [&r](int x) { return std::clamp(x, r.Left, std::max(r.Left, r.Right)); };
    const auto clampY = [&r](int y) { return std::clamp(y, r.Top, std::max(r.Top, r.Bottom)); };
    switch (m_quad.Handle) {
    case 0: {
        QPoint &c = points[Tquad::kCentre];
        c = QPoint(clampX(c.x() + dx), clampY(c.y() + dy));
        // In a standard cross the arms follow the centre; in the other types their ends stay where
        // they are and the centre moves alone.
        if (plotOptionsFcs2D.Quads.QuadType() == qt_standard) {
            points[Tquad::kUpper].setX(c.x());
            points[Tquad::kLower].setX(c.x());
            points[Tquad::kLeft].setY(c.y());
            points[Tquad::kRight].setY(c.y());
        }
        break;
    }
    // Handle numbers follow the holder's order: 1 left and 3 right slide up and down, 2 upper and
    // 4 lower slide sideways.
    case 1: points[Tquad::kLeft].setY(clampY(points[Tquad::kLeft].y() + dy)); break;
    case 3: points[Tquad::kRight].setY(clampY(points[Tquad::kRight].y() + dy)); break;
    case 2: points[Tquad::kUpper].setX(clampX(points[Tquad::kUpper].x() + dx)); break;
    case 4: points[Tquad::kLower].setX(clampX(points[Tquad::kLower].x() + dx)); break;
    default: break;
    }
    return points;
}

void TPlot2dFcsCoreForm::FinishQuadDrag(const QPoint &p)
{
    // Cleared before the repaint that SetQuads causes, so that DrawQuads paints the cross again.
    m_quad.Dragging = false;
    // This must come before the handle is reset, because DragQuadPoints uses it to choose the
    // point to move.
    const std::array<QPoint, 5> screen = DragQuadPoints(p);
    m_quad.Handle = TQuadEditState::kNoHandle;
    m_edit.Cursor = m_edit.SavedCursor;
    if (plotOptionsFcs2D.Quads.LinkTo != -1) {
        RepaintPicture();
        return;
    }
    auto item = std::make_unique<TUndoPlotCollection>(QStringLiteral("Quad Change"), this);
    Tquad copy;
    copy.Assign(plotOptionsFcs2D.Quads);
    const int32_t res = restodisp();
    const bool rebinX = QuadAxisRebinned(0), rebinY = QuadAxisRebinned(1);
    std::array<TDblPoint, 5> points{};
    std::array<QPoint, 5> bins{};
    for (int i = 0; i < 5; ++i) {
        const double vx = Chart().BottomAxis.CalcPosPoint(screen[size_t(i)].x());
        const double vy = Chart().LeftAxis.CalcPosPoint(screen[size_t(i)].y());
        // A position the axis cannot turn into a finite value goes to bin 0; the rest are held
        // within 0 to res - 1.
        const int bx = std::isfinite(vx) ? int(std::clamp<int64_t>(Round(vx), 0, res - 1)) : 0;
        const int by = std::isfinite(vy) ? int(std::clamp<int64_t>(Round(vy), 0, res - 1)) : 0;
        bins[size_t(i)] = QPoint(bx, by);
        // Bins go back to gate space, the reverse of DrawQuads: bin 32 of 64 becomes 32 * 256 / 64
        // = 128. On a re-binned axis the result is a log channel and is turned into a linear value
        // next.
        double gx = bx * 256.0 / res, gy = by * 256.0 / res;
        if (rebinX)
            gx = scaleChannelToValue(plotOptionsFcs.xscale(), 256, 256, gx);
        if (rebinY)
            gy = scaleChannelToValue(plotOptionsFcs.yscale(), 256, 256, gy);
        points[size_t(i)] = TDblPoint{gx, gy};
    }
    if (copy.QuadType() == qt_floating) {
        // The arm ends lie on the plot's edges; an end in the first or last bin along its edge
        // goes out to the corner.
        const auto pushOut = [res](int bin, double value) { return bin == 0 ? -1.0 : bin == res - 1 ? 256.0 : value; };
        // -1 and 256 lie one step outside the channels 0 to 255, so the arms reach past the
        // outermost channels.
        points[Tquad::kLeft].X = -1;
        points[Tquad::kUpper].Y = 256;
        points[Tquad::kLower].Y = -1;
        points[Tquad::kRight].X = 256;
        // The test uses the bin, not the value, which re-binning may have changed. With 256 bins,
        // bin 0 gives -1, bin 255 gives 256, and bin 100 keeps its value.
        points[Tquad::kLeft].Y = pushOut(bins[Tquad::kLeft].y(), points[Tquad::kLeft].Y);
        points[Tquad::kRight].Y = pushOut(bins[Tquad::kRight].y(), points[Tquad::kRight].Y);
        points[Tquad::kUpper].X = pushOut(bins[Tquad::kUpper].x(), points[Tquad::kUpper].X);
        points[Tquad::kLower].X = pushOut(bins[Tquad::kLower].x(), points[Tquad::kLower].X);
    }
    copy.SetPoints(points);
    SetQuads(copy, plotOptionsFcs2D.Quads.visible, item.get());
    RecordUndo(std::move(item));
}
