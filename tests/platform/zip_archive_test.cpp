/*
 * Checks ZipArchive by writing archives, reopening them and comparing entries by name and by
 * index. Other tests cover what happens on disk: Close is the step that puts the new archive in
 * place, and dropping or failing before that leaves the old file as it was. For archives that
 * ZipArchive itself would not write, BuildStoredZip assembles the bytes by hand, and one test
 * damages a good archive byte by byte. Errors are expected as E_ZipArchive.
 */
#include "platform/storage/zip_archive.h"
#include "platform/storage/storage_error.h"
#include "support/byte_fixtures.h"
#include "support/file_size_limit.h"
#include "support/qt_gtest_printers.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Every file below folder, relative to it.
QStringList FilesBelow(const QString &folder)
{
    // Hidden files are included so that leftover temporary files show up too, and the list is
    // sorted because QDirIterator promises no order.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The usual CRC-32 of zip files, computed bit by bit without a table. The mask 0u - (crc & 1u) is
// all ones when the lowest bit is set and zero otherwise, so the polynomial is applied only in the
// first case. Empty data gives 0.
quint32 Crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// An archive of stored (uncompressed) entries built byte by byte, independent of libzip, so
// that a test can give an entry any name, size or checksum it likes.
struct RawEntry
{
    QByteArray name;
    QByteArray data;
    // A 64-bit type leaves room for -1 as a marker next to the full range of unsigned 32-bit
    // sizes, such as 0xFFFFFFF0.
    qint64 declaredSize = -1;  // -1: the real size
    qint64 crc = -1;           // -1: the real checksum
};

// Zip fields are little-endian whatever the machine: Le16(0x0102) gives the bytes 02 01.
QByteArray Le16(quint16 v) { QByteArray b(2, '\0'); qToLittleEndian(v, b.data()); return b; }
QByteArray Le32(quint32 v) { QByteArray b(4, '\0'); qToLittleEndian(v, b.data()); return b; }

// Writes a local header, name and data for each entry, then the central directory, then the end
// record. The declared size and checksum go into both headers, so the two agree with each other
// even when they do not match the data.
QByteArray BuildStoredZip(const std::vector<RawEntry> &entries)
{
    QByteArray out, central;
    for (const RawEntry &e : entries) {
        const quint32 size = quint32(e.declaredSize < 0 ? e.data.size() : e.declaredSize);
        const quint32 crc = e.crc < 0 ? Crc32(e.data) : quint32(e.crc);
        // The 26 bytes that local and central header have in common. The size appears twice, as
        // compressed and uncompressed size, which are equal for stored data.
        const QByteArray common = Le16(20) + Le16(0) + Le16(0) + Le16(0) + Le16(0x21) + Le32(crc) + Le32(size) +
                                  Le32(size) + Le16(quint16(e.name.size())) + Le16(0);
        // Taken before the header is appended, as it must point to the header's start. It counts
        // real bytes and not declared ones: after a first entry "a" with 1000 bytes it is 30 + 1 +
        // 1000 = 1031.
        const quint32 offset = quint32(out.size());
        out += Le32(0x04034b50) + common + e.name + e.data;
        central += Le32(0x02014b50) + Le16(20) + common + Le16(0) + Le16(0) + Le16(0) + Le32(0) + Le32(offset) +
                   e.name;
    }
    // Has to be read before the directory is appended, since the end record stores where the
    // directory begins.
    const quint32 centralAt = quint32(out.size());
    out += central;
    out += Le32(0x06054b50) + Le16(0) + Le16(0) + Le16(quint16(entries.size())) + Le16(quint16(entries.size())) +
           Le32(quint32(central.size())) + Le32(centralAt) + Le16(0);
    return out;
}

}  // namespace

