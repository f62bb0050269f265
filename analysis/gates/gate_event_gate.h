#pragma once

// The layout's gate manager as the event test of a gated copy of a data file
// (Tfcs::ExportGated): the data files know no gates, so the copy asks through this.

#include "analysis/gates/gate_manager.h"
#include "fcsdata/fcs_writer.h"

class TGateManagerEventGate final : public IFcsEventGate
{
public:
    explicit TGateManagerEventGate(const tgatemanager &manager) : m_manager(manager) {}

    // Problems of the formula are reported once here, never per event.
    void CompileFormula(const QString &formula) override { m_compiled = m_manager.CompileFormula(formula); }
    bool TestEvent(const tCell &cell) const override { return m_manager.TestEvent(cell, m_compiled); }

private:
    const tgatemanager &m_manager;
    tgateinstarr m_compiled;
};
