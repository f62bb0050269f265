#pragma once

// Names of parameters and data files as plots, tables and dialogs show them.

#include "foundation/shared_types.h"

#include <QString>

class IKeywordSource;
class TParamLabelSetList;

// The display name of 1-based parameter number: the file's $PnN (or $PnS) keyword, the
// chosen label set's label, or nothing for specified text; an empty result becomes
// "Parameter " + number. file and labelSets may be null. The forms that take a plot's or the
// user's options sit with those records (pageobjects/plotoptions, pageobjects/useroptions).
QString deriveParameterTitleFrom(const IKeywordSource *file, int number, TDerivePlotTitles source,
                                 const TParamLabelSetList *labelSets, int setIndex, bool useStain);

// The whole name when the user shows directories, otherwise the name without its folder.
QString displayFileName(const QString &fileName, bool showDirectories);
