#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <vector>

namespace chart {

enum class TAxisKind { Bottom, Left, Depth };

struct TAxisTitle
{
    QString Caption;
    QFont Font;
    QColor FontColor = Qt::black;
    int Angle = 0; // degrees, counter-clockwise; the left axis title of a plot is at 90
    bool Visible = true;
};

// One axis: its range settings, tick settings, look, and the value <-> pixel mapping of
// the chart's last layout. Bottom runs left to right, left runs bottom to top, depth runs
// front (0) to back (the chart's depth in pixels).
class TChartAxis
{
public:
    // Moves minor tick k (1..MinorTickCount) between the major ticks at the pixel positions
    // lowMajor (of the lower value) and highMajor; position holds the evenly spaced default.
    using MinorTickHook = std::function<void(const TChartAxis &axis, int k, int lowMajor, int highMajor, int &position)>;

    explicit TChartAxis(TAxisKind kind);

    TAxisKind Kind() const { return m_kind; }
    bool Horizontal() const { return m_kind == TAxisKind::Bottom; }

    // Range. With Automatic the range follows the series (each end only when its own
    // automatic flag is set as well); otherwise Minimum and Maximum stand.
    bool Automatic = true;
    bool AutomaticMinimum = true;
    bool AutomaticMaximum = true;
    double Minimum = 0;
    double Maximum = 0;
    double Increment = 0; // 0: the chart chooses a round step that keeps labels apart
    int MinorTickCount = 3;
    bool Logarithmic = false;

    bool Visible = true;
    QColor AxisColor = Qt::black;
    int TickLength = 4;
    int MinorTickLength = 2;
    bool GridVisible = false;
    QColor GridColor = QColor(128, 128, 128);
    Qt::PenStyle GridStyle = Qt::DotLine;

    TAxisTitle Title;
    bool LabelsVisible = true;
    QFont LabelsFont;
    QColor LabelsFontColor = Qt::black;
    int LabelsAngle = 0;
    // Labels of the form "<mantissa>E<exponent>" are drawn as the mantissa with the
    // exponent raised ("10E3" reads as 10 with a superscript 3).
    bool LabelsExponent = false;

    MinorTickHook OnMinorTickPosition;

    // Fixed range: Automatic off.
    void SetMinMax(double minimum, double maximum);

    // The range and pixel span of the last layout.
    double CurrentMinimum() const { return m_min; }
    double CurrentMaximum() const { return m_max; }
    int IStartPos() const { return m_start; }
    int IEndPos() const { return m_end; }
    double CurrentIncrement() const { return m_increment; }

    // Value -> pixel (along the axis: x for bottom, y for left, z for depth) and back.
    double CalcPosValueF(double value) const;
    int CalcPosValue(double value) const;
    double CalcPosPoint(double position) const;

    // Major tick values of the current range; minor tick pixel positions between them
    // (after the hook).
    std::vector<double> MajorTickValues() const;
    std::vector<int> MinorTickPositions(const std::vector<double> &majors) const;

    // Set by the chart's layout.
    void SetCurrentRange(double minimum, double maximum);
    void SetPixelSpan(int start, int end);
    void SetCurrentIncrement(double increment) { m_increment = increment; }

    // Smallest round step (1, 2, 5 × 10^n, never below the fixed Increment) that gives
    // ticks at least minSpacing pixels apart.
    double ChooseIncrement(double minSpacing) const;

private:
    double Fraction(double value) const;
    double ValueAtFraction(double fraction) const;
    bool LogUsable() const { return Logarithmic && m_min > 0 && m_max > m_min; }

    TAxisKind m_kind;
    double m_min = 0;
    double m_max = 0;
    int m_start = 0;
    int m_end = 0;
    double m_increment = 1;
};

} // namespace chart
