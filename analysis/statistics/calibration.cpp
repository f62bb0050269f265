/*
 * Fits, applies and streams the log-log lines that turn channel values into calibrated units.
 * calcRegression measures the bead populations of a histogram and fits measured mean against known
 * value; Convert then solves that line the other way round. The histogram, regression points,
 * OverlayNum, forParm and Layout must be set before a fit. The collection owns its items and finds
 * them by parameter.
 */
#include "analysis/statistics/calibration.h"

#include "analysis/statistics/stats_1d.h"
#include "fcsdata/fcs_file.h"
#include "foundation/layout_interfaces.h"
#include "platform/error.h"

#include <QObject>

#include <cmath>

void LeastSquaresFit(const QVector<double> &x, const QVector<double> &y, double &slope, double &intercept)
{
    if (x.size() != y.size())
        throw Exception(QStringLiteral("arrays must be equal length for Least Squares Fitting"));
    const double n = double(x.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (qsizetype i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    // d is 0 for no points or a single one, which would otherwise divide by zero. Points (1, 2)
    // and (3, 6) give sx 4, sy 8, sxx 10, sxy 20, so d = 4, slope = (40 - 32) / 4 = 2 and
    // intercept = (80 - 80) / 4 = 0.
    const double d = sxx * n - sx * sx;
    if (d != 0) {
        slope = (sxy * n - sy * sx) / d;
        intercept = (sxx * sy - sxy * sx) / d;
    } else {
        slope = 0;
        intercept = 0;
    }
}

double PearsonCorrelation(const QVector<double> &a, const QVector<double> &b)
{
    // Surplus elements of the longer array are ignored, whereas LeastSquaresFit raises on unequal
    // lengths.
    const qsizetype n = std::min(a.size(), b.size());
    if (n == 0)
        return 0;
    double ma = 0, mb = 0;
    for (qsizetype i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= double(n);
    mb /= double(n);
    double sab = 0, saa = 0, sbb = 0;
    for (qsizetype i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    const double d = std::sqrt(saa * sbb);
    // The sums are not divided by n, as that factor cancels out in the ratio.
    return d != 0 ? sab / d : 0.0;
}

// ---- TChannelCalibrationItem -----------------------------------------------------------

void TChannelCalibrationItem::SetHistogram(QObject *plot)
{
    IStats1DPlot *histogram = QueryLayoutInterface<IStats1DPlot>(plot);
    if (!histogram)
        throw Exception(QStringLiteral("Must pass tPlot1DFcsCoreForm to the ChannelCalibrationItem histogram property"));
    // Keeps the identifier, not the pointer, so the item does not depend on the plot's lifetime;
    // calcRegression looks the plot up again.
    m_histogram = histogram->StatsPlotId();
}

double TChannelCalibrationItem::Convert(double v) const
{
    if (slope == 0 || pRatio == 0)
        return 0;
    const double l = v > 0 ? std::log10(v) : 0.0;
    // With slope 1, intercept 1 and pRatio 2, v = 1000 has l = 3 and gives 10^2 / 2 = 50.
    const double result = std::pow(10.0, (l - intercept) / slope) / pRatio;
    return std::isfinite(result) ? result : 0.0;
}

void TChannelCalibrationItem::calcRegression()
{
    // Step 1: the bead histogram.
    QObject *object = Layout ? Layout->GetPlotById(m_histogram) : nullptr;
    IStats1DPlot *plot = QueryLayoutInterface<IStats1DPlot>(object);
    if (!plot)
        throw Exception(QStringLiteral("Count not find IContainer in TChannelCalibrationItem.calcRegression"));
    // Step 2: a data-file overlay.
    if (OverlayNum < 0 || OverlayNum >= plot->StatsOverlayCount() || !plot->StatsOverlay(OverlayNum).Fcs)
        throw Exception(QStringLiteral("Cannot create a calibration from a non Fcs Overlay"));
    IStatsFcsOverlay *overlay = plot->StatsOverlay(OverlayNum).Fcs;

    // Steps 3 and 4: the mean of every bead population on the four-decade scale.
    TStats1DItem item;
    item.Scale = scl_log4;
    item.Overlay.Fcs = overlay;
    item.PlotId = m_histogram;
    item.setOnLayout(Layout);
    QVector<double> x, y;
    for (const TRegressionItem &point : m_points) {
        item.Marker = plot->StatsMarkerAt(point.MarkerIndex);
        // One item serves all points, so it must be refreshed after each marker change; otherwise
        // GeoMean would still be that of the previous marker.
        item.myrefresh();
        // Both logarithms are finite only for a mean and a known value above 0.
        y.append(std::log10(item.results.GeoMean));
        x.append(std::log10(point.KnownValue));
    }

    // Step 5: the line and its correlation.
    LeastSquaresFit(x, y, slope, intercept);
    Correlation = PearsonCorrelation(x, y);

    // Step 6: the decades the calibrated axis spans.
    Tfcs *file = overlay->StatsFile();
    // If there is no file, range stays 0, both ends convert to the same value and the span is
    // log10(1) = 0 decades.
    double range = 0;
    if (file) {
        const Tscale s = file->GetParamScale(overlay->StatsXParam());
        range = s == scl_log4 || s == scl_log3 ? 10000.0 : double(file->GetParamRange(forParm));
    }
    // Must follow the fit, since Convert uses the new slope and intercept. pRatio cancels out in
    // the quotient: with slope 2 and range 10000 the span is 4 / 2 = 2 decades.
    const double low = Convert(0);
    numOfDecades = low != 0 ? float(std::log10(Convert(range) / low)) : 0.0f;
}

// Layout is not copied, so a newly added copy needs one set before it can be fitted.
void TChannelCalibrationItem::Assign(const TChannelCalibrationItem &s)
{
    m_histogram = s.m_histogram;
    m_points = s.m_points;
    OverlayNum = s.OverlayNum;
    slope = s.slope;
    intercept = s.intercept;
    Correlation = s.Correlation;
    scale = s.scale;
    pRatio = s.pRatio;
    useMe = s.useMe;
    forParm = s.forParm;
    numOfDecades = s.numOfDecades;
}

// The histogram and the regression points are not written. A loaded item can convert with its
// stored line, but needs both again for a new fit.
void TChannelCalibrationItem::WriteProperties(TWriter &w)
{
    w.WriteFloatProperty(QStringLiteral("pRatio"), pRatio);
    w.WriteBooleanProperty(QStringLiteral("useMe"), useMe);
    w.WriteIntegerProperty(QStringLiteral("forParm"), forParm);
    w.WriteFloatProperty(QStringLiteral("slope"), slope);
    w.WriteFloatProperty(QStringLiteral("intercept"), intercept);
    w.WriteFloatProperty(QStringLiteral("Correlation"), Correlation);
    w.WriteIdentProperty(QStringLiteral("scale"), QString::fromLatin1(TscaleNames().at(scale)));
    w.WriteIntegerProperty(QStringLiteral("OverlayNum"), OverlayNum);
}

bool TChannelCalibrationItem::ReadProperty(const QString &name, TReader &r)
{
    if (name == QLatin1String("pRatio"))
        pRatio = r.ReadFloat();
    else if (name == QLatin1String("useMe"))
        useMe = r.ReadBoolean();
    else if (name == QLatin1String("forParm"))
        forParm = r.ReadInt32();
    else if (name == QLatin1String("slope"))
        slope = r.ReadFloat();
    else if (name == QLatin1String("intercept"))
        intercept = r.ReadFloat();
    else if (name == QLatin1String("Correlation"))
        Correlation = r.ReadFloat();
    else if (name == QLatin1String("scale")) {
        const QString ident = r.ReadIdent();
        const QList<const char *> &names = TscaleNames();
        qsizetype i = 0;
        while (i < names.size() && ident != QLatin1String(names[i]))
            ++i;
        // An index equal to the size means no name matched. Otherwise the index is the Tscale
        // value, so the name list must keep the enum's order.
        if (i == names.size())
            r.Fail(QStringLiteral("Invalid property value"));
        scale = Tscale(i);
    } else if (name == QLatin1String("OverlayNum"))
        OverlayNum = r.ReadInt32();
    else
        return false;
    return true;
}

void TChannelCalibrationItem::DefineProperties(TFiler &f)
{
    // Streamed as a value because loading does not run calcRegression, which is what computes it.
    f.DefineProperty(
        QStringLiteral("numOfDecades"), [this](TReader &r) { numOfDecades = r.ReadSingle(); },
        [this](TWriter &w) { w.WriteSingle(numOfDecades); }, true);
}

// ---- TChannelCalibrationColl -----------------------------------------------------------

TChannelCalibrationItem *TChannelCalibrationColl::Add()
{
    // The returned pointer stays valid while more items are added, since growth moves only the
    // owning pointers. It ends with the item's deletion or the list's replacement.
    m_items.push_back(std::make_unique<TChannelCalibrationItem>());
    return m_items.back().get();
}

void TChannelCalibrationColl::Assign(const TChannelCalibrationColl &source)
{
    // Clearing first would destroy the source when both are the same object.
    if (&source == this)
        return;
    m_items.clear();
    for (const auto &item : source.m_items)
        Add()->Assign(*item);
}

TChannelCalibrationItem *TChannelCalibrationColl::FindForParm(int32_t parm) const
{
    for (const auto &item : m_items)
        if (item->forParm == parm)
            return item.get();
    return nullptr;
}

bool TChannelCalibrationColl::InUseFor(int32_t parm) const
{
    // Only the first item for the parameter counts: if it has useMe false, a later one with useMe
    // true is not used.
    const TChannelCalibrationItem *item = FindForParm(parm);
    return item && item->useMe;
}

TCalibrationState TChannelCalibrationColl::StateFor(const TChannelCalibrationColl *calibrations, int32_t parm)
{
    const TChannelCalibrationItem *item = calibrations ? calibrations->InUseItem(parm) : nullptr;
    if (!item)
        return {};
    // Items not in use yield the default state instead, so editing their numbers does not make two
    // states differ.
    return {true, item->slope, item->intercept, item->pRatio};
}

void TChannelCalibrationColl::WriteCollection(TWriter &w, const QString &propertyName)
{
    QList<IStreamPersistent *> items;
    for (const auto &item : m_items)
        items.append(item.get());
    ::WriteCollection(w, propertyName, items);
}

void TChannelCalibrationColl::ReadCollection(TReader &r)
{
    // Reads into a temporary list, so an exception midway leaves the present items as they were.
    TChannelCalibrationColl read;
    ::ReadCollection(r, [&read]() -> IStreamPersistent & { return *read.Add(); });
    m_items = std::move(read.m_items);
}

bool TChannelCalibrationWrapper::ReadProperty(const QString &name, TReader &r)
{
    if (name != QLatin1String("ccColl"))
        return false;
    ccColl.ReadCollection(r);
    return true;
}
