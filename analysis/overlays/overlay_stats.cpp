// The data-file overlays as the statistics read them.

#include "analysis/overlays/fcs_overlay_side.h"
#include "analysis/overlays/overlay_sources.h"

const ICompensationSet *TFcsOverlaySide::StatsCompensation()
{
    return m_compManager ? m_compManager->FindCompensationByID(m_useComp) : nullptr;
}
