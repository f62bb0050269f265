/*
 * Lays out and paints a chart, and maps between values and pixels for zooming. Draw first runs
 * CalcLayout, which cuts titles and legend off the bounds, computes the axis ranges, fits the axes
 * into what remains and builds the projection; the painting steps and the screen conversions then
 * read those stored results. Conversions are therefore only as current as the last layout. Changes
 * to the series list go through Invalidate and obey AutoRepaint, while zooming calls Repaint
 * directly.
 */
#include "platform/chart/chart.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "platform/chart/axis_label.h"
#include "platform/chart/chart_axis_painter.h"

namespace chart {

namespace {

constexpr int kTitleGap = 4;  // between a title and the plot
constexpr int kLegendGap = 6; // between the legend and the plot

// Integer arithmetic rounds down: 3 percent of 250 is 7. Percentages outside 0 to 100 are clamped.
int Percent(int length, int percent)
{
    return length * std::clamp(percent, 0, 100) / 100;
}

QFontMetrics Metrics(const QFont &font, QPaintDevice *device)
{
    return device ? QFontMetrics(font, device) : QFontMetrics(font);
}

} // namespace

TChart::TChart()
{
    DepthAxis.Visible = false;
    LeftAxis.Title.Angle = 90;
    Foot.Visible = false;
}

TChart::~TChart() = default;

void TChart::Invalidate()
{
    if (AutoRepaint)
        Repaint();
}

void TChart::Repaint()
{
    if (OnInvalidate)
        OnInvalidate();
}

// The series must not be null. The reference returned stays valid while the list grows, since the
// list holds pointers and the series itself does not move.
TChartSeries &TChart::AddSeries(std::unique_ptr<TChartSeries> series)
{
    series->m_chart = this;
    m_series.push_back(std::move(series));
    Invalidate();
    return *m_series.back();
}

int TChart::IndexOfSeries(const TChartSeries *series) const
{
    for (std::size_t i = 0; i < m_series.size(); ++i)
        if (m_series[i].get() == series)
            return int(i);
    return -1;
}

// Series that take their data from the given one lose that link, so that none keeps a pointer to a
// series that has left the chart.
void TChart::ForgetSource(const TChartSeries *series)
{
    for (auto &s : m_series)
        if (s->DataSource == series)
            s->DataSource = nullptr;
}

void TChart::RemoveSeries(TChartSeries *series)
{
    // The returned owner is dropped at once, which destroys the series. One that is not on this
    // chart is left alone.
    ExtractSeries(series);
}

std::unique_ptr<TChartSeries> TChart::ExtractSeries(TChartSeries *series)
{
    const int index = IndexOfSeries(series);
    if (index < 0)
        return nullptr;
    // Done while the series is still in the list; afterwards the series itself is cut loose from
    // the chart too, as it may outlive it.
    ForgetSource(series);
    std::unique_ptr<TChartSeries> taken = std::move(m_series[std::size_t(index)]);
    m_series.erase(m_series.begin() + index);
    taken->m_chart = nullptr;
    taken->DataSource = nullptr; // its source stays on this chart
    Invalidate();
    return taken;
}

void TChart::RemoveAllSeries()
{
    m_series.clear();
    Invalidate();
}

void TChart::MoveSeries(std::size_t from, std::size_t to)
{
    if (from >= m_series.size() || to >= m_series.size() || from == to)
        return;
    // The target is the index in the finished order: moving 0 to 2 in A B C D first leaves B C D,
    // then gives B C A D.
    auto moved = std::move(m_series[from]);
    m_series.erase(m_series.begin() + from);
    m_series.insert(m_series.begin() + to, std::move(moved));
    Invalidate();
}

std::vector<const TChartSeries *> TChart::LegendEntries() const
{
    // The pointers are borrowed and hold only as long as the series stay on the chart.
    std::vector<const TChartSeries *> entries;
    for (const auto &s : m_series)
        if (s->Visible && s->ShowInLegend)
            entries.push_back(s.get());
    return entries;
}

QString TChart::AxisLabel(const TChartAxis &axis, double value) const
{
    QString text = FormatAxisValue(value, axis.CurrentIncrement());
    if (OnGetAxisLabel)
        OnGetAxisLabel(axis, value, text);
    return text;
}

void TChart::CalcAxisRange(TChartAxis &axis) const
{
    // Only local copies are adjusted below, so the configured Minimum and Maximum survive and are
    // read afresh at the next layout.
    double minimum = axis.Minimum, maximum = axis.Maximum;
    if (axis.Automatic) {
        // Without this flag the starting zeros would count as data: ranges 5 to 8 and 6 to 9 must
        // give 5 to 9, not 0 to 9. Hidden series and those without a range for this axis do not
        // count.
        bool any = false;
        double lo = 0, hi = 0;
        for (const auto &s : m_series) {
            double a = 0, b = 0;
            if (!s->Visible || !s->ValueRange(axis.Kind(), a, b))
                continue;
            lo = any ? std::min(lo, a) : a;
            hi = any ? std::max(hi, b) : b;
            any = true;
        }
        if (any) {
            if (axis.AutomaticMinimum)
                minimum = lo;
            if (axis.AutomaticMaximum)
                maximum = hi;
        }
    }
    // The minimum is repaired first because the maximum may fall back on it.
    if (!std::isfinite(minimum))
        minimum = 0;
    if (!std::isfinite(maximum))
        maximum = minimum;
    if (maximum < minimum)
        std::swap(minimum, maximum);
    // A logarithmic axis cannot start at or below 0. The start becomes 1, or a tenth of a small
    // maximum: 500 gives 1, and 5 gives 0.5.
    if (axis.Logarithmic && minimum <= 0 && maximum > 0)
        minimum = std::min(1.0, maximum / 10);
    axis.SetCurrentRange(minimum, maximum);
}

double TChart::CalcDepth(const QRect &plot) const
{
    // The depth is a share of the shorter side: 15 percent of a 400 by 300 plot is 45. A visible
    // series may ask for more, up to the longer side, here 400.
    const double base = std::clamp(View3DOptions.Chart3DPercent, 0, 100) * std::min(plot.width(), plot.height()) / 100.0;
    double depth = base;
    for (const auto &s : m_series)
        if (s->Visible)
            depth = std::max(depth, s->WantedDepth(base));
    return std::min(depth, double(std::max(plot.width(), plot.height())));
}

void TChart::CalcLayout(QPaintDevice *device, const QRect &bounds)
{
    m_bounds = bounds;
    QRect r = bounds.adjusted(Percent(bounds.width(), MarginLeft), Percent(bounds.height(), MarginTop),
                              -Percent(bounds.width(), MarginRight), -Percent(bounds.height(), MarginBottom));
    // Each step works on the rectangle the one before left over. The ranges must be known before
    // FitAxes, which measures labels and chooses increments from them, and the projection needs
    // the final plot and depth span.
    r = PlaceTitles(device, r);
    r = PlaceLegend(device, bounds, r);
    for (TChartAxis *axis : {&BottomAxis, &LeftAxis, &DepthAxis})
        CalcAxisRange(*axis);
    m_chartRect = FitAxes(device, r);
    m_projection = TChartProjection(m_chartRect, DepthAxis.IEndPos(), View3DOptions);
    // FitAxes gave the depth axis a span in any case; a flat chart takes it back.
    if (!m_projection.Is3D())
        DepthAxis.SetPixelSpan(0, 0);
}

QRect TChart::PlaceTitles(QPaintDevice *device, QRect r)
{
    m_titleTop = r.top();
    // A title of height 0 takes no room, not even the gap.
    if (const int h = Title.Height(device))
        r.setTop(r.top() + h + kTitleGap);
    if (const int h = Foot.Height(device)) {
        // QRect's bottom is the last row inside, hence the + 1: with bottom 99 and height 20 the
        // foot starts at 80, and the plot then ends at 75.
        m_footTop = r.bottom() + 1 - h;
        r.setBottom(r.bottom() - h - kTitleGap);
    }
    return r;
}

QRect TChart::PlaceLegend(QPaintDevice *device, const QRect &bounds, QRect r)
{
    // Cleared first, so that a legend switched off or left without entries does not keep its old
    // box.
    m_legendRect = QRect();
    const std::vector<const TChartSeries *> entries = LegendEntries();
    if (!Legend.Visible || entries.empty())
        return r;
    const QSize size = Legend.Size(entries, device);
    QRect box(QPoint(0, 0), size);
    // TopPos counts from the whole chart bounds, not from the space left under the title, and
    // applies only to a legend at the left or right.
    const int top = bounds.top() + Percent(bounds.height(), Legend.TopPos);
    switch (Legend.Alignment) {
    case laRight:
        box.moveTopRight(QPoint(r.right() - Legend.HorizMargin, top));
        // With r ending at 399, a margin of 10 and a box 80 wide, the box covers 310 to 389 and
        // the plot ends at 304. Without ResizeChart the plot keeps its size and the legend lies
        // over it.
        if (Legend.ResizeChart)
            r.setRight(box.left() - kLegendGap);
        break;
    case laLeft:
        box.moveTopLeft(QPoint(r.left() + Legend.HorizMargin, top));
        if (Legend.ResizeChart)
            r.setLeft(box.right() + 1 + kLegendGap);
        break;
    case laTop:
        box.moveTopLeft(QPoint(r.left() + (r.width() - size.width()) / 2, r.top() + Legend.VertMargin));
        if (Legend.ResizeChart)
            r.setTop(box.bottom() + 1 + kLegendGap);
        break;
    case laBottom:
        box.moveBottomLeft(QPoint(r.left() + (r.width() - size.width()) / 2, r.bottom() - Legend.VertMargin));
        if (Legend.ResizeChart)
            r.setBottom(box.top() - 1 - kLegendGap);
        break;
    }
    m_legendRect = box;
    return r;
}

// Two passes: the labels' size decides the plot, the plot's size the increments.
QRect TChart::FitAxes(QPaintDevice *device, const QRect &r)
{
    const bool depthShown = View3DOptions.View3D && DepthAxis.Visible;
    const int labelHeight = Metrics(LeftAxis.LabelsFont, device).height();
    auto labelWidth = [&](double value) {
        // The increment is not chosen yet, so 0 is passed and the text has at most three decimals.
        // The label hook is not asked here.
        return AxisLabelSize(FormatAxisValue(value, 0), BottomAxis.LabelsFont, false, device).width();
    };
    const double bottomWidth = std::max(labelWidth(BottomAxis.CurrentMinimum()), labelWidth(BottomAxis.CurrentMaximum()));
    QRect plot = r;
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass sets provisional spans and increments over the full rectangle, so that
        // AxisSpace has something to measure. The second repeats this for the reduced plot and
        // stops there, so the spans match the rectangle returned.
        BottomAxis.SetPixelSpan(plot.left(), plot.right());
        LeftAxis.SetPixelSpan(plot.top(), plot.bottom());
        DepthAxis.SetPixelSpan(0, int(std::nearbyint(CalcDepth(plot))));
        BottomAxis.SetCurrentIncrement(BottomAxis.ChooseIncrement(bottomWidth + 8));
        LeftAxis.SetCurrentIncrement(LeftAxis.ChooseIncrement(labelHeight + 4));
        DepthAxis.SetCurrentIncrement(DepthAxis.ChooseIncrement(Metrics(DepthAxis.LabelsFont, device).height() + 4));
        if (pass == 1)
            break;
        plot = r;
        plot.setLeft(plot.left() + AxisSpace(*this, LeftAxis, device));
        plot.setBottom(plot.bottom() - AxisSpace(*this, BottomAxis, device));
        // Room for the half labels that stick out at the ends of the axes.
        plot.setTop(plot.top() + (LeftAxis.Visible && LeftAxis.LabelsVisible ? labelHeight / 2 : 0));
        // Half a bottom label and the depth axis share the same strip at the right, so the larger
        // counts: 15 and 40 reserve 40, not 55.
        int right = BottomAxis.Visible && BottomAxis.LabelsVisible ? int(bottomWidth / 2) : 0;
        if (depthShown)
            right = std::max(right, AxisSpace(*this, DepthAxis, device));
        plot.setRight(plot.right() - right);
        // In very small bounds the labels can use up all the room; two pixels keep the rectangle
        // valid.
        if (plot.width() < 2)
            plot.setWidth(2);
        if (plot.height() < 2)
            plot.setHeight(2);
    }
    return plot;
}

