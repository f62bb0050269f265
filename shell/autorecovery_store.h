#pragma once

// Where the layouts of one running program keep their autorecovery files, and which files
// of earlier runs may be offered at start-up.
//
// Each running program has a private folder (mode 0700) of its own under the user's
// application data folder, base/<instance>, and holds a lock file there while it runs. The
// shared temporary folder is no place for these files (another user can read or plant them,
// a second program would delete a running one's), and the runtime folder is emptied at
// reboot, so its files would not survive a crash of the machine. Only the folders whose
// lock is stale (its program has ended) are looked into, and of them only regular files
// owned by the user whose names begin with "~CQ" (a link is never followed).

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TAutorecoveryStore
{
public:
    // QStandardPaths::AppLocalDataLocation + "/autorecovery".
    static QString DefaultBaseFolder();
    static const QString kFilePrefix; // "~CQ"

    explicit TAutorecoveryStore(QString baseFolder = DefaultBaseFolder());
    // Unlocks; removes this run's folder when no file is left in it (a file left behind
    // is offered at the next start).
    ~TAutorecoveryStore();
    TAutorecoveryStore(const TAutorecoveryStore &) = delete;
    TAutorecoveryStore &operator=(const TAutorecoveryStore &) = delete;

    // Makes this run's folder and takes its lock. Raises Exception when the folder cannot
    // be made safe (not a folder, a link, another owner) or the lock cannot be taken.
    void Start();
    // This run's folder; empty before Start.
    QString Folder() const { return m_folder; }

    // The autorecovery files of ended runs, sorted by name. Their folders stay locked by
    // this run until ReleaseStale, so that a program started meanwhile does not take them.
    QStringList ClaimStaleFiles();
    // Removes the claimed folders that are empty now and gives up their locks.
    void ReleaseStale();

private:
    QString m_base;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    std::vector<std::unique_ptr<QLockFile>> m_claimed;
    QStringList m_claimedFolders;
};
