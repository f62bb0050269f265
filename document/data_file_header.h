#pragma once

// The keywords of a data file read without its events, for the lists that show keywords or
// count parameters (the layout's file list, the File List window, the open dialogs).

#include <QString>
#include <memory>

class Tfcs;

// The file with its HEADER and TEXT only, or nullptr when the path is not a regular file
// (links are followed; a folder, pipe, socket or device is never opened) or cannot be read;
// problem, when given, then tells why. What the reader would show the user about the file
// goes into problem instead: the callers report once for all the files they read.
std::unique_ptr<Tfcs> ReadDataFileHeader(const QString &path, QString *problem = nullptr);
