// Batch settings: their stream, copies, undo and the checks made before a run.

#include "batch/settings/batch_process_item.h"
#include "batch/settings/batch_settings_undo.h"
#include "batch/settings/ppt_convert_settings.h"
#include "batch/settings/print_job_info.h"
#include "foundation/batch_skeleton.h"
#include "foundation/options/save_layout_options.h"
#include "platform/error.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Gives an item a broad set of values, many unlike those a new item holds (increment 3 against 1,
// AutoSaveTime 17 against 5), so that a value lost by streaming, copying or undo shows up in a
// comparison. The print job info and the presentation's page options are left alone; tests that
// need them set them separately.
void ChangeEverything(TBatchProcessItem &item)
{
    item.convertToPpt = true;
    item.saveLayoutDirSkel().outputDir = QStringLiteral("/out/layouts");
    item.saveLayoutDirSkel().fileNameSkel = QStringLiteral("run#.cqy");
    item.pptDirSkel().outputDir = QStringLiteral("/out/slides");
    item.pptDirSkel().fileNameSkel = QStringLiteral("deck#");
    item.SaveLayoutOptions().AutoSaveTime = 17;
    // One member against the default three, so reading the defaults back has to put members in
    // again, not just keep what is there.
    item.SaveLayoutOptions().SaveItems = {si_Regions};
    item.SaveLayoutOptions().FcsStreamType = fst_Embed;
    item.increment = 3;
    // Larger than 65535, so a count squeezed into 16 bits would come back as 4464 and the byte
    // comparison would fail.
    item.numIter = 70000;
    item.ConfirmEveryIter = true;
    item.IncEachOverlay = false;
    item.DoPrint = false;
    item.SetNumCopies(3);
    item.Savelayout = true;
    item.trackPictures = false;
    item.trackStatsText = true;
    item.TrackStatsTextFile = QStringLiteral("/out/stats.txt");
    item.TrackStatsExcel = false;
    item.TrackStatsExcelColumn = false;
    item.TrackBatchItems = false;
    item.FormsToIterateOn = it_Selected;
    item.RepTemplateFile = QStringLiteral("/t/template.xltx");
    item.RepOutputDir = QStringLiteral("/out/reports/");
    item.RepUseNewWorksheet = false;
    item.RepWorkbookName = QStringLiteral("book.xlsx");
    item.RepWorkbookSkel = QStringLiteral("book#.xlsx");
    item.SkelStart = 5;
}
} // namespace

// Fields are stored under their names as plain text, so searching the bytes for a name tells
// whether that field was written.
TEST(BatchSettings, NewItemStreamsItsDefaultsWithoutEmptyStrings)
{
    TBatchProcessItem item;
    const QByteArray bytes = item.StreamBytes();
    // The stream opens with the version, 2, as a 32-bit little-endian integer. The explicit length
    // is needed because the literal holds zero bytes and would otherwise end after the first one.
    EXPECT_EQ(bytes.left(4), QByteArray("\x02\0\0\0", 4));
    for (const char *absent : {"TrackStatsTextFile", "RepTemplateFile", "RepOutputDir", "RepWorkbookName",
                               "RepWorkbookSkel", "outputDir", "fileNameSkel", "printJobInfo", "pptConvertSettings"})
        EXPECT_FALSE(bytes.contains(absent)) << absent;
    // Nested objects are written under a dotted name, and enumeration values by their identifier,
    // as "it_All" shows.
    for (const char *present : {"convertToPpt", "SaveLayoutOptions.SaveItems", "NumCopies", "FormsToIterateOn",
                                "it_All", "SkelStart"})
        EXPECT_TRUE(bytes.contains(present)) << present;

    // An empty string leaves no entry in the stream, so the stream holds nothing to overwrite an
    // old "/out/stats.txt" with. The item is therefore put back to defaults by Assign before the
    // bytes are read.
    TBatchProcessItem back;
    ChangeEverything(back);
    TBatchProcessItem fresh;
    back.Assign(fresh); // defaults again, skeletons included
    back.SetStreamBytes(bytes);
    EXPECT_EQ(back.StreamBytes(), bytes);
    EXPECT_EQ(back.increment, 1);
    EXPECT_EQ(back.numIter, 1);
    EXPECT_TRUE(back.DoPrint);
    EXPECT_TRUE(back.TrackStatsExcelColumn);
    EXPECT_EQ(back.SaveLayoutOptions().AutoSaveTime, 5);
    EXPECT_EQ(back.SaveLayoutOptions().FcsStreamType, fst_link);
    // The parentheses around the set are required: without them the preprocessor would take the
    // commas inside the braces as separators of macro arguments.
    EXPECT_EQ(back.SaveLayoutOptions().SaveItems, (tsaveitems{si_Labels, si_BatchTrack, si_Regions}));
    EXPECT_TRUE(back.SaveLayoutOptions().savelayoutrelative);
}

