#pragma once

// The gate manager as the event test of one pass over a data file (the regions of parameter
// math, gated copies): the formula is compiled once per pass, then each event tested.

#include "analysis/gate_manager.h"
#include "fcsdata/fcs_writer.h"

class TGateManagerEventGate final : public IFcsEventGate
{
public:
    explicit TGateManagerEventGate(const tgatemanager &manager) : m_manager(manager) {}

    void CompileFormula(const QString &formula) override { m_compiled = m_manager.CompileFormula(formula); }
    bool TestEvent(const tCell &cell) const override { return m_manager.TestEvent(cell, m_compiled); }

private:
    const tgatemanager &m_manager;
    tgateinstarr m_compiled;
};
