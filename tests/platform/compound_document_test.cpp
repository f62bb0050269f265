/*
 * Builds trees of named storages and streams in memory, writes them as compound files or byte
 * arrays, and compares what comes back. Describe turns a tree into sorted text lines, so whole
 * trees can be compared at once, also with the listing of a second reader. Changes stay in memory
 * until SaveAs or Commit, and a failed save must leave the previous file and no extra one. The
 * rest feeds refused names, size limits, and cut or altered bytes to the same calls and expects
 * typed exceptions.
 */
#include "platform/storage/compound_document.h"
#include "platform/storage/storage_error.h"
#include "support/byte_fixtures.h"
#include "support/file_size_limit.h"
#include "support/qt_gtest_printers.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QByteArray Int32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Every element below storage as "path<TAB>kind<TAB>size<TAB>md5", sorted; storages end in "/".
void Describe(const Storage &storage, const QString &prefix, QStringList &out)
{
    // Child names get this storage's path in front, so equal names in different branches give
    // different lines. Data is reduced to its size and hash, which keeps a failed comparison
    // readable.
    for (const QString &name : storage.StorageNames()) {
        out << prefix + name + QStringLiteral("/\tstorage");
        Describe(storage.OpenStorage(name), prefix + name + u'/', out);
    }
    for (const QString &name : storage.StreamNames()) {
        const QByteArray &data = storage.OpenStream(name).Data();
        out << QStringLiteral("%1\tstream\t%2\t%3")
                   .arg(prefix + name)
                   .arg(data.size())
                   .arg(QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex()));
    }
}

QStringList Describe(const Storage &root)
{
    QStringList out;
    Describe(root, QString(), out);
    // Sorting the finished list makes the result independent of the order in which elements are
    // listed; the check against olefile sorts its lines the same way.
    out.sort();
    return out;
}

// A tree with what a layout file holds: nested storages several levels deep, streams below
// and above the compound file's 4096-byte small-stream threshold, an empty stream, an empty
// storage and a name outside ASCII.
CompoundDocument SampleDocument()
{
    CompoundDocument doc;
    Storage &root = doc.Root();
    root.WriteStream(QStringLiteral("Type"), QByteArrayLiteral("Layout File"));
    root.WriteStream(QStringLiteral("Version"), Int32(6));
    Storage &basic = root.CreateStorage(QStringLiteral("Basic Layout Properties"));
    basic.WriteStream(QStringLiteral("Ver"), Int32(2));
    Storage &files = basic.CreateStorage(QStringLiteral("File List Storage"));
    files.WriteStream(QStringLiteral("File List Data"), QByteArrayLiteral("a.fcs\r\nb.fcs\r\n"));
    Storage &slide = root.CreateStorage(QStringLiteral("Slide3"));
    // 5000 and 70000 bytes lie above the threshold, 300 below it, and the 4096 of the last stream
    // exactly on it, where the format already uses normal sectors instead of the small-stream
    // area.
    slide.WriteStream(QStringLiteral("Data"), PseudoRandomBytes(5000, 1));
    Storage &container = slide.CreateStorage(QStringLiteral("Container17"));
    container.WriteStream(QStringLiteral("Image"), PseudoRandomBytes(70000, 2));
    container.WriteStream(QStringLiteral("Containee"), QByteArray(1, '\x03'));
    container.WriteStream(QStringLiteral("Data"), PseudoRandomBytes(300, 3));
    root.CreateStorage(QStringLiteral("MasterSlide"));
    root.CreateStream(QStringLiteral("FileFlags"));
    root.WriteStream(QStringLiteral("Größe µm"), PseudoRandomBytes(4096, 4));
    return doc;
}

struct TempFolder
{
    QTemporaryDir dir;
    QString Path(const QString &name) const { return dir.filePath(name); }
    // Hidden files count as well, so a temporary left by a save shows up next to the expected
    // name.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }
};

}  // namespace

