#pragma once

// For the fuzz targets that keep an application object for the whole run: the
// font engines, fontconfig patterns, FreeType faces and shaping caches that Qt keeps for every
// family a page painted with live as long as the process, and the application
// object of such a harness is never destroyed, so they are still held when the
// leak check runs at exit. A pattern matches any frame of the allocating stack,
// so this stays limited to the targets that need it.
//
// Include this header in exactly one source file of the target (it defines the
// sanitizer's hook).

extern "C" const char *__lsan_default_suppressions() {
  return "leak:libQt6Gui\nleak:libfreetype\nleak:libharfbuzz\nleak:libfontconfig\n";
}
