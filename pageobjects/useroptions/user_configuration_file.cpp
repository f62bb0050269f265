#include "pageobjects/useroptions/user_configuration_file.h"

#include "pageobjects/useroptions/user_options.h"
#include "platform/notify/notifier.h"
#include "platform/storage/compound_document.h"
#include "platform/storage/storage_error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>

namespace {

// Nothing reads it; it marks the layout of "Main Options" should it ever change.
constexpr qint32 kConfigurationVersion = 2;

QString NotValidMessage(const QString &fileName)
{
    return fileName + QStringLiteral(" is not a valid user configuration file");
}

// Moves fileName to the first free name of fileName + ".bak", ".1.bak", ".2.bak", ...; backup
// is the name it went to, or the one that could not be taken. A rename never replaces an
// existing file (a dangling link counts as taken), so an earlier backup survives even when
// another program takes the name between the test and the rename: the next name is tried then.
bool MoveToFreeBackupName(const QString &fileName, QString &backup)
{
    const auto taken = [](const QString &name) { return QFileInfo::exists(name) || QFileInfo(name).isSymLink(); };
    for (int n = 0;; ++n) {
        backup = n == 0 ? fileName + QStringLiteral(".bak") : QStringLiteral("%1.%2.bak").arg(fileName).arg(n);
        if (taken(backup))
            continue;
        if (QFile::rename(fileName, backup))
            return true;
        if (!taken(backup))
            return false;
    }
}

} // namespace

QString UserConfigurationPath(const QString &userName, const QString &folder)
{
    bool ok = !userName.isEmpty() && !userName.contains(QLatin1Char('/')) && !userName.contains(QLatin1Char('\\'))
              && !userName.contains(QStringLiteral(".."));
    for (QChar c : userName)
        ok = ok && !c.isNull() && c.category() != QChar::Other_Control;
    if (!ok)
        throw EInvalidUserName(QStringLiteral("\"%1\" cannot be used as a user name: a user name must not be empty "
                                              "and must not contain \"/\", \"\\\", \"..\" or control characters")
                                   .arg(userName));
    const QString dir = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) : folder;
    return QDir(dir).filePath(userName + QStringLiteral(".fcg"));
}

void OpenUserConfiguration(TUserOptions &options, const QString &userName, const QString &folder)
{
    const QString fileName = UserConfigurationPath(userName, folder);
    options.FileName = fileName;
    if (QFileInfo::exists(fileName)) {
        options.Load();
        return;
    }
    Notifier().Information(kUserOptionsCaption, QStringLiteral("Configuration file ") + fileName
                                                    + QStringLiteral(" does not exist. Recreating it with defaults..."));
    options.SetDefaults();
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    options.Save();
}

void TUserOptions::SaveToFile(const QString &fileName)
{
    CompoundDocument document = CompoundDocument::Create(fileName);
    Storage &configuration = document.Root().CreateStorage(kUserConfigurationStorage);
    QByteArray version(4, '\0');
    qToLittleEndian(kConfigurationVersion, version.data());
    configuration.WriteStream(kVersionStream, version);
    QBuffer main;
    main.open(QIODevice::WriteOnly);
    SaveToStream(main);
    configuration.WriteStream(kMainOptionsStream, main.data());
    document.Commit();
}

void TUserOptions::LoadFromFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        Notifier().Error(kUserOptionsCaption, NotValidMessage(fileName));
        return;
    }
    CompoundDocument document;
    try {
        if (!CompoundDocument::IsCompoundFile(fileName))
            throw E_StorageCorrupt(NotValidMessage(fileName));
        document = CompoundDocument::Open(fileName);
    } catch (const Exception &) {
        RestoreDefaultsOver(fileName, NotValidMessage(fileName));
        return;
    }
    const Storage *configuration = document.Root().FindStorage(kUserConfigurationStorage);
    if (!configuration)
        return;
    try {
        QBuffer main;
        main.setData(configuration->ReadStream(kMainOptionsStream));
        main.open(QIODevice::ReadOnly);
        const QString keep = FileName; // the object read carries no file name
        LoadFromStream(main);
        FileName = keep;
    } catch (const Exception &) {
        RestoreDefaultsOver(fileName,
                            QStringLiteral("Error occurred while loading the options. Default values will be restored."));
    }
}

void TUserOptions::RestoreDefaultsOver(const QString &fileName, const QString &message)
{
    // The unreadable file may be the user's only copy of years of settings, or come from a
    // newer version: it is kept beside the new one, never overwritten.
    QString backup;
    const bool kept = MoveToFreeBackupName(fileName, backup);
    SetDefaults();
    QString text = message;
    if (!kept) {
        text += QStringLiteral("\nThe file could not be renamed to %1 and was left as it is; the defaults were not saved.")
                    .arg(backup);
    } else {
        text += QStringLiteral("\nThe unreadable file was kept as %1.").arg(backup);
        try {
            SaveToFile(fileName);
        } catch (const Exception &e) {
            text += QLatin1Char('\n') + e.Message();
        }
    }
    Notifier().Error(kUserOptionsCaption, text);
}
