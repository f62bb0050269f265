/*
 * Checks the file search dialog against a small temporary folder of FCS files, one of them in a
 * subfolder. A test sets the mask, folder, dates or conditions, starts the search and waits in the
 * event loop until it has ended, because results and buttons are settled only then. Refusals and
 * confirmations pass through the recording notifier, whose answers are queued before the click.
 * The keyword dialog, the folder picker and the receiver of the chosen files are scripted by
 * callbacks.
 */
#include "fcsdata/ui/search_fcs_dialog.h"
#include "fcsdata/ui/keyword_dialog.h"
#include "fcsdata/ui/keyword_folder.h"

#include "dialog_driver.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SearchDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("sub");
        // The values tell the files apart: a and c share the $CYT value in different case, their
        // COUNT differs, and c lies in the subfolder.
        Write("a.fcs", "FACSCalibur", "10000");
        Write("b.fcs", "Other", "500");
        Write("sub/c.fcs", "facscalibur", "20000");
        QFile text(dir.path() + "/notes.txt");
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("text");
        text.close();
        dialog.KeywordFolder = DefaultKeywordDir();
        dialog.FolderEdit()->setText(dir.path());
    }

    // The last argument goes into a keyword called COUNT, so it can be any number although the
    // file holds a single event.
    void Write(const QString &name, const QString &cyt, const QString &tot)
    {
        FcsFixtureBuilder().Parameter(16, "1024").Events({{1}}).Keyword("$CYT", cyt).Keyword("COUNT", tot).WriteTo(
            dir.path() + "/" + name);
    }

    // Runs a search to its end through the event loop.
    void Find()
    {
        // A failed ASSERT leaves just this helper, not the calling test, which goes on with its
        // own checks.
        ASSERT_TRUE(dialog.FindClicked());
        EXPECT_TRUE(dialog.Searching());
        EXPECT_TRUE(dialog.Button("btnStop")->isEnabled());
        EXPECT_FALSE(dialog.Button("btnFind")->isEnabled());
        EXPECT_FALSE(dialog.Button("btnClose")->isEnabled());
        // Turns the event loop while it waits, and fails if the search has not ended after 20
        // seconds.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog.Searching(); }, 20000));
        EXPECT_FALSE(dialog.Button("btnStop")->isEnabled());
        EXPECT_TRUE(dialog.Button("btnFind")->isEnabled());
    }

    // Drops the folders and sorts the names, so that a test does not depend on the order in which
    // files are found.
    QStringList ResultNames() const
    {
        QStringList names;
        for (int i = 0; i < dialog.Results()->count(); ++i)
            names << QFileInfo(dialog.Results()->item(i)->text()).fileName();
        names.sort();
        return names;
    }

    // Relation and op are indexes into the combo boxes. The first row has no operator box, so op
    // is ignored there; in a later row ("$TOT", 2, "5", 1) reads back as relGreater and opOr.
    void AddCondition(const QString &keyword, int relation, const QString &value, int op = 0)
    {
        dialog.AddConditionClicked();
        const int row = dialog.ConditionGrid()->rowCount() - 1;
        dialog.KeywordCell(row)->setText(keyword);
        dialog.RelationCell(row)->setCurrentIndex(relation);
        dialog.ConditionGrid()->item(row, 3)->setText(value);
        if (QComboBox *choice = dialog.OperatorCell(row))
            choice->setCurrentIndex(op);
    }

    RecordingNotifier notifier;
    QTemporaryDir dir;
    // Declared last and so destroyed first, while the folder and the notifier still exist.
    TSearchFcsDlg dialog;
};

TEST_F(SearchDialogTest, DefaultsAndTheTwoRefusals)
{
    EXPECT_EQ(dialog.windowTitle(), "Find Fcs Files");
    EXPECT_EQ(dialog.MaskEdit()->text(), "*.*");
    EXPECT_TRUE(dialog.SubfoldersCheck()->isChecked());
    EXPECT_TRUE(dialog.AllFilesRadio()->isChecked());
    EXPECT_FALSE(dialog.DateKindChoice()->isEnabled());

    dialog.FolderEdit()->setText(dir.path() + "/missing");
    EXPECT_FALSE(dialog.FindClicked());
    EXPECT_EQ(notifier.Texts().last(),
              "Find cannot be performed.  The starting search directory does not exist.");
    dialog.FolderEdit()->setText(dir.path());
    // The new row gets a keyword but no value, and one blank field is enough for the refusal.
    dialog.AddConditionClicked();
    dialog.KeywordCell(0)->setText("$CYT");
    EXPECT_FALSE(dialog.FindClicked());
    EXPECT_EQ(notifier.Texts().last(), "Find cannot be performed.  The keyword column and value column cannot be "
                                       "blank for any condition.");
    EXPECT_FALSE(dialog.Searching());
    EXPECT_EQ(dialog.Results()->count(), 0);
}

