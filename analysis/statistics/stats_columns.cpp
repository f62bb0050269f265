#include "analysis/statistics/stats_columns.h"

#include "fcsdata/fcs_file.h"

TGateEventColumns StatsEventColumns(Tfcs &file, const ICompensationSet *compensation)
{
    // Without a compensation the stored values are read as they are, and a compensation that
    // another overlay of the file applied stays computed.
    if (!compensation)
        return TGateEventColumns::FromFcs(file, false);
    file.SetCompensation(compensation);
    return TGateEventColumns::FromFcs(file, true);
}

int64_t ColumnMaxValue(const TGateEventColumns::TParam &column)
{
    switch (column.width) {
    case 0: return 255;
    case 1: return 65535;
    default:
        return column.rangeBits >= 1 && column.rangeBits < 31 ? (int64_t(1) << column.rangeBits) - 1
                                                              : int64_t(INT32_MAX);
    }
}