TEST(ZipArchive, EntriesAreWrittenAndReadBackByNameAndIndex)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("layout.cqy"));
    const QByteArray compound = PseudoRandomBytes(200000, 1);
    const QByteArray summary = QByteArrayLiteral("Version=6\r\nNumOfSlides=2\r\n");
    const QByteArray pictures = QByteArray(300000, 'p');  // compresses well
    {
        ZipArchive zip(path);
        zip.Add(QStringLiteral("FCSLayout.tmp"), compound);
        // Adds from a device as well, to cover that overload next to the one taking bytes.
        QBuffer device;
        device.setData(summary);
        device.open(QIODevice::ReadOnly);
        zip.Add(QStringLiteral("LayoutSummary.tmp"), device);
        zip.Add(QStringLiteral("SlideImages.tmp"), pictures);
        zip.Add(QStringLiteral("Empty.tmp"), QByteArray());
        // Entries added in this session can be read before the archive is written.
        EXPECT_EQ(zip.Read(QStringLiteral("LayoutSummary.tmp")), summary);
        zip.Close();
        EXPECT_FALSE(zip.IsOpen());
    }
    ASSERT_TRUE(QFile::exists(path));
    // The random 200000 bytes cannot be compressed, so the file stays below the sum only if the
    // 300000 equal bytes were.
    EXPECT_LT(QFileInfo(path).size(), 200000 + 300000);

    ZipArchive zip(path);
    ASSERT_EQ(zip.Count(), 4);
    // The order of adding is expected to be the order of the indexes.
    const QStringList names{"FCSLayout.tmp", "LayoutSummary.tmp", "SlideImages.tmp", "Empty.tmp"};
    const QByteArray contents[] = {compound, summary, pictures, QByteArray()};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(zip.EntryName(i), names[i]);
        EXPECT_EQ(zip.FindEntry(names[i]), i);
        EXPECT_EQ(zip.Read(i), contents[i]);
        EXPECT_EQ(zip.Read(names[i]), contents[i]);
    }
    // Lookup ignores case; unknown and empty names give -1, whereas Read throws for a name it does
    // not find.
    EXPECT_EQ(zip.FindEntry(QStringLiteral("fcslayout.TMP")), 0);
    EXPECT_EQ(zip.FindEntry(QStringLiteral("templatever.tmp")), -1);
    EXPECT_EQ(zip.FindEntry(QString()), -1);
    EXPECT_THROW(zip.Read(QStringLiteral("templatever.tmp")), E_ZipArchive);
    // With four entries, 4 is the first index past the end.
    EXPECT_THROW(zip.Read(4), E_ZipArchive);
    EXPECT_THROW(zip.Read(-1), E_ZipArchive);

    auto device = zip.OpenEntry(QStringLiteral("LayoutSummary.tmp"));
    EXPECT_EQ(device->readLine(), QByteArrayLiteral("Version=6\r\n"));
    QBuffer copy;
    copy.open(QIODevice::WriteOnly);
    zip.ReadInto(0, copy);
    EXPECT_EQ(copy.data(), compound);
}

TEST(ZipArchive, AddingAnEntryOfAnExistingNameReplacesItInPlace)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("a.zip"));
    {
        ZipArchive zip(path);
        zip.Add(QStringLiteral("one"), QByteArrayLiteral("1"));
        zip.Add(QStringLiteral("two"), QByteArrayLiteral("2"));
        // Matches "one" regardless of case, so the count stays 2. The entry keeps index 0 but
        // takes the new spelling, as checked after reopening.
        zip.Add(QStringLiteral("ONE"), QByteArrayLiteral("first again"));
        EXPECT_EQ(zip.Count(), 2);
        zip.Close();
    }
    {
        ZipArchive zip(path);
        // The same replacement, this time for an entry stored by an earlier session; "three" is
        // new and goes to the end, at index 2.
        zip.Add(QStringLiteral("two"), QByteArrayLiteral("second again"));
        zip.Add(QStringLiteral("three"), QByteArrayLiteral("3"));
        zip.Close();
    }
    ZipArchive zip(path);
    ASSERT_EQ(zip.Count(), 3);
    EXPECT_EQ(zip.EntryName(0), QStringLiteral("ONE"));
    EXPECT_EQ(zip.Read(0), QByteArrayLiteral("first again"));
    EXPECT_EQ(zip.Read(QStringLiteral("two")), QByteArrayLiteral("second again"));
    EXPECT_EQ(zip.FindEntry(QStringLiteral("three")), 2);
}

TEST(ZipArchive, MissingArchiveIsCreatedAndANewOneReplacesTheOldOnlyOnClose)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("new.zip"));
    {
        ZipArchive zip(path);
        EXPECT_EQ(zip.Count(), 0);
        zip.Close();  // no entries: still an archive on disk
    }
    EXPECT_EQ(ZipArchive(path).Count(), 0);
    {
        ZipArchive zip(path);
        zip.Add(QStringLiteral("old"), QByteArrayLiteral("old"));
        zip.Close();
    }
    const QByteArray before = ReadWholeFile(path);
    {
        // CreateNew starts with no entries although the file on disk holds one.
        ZipArchive zip(path, ZipArchive::Mode::CreateNew);
        EXPECT_EQ(zip.Count(), 0);
        zip.Add(QStringLiteral("new"), QByteArrayLiteral("new"));
        // Adding alone must not touch the file; only Close may replace it.
        EXPECT_EQ(ReadWholeFile(path), before);
        // Not closed: dropped, the old archive stays.
    }
    EXPECT_EQ(ReadWholeFile(path), before);
    {
        ZipArchive zip(path, ZipArchive::Mode::CreateNew);
        zip.Add(QStringLiteral("new"), QByteArrayLiteral("new"));
        zip.Close();
    }
    ZipArchive zip(path);
    ASSERT_EQ(zip.Count(), 1);
    EXPECT_EQ(zip.Read(QStringLiteral("new")), QByteArrayLiteral("new"));
}

