// Markers on a histogram: their place on the screen and back, their painting and hit regions,
// and what the mouse does with them (create, select, drag in three modes, magnify).
//
// Presses, moves and releases arrive in order. The preview line and the drag lines are state
// that PaintInPlaceFeedback paints over the cached picture, as are the selected markers'
// handles; the picture itself is drawn again only when the markers themselves change or a
// drag starts (the dragged markers leave the picture until the release).

#include "analysis/gates/gate_manager.h"
#include "analysis/gates/marker_gate_link.h"
#include "analysis/overlays/overlay_1d.h"
#include "document/container.h"
#include "document/layout_document.h"
#include "document/undo_plot_collection.h"
#include "fcsdata/fcs_file.h"
#include "foundation/palette.h"
#include "foundation/value_conversions.h"
#include "pageobjects/marker_undo.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_axis_labels.h"
#include "platform/chart/chart.h"
#include "platform/error.h"
#include "platform/format/number_format.h"
#include "platform/notify/notifier.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QPicture>
#include <algorithm>
#include <cmath>

namespace
{
constexpr int kMaxMarkers = 255;
const QColor kDragGrey(128, 128, 128);

bool IsLogScale(Tscale scale) { return scale == scl_log4 || scale == scl_log3; }

// Exponent of the power of two at or below value: 1024 gives 10, 1000 gives 9, and 0 or less gives
// 0.
int Log2Trunc(double value) { return value > 0 ? int(std::floor(std::log2(value))) : 0; }

void DrawHandle(QPainter &painter, const QRect &r)
{
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::black);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}

// The chart is drawn again from the plot's data as it stands; nothing is binned again.
void RepaintPicture(Tcoreform &plot)
{
    plot.SetDirty(true);
    if (IContainer *container = plot.GetContainer())
        container->ContaineeChanged();
}
} // namespace

// ---- geometry ---------------------------------------------------------------------------------

bool TPlot1DFcsCoreForm::LogFromLinearFile() const
{
    // True when a log axis shows a parameter that the file stores as linear. Marker positions are
    // then kept as linear values and must be converted on the way to the screen and back. A
    // missing overlay, a missing file or an unreadable axis gives false.
    if (!IsLogScale(plotOptionsFcs.xscale()))
        return false;
    const T1DFcsOverlay *first = FirstFcsOverlay();
    const Tfcs *fcs = first ? first->GetFcs() : nullptr;
    double range = 0;
    Tscale fileScale = scl_lin;
    return fcs && ReadParameterAxis(*fcs, first->GetxParm(), range, fileScale) && fileScale == scl_lin;
}

int TPlot1DFcsCoreForm::BinToPixel(double value) const { return Chart().BottomAxis.CalcPosValue(value); }

int TPlot1DFcsCoreForm::PixelToBin(int x) const
{
    // The axis may give a value that is not finite, and converting that to int is undefined, so it
    // becomes bin 0.
    const double value = Chart().BottomAxis.CalcPosPoint(x);
    return std::isfinite(value) ? int(Round(value)) : 0;
}

TPlot1DFcsCoreForm::TMarkerGeometry TPlot1DFcsCoreForm::MarkerScreenGeometry(const Tmarkerv2 &marker) const
{
    // Brings the marker from its own resolution to the plot's by powers of two: a low of 400 at
    // resolution 1024 on a plot of 256 has the factor 2^(8-10) = 0.25 and lands on bin 100.
    // DrawMarkers skips a resolution of 0 or less before it comes here.
    const double factor = std::ldexp(1.0, Log2Trunc(restodisp()) - Log2Trunc(marker.resolution));
    double low = marker.low * factor;
    double high = marker.high * factor;
    if (LogFromLinearFile()) {
        low = scaleValueToBin(plotOptionsFcs.xscale(), restodisp(), restodisp(), low);
        high = scaleValueToBin(plotOptionsFcs.xscale(), restodisp(), restodisp(), high);
    }
    const TRect r = GetChartRect();
    // The raw ends may lie outside the chart; DrawMarkers compares them with its edges to choose
    // an arrow or a bar. LowX is limited on the left and HighX on the right. yPos is a fraction
    // from the bottom: with Top 20, Bottom 220 and yPos 0.25, Y is 220 - 50 = 170.
    TMarkerGeometry g;
    g.RawLowX = BinToPixel(low);
    g.RawHighX = BinToPixel(high);
    g.Y = r.Bottom - int(Round((r.Bottom - r.Top) * marker.yPos));
    g.LowX = std::max(g.RawLowX, r.Left);
    g.HighX = std::min(g.RawHighX, r.Right);
    return g;
}

