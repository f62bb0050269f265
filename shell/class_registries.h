#pragma once

// The program's class tables, filled once at start-up in this one place: the model's class
// factory (what loading, the clipboard and undo make objects with), then right after it the
// windows' side of each kind, under the same codes.

#include "document/class_factory.h"
#include "document/layout_file.h"
#include "document/ui/page_object_ui_registry.h"

struct TClassRegistries
{
    tMyClassFactory Factory;
    TPageObjectUiRegistry Ui;
    // The page objects a layout file may hold: those the program has.
    TLayoutFileClasses LayoutFile;
};

// Raises when the windows know a code the factory does not.
void FillClassRegistries(TClassRegistries &registries);
