#pragma once

// The platform's print dialog for a layout's print range and copies, and the printer a
// header form prints its keywords on. Both show the system printer that the print jobs
// use; a printer chosen there becomes the current one of the jobs that follow.

#include "document/print_range.h"
#include "fcsdata/ui/keyword_printing.h"

class QPrintDialog;
class QPrinter;
class QWidget;
class TSystemPrinters;

// The dialog for pages 1 to pageCount, starting from choice. printers nullptr: the default
// printer, and no printer chosen is kept.
bool AskPrintRange(QWidget *parent, int32_t pageCount, TPrintRangeChoice &choice, TSystemPrinters *printers);

// The choice a print dialog holds once confirmed (its range, from, to and copies).
TPrintRangeChoice PrintRangeOf(const QPrintDialog &dialog, const QPrinter &printer);

// Asks with the print dialog over the current system printer, and keeps the printer chosen.
TPrinterProvider SystemPrinterProvider(TSystemPrinters &printers);
