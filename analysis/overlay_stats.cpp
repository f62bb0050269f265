// The data-file overlays as the statistics read them.

#include "analysis/fcs_overlay_side.h"
#include "analysis/overlay_sources.h"

const ICompensationSet *TFcsOverlaySide::StatsCompensation()
{
    return m_compManager ? m_compManager->FindCompensationByID(m_useComp) : nullptr;
}
