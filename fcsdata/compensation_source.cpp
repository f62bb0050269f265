/*
 * Gathers each event from the matrices' columns into one cell, passes it through the set's
 * CompensateEvent, and scatters the result into the compensated matrices.
 */
#include "fcsdata/compensation_source.h"

#include "fcsdata/fcs_value_matrix.h"

#include <algorithm>

void ICompensationSet::CompensateMatrices(const TCompensationMatrices &m) const
{
    const qint32 params = std::min({m.values.Params(), m.compValues.Params(), m.compGateValues.Params(),
                                    qint32(m.ranges.size()), qint32(m.scales.size())});
    const qint32 events = std::min({m.values.Events(), m.compValues.Events(), m.compGateValues.Events()});
    // All or nothing: with 8 parameters to process, a byte matrix of 7 is not read at all, and
    // each source byte value is 0.
    const bool haveBytes = m.gateValues.Params() >= params && m.gateValues.Events() >= events;
    tCell source;
    source.count = params;
    source.range = m.ranges.mid(0, params);
    source.scale = m.scales.mid(0, params);
    source.value.resize(params);
    source.gateValue.resize(params);
    const tBoolArr everyParameter(params, true);
    tCell output;
    for (qint32 e = 0; e < events; ++e) {
        for (qint32 p = 0; p < params; ++p) {
            source.value[p] = m.values.Get(e, p);
            source.gateValue[p] = haveBytes ? m.gateValues.Get(e, p) : 0;
        }
        // Copying source gives output its array sizes and clears out the previous event's results;
        // entries CompensateEvent leaves alone keep their uncompensated values.
        output = source;
        CompensateEvent(source, everyParameter, output);
        for (qint32 p = 0; p < params && p < output.value.size(); ++p) {
            m.compValues.Set(e, p, output.value[p]);
            m.compGateValues.Set(e, p, p < output.gateValue.size() ? output.gateValue[p] : 0);
        }
    }
}
