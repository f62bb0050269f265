#pragma once

#include "platform/error.h"

#include <QString>

class TUserOptions;

// A user name that cannot become a file name.
CQ_DECLARE_EXCEPTION(EInvalidUserName, Exception);

// Names inside the configuration file.
inline const QString kUserConfigurationStorage = QStringLiteral("User Configuration");
inline const QString kVersionStream = QStringLiteral("Version");
inline const QString kMainOptionsStream = QStringLiteral("Main Options");
// Caption of the messages about the configuration file.
inline const QString kUserOptionsCaption = QStringLiteral("Cytoquill");

// The configuration file of a user: the user's name and ".fcg" in folder, by default the
// program's per-user configuration folder (each user has a file of their own there, and the
// program's folder is not writable). The name is checked before it becomes part of a path:
// an empty name, a path separator, ".." or a control character raises EInvalidUserName.
QString UserConfigurationPath(const QString &userName, const QString &folder = {});

// The main window's start-up step: the options get the user's file as FileName and are
// loaded from it; without a file the user is told and the defaults are written to a new one.
void OpenUserConfiguration(TUserOptions &options, const QString &userName, const QString &folder = {});