// The way back from MarkerScreenGeometry, used when a marker is created or dragged and for
// magnifying. Results are in the file's range, not in the plot's bins, and resolution reports that
// range, so MarkerScreenGeometry can rescale the marker to whatever resolution the plot displays.
void TPlot1DFcsCoreForm::ScreenToMarkerPoints(int x1, int x2, int y, int32_t &resolution, double &low, double &high,
                                              double &height) const
{
    double range = 256;
    Tscale fileScale = scl_lin;
    if (const T1DFcsOverlay *first = FirstFcsOverlay())
        if (const Tfcs *fcs = first->GetFcs(); !fcs || !ReadParameterAxis(*fcs, first->GetxParm(), range, fileScale))
            range = 256;
    const TRect r = GetChartRect();
    // A drag to the left, or an end pulled across the other, arrives with the points reversed; the
    // swap keeps x1 at or left of x2.
    if (x1 > x2)
        std::swap(x1, x2);
    x1 = std::clamp(x1, r.Left, std::max(r.Left, r.Right));
    x2 = std::clamp(x2, r.Left, std::max(r.Left, r.Right));
    const double top = std::max(1, restodisp() - 1);
    // The visible part of the axis as fractions of the full scale, so a zoomed axis is taken into
    // account. With restodisp 256, a chart showing bins 0 to 255 from x 100 to 300, and a range of
    // 1024: a = 0, b = 1, and x1 = 150 gives 1023 * 0.25 = 255.75, so low is 256; x2 = 250 gives
    // 767.
    const double a = PixelToBin(r.Left) / top;
    const double b = PixelToBin(r.Right) / top;
    const double span = std::max(1, r.Right - r.Left);
    low = double(Round((range - 1) * (a + (b - a) * (x1 - r.Left) / span)));
    high = double(Round((range - 1) * (a + (b - a) * (x2 - r.Left) / span)));
    if (LogFromLinearFile()) {
        low = scaleChannelToValue(plotOptionsFcs.xscale(), range, range, low);
        high = scaleChannelToValue(plotOptionsFcs.xscale(), range, range, high);
    }
    resolution = int32_t(range);
    const double tall = std::max(1, r.Bottom - r.Top);
    height = (r.Bottom - y) / tall;
}

// ---- painting ---------------------------------------------------------------------------------

void TPlot1DFcsCoreForm::AfterDraw(QPainter &painter)
{
    TPlot1DCoreForm::AfterDraw(painter);
    DrawMarkers(painter);
}

