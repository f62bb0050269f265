/*
 * Tests the dialog that lists keywords for choosing or editing. It can be filled from one file,
 * from several files or from the explanation file alone, and the kind of fill decides which
 * columns and rows appear. Edits go to the dialog's Working copy line by line, which matters
 * because a file may hold the same name twice. A fill needs KeywordDir set first, and Execute
 * needs a fill first; as Execute blocks, the closing answer is scheduled ahead of it.
 */
#include "fcsdata/ui/keyword_dialog.h"
#include "fcsdata/ui/keyword_folder.h"

#include "dialog_driver.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class KeywordDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.path() + "/fcs.keywords");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Three plain names and two patterns, listed out of alphabetical order so that a test can
        // tell sorted rows from file order.
        file.write("$SRC=Source of the sample\n"
                   "$COM=A comment\n"
                   "$BTIM=Start\n"
                   "$P#N=Name of parameter #\n"
                   "$DFC#TO%=From # to %\n");
        // Flushes the text to disk before a dialog reads it.
        file.close();
        // The trailing separator is needed because the file name is appended to the folder as it
        // stands.
        folder = dir.path() + "/";
    }

    // A file with two lines of one name and the standard keywords of one parameter.
    void FillFile(Tfcs &fcs)
    {
        fcs.FileName = "/data/x.fcs";
        // "$SRC" appears twice to test edits of a single line, and "$date" is in lower case to
        // test the duplicate check against "$DATE".
        fcs.SetKeywords({"$BYTEORD=1,2,3,4", "$PAR=1", "$P1B=16", "$P1N=FSC", "$SRC=first", "$COM=note",
                         "$SRC=second", "$date=01-JAN-2020"});
    }

    // Finds the row of the nth line with this name, counting from 0, or -1 if there are too few.
    // The count drops only on rows whose name matches: for "$SRC" with nth 1, the first match
    // lowers it to 0 and the second is returned.
    int RowOf(const Tkeyworddlg &dialog, const QString &name, int nth = 0)
    {
        for (int row = 0; row < dialog.Grid()->rowCount(); ++row)
            if (dialog.Grid()->item(row, 0)->text() == name && nth-- == 0)
                return row;
        return -1;
    }

    QTemporaryDir dir;
    QString folder;
    RecordingNotifier notifier;
};

TEST_F(KeywordDialogTest, CaptionFollowsTheModes)
{
    Tkeyworddlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Please select a keyword");
    dialog.SetMultiSelect(true);
    EXPECT_EQ(dialog.windowTitle(), "Please select one or more keywords");
    // Multiple selection is still on, so this also shows that edit mode decides the caption.
    dialog.SetEditMode(true);
    EXPECT_EQ(dialog.windowTitle(), "View keywords - edit mode");
}

TEST_F(KeywordDialogTest, ExecuteBeforeAnyFillIsRefusedWithTheMessage)
{
    Tkeyworddlg dialog;
    // Refused at once with a message, so no answer has to be scheduled for a modal dialog.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(notifier.Texts(),
              QStringList{"You called execute on the keyword dialog, but have not initialized the dialog."});
}

TEST_F(KeywordDialogTest, OneFileShowsValuesAndExplanationsInFileOrder)
{
    Tfcs fcs;
    FillFile(fcs);
    Tkeyworddlg dialog;
    dialog.KeywordDir = folder;
    dialog.LoadFromFcs(fcs);
    // One row per line of the file, so repeated names are not merged.
    ASSERT_EQ(dialog.Grid()->rowCount(), fcs.Keywords.size());
    // Name, value and explanation.
    ASSERT_EQ(dialog.Grid()->columnCount(), 3);
    const int second = RowOf(dialog, "$SRC", 1);
    // Row -1 would make item() return null, and the next lines dereference it.
    ASSERT_GE(second, 0);
    EXPECT_EQ(dialog.Grid()->item(second, 1)->text(), "second");
    EXPECT_EQ(dialog.Grid()->item(second, 2)->text(), "Source of the sample");
    EXPECT_EQ(dialog.Grid()->item(RowOf(dialog, "$P1N"), 2)->text(), "Name of parameter 1");
}

