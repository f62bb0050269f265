#pragma once

// What the "Export FCS File Data" dialog asks for: which events and parameters of the
// current data file go where, and in which form.

#include "foundation/typed_lists.h"

#include <QChar>
#include <QString>

struct TExportDataInfo
{
    enum : int32_t { ek_Text = 0, ek_4Quor = 1, ek_6Quor = 2, ek_Fcs = 3 };

    QString FileName;
    int32_t OutputKind = ek_Fcs;  // any value other than 0, 1 and 2 writes FCS
    QChar Separator = QLatin1Char('\t'); // between the values of delimited text
    QString GateFormula;          // empty: every event
    tintlist Parameters;          // 1-based parameter numbers
    int32_t FirstEvent = 1;       // 1-based, inclusive
    int32_t LastEvent = 0x7FFFFFFF;
    int32_t Bits = -1;            // values reduced to this many bits; -1 keeps them
    int32_t CompensationId = -1;  // a set of the layout's compensation manager; -1 none
};