void TPlot1DFcsCoreForm::DrawMarkers(QPainter &painter)
{
    // The holders are rebuilt at each painting and emptied even if nothing can be drawn, so the
    // mouse code does not hit markers from an earlier picture.
    m_markers.Holders.clear();
    if (!CanUpdate())
        return;
    const TRect r = GetChartRect();
    // Arrow width and half height are an eighteenth of the chart: a chart 360 wide and 180 high
    // gives W = 20 and H = 10.
    const int W = int(Round((r.Right - r.Left) / 18.0));
    const int H = int(Round((r.Bottom - r.Top) / 18.0));
    const int G = 2;
    const bool dragging = m_markers.Interaction == TMarkerInteraction::Dragging;
    painter.save();
    for (int i = 0; i < MarkerList.Count(); ++i) {
        const Tmarkerv2 &m = MarkerList.GetMarkerItem(i)->Marker();
        // A hidden marker gets no holder, so positions in Holders and MarkerList can differ;
        // MarkerIndex leads back to the marker.
        if (!m.showme)
            continue;
        if (m.resolution <= 0) {
            // Such a marker cannot be placed; the user hears of it once, and the rest are drawn.
            if (!m_markers.ZeroResolutionReported) {
                m_markers.ZeroResolutionReported = true;
                Notifier().Error(QStringLiteral("Error"), QStringLiteral("Marker #") + QString::number(m.Number()) +
                                                              QStringLiteral(" has a resolution of 0 and is not drawn"));
            }
            continue;
        }
        const TMarkerGeometry g = MarkerScreenGeometry(m);
        TMarkerHolder holder;
        holder.MarkerIndex = i;
        // Handles sit at the raw ends, not the cut ones, so an end outside the chart has its
        // handle outside as well.
        holder.HandlePoints[0] = QPoint(g.RawLowX, g.Y);
        holder.HandlePoints[1] = QPoint((g.RawLowX + g.RawHighX) / 2, g.Y);
        holder.HandlePoints[2] = QPoint(g.RawHighX, g.Y);
        for (int k = 0; k < 3; ++k)
            holder.Handles[k] = QRect(QPoint(holder.HandlePoints[k].x() - 4, g.Y - 4), QSize(8, 8));
        holder.LowX = g.LowX;
        holder.LowY = g.Y;
        holder.HighX = g.HighX;
        holder.HighY = g.Y;
        // A dragged marker keeps its holder, without a Region, because FinishMarkerDrag pairs the
        // holders with the drag lines by order. Its line is painted by PaintInPlaceFeedback
        // instead.
        if (dragging && m_markers.Selected.contains(i)) {
            m_markers.Holders.append(holder);
            continue;
        }
        const QColor colour = ColorToQColor(m.color);
        painter.setPen(QPen(colour, std::max(1, m.width), Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(g.LowX, g.Y, g.HighX, g.Y);
        int x0 = 0, w0 = 0, xr = 0, w1 = 0;
        // An end beyond the left edge is shown as an arrow at the edge pointing outwards, an end
        // inside as an upright bar. x0 and w0 note where this end piece starts and how wide its
        // part of the hit region is; xr and w1 do the same on the right.
        if (g.RawLowX < r.Left) {
            painter.setBrush(colour);
            const QPoint tri[] = {{r.Left, g.Y}, {r.Left + W, g.Y - H}, {r.Left + W, g.Y + H}};
            painter.drawPolygon(tri, 3);
            x0 = r.Left;
            w0 = W + G;
        } else {
            painter.drawLine(g.RawLowX, g.Y - H, g.RawLowX, g.Y + H);
            x0 = g.RawLowX;
            w0 = 3;
        }
        if (g.RawHighX > r.Right) {
            painter.setBrush(colour);
            const QPoint tri[] = {{r.Right, g.Y}, {r.Right - W, g.Y - H}, {r.Right - W, g.Y + H}};
            painter.drawPolygon(tri, 3);
            xr = r.Right;
            w1 = W + G;
        } else {
            painter.drawLine(g.RawHighX, g.Y - H, g.RawHighX, g.Y + H);
            xr = g.RawHighX;
            w1 = 3;
        }
        const int y = g.Y;
        // Two end pieces joined by a thin strip along the line, so a press need not hit the line
        // exactly. With x0 = 100, w0 = 3, xr = 200, w1 = 3, y = 80, H = 10 and G = 2, the ends
        // cover x 100 to 103 and 197 to 200 at y 70 to 90, and the strip between them y 78 to 82.
        holder.Region = QPolygon({{x0, y + H},
                                  {x0 + w0, y + H},
                                  {x0 + w0, y + G},
                                  {xr - w1, y + G},
                                  {xr - w1, y + H},
                                  {xr, y + H},
                                  {xr, y - H},
                                  {xr - w1, y - H},
                                  {xr - w1, y - G},
                                  {x0 + w0, y - G},
                                  {x0 + w0, y - H},
                                  {x0, y - H}});
        m_markers.Holders.append(holder);
    }
    painter.restore();
}

void TPlot1DFcsCoreForm::PaintInPlaceFeedback(QPainter &painter)
{
    painter.save();
    const TRect r = GetChartRect();
    // The selected markers' handles, unless they are being dragged.
    if (m_markers.Interaction != TMarkerInteraction::Dragging)
        for (const TMarkerHolder &h : m_markers.Holders)
            if (m_markers.Selected.contains(h.MarkerIndex))
                for (const QRect &handle : h.Handles)
                    DrawHandle(painter, handle);
    // Set after the handles are drawn, so that handles at the edge stay whole, while the preview
    // and drag lines are cut at the chart.
    painter.setClipRect(r.ToQRect(), Qt::IntersectClip);
    painter.setBrush(Qt::NoBrush);
    switch (m_markers.Interaction) {
    case TMarkerInteraction::Creating:
    case TMarkerInteraction::Magnifying:
        if (m_markers.PreviewShown) {
            painter.setPen(QPen(Qt::black, std::max(1, plotOptionsFcs1D.MarkerWidth), Qt::SolidLine));
            painter.drawLine(m_markers.Preview);
        }
        break;
    case TMarkerInteraction::Dragging:
        painter.setPen(QPen(kDragGrey, 2, Qt::SolidLine));
        for (const QLine &line : m_markers.DragNow)
            painter.drawLine(line);
        break;
    default:
        break;
    }
    painter.restore();
    PaintPlacedBoxFeedback(painter);
    PaintPickList(painter);
}

// ---- the mouse -------------------------------------------------------------------------------

void TPlot1DFcsCoreForm::NotifyToolUsed()
{
    // The value 1 is the tool state that ContaineeMouseDown tests for creating markers.
    // MenuCreation has the same effect there, so it is cleared as well; the next press is then an
    // ordinary one unless the layout keeps its tool armed.
    if (auto *tools = QueryLayoutInterface<ILayoutToolState>(GetNewChild()))
        if (const TToolStateNotification done = tools->GetToolStateNotification())
            done(this, 1);
    m_markers.MenuCreation = false;
}

void TPlot1DFcsCoreForm::ContaineeMouseDown(QObject *, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                            int y)
{
    if (button == Qt::RightButton) {
        // A right press on a placed box is the box's (its pop-up menu follows).
        PressOnPlacedTextBox(button, shift, x, y);
        return;
    }
    const QPoint p(x, y);
    // The hit regions are those of the last painting; a change not yet painted is painted now.
    if (GetRebuildFlag() || GetDirty()) {
        QPicture picture;
        getMetafile(picture, nullptr);
    }
    // An armed magnifier takes the press before markers, boxes or the axis title see it, and is
    // used up by it.
    if (m_markers.MagnifyArmed) {
        m_markers.MagnifyArmed = false;
        m_markers.Interaction = TMarkerInteraction::Magnifying;
        m_markers.Down = p;
        m_markers.PreviewShown = false;
        // The chart's own zoom is switched off while the mouse draws, and its setting is kept so
        // that the finishing step can put it back. Creating, dragging and the text box tool share
        // this field, so it must be restored before it is saved again; otherwise the saved value
        // would be false and the zoom would stay off.
        m_markers.SavedMouseZoom = Chart().AllowZoom;
        Chart().AllowZoom = false;
        m_markers.Cursor = Qt::CrossCursor;
        return;
    }
    if (m_markers.Interaction != TMarkerInteraction::Idle || PlotBand() != TPlotBand::None)
        return;
    // The layout's text-box tool pulls open the rectangle of a new box.
    if (TextBoxToolArmed()) {
        m_markers.SavedMouseZoom = Chart().AllowZoom;
        Chart().AllowZoom = false;
        StartPlotBand(TPlotBand::TextBox, p);
        return;
    }
    // With no tool armed, a press on a placed text box is the box's.
    const auto *armed = QueryLayoutInterface<ILayoutToolState>(GetNewChild());
    if (!((armed && armed->GetToolStateByte() == 1) || m_markers.MenuCreation) &&
        PressOnPlacedTextBox(button, shift, x, y))
        return;
    // A press on the bottom axis title opens the parameter pick list.
    if (HitAxisTitle(TPoint{x, y}) == 1 && ShowPickList(p)) {
        RepaintPicture(*this);
        return;
    }
    const auto *tools = QueryLayoutInterface<ILayoutToolState>(GetNewChild());
    if ((tools && tools->GetToolStateByte() == 1) || m_markers.MenuCreation) {
        if (MarkerList.Count() >= kMaxMarkers) {
            Notifier().Error(QStringLiteral("Error"), QStringLiteral("Cannot have more than 255 Markers on a plot"));
        } else {
            m_markers.SavedMouseZoom = Chart().AllowZoom;
            Chart().AllowZoom = false;
            m_markers.Interaction = TMarkerInteraction::Creating;
            m_markers.Down = p;
            m_markers.PreviewShown = false;
        }
    }
    if (m_markers.Interaction == TMarkerInteraction::Idle)
        PressForMarkers(shift, p);
}

void TPlot1DFcsCoreForm::PressForMarkers(Qt::KeyboardModifiers shift, const QPoint &p)
{
    // Hover is left by the last mouse move over a selected marker's handle: 1 the low end, 2 the
    // middle, 3 the high end. It becomes DragMode, and the press then drags the whole selection,
    // not just the marker under the mouse.
    if (m_markers.Hover != 0 && !m_markers.Selected.isEmpty()) {
        m_markers.DragMode = m_markers.Hover;
        m_markers.SavedMouseZoom = Chart().AllowZoom;
        Chart().AllowZoom = false;
        m_markers.Interaction = TMarkerInteraction::Dragging;
        m_markers.Down = p;
        m_markers.DragStart.clear();
        // Taken in the order of the holders, which FinishMarkerDrag relies on when it gives the
        // lines back to their markers.
        for (const TMarkerHolder &h : m_markers.Holders)
            if (m_markers.Selected.contains(h.MarkerIndex))
                m_markers.DragStart.append(QLine(h.LowX, h.LowY, h.HighX, h.HighY));
        m_markers.DragNow = m_markers.DragStart;
        RepaintPicture(*this);
        return;
    }
    bool hit = false;
    // The walk does not stop at the first hit. With Shift, overlapping markers under the point are
    // all toggled. Without it, a marker not yet selected replaces the selection, so of overlapping
    // unselected markers 0 and 2 the later one, 2, stays selected. A press that hits just a marker
    // already selected leaves a multiple selection whole.
    for (const TMarkerHolder &h : m_markers.Holders) {
        if (!h.Hit(p))
            continue;
        hit = true;
        const int index = h.MarkerIndex;
        if (shift & Qt::ShiftModifier) {
            if (!m_markers.Selected.removeOne(index))
                m_markers.Selected.append(index);
        } else if (!m_markers.Selected.contains(index)) {
            m_markers.Selected = {index};
        }
    }
    if (!hit) {
        // Beside every marker: a selection is dropped, or else a selection band starts.
        if (!m_markers.Selected.isEmpty())
            m_markers.Selected.clear();
        else
            StartPlotBand(TPlotBand::Selection, p);
    }
}

void TPlot1DFcsCoreForm::ContaineeMouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    const QPoint p(x, y);
    if (m_pickList.Shown) {
        MovePickList(p);
        return;
    }
    if (DragPlotBand(p))
        return;
    if (m_markers.Interaction == TMarkerInteraction::Idle && MoveOverPlacedTextBoxes(shift, x, y, m_markers.Cursor))
        return;
    switch (m_markers.Interaction) {
    case TMarkerInteraction::Creating:
    case TMarkerInteraction::Magnifying:
        // Both ends take the present y, so the preview stays level, and on creation the height at
        // the release becomes the marker's yPos.
        m_markers.Preview = QLine(m_markers.Down.x(), y, x, y);
        m_markers.PreviewShown = true;
        return;
    case TMarkerInteraction::Dragging: {
        // Offsets are measured from the press and applied to DragStart, not to the last position,
        // so skipped moves do not matter. With DragStart 100 to 160 and a press at x 100, moving
        // to 180 in mode 1 gives 180 to 160; ScreenToMarkerPoints swaps that on release to 160 to
        // 180.
        const int dx = x - m_markers.Down.x(), dy = y - m_markers.Down.y();
        for (int i = 0; i < m_markers.DragStart.size(); ++i) {
            QLine line = m_markers.DragStart[i];
            switch (m_markers.DragMode) {
            case 1: line.setP1(QPoint(line.x1() + dx, line.y1())); break;
            case 2: line.translate(dx, dy); break;
            case 3: line.setP2(QPoint(line.x2() + dx, line.y2())); break;
            default: break;
            }
            m_markers.DragNow[i] = line;
        }
        return;
    }
    default:
        break;
    }
    if (GetRebuildFlag() || GetDirty()) {
        QPicture picture;
        getMetafile(picture, nullptr);
    }
    m_markers.Cursor = Qt::ArrowCursor;
    m_markers.Hover = 0;
    for (const TMarkerHolder &h : m_markers.Holders) {
        if (!m_markers.Selected.contains(h.MarkerIndex))
            continue;
        if (h.Handles[0].contains(p)) {
            m_markers.Cursor = Qt::SizeHorCursor;
            m_markers.Hover = 1;
        } else if (h.Handles[1].contains(p)) {
            m_markers.Cursor = Qt::SizeAllCursor;
            m_markers.Hover = 2;
        } else if (h.Handles[2].contains(p)) {
            m_markers.Cursor = Qt::SizeHorCursor;
            m_markers.Hover = 3;
        }
    }
    if (m_markers.Hover == 0 && HitAxisTitle(TPoint{x, y}) == 1 && GetFirstFcs())
        m_markers.Cursor = Qt::PointingHandCursor;
}

void TPlot1DFcsCoreForm::ContaineeMouseUp(QObject *, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                          int y)
{
    if (button == Qt::RightButton)
        return;
    const QPoint p(x, y);
    if (m_pickList.Shown) {
        ReleasePickList(p);
        return;
    }
    if (ReleaseOnPlacedTextBox(button, shift, x, y))
        return;
    if (PlotBand() != TPlotBand::None) {
        // The text box band is the one that switched the zoom off; a selection band did not touch
        // it, and restoring for it would bring back a stale setting. The kind is read before
        // EndPlotBand closes the band.
        if (PlotBand() == TPlotBand::TextBox)
            Chart().AllowZoom = m_markers.SavedMouseZoom;
        EndPlotBand(p);
        return;
    }
    switch (m_markers.Interaction) {
    case TMarkerInteraction::Magnifying: FinishMagnify(p); break;
    case TMarkerInteraction::Creating: FinishMarkerCreation(p); break;
    case TMarkerInteraction::Dragging: FinishMarkerDrag(); break;
    default: break;
    }
}

void TPlot1DFcsCoreForm::FinishMagnify(const QPoint &p)
{
    m_markers.Interaction = TMarkerInteraction::Idle;
    m_markers.PreviewShown = false;
    m_markers.Cursor = Qt::ArrowCursor;
    Chart().AllowZoom = m_markers.SavedMouseZoom;
    int32_t resolution = 0;
    double low = 0, high = 0, height = 0;
    ScreenToMarkerPoints(m_markers.Down.x(), p.x(), p.y(), resolution, low, high, height);
    auto item = std::make_unique<tUndoMagnifyChange>();
    item->Plot.Set(this);
    item->StoreBottom(plotOptionsBasic.bottomAxisOptions);
    // A full copy is changed and handed over, so options other than the bottom axis scale keep
    // their values. The limits are in the file's range: a drag that gives 256 and 767 sets these
    // as the fixed scale.
    TPlotOptionsBasic options;
    options.Assign(plotOptionsBasic);
    options.bottomAxisOptions.isScaleAuto = false;
    options.bottomAxisOptions.scaleMin = qint32(Trunc(low));
    options.bottomAxisOptions.scaleMax = qint32(Trunc(high));
    RecordUndo(std::move(item));
    SetplotOptionsBasic(options);
    UpdateContents();
}

void TPlot1DFcsCoreForm::FinishMarkerCreation(const QPoint &p)
{
    m_markers.Interaction = TMarkerInteraction::Idle;
    m_markers.PreviewShown = false;
    auto item = std::make_unique<TundoCollection>(QStringLiteral("Add Marker"));
    Tmarkerv2 marker;
    ScreenToMarkerPoints(m_markers.Down.x(), p.x(), p.y(), marker.resolution, marker.low, marker.high, marker.yPos);
    marker.SetNumber(LowestFreeMarkerNumber());
    marker.ApplyToOverlay = 0;
    marker.color = plotOptionsFcs1D.MarkerColor;
    marker.width = plotOptionsFcs1D.MarkerWidth;
    marker.ShowMarkerNum = plotOptionsFcs1D.ShowMarkerNums;
    AddMarker(marker, item.get());
    if (item->Items.Count() > 0)
        RecordUndo(std::move(item));
    NotifyToolUsed();
    Chart().AllowZoom = m_markers.SavedMouseZoom;
    UpdateContents();
}

void TPlot1DFcsCoreForm::FinishMarkerDrag()
{
    m_markers.Interaction = TMarkerInteraction::Idle;
    auto item = std::make_unique<TUndoPlotCollection>(m_markers.Selected.size() == 1
                                                          ? QStringLiteral("Move/Resize Marker")
                                                          : QStringLiteral("Move/Resize Markers"),
                                                      this);
    // The moved lines follow the holders' order, as they were taken at the press.
    int line = 0;
    for (const TMarkerHolder &h : m_markers.Holders) {
        if (!m_markers.Selected.contains(h.MarkerIndex) || line >= m_markers.DragNow.size() ||
            h.MarkerIndex >= MarkerList.Count())
            continue;
        const QLine moved = m_markers.DragNow[line++];
        Tmarkerv2 marker;
        // Starting from a copy keeps name, colour and width; the position, height and resolution
        // are replaced. changeMarker then stores the old marker for undo and remakes linked
        // regions.
        marker.Assign(MarkerList.GetMarkerItem(h.MarkerIndex)->Marker());
        ScreenToMarkerPoints(moved.x1(), moved.x2(), moved.y1(), marker.resolution, marker.low, marker.high,
                             marker.yPos);
        changeMarker(marker.Number(), marker, item.get());
    }
    m_markers.DragStart.clear();
    m_markers.DragNow.clear();
    m_markers.Hover = 0;
    if (item->Items.Count() > 0)
        RecordUndo(std::move(item));
    Chart().AllowZoom = m_markers.SavedMouseZoom;
    UpdateContents();
}

// Gives up a creation or drag without touching MarkerList, so there is nothing to undo. After a
// drag the update is needed to bring back the markers that were left out of the picture.
void TPlot1DFcsCoreForm::StopMarkerInteraction()
{
    const bool wasDragging = m_markers.Interaction == TMarkerInteraction::Dragging;
    if (m_markers.Interaction == TMarkerInteraction::Creating || wasDragging) {
        m_markers.Interaction = TMarkerInteraction::Idle;
        m_markers.PreviewShown = false;
        m_markers.DragStart.clear();
        m_markers.DragNow.clear();
        Chart().AllowZoom = m_markers.SavedMouseZoom;
        UpdateContents();
    }
}

// ---- keys and selection ---------------------------------------------------------------------

void TPlot1DFcsCoreForm::ContaineeKeyDown(uint16_t key, Qt::KeyboardModifiers shift, TundoCollection *undo)
{
    myOnKeyEvent(key, shift, undo);
}

void TPlot1DFcsCoreForm::myOnKeyEvent(uint16_t key, Qt::KeyboardModifiers shift, TUndoableItem *undo)
{
    std::unique_ptr<TundoCollection> own;
    TundoCollection *collection = KeyUndoCollection(undo, own);
    switch (key) {
    case vk_Delete:
        DeleteSelectedAsOneStep(collection);
        break;
    case vk_Escape:
        StopMarkerInteraction();
        // The band's kind must be read before CancelPlotBand drops it, as the text box band has a
        // zoom setting to restore and the selection band has none.
        if (PlotBand() == TPlotBand::TextBox)
            Chart().AllowZoom = m_markers.SavedMouseZoom;
        CancelPlotBand();
        if (m_pickList.Shown) {
            m_pickList = TParameterPickList{};
            RepaintPicture(*this);
        }
        break;
    case 'F': {
        // Ctrl+F while the container is active in place; F alone on a plot without one.
        IContainer *container = GetContainer();
        const bool ctrl = shift.testFlag(Qt::ControlModifier);
        // With a placed box picked, Ctrl+F is the box's.
        if (ctrl && FormatSelectedPlacedTextBox())
            break;
        if ((container && ctrl && container->GetResizeMakerState() == cs_ActiveInPlace) || (!container && !ctrl))
            FormatPlot();
        break;
    }
    default:
        // Digit 0 names no parameter and does nothing.
        if (key >= '1' && key <= '9' && FirstFcsOverlay()) {
            // The change of parameter is a step of its own and is recorded here, not in
            // collection. Key '3' gives '3' - '0' = 3.
            auto item = std::make_unique<TUndoPlotCollection>(QStringLiteral("Change Parameters"), this);
            BeginUpdate();
            try {
                ChangeParameter(int32_t(key - '0'), item.get());
            } catch (...) {
                EndUpdate();
                throw;
            }
            if (item->Items.Count() > 0)
                RecordUndo(std::move(item));
            EndUpdate();
        }
        break;
    }
    if (own && own->Items.Count() > 0)
        RecordUndo(std::move(own));
}

void TPlot1DFcsCoreForm::GetSelectedObjects(TSelectedObjects &list)
{
    Tplotcoreform::GetSelectedObjects(list);
    // The list receives the addresses of the plot's own markers, not copies, so they must not be
    // kept past a change of MarkerList.
    for (int index : m_markers.Selected)
        if (index >= 0 && index < MarkerList.Count())
            list.append(&MarkerList.GetMarkerItem(index)->Marker());
}

QString TPlot1DFcsCoreForm::GetSelectedObjectsText() const
{
    const int n = int(m_markers.Selected.size());
    const int boxes = SelectedPlacedTextBoxCount();
    if (n > 0 && boxes > 0)
        return QStringLiteral("objects");
    if (n > 0)
        return n == 1 ? QStringLiteral("marker") : QStringLiteral("markers");
    if (boxes > 0)
        return boxes == 1 ? QStringLiteral("object") : QStringLiteral("objects");
    return QStringLiteral("1D plot");
}

void TPlot1DFcsCoreForm::deleteSelectedObjects(TundoCollection *undo)
{
    if (!undo)
        throw Exception(QStringLiteral("Invalid Undo passed to TPlot1DFcsCoreForm.deleteSelectedObjects"));
    Tplotcoreform::deleteSelectedObjects(undo);
    undo->Caption = QStringLiteral("Delete Histogram Objects");
    // Numbers are gathered first because DeleteMarker shifts the positions. If positions 0 and 1
    // hold numbers 4 and 7, deleting 4 moves 7 to position 0, where its number still finds it.
    QList<int32_t> numbers;
    for (int index : m_markers.Selected)
        if (index >= 0 && index < MarkerList.Count())
            numbers.append(MarkerList.GetMarkerItem(index)->Marker().Number());
    m_markers.Selected.clear();
    for (int i = int(numbers.size()) - 1; i >= 0; --i)
        DeleteMarker(numbers[i], undo);
}

void TPlot1DFcsCoreForm::SelectAllObjects()
{
    Tplotcoreform::SelectAllObjects();
    m_markers.Selected.clear();
    for (int i = 0; i < MarkerList.Count(); ++i)
        if (MarkerList.GetMarkerItem(i)->Marker().showme)
            m_markers.Selected.append(i);
}

void TPlot1DFcsCoreForm::RefreshView()
{
    Tplotcoreform::RefreshView();
    m_markers.Selected.clear();
    RepaintPicture(*this);
}

// ---- the marker operations --------------------------------------------------------------------

int32_t TPlot1DFcsCoreForm::LowestFreeMarkerNumber() const
{
    int32_t n = 1;
    while (MarkerList.NumberExists(n))
        ++n;
    return n;
}

int32_t TPlot1DFcsCoreForm::AddMarker(const Tmarkerv2 &marker, TUndoableItem *undo)
{
    // A null undo is allowed and adds the marker without a record. An undo of another kind throws
    // before the list is touched.
    auto *collection = dynamic_cast<TundoCollection *>(undo);
    if (undo && !collection)
        throw Exception(QStringLiteral("Invalid undo passed to tPlot1DFcsCoreForm.AddMarker"));
    // Numbers stay unique: a taken or missing number becomes the lowest free one.
    const int32_t number =
        marker.Number() == -1 || marker.Number() < 1 || MarkerList.NumberExists(marker.Number()) ? LowestFreeMarkerNumber()
                                                                                                  : marker.Number();
    TMarkerItem *item = MarkerList.AddItem();
    item->Marker().Assign(marker);
    item->Marker().SetNumber(number);
    if (collection) {
        auto added = std::make_unique<tUndoMarkerAdd>();
        added->Plot.Set(this);
        // The number really given is stored, since it may differ from the one asked for.
        added->Number = number;
        collection->Items.AddItem(std::move(added));
    }
    // The label's text refers to the marker by number, for marker 3 as Marker:3:Name:MarkerColor
    // in angle brackets. DeleteMarker and ShowMarkerLabels find the label by that number, so a
    // change of the text form must be matched there.
    if (item->Marker().ShowMarkerNum)
        if (std::unique_ptr<IPlotTextBox> box = MakePlotTextBox(GetClassCode())) {
            const Tmarkerv2 &m = item->Marker();
            box->BindToPlot(this);
            box->SetBoxVisible(false);
            box->SetSourceText(QStringLiteral("<Marker:") + QString::number(number) + QStringLiteral(":Name:MarkerColor>"));
            int w = 20, h = 20;
            if (!m.MarkerName.isEmpty()) {
                QFont font = box->DefaultFont();
                // The font is scaled with the zoom before measuring: 10 points at zoom 150 measure
                // as 15. A font sized in pixels reports -1 and is left as it is.
                if (font.pointSizeF() > 0)
                    font.setPointSize(std::max(1, int(Round(font.pointSizeF() * Getzoom() / 100.0))));
                const QRect extent = QFontMetrics(font).boundingRect(m.MarkerName);
                w = int(Round(extent.width() * 1.1));
                h = int(Round(extent.height() * 1.1));
            }
            const TMarkerGeometry g = MarkerScreenGeometry(m);
            // Centred over the visible part of the marker and a little above its line. With LowX
            // 100, HighX 200, w 40, Y 80 and zoom 100, left is 50 + 100 - 20 = 130 and bottom is
            // 80 - 10 = 70.
            const int left = (g.HighX - g.LowX) / 2 + g.LowX - w / 2;
            const int bottom = g.Y - int(Round(Getzoom() / 10.0));
            box->SetBoxRect(TRect::FromLTRB(left, bottom - h, left + w, bottom));
            box->SetBoxVisible(m.showme);
            box->SetHolderState(2);
            m_markerLabels.push_back(std::move(box));
        }
    if (CanUpdate())
        UpdateContents();
    return number;
}

// Replaces the settings of the marker with this number and lets its linked regions follow. undo
// may be null, a collection, which gets a new item, or a tUndoMarkerChange, which is filled in
// itself. An unknown number does nothing.
void TPlot1DFcsCoreForm::changeMarker(int32_t number, const Tmarkerv2 &marker, TUndoableItem *undo)
{
    Tmarkerv2 *target = FindMarker(number);
    if (!target)
        return;
    auto *collection = dynamic_cast<TundoCollection *>(undo);
    auto *change = dynamic_cast<tUndoMarkerChange *>(undo);
    if (undo && !collection && !change)
        throw Exception(QStringLiteral("Invalid undo passed to tPlot1DFcsCoreForm.changeMarker"));
    if (collection) {
        auto own = std::make_unique<tUndoMarkerChange>();
        change = own.get();
        collection->Items.AddItem(std::move(own));
    }
    if (change) {
        change->Plot.Set(this);
        change->Marker.Assign(*target);
    }
    target->Assign(marker);
    // The number is the key for links and labels, so it stays even if marker carries another one.
    target->SetNumber(number);
    const int index = MarkerList.IndexOfMarker(target);
    if (tgatemanager *gates = GetNewChild() ? GetNewChild()->GetGateManager() : nullptr) {
        TMarkerGateLink key;
        key.PlotID = GetInternalID();
        key.MarkerNum = number;
        tintlist linked;
        gates->GetLinkedGateNumbers(key, linked);
        for (int i = 0; i < linked.Count(); ++i)
            ConvertMarkerToRegion(linked.GetInt(i), index, collection, false, false);
    }
    if (m_markerChange)
        m_markerChange(GetInternalID(), target->ApplyToOverlay, number);
    if (CanUpdate())
        UpdateContents();
}

// Records the marker, unlinks its regions, drops its labels, calls m_markerChange and then
// deletes. The steps that need target come before MarkerList.Delete, because the pointer must not
// be used afterwards. The linked regions are unlinked here, not deleted.
void TPlot1DFcsCoreForm::DeleteMarker(int32_t number, TUndoableItem *undo)
{
    Tmarkerv2 *target = FindMarker(number);
    if (!target)
        return;
    auto *collection = dynamic_cast<TundoCollection *>(undo);
    if (undo && !collection)
        throw Exception(QStringLiteral("invalid undo passed to tplot1dfcscoreform.deletemarker"));
    if (collection) {
        auto deleted = std::make_unique<tUndoMarkerDelete>();
        deleted->Plot.Set(this);
        deleted->Marker.Assign(*target);
        collection->Items.AddItem(std::move(deleted));
    }
    if (tgatemanager *gates = GetNewChild() ? GetNewChild()->GetGateManager() : nullptr) {
        TMarkerGateLink key;
        key.PlotID = GetInternalID();
        key.MarkerNum = number;
        tintlist linked;
        gates->GetLinkedGateNumbers(key, linked);
        for (int i = 0; i < linked.Count(); ++i)
            gates->unlinkGate(linked.GetInt(i), undo);
    }
    for (int i = int(m_markerLabels.size()) - 1; i >= 0; --i)
        if (TextNamesPart(m_markerLabels[size_t(i)]->SourceText(), QStringLiteral("marker:"), number))
            m_markerLabels.erase(m_markerLabels.begin() + i);
    const int32_t overlay = target->ApplyToOverlay;
    const int index = MarkerList.IndexOfMarker(target);
    if (m_markerChange)
        m_markerChange(GetInternalID(), overlay, number);
    MarkerList.Delete(index);
    // Selected positions after the deleted one move down by one.
    QList<int> selected;
    // With positions 1 and 4 selected, deleting position 2 leaves 1 and 3; the deleted position
    // itself falls out.
    for (int s : m_markers.Selected)
        if (s != index)
            selected.append(s > index ? s - 1 : s);
    m_markers.Selected = selected;
    if (CanUpdate())
        UpdateContents();
}

void TPlot1DFcsCoreForm::ConvertMarkerToRegion(int32_t regionNumber, int markerIndex, TUndoableItem *undo, bool link,
                                               bool message)
{
    tgatemanager *gates = GetNewChild() ? GetNewChild()->GetGateManager() : nullptr;
    if (!gates)
        throw Exception(QStringLiteral("trying to convert marker when fGateManager=nil"));
    if (markerIndex < 0 || markerIndex >= MarkerList.Count())
        return;
    const Tmarkerv2 &marker = MarkerList.GetMarkerItem(markerIndex)->Marker();
    const int32_t applyTo = marker.ApplyToOverlay;
    T1DFcsOverlay *overlay = nullptr;
    // A negative ApplyToOverlay means the first FCS overlay, other values a position in the
    // overlay list. A position past the end or an overlay of another kind leaves overlay null, and
    // the user is told.
    if (applyTo < 0)
        overlay = FirstFcsOverlay();
    else if (applyTo < GetOverlayCount())
        overlay = dynamic_cast<T1DFcsOverlay *>(Overlays().GetItem(applyTo));
    if (!overlay) {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Cannot convert Marker #") +
                                                      QString::number(marker.Number()) +
                                                      QStringLiteral(" because it is not applied to an FCS Overlay"));
        return;
    }
    if (regionNumber == -1)
        regionNumber = gates->FindFirstFreeGateNumber();
    // The gate takes its limits on a scale of 256 whatever the marker's resolution, so they are
    // shifted by the difference from 2^8. At resolution 1024, e = 10 and 400 to 803 becomes 100 to
    // 200; at 64, e = 6 and 10 becomes 40.
    const int e = Log2Trunc(marker.resolution);
    int64_t low = Trunc(marker.low), high = Trunc(marker.high);
    if (e > 8) {
        low >>= (e - 8);
        high >>= (e - 8);
    } else if (e < 8) {
        low <<= (8 - e);
        high <<= (8 - e);
    }
    gates->CreateMarkerGate(regionNumber, overlay->GetxParm(), undo, overlay->IsLogAxis(), int32_t(low), int32_t(high));
    if (message)
        Notifier().Information(QStringLiteral("Information"), QStringLiteral("Marker #") +
                                                                  QString::number(marker.Number()) +
                                                                  QStringLiteral(" converted to Region #") +
                                                                  QString::number(regionNumber));
    if (link) {
        // The key is the same plot ID and marker number that FirstLinkedRegion, changeMarker and
        // DeleteMarker look up.
        TMarkerGateLink key;
        key.PlotID = GetInternalID();
        key.MarkerNum = marker.Number();
        gates->linkGate(regionNumber, GetIdentifierText() + QStringLiteral(": marker #") + QString::number(marker.Number()),
                        undo, &key);
    }
}