TEST_F(KeywordDialogTest, EditingTheSecondOfTwoLinesChangesOnlyThatLine)
{
    Tfcs fcs;
    FillFile(fcs);
    Tkeyworddlg dialog;
    dialog.KeywordDir = folder;
    dialog.SetEditMode(true);
    dialog.LoadFromFcs(fcs);
    // In edit mode OK waits for a change; the edit below enables it.
    EXPECT_FALSE(dialog.findChild<QPushButton *>("btnOK")->isEnabled());
    const int second = RowOf(dialog, "$SRC", 1);
    dialog.Grid()->item(second, 1)->setText("changed");
    EXPECT_TRUE(dialog.findChild<QPushButton *>("btnOK")->isEnabled());
    AnswerNext<Tkeyworddlg>(true);
    ASSERT_TRUE(dialog.Execute());
    // The second line is changed in its own place. Writing by name alone could have hit the first
    // "$SRC" instead.
    EXPECT_EQ(dialog.Working.Keywords.filter("$SRC="), (QStringList{"$SRC=first", "$SRC=changed"}));
    EXPECT_EQ(fcs.Keywords.filter("$SRC="), (QStringList{"$SRC=first", "$SRC=second"})) << "the source is untouched";
}

TEST_F(KeywordDialogTest, RemovingTheSecondLineKeepsTheFirstAndRequiredKeywordsStay)
{
    Tfcs fcs;
    FillFile(fcs);
    Tkeyworddlg dialog;
    dialog.KeywordDir = folder;
    dialog.SetEditMode(true);
    dialog.LoadFromFcs(fcs);

    // The Remove button works on the current row. A required keyword is refused with a message and
    // its row stays.
    dialog.Grid()->setCurrentCell(RowOf(dialog, "$P1B"), 0);
    dialog.findChild<QPushButton *>("btnRemoveKeyword")->click();
    EXPECT_EQ(notifier.Texts().last(), "The keyword $P1B is required and cannot be removed.");
    EXPECT_NE(RowOf(dialog, "$P1B"), -1);

    // The click asks its question and waits for the reply, so the answer has to be queued
    // beforehand.
    notifier.answers.push_back(INotifier::Answer::Yes);
    dialog.Grid()->setCurrentCell(RowOf(dialog, "$SRC", 1), 0);
    dialog.findChild<QPushButton *>("btnRemoveKeyword")->click();
    EXPECT_EQ(notifier.Texts().last(), "Are you sure you want to delete the keyword $SRC?");
    EXPECT_EQ(dialog.Working.Keywords.filter("$SRC="), QStringList{"$SRC=first"});
    // Rows after the removed one still write their own lines.
    dialog.Grid()->item(RowOf(dialog, "$date"), 1)->setText("02-FEB-2021");
    AnswerNext<Tkeyworddlg>(true);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Working.Keywords.filter("$SRC="), QStringList{"$SRC=first"});
    EXPECT_TRUE(dialog.Working.Keywords.contains("$date=02-FEB-2021"));
}

