/*
 * Restores gates and gate links from the snapshots held by the undo items. SetOnLayout must come
 * before Undo, since GateManager asks the bound layout for its manager on each call and raises
 * when there is none.
 */
#include "analysis/gates/gate_undo.h"

#include "analysis/gates/gate_manager.h"
#include "foundation/layout_interfaces.h"

#include <QObject>

void TGateUndoItem::SetOnLayout(QObject *layout)
{
    IBaseLayout *base = QueryLayoutInterface<IBaseLayout>(layout);
    if (!base)
        throw Exception(NoLayoutMessage());
    // Stored only after the check, so a failed call keeps the earlier binding.
    m_layout = base;
}

tgatemanager &TGateUndoItem::GateManager() const
{
    tgatemanager *gm = m_layout ? m_layout->GetGateManager() : nullptr;
    if (!gm)
        throw Exception(NoLayoutMessage());
    return *gm;
}

void tUndoCreateGate::StoreOldGate(const Tgate &gate)
{
    OldGate = std::make_unique<Tgate>();
    OldGate->Setbitsize(gate.bitsize());
    OldGate->Assign(gate);
}

void tUndoCreateGate::Undo()
{
    tgatemanager &gm = GateManager();
    // With no snapshot the creation added a new gate, so undoing it deletes that number.
    if (OldGate)
        gm.CopyGateIn(*OldGate, nullptr);
    else
        gm.deleteGate(GateNumber, nullptr);
}

void tUndoDeleteGates::Undo()
{
    tgatemanager &gm = GateManager();
    for (int i = 0; i < DeletedGates.Count(); ++i)
        gm.CopyGateIn(*DeletedGates.GetGate(i), nullptr);
}

void tUndoRegionLinkChange::Undo()
{
    GateManager().linkGate(GateNumber, OldLink.LinkDesc, nullptr, OldLink.LinkData());
}
