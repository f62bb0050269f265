/*
 * Probes paths and creates uniquely named files, by default in a per-user folder that is checked
 * on every request. Temporary names and the file-name probe both rely on exclusive creation, which
 * tells a file made by this call from one that was already there. Failures to make a temporary
 * file or its folder throw, while the probes answer false.
 */
#include "foundation/file_routines.h"

#include "platform/error.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString PrivateBaseFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base;
}

// The folder must be a real folder of ours that nobody else can enter.
void MakePrivate(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // An existing entry is accepted here because the folder outlives a single call; the checks
    // below decide whether it can be used.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        throw Exception(QStringLiteral("Cannot create the temporary folder %1").arg(folder));
    struct stat st {};
    // lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR test.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw Exception(QStringLiteral("The temporary folder %1 is not a private folder").arg(folder));
    // Only group and other bits matter: 0755 & 0077 leaves 0055 and triggers the chmod, while 0700
    // leaves 0.
    if ((st.st_mode & 0077) != 0 && ::chmod(path.constData(), 0700) != 0)
        throw Exception(QStringLiteral("Cannot make the temporary folder %1 private").arg(folder));
}

// Creates the file only when it does not exist; true when this call made it.
bool CreateExclusively(const QString &name, int *error = nullptr)
{
    // O_CREAT with O_EXCL checks and creates in one step, so no other process can slip in between;
    // a taken name fails with EEXIST.
    const int fd = ::open(QFile::encodeName(name).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error)
            *error = errno;
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

QString PrivateTempFolder()
{
    const QString base = PrivateBaseFolder();
    // The result is not tested: if the base is still missing, the mkdir in MakePrivate fails and
    // throws.
    QDir().mkpath(base);
    const QString folder = QDir(base).filePath(QStringLiteral("cytoquill-tmp"));
    MakePrivate(folder);
    return folder;
}

QString GetTempFileNameIn(const QString &folder, const QString &prefix, const QString &suffix)
{
    const QString dir = folder.isEmpty() ? PrivateTempFolder() : folder;
    // A slash would turn part of the name into a folder.
    if (suffix.contains(u'/'))
        throw Exception(QStringLiteral("A temporary file name cannot end in \"%1\"").arg(suffix));
    // Same shape as the classic names: prefix, hexadecimal number, ".tmp" (or the suffix).
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The mask keeps 24 bits, so the number has at most six hexadecimal digits.
        const quint32 unique = QRandomGenerator::global()->generate() & 0xFFFFFF;
        const QString name = QDir(dir).filePath(prefix + QString::number(unique, 16).toUpper() + suffix);
        int error = 0;
        if (CreateExclusively(name, &error))
            return name;
        // Only a taken name is worth another number; an error such as a missing folder ends the
        // loop at once.
        if (error != EEXIST)
            break;
    }
    throw Exception(QStringLiteral("Cannot create a temporary file in %1").arg(dir));
}

bool OpenWithShell(const QString &fileName)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

bool IsDirectory(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool CanCreateDirectory(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (IsDirectory(path))
        return true;
    if (!QDir().mkpath(path))
        return false;
    QDir().rmdir(path);
    return true;
}

bool IsUsableFileName(const QString &name)
{
    if (name.isEmpty() || name.contains(u'?') || name.contains(u'*'))
        return false;
    const QFileInfo info(name);
    // An existing file passes without being opened. A folder goes on to the probe, which fails
    // with EEXIST, and the last line then rejects it.
    if (info.exists() && !info.isDir())
        return true;
    int error = 0;
    if (CreateExclusively(name, &error)) {
        QFile::remove(name);
        return true;
    }
    // Created by someone else between the check and the probe: it exists, so it is usable.
    return error == EEXIST && !QFileInfo(name).isDir();
}