// Toggles showme, so the undo item needs no old value, just the index: a second toggle brings the
// first state back. undo may be a collection, a TUndoShowMarkerChange to fill in, or null.
void TPlot1DFcsCoreForm::SetMarkerShown(int markerIndex, TUndoableItem *undo)
{
    if (markerIndex < 0 || markerIndex >= MarkerList.Count())
        return;
    Tmarkerv2 &marker = MarkerList.GetMarkerItem(markerIndex)->Marker();
    marker.showme = !marker.showme;
    ShowMarkerLabels(marker.showme, markerIndex);
    if (auto *collection = dynamic_cast<TundoCollection *>(undo)) {
        auto item = std::make_unique<TUndoShowMarkerChange>();
        item->Plot.Set(this);
        item->Index = markerIndex;
        collection->Items.AddItem(std::move(item));
    } else if (auto *item = dynamic_cast<TUndoShowMarkerChange *>(undo)) {
        item->Plot.Set(this);
        item->Index = markerIndex;
    }
    // A hidden marker has no holder, so leaving it selected would let deleteSelectedObjects remove
    // a marker the user cannot see.
    if (!marker.showme)
        m_markers.Selected.removeOne(markerIndex);
    if (CanUpdate())
        UpdateContents();
}

// Does not update the plot itself; SetMarkerShown does that afterwards. For a marker without a
// label nothing happens.
void TPlot1DFcsCoreForm::ShowMarkerLabels(bool shown, int markerIndex)
{
    if (markerIndex < 0 || markerIndex >= MarkerList.Count())
        return;
    const int32_t number = MarkerList.GetMarkerItem(markerIndex)->Marker().Number();
    for (const auto &box : m_markerLabels)
        if (TextNamesPart(box->SourceText(), QStringLiteral("marker:"), number))
            box->SetBoxVisible(shown);
}

QCursor TPlot1DFcsCoreForm::ContaineeQCursor() const
{
    if (m_markers.Interaction != TMarkerInteraction::Magnifying)
        return QCursor(m_markers.Cursor);
    // Built at the first magnifying and reused. The wider white strokes under the black ones keep
    // the glass visible on dark ground. The hot spot 11, 11 is the lens centre: the circle starts
    // at 3 and is 16 wide, so 3 + 8 = 11.
    static const QCursor glass = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 4));
        painter.drawEllipse(QRectF(3, 3, 16, 16));
        painter.drawLine(QPointF(17, 17), QPointF(28, 28));
        painter.setPen(QPen(Qt::black, 2));
        painter.drawEllipse(QRectF(3, 3, 16, 16));
        painter.setPen(QPen(Qt::black, 3));
        painter.drawLine(QPointF(17, 17), QPointF(28, 28));
        painter.end();
        return QCursor(pixmap, 11, 11);
    }();
    return glass;
}
