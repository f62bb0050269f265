#pragma once

#include <QString>
#include <QStringList>

// The position of a data file's name in a layout's file list, or -1. Names compare without
// regard to case: the list is built from folder listings and typed names, and switching to
// the next or previous file must find a file whatever case its name was written in.
int FileListIndexOf(const QStringList &fileList, const QString &name);
