#include "document/ui/file_list_form.h"
#include "support/fake_layout.h"
#include "support/fcs_fixture_builder.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_notifier.h"
#include "support/scripted_file_chooser.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class LayoutObject : public QObject, public FakeLayout
{
};

struct FileListFixture : ::testing::Test
{
    FileListFixture()
    {
        TFileListForm::ResetSortState();
        form.BindLayout(&layout);
    }
    ~FileListFixture() override { TFileListForm::ResetSortState(); }

    // A data file whose keyword TUBE has the given value.
    QString File(const QString &name, const QString &tube = "1")
    {
        return FcsFixtureBuilder().Parameter(8, "256").Keyword("TUBE", tube).Events({{1}}).WriteTo(dir.filePath(name));
    }
    void Show(const QStringList &files, const QStringList &keywords = {})
    {
        layout.fileList = files;
        layout.keywords = keywords;
        form.SetFiles(files);
        form.SetKeywords(keywords);
        ASSERT_TRUE(form.ShowList(false));
    }
    QTableWidget *Grid() const { return form.findChild<QTableWidget *>("grdFileList"); }
    void Click(const char *button) { QTest::mouseClick(form.findChild<QPushButton *>(button), Qt::LeftButton); }
    void ClickHeading(int section)
    {
        QHeaderView *header = Grid()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    }
    // The grid's rows as the user sees them: file names without folders (column 0), or the
    // cells of another column.
    QStringList Rows(int column = 0) const
    {
        QStringList rows;
        for (int r = 0; r < Grid()->rowCount(); ++r) {
            const QString text = Grid()->item(r, column)->text();
            rows << (column == 0 ? QFileInfo(text).fileName() : text);
        }
        return rows;
    }
    void Tick(int row) { Grid()->item(row, 0)->setCheckState(Qt::Checked); }
    QStringList Ticked() const
    {
        QStringList names;
        for (const QString &name : form.GetSelectedFileNames())
            names << QFileInfo(name).fileName();
        return names;
    }

    RecordingNotifier notifier;
    QTemporaryDir dir;
    LayoutObject layout;
    TFileListForm form;
};

TEST_F(FileListFixture, BindingNeedsALayout)
{
    QObject plain;
    TFileListForm other;
    EXPECT_THROW(
        {
            try {
                other.BindLayout(&plain);
            } catch (const Exception &e) {
                EXPECT_EQ(e.Message(), "toLayout must support baseLayout in tFileListForm");
                throw;
            }
        },
        Exception);
}

// A file already listed is refused in any letter case, with the message's two spaces; a file
// that is no data file is refused too. The Add dialog asks for several files.
TEST_F(FileListFixture, DuplicateInOtherCaseAndUnreadableFileAreRefused)
{
    Show({File("a.fcs")});
    ScriptedFileChooser chooser;
    const QString upper = dir.filePath("A.FCS");
    chooser.Answer({upper, dir.filePath("notes.txt")});
    Click("btnAdd");

    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests[0].Title, "Select FCS Files for File List");
    EXPECT_EQ(chooser.requests[0].Mode, TFileChooserRequest::TMode::OpenMultiple);
    EXPECT_EQ(notifier.Texts(),
              (QStringList{upper + " is already in the file list.  Files cannot be added more than once.",
                           dir.filePath("notes.txt") + " could not be opened.  It may not be a valid FCS file."}));
    EXPECT_EQ(Rows(), QStringList{"a.fcs"});

    notifier.messages.clear();
    form.AddFiles({File("c.fcs"), File("b.fcs")}, true);
    EXPECT_EQ(Rows(), (QStringList{"a.fcs", "b.fcs", "c.fcs"}));
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_TRUE(form.findChild<QPushButton *>("btnOK")->isEnabled());
}