void TChart::ClipToChartRect(QPainter &painter, const QRect &rect)
{
    painter.setClipRect(rect);
}

void TChart::UnClipCanvas(QPainter &painter)
{
    painter.setClipping(false);
}

void TChart::DrawSeries(QPainter &painter)
{
    // Series that take no depth slot are drawn before all others, whatever their place in the
    // list, and are given the full depth.
    std::vector<TChartSeries *> slotted, flat;
    for (const auto &s : m_series) {
        if (!s->Visible)
            continue;
        (s->TakesDepthSlot() ? slotted : flat).push_back(s.get());
    }
    const bool is3D = m_projection.Is3D();
    const double depth = m_projection.Depth();
    painter.save();
    if (is3D) {
        // In 3D the drawing reaches beyond the front rectangle, so the clip is the outline of the
        // whole projected box.
        QPainterPath clip;
        clip.addPolygon(m_projection.Outline());
        painter.setClipPath(clip);
    } else {
        ClipToChartRect(painter, m_chartRect);
    }
    auto draw = [&](TChartSeries *s, double z0, double z1) {
        TDrawContext context{painter, *this, m_projection, m_chartRect, z0, z1};
        painter.save();
        s->Draw(context);
        painter.restore();
    };
    for (TChartSeries *s : flat)
        draw(s, 0, depth);
    // The first series stands at the front; in 3D the back ones are drawn first.
    const std::size_t n = slotted.size();
    for (std::size_t k = 0; k < n; ++k) {
        // With depth 90 and three series the slots are 0 to 30, 30 to 60 and 60 to 90. In 3D the
        // slot at 60 is drawn first, so nearer series cover it; a flat chart keeps list order and
        // later series cover earlier ones.
        const std::size_t i = is3D ? n - 1 - k : k;
        draw(slotted[i], depth * i / n, depth * (i + 1) / n);
    }
    painter.restore();
}

