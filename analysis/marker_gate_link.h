#pragma once

#include "analysis/gate_link.h"

// Links a gate to a marker of a histogram plot.
class TMarkerGateLink : public tGateLinkData
{
public:
    int32_t PlotID = 0;    // internal identifier of the histogram plot
    int32_t MarkerNum = 0; // the marker's Number
    // On a search key: any marker of the plot matches.
    bool CheckPlotOnly = false;

    bool IsSameKind(const tGateLinkData &other) const override;
    bool Matches(const tGateLinkData &other) const override;
    std::unique_ptr<tGateLinkData> Clone() const override;
    void Assign(const tGateLinkData &source) override;

    QString ClassName() const override { return QStringLiteral("TMarkerGateLink"); }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;
};
