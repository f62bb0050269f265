#pragma once

#include <QString>

// The folder of the keyword explanations that come with the program ("fcs.keywords"), with
// a trailing "/" so that a file name can be joined to it directly. It is a resource folder:
// readable through QFile, not through the file system's own calls.
QString DefaultKeywordDir();