TEST(CompoundDocument, TreeOfNestedStoragesAndStreamsRoundTripsThroughAFile)
{
    TempFolder tmp;
    CompoundDocument doc = SampleDocument();
    const QStringList expected = Describe(doc.Root());
    doc.SaveAs(tmp.Path(QStringLiteral("sample.fcg")));
    EXPECT_EQ(doc.FileName(), tmp.Path(QStringLiteral("sample.fcg")));

    const CompoundDocument back = CompoundDocument::Open(tmp.Path(QStringLiteral("sample.fcg")));
    EXPECT_EQ(Describe(back.Root()), expected);
    EXPECT_EQ(back.Root().OpenStorage(QStringLiteral("Slide3")).OpenStorage(QStringLiteral("Container17"))
                  .ReadStream(QStringLiteral("Image")),
              PseudoRandomBytes(70000, 2));
    // The empty storage and the empty stream have to survive as elements of their own; neither may
    // vanish for lack of content.
    EXPECT_TRUE(back.Root().OpenStorage(QStringLiteral("MasterSlide")).Elements().isEmpty());
    EXPECT_EQ(back.Root().ReadStream(QStringLiteral("FileFlags")), QByteArray());

    // The same through bytes in memory, as a layout file keeps its document inside a ZIP entry.
    EXPECT_EQ(Describe(CompoundDocument::FromBytes(doc.ToBytes()).Root()), expected);
}

TEST(CompoundDocument, OpenedDocumentIsChangedAndCommittedToItsOwnFile)
{
    TempFolder tmp;
    const QString path = tmp.Path(QStringLiteral("user.fcg"));
    SampleDocument().SaveAs(path);

    CompoundDocument doc = CompoundDocument::Open(path);
    doc.Root().OpenStorage(QStringLiteral("Basic Layout Properties")).WriteStream(QStringLiteral("Zoom"), Int32(150));
    doc.Root().Remove(QStringLiteral("Slide3"));
    // Commit has no path argument and goes back to the file given to Open. The save takes the
    // whole tree, so the removed Slide3 is gone from the file with all below it.
    doc.Commit();

    const CompoundDocument back = CompoundDocument::Open(path);
    EXPECT_EQ(back.Root().OpenStorage(QStringLiteral("Basic Layout Properties")).ReadStream(QStringLiteral("Zoom")),
              Int32(150));
    EXPECT_FALSE(back.Root().Exists(QStringLiteral("Slide3")));
    EXPECT_EQ(tmp.Files(), QStringList{QStringLiteral("user.fcg")});
}

TEST(CompoundDocument, CreatedDocumentWritesNothingUntilCommitThenReplacesTheFile)
{
    TempFolder tmp;
    const QString path = tmp.Path(QStringLiteral("opts.fcg"));
    WriteWholeFile(path, QByteArrayLiteral("an older file of another kind"));

    // Create on an existing path neither reads nor empties the file, so it does not matter that
    // the old content is no compound file.
    CompoundDocument doc = CompoundDocument::Create(path);
    doc.Root().CreateStorage(QStringLiteral("User Configuration")).WriteStream(QStringLiteral("Version"), Int32(1));
    EXPECT_EQ(ReadWholeFile(path), QByteArrayLiteral("an older file of another kind"));

    doc.Commit();
    EXPECT_TRUE(CompoundDocument::IsCompoundFile(path));
    EXPECT_EQ(CompoundDocument::Open(path).Root().OpenStorage(QStringLiteral("user configuration"))
                  .ReadStream(QStringLiteral("version")),
              Int32(1));
}

