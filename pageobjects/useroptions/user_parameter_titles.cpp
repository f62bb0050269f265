/*
 * Names a parameter by lending the user's own PlotOptionsFcs to the plot title routine; a null
 * userOptions yields an empty text first.
 */
#include "pageobjects/useroptions/user_parameter_titles.h"

#include "pageobjects/plotoptions/parameter_titles.h"
#include "pageobjects/useroptions/user_options.h"

QString deriveParameterTitle(const IKeywordSource *file, int number, const TUserOptions *userOptions,
                             const TParamLabelSetList *labelSets)
{
    return userOptions ? deriveParameterTitleFromPlotOptions(file, number, &userOptions->PlotOptionsFcs, labelSets)
                       : QString();
}