TEST_F(KeywordDialogTest, RequiredValuesCannotBeEditedInEditMode)
{
    Tfcs fcs;
    FillFile(fcs);
    Tkeyworddlg dialog;
    dialog.KeywordDir = folder;
    dialog.LoadFromFcs(fcs);
    // The mode is switched after the fill here, so the rows already in the grid must get new edit
    // flags. Required ones such as $PAR stay locked, and leaving edit mode locks $COM as well.
    dialog.SetEditMode(true);
    EXPECT_FALSE(dialog.Grid()->item(RowOf(dialog, "$PAR"), 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(dialog.Grid()->item(RowOf(dialog, "$COM"), 1)->flags() & Qt::ItemIsEditable);
    dialog.SetEditMode(false);
    EXPECT_FALSE(dialog.Grid()->item(RowOf(dialog, "$COM"), 1)->flags() & Qt::ItemIsEditable);
}

TEST_F(KeywordDialogTest, AddKeywordAppendsTheTypedNameAndRefusesOtherCaseDuplicates)
{
    Tfcs fcs;
    FillFile(fcs);
    Tkeyworddlg dialog;
    dialog.KeywordDir = folder;
    dialog.SetEditMode(true);
    dialog.LoadFromFcs(fcs);

    // Scheduled before the button is clicked, since the click returns only when the add dialog has
    // closed. The steps run within one callback: two refused attempts, then a valid one that
    // closes the dialog.
    WhenShown<TAddKeywordDlg>([this](TAddKeywordDlg &add) {
        // The file has "$date", so a name that differs only in case is refused as a duplicate.
        add.KeywordEdit()->setText("$DATE");
        add.ValueEdit()->setText("x");
        add.accept();
        EXPECT_TRUE(add.isVisible()) << "refused, the dialog stays open";
        EXPECT_EQ(notifier.Texts().last(),
                  "The keyword $DATE is already in the list. A keyword cannot be added twice.");
        // A name of blanks counts as empty.
        add.KeywordEdit()->setText("  ");
        add.accept();
        EXPECT_EQ(notifier.Texts().last(), "The keyword field cannot be empty.");
        add.KeywordEdit()->setText("MYKEY");
        add.ValueEdit()->setText("v 1");
        add.accept();
    });
    dialog.findChild<QPushButton *>("btnAddKeyword")->click();
    EXPECT_EQ(dialog.Working.Keywords.last(), "MYKEY=v 1") << "the name as typed, no \"$\" put in front";
    EXPECT_EQ(dialog.Grid()->item(dialog.Grid()->rowCount() - 1, 0)->text(), "MYKEY");
    EXPECT_TRUE(dialog.Edited());
}

TEST_F(KeywordDialogTest, AddKeywordEditTakesNoEqualsSign)
{
    TAddKeywordDlg add;
    add.KeywordEdit()->setFocus();
    add.KeywordEdit()->insert("A=B");
    // Passes if the "=" was kept out or if the text is not acceptable input. An "=" inside a name
    // would blur where the name ends in a "name=value" line.
    EXPECT_FALSE(add.KeywordEdit()->hasAcceptableInput() && add.Keyword().contains('='));
}

TEST_F(KeywordDialogTest, OkWithoutSelectionGivesTheCurrentRowAndSelectionsComeInGridOrder)
{
    Tfcs fcs;
    FillFile(fcs);
    {
        Tkeyworddlg dialog;
        dialog.KeywordDir = folder;
        dialog.LoadFromFcs(fcs);
        dialog.Grid()->setCurrentCell(RowOf(dialog, "$COM"), 0);
        // setCurrentCell also selects the cell. Clearing the selection leaves the current row in
        // place, which is the case under test.
        dialog.Grid()->clearSelection();
        AnswerNext<Tkeyworddlg>(true);
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.SelectedKeywords, QStringList{"$COM"});
        EXPECT_EQ(dialog.GetFirstSelected(), "$COM");
    }
    Tkeyworddlg dialog;
    dialog.KeywordDir = folder;
    dialog.SetMultiSelect(true);
    // The names are given before the fill and in reverse of the file's order. The result follows
    // the grid, where $PAR comes before $COM.
    dialog.SetSelected({"$COM", "$PAR"});
    dialog.LoadFromFcs(fcs);
    AnswerNext<Tkeyworddlg>(true);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.SelectedKeywords, (QStringList{"$PAR", "$COM"}));
}

