// Overlays taken over from first-generation layouts: the values their old components carried.

#include "analysis/overlays/overlay_1d.h"
#include "analysis/overlays/overlay_2d.h"
#include "platform/error.h"

#include <limits>

namespace
{
// The display resolutions a histogram overlay bins into.
constexpr qint64 kMaxHistogramChannels = 65536;
} // namespace

void toverlay::AssignV1(const THistV1Values &v1)
{
    // The count is checked before it is computed, so that no stored value overflows.
    const qint64 channels =
        v1.pnumchannels < std::numeric_limits<qint64>::max() ? v1.pnumchannels + 1 : v1.pnumchannels;
    if (channels < 1 || channels > kMaxHistogramChannels)
        throw Exception(QStringLiteral("A histogram of the layout has %1 channels; 1 to %2 are possible")
                            .arg(channels)
                            .arg(kMaxHistogramChannels));
    showme = v1.pshowme;
    color = v1.phcolor;
    restodisp = int32_t(channels);
    LegendText.clear();
    dirty = true;
    m_smoothing = 0;
}

void T1DOverlay::AssignV1(const THistV1Values &v1)
{
    toverlay::AssignV1(v1);
    lineWidth = 1;
    lineType = psSolid;
    CalcType1D = ct_standard;
    m_normalize = -1;
    fillArea = false;
}

void T1DFcsOverlay::AssignV1(const THistV1Values &v1)
{
    T1DOverlay::AssignV1(v1);
    SetGateStr(v1.pgatestr);
    SetxParm(v1.pparam);
}

void T2DFcsOverlay::AssignV1(const TDotOverlayV1Values &v1)
{
    showme = v1.fshowme;
    setShowType(sdMan, v1.pbegcell, v1.pendcell);
    color = v1.foverlaycolor;
    Setxparm(v1.fxparm);
    Setyparm(v1.fyparm);
}
