#pragma once

// What the layout needs to know of the printers before it lays out printed pages.

// True when the system lists at least one printer; any printer error counts as none.
bool PrintersPresent();

// The default printer's unprintable margins, in inches; all 0 without a printer.
struct TPrinterMargins
{
    float top = 0, left = 0, right = 0, bottom = 0;
};
TPrinterMargins GetPrinterMargins();
