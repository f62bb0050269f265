#pragma once

// The statistics of one histogram (whole or through one marker) as a 1D statistics item
// computes them and as statistics tables keep copies of them.

#include "analysis/gates/owned_list.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class TStats1DResults
{
public:
    int32_t HistNum = 0; // position of the overlay in its plot + 1; 0 when the plot does not list it
    QString FileName;
    QString ParamName;
    int32_t ParamNum = 0; // 1-based; 0 for a subtraction result
    QString GateStr;
    QString MarkerText;
    int32_t LowBound = 0; // first and last channel counted, at the parameter's channel count
    int32_t HighBound = 0;
    int32_t NumEvents = 0;
    double PercentTotal = 0;
    double PercentGated = 0;
    double Median = 0;
    double GeoMean = 0;
    double ArithMean = 0;
    double CV = 0;  // percent, on channels
    double RCV = 0; // on channels
    double Pct5 = 0;
    double Pct95 = 0;
    double Pct25 = 0;
    double Pct75 = 0;
    int32_t PeakValue = 0;
    double PeakChannel = 0;
    double Concentration = 0;
    double PercentPositive = 0;

    void Assign(const TStats1DResults &source) { *this = source; }

    // Sets value to the statistic of that code: an int for 1, 6, 7, 8, 19 and 24, a string for
    // 2 to 5, a double for 9 to 18, 20 to 22 and 25; other codes leave value untouched.
    void GetStatValue(uint8_t kind, QVariant &value) const;
    // Integers in decimal, texts as stored, reals in the general float format ("." as the
    // decimal point; the windows show the locale's). Other codes leave text untouched.
    void GetStatText(uint8_t kind, QString &text) const;
};

using TStats1DResultsList = TOwnedList<TStats1DResults>;
