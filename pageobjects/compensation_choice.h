#pragma once

// Which compensation set a file newly put on a plot gets, by the user's choice: none, the
// layout's default set, the set stored in the file's own keywords, or the file's set and
// else the default. Sets are named by their identifier in the layout's compensation manager;
// -1 is none.

#include "foundation/options/option_enums.h"

#include <cstdint>

class Tfcs;
class TUserOptions;
class tCompensationManager;

// The set stored in the file's keywords: an equal set of the manager, or the set added to it.
// -1 when the file holds none or there is no manager.
int32_t CompensationFromFile(const Tfcs *file, tCompensationManager *manager);

// -1 without a file; dc_default the manager's default set; dc_fcs the file's own set (-1
// when it has none); dc_fcs_default the file's own set, else the default; dc_none -1.
int32_t ChooseCompensation(const Tfcs *file, tCompensationManager *manager, tDefaultComp choice);

// ChooseCompensation with the user's DefaultCompensation (none without user options).
int32_t defaultCompensationFor(const Tfcs *file, tCompensationManager *manager, const TUserOptions *userOptions);