TEST(ZipArchive, FailedCloseLeavesThePreviousArchiveUntouched)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("layout.cqy"));
    {
        ZipArchive zip(path);
        zip.Add(QStringLiteral("FCSLayout.tmp"), PseudoRandomBytes(1000, 2));
        zip.Close();
    }
    const QByteArray before = ReadWholeFile(path);
    {
        ZipArchive zip(path, ZipArchive::Mode::CreateNew);
        // 1 MiB that does not compress is sure to exceed the 64 KiB limit below.
        zip.Add(QStringLiteral("FCSLayout.tmp"), PseudoRandomBytes(1 << 20, 3));  // random bytes do not shrink
        // Set after the entry is added, so that it is Close that fails. Being declared after zip,
        // the limit is also lifted before zip is destroyed.
        ScopedFileSizeLimit limit(64 * 1024);
        EXPECT_THROW(zip.Close(), E_ZipArchive);
    }
    EXPECT_EQ(ReadWholeFile(path), before);
    // Beyond the old contents, no partly written temporary file may be left in the folder.
    EXPECT_EQ(FilesBelow(tmp.path()), QStringList{QStringLiteral("layout.cqy")});
}

TEST(ZipArchive, EntryNamesNeverBecomePathsOfFiles)
{
    QTemporaryDir tmp;
    // Two levels deep, so that names such as "../x" or "../../y", if resolved against this folder,
    // would still land below tmp, where FilesBelow would find them.
    const QString inner = tmp.filePath(QStringLiteral("outer/inner"));
    ASSERT_TRUE(QDir().mkpath(inner));
    const QString written = inner + QStringLiteral("/written.zip");
    const QString crafted = inner + QStringLiteral("/crafted.zip");
    // Names climbing upwards, an absolute one, one that climbs after a subfolder, one with a
    // backslash and a bare dot. They are to be kept as plain labels.
    const QStringList names{"../x", "../../y", "/tmp/cq_absolute_entry", "sub/../../z", "..\\w", "."};
    {
        ZipArchive zip(written);
        for (int i = 0; i < names.size(); ++i)
            zip.Add(names[i], PseudoRandomBytes(100, i));
        zip.Close();
    }
    std::vector<RawEntry> raw;
    for (int i = 0; i < names.size(); ++i)
        raw.push_back({names[i].toUtf8(), PseudoRandomBytes(100, i)});
    // Built by hand so that the reading side is tested with these names even if Add were to alter
    // them.
    WriteWholeFile(crafted, BuildStoredZip(raw));
    // In sorted order, to match what FilesBelow returns.
    const QStringList archives{"outer/inner/crafted.zip", "outer/inner/written.zip"};
    ASSERT_EQ(FilesBelow(tmp.path()), archives);

    for (const QString &path : {written, crafted}) {
        SCOPED_TRACE(path.toStdString());
        ZipArchive zip(path);
        ASSERT_EQ(zip.Count(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            EXPECT_EQ(zip.FindEntry(names[i]), i);
            EXPECT_EQ(zip.Read(names[i]), PseudoRandomBytes(100, i));
            QBuffer sink;
            sink.open(QIODevice::WriteOnly);
            zip.ReadInto(i, sink);
            EXPECT_EQ(sink.data(), PseudoRandomBytes(100, i));
        }
    }
    EXPECT_EQ(FilesBelow(tmp.path()), archives);
    // The absolute name lies outside tmp, so the folder listing could not reveal it.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/cq_absolute_entry")));
}

TEST(ZipArchive, FileThatIsNotAnArchiveIsRefusedAndLeftAloneUnlessReplaced)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("notes.cqy"));
    WriteWholeFile(path, QByteArrayLiteral("not a zip archive at all"));
    // The constructor itself must throw; opening must not change the file either.
    EXPECT_THROW(ZipArchive zip(path), E_ZipArchive);
    EXPECT_EQ(ReadWholeFile(path), QByteArrayLiteral("not a zip archive at all"));
    {
        // Starting afresh replaces whatever the file held, but only once the new one is written.
        ZipArchive zip(path, ZipArchive::Mode::CreateNew);
        zip.Add(QStringLiteral("x"), QByteArrayLiteral("x"));
        EXPECT_EQ(ReadWholeFile(path), QByteArrayLiteral("not a zip archive at all"));
        zip.Close();
    }
    EXPECT_EQ(ZipArchive(path).Read(QStringLiteral("x")), QByteArrayLiteral("x"));
    // The folders leading to this path do not exist, and opening is expected to fail at once
    // instead of at Close.
    EXPECT_THROW(ZipArchive zip(tmp.filePath(QStringLiteral("no/such/folder.zip"))), E_ZipArchive);
}

