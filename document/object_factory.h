#pragma once

// The choices the layout window makes for a new page object before it is set up: the names
// of the 2D plot kinds, the compensation of a new overlay, the axis scales a data file asks
// for, and the defaults of each 2D kind.

#include "foundation/options/option_enums.h"
#include "foundation/shared_types.h"

#include <QStringList>

class TParamLabelSetList;
class TPlotOptionsFcs;
class TPlotOptionsFcs1D;
class TPlotOptionsFcs2D;
class TUserOptions;
class Tfcs;
class tCompensationManager;

// Appends "Dot Plot", "Density Plot", "Contour Plot", "Color Dot Plot", "Surface Plot": the
// kinds 0 to 4 in order.
void plot2DTypeNames(QStringList &list);

// Which compensation set a file newly put on a plot gets, by the user's choice: the
// identifier of a set in the layout's compensation manager, -1 for none. dc_default the
// manager's default set; dc_fcs the set stored in the file's keywords (-1 when it has none);
// dc_fcs_default the file's set, else the default; dc_none, anything else and no file -1.
int32_t ChooseCompensation(const Tfcs *file, tCompensationManager *manager, tDefaultComp choice);
// ChooseCompensation with the user's DefaultCompensation (dc_none without options).
int32_t defaultCompensationFor(const Tfcs *file, tCompensationManager *manager, const TUserOptions *options);
// The set stored in the file's keywords as a set of the manager: an equal set already held
// gives its identifier, any other is added. -1 when the file stores none or there is no
// manager.
int32_t CompensationFromFile(const Tfcs *file, tCompensationManager *manager);

// The scale that keyword P<parameter>E asks for: "0..." linear, "4..." four decades, "3..."
// three decades, anything else (or nothing) unknown.
Tscale ScaleFromAmplificationKeyword(const Tfcs &file, int32_t parameter);

// A new plot's title source: label sets only when the layout has any (else the specified
// text), and the layout's current set (0 when none is current).
void ApplyLabelSetRules(TPlotOptionsFcs &options, const TParamLabelSetList *labelSets);

// The resolution and events shown of a new 2D plot of the kind: every plot starts with events
// sdMan 1 to 2000; dot 256, density 128 and colour dot 256 then show the events the record
// names; contour 64 and surface 32 show all events from 1 to 2000, contour smoothed by 2. A
// kind above 4 keeps the start and its resolution.
void ApplyTwoDKindDefaults(TPlotOptionsFcs2D &options, uint8_t kind, const TPlotOptionsFcs2D &userOptions);

// Channels a new histogram shows: the range keyword P<parameter>R of the file under automatic
// resolution (EConvertError when it is not a number), else the record's resToDisp.
int32_t HistogramResolution(const TPlotOptionsFcs1D &options, const Tfcs *file, int32_t parameter);
