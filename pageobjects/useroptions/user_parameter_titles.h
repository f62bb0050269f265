#pragma once

// The title of a parameter as the user's default data-file plot options choose it: dialogs
// that name parameters outside any plot.

#include <QString>

class IKeywordSource;
class TParamLabelSetList;
class TUserOptions;

// deriveParameterTitleFromPlotOptions with the user's PlotOptionsFcs; an empty text without
// user options.
QString deriveParameterTitle(const IKeywordSource *file, int number, const TUserOptions *userOptions,
                             const TParamLabelSetList *labelSets);
