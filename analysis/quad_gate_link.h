#pragma once

#include "analysis/gate_link.h"
#include "foundation/shared_types.h"

// Links a gate to one quarter (or half) of the quadrant of a 2D plot.
class tQuadGateLink : public tGateLinkData
{
public:
    int32_t PlotID = 0; // internal identifier of the 2D plot
    TQuadPos QuadType = qp_ul;
    // On a search key: every quarter of the plot matches.
    bool CheckPlotOnly = false;

    bool IsSameKind(const tGateLinkData &other) const override;
    bool Matches(const tGateLinkData &other) const override;
    std::unique_ptr<tGateLinkData> Clone() const override;
    void Assign(const tGateLinkData &source) override;

    QString ClassName() const override { return QStringLiteral("tQuadGateLink"); }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;
};

QString QuadPosName(TQuadPos pos);