TEST(BatchSettings, EveryValueComesBackAndAnyLeadingVersionReadsAlike)
{
    TBatchProcessItem item;
    ChangeEverything(item);
    // These four go into the source only to show that they do not travel: the item read back must
    // hold the defaults instead.
    item.pptConvertSettings().pageChoice = TPptConvertSettings::pcPageRange;
    item.pptConvertSettings().fromPage = 2;
    item.pptConvertSettings().toPage = 4;
    item.pptConvertSettings().useBackground = false;
    const QByteArray bytes = item.StreamBytes();
    for (qint32 version : {1, 2, 3, -7}) {
        // Each pass patches its own copy. QByteArray detaches on writing, so the original bytes
        // stay intact for the comparison and for the next version.
        QByteArray changed = bytes;
        QBuffer buffer(&changed);
        // ReadWrite keeps the content and starts at offset 0, so the 32-bit write replaces just
        // the four version bytes and the fields behind them stay as they were.
        buffer.open(QIODevice::ReadWrite);
        WriteRawInt32(buffer, version);
        TBatchProcessItem back;
        back.SetStreamBytes(changed);
        // The version read is not carried over: an item read from a stream that starts with -7
        // writes the same bytes as the source item.
        EXPECT_EQ(back.StreamBytes(), bytes) << version;
        EXPECT_EQ(back.GetNumCopies(), 3);
        EXPECT_EQ(back.saveLayoutDirSkel().fileNameSkel, QStringLiteral("run#.cqy"));
        EXPECT_EQ(back.pptDirSkel().outputDir, QStringLiteral("/out/slides"));
        EXPECT_EQ(back.FormsToIterateOn, it_Selected);
        EXPECT_EQ(back.SkelStart, 5);
        // The presentation's page choice is not stored.
        EXPECT_EQ(back.pptConvertSettings().pageChoice, TPptConvertSettings::pcAllPages);
        EXPECT_TRUE(back.pptConvertSettings().useBackground);
    }
}

TEST(BatchSettings, DamagedStreamsRaiseAndUnknownEnumerationValuesAreRefused)
{
    TBatchProcessItem item;
    QByteArray bytes = item.StreamBytes();
    // Half of the bytes leaves the version whole and breaks off somewhere in the fields, while the
    // three-byte stream below ends inside the version itself.
    const QByteArray truncated = bytes.left(bytes.size() / 2);
    TBatchProcessItem back;
    EXPECT_THROW(back.SetStreamBytes(truncated), Exception);
    EXPECT_THROW(back.SetStreamBytes(QByteArray("\x02\0\0", 3)), Exception);
    QByteArray badIdent = bytes;
    // The new identifier is as long as the old one, so the layout of the stream stays intact and
    // only the lookup of the name can fail.
    badIdent.replace("it_All", "it_Any");
    EXPECT_THROW(back.SetStreamBytes(badIdent), Exception);
}

TEST(BatchSettings, AssignCopiesAllAndRefusesOtherClasses)
{
    TBatchProcessItem source;
    ChangeEverything(source);
    // The page range and the print job info are not part of the stream, so equal bytes would not
    // reveal that Assign had dropped them. They need checks of their own.
    source.pptConvertSettings().fromPage = 2;
    source.printJobInfo().LastPage = 6;
    TBatchProcessItem copy;
    copy.Assign(source);
    EXPECT_EQ(copy.StreamBytes(), source.StreamBytes());
    EXPECT_EQ(copy.pptConvertSettings().fromPage, 2);
    EXPECT_EQ(copy.printJobInfo().LastPage, 6);

    // Assign accepts this object at compile time; the mismatch of classes is found only at run
    // time and raised with the name of the target class.
    TBatchDirFileSkel other;
    try {
        copy.Assign(other);
        // FAIL records the failure and returns from the test, so a missing exception cannot be
        // mistaken for the expected one.
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid parameter passed to TBatchProcessItem.assign"));
    }
}