TEST_F(KeywordDialogTest, SeveralFilesGiveTheSortedUnionWithoutCaseDuplicates)
{
    // "$SRC" and "$src" should merge into one row with the first file's spelling, while "Zeta" and
    // "alpha" show that sorting ignores case.
    Tfcs a, b;
    a.SetKeywords({"$TOT=1", "$SRC=x", "Zeta=1"});
    b.SetKeywords({"$src=y", "$COM=c", "alpha=2"});
    Tkeyworddlg dialog;
    EXPECT_THROW(dialog.LoadFromFcsList({&a, &b}), Exception) << "KeywordDir not set";
    dialog.KeywordDir = folder;
    dialog.SetEditMode(false);
    dialog.LoadFromFcsList({&a, &b});
    // Name and explanation only: the value column of the one-file fill is absent here.
    ASSERT_EQ(dialog.Grid()->columnCount(), 2);
    QStringList names;
    for (int row = 0; row < dialog.Grid()->rowCount(); ++row)
        names << dialog.Grid()->item(row, 0)->text();
    EXPECT_EQ(names, (QStringList{"$COM", "$SRC", "$TOT", "alpha", "Zeta"}));
    EXPECT_EQ(dialog.Grid()->item(1, 1)->text(), "Source of the sample");
    // Row 2 of the sorted names is $TOT.
    dialog.Grid()->setCurrentCell(2, 0);
    AnswerNext<Tkeyworddlg>(true);
    ASSERT_TRUE(dialog.Execute()) << "the several-files fill initialises the dialog";
    EXPECT_EQ(dialog.SelectedKeywords, QStringList{"$TOT"});
}

TEST_F(KeywordDialogTest, NoFilesListThePlainNamesOfTheExplanationFile)
{
    Tkeyworddlg dialog;
    dialog.KeywordDir = folder;
    // With no files the rows come from the explanation file. Its two pattern entries contain "#"
    // and are left out, and the three remaining names are sorted.
    dialog.LoadFromFiles({});
    QStringList names;
    for (int row = 0; row < dialog.Grid()->rowCount(); ++row)
        names << dialog.Grid()->item(row, 0)->text();
    EXPECT_EQ(names, (QStringList{"$BTIM", "$COM", "$SRC"}));
    AnswerNext<Tkeyworddlg>(false);
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST_F(KeywordDialogTest, LoadFromFilesReadsHeadersAndAMissingExplanationFileRaises)
{
    const QString path = dir.path() + "/one.fcs";
    FcsFixtureBuilder().Parameter(16, "1024").Keyword("$CYT", "C1").Events({{1}}).WriteTo(path);
    Tkeyworddlg dialog;
    dialog.KeywordDir = folder;
    // A list with a single path behaves like LoadFromFcs: three columns and a filled Working copy.
    dialog.LoadFromFiles({path});
    EXPECT_EQ(dialog.Grid()->columnCount(), 3) << "one file: the one-file fill";
    EXPECT_EQ(dialog.Working.GetKeywordValue("$CYT"), "C1");

    Tkeyworddlg other;
    other.KeywordDir = dir.path() + "/nowhere/";
    // The keywords themselves are usable, so the exception comes from the folder without an
    // explanation file.
    EXPECT_THROW(other.LoadFromFcs(dialog.Working), Exception);
}

TEST(KeywordResource, ShippedFileHoldsThePatternsAndExplainsStandardNames)
{
    QFile file(DefaultKeywordDir() + "fcs.keywords");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList patterns;
    // The part before the first "=" is tested, so a "#" in the explanation text does not make a
    // line a pattern.
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n'))
        if (line.section('=', 0, 0).contains('#'))
            patterns << line.section('=', 0, 0);
    const QStringList expected = {"$PKN#", "$PK#", "$P#B", "$P#R", "$P#N", "$P#S", "$P#F", "$P#E", "$P#L",
                                  "$P#O", "$P#P", "$P#T", "$P#V", "$G#N", "$G#S", "$G#F", "$G#E", "$G#L",
                                  "$G#O", "$G#P", "$G#T", "$G#V", "$R#I", "$R#W", "$DFC#TO%"};
    // The count exposes an extra pattern, and the loop below names any that is absent.
    EXPECT_EQ(patterns.size(), expected.size());
    for (const QString &p : expected)
        EXPECT_TRUE(patterns.contains(p)) << p.toStdString();

    TFCSKeywordExplainer explainer;
    explainer.LoadFrom(DefaultKeywordDir());
    // The first four are plain names; "$P3N" and "$DFC1TO2" can be explained only by expanding the
    // patterns "$P#N" and "$DFC#TO%".
    for (const char *name : {"$TOT", "$PAR", "$CYT", "$BTIM", "$P3N", "$DFC1TO2"})
        EXPECT_FALSE(explainer.Explain(QString::fromLatin1(name)).isEmpty()) << name;
}

} // namespace
