#pragma once

#include "analysis/gates/plot_part_gate_link.h"
#include "foundation/shared_types.h"

// Links a gate to one quarter (or half) of the quadrant of a 2D plot (PlotID: the 2D plot).
class tQuadGateLink : public tPlotPartGateLink<tQuadGateLink>
{
public:
    static constexpr const char *kAssignError = "invalid assign to tQuadGateLink";

    TQuadPos QuadType = qp_ul;

    QString ClassName() const override { return QStringLiteral("tQuadGateLink"); }

private:
    friend class tPlotPartGateLink<tQuadGateLink>;
    bool SamePart(const tQuadGateLink &key) const { return key.QuadType == QuadType; }
    void AssignPart(const tQuadGateLink &source) { QuadType = source.QuadType; }
    void WritePart(TWriter &w);
    bool ReadPart(const QString &name, TReader &r);
};

QString QuadPosName(TQuadPos pos);
