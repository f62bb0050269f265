/*
 * Gives each run a private folder guarded by a lock file, and finds the files of runs whose lock
 * can be taken. Start makes and locks this run's folder. ClaimStaleFiles takes the locks of other
 * folders and holds them while their files are dealt with; ReleaseStale, which the destructor also
 * calls, gives them up and removes the folders that are empty. A folder whose lock is held by
 * another program is left alone.
 */
#include "shell/autorecovery_store.h"

#include "platform/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <unistd.h>

namespace {

const QString kLockName = QStringLiteral("instance.lock");
constexpr QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

bool OwnedByUser(const QFileInfo &info)
{
    return info.ownerId() == uint(::geteuid());
}

// A folder only the user can enter: made when missing, refused when it is a link, not a
// folder or another user's.
void MakePrivateFolder(const QString &path)
{
    // A link whose target is missing does not count as existing, so links are tested first and
    // left for the refusal below.
    if (!QFileInfo(path).isSymLink() && !QFileInfo::exists(path) && !QDir().mkpath(path))
        throw Exception(QStringLiteral("The autorecovery folder %1 cannot be created").arg(path));
    // Read afresh after mkpath, and for a folder that already existed too, since that one may
    // belong to someone else.
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir() || !OwnedByUser(info))
        throw Exception(QStringLiteral("The autorecovery folder %1 is not a private folder of this user").arg(path));
    if (!QFile::setPermissions(path, kPrivate))
        throw Exception(QStringLiteral("The autorecovery folder %1 cannot be made private").arg(path));
}

// A lock that only a running program holds: never taken over because of its age.
std::unique_ptr<QLockFile> MakeLock(const QString &folder)
{
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(kLockName));
    // QLockFile still takes over a lock whose process has ended on this machine, which is how a
    // crashed run's folder can be claimed.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

const QString TAutorecoveryStore::kFilePrefix = QStringLiteral("~CQ");

QString TAutorecoveryStore::DefaultBaseFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/autorecovery");
}

TAutorecoveryStore::TAutorecoveryStore(QString baseFolder) : m_base(std::move(baseFolder)) {}

TAutorecoveryStore::~TAutorecoveryStore()
{
    // Comes before the early return, so that claims are released even if Start never ran.
    ReleaseStale();
    if (!m_lock)
        return;
    // Unlocking deletes the lock file; while it exists the folder is not empty and rmdir would
    // fail.
    m_lock->unlock();
    QDir(m_folder).rmdir(m_folder); // only when empty
}

void TAutorecoveryStore::Start()
{
    if (m_lock)
        return;
    MakePrivateFolder(m_base);
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The process id and eight hex digits, as in "4242-00a1b2c3"; the random part keeps a
        // reused process id from meeting an old folder.
        const QString name = QStringLiteral("%1-%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const QString folder = QDir(m_base).filePath(name);
        // mkdir fails on an existing name, so a folder of another run is never shared.
        if (!QDir(m_base).mkdir(name))
            continue;
        MakePrivateFolder(folder);
        auto lock = MakeLock(folder);
        if (!lock->tryLock(0))
            throw Exception(QStringLiteral("The autorecovery folder %1 cannot be locked").arg(folder));
        // Set only once the lock is held, so a failed Start leaves the store without a folder.
        m_folder = folder;
        m_lock = std::move(lock);
        return;
    }
    throw Exception(QStringLiteral("No autorecovery folder can be made in %1").arg(m_base));
}

QStringList TAutorecoveryStore::ClaimStaleFiles()
{
    QStringList files;
    const QFileInfo base(m_base);
    if (base.isSymLink() || !base.isDir() || !OwnedByUser(base))
        return files;
    const QFileInfoList folders = QDir(m_base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                             QDir::Name);
    for (const QFileInfo &folder : folders) {
        const QString path = folder.absoluteFilePath();
        // Folders claimed earlier are skipped, so a second call does not list their files again.
        if (folder.isSymLink() || !OwnedByUser(folder) || path == QFileInfo(m_folder).absoluteFilePath()
            || m_claimedFolders.contains(path))
            continue;
        auto lock = MakeLock(path);
        if (!lock->tryLock(0))
            continue; // its program still runs
        const QFileInfoList entries =
            QDir(path).entryInfoList({kFilePrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo &entry : entries)
            if (!entry.isSymLink() && entry.isFile() && OwnedByUser(entry))
                files << entry.absoluteFilePath();
        // Kept even when no file was found, so that ReleaseStale also removes empty folders left
        // behind.
        m_claimed.push_back(std::move(lock));
        m_claimedFolders << path;
    }
    files.sort();
    return files;
}

void TAutorecoveryStore::ReleaseStale()
{
    // Unlocking comes first because it deletes the lock files. A folder that still holds files
    // then survives rmdir and can be claimed again.
    for (auto &lock : m_claimed)
        lock->unlock();
    for (const QString &folder : m_claimedFolders)
        QDir(folder).rmdir(folder);
    m_claimed.clear();
    m_claimedFolders.clear();
}
