/*
 * Resolves the user's choice to the identifier of a compensation set. Options give the choice, the
 * choice selects the default or the file's own set, and looking up the file's own set may add it
 * to the manager, so asking is not free of side effects.
 */
#include "pageobjects/compensation_choice.h"

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_manager.h"
#include "pageobjects/useroptions/user_options.h"

int32_t CompensationFromFile(const Tfcs *file, tCompensationManager *manager)
{
    if (!file || !manager || !tCompensation::fcsHasComp(file))
        return -1;
    tCompensation set;
    set.LoadFromFcsKeywords(file);
    // Searching first keeps a file put on several plots from adding an equal set each time.
    const int32_t equal = manager->FindIDOfEqual(set);
    return equal != -1 ? equal : manager->AddComp(set);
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
        const int32_t own = CompensationFromFile(file, manager);
        return own != -1 ? own : defaultID;
    }
    case dc_none:
        break;
    }
    return -1;
}

int32_t defaultCompensationFor(const Tfcs *file, tCompensationManager *manager, const TUserOptions *userOptions)
{
    return ChooseCompensation(file, manager, userOptions ? userOptions->DefaultCompensation : dc_none);
}