void TChart::Draw(QPainter &painter, const QRect &bounds)
{
    painter.save();
    // Must come before any painting, since the title positions, the plot and the legend box are
    // set here. Fonts are measured on the device that is painted on.
    CalcLayout(painter.device(), bounds);
    Background.Paint(painter, bounds);
    Title.Draw(painter, bounds.left(), bounds.right(), m_titleTop);
    Foot.Draw(painter, bounds.left(), bounds.right(), m_footTop);
    DrawWalls(painter, *this);
    const bool depthShown = m_projection.Is3D() && DepthAxis.Visible;
    DrawGrid(painter, *this, BottomAxis);
    DrawGrid(painter, *this, LeftAxis);
    if (depthShown)
        DrawGrid(painter, *this, DepthAxis);
    if (OnBeforeDrawSeries) {
        // Saving around the hook keeps its pens, clips and transforms out of the drawing that
        // follows.
        painter.save();
        OnBeforeDrawSeries(*this, painter);
        painter.restore();
    }
    DrawSeries(painter);
    // Drawn after the series, so that a filled series does not hide the axis lines.
    DrawAxis(painter, *this, BottomAxis);
    DrawAxis(painter, *this, LeftAxis);
    if (depthShown)
        DrawAxis(painter, *this, DepthAxis);
    Legend.Draw(painter, LegendEntries(), m_legendRect);
    if (OnAfterDraw) {
        painter.save();
        OnAfterDraw(*this, painter);
        painter.restore();
    }
    painter.restore();
}