TEST(ZipArchive, EntriesWithFalseSizesOrChecksumsGiveAnException)
{
    QTemporaryDir tmp;
    const QByteArray data = PseudoRandomBytes(1000, 4);
    struct Case { const char *what; RawEntry entry; };
    // The sound case is the control: it shows that the hand-built archive is readable, so the
    // other failures come from the one false field.
    const Case cases[] = {
        {"sound", {"a", data}},
        {"wrong checksum", {"a", data, -1, 0x12345678}},
        {"declared larger than the data", {"a", data, 1500}},
        {"declared smaller than the data", {"a", data, 10}},
        {"declared near 4 GiB", {"a", data, 0xFFFFFFF0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = tmp.filePath(QString::fromLatin1(c.what) + QStringLiteral(".zip"));
        // A second entry follows, so "a" is not the last data in the file. With 1500 declared, its
        // data would run from byte 31 to 1531, though the whole file has only 1182 bytes.
        WriteWholeFile(path, BuildStoredZip({c.entry, {"b", QByteArrayLiteral("tail")}}));
        const bool sound = QByteArray(c.what) == "sound";
        try {
            // Opening and reading share the try block, as either may be the step that notices the
            // false value.
            ZipArchive zip(path);
            const QByteArray read = zip.Read(0);
            // Reached only when nothing was thrown, which is right for the sound case alone.
            EXPECT_TRUE(sound) << "read " << read.size() << " bytes";
            EXPECT_EQ(read, data);
        } catch (const E_ZipArchive &e) {
            EXPECT_FALSE(sound) << e.what();
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
}

TEST(ZipArchive, EntryLargerThanTheLimitIsRefusedBeforeItIsRead)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("bomb.zip"));
    {
        ZipArchive zip(path);
        // 4 MiB of zeros shrink to under 64 KiB, so the file's size says little about the size of
        // the entry.
        zip.Add(QStringLiteral("zeros"), QByteArray(4 << 20, '\0'));
        zip.Close();
    }
    EXPECT_LT(QFileInfo(path).size(), 64 * 1024);
    ZipArchive zip(path);
    zip.SetMaxEntrySize(1 << 20);
    EXPECT_THROW(zip.Read(0), E_ZipArchive);
    // The limit is inclusive: an entry of exactly 4 MiB may be read.
    zip.SetMaxEntrySize(4 << 20);
    EXPECT_EQ(zip.Read(0).size(), 4 << 20);
}

TEST(ZipArchive, DamagedArchiveNeverCrashes)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("small.zip"));
    {
        ZipArchive zip(path);
        zip.Add(QStringLiteral("FCSLayout.tmp"), PseudoRandomBytes(300, 5));
        zip.Add(QStringLiteral("LayoutSummary.tmp"), QByteArray(200, 's'));
        zip.Close();
    }
    const QByteArray good = ReadWholeFile(path);
    const QString bad = tmp.filePath(QStringLiteral("bad.zip"));
    // Opens the bytes as an archive and reads every entry. E_ZipArchive is an accepted outcome;
    // another exception would escape and fail the test. The inner catch lets the remaining entries
    // be read after one has failed.
    auto tryAll = [&](const QByteArray &bytes) {
        WriteWholeFile(bad, bytes);
        try {
            ZipArchive zip(bad);
            for (int i = 0; i < zip.Count(); ++i) {
                try {
                    zip.Read(i);
                } catch (const E_ZipArchive &) {
                }
            }
        } catch (const E_ZipArchive &) {
        }
    };
    // Runs from the empty file to one byte short. The end record stands last, so every cut damages
    // it and opening must fail.
    for (qsizetype cut = 0; cut < good.size(); ++cut) {
        WriteWholeFile(bad, good.left(cut));
        EXPECT_THROW(ZipArchive zip(bad), E_ZipArchive) << "cut at " << cut;
    }
    // No failure is demanded here, since a changed byte may go unnoticed or may already have had
    // that value.
    for (qsizetype at = 0; at < good.size(); ++at) {
        for (char value : {'\xFF', '\x00'}) {
            // A new copy each time, so that at most one byte differs from the good archive.
            QByteArray bytes = good;
            bytes[at] = value;
            tryAll(bytes);
        }
    }
}