TEST(BatchSettings, UndoPutsTheSettingsBack)
{
    TBatchProcessItem layoutSettings;
    // A value other than the default 1, so an undo that merely reset the item to its defaults
    // would be noticed.
    layoutSettings.numIter = 4;
    const QByteArray before = layoutSettings.StreamBytes();
    // The old state is taken in the constructor, so the undo object has to be created before the
    // first change. Undo() writes into this same item, which must therefore still exist when it is
    // called.
    TUndoBatchProcessItemChange undo(layoutSettings);
    EXPECT_EQ(undo.Caption, QStringLiteral("Batch process configuration change"));
    ChangeEverything(layoutSettings);
    // This field is outside the stream, so its return to 0 shows that undo restores more than the
    // streamed values.
    layoutSettings.pptConvertSettings().toPage = 9;
    undo.Undo();
    EXPECT_EQ(layoutSettings.StreamBytes(), before);
    EXPECT_EQ(layoutSettings.pptConvertSettings().toPage, 0);
}

// SetDefaults resets the options but leaves the target file alone. The options start from the
// opposite of their defaults, so a reset that skips one is seen.
TEST(BatchSettings, PresentationSettingsDefaultsKeepTheFileName)
{
    TPptConvertSettings settings;
    settings.fileName = QStringLiteral("/out/a.pptx");
    settings.pageChoice = TPptConvertSettings::pcCurrentPage;
    settings.openAfterSave = true;
    settings.useBackground = false;
    settings.SetDefaults();
    EXPECT_EQ(settings.fileName, QStringLiteral("/out/a.pptx"));
    EXPECT_EQ(settings.pageChoice, TPptConvertSettings::pcAllPages);
    EXPECT_TRUE(settings.useBackground);
    EXPECT_FALSE(settings.openAfterSave);
}

// ---- Validate --------------------------------------------------------------------------------

namespace
{
// One row of the table below: set prepares a new item, then Validate must return passes and, when
// it refuses, give exactly this message.
struct ValidateCase
{
    const char *name;
    // Gets the item and the path of the temporary folder; rows that need no existing folder ignore
    // the second argument.
    std::function<void(TBatchProcessItem &, const QString &folder)> set;
    bool passes;
    // Compared only when passes is false, so rows that pass leave it empty.
    QString message; // "%1" stands for the test folder
};
} // namespace

