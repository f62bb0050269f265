#pragma once

#include "analysis/gates/plot_part_gate_link.h"

// Links a gate to a marker of a histogram plot (PlotID: the histogram plot).
class TMarkerGateLink : public tPlotPartGateLink<TMarkerGateLink>
{
public:
    static constexpr const char *kAssignError = "invalid assign to tMarkerGateLink";

    int32_t MarkerNum = 0; // the marker's Number

    QString ClassName() const override { return QStringLiteral("TMarkerGateLink"); }

private:
    friend class tPlotPartGateLink<TMarkerGateLink>;
    bool SamePart(const TMarkerGateLink &key) const { return key.MarkerNum == MarkerNum; }
    void AssignPart(const TMarkerGateLink &source) { MarkerNum = source.MarkerNum; }
    void WritePart(TWriter &w);
    bool ReadPart(const QString &name, TReader &r);
};
