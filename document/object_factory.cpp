/*
 * Works out the starting values of a new plot: compensation set, axis scale, title source,
 * resolution and event range. The functions share no state and work only on the records and the
 * manager passed in. For compensation the calls nest: defaultCompensationFor takes the choice from
 * the user's options, ChooseCompensation acts on it, and CompensationFromFile is reached only when
 * the file's own set is wanted, which may add a set to the manager.
 */
#include "document/object_factory.h"

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_manager.h"
#include "fcsdata/fcs_file.h"
#include "foundation/param_label_sets.h"
#include "pageobjects/useroptions/user_options.h"

void plot2DTypeNames(QStringList &list)
{
    list << QStringLiteral("Dot Plot") << QStringLiteral("Density Plot") << QStringLiteral("Contour Plot")
         << QStringLiteral("Color Dot Plot") << QStringLiteral("Surface Plot");
}

int32_t CompensationFromFile(const Tfcs *file, tCompensationManager *manager)
{
    if (!file || !manager || !tCompensation::fcsHasComp(file))
        return -1;
    tCompensation stored;
    stored.LoadFromFcsKeywords(file);
    // Searching first lets a second file with an equal stored set share the identifier already
    // held, so the manager does not gain a duplicate.
    const int32_t held = manager->FindIDOfEqual(stored);
    return held != -1 ? held : manager->AddComp(stored);
}

int32_t ChooseCompensation(const Tfcs *file, tCompensationManager *manager, tDefaultComp choice)
{
    if (!file)
        return -1;
    const int32_t defaultID = manager ? manager->DefaultCompID : -1;
    switch (choice) {
    case dc_default:
        return defaultID;
    case dc_fcs:
        return CompensationFromFile(file, manager);
    case dc_fcs_default: {
        const int32_t stored = CompensationFromFile(file, manager);
        // With a default set of 3 and a file that stores none, the result is 3; without a manager
        // both values are -1.
        return stored != -1 ? stored : defaultID;
    }
    default:
        return -1;
    }
}

int32_t defaultCompensationFor(const Tfcs *file, tCompensationManager *manager, const TUserOptions *options)
{
    return ChooseCompensation(file, manager, options ? options->DefaultCompensation : dc_none);
}

Tscale ScaleFromAmplificationKeyword(const Tfcs &file, int32_t parameter)
{
    const QString value = file.GetKeywordValue(QStringLiteral("P%1E").arg(parameter));
    if (value.isEmpty())
        return scl_unknown;
    // Only the first character decides: "4,1" gives scl_log4 and "0,0" gives scl_lin.
    switch (value.at(0).unicode()) {
    case '0':
        return scl_lin;
    case '4':
        return scl_log4;
    case '3':
        return scl_log3;
    default:
        return scl_unknown;
    }
}

void ApplyLabelSetRules(TPlotOptionsFcs &options, const TParamLabelSetList *labelSets)
{
    const bool haveSets = labelSets && labelSets->Count() > 0;
    // This must precede the index choice: without sets the source is no longer dptParamLabelSet
    // below, so a current of -1 stays -1 instead of becoming index 0 of an empty list.
    if (options.deriveTitlesFrom == dptParamLabelSet && !haveSets)
        options.deriveTitlesFrom = dptSpecifiedText;
    const int current = labelSets ? labelSets->Current() : -1;
    options.paramLabelSetListIndex =
        options.deriveTitlesFrom == dptParamLabelSet && current == -1 ? 0 : current;
}

void ApplyTwoDKindDefaults(TPlotOptionsFcs2D &options, uint8_t kind, const TPlotOptionsFcs2D &userOptions)
{
    // These are written before followUser reads userOptions, so the two arguments must be
    // different records. allEvents leaves the 1 to 2000 range in place.
    options.cellsToShowType = sdMan;
    options.plotFromCell = 1;
    options.plotToCell = 2000;
    const auto followUser = [&](int32_t resolution) {
        options.resToDisp = resolution;
        options.cellsToShowType = userOptions.cellsToShowType;
        options.plotFromCell = userOptions.plotFromCell;
        options.plotToCell = userOptions.plotToCell;
    };
    const auto allEvents = [&](int32_t resolution) {
        options.resToDisp = resolution;
        options.cellsToShowType = sdShow100;
    };
    switch (kind) {
    case dt_Dot:
    case dt_ColorDot:
        followUser(256);
        break;
    case dt_Density:
        followUser(128);
        break;
    case dt_Contour:
        allEvents(64);
        options.smoothing = 2;
        break;
    case dt_Surface:
        allEvents(32);
        break;
    default:
        break;
    }
    // The cast relies on T2dtype numbering its kinds as the dt_ codes do; a higher kind leaves
    // TwoDType as it was.
    if (kind <= dt_Surface)
        options.TwoDType = T2dtype(kind);
}

int32_t HistogramResolution(const TPlotOptionsFcs1D &options, const Tfcs *file, int32_t parameter)
{
    if (file && options.DefaultResType == dr_automatic)
        return file->GetParamRange(parameter);
    return options.resToDisp;
}
