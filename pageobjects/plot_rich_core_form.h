#pragma once

// Text boxes bound to a plot: the labels of markers and regions and the statistics of the
// quadrants, drawn with the plot. Their tokens name the plot's overlays, markers, regions and
// quadrants, split into fields at ":" and compared without regard to case:
//
//   both  <Overlay:n:Keyword:KEY>             keyword KEY of overlay n's file (empty: as written)
//   both  <Overlay:n:Gate Formula:E>          the overlay's formula; E "Expand Alias" expands an alias
//   1D    <Overlay:n:Stat:m:S>                statistic S of overlay n within marker m (-1 whole)
//   1D    <Marker:m:Name:W>                   the marker's name; W "MarkerColor" in its colour
//   2D    <Overlay:n:Stat:Quad:Q:S:W>         statistic S of quadrant Q (UL UR LL LR Upper Lower Left Right)
//   2D    <Overlay:n:Stat:Region:F:S:W>       statistic S through the formula F
//   2D    <Region:r:A:W>                      "Number", "Comment" or "Desc" of region r
//
// W "Overlay Color" / "Region Color" draws the value in that colour. A 1D token naming an
// overlay that does not exist fails (reported once); the 2D box leaves it as written. A marker
// or region the plot or layout does not know leaves the token as written. They store nothing
// beyond the text box's stream and are stored with their plot.

#include "pageobjects/plot_text_box.h"
#include "pageobjects/rich_edit_core_form.h"

class TPlot1DFcsCoreForm;
class TPlot2dFcsCoreForm;
class TStatsItemManager;
class IFcsOverlay;

// The token dialogs of the plot boxes' "Tokens" menu.
enum class TPlotTokenKind
{
    OverlayKeyword, // "Select FCS Keyword  "
    MarkerName,     // "Select a marker"
    Statistic1D,    // "Insert Overlay Statistic"
    GateFormula,    // "Insert Gate Formula Token"
    Region,         // "Insert Region Token"
    QuadStatistic,  // "Insert quadrant statistic "
    RegionStatistic // "Insert Region Statistic"
};

class TPlotRichCoreForm : public TRichEditCoreForm, public IPlotTextBox
{
public:
    explicit TPlotRichCoreForm(uint8_t classCode);

    // Shows the dialog of that kind for the plot (which may be nullptr: the dialogs refuse it)
    // and returns the token built from its answers, empty for Cancel. The windows install
    // the dialogs at start-up; without them every item inserts nothing.
    using TTokenDialog = std::function<QString(TPlotTokenKind kind, Tcoreform *plot)>;
    static void SetTokenDialog(TTokenDialog dialog);

    // ---- IPlotTextBox -----------------------------------------------------------------------
    void SetSourceText(const QString &text) override { SetText(text); }
    QString SourceText() const override { return SourcePlainText(); }
    void SetFirstCharColor(TColor color) override;
    void SetRightJustified(bool right) override;
    void BindToPlot(Tcoreform *plot) override;
    QFont DefaultFont() const override { return GetEditFont(); }
    void SetBoxRect(const TRect &rect) override { SetBounds(rect); }
    TRect BoxRect() const override { return BoundsRect(); }
    void SetBoxVisible(bool visible) override { m_boxVisible = visible; }
    bool BoxVisible() const override { return m_boxVisible; }
    void SetHolderState(int state) override { m_holderState = state; }
    void PaintOnPlot(QPainter &painter) override;
    int HolderState() const { return m_holderState; }

    Tcoreform *Plot() const { return m_plot; }
    // Gate changes (1) and user-option changes (4) re-evaluate the tokens.
    void OnBroadcastMsg(tBroadcastMsg &message) override;

protected:
    TStatsItemManager *Stats() const;
    // The value as the statistic tokens show it, with D decimals and the integer pattern.
    static QString FormatStat(double value, int decimals, const QString &pattern);
    // The keyword and gate-formula tokens of both kinds; false when the token is not one.
    bool EvaluateOverlayText(IFcsOverlay *overlay, const QString &word, const QString &rest, QString &result) const;
    virtual void BoundTo(Tcoreform *) {}
    // The plot sizes its labels and statistic boxes to their text: a line is not broken.
    bool WrapsLines() const override { return false; }
    // What a token item of that kind inserts.
    std::function<QString()> TokenInserter(TPlotTokenKind kind);

    Tcoreform *m_plot = nullptr;

private:
    bool m_boxVisible = true;
    int m_holderState = 2;
};

class TPlot1DRichCoreForm : public TPlotRichCoreForm
{
public:
    using TPlotRichCoreForm::TPlotRichCoreForm;
    // Whether the text names marker n ("marker:" + n, n not followed by a digit).
    bool UsesMarker(int32_t number) const;
};

class TPlot2DRichCoreForm : public TPlotRichCoreForm
{
public:
    using TPlotRichCoreForm::TPlotRichCoreForm;
    bool UsesRegion(int32_t number) const;
};

class TPlot1DFcsRichCoreForm : public TPlot1DRichCoreForm
{
public:
    TPlot1DFcsRichCoreForm();
    QString ClassName() const override { return QStringLiteral("TPlot1DFcsRichCoreForm"); }
    QList<TTokenMenuItem> BuildTokenMenu() override;

protected:
    void EvaluateToken(const QString &token, TDrawParam drawParam, QString &result, QColor &colour) override;
    void BoundTo(Tcoreform *plot) override;

private:
    TPlot1DFcsCoreForm *m_histogram = nullptr;
};

class TPlot2DFcsRichCoreForm : public TPlot2DRichCoreForm
{
public:
    TPlot2DFcsRichCoreForm();
    QString ClassName() const override { return QStringLiteral("TPlot2DFcsRichCoreForm"); }
    QList<TTokenMenuItem> BuildTokenMenu() override;

protected:
    void EvaluateToken(const QString &token, TDrawParam drawParam, QString &result, QColor &colour) override;
    void BoundTo(Tcoreform *plot) override;

private:
    TPlot2dFcsCoreForm *m_plot2D = nullptr;
};

// Registers the plots' box makers (histogram and 2D plot), so their labels and quadrant boxes
// are real text boxes.
void RegisterPlotTextBoxMakers();
