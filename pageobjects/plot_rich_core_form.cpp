/*
 * Evaluates the colon-separated tokens of text boxes bound to a histogram or a 2D plot, and draws
 * those boxes with the plot. BindToPlot takes the layout, options and zoom from the plot, then
 * BoundTo lets the concrete box keep a typed pointer to it. When the contents are updated,
 * EvaluateToken lets the base class answer first, then cuts fields off the token and looks up
 * markers, gates, overlays and cached statistics. A result still equal to the token means that
 * nobody has answered it. The token menus share one dialog function, which has to be installed
 * before their items insert anything.
 */
#include "pageobjects/plot_rich_core_form.h"

#include "analysis/gates/gate_manager.h"
#include "analysis/gates/marker.h"
#include "analysis/gates/quad.h"
#include "analysis/overlays/overlay_1d.h"
#include "analysis/overlays/overlay_2d.h"
#include "analysis/statistics/stats_1d.h"
#include "analysis/statistics/stats_2d.h"
#include "analysis/statistics/stats_cache.h"
#include "analysis/statistics/stats_kinds.h"
#include "fcsdata/fcs_file.h"
#include "foundation/broadcast.h"
#include "foundation/layout_interfaces.h"
#include "foundation/palette.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/error.h"
#include "platform/format/number_format.h"

#include <QPainter>
#include <QPicture>
#include <QTextBlock>
#include <QTextCursor>

