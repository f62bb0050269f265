#pragma once

// Channel calibrations: a straight line in log-log space, fitted through bead populations of
// known value, that turns a parameter's channel values into calibrated units (molecules per
// cell and the like). A layout keeps one collection; at most one calibration is used per
// parameter (the first found for it).

#include "foundation/shared_types.h"
#include "platform/streaming/persistent.h"

#include <QVector>

#include <memory>
#include <vector>

class QObject;
class IBaseLayout;

// One bead population: the marker (0-based index in the bead histogram's markers) and the
// known value of the beads inside it.
struct TRegressionItem
{
    int32_t MarkerIndex = 0;
    double KnownValue = 0;
    bool operator==(const TRegressionItem &) const = default;
};
using TRegressionItemArr = QVector<TRegressionItem>;

// y = intercept + slope * x by least squares. Raises "arrays must be equal length for Least
// Squares Fitting" for arrays of different lengths; points of one x give slope and intercept 0.
void LeastSquaresFit(const QVector<double> &x, const QVector<double> &y, double &slope, double &intercept);
// Pearson's r of the pairs (a[i], b[i]); 0 when either side does not vary.
double PearsonCorrelation(const QVector<double> &a, const QVector<double> &b);

class TChannelCalibrationItem : public IStreamPersistent
{
public:
    // Internal identifier of the 1D plot showing the bead histogram (not streamed).
    int32_t Histogram() const { return m_histogram; }
    // The plot must be a 1D data plot, else raises "Must pass tPlot1DFcsCoreForm to the
    // ChannelCalibrationItem histogram property".
    void SetHistogram(QObject *plot);
    void SetHistogramId(int32_t plotId) { m_histogram = plotId; }

    const TRegressionItemArr &RegressionPoints() const { return m_points; }
    void SetRegressionPoints(const TRegressionItemArr &points) { m_points = points; }

    int32_t OverlayNum = 0; // 0-based bead overlay of the histogram
    double slope = 0;
    double intercept = 0;
    double Correlation = 0;
    Tscale scale = scl_log4;
    double pRatio = 1; // divisor of converted values (e.g. fluorochromes per antibody)
    bool useMe = false;
    int32_t forParm = 0; // 1-based parameter converted
    float numOfDecades = 0;
    IBaseLayout *Layout = nullptr; // set before a fit; not owned

    // 10^((log10 v - intercept) / slope) / pRatio, with log10 taken as 0 for v = 0. A value
    // below 0 is taken as 0 too (channels are never negative; compensated means can dip just
    // under). Without a usable fit (slope or pRatio 0, or a result that is not finite) the
    // value is 0 rather than an infinity that would poison tables and axes.
    double Convert(double v) const;

    // Fits slope, intercept and Correlation from the bead populations and sets numOfDecades
    // (steps and messages in the .cpp). A failure keeps what was set before the failing step.
    void calcRegression();

    void Assign(const TChannelCalibrationItem &source);

    QString ClassName() const override { return QStringLiteral("TChannelCalibrationItem"); }
    // pRatio, useMe, forParm, slope, intercept, Correlation, scale, OverlayNum.
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;
    // "numOfDecades" as a single float.
    void DefineProperties(TFiler &f) override;

private:
    int32_t m_histogram = 0;
    TRegressionItemArr m_points;
};

// What a conversion by the calibrations depends on, so that results computed with a
// calibration can tell that it changed since.
struct TCalibrationState
{
    bool Used = false;
    double slope = 0, intercept = 0, pRatio = 0;
    bool operator==(const TCalibrationState &) const = default;
};

class TChannelCalibrationColl
{
public:
    TChannelCalibrationColl() = default;
    TChannelCalibrationColl(const TChannelCalibrationColl &other) { Assign(other); }
    TChannelCalibrationColl &operator=(const TChannelCalibrationColl &other)
    {
        Assign(other);
        return *this;
    }

    int Count() const { return int(m_items.size()); }
    TChannelCalibrationItem *GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    TChannelCalibrationItem *Add();
    void Delete(int index) { m_items.erase(m_items.begin() + index); }
    void Clear() { m_items.clear(); }
    void Assign(const TChannelCalibrationColl &source);

    // The first calibration for that parameter, or nullptr.
    TChannelCalibrationItem *FindForParm(int32_t parm) const;
    bool InUseFor(int32_t parm) const;
    // The calibration in use for the parameter, or nullptr.
    TChannelCalibrationItem *InUseItem(int32_t parm) const { return InUseFor(parm) ? FindForParm(parm) : nullptr; }

    // Not used (Used false) when calibrations is nullptr or nothing is in use for parm.
    static TCalibrationState StateFor(const TChannelCalibrationColl *calibrations, int32_t parm);

    void WriteCollection(TWriter &w, const QString &propertyName);
    void ReadCollection(TReader &r);

private:
    std::vector<std::unique_ptr<TChannelCalibrationItem>> m_items;
};

// Streams a whole collection as one component (the calibration list files).
class TChannelCalibrationWrapper : public IStreamPersistent
{
public:
    TChannelCalibrationColl ccColl;
    void SetccColl(const TChannelCalibrationColl &c) { ccColl.Assign(c); }

    QString ClassName() const override { return QStringLiteral("TChannelCalibrationWrapper"); }
    void WriteProperties(TWriter &w) override { ccColl.WriteCollection(w, QStringLiteral("ccColl")); }
    bool ReadProperty(const QString &name, TReader &r) override;
};
