#pragma once

#include "analysis/gates/gate_link.h"
#include "platform/error.h"

#include <cstdint>

// A gate's link to one part of a plot (a marker of a histogram, a quarter of a quadrant): the
// plot's internal identifier and the part. Link names the part with SamePart, AssignPart,
// WritePart and ReadPart, and the text of a wrong-kind Assign as kAssignError. Stored order:
// PlotID, the part's properties, CheckPlotOnly.
template <class Link>
class tPlotPartGateLink : public tGateLinkData
{
public:
    int32_t PlotID = 0; // internal identifier of the plot
    // On a search key: every part of the plot matches.
    bool CheckPlotOnly = false;

    bool IsSameKind(const tGateLinkData &other) const override { return dynamic_cast<const Link *>(&other) != nullptr; }

    bool Matches(const tGateLinkData &other) const override
    {
        const auto *key = dynamic_cast<const Link *>(&other);
        if (!key)
            return false;
        const bool samePlot = key->PlotID == PlotID;
        return key->CheckPlotOnly ? samePlot : samePlot && Self().SamePart(*key);
    }

    std::unique_ptr<tGateLinkData> Clone() const override
    {
        auto copy = std::make_unique<Link>();
        copy->Assign(*this);
        return copy;
    }

    void Assign(const tGateLinkData &source) override
    {
        const Link &s = AssignSourceAs<Link>(source, Link::kAssignError);
        PlotID = s.PlotID;
        CheckPlotOnly = s.CheckPlotOnly;
        Self().AssignPart(s);
    }

    void WriteProperties(TWriter &w) override
    {
        w.WriteIntegerProperty(QStringLiteral("PlotID"), PlotID);
        Self().WritePart(w);
        w.WriteBooleanProperty(QStringLiteral("CheckPlotOnly"), CheckPlotOnly);
    }

    bool ReadProperty(const QString &name, TReader &r) override
    {
        if (name == QLatin1String("PlotID"))
            PlotID = r.ReadInt32();
        else if (name == QLatin1String("CheckPlotOnly"))
            CheckPlotOnly = r.ReadBoolean();
        else
            return Self().ReadPart(name, r);
        return true;
    }

private:
    Link &Self() { return static_cast<Link &>(*this); }
    const Link &Self() const { return static_cast<const Link &>(*this); }
};
