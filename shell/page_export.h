#pragma once

// The current page written as a picture file for other programs: an enhanced metafile, a
// JPEG picture or a bitmap, chosen by the save dialog's filter (1, 2, 3).

#include <QPicture>
#include <QString>

// The dialog's filter: "Windows Metafile (*.emf)|*.emf|JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp".
extern const QString kExportPageFilter;

// The name chosen, with ".emf", ".jpg" or ".bmp" appended only when it holds no "." at all
// (in a folder name too).
QString ExportFileName(const QString &chosen, int filterIndex);

// Writes the page picture (its frame gives the size) to the file. The file is written
// beside the target and renamed over it once complete, so a failure leaves no half file.
// Raises Exception on failure.
void ExportPagePicture(const QPicture &picture, const QString &fileName, int filterIndex);

// "Error ocurred while saving " + name + ". The error was: " + reason.
QString ExportErrorMessage(const QString &chosen, const QString &reason);