TEST_F(SearchDialogTest, FirstConditionRowHasNoOperatorAndTheNextIsPromoted)
{
    AddCondition("$CYT", 0, "x");
    AddCondition("$TOT", 2, "5", 1);
    QTableWidget *grid = dialog.ConditionGrid();
    EXPECT_EQ(grid->item(0, 0)->text(), "---");
    EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(dialog.OperatorCell(0), nullptr);
    ASSERT_TRUE(dialog.OperatorCell(1));
    EXPECT_EQ(dialog.Conditions()[1].BoolOperator, TSearchConditionRow::opOr);
    EXPECT_EQ(dialog.Conditions()[1].Relation, TSearchConditionRow::relGreater);

    grid->setCurrentCell(0, 3);
    notifier.answers.push_back(INotifier::Answer::Yes);
    dialog.RemoveConditionClicked();
    EXPECT_EQ(notifier.Texts().last(), "Are you sure you wish to remove the selected condition?");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), "---");
    EXPECT_EQ(dialog.OperatorCell(0), nullptr);
    ASSERT_EQ(dialog.Conditions().size(), 1u);
    EXPECT_EQ(dialog.Conditions()[0].Keyword, "$TOT");
    // The row was added with opOr. Now that it is the first row there is nothing before it to
    // join, so it reads as opAnd.
    EXPECT_EQ(dialog.Conditions()[0].BoolOperator, TSearchConditionRow::opAnd);
}

TEST_F(SearchDialogTest, FindsListsAndCounts)
{
    dialog.MaskEdit()->setText("*.fcs");
    Find();
    EXPECT_EQ(ResultNames(), (QStringList{"a.fcs", "b.fcs", "c.fcs"}));
    EXPECT_EQ(dialog.StatusLine()->text(), "3 files found");
    // A child widget counts as visible only while its window is, so the first half matters just
    // when the dialog is shown.
    EXPECT_TRUE(dialog.StatusLine()->isVisible() || !dialog.isVisible());

    // Case is ignored, so this matches a and c. The COUNT condition then drops a with 10000 and
    // keeps c with 20000; joined by or, a would stay in.
    AddCondition("$CYT", 0, "facscalibur");
    AddCondition("COUNT", 4, "20000");
    Find();
    EXPECT_EQ(ResultNames(), QStringList{"c.fcs"});
    EXPECT_EQ(dialog.StatusLine()->text(), "1 file found");

    dialog.SubfoldersCheck()->setChecked(false);
    Find();
    // The message takes up a row of the result list, so a count of 1 means no file here; the
    // status line counts files, not rows.
    ASSERT_EQ(dialog.Results()->count(), 1);
    EXPECT_EQ(dialog.Results()->item(0)->text(), "No FCS files matching the input parameters were found.");
    EXPECT_EQ(dialog.StatusLine()->text(), "0 files found");
    dialog.SelectAll();
    QStringList added;
    dialog.SetAddFiles([&added](const QStringList &paths) { added = paths; });
    dialog.AddToFileListClicked();
    EXPECT_TRUE(added.isEmpty()) << "the no-result line is no path";
}

TEST_F(SearchDialogTest, AddToFileListHandsTheSelectedPathsToTheOpener)
{
    // The mask ignores case too: *.FCS finds a.fcs and b.fcs, while c.fcs is left out with its
    // subfolder.
    dialog.MaskEdit()->setText("*.FCS");
    dialog.SubfoldersCheck()->setChecked(false);
    Find();
    ASSERT_EQ(dialog.Results()->count(), 2);
    QStringList added;
    dialog.SetAddFiles([&added](const QStringList &paths) { added = paths; });
    dialog.Results()->item(1)->setSelected(true);
    dialog.AddToFileListClicked();
    EXPECT_EQ(added, QStringList{dialog.Results()->item(1)->text()});
    EXPECT_TRUE(added.first().startsWith(dir.path() + "/"));

    dialog.SelectAll();
    notifier.answers.push_back(INotifier::Answer::Yes);
    dialog.RemoveFromResultsClicked();
    EXPECT_EQ(notifier.Texts().last(), "Are you sure you wish to remove the selected files?");
    EXPECT_EQ(dialog.Results()->count(), 0);

    dialog.ClearResultsClicked();
    EXPECT_FALSE(dialog.Button("btnClearResults")->isEnabled());
}