// Each heading click steps ascending, descending, file order; the ticked files stay ticked.
TEST_F(FileListFixture, ThreeHeadingClicksReturnToTheFileOrder)
{
    Show({File("b.fcs", "3"), File("c.fcs", "1"), File("a.fcs", "2")}, {"TUBE"});
    Tick(0); // b.fcs
    ClickHeading(1);
    EXPECT_EQ(Rows(), (QStringList{"c.fcs", "a.fcs", "b.fcs"}));
    EXPECT_EQ(Grid()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(Ticked(), QStringList{"b.fcs"});
    ClickHeading(1);
    EXPECT_EQ(Rows(), (QStringList{"b.fcs", "a.fcs", "c.fcs"}));
    EXPECT_EQ(Grid()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    ClickHeading(1);
    EXPECT_EQ(Rows(), (QStringList{"b.fcs", "c.fcs", "a.fcs"}));
    EXPECT_FALSE(Grid()->horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(Ticked(), QStringList{"b.fcs"});
    EXPECT_EQ(Grid()->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_FALSE(TFileListForm::SortState().sorting);
}

// Integers compare as integers (9 before 10) only when both are; otherwise as texts; equal
// values are ordered by file name.
TEST_F(FileListFixture, KeywordColumnSortsNumbersAsNumbersAndTiesByName)
{
    struct Case
    {
        QStringList tubes; // of d.fcs, b.fcs, c.fcs, a.fcs
        QStringList sorted;
    };
    const QList<Case> cases{
        {{"10", "9", "100", "2"}, {"a.fcs", "b.fcs", "d.fcs", "c.fcs"}},
        {{"10", "9", "x", "2"}, {"d.fcs", "a.fcs", "b.fcs", "c.fcs"}},
        {{"5", "5", "1", "5"}, {"c.fcs", "a.fcs", "b.fcs", "d.fcs"}},
    };
    for (const Case &c : cases) {
        TFileListForm::ResetSortState();
        Show({File("d.fcs", c.tubes[0]), File("b.fcs", c.tubes[1]), File("c.fcs", c.tubes[2]),
              File("a.fcs", c.tubes[3])},
             {"TUBE"});
        ClickHeading(1);
        EXPECT_EQ(Rows(), c.sorted) << c.tubes.join(',').toStdString();
        form.hide();
    }
}

// Up needs ticked rows and the first row not ticked; two ticked rows move up together.
TEST_F(FileListFixture, UpMovesTickedRowsTogetherButNotPastTheTop)
{
    Show({File("1.fcs"), File("2.fcs"), File("3.fcs"), File("4.fcs")});
    Tick(0);
    Tick(2);
    Click("btnUp");
    EXPECT_EQ(Rows(), (QStringList{"1.fcs", "2.fcs", "3.fcs", "4.fcs"}));
    EXPECT_FALSE(form.IsChanged());

    Grid()->item(0, 0)->setCheckState(Qt::Unchecked);
    Grid()->item(2, 0)->setCheckState(Qt::Unchecked);
    Tick(1);
    Tick(2);
    Click("btnUp");
    EXPECT_EQ(Rows(), (QStringList{"2.fcs", "3.fcs", "1.fcs", "4.fcs"}));
    EXPECT_EQ(Ticked(), (QStringList{"2.fcs", "3.fcs"}));
    Click("btnDown");
    Click("btnDown");
    EXPECT_EQ(Rows(), (QStringList{"1.fcs", "4.fcs", "2.fcs", "3.fcs"}));
    Click("btnDown");
    EXPECT_EQ(Rows(), (QStringList{"1.fcs", "4.fcs", "2.fcs", "3.fcs"}));
    EXPECT_TRUE(form.IsChanged());
}

// Up in a sorted grid takes the sorted order as the new file order and switches sorting off.
TEST_F(FileListFixture, MovingInASortedGridKeepsTheOrderShown)
{
    Show({File("b.fcs"), File("c.fcs"), File("a.fcs")});
    ClickHeading(0);
    Tick(2); // c.fcs
    Click("btnUp");
    EXPECT_EQ(Rows(), (QStringList{"a.fcs", "c.fcs", "b.fcs"}));
    EXPECT_FALSE(TFileListForm::SortState().sorting);
}

// OK records one "File list change" and gives the layout the new lists; undoing gives both
// old lists back. Cancel records nothing.
TEST_F(FileListFixture, OkRecordsFileListChangeAndUndoRestoresBothLists)
{
    const QStringList before{File("1.fcs"), File("2.fcs"), File("3.fcs")};
    Show(before, {"TUBE"});
    Tick(2);
    Click("brnRemove");
    Click("btnCancel");
    EXPECT_EQ(layout.undo.Count(), 0);
    EXPECT_EQ(layout.fileList, before);

    Show(before, {"TUBE"});
    Tick(1);
    Click("btnUp");
    Click("btnOK");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(layout.fileList, (QStringList{before[1], before[0], before[2]}));
    ASSERT_EQ(layout.undo.Count(), 1);
    EXPECT_EQ(layout.undo.GetUndoCaption(), "File list change");

    layout.keywords = {"$CYT"};
    layout.undo.Undo();
    EXPECT_EQ(layout.fileList, before);
    EXPECT_EQ(layout.keywords, QStringList{"TUBE"});
}

// Only the display changed: OK still records the item and writes the lists.
TEST_F(FileListFixture, OkAfterOnlyTheDisplayOptionStillRecords)
{
    const QStringList files{File("1.fcs")};
    Show(files);
    EXPECT_FALSE(form.findChild<QPushButton *>("btnOK")->isEnabled());
    form.findChild<QCheckBox *>("chkDisplayFullPath")->click();
    EXPECT_EQ(Grid()->item(0, 0)->text(), "1.fcs");
    Click("btnOK");
    EXPECT_EQ(layout.undo.Count(), 1);
    EXPECT_EQ(layout.fileList, files);
}

// Files whose keywords cannot be read are left out of the window, with one message.
TEST_F(FileListFixture, UnreadableFilesAreLeftOutWithOneMessage)
{
    Show({File("1.fcs"), dir.filePath("gone.fcs"), dir.filePath("gone2.fcs")});
    EXPECT_EQ(Rows(), QStringList{"1.fcs"});
    EXPECT_EQ(notifier.Texts(),
              QStringList{"Errors occurred attempting to load files into the file list. Please check the file list."});
}

// The search and keyword dialogs come with their windows: until then their buttons are off.
TEST_F(FileListFixture, SearchAndKeywordButtonsWaitForTheirDialogs)
{
    auto *search = form.findChild<QPushButton *>("btnSearchAdd");
    auto *keywords = form.findChild<QPushButton *>("btnSelectKeywords");
    EXPECT_FALSE(search->isEnabled());
    EXPECT_FALSE(keywords->isEnabled());

    Show({File("1.fcs", "7")});
    form.SetKeywordChooser([](QStringList &chosen, const std::vector<const Tfcs *> &headers, const QStringList &) {
        chosen = {"TUBE"};
        return headers.size() == 1 && headers[0];
    });
    ASSERT_TRUE(keywords->isEnabled());
    Click("btnSelectKeywords");
    EXPECT_EQ(form.KeywordNames(), QStringList{"TUBE"});
    EXPECT_EQ(Rows(1), QStringList{"7"});
}

} // namespace
