/*
 * Answers the overlays' lookups of files and compensation sets from the layout's managers; a null
 * file gives -1 and a negative compensation identifier gives nullptr without a manager being
 * asked.
 */
#include "analysis/overlays/overlay_source_adapters.h"

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_manager.h"
#include "fcsdata/fcs_manager.h"

Tfcs *TFcsManagerOverlaySource::FindFcsByID(int32_t id) const
{
    return m_manager.FcsOfId(id);
}

int32_t TFcsManagerOverlaySource::GetFcsID(const Tfcs *fcs) const
{
    return fcs ? m_manager.IdOfFcs(fcs) : -1;
}

const ICompensationSet *TCompensationManagerOverlaySource::FindCompensationByID(int32_t id) const
{
    return id < 0 ? nullptr : m_manager.CompByID(id);
}