TEST(CompoundDocument, NamesAreComparedWithoutCaseAndCreatingReplaces)
{
    CompoundDocument doc;
    Storage &root = doc.Root();
    root.WriteStream(QStringLiteral("Version"), Int32(3));
    Storage &comp = root.CreateStorage(QStringLiteral("Compensation Manager"));
    // Gives the storage a child, so that replacing it by a stream further down has to discard a
    // whole branch.
    comp.CreateStorage(QStringLiteral("Comp0"));

    EXPECT_TRUE(root.Exists(QStringLiteral("VERSION")));
    EXPECT_TRUE(root.StreamExists(QStringLiteral("version")));
    EXPECT_FALSE(root.StorageExists(QStringLiteral("version")));
    EXPECT_TRUE(root.StorageExists(QStringLiteral("compensation MANAGER")));
    EXPECT_EQ(&root.OpenStorage(QStringLiteral("COMPENSATION manager")), &comp);
    EXPECT_FALSE(root.Exists(QStringLiteral("Versio")));

    // A stream created under another case replaces the first and keeps its own spelling.
    root.WriteStream(QStringLiteral("VERSION"), Int32(4));
    EXPECT_EQ(root.StreamNames(), QStringList{QStringLiteral("VERSION")});
    EXPECT_EQ(root.ReadStream(QStringLiteral("Version")), Int32(4));

    // One namespace for both kinds: a stream replaces a storage of its name, and back.
    root.WriteStream(QStringLiteral("compensation manager"), QByteArrayLiteral("x"));
    EXPECT_FALSE(root.StorageExists(QStringLiteral("Compensation Manager")));
    root.CreateStorage(QStringLiteral("Version"));
    EXPECT_FALSE(root.StreamExists(QStringLiteral("Version")));
    // What is left is the storage Version and the stream compensation manager, each of which
    // replaced an element of the other kind.
    EXPECT_EQ(root.Count(), 2);

    // The comparison still holds after a round trip through a file.
    const CompoundDocument back = CompoundDocument::FromBytes(doc.ToBytes());
    EXPECT_TRUE(back.Root().StorageExists(QStringLiteral("VERSION")));
    EXPECT_EQ(back.Root().ReadStream(QStringLiteral("COMPENSATION MANAGER")), QByteArrayLiteral("x"));
}

TEST(CompoundDocument, ElementNamesThatAFileCannotHoldAreRefused)
{
    const QString longest(31, u'n');
    const QString tooLong(32, u'n');
    // 31 is the longest name because a directory entry has room for 32 UTF-16 units including the
    // closing zero. The limit is on units, not bytes: 30 times ä plus ö is 31 units and passes,
    // though it takes 62 bytes in UTF-8.
    struct Case { QString name; bool accepted; };
    const Case cases[] = {
        {longest, true},
        {QStringLiteral("Ind. Compensation"), true},
        {QString(30, u'ä') + u'ö', true},
        {tooLong, false},
        {QString(), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral("a:b"), false},
        {QStringLiteral("a!b"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        CompoundDocument doc;
        if (c.accepted) {
            // The name serves for a storage and for a stream inside it, so both kinds are tested;
            // they do not collide as they lie on different levels.
            doc.Root().CreateStorage(c.name).WriteStream(c.name, QByteArrayLiteral("ok"));
            const CompoundDocument back = CompoundDocument::FromBytes(doc.ToBytes());
            EXPECT_EQ(back.Root().OpenStorage(c.name).ReadStream(c.name), QByteArrayLiteral("ok"));
            EXPECT_EQ(back.Root().StorageNames(), QStringList{c.name});
            continue;
        }
        EXPECT_THROW(doc.Root().CreateStorage(c.name), E_StorageName);
        EXPECT_THROW(doc.Root().CreateStream(c.name), E_StorageName);
        EXPECT_EQ(doc.Root().Count(), 0);
    }
    try {
        CompoundDocument().Root().CreateStream(tooLong);
        FAIL() << "a 32-character name was accepted";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(tooLong)) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("31"))) << e.what();
    }
}

