#pragma once

// Reading written presentations back in tests: their XML parts and picture shapes, and
// LibreOffice's rendering of them (converted to PDF, then to PNG pages by poppler).

#include "platform/office/presentation_writer.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <vector>

class ZipArchive;

pugi::xml_document ParsePart(const ZipArchive &archive, const QString &name);

struct PictureShape {
    EmuRect place;
    QString target; // the media part it shows
};

// The picture shapes of a slide or master part, with the media their relationships name.
std::vector<PictureShape> PicturesOf(const ZipArchive &archive, const QString &part);

bool HasProgram(const QString &name);
// Runs a program to its end; false (with its output in the trace) when it failed.
::testing::AssertionResult RunProgram(const QString &program, const QStringList &arguments, int timeoutMs);

// "soffice --headless --convert-to pdf" of the file into folder, with a user profile of its
// own in a temporary folder (so that it neither reads nor changes the user's); the PDF's
// name is the file's with ".pdf".
::testing::AssertionResult ConvertToPdfWithLibreOffice(const QString &fileName, const QString &folder,
                                                       QString &pdfName);
// What pdfinfo tells of a PDF file.
QString PdfInfo(const QString &pdfName);
