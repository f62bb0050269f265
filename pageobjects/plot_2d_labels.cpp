// The boxes a 2D plot binds to itself: the label of each drawn region and the statistic of
// each quarter of the quadrant cross.

#include "analysis/gates/gate_manager.h"
#include "analysis/overlays/overlay_2d.h"
#include "analysis/statistics/stats_kinds.h"
#include "foundation/options/twod_stats_options.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/format/number_format.h"

#include <QFontMetrics>

namespace
{
// Scales the box's default font by zoom percent, so 10 points at zoom 150 become 15. A QFont holds
// its size either in points or in pixels and reports the other as not positive, so the unit that
// is set is the one read and written back. The floor of 1 matters at small zooms, because Qt
// rejects a size of zero.
QFont ZoomedFont(const IPlotTextBox &box, int zoom)
{
    QFont font = box.DefaultFont();
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    const int zoomed = std::max(1, int(Round(size * zoom / 100.0)));
    if (font.pointSizeF() > 0)
        font.setPointSize(zoomed);
    else
        font.setPixelSize(zoomed);
    return font;
}
} // namespace

// Builds the label hidden, sizes and centres it on the gate's screen outline, and only then shows
// it and hands it to m_regionLabels. An unknown region number, or no gate manager, leaves the list
// unchanged.
void TPlot2dFcsCoreForm::CreateRegionLabel(int32_t number)
{
    const tgatemanager *gates = GateManager();
    const Tgate *gate = gates ? gates->FindGate(number) : nullptr;
    if (!gate)
        return;
    std::unique_ptr<IPlotTextBox> box = MakePlotTextBox(GetClassCode());
    if (!box)
        return;
    box->BindToPlot(this);
    box->SetBoxVisible(false);
    // setTextBoxVisForGate and DeleteRegion find a label again by the "Region:" part and number in
    // this text, so the format must stay in step with them.
    box->SetSourceText(QStringLiteral("R<Region:") + QString::number(number) + QStringLiteral(":Number:Region Color>"));
    box->SetFirstCharColor(gate->gatecolor);
    const QFontMetrics metrics(ZoomedFont(*box, Getzoom()));
    // Measures the short form, such as R3, because the source text with its angle brackets is far
    // longer. The factor 1.1 below adds a tenth as margin.
    const QRect extent = metrics.boundingRect(QStringLiteral("R") + QString::number(number));
    const int w = int(Round(extent.width() * 1.1)), h = int(Round(extent.height() * 1.1));
    const QVector<QPoint> points = GateToScreenPoints(*gate);
    QRect bounds;
    // Each point counts as a one-pixel rectangle, so the union includes the outermost points.
    // Points at x 10 and 20 give left 10, width 11, right 20 and centre 15.
    for (const QPoint &p : points)
        bounds |= QRect(p, QSize(1, 1));
    const int left = bounds.left(), right = bounds.left() + bounds.width() - 1;
    const int top = bounds.top(), bottom = bounds.top() + bounds.height() - 1;
    const int cx = left + (right - left) / 2, cy = top + (bottom - top) / 2;
    box->SetBoxRect(TRect::FromLTRB(cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h));
    box->SetBoxVisible(true);
    box->SetHolderState(2);
    m_regionLabels.push_back(std::move(box));
}

// Does not stop at the first match, so every label naming the region changes.
void TPlot2dFcsCoreForm::setTextBoxVisForGate(int32_t number, bool visible)
{
    for (auto it = m_regionLabels.rbegin(); it != m_regionLabels.rend(); ++it)
        if (TextNamesPart((*it)->SourceText(), QStringLiteral("Region:"), number))
            (*it)->SetBoxVisible(visible);
}

void TPlot2dFcsCoreForm::DeleteRegion(int32_t number, TUndoableItem *)
{
    // Runs from the back, so erasing an entry shifts only those already visited.
    for (int i = int(m_regionLabels.size()) - 1; i >= 0; --i)
        if (TextNamesPart(m_regionLabels[size_t(i)]->SourceText(), QStringLiteral("Region:"), number))
            m_regionLabels.erase(m_regionLabels.begin() + i);
}

// Appends one box per quarter without clearing m_quadBoxes, so a caller must check first that the
// list is empty, as EnsureQuadTextBoxes does.
void TPlot2dFcsCoreForm::CreateQuadTextBoxes(bool visible)
{
    const T2DFcsOverlay *first = FirstFcsOverlay();
    const TStats2DType kind = plotOptionsFcs2D.ShowQuadStat;
    if (!first || kind == s2d_none)
        return;
    const int decimals = UserOptions() ? UserOptions()->twoDStatsOptions.Decimals : 2;
    // The sample stands for a wide value and sets the box size: two decimals give 100.99%, none
    // gives 100%.
    QString sample = QStringLiteral("100");
    if (decimals > 0)
        sample += QStringLiteral(".") + QString(decimals, QLatin1Char('9'));
    sample += QStringLiteral("%");
    QString statName;
    stats2DNameFromKind(uint8_t(kind), statName);
    const bool percent = kind == s2d_PercOfGated || kind == s2D_PercOfAll;
    // Overlay numbers in the source text count from 1, while IndexOf counts from 0.
    const int overlay = Overlays().IndexOf(first) + 1;
    const TRect r = GetChartRect();
    const char *codes[] = {"UL", "UR", "LL", "LR"};
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<IPlotTextBox> box = MakePlotTextBox(GetClassCode());
        if (!box)
            return;
        const QFontMetrics metrics(ZoomedFont(*box, Getzoom()));
        const QRect extent = metrics.boundingRect(sample);
        const double w = extent.width() * 1.05;
        const int h = int(Round(extent.height() * 1.05));
        const int bw = int(Round(w));
        // Even i is the left column and i below 2 the top row, matching the order of codes. For i
        // = 2, LL, the box sits one pixel inside the left and bottom edges.
        const int left = i % 2 == 0 ? r.Left + 1 : r.Right - bw - 1;
        const int top = i < 2 ? r.Top + 1 : r.Bottom - h - 1;
        box->BindToPlot(this);
        box->SetBoxRect(TRect::FromLTRB(left, top, left + bw, top + h));
        box->SetRightJustified(i % 2 == 1);
        box->SetBoxVisible(visible);
        // The percent sign follows the closing bracket as plain text, and only for the two
        // percentage kinds.
        box->SetSourceText(QStringLiteral("<Overlay:") + QString::number(overlay) + QStringLiteral(":Stat:Quad:") +
                           QLatin1String(codes[i]) + QStringLiteral(":") + statName + QStringLiteral(":Overlay Color>") +
                           (percent ? QStringLiteral("%") : QString()));
        box->SetHolderState(2);
        m_quadBoxes.push_back(std::move(box));
    }
}

// Creates the boxes on first need. If there is no FCS overlay yet, the list stays empty and the
// next call tries again.
void TPlot2dFcsCoreForm::EnsureQuadTextBoxes()
{
    if (plotOptionsFcs2D.Quads.visible && m_quadBoxes.empty() && plotOptionsFcs2D.ShowQuadStat != s2d_none) {
        CreateQuadTextBoxes(true);
        UpdateContents();
    }
}

// Changes only boxes that already exist; it creates none.
void TPlot2dFcsCoreForm::ShowQuadTextBoxes(bool visible)
{
    for (const auto &box : m_quadBoxes)
        box->SetBoxVisible(visible);
}
