/*
 * Writes over an existing file in a temporary folder, through the chunk callback and the
 * whole-buffer form of WriteFileAtomically, then reads the target back and lists the folder. A
 * good save must give the joined pieces, a failed one must raise E_StorageWrite and leave the old
 * bytes, and neither may leave a second file behind.
 */
#include "platform/storage/atomic_file.h"
#include "platform/storage/storage_error.h"

#include "support/byte_fixtures.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Hidden entries are listed too, so a leftover temporary with a dot name would show up in the
// comparison.
QStringList FilesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

TEST(AtomicFile, WritesThePiecesInOrderAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    WriteWholeFile(path, "old contents");
    const QByteArray a = PseudoRandomBytes(100, 1), b = PseudoRandomBytes(70000, 2);
    WriteFileAtomically(path, [&](const ChunkWriter &write) {
        write(a);
        write(QByteArrayView());
        write(b);
    });
    EXPECT_EQ(ReadWholeFile(path), a + b);
    EXPECT_EQ(FilesIn(dir), QStringList{"out.bin"});
}

// Small pieces are where a buffered save file fails: they would reach the disk only while
// committing, where a short write goes unnoticed and a truncated file replaces the old one.
TEST(AtomicFile, DiskFillingUpLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    WriteWholeFile(path, "old contents");
    const QByteArray piece = PseudoRandomBytes(100, 3);
    {
        ScopedFileSizeLimit limit(1000);
        // Thirty pieces of 100 bytes make 3000, so the limit of 1000 is crossed while the callback
        // is still writing.
        EXPECT_THROW(WriteFileAtomically(path,
                                         [&](const ChunkWriter &write) {
                                             for (int i = 0; i < 30; ++i)
                                                 write(piece);
                                         }),
                     E_StorageWrite);
        EXPECT_THROW(WriteFileAtomically(path, PseudoRandomBytes(3000, 4)), E_StorageWrite);
    }
    EXPECT_EQ(ReadWholeFile(path), "old contents");
    EXPECT_EQ(FilesIn(dir), QStringList{"out.bin"});
}

TEST(AtomicFile, MissingFolderRaises)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/out.bin");
    EXPECT_THROW(WriteFileAtomically(path, QByteArrayView("x")), E_StorageWrite);
    EXPECT_FALSE(QFile::exists(path));
}
