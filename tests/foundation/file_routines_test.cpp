/*
 * Checks temporary files, file-name and folder probes, the output-name skeleton of a batch, and
 * printer margins. The probes work on the real file system: they may create a file or folder to
 * find out whether it can be made, then remove it, and the tests check what stays behind. Validate
 * goes through the output folder, the skeleton and a probed name in that order and reports the
 * first problem through its message argument. Tests that need a scratch folder use a
 * QTemporaryDir, which deletes its contents on leaving scope.
 */
#include "foundation/batch_skeleton.h"
#include "foundation/file_routines.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
// A failed ASSERT_TRUE returns from this helper only, so the calling test still goes on. The file
// is closed, and its bytes flushed, when f is destroyed, so callers can read it at once.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(PrivateTempFolder, OnlyTheUserCanEnterIt)
{
    const QString folder = PrivateTempFolder();
    struct stat st {};
    // lstat looks at the path itself and does not follow a symbolic link, so a link to a folder
    // would fail the S_ISDIR check.
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(folder.startsWith(QStringLiteral("/tmp/cytoquill")));
}

TEST(GetTempFileNameIn, CreatesNewEmptyFilesWithThePrefix)
{
    QTemporaryDir dir;
    const QString a = GetTempFileNameIn(dir.path(), "~FTL");
    // The first call has already made its file, which keeps the second from getting the same name.
    const QString b = GetTempFileNameIn(dir.path(), "~FTL");
    EXPECT_NE(a, b);
    for (const QString &name : {a, b}) {
        const QFileInfo info(name);
        EXPECT_TRUE(info.exists());
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        EXPECT_TRUE(info.fileName().startsWith("~FTL"));
    }
}

TEST(GetTempFileNameIn, EmptyFolderMeansThePrivateFolder)
{
    const QString name = GetTempFileNameIn({}, "~CQ");
    EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(PrivateTempFolder()).absoluteFilePath());
    // No QTemporaryDir owns this folder, so the test removes the file itself.
    QFile::remove(name);
}

TEST(GetTempFileNameIn, SuffixEndsTheNameItself)
{
    QTemporaryDir dir;
    const QString name = GetTempFileNameIn(dir.path(), "~CQ", ".emf");
    EXPECT_TRUE(name.endsWith(".emf"));
    EXPECT_TRUE(QFileInfo(name).fileName().startsWith("~CQ"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(name).fileName()})
        << "only the named file is made, no companion without the extension";
    // A suffix with a path in it would put the file outside the given folder, so it is refused.
    EXPECT_THROW(GetTempFileNameIn(dir.path(), "~CQ", "/../x.emf"), Exception);
}

TEST(GetTempFileNameIn, MissingFolderRaises)
{
    QTemporaryDir dir;
    EXPECT_THROW(GetTempFileNameIn(dir.filePath("missing"), "~prt"), Exception);
}

TEST(IsUsableFileName, ProbesWithoutTouchingExistingFiles)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("data.fcs");
    WriteFile(existing, "keep me");
    EXPECT_TRUE(IsUsableFileName(existing));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));

    const QString fresh = dir.filePath("new.fcs");
    EXPECT_TRUE(IsUsableFileName(fresh));
    EXPECT_FALSE(QFileInfo::exists(fresh)) << "the probe file must be removed again";

    EXPECT_FALSE(IsUsableFileName(dir.filePath("missing/new.fcs")));
    // The wildcard characters are refused although Unix file systems generally allow them in
    // names.
    EXPECT_FALSE(IsUsableFileName(dir.filePath("run?.fcs")));
    EXPECT_FALSE(IsUsableFileName(dir.filePath("run*.fcs")));
    EXPECT_FALSE(IsUsableFileName(dir.path())) << "a folder is not a file";
    EXPECT_FALSE(IsUsableFileName({}));
}

