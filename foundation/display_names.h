#pragma once

// Names of parameters and data files as plots, tables and dialogs show them.

#include "foundation/shared_types.h"

#include <QString>

class IKeywordSource;
class TParamLabelSetList;

// Where a plot takes its parameter titles from: the three settings of the FCS plot options
// (the option records fill it).
struct TParameterTitleChoice
{
    TDerivePlotTitles source = dptFcsFile;
    int32_t labelSetIndex = 0;
    bool useStain = false; // with dptFcsFile: $PnS instead of $PnN
};

// The display name of 1-based parameter number: the file's $PnN (or $PnS) keyword, the
// chosen label set's label, or nothing for specified text; an empty result becomes
// "Parameter " + number. file and labelSets may be null.
QString deriveParameterTitleFrom(const IKeywordSource *file, int number, TDerivePlotTitles source,
                                 const TParamLabelSetList *labelSets, int setIndex, bool useStain);

// The same with the choice of a plot's (or the user's) FCS options; empty without a choice.
QString deriveParameterTitleFromChoice(const IKeywordSource *file, int number, const TParameterTitleChoice *choice,
                                       const TParamLabelSetList *labelSets);

// The whole name when the user shows directories, otherwise the name without its folder.
QString displayFileName(const QString &fileName, bool showDirectories);
