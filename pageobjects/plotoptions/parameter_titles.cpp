/*
 * Unpacks the title choices of a plot's options and passes them to deriveParameterTitleFrom
 * together with the file and label sets.
 */
#include "pageobjects/plotoptions/parameter_titles.h"

#include "foundation/display_names.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"

QString deriveParameterTitleFromPlotOptions(const IKeywordSource *file, int number, const TPlotOptionsFcs *options,
                                            const TParamLabelSetList *labelSets)
{
    if (!options)
        return {};
    // Any nonzero nameOrStainLabel counts as true.
    return deriveParameterTitleFrom(file, number, options->deriveTitlesFrom, labelSets,
                                    options->paramLabelSetListIndex, options->nameOrStainLabel != 0);
}
