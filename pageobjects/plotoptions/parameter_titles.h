#pragma once

// The title of a parameter as a data-file plot's options choose it.

#include <QString>

class IKeywordSource;
class TParamLabelSetList;
class TPlotOptionsFcs;

// deriveParameterTitleFrom with the options' title source, label-set index and name-or-stain
// choice; an empty text without options. file and labelSets may be null.
QString deriveParameterTitleFromPlotOptions(const IKeywordSource *file, int number, const TPlotOptionsFcs *options,
                                            const TParamLabelSetList *labelSets);
