#pragma once

// The tick labels, increments and minor ticks of a data axis of the plots. The axes run over
// display bins (0 .. resolution); the labels show what a bin stands for: the channel of a
// linear axis, the decade of a logarithmic one, or the linear channel of linear data shown on
// a logarithmic axis.

#include "foundation/shared_types.h"

#include <QString>

namespace chart {
class TChartAxis;
}
class TChannelCalibrationItem;
class Tfcs;

struct TAxisLabelInput
{
    double value = 0;        // the axis value (a bin position)
    int32_t resolution = 1;  // bins of the full axis
    double range = 1;        // the parameter's $PnR
    Tscale scale = scl_lin;  // the axis scale
    Tscale fileScale = scl_lin; // how the file records the parameter
    // A calibration in use for the parameter on a calibrated logarithmic axis, else nullptr.
    const TChannelCalibrationItem *calibration = nullptr;
    // 2D axes convert only positions inside the range.
    bool limitToRange = false;
};

// Linear: Trunc of the channel, the top bin showing R - 1. Logarithmic: "##E-0" of Round(x)
// x 10 at the decades (10E0 for 1, 10E1 for 10 ...), empty between them. Linear data on a
// logarithmic axis: Trunc of the linear channel there (1, 10, 102, 1023 for R 1024 over 3
// decades). A calibrated label is Round of the calibration of the value the label stands for.
QString ChannelAxisLabel(const TAxisLabelInput &input);

// The range ($PnR) of a parameter and how the file records it; false when the file has no
// such parameter or its range cannot be read (a damaged file): the axis then keeps the
// chart's own labels and range.
bool ReadParameterAxis(const Tfcs &fcs, int32_t parameter, double &range, Tscale &fileScale);

// Tick increment, exponent labels and minor ticks of a data axis: resolution / 4 or / 3 with
// 9 minor ticks on logarithmic scales; otherwise Trunc(span / tickMarks) (0, the chart's own
// step, for tickMarks <= 0) with 3 minor ticks.
void SetAxisIncrement(chart::TChartAxis &axis, Tscale scale, double resolution, int tickMarks, double span);

// Minor tick k (1..9) of a decade between the major ticks at pixels low and high: at
// log10(2, 2, 3, ..., 9) of the way; other k keep position.
int LogMinorTickPosition(int k, int low, int high, int position);
