/*
 * Holds which columns a statistics table shows, its size and its decimals. The member initialisers
 * are the source of the starting values, so a new record is usable at once, with eight switches on
 * and four off.
 */
#pragma once

#include "foundation/options/default_size_options.h"

// Columns of a 2D statistics table (creation values only; no reset, no event).
class T2DStatsOptions : public TOptionRecord
{
public:
    bool ShowOvNumber = true;
    bool ShowFileName = true;
    bool ShowGateStr = false;
    bool ShowRegionNum = true;
    bool ShowNumEvents = true;
    bool ShowXMean = true;
    bool ShowYMean = true;
    bool ShowpercentGated = true;
    bool ShowPercentAll = true;
    bool ShowConcentration = false;
    tDefaultSizeOptions DefaultSize{4.0f, 2.0f};
    qint32 Decimals = 2;
    bool ShowXArithmean = false;
    bool ShowYArithmean = false;

    QString ClassName() const override { return QStringLiteral("T2DStatsOptions"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;
};