TEST_F(SearchDialogTest, StopEndsTheSearchAndTheWindowStaysResponsive)
{
    dialog.FolderEdit()->setText(dir.path());
    ASSERT_TRUE(dialog.FindClicked());
    // Stops before the test has turned the event loop. How many files were found by then is open,
    // so the test checks that the search ends and Find is enabled again, not the results.
    dialog.StopClicked();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog.Searching(); }, 5000));
    EXPECT_TRUE(dialog.Button("btnFind")->isEnabled());
}

TEST_F(SearchDialogTest, DatePageEnablesOnlyTheChosenWindow)
{
    dialog.FindAllRadio()->setChecked(true);
    EXPECT_TRUE(dialog.DateKindChoice()->isEnabled());
    EXPECT_TRUE(dialog.FromDate()->isEnabled());
    EXPECT_FALSE(dialog.DaysSpin()->isEnabled());
    dialog.DaysRadio()->setChecked(true);
    EXPECT_FALSE(dialog.FromDate()->isEnabled());
    EXPECT_TRUE(dialog.DaysSpin()->isEnabled());
    EXPECT_FALSE(dialog.MonthsSpin()->isEnabled());

    // Between today and today finds a file written today.
    dialog.BetweenRadio()->setChecked(true);
    // The dates are left as the dialog set them. The file was written during SetUp, so the last
    // day of the range has to count in full.
    dialog.MaskEdit()->setText("a.fcs");
    Find();
    EXPECT_EQ(ResultNames(), QStringList{"a.fcs"});
}

TEST_F(SearchDialogTest, ResetRestoresTheDefaults)
{
    dialog.MaskEdit()->setText("x*");
    dialog.SubfoldersCheck()->setChecked(false);
    dialog.FindAllRadio()->setChecked(true);
    AddCondition("$CYT", 0, "x");
    notifier.answers.push_back(INotifier::Answer::No);
    dialog.ResetSearchClicked();
    EXPECT_EQ(dialog.MaskEdit()->text(), "x*");
    notifier.answers.push_back(INotifier::Answer::Yes);
    dialog.ResetSearchClicked();
    EXPECT_EQ(notifier.Texts().last(), "Are you sure you wish to reset all search parameters to the default values?");
    EXPECT_EQ(dialog.MaskEdit()->text(), "*.*");
    // Reset goes to the home folder, not back to the folder entered in SetUp.
    EXPECT_EQ(dialog.FolderEdit()->text(), QDir::homePath());
    EXPECT_TRUE(dialog.SubfoldersCheck()->isChecked());
    EXPECT_TRUE(dialog.AllFilesRadio()->isChecked());
    EXPECT_FALSE(dialog.FromDate()->isEnabled());
    EXPECT_EQ(dialog.ConditionGrid()->rowCount(), 0);
    EXPECT_TRUE(dialog.Conditions().empty());
}

TEST_F(SearchDialogTest, KeywordPickerWritesTheChosenKeyword)
{
    dialog.AddConditionClicked();
    WhenShown<Tkeyworddlg>([](Tkeyworddlg &picker) {
        EXPECT_EQ(picker.windowTitle(), "Please select a keyword");
        // Looks the keyword up by its text, so the test does not rest on its row in the grid.
        for (int row = 0; row < picker.Grid()->rowCount(); ++row)
            if (picker.Grid()->item(row, 0)->text() == "$CYT")
                picker.Grid()->setCurrentCell(row, 0);
        picker.accept();
    });
    dialog.PickKeyword(0);
    EXPECT_EQ(dialog.KeywordCell(0)->text(), "$CYT");
    EXPECT_EQ(dialog.Conditions()[0].Keyword, "$CYT");

    // No picker script is registered for this call, so the failure has to be reported without a
    // dialog waiting for input. Just the start of the message is compared, as the rest is the text
    // of the error.
    dialog.KeywordFolder = dir.path() + "/nowhere/";
    dialog.PickKeyword(0);
    EXPECT_TRUE(notifier.Texts().last().startsWith("Could not launch keyword dialog.  The error was "));
}

TEST_F(SearchDialogTest, BrowseUsesTheFolderPicker)
{
    QString title;
    // Replaces the folder dialog. The returned path need not exist: Browse takes it over as it is,
    // and FindClicked is where a missing folder is refused.
    dialog.SetFolderPicker([&title](QWidget *, const QString &t, const QString &) {
        title = t;
        return QStringLiteral("/picked");
    });
    dialog.BrowseClicked();
    EXPECT_EQ(title, "Select a Folder");
    EXPECT_EQ(dialog.FolderEdit()->text(), "/picked");
}

} // namespace
