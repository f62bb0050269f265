#pragma once

// The statistics of the events of a 2D overlay inside one region, one quadrant or one
// half-plane of a quadrant.

#include "analysis/gates/owned_list.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class tStats2DResults
{
public:
    QString OverlayNum; // overlay index + 1, in decimal
    QString FileName;
    QString GateStr;
    double XGeoMean = 0;
    double YGeoMean = 0;
    double XArithMean = 0;
    double YArithMean = 0;
    int32_t NumEvents = 0;
    double PercentGated = 0;
    double PercentAll = 0;
    double Concentration = 0;
    QString RegionName;

    void Assign(const tStats2DResults &source) { *this = source; }

    // A double for kinds 1 to 4 and 6 to 8, an int for 5, a string for 9 to 12; other kinds
    // leave value untouched.
    void GetStatValue(uint8_t kind, QVariant &value) const;
    // Reals in the general float format ("." as the decimal point), kind 5 in decimal, texts
    // as stored; other kinds leave text untouched.
    void GetStatText(uint8_t kind, QString &text) const;
    // The numeric kinds 1 to 8 (the count as a real); 0 for any other kind.
    double NumericStat(uint8_t kind) const;
};

using TStats2DResultsList = TOwnedList<tStats2DResults>;
