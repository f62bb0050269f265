/*
 * Drives a real file dialog frame over a temporary folder and checks how clicking, typing,
 * filtering and navigating change its state. The fixture fills the folder, shows the frame and
 * waits for the listing, so every test starts with a loaded folder. The tests keep two results
 * apart: the selected path follows the list, folders included, while the chosen path names an
 * existing file and can also come from typing.
 */
#include "document/ui/file_dialog_frame.h"
#include "support/qt_gtest_printers.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct FileDialogFrameFixture : ::testing::Test
{
    FileDialogFrameFixture()
    {
        for (const char *name : {"one.cqy", "two.cqy", "notes.txt", ".hidden.cqy"})
            Touch(name);
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        frame.show();
        Open(dir.path());
    }
    void Touch(const char *name)
    {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
    void Open(const QString &folder)
    {
        // The listing arrives through the event loop, so the wait keeps events running; selecting
        // a path before that could find nothing.
        frame.SetFolder(folder);
        QTRY_VERIFY(frame.FolderLoaded());
    }
    QString Path(const char *name) { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    TFileDialogFrame frame;
};

// A click on a file names it in the edit and chooses it; a folder changes neither.
TEST_F(FileDialogFrameFixture, SelectingChoosesFiles)
{
    QSignalSpy selected(&frame, &TFileDialogFrame::ItemSelected);
    frame.SelectPath(Path("two.cqy"));
    EXPECT_EQ(frame.SelectedPath(), Path("two.cqy"));
    EXPECT_EQ(frame.edtfilename->text(), QStringLiteral("two.cqy"));
    EXPECT_EQ(frame.ChosenPath(), Path("two.cqy"));
    frame.SelectPath(Path("sub"));
    EXPECT_EQ(frame.edtfilename->text(), QStringLiteral("two.cqy"));
    EXPECT_EQ(frame.ChosenPath(), Path("two.cqy"));
    // One signal per selection: the folder is announced as well, although it left the edit and the
    // choice alone.
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).at(0).toString(), Path("sub"));
}

// Typing chooses the typed name only while it names an existing file of the listed folder.
TEST_F(FileDialogFrameFixture, TypingChoosesExistingFilesOnly)
{
    struct Case
    {
        const char *typed;
        const char *chosen; // nullptr: none
    };
    // "one.cq" is what the edit holds one key before "one.cqy", so a choice appears only with the
    // last key. "notes.txt" is chosen although the layout filter does not list it.
    const Case cases[] = {{"one.cqy", "one.cqy"}, {"one.cq", nullptr}, {"notes.txt", "notes.txt"},
                          {"sub", nullptr},       {"", nullptr},       {".hidden.cqy", ".hidden.cqy"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        frame.edtfilename->clear();
        QTest::keyClicks(frame.edtfilename, QString::fromLatin1(c.typed));
        EXPECT_EQ(frame.ChosenPath(), c.chosen ? Path(c.chosen) : QString());
    }
}

// The layout filter lists folders and layouts, hidden ones too; all files lists the rest.
TEST_F(FileDialogFrameFixture, FileTypeFilter)
{
    frame.SelectPath(Path("notes.txt"));
    EXPECT_EQ(frame.SelectedPath(), QString());
    frame.SelectPath(Path(".hidden.cqy"));
    EXPECT_EQ(frame.SelectedPath(), Path(".hidden.cqy"));
    frame.cmbfiletypes->setCurrentIndex(1);
    // Changing the filter refreshes the list later, so each poll selects again before comparing.
    // The inner parentheses keep the comma expression a single macro argument.
    QTRY_VERIFY((frame.SelectPath(Path("notes.txt")), frame.SelectedPath() == Path("notes.txt")));
}

TEST_F(FileDialogFrameFixture, FoldersAndViews)
{
    Open(Path("sub"));
    EXPECT_EQ(frame.Folder(), Path("sub"));
    frame.UpOneLevel();
    EXPECT_EQ(frame.Folder(), QDir::cleanPath(dir.path()));
    // A folder that does not exist is refused and the current one stays.
    frame.SetFolder(Path("missing"));
    EXPECT_EQ(frame.Folder(), QDir::cleanPath(dir.path()));
    for (int style : {3, 0, 1, 2}) {
        frame.SetViewStyle(style);
        EXPECT_EQ(frame.ViewStyle(), style);
        frame.SelectPath(Path("one.cqy"));
        EXPECT_EQ(frame.SelectedPath(), Path("one.cqy")) << style;
    }
}

} // namespace