void TChart::Draw(QPaintDevice &device)
{
    QPainter painter(&device);
    Draw(painter, QRect(0, 0, device.width(), device.height()));
}

QImage TChart::RenderImage(const QSize &size, QImage::Format format)
{
    QImage image(size, format);
    // A new QImage holds undefined pixels, so whatever the background does not paint would
    // otherwise show garbage.
    image.fill(Qt::white);
    Draw(image);
    return image;
}

QPicture TChart::RenderPicture(const QSize &size)
{
    QPicture picture;
    {
        // The inner block ends the painter, which completes the recording before the picture is
        // changed and returned.
        QPainter painter(&picture);
        Draw(painter, QRect(QPoint(0, 0), size));
    }
    // Sets the full chart size instead of the bounds of what happened to be drawn, so margins
    // survive when the picture is placed.
    picture.setBoundingRect(QRect(QPoint(0, 0), size));
    return picture;
}

QPointF TChart::ValueToScreen(double x, double y, double z) const
{
    return m_projection.Project(BottomAxis.CalcPosValueF(x), LeftAxis.CalcPosValueF(y), DepthAxis.CalcPosValueF(z));
}

QPointF TChart::ScreenToValue(const QPointF &screen, double z) const
{
    // In 3D one screen point fits a different value at each depth, so z picks the plane before the
    // axes convert back.
    const QPointF p = m_projection.Unproject(screen, DepthAxis.CalcPosValueF(z));
    return QPointF(BottomAxis.CalcPosPoint(p.x()), LeftAxis.CalcPosPoint(p.y()));
}