TEST(CompoundDocument, ElementsAreListedShortestFirstThenByUpperCasedName)
{
    CompoundDocument doc;
    Storage &root = doc.Root();
    // Length decides first: Slide2 has 6 characters and comes before Slide10 with 7. Within one
    // length the upper-cased names are compared, so slide1 comes before Slide2 and Slidea before
    // SlideB; by plain character codes the lower-case letters would sort last.
    for (const char *name : {"Slide10", "Slide2", "slide1", "MasterSlide", "Slide100", "SlideB", "Slidea"})
        root.CreateStorage(QString::fromLatin1(name));
    for (const char *name : {"Version", "Type", "FileFlags"})
        root.CreateStream(QString::fromLatin1(name));

    const QStringList storages{"slide1", "Slide2", "Slidea", "SlideB", "Slide10", "Slide100", "MasterSlide"};
    const QStringList streams{"Type", "Version", "FileFlags"};
    const QStringList all{"Type", "slide1", "Slide2", "Slidea", "SlideB", "Slide10", "Version", "Slide100",
                          "FileFlags", "MasterSlide"};
    EXPECT_EQ(root.StorageNames(), storages);
    EXPECT_EQ(root.StreamNames(), streams);
    EXPECT_EQ(root.Elements(), all);

    const CompoundDocument back = CompoundDocument::FromBytes(doc.ToBytes());
    EXPECT_EQ(back.Root().StorageNames(), storages);
    EXPECT_EQ(back.Root().Elements(), all);
}