namespace
{
bool Is(const QString &word, const char *name)
{
    return word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A field that must be a number; raises when it is not.
int32_t NumberField(const QString &text)
{
    bool ok = false;
    const int32_t value = text.trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// Cuts the leading field off rest, so successive calls walk the token from left to right and rest
// holds the unread tail. From "Overlay:2:Stat" it returns "Overlay" and leaves "2:Stat". The order
// of the calls is therefore the order of the fields.
QString Field(QString &rest)
{
    QString head;
    TRichEditCoreForm::NextField(QStringLiteral(":"), rest, head, true);
    return head;
}

// One dialog function serves all boxes. As a local static it is built on first use, so installing
// it does not depend on the order in which other statics are initialised.
TPlotRichCoreForm::TTokenDialog &TokenDialog()
{
    static TPlotRichCoreForm::TTokenDialog dialog;
    return dialog;
}

// The position in the list is the quadrant number handed to getQuadStat, so the order must not
// change: "LR" gives 3 and "Upper" gives 4. An unknown word gives -1, which the caller has to
// test.
int QuadrantIndex(const QString &word)
{
    static const char *const names[] = {"UL", "UR", "LL", "LR", "Upper", "Lower", "Left", "Right"};
    for (int i = 0; i < 8; ++i)
        if (Is(word, names[i]))
            return i;
    return -1;
}
} // namespace

// ---- the common part --------------------------------------------------------------------------

TPlotRichCoreForm::TPlotRichCoreForm(uint8_t classCode) : TRichEditCoreForm(classCode)
{
    AllowPageTag = false;
}

void TPlotRichCoreForm::SetTokenDialog(TTokenDialog dialog)
{
    TokenDialog() = std::move(dialog);
}

// The returned function reads the dialog and m_plot when it is called, not when the menu is built.
// It captures this, so it must not be called after the box is gone.
std::function<QString()> TPlotRichCoreForm::TokenInserter(TPlotTokenKind kind)
{
    return [this, kind] { return TokenDialog() ? TokenDialog()(kind, m_plot) : QString(); };
}

void TPlotRichCoreForm::SetFirstCharColor(TColor color)
{
    QTextCursor cursor(&SourceDocument());
    cursor.setPosition(0);
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(ColorToQColor(color));
    // Merging touches the foreground alone, so the character keeps its font and other attributes.
    cursor.mergeCharFormat(format);
    UpdateContents();
}

void TPlotRichCoreForm::SetRightJustified(bool right)
{
    QTextCursor cursor(&SourceDocument());
    // The whole document is selected because alignment belongs to each paragraph; without the
    // selection just the cursor's paragraph would change.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(right ? Qt::AlignRight : Qt::AlignLeft);
    cursor.mergeBlockFormat(format);
    UpdateContents();
}

// Binds the box to a plot it does not own. With nullptr the plot pointers are cleared, while the
// layout, options, font and zoom taken from an earlier plot stay in place.
void TPlotRichCoreForm::BindToPlot(Tcoreform *plot)
{
    m_plot = plot;
    if (plot) {
        SetNewChild(plot->GetNewChild());
        if (TUserOptions *user = plot->UserOptions()) {
            SetUserOptions(user);
            SetEditFont(user->FcsTextBoxOptions.DefaultFont.ToQFont());
        }
        Setzoom(plot->Getzoom());
    }
    // Has to run before UpdateContents, because EvaluateToken reads the typed pointer set here. It
    // is called for nullptr too, which resets that pointer.
    BoundTo(plot);
    UpdateContents();
}

void TPlotRichCoreForm::PaintOnPlot(QPainter &painter)
{
    if (!m_boxVisible || Width() <= 0 || Height() <= 0)
        return;
    // The box follows the plot's zoom; its tokens are evaluated for this drawing.
    if (m_plot && m_plot->Getzoom() != Getzoom())
        Setzoom(m_plot->Getzoom());
    UpdateContents();
    QPicture picture;
    // The box is recorded into a picture first and then replayed with its origin at the box's top
    // left corner, in the painter's coordinates.
    getMetafile(picture, nullptr);
    painter.drawPicture(BoundsRect().Left, BoundsRect().Top, picture);
}

void TPlotRichCoreForm::OnBroadcastMsg(tBroadcastMsg &message)
{
    if (message.Kind == tBroadcastMsg::kGateChanged || message.Kind == tBroadcastMsg::kUserOptionsChanged)
        UpdateContents();
}

// Gives nullptr while the box has no plot or the plot has no layout, so callers test the result
// before asking for a statistic.
TStatsItemManager *TPlotRichCoreForm::Stats() const
{
    IBaseLayout *layout = m_plot ? m_plot->GetNewChild() : nullptr;
    return layout ? layout->GetStatsItemManager() : nullptr;
}

QString TPlotRichCoreForm::FormatStat(double value, int decimals, const QString &pattern)
{
    // Whole numbers skip the pattern and the decimals: 12.0 shows as "12", not "12.00". The limit
    // of 9e15 lies just under 2^53, up to which a double holds every integer exactly.
    if (value == double(int64_t(value)) && std::abs(value) < 9e15)
        return QString::number(int64_t(value));
    QString format = pattern;
    // The decimals extend the integer pattern: with 2, "########0" becomes "########0.00" and
    // 3.14159 shows as 3.14. With 0 no point is added.
    if (decimals > 0)
        format += u'.' + QString(decimals, u'0');
    QString text = FormatFloat(format, RoundToDecimals(value, decimals));
    // The pattern works with a dot, so the locale's decimal sign is put in last; a comma locale
    // turns 3.14 into 3,14.
    const QString point = TokenLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(u'.', point);
    return text;
}

// A return of true means that the word was recognised, even if result was left alone, and tells
// the caller to stop. With no overlay, no file or an empty keyword value the token therefore stays
// as written. On false the caller goes on to test for "Stat". rest is the whole unread tail, so a
// keyword name may itself contain colons.
bool TPlotRichCoreForm::EvaluateOverlayText(IFcsOverlay *overlay, const QString &word, const QString &rest,
                                            QString &result) const
{
    if (Is(word, "Keyword")) {
        const Tfcs *fcs = overlay ? overlay->GetFcs() : nullptr;
        if (!fcs)
            return true;
        const QString value = fcs->GetKeywordValue(rest);
        if (!value.isEmpty())
            result = value;
        return true;
    }
    if (Is(word, "Gate Formula")) {
        if (!overlay)
            return true;
        QString formula = overlay->GetGateStr();
        IBaseLayout *layout = m_plot ? m_plot->GetNewChild() : nullptr;
        const tgatemanager *gates = layout ? layout->GetGateManager() : nullptr;
        if (Is(rest, "Expand Alias") && gates && gates->IsAlias(formula))
            formula = gates->GetAliasFormula(formula);
        // Set even when the formula is empty: an overlay without a gate shows nothing here,
        // whereas an empty keyword leaves its token visible.
        result = formula;
        return true;
    }
    return false;
}

bool TPlot1DRichCoreForm::UsesMarker(int32_t number) const
{
    // The search starts at the second character, so the first one takes no part in the match.
    return TextNamesPart(SourcePlainText().mid(1), QStringLiteral("marker:"), number);
}

bool TPlot2DRichCoreForm::UsesRegion(int32_t number) const
{
    return TextNamesPart(SourcePlainText().mid(1), QStringLiteral("Region:"), number);
}

// ---- the histogram's box ------------------------------------------------------------------------

TPlot1DFcsRichCoreForm::TPlot1DFcsRichCoreForm() : TPlot1DRichCoreForm(ct_Plot1DFcsRichCoreForm) {}

void TPlot1DFcsRichCoreForm::BoundTo(Tcoreform *plot)
{
    // Another kind of plot, or none, gives nullptr; EvaluateToken then leaves every token to the
    // base class.
    m_histogram = dynamic_cast<TPlot1DFcsCoreForm *>(plot);
}

// Resolves marker and overlay tokens. For "Overlay:2:Stat:-1:S", n is 2 and addresses
// GetOverlay(1), m is -1 for the whole overlay, and rest ends as "S", the statistic's name.
// Returning without setting result leaves the token as written, while a field that should be a
// number and is not raises an exception.
void TPlot1DFcsRichCoreForm::EvaluateToken(const QString &token, TDrawParam drawParam, QString &result,
                                           QColor &colour)
{
    TRichEditCoreForm::EvaluateToken(token, drawParam, result, colour);
    if (result != token || !m_histogram)
        return;
    QString rest = token;
    const QString kind = Field(rest);
    if (Is(kind, "Marker")) {
        const int32_t m = NumberField(Field(rest));
        const Tmarkerv2 *marker = m_histogram->FindMarker(m);
        // The Field call in this condition also moves rest on to the colour word that is compared
        // below, so it must run before that test.
        if (!marker || !Is(Field(rest), "Name"))
            return;
        result = marker->MarkerName;
        if (Is(rest, "MarkerColor"))
            colour = ColorToQColor(marker->color);
        return;
    }
    if (!Is(kind, "Overlay"))
        return;
    const int32_t n = NumberField(Field(rest));
    if (n < 1 || n > m_histogram->GetOverlayCount())
        throw Exception(QStringLiteral("Overlay %1 does not exist.").arg(n));
    const QString word = Field(rest);
    // Gives nullptr for an overlay without the IFcsOverlay interface; EvaluateOverlayText accepts
    // that and leaves keyword and formula tokens unchanged.
    auto *overlay = dynamic_cast<IFcsOverlay *>(m_histogram->GetOverlay(n - 1));
    if (EvaluateOverlayText(overlay, word, rest, result) || !Is(word, "Stat"))
        return;
    const int32_t m = NumberField(Field(rest));
    // A marker the plot does not have leaves the token: the cache would answer the whole overlay.
    if (m != -1 && !m_histogram->FindMarker(m))
        return;
    TStatsItemManager *stats = Stats();
    if (!stats)
        return;
    // What remains of the token is taken whole as the statistic's name, with no colour word after
    // it. An unknown name shows "0" instead of the token.
    const TStats1DType code = stats1DKindFromName(rest);
    if (code == s1d_none) {
        result = QStringLiteral("0");
        return;
    }
    // The cache is addressed by the plot's internal identifier, the zero-based overlay position
    // and the marker number as written in the token.
    TStats1DItem *item = stats->get1DStatItem(m_histogram->GetInternalID(), n - 1, m);
    if (!item)
        return;
    QVariant value;
    item->GetStatValue(uint8_t(code), value);
    if (value.typeId() == QMetaType::QString || !value.isValid())
        throw Exception(QStringLiteral("The statistic %1 has no numeric value").arg(rest));
    const int decimals = UserOptions() ? UserOptions()->histStatsOptions.Decimals : 2;
    result = FormatStat(value.toDouble(), decimals, QStringLiteral("########0"));
}

// Adds the marker and overlay submenus after the base class's items. The flags are worked out from
// the histogram at the time of the call, so a menu kept after markers or overlays change no longer
// matches the plot.
QList<TRichEditCoreForm::TTokenMenuItem> TPlot1DFcsRichCoreForm::BuildTokenMenu()
{
    QList<TTokenMenuItem> items = TRichEditCoreForm::BuildTokenMenu();
    const bool hasMarkers = m_histogram && m_histogram->MarkerList.Count() > 0;
    const bool hasFcs = m_histogram && m_histogram->FirstFcsOverlay();
    TTokenMenuItem markers{QStringLiteral("Marker Tokens"), QStringLiteral("Select an Marker Token"), {}, hasMarkers};
    markers.Children << TTokenMenuItem{QStringLiteral("Marker Name"), QStringLiteral("Insert the Marker Name"),
                                       TokenInserter(TPlotTokenKind::MarkerName), hasMarkers};
    TTokenMenuItem overlays{QStringLiteral("Overlay Tokens"), QStringLiteral("Select an Overlay Token"), {}, true};
    overlays.Children << TTokenMenuItem{QStringLiteral("Fcs Keyword"), QStringLiteral("Insert an FCS keyword from an Overlay"),
                                        TokenInserter(TPlotTokenKind::OverlayKeyword), hasFcs};
    overlays.Children << TTokenMenuItem{QStringLiteral("Statistic"), QStringLiteral("Insert a statistic"),
                                        TokenInserter(TPlotTokenKind::Statistic1D), true};
    overlays.Children << TTokenMenuItem{QStringLiteral("Gate Formula"),
                                        QStringLiteral("Insert the gating formula for an overlay"),
                                        TokenInserter(TPlotTokenKind::GateFormula), true};
    // The submenus are copied into the list, so their children must be complete by this point.
    items << markers << overlays;
    return items;
}

// ---- the 2D plot's box ---------------------------------------------------------------------------

TPlot2DFcsRichCoreForm::TPlot2DFcsRichCoreForm() : TPlot2DRichCoreForm(ct_Plot2DFcsRichCoreForm) {}

void TPlot2DFcsRichCoreForm::BoundTo(Tcoreform *plot)
{
    m_plot2D = dynamic_cast<TPlot2dFcsCoreForm *>(plot);
}

// Resolves region and overlay tokens. Region numbers are looked up in the gate manager of the
// plot's layout, so they need a layout and are not tied to an overlay. For "Region:3:Number:Region
// Color", r is 3, the attribute is "Number", and the remaining "Region Color" selects the gate's
// colour.
void TPlot2DFcsRichCoreForm::EvaluateToken(const QString &token, TDrawParam drawParam, QString &result,
                                           QColor &colour)
{
    TRichEditCoreForm::EvaluateToken(token, drawParam, result, colour);
    if (result != token || !m_plot2D)
        return;
    QString rest = token;
    const QString kind = Field(rest);
    if (Is(kind, "Region")) {
        const int32_t r = NumberField(Field(rest));
        IBaseLayout *layout = m_plot2D->GetNewChild();
        const tgatemanager *gates = layout ? layout->GetGateManager() : nullptr;
        const Tgate *gate = gates ? gates->FindGate(r) : nullptr;
        if (!gate)
            return;
        const QString attribute = Field(rest);
        QString value;
        if (Is(attribute, "Number"))
            value = QString::number(gate->number);
        else if (Is(attribute, "Comment"))
            value = gate->name;
        else if (Is(attribute, "Desc"))
            value = gate->GetDescription();
        else
            return;
        // An empty comment or description keeps the token visible, and the colour is then left
        // alone as well.
        if (value.isEmpty())
            return;
        result = value;
        if (Is(rest, "Region Color"))
            colour = ColorToQColor(gate->gatecolor);
        return;
    }
    if (!Is(kind, "Overlay"))
        return;
    const int32_t n = NumberField(Field(rest));
    if (n < 1 || n > m_plot2D->GetOverlayCount())
        return;
    T2DFcsOverlay *overlay = m_plot2D->GetOverlay(n - 1);
    const QString word = Field(rest);
    if (EvaluateOverlayText(overlay, word, rest, result) || !Is(word, "Stat"))
        return;
    TStatsItemManager *stats = Stats();
    if (!stats)
        return;
    const QString where = Field(rest);
    // Stays 0 when the quadrant or statistic is unknown, when the cache has no item, or when the
    // word is neither "Quad" nor "Region"; the token then shows "0".
    double value = 0;
    QString colourWord;
    if (Is(where, "Quad")) {
        // The three reads follow the token's order: quadrant, statistic title, and whatever is
        // left as the colour word.
        const int quadrant = QuadrantIndex(Field(rest));
        const QString title = Field(rest);
        colourWord = rest;
        const TStats2DType code = stats2DKindFromName(title);
        if (quadrant >= 0 && code != s2d_none)
            if (TStats2DQuadItem *item = stats->getQuadStatItem(m_plot2D->GetInternalID(), n - 1))
                value = item->getQuadStat(quadrant, uint8_t(code));
    } else if (Is(where, "Region")) {
        // The formula may itself hold colons: the title and colour word are the last two fields.
        const qsizetype last = rest.lastIndexOf(u':');
        // With "A:B:Mean:Overlay Color", last is 8 and before is 3, which gives the formula "A:B",
        // the title "Mean" and the colour word "Overlay Color". Fewer than two colons leave the
        // token as written. The test on last matters because lastIndexOf counts a negative start
        // from the end and could find the same colon again.
        const qsizetype before = last > 0 ? rest.lastIndexOf(u':', last - 1) : -1;
        if (before < 0)
            return;
        const QString formula = rest.left(before);
        const QString title = rest.mid(before + 1, last - before - 1);
        colourWord = rest.mid(last + 1);
        const TStats2DType code = stats2DKindFromName(title);
        if (code != s2d_none)
            if (TStats2DRegionItem *item = stats->getRegionStatItem(m_plot2D->GetInternalID(), n - 1, formula))
                value = item->GetStatValue(uint8_t(code));
    }
    const int decimals = UserOptions() ? UserOptions()->twoDStatsOptions.Decimals : 2;
    result = FormatStat(value, decimals, QStringLiteral("##############0"));
    if (Is(colourWord, "Overlay Color") && overlay)
        colour = ColorToQColor(overlay->color);
}

QList<TRichEditCoreForm::TTokenMenuItem> TPlot2DFcsRichCoreForm::BuildTokenMenu()
{
    QList<TTokenMenuItem> items = TRichEditCoreForm::BuildTokenMenu();
    IBaseLayout *layout = m_plot2D ? m_plot2D->GetNewChild() : nullptr;
    const tgatemanager *gates = layout ? layout->GetGateManager() : nullptr;
    const bool hasFcs = m_plot2D && m_plot2D->FirstFcsOverlay();
    // A quadrant centre with a negative X counts as not placed, and the quadrant statistic is not
    // offered for it.
    const bool quadPlaced = m_plot2D && m_plot2D->GetQuads() && m_plot2D->GetQuads()->Points()[Tquad::kCentre].X >= 0;
    TTokenMenuItem overlays{QStringLiteral("Overlay Tokens"), QStringLiteral("Select an Overlay Token"), {}, true};
    overlays.Children << TTokenMenuItem{QStringLiteral("Fcs Keyword"), QStringLiteral("Insert an FCS keyword from an Overlay"),
                                        TokenInserter(TPlotTokenKind::OverlayKeyword), hasFcs};
    TTokenMenuItem statistic{QStringLiteral("Statistic"), QStringLiteral("Insert a statistic"), {}, true};
    statistic.Children << TTokenMenuItem{QStringLiteral("Quad Statistic"), QStringLiteral("Insert a quad statistic"),
                                         TokenInserter(TPlotTokenKind::QuadStatistic), quadPlaced};
    statistic.Children << TTokenMenuItem{QStringLiteral("Region Statistic"), QStringLiteral("Insert a region statistic"),
                                         TokenInserter(TPlotTokenKind::RegionStatistic), true};
    // Copies the submenu, so both statistic items have to be added before this line.
    overlays.Children << statistic;
    overlays.Children << TTokenMenuItem{QStringLiteral("Gate Formula"),
                                        QStringLiteral("Insert the gating formula for an overlay"),
                                        TokenInserter(TPlotTokenKind::GateFormula), true};
    items << overlays;
    // A direct item without a submenu; it depends on the layout having at least one gate, not on
    // the plot's overlays.
    items << TTokenMenuItem{QStringLiteral("Region Tokens"), {}, TokenInserter(TPlotTokenKind::Region),
                            gates && gates->MyGateList.Count() > 0};
    return items;
}

// Ties each plot's class code to a function that makes a new box. The box comes unbound, so its
// plot tokens stay unresolved until BindToPlot is called.
void RegisterPlotTextBoxMakers()
{
    SetPlotTextBoxMaker(ct_Plot1dFcs, [] { return std::make_unique<TPlot1DFcsRichCoreForm>(); });
    SetPlotTextBoxMaker(ct_Plot2dFcs, [] { return std::make_unique<TPlot2DFcsRichCoreForm>(); });
}
