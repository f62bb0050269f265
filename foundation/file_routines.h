#pragma once

// File-system probes and temporary files.
//
// Temporary files never go into the shared temporary folder: another user could predict or
// replace them there. They go into PrivateTempFolder(), which only the current user can enter.

#include <QString>

// The user's private folder for temporary files (mode 0700, below the user's runtime folder,
// or the cache folder when there is none), created on first use. Raises Exception when it
// cannot be made safe (not a folder, a link, or owned by another user).
QString PrivateTempFolder();

// Creates a new, empty, uniquely named file in the folder (PrivateTempFolder() when the
// folder is empty) whose name is the prefix, a hexadecimal number and the suffix, and returns
// its full path. The name is taken with exclusive creation, so an existing file is never
// reused; a file that must carry an extension gets it as the suffix here, never appended
// afterwards to a name made without it. Raises Exception when no file can be created.
QString GetTempFileNameIn(const QString &folder, const QString &prefix, const QString &suffix = QStringLiteral(".tmp"));

// Opens a local file with the desktop's program for its type. False when the desktop
// refused; no command line is ever built from the name.
bool OpenWithShell(const QString &fileName);

// True when the path exists and is a folder (false for an empty path).
bool IsDirectory(const QString &path);

// False for an empty path; true when the folder exists or can be created with all its
// parents (the deepest new folder is removed again, the parents above it stay).
bool CanCreateDirectory(const QString &path);

// False when the name holds "?" or "*"; true for an existing file; otherwise true when a
// file of that name can be created. The probe creates the name exclusively and removes only
// the file it made itself, so an existing file is never truncated or deleted.
bool IsUsableFileName(const QString &name);