TEST(BatchSettings, ValidateStopsAtTheFirstFailingCheck)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    const QString tmpl = QDir(folder).filePath(QStringLiteral("template.xltx"));
    {
        // The inner block closes the file before the rows run. An empty file is enough, as the
        // report rows only need the template to exist.
        QFile file(tmpl);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Builds the setter for a layout row. The skeleton is captured by value because the setter
    // runs later, in the loop, when the temporary string passed here is gone. "run#.cqy" passes,
    // "run.cqy" has no place for the number, and "run#?.cqy" has one but holds a character not
    // accepted in a file name.
    const auto layoutSkel = [](const QString &skel) {
        return [skel](TBatchProcessItem &item, const QString &f) {
            item.Savelayout = true;
            item.saveLayoutDirSkel().outputDir = f;
            item.saveLayoutDirSkel().fileNameSkel = skel;
        };
    };
    // Fills in a report up to the workbook name: column mode off, an existing template and a
    // folder. Used alone it fails on the empty workbook name; other rows add their own change on
    // top.
    const auto report = [tmpl](TBatchProcessItem &item, const QString &f) {
        item.TrackStatsExcelColumn = false;
        item.RepTemplateFile = tmpl;
        item.RepOutputDir = f;
    };
    // The first row shows that an untouched item passes, so in the other rows the outcome comes
    // from what the row itself sets.
    const QList<ValidateCase> cases = {
        {"defaults pass", [](TBatchProcessItem &, const QString &) {}, true, {}},
        {"SkelStart 0 first, with printing off",
         [](TBatchProcessItem &item, const QString &) {
             item.SkelStart = 0;
             item.DoPrint = false;
             item.Savelayout = true; // would fail too, but is not looked at
         },
         false, QStringLiteral("Starting Skeleton count must be greater than zero")},
        {"no copies when printing",
         [](TBatchProcessItem &item, const QString &) { item.SetNumCopies(0); }, false,
         QStringLiteral("You must print at least one copy.")},
        {"no copies without printing",
         [](TBatchProcessItem &item, const QString &) {
             // Zero copies are refused only while printing is on; the row above has the same count
             // with DoPrint left true.
             item.SetNumCopies(0);
             item.DoPrint = false;
         },
         true, {}},
        {"layout run#.cqy", layoutSkel(QStringLiteral("run#.cqy")), true, {}},
        {"layout run.cqy", layoutSkel(QStringLiteral("run.cqy")), false,
         QStringLiteral("The file skeleton needs a # to denote where the iteration number will appear")},
        {"layout run#?.cqy", layoutSkel(QStringLiteral("run#?.cqy")), false,
         QStringLiteral("The current file skeleton will not generate a valid file name")},
        {"layout without folder",
         [](TBatchProcessItem &item, const QString &) { item.Savelayout = true; }, false,
         QStringLiteral("Please specify an output directory for the layout")},
        {"presentation without skeleton",
         [](TBatchProcessItem &item, const QString &f) {
             item.convertToPpt = true;
             // With the folder given, the empty skeleton is what gets reported.
             item.pptDirSkel().outputDir = f;
         },
         false, QStringLiteral("Please specify an output file skeleton for the Powerpoint presentation.")},
        {"text file without name",
         [](TBatchProcessItem &item, const QString &) { item.trackStatsText = true; }, false,
         QStringLiteral("Please specify a text file name.")},
        {"text file not usable",
         [](TBatchProcessItem &item, const QString &f) {
             item.trackStatsText = true;
             item.TrackStatsTextFile = f + QStringLiteral("/a?.txt");
         },
         false, QStringLiteral("The text file \"%1/a?.txt\" cannot be created.  Please choose another filename.")},
        {"tracking off checks no text file",
         [](TBatchProcessItem &item, const QString &) {
             // The same empty file name is refused two rows above. Here it passes, because
             // TrackBatchItems switches off the checks on tracking output.
             item.trackStatsText = true;
             item.TrackBatchItems = false;
         },
         true, {}},
        {"column mode checks no report field",
         [](TBatchProcessItem &item, const QString &) { item.RepTemplateFile = QStringLiteral("/no/such.xltx"); },
         true, {}},
        {"report template missing",
         [](TBatchProcessItem &item, const QString &) {
             // The row above uses the same path and passes, since the report fields are looked at
             // only when column mode is off.
             item.TrackStatsExcelColumn = false;
             item.RepTemplateFile = QStringLiteral("/no/such.xltx");
         },
         false, QStringLiteral("The template file \"/no/such.xltx\" does not exist.")},
        {"report without workbook name", report, false, QStringLiteral("Please enter a filename for the workbook.")},
        {"report per iteration without skeleton",
         [report](TBatchProcessItem &item, const QString &f) {
             report(item, f);
             // One workbook per iteration needs a skeleton in place of a fixed name, so the
             // message differs from that of the plain report row.
             item.RepUseNewWorksheet = false;
         },
         false, QStringLiteral("Please enter a filename skeleton for the workbook.")},
        {"report workbook name not usable",
         [report](TBatchProcessItem &item, const QString &f) {
             report(item, f);
             item.RepWorkbookName = QStringLiteral("b*.xlsx");
         },
         false,
         QStringLiteral("%1/b*.xlsx will not produce a valid file name. Please change the directory or the file name.")},
    };
    for (const ValidateCase &c : cases) {
        // A new item for each row keeps changes from leaking into the next one, including those
        // Validate itself makes to the report folder.
        TBatchProcessItem item;
        c.set(item, folder);
        QString message;
        EXPECT_EQ(item.Validate(message), c.passes) << c.name;
        if (!c.passes) {
            // The folder is filled in only where the text has a place for it, as QString::arg
            // prints a warning when it finds none.
            EXPECT_EQ(message, c.message.contains(QStringLiteral("%1")) ? c.message.arg(folder) : c.message) << c.name;
        }
    }
}

// Validate is not a pure check: it rewrites RepOutputDir in the item it is given. A caller that
// compares or streams the item afterwards sees the changed folder.
TEST(BatchSettings, ValidatingAReportGivesItsFolderATrailingSeparator)
{
    QTemporaryDir dir;
    const QString tmpl = QDir(dir.path()).filePath(QStringLiteral("t.xltx"));
    QFile file(tmpl);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TBatchProcessItem item;
    item.TrackStatsExcelColumn = false;
    item.RepTemplateFile = tmpl;
    item.RepOutputDir = dir.path() + QStringLiteral("/out");
    QString message;
    EXPECT_FALSE(item.Validate(message)); // no workbook name: the folder step was reached
    EXPECT_EQ(item.RepOutputDir, dir.path() + QStringLiteral("/out/"));
    item.RepWorkbookName = QStringLiteral("book.xlsx");
    ASSERT_TRUE(QDir().mkpath(item.RepOutputDir)); // the check itself leaves no folder behind
    EXPECT_TRUE(item.Validate(message)) << message.toStdString();
    EXPECT_EQ(item.RepOutputDir, dir.path() + QStringLiteral("/out/")); // no second separator
}
