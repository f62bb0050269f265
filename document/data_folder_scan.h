#pragma once

// The data files of one folder, as the layout's file list is filled from the folder of the
// first data file a layout opens.

#include <QString>
#include <QStringList>

// Full names (folder + '/' + name) of the folder's regular files that the data-file test
// takes for FCS files of a known version, sorted by name without case (names equal without
// case in code-unit order), so that Next and Previous step in the same order on every
// system. Links are followed; subfolders, pipes, sockets and devices are skipped without
// being opened, so that a pipe without a writer cannot stop the scan.
QStringList ScanDataFolder(const QString &folder);