void TChart::ZoomRect(const QRect &pixels)
{
    // The rectangle may have been dragged in any direction. One less than two pixels wide or high
    // is ignored, with no hook and no repaint.
    const QRect r = pixels.normalized();
    if (r.width() < 2 || r.height() < 2)
        return;
    // The corners are read on the plane of the depth axis's current minimum.
    const double z = DepthAxis.CurrentMinimum();
    const QPointF a = ScreenToValue(r.topLeft(), z), b = ScreenToValue(r.bottomRight(), z);
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return;
    // Only the first zoom saves the ranges; a zoom within a zoom must not overwrite them, or
    // UndoZoom could not return to the start.
    if (!m_zoomed) {
        m_savedBottom = {BottomAxis.Automatic, BottomAxis.AutomaticMinimum, BottomAxis.AutomaticMaximum,
                         BottomAxis.Minimum, BottomAxis.Maximum};
        m_savedLeft = {LeftAxis.Automatic, LeftAxis.AutomaticMinimum, LeftAxis.AutomaticMaximum, LeftAxis.Minimum,
                       LeftAxis.Maximum};
    }
    BottomAxis.SetMinMax(std::min(a.x(), b.x()), std::max(a.x(), b.x()));
    // Pixels grow downwards, so the top corner usually holds the larger value: 80 and 20 are put
    // in order as 20 to 80.
    LeftAxis.SetMinMax(std::min(a.y(), b.y()), std::max(a.y(), b.y()));
    // Set before the hook, so that Zoomed() already answers true inside it.
    m_zoomed = true;
    if (OnZoom)
        OnZoom(*this);
    Repaint();
}

void TChart::UndoZoom()
{
    if (m_zoomed) {
        auto restore = [](TChartAxis &axis, const AxisState &s) {
            axis.Automatic = s.automatic;
            axis.AutomaticMinimum = s.automaticMinimum;
            axis.AutomaticMaximum = s.automaticMaximum;
            axis.Minimum = s.minimum;
            axis.Maximum = s.maximum;
        };
        // Only the settings are put back here; the range in use follows from them at the next
        // layout, when an automatic axis looks at its series again.
        restore(BottomAxis, m_savedBottom);
        restore(LeftAxis, m_savedLeft);
        m_zoomed = false;
    }
    // The hook and the repaint also run when nothing was zoomed.
    if (OnUndoZoom)
        OnUndoZoom(*this);
    Repaint();
}

} // namespace chart
