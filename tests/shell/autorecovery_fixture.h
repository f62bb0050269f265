/*
 * Leaves on disk what a run that has ended leaves behind: MakeEndedRunFolder makes the owner-only
 * folder and its lock, then WriteFile adds files to that folder or to another one that exists.
 */
#pragma once

// Autorecovery folders of earlier runs for the tests: a folder whose lock names a process
// that has ended, and files in it.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <gtest/gtest.h>

inline QString WriteFile(const QString &folder, const QString &name, const QByteArray &bytes = "x")
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    // The file closes as the function returns, so the bytes are written when the caller gets the
    // path.
    return path;
}

inline QString MakeEndedRunFolder(const QString &base, const QString &name)
{
    const QString folder = QDir(base).filePath(name);
    EXPECT_TRUE(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess process;
    process.start(QStringLiteral("/bin/true"), {});
    EXPECT_TRUE(process.waitForStarted(10000));
    // Read while the process object still has it: QProcess reports 0 once the process has
    // finished.
    const qint64 pid = process.processId();
    EXPECT_TRUE(process.waitForFinished(10000));
    QFile lock(QDir(folder).filePath(QStringLiteral("instance.lock")));
    EXPECT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
               + QSysInfo::machineHostName().toUtf8() + '\n');
    return folder;
}
