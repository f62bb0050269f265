#pragma once

#include "pageobjects/plotoptions/plot_enums.h"

// One contour or density level: its colour and its upper bound (an event count or a
// percentage of the total).
class TContourLevel : public TOptionRecord
{
public:
    TColor color = 0;
    qint32 Value = 0;

    QString ClassName() const override { return QStringLiteral("TContourLevel"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;
};

// The eight colours of the default and increment levels, by index.
extern const std::array<TColor, 8> kLevelPalette;

class TContourLevelColl : public TOwnedCollection<TContourLevel>
{
public:
    // Appends a level of colour 0 and value 0.
    TContourLevel &Add() { return TOwnedCollection<TContourLevel>::Add(); }
    TContourLevel &Add(TColor color, qint32 value);
    // Ascending Value; equal values keep no guaranteed order.
    void SortByValue();
    // Values 1, 4, 8, 16, 32, 64, 128, 256 in palette colours 0..7.
    void SetDefaultLevels();
    // Values 1, 2, 5, 10, 20, 35, 50, 75 (percentages) in palette colours 0..7.
    void SetDefaultPercentileLevels();
    // step, 2 step, ... below limit, level i in palette colour i mod 8; one level of value 1
    // in colour 0 when none fits (also for a step that is not positive).
    void FillIncrements(qint32 step, qint32 limit);
};