TEST(CompoundDocument, WrittenFileIsARealCompoundFileForAnotherReader)
{
    // olefile is an independent reader of the format (installed with the build's packages).
    // Debian's own interpreter first: that is where python3-olefile installs.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty()) << "python3 is needed to check the file with olefile";
    TempFolder tmp;
    const QString path = tmp.Path(QStringLiteral("check.cqy"));
    CompoundDocument doc = SampleDocument();
    doc.SaveAs(path);

    // Prints one line per element in the format of Describe: path, tab, kind, and for streams size
    // and MD5. A change to one side has to be made on the other.
    const char *script = R"PY(
import hashlib, sys, olefile
if not olefile.isOleFile(sys.argv[1]):
    sys.exit("not an OLE2 file")
ole = olefile.OleFileIO(sys.argv[1])
for entry in ole.listdir(streams=True, storages=True):
    path = "/".join(entry)
    if ole.get_type(entry) == olefile.STGTY_STORAGE:
        print(path + "/\tstorage")
    else:
        data = ole.openstream(entry).read()
        print("%s\tstream\t%d\t%s" % (path, len(data), hashlib.md5(data).hexdigest()))
)PY";
    QProcess proc;
    proc.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), path});
    ASSERT_TRUE(proc.waitForFinished(60000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    QStringList seen = QString::fromUtf8(proc.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    seen.sort();
    EXPECT_EQ(seen, Describe(doc.Root()));
}

TEST(CompoundDocument, FailedSaveLeavesThePreviousFileUntouched)
{
    TempFolder tmp;
    const QString path = tmp.Path(QStringLiteral("layout.fcg"));
    SampleDocument().SaveAs(path);
    const QByteArray before = ReadWholeFile(path);

    CompoundDocument bigger = SampleDocument();
    bigger.Root().WriteStream(QStringLiteral("Bulk"), PseudoRandomBytes(1 << 20, 9));
    {
        // The disk "fills up" halfway through the new file.
        ScopedFileSizeLimit limit(before.size() + 4096);
        // The limit is the old size plus 4096, while the added stream alone has 1048576 bytes, so
        // the write breaks off partway.
        EXPECT_THROW(bigger.SaveAs(path), E_StorageWrite);
    }
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(tmp.Files(), QStringList{QStringLiteral("layout.fcg")});

    // A folder that does not exist.
    const QString nowhere = tmp.Path(QStringLiteral("missing/layout.fcg"));
    EXPECT_THROW(bigger.SaveAs(nowhere), E_StorageWrite);
    EXPECT_FALSE(QFile::exists(nowhere));
    // A document without a file.
    EXPECT_THROW(CompoundDocument().Commit(), E_StorageWrite);

    if (geteuid() != 0) {  // root writes into read-only folders anyway
        // Without write permission on the folder no new file can be made in it, though the old
        // file itself could still be opened for writing; an exception therefore means the save did
        // not fall back on overwriting in place.
        QFile::setPermissions(tmp.dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_THROW(bigger.SaveAs(path), E_StorageWrite);
        // Write permission has to return before the test ends, or the temporary folder cannot be
        // removed.
        QFile::setPermissions(tmp.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(ReadWholeFile(path), before);
    }
}

TEST(CompoundDocument, WhatSaveRefusesForSizeIsWhatOpenRefuses)
{
    // libgsf cannot read back a file of 4 GiB or more; a file above the old 2 GiB limit it reads.
    EXPECT_GT(CompoundDocument::SizeLimit(), qint64(2200) << 20);
    // 2200 MiB is 2306867200, just above 2^31 = 2147483648; the limit has to lie between that and
    // 2^32 = 4294967296.
    EXPECT_LT(CompoundDocument::SizeLimit(), qint64(1) << 32);

    TempFolder tmp;
    const QString path = tmp.Path(QStringLiteral("layout.fcg"));
    SampleDocument().SaveAs(path);
    const QByteArray before = ReadWholeFile(path);
    CompoundDocument bigger = SampleDocument();
    bigger.Root().WriteStream(QStringLiteral("Embedded"), PseudoRandomBytes(1 << 20, 9));
    // The in-memory form gives the file size in advance; the first row below passes only if SaveAs
    // writes no more than this.
    const qint64 fileSize = bigger.ToBytes().size();

    struct Case { const char *what; qint64 limit; bool fits; };
    // The limit is inclusive: a file of exactly that size is saved, one byte more is refused. In
    // the last row the limit is 1048575 and the Embedded stream has 1048576 bytes, so the sum of
    // the stream sizes is already too large before any file structure is added.
    const Case cases[] = {
        {"the file just fits", fileSize, true},
        {"the file is one byte too large", fileSize - 1, false},
        {"the streams alone are too large", (1 << 20) - 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CompoundDocument::ScopedSizeLimit limit(c.limit);
        if (c.fits) {
            bigger.SaveAs(path);
            EXPECT_EQ(Describe(CompoundDocument::Open(path).Root()), Describe(bigger.Root()));
            EXPECT_EQ(Describe(CompoundDocument::FromBytes(bigger.ToBytes()).Root()), Describe(bigger.Root()));
            // Puts the small file back, because the refused rows compare the file with it.
            WriteWholeFile(path, before);
            continue;
        }
        try {
            bigger.SaveAs(path);
            ADD_FAILURE() << "saved above the limit";
        } catch (const E_StorageWrite &e) {
            EXPECT_TRUE(e.Message().contains(path)) << e.what();
            EXPECT_TRUE(e.Message().contains(QString::number(c.limit))) << e.what();
        }
        EXPECT_EQ(ReadWholeFile(path), before);
        EXPECT_EQ(tmp.Files(), QStringList{QStringLiteral("layout.fcg")});
        EXPECT_THROW(bigger.ToBytes(), E_StorageWrite);
    }

    // A file that a save would refuse is refused on open as well, before it is read.
    const QString large = tmp.Path(QStringLiteral("large.fcg"));
    // The limit of the last loop pass has ended, so this save works. The file and its bytes have
    // to be in hand before the next limit starts, which lasts to the end of the test.
    bigger.SaveAs(large);
    const QByteArray largeBytes = ReadWholeFile(large);
    CompoundDocument::ScopedSizeLimit limit(fileSize - 1);
    try {
        CompoundDocument::Open(large);
        ADD_FAILURE() << "opened above the limit";
    } catch (const E_StorageCorrupt &e) {
        EXPECT_TRUE(e.Message().contains(large)) << e.what();
        EXPECT_TRUE(e.Message().contains(QString::number(fileSize))) << e.what();
    }
    EXPECT_THROW(CompoundDocument::FromBytes(largeBytes), E_StorageCorrupt);
    EXPECT_NO_THROW(CompoundDocument::Open(path));
}

// Gigabytes of memory and disk: run by hand (--gtest_also_run_disabled_tests, with TMPDIR on a
// disk with room) when libgsf changes, to see that a file above 2 GiB still reads back whole.
// Use a release build (about 10 s, 4.5 GB of memory): under AddressSanitizer every growth of
// libgsf's memory buffer copies the whole file, which takes many minutes.
TEST(CompoundDocument, DISABLED_FileAboveTwoGiBReadsBackWhole)
{
    const qint64 size = qint64(2200) << 20;
    TempFolder tmp;
    const QString path = tmp.Path(QStringLiteral("big.fcg"));
    const QByteArray tail = PseudoRandomBytes(4096, 11);
    {
        // The inner scope frees the document and its data before the file is opened again, so that
        // two copies of over 2 GB are not held at once.
        CompoundDocument doc;
        QByteArray data(size, '\x5A');
        // The last 4096 bytes differ from the filler, so data that is cut off or wraps around past
        // 2 GiB shows up at the end and not just in the size.
        data.replace(size - tail.size(), tail.size(), tail);
        doc.Root().CreateStorage(QStringLiteral("Embedded Files")).WriteStream(QStringLiteral("big.fcs"), data);
        doc.Root().WriteStream(QStringLiteral("Version"), Int32(6));
        doc.SaveAs(path);
    }
    EXPECT_GT(QFile(path).size(), size);
    const CompoundDocument back = CompoundDocument::Open(path);
    const QByteArray &data =
        back.Root().OpenStorage(QStringLiteral("Embedded Files")).OpenStream(QStringLiteral("big.fcs")).Data();
    ASSERT_EQ(data.size(), size);
    EXPECT_EQ(data.first(4096), QByteArray(4096, '\x5A'));
    EXPECT_EQ(data.last(tail.size()), tail);
    EXPECT_EQ(back.Root().ReadStream(QStringLiteral("Version")), Int32(6));
}

TEST(CompoundDocument, FileTestLooksAtTheSignature)
{
    TempFolder tmp;
    // The file has no extension, so its content alone can decide.
    SampleDocument().SaveAs(tmp.Path(QStringLiteral("good")));
    WriteWholeFile(tmp.Path(QStringLiteral("text")), QByteArrayLiteral("[User Configuration]\nVersion=4\n"));
    WriteWholeFile(tmp.Path(QStringLiteral("empty")), QByteArray());
    EXPECT_TRUE(CompoundDocument::IsCompoundFile(tmp.Path(QStringLiteral("good"))));
    EXPECT_FALSE(CompoundDocument::IsCompoundFile(tmp.Path(QStringLiteral("text"))));
    EXPECT_FALSE(CompoundDocument::IsCompoundFile(tmp.Path(QStringLiteral("empty"))));
    // For an absent path and for a folder the answer is false and not an exception; Open on the
    // absent path does throw.
    EXPECT_FALSE(CompoundDocument::IsCompoundFile(tmp.Path(QStringLiteral("absent"))));
    EXPECT_FALSE(CompoundDocument::IsCompoundFile(tmp.dir.path()));
    // EXPECT_THROW also accepts types derived from the named one, so this fixes the error family
    // and not the exact class.
    EXPECT_THROW(CompoundDocument::Open(tmp.Path(QStringLiteral("absent"))), E_Storage);
    EXPECT_THROW(CompoundDocument::Open(tmp.Path(QStringLiteral("text"))), E_StorageCorrupt);
}

TEST(CompoundDocument, TruncatedFileGivesAnExceptionAtEveryCut)
{
    const QByteArray good = SampleDocument().ToBytes();
    ASSERT_GT(good.size(), 80000);
    // Steps of 7 cover the header and the first sectors closely: 0, 7, 14 up to 2044 and 2051.
    // From there steps of 509 keep the run short and, not dividing the sector size, let the cuts
    // fall inside sectors as well as near their borders.
    for (qsizetype cut = 0; cut < good.size(); cut += (cut < 2048 ? 7 : 509)) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(CompoundDocument::FromBytes(good.left(cut)), E_StorageCorrupt);
    }
}

TEST(CompoundDocument, DamagedFileNeverCrashesAndReportsWhatItCannotRead)
{
    // The tree is small because each of its bytes is replaced by up to three values and the whole
    // file is read again each time.
    CompoundDocument small;
    small.Root().CreateStorage(QStringLiteral("User Configuration")).WriteStream(QStringLiteral("Main Options"),
                                                                                  PseudoRandomBytes(600, 5));
    small.Root().OpenStorage(QStringLiteral("User Configuration")).WriteStream(QStringLiteral("Version"), Int32(4));
    const QByteArray good = small.ToBytes();
    // Every byte of the header, the allocation table and the directory set to values that
    // break offsets and counts; the reader either refuses the file or reads some tree.
    int refused = 0;
    for (qsizetype at = 0; at < good.size(); ++at) {
        for (char value : {'\xFF', '\x7F', '\x00'}) {
            QByteArray bad = good;
            if (bad[at] == value)
                continue;
            bad[at] = value;
            try {
                // Another exception type is not caught here and fails the test. No exception is
                // fine too: damage in stream data gives a readable tree with other content.
                CompoundDocument::FromBytes(bad);
            } catch (const E_StorageCorrupt &e) {
                EXPECT_FALSE(e.Message().isEmpty());
                ++refused;
            }
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(CompoundDocument, StreamClaimingMoreBytesThanTheFileHoldsIsRefused)
{
    CompoundDocument doc;
    doc.Root().WriteStream(QStringLiteral("Data"), PseudoRandomBytes(8000, 6));
    QByteArray bytes = doc.ToBytes();
    // Header: the sector shift at 30, the first directory sector at 48. Entry 0 is the root,
    // entry 1 our stream; its size is at byte 120 of the 128-byte entry.
    const int sectorSize = 1 << qFromLittleEndian<quint16>(bytes.constData() + 30);
    const quint32 dirSector = qFromLittleEndian<quint32>(bytes.constData() + 48);
    // The header fills the place of the first sector, so sector n starts at (n + 1) * sectorSize.
    // With 512-byte sectors and the directory in sector 0, the size field is at 512 + 128 + 120 =
    // 760.
    const qsizetype sizeAt = qsizetype(dirSector + 1) * sectorSize + 128 + 120;
    ASSERT_LT(sizeAt + 4, bytes.size());
    // Proves that the computed place holds the size before it is overwritten; otherwise the
    // refusal below could have another cause.
    ASSERT_EQ(qFromLittleEndian<quint32>(bytes.constData() + sizeAt), 8000u);
    // 0x7FFFFFF0 is 2147483632, still positive as a signed 32-bit number, so the refusal has to
    // come from comparing it with what the file holds and not from a sign check.
    qToLittleEndian<quint32>(0x7FFFFFF0u, bytes.data() + sizeAt);
    EXPECT_THROW(CompoundDocument::FromBytes(bytes), E_StorageCorrupt);
}

TEST(CompoundDocument, WholeStorageIsCopiedDeeply)
{
    CompoundDocument source = SampleDocument();
    CompoundDocument target;
    // CopyTo merges into the target: an element of the same name is replaced, as this one is, and
    // Kept stays since the source has no such name.
    target.Root().WriteStream(QStringLiteral("Version"), Int32(99));
    target.Root().WriteStream(QStringLiteral("Kept"), QByteArrayLiteral("k"));
    source.Root().CopyTo(target.Root());

    QStringList expected = Describe(source.Root());
    QStringList got = Describe(target.Root());
    got.removeAll(QStringLiteral("Kept\tstream\t1\t") +
                  QString::fromLatin1(QCryptographicHash::hash("k", QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(got, expected);  // "Version" of the source replaced the target's

    // A copy, not a share: changing the source afterwards leaves the copy alone.
    source.Root().OpenStorage(QStringLiteral("Slide3")).WriteStream(QStringLiteral("Data"), QByteArrayLiteral("new"));
    EXPECT_EQ(target.Root().OpenStorage(QStringLiteral("Slide3")).ReadStream(QStringLiteral("Data")), PseudoRandomBytes(5000, 1));

    // A storage copied under a new name, and a storage copied into its own descendant.
    Storage &root = source.Root();
    Storage &copy = root.CopyStorage(root.OpenStorage(QStringLiteral("Slide3")), QStringLiteral("Slide4"));
    // Describe starts from an empty prefix, so the two trees compare equal although the storages
    // have different names.
    EXPECT_EQ(Describe(copy), Describe(root.OpenStorage(QStringLiteral("Slide3"))));
    Storage &inner = root.OpenStorage(QStringLiteral("Slide3")).OpenStorage(QStringLiteral("Container17"));
    // The source contains its own target here. The copy has to be taken from the state before the
    // call; walking the live tree would meet the new Container17 inside Container17 and could go
    // on without end.
    root.OpenStorage(QStringLiteral("Slide3")).CopyTo(inner);
    EXPECT_TRUE(inner.OpenStorage(QStringLiteral("Container17")).StreamExists(QStringLiteral("Image")));
    EXPECT_FALSE(inner.OpenStorage(QStringLiteral("Container17")).Exists(QStringLiteral("Container17")));
    EXPECT_EQ(CompoundDocument::FromBytes(source.ToBytes()).Root().Count(), root.Count());
}

TEST(CompoundDocument, VersionNumbersAreFourByteLittleEndianStreams)
{
    CompoundDocument doc;
    Storage &comp = doc.Root().CreateStorage(QStringLiteral("Compensation Manager"));
    comp.WriteInt32(QStringLiteral("Version"), 3);
    comp.WriteInt32(QStringLiteral("Negative"), -2);
    // Two bytes, as the literal counts the zero: too short for a 32-bit number, which is reported
    // as corrupt, while an absent stream is reported as not found.
    comp.WriteStream(QStringLiteral("Short"), QByteArrayLiteral("\x03\x00"));
    // The length is given because a constructor from text alone would stop at the first zero byte.
    EXPECT_EQ(comp.ReadStream(QStringLiteral("Version")), QByteArray("\x03\x00\x00\x00", 4));
    const CompoundDocument back = CompoundDocument::FromBytes(doc.ToBytes());
    const Storage &read = back.Root().OpenStorage(QStringLiteral("Compensation Manager"));
    EXPECT_EQ(read.ReadInt32(QStringLiteral("version")), 3);
    EXPECT_EQ(read.ReadInt32(QStringLiteral("Negative")), -2);
    EXPECT_THROW(read.ReadInt32(QStringLiteral("Short")), E_StorageCorrupt);
    EXPECT_THROW(read.ReadInt32(QStringLiteral("Missing")), E_StorageNotFound);
}

TEST(CompoundDocument, StreamIsReadAndWrittenThroughADevice)
{
    CompoundDocument doc;
    StorageStream &stream = doc.Root().CreateStream(QStringLiteral("Main Options"));
    {
        // The device goes out of scope before the size is checked, so the writing is complete by
        // then.
        auto out = stream.Device(QIODevice::WriteOnly);
        out->write("TPF0");
        out->write(PseudoRandomBytes(10000, 7));
    }
    EXPECT_EQ(stream.Size(), 10004);
    const CompoundDocument back = CompoundDocument::FromBytes(doc.ToBytes());
    StorageStream copy = back.Root().OpenStream(QStringLiteral("main options"));
    auto in = copy.Device();
    EXPECT_EQ(in->read(4), QByteArrayLiteral("TPF0"));
    EXPECT_EQ(in->readAll(), PseudoRandomBytes(10000, 7));
    EXPECT_THROW(back.Root().OpenStream(QStringLiteral("Missing")), E_StorageNotFound);
    EXPECT_THROW(back.Root().OpenStorage(QStringLiteral("Main Options")), E_StorageNotFound);
}
