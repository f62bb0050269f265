/*
 * Puts the platform's print dialog over a QPrinter made for the current system printer, and turns
 * the answer into a range choice or a printer to print on. The dialog writes its settings into
 * that QPrinter, so copies and printer name are read back from it after exec. On cancel, the
 * caller's choice and the current printer stay as they were.
 */
#include "document/ui/print_range_dialog.h"

#include "document/print_manager.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace
{
std::unique_ptr<QPrinter> PrinterOf(const TSystemPrinters *printers)
{
    const QString name = printers ? printers->CurrentPrinter() : QString();
    // A name the system does not know gives a null QPrinterInfo; the default printer then takes
    // its place, as it does for an empty name.
    QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull())
        info = QPrinterInfo::defaultPrinter();
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void KeepChosenPrinter(TSystemPrinters *printers, const QPrinter &printer)
{
    // A file target is no system printer.
    if (printers && printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty())
        printers->SetCurrentPrinter(printer.printerName());
}
} // namespace

TPrintRangeChoice PrintRangeOf(const QPrintDialog &dialog, const QPrinter &printer)
{
    TPrintRangeChoice choice;
    switch (dialog.printRange()) {
    // A selection counts as the current page. A range without a case of its own falls back to all
    // pages.
    case QAbstractPrintDialog::Selection:
    case QAbstractPrintDialog::CurrentPage:
        choice.Kind = TPrintRangeChoice::CurrentPage;
        break;
    case QAbstractPrintDialog::PageRange:
        choice.Kind = TPrintRangeChoice::PageRange;
        break;
    default:
        choice.Kind = TPrintRangeChoice::AllPages;
        break;
    }
    choice.FromPage = dialog.fromPage();
    choice.ToPage = dialog.toPage();
    choice.Copies = std::max(printer.copyCount(), 1);
    return choice;
}

bool AskPrintRange(QWidget *parent, int32_t pageCount, TPrintRangeChoice &choice, TSystemPrinters *printers)
{
    std::unique_ptr<QPrinter> printer = PrinterOf(printers);
    printer->setCopyCount(std::max(choice.Copies, 1));
    QPrintDialog dialog(printer.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    const int32_t last = std::max(pageCount, 1);
    dialog.setMinMax(1, last);
    // Stored pages are forced into 1 to last: with 5 pages, a range of 0 to 12 opens as 1 to 5.
    dialog.setFromTo(std::clamp(choice.FromPage, 1, last), std::clamp(choice.ToPage, 1, last));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = PrintRangeOf(dialog, *printer);
    KeepChosenPrinter(printers, *printer);
    return true;
}

TPrinterProvider SystemPrinterProvider(TSystemPrinters &printers)
{
    // The list is captured by reference, so it must outlive the provider returned here.
    return [&printers](QWidget *parent) -> std::unique_ptr<QPrinter> {
        std::unique_ptr<QPrinter> printer = PrinterOf(&printers);
        QPrintDialog dialog(printer.get(), parent);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        KeepChosenPrinter(&printers, *printer);
        return printer;
    };
}