TEST(Directories, IsDirectoryAndCanCreateDirectory)
{
    QTemporaryDir dir;
    EXPECT_TRUE(IsDirectory(dir.path()));
    EXPECT_FALSE(IsDirectory({}));
    WriteFile(dir.filePath("file"), "x");
    EXPECT_FALSE(IsDirectory(dir.filePath("file")));

    EXPECT_FALSE(CanCreateDirectory({}));
    EXPECT_TRUE(CanCreateDirectory(dir.path()));
    const QString deep = dir.filePath("a/b/c");
    // To find out, the call makes a, a/b and a/b/c, then removes just the last.
    EXPECT_TRUE(CanCreateDirectory(deep));
    EXPECT_FALSE(QFileInfo::exists(deep)) << "the deepest folder is removed again";
    EXPECT_TRUE(IsDirectory(dir.filePath("a/b"))) << "the folders above it stay";
    EXPECT_FALSE(CanCreateDirectory(dir.filePath("file/sub")));
}

TEST(BatchDirFileSkel, ValidateChecksInOrder)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("plainfile"), "x");
    // The rows follow the order of the checks: with both fields empty the folder message comes
    // first. The folder in missing/run#.fcs is not created, unlike a missing output folder, so the
    // probed name fails.
    const struct { QString dir, skel, message; } cases[] = {
        {"", "", "Please specify an output directory."},
        {"", "run#.fcs", "Please specify an output directory."},
        {dir.filePath("plainfile/sub"), "run#.fcs", "The output directory does not exist and could not be created."},
        {dir.path(), "", "Please specify an output file skeleton."},
        {dir.path(), "run.fcs", "File skeleton needs a # to denote where the iteration number will appear"},
        {dir.path(), "missing/run#.fcs", "The current file skeleton will not generate a valid file name"},
        {dir.path(), "run#?.fcs", "The current file skeleton will not generate a valid file name"},
    };
    for (const auto &c : cases) {
        TBatchDirFileSkel skel;
        skel.outputDir = c.dir;
        skel.fileNameSkel = c.skel;
        QString message;
        EXPECT_FALSE(skel.Validate(message)) << c.dir.toStdString() << " " << c.skel.toStdString();
        EXPECT_EQ(message, c.message);
    }
}

TEST(BatchDirFileSkel, ValidSkeletonIsProbedInsideTheOutputFolder)
{
    QTemporaryDir dir;
    // The sub-folder exists only inside the output folder, not in the current folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub_only_here"));
    TBatchDirFileSkel skel;
    skel.outputDir = dir.path();
    skel.fileNameSkel = "sub_only_here/run#.fcs";
    QString message;
    EXPECT_TRUE(skel.Validate(message)) << message.toStdString();
    // The # becomes the iteration number, here 3, and the result is joined to the output folder.
    EXPECT_EQ(skel.FileNameOfIteration(3), dir.filePath("sub_only_here/run3.fcs"));
    EXPECT_FALSE(QFileInfo::exists(skel.FileNameOfIteration(1)));
}

TEST(BatchDirFileSkel, MissingOutputFolderIsCreatedAndStays)
{
    QTemporaryDir dir;
    TBatchDirFileSkel skel;
    skel.outputDir = dir.filePath("out/day1");
    skel.fileNameSkel = "run#.fcs";
    QString message;
    EXPECT_TRUE(skel.Validate(message));
    // Both levels, out and out/day1, are made, and unlike with CanCreateDirectory the deepest one
    // stays.
    EXPECT_TRUE(QFileInfo(skel.outputDir).isDir());

    TBatchDirFileSkel copy;
    copy.Assign(skel);
    EXPECT_EQ(copy.outputDir, skel.outputDir);
    EXPECT_EQ(copy.fileNameSkel, skel.fileNameSkel);
}

#include "foundation/printer_routines.h"

TEST(Printers, MarginsAreZeroWithoutAPrinter)
{
    const TPrinterMargins m = GetPrinterMargins();
    // Whether a printer exists depends on the machine running the test, so both outcomes are
    // accepted.
    if (!PrintersPresent()) {
        EXPECT_EQ(m.top, 0);
        EXPECT_EQ(m.left, 0);
        EXPECT_EQ(m.right, 0);
        EXPECT_EQ(m.bottom, 0);
    } else {
        EXPECT_GE(m.top, 0);
        EXPECT_GE(m.left, 0);
    }
}
