/*
 * Turns the points recorded for a painted shape into square grab handles and looks up holders by
 * list position, gate number or quadrant kind. The handles are computed once from Kind and Points,
 * so both must be set before MakeHandles runs.
 */
#include "pageobjects/gate_region_holder.h"

namespace {

TRect HandleAround(int x, int y)
{
    return TRect::FromLTRB(x - 3, y - 3, x + 3, y + 3);
}

} // namespace

void tGateRegionHolder::MakeHandles()
{
    Handles.clear();
    if (Kind == gt_marker || Kind == gt_rectangle || Kind == gt_ellipse) {
        if (Points.size() < 2)
            return;
        const QPoint a = Points[0], b = Points[1];
        // For points (10, 20) and (50, 60), handle 1 is centred on (50, 20) and spans 47, 17 to
        // 53, 23.
        Handles = {HandleAround(a.x(), a.y()), HandleAround(b.x(), a.y()), HandleAround(b.x(), b.y()),
                   HandleAround(a.x(), b.y())};
        return;
    }
    if (Kind == gt_polygon || Kind == gt_freeform || Kind == gt_quadrant)
        for (const QPoint &p : Points)
            Handles.append(HandleAround(p.x(), p.y()));
}

tGateRegionHolder *tGateRegionHolderList::GetItem(int index) const
{
    return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

tGateRegionHolder *tGateRegionHolderList::QuadHolder() const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (m_items[size_t(i)]->Kind == gt_quadrant)
            return m_items[size_t(i)].get();
    return nullptr;
}

tGateRegionHolder *tGateRegionHolderList::HolderOfGate(int32_t number) const
{
    // Quadrant holders are skipped because their GateNumber keeps its default 0.
    for (const auto &holder : m_items)
        if (holder->Kind != gt_quadrant && holder->GateNumber == number)
            return holder.get();
    return nullptr;
}
