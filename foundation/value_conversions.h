#pragma once

// Channel values of logarithmic parameters to linear values and display positions, and back.
// Scales scl_lin and scl_unknown are linear: their values pass unchanged. A channel is a
// position 0 .. channels - 1 of a parameter whose values span 0 .. top (normally 2^bits).

#include "foundation/shared_types.h"

#include <bitset>

// Decades of a logarithmic scale (4 or 3); 0 for the linear kinds.
int DecadesOf(Tscale scale);

double scaleChannelToValue(Tscale scale, double top, double channels, double channel);
// (top / 10^decades) x 10^(channel x decades / channels), at most top - 1 once beyond top.
double logChannelToValue(double decades, double top, double channels, double channel);

double scaleValueToBin(Tscale scale, double channels, double top, double value);
// Position of a linear value on the channel axis; values at or below (top - 1) / 10^decades
// give 0.
double logValueToBin(double decades, double channels, double top, double value);

// Position on a decade display axis of the given resolution (positions per full axis);
// rounded half to even. 0 for a value at or below 0.
double decadeValueToChannel(Tscale scale, double value, double resolution);
double decadeChannelToValue(Tscale scale, double position, double resolution);

// A set of parameter indexes 0..255; the empty set stands for every parameter.
using TParamIndexSet = std::bitset<256>;

// The linear value of each selected parameter of the event (others stay 0); values is
// resized to the event's parameter count. A parameter that cannot be converted is reported
// ("Error Performing linear conversion") and gets 0.
void convertParametersToLinear(const tCell &event, const TParamIndexSet &parameters, tDoubleArray &values);
