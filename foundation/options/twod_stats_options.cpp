/*
 * Streams and copies the column switches, table size and decimals of a statistics table. The
 * visiting calls follow the declaration order of the fields, and that is also the stored order, so
 * moving a call changes the stream.
 */
#include "foundation/options/twod_stats_options.h"

void T2DStatsOptions::VisitProperties(TPropertyVisitor &v)
{
    v.Boolean("ShowOvNumber", ShowOvNumber);
    v.Boolean("ShowFileName", ShowFileName);
    v.Boolean("ShowGateStr", ShowGateStr);
    v.Boolean("ShowRegionNum", ShowRegionNum);
    v.Boolean("ShowNumEvents", ShowNumEvents);
    v.Boolean("ShowXMean", ShowXMean);
    v.Boolean("ShowYMean", ShowYMean);
    v.Boolean("ShowpercentGated", ShowpercentGated);
    v.Boolean("ShowPercentAll", ShowPercentAll);
    v.Boolean("ShowConcentration", ShowConcentration);
    v.Record("DefaultSize", DefaultSize);
    v.Integer("Decimals", Decimals);
    // These two switches are stored after the size and decimals, apart from the other switches.
    v.Boolean("ShowXArithmean", ShowXArithmean);
    v.Boolean("ShowYArithmean", ShowYArithmean);
}

void T2DStatsOptions::Assign(const TOptionRecord &source)
{
    *this = AssignSource<T2DStatsOptions>(source, "Invalid parameter passed to 2DStatsOptions.assign");
}
