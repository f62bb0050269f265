#pragma once

// Printing a data file's keywords as plain text lines.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

// Gives the printer to print on, already set up by the user, or nullptr when the user
// cancelled. The application asks with the print dialog; tests print to a PDF file.
using TPrinterProvider = std::function<std::unique_ptr<QPrinter>(QWidget *parent)>;

// The print dialog over a new printer.
std::unique_ptr<QPrinter> AskPrinter(QWidget *parent);

// "Keywords for file " + the name at 20 points, "Printed on " + date + " at " + time, an
// empty line, then each line; long lines wrap and a line that does not fit starts a new page.
// Raises Exception when the printer cannot be started.
void PrintKeywordLines(QPrinter &printer, const QString &fileName, const QStringList &lines);
