/*
 * Checks the options object of a user: its values when new and after SetDefaults, its copying, and
 * its storage in a compound file. Whole objects are compared as property dumps, lists of
 * path=value lines, so an option lost on the way shows as a differing line. File tests share a
 * temporary folder and a notifier that records messages, which lets them check what the user is
 * told. Load works on the object's own FileName and recovers from damage with a backup and
 * defaults, while LoadFromFile takes a path and leaves FileName alone. The last test covers how a
 * user name becomes a path.
 */
#include "pageobjects/useroptions/user_configuration_file.h"
#include "foundation/options/printer_options.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/storage/compound_document.h"
#include "support/property_dump.h"
#include "support/property_mutator.h"
#include "support/recording_notifier.h"
#include "support/scoped_test_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The list is taken by value, so the caller's dump stays whole. Callers include the equals sign in
// the prefix, which keeps a longer path that begins with the same letters.
QStringList WithoutLine(QStringList lines, const QString &prefix)
{
    lines.removeIf([&](const QString &l) { return l.startsWith(prefix); });
    return lines;
}

// The equals sign is part of the match, so "showman" cannot pick up a longer name. For the line
// "skipnum=1" the path has 7 characters and mid(8) gives "1". A path that is not in the dump
// yields "<missing>", so the comparison fails with a readable value.
QString Value(const QStringList &dump, const QString &path)
{
    for (const QString &l : dump)
        if (l.startsWith(path + '='))
            return l.mid(path.size() + 1);
    return QStringLiteral("<missing>");
}

// A user whose every option differs from a new user's.
void Customise(TUserOptions &o)
{
    o.SetDefaults();
    TPropertyMutator::Apply(o);
    // The news hosts, the group and the address are set by hand after the mutator, so the copy and
    // round trip tests have known names to look for.
    o.NewsOptions.EZNews().AddHost("news.example", true);
    o.NewsOptions.EZNews().SetCurrentGroup("cyto.users");
    o.SetUserEmail("someone@example.org");
    // This undoes what the mutator did to the 2D plot options, and the next line then gives their
    // absolute contour levels contents of their own.
    o.PlotOptionsFcs2D.SetDefaults();
    o.PlotOptionsFcs2D.contourLevelCollAbs.FillIncrements(100, 450);
}

TEST(UserOptions, NewAndDefaultValues)
{
    TUserOptions created;
    const QStringList c = TPropertyDump::Of(created);
    // These are constructor values, before any SetDefaults. Some differ from the second table:
    // scaletext is false here and true there, and skipnum goes from 0 to 1.
    const std::pair<const char *, const char *> createdValues[] = {
        {"showdots", "sdMan"}, {"showman", "5000"}, {"MaxUndoItems", "30"}, {"deriveTitlesFrom", "dptFcsFile"},
        {"scaletext", "false"}, {"skipnum", "0"}, {"SaveLayoutOptions.DoAutoSave", "false"},
        {"histStatsOptions.ShowMean", "true"}, {"twoDStatsOptions.DefaultSize.DefaultHeight", "2"}};
    for (const auto &[path, value] : createdValues)
        EXPECT_EQ(Value(c, path), value) << path;

    TUserOptions o;
    o.SetDefaults();
    const QStringList d = TPropertyDump::Of(o);
    // Dumped strings carry quotes and enumerated values do not, so an empty string is expected as
    // a pair of quotes.
    const std::pair<const char *, const char *> defaults[] = {
        {"DefaultCompensation", "dc_fcs_default"}, {"dropPlotOptions.openHist", "true"},
        {"startupOptions.choice", "sc_New"}, {"PlotOptions.headTitleOptions.text", "[$FIL]"},
        {"PlotOptionsFcs1D.resToDisp", "1024"}, {"PlotOptionsFcs2D.plotToCell", "2000"},
        {"PlotOptionsFcs2D.contourLevelCollPer", "count 8"}, {"showdots", "sdMan"}, {"showman", "5000"},
        {"scaletext", "true"}, {"gridsizetype", "stinches"}, {"gridspacing", "0.5"}, {"clipCopyMode", "pfBitmap"},
        {"datadirectory", "\"\""}, {"ShowDirectories", "false"}, {"mathrange", "true"}, {"sthovmakem0", "true"},
        {"copystatsheader", "true"}, {"alwaysopendlg", "false"}, {"skipnum", "1"},
        {"DisplayStatsOptions.statFont.Name", "\"arial\""}, {"incrementoverlays", "true"},
        {"PromptForDirtyFcsSave", "true"}, {"FileListDragAction", "fldPrompt"},
        {"SaveLayoutOptions.AutoSaveTime", "5"}, {"DefaultLayoutDir", "\"\""}, {"MaxUndoItems", "30"},
        {"UserName", "\"\""}, {"UserEmail", "\"\""}};
    for (const auto &[path, value] : defaults)
        EXPECT_EQ(Value(d, path), value) << path;
    EXPECT_FLOAT_EQ(o.NewsOptions.EZNews().UpdateInterval(), 5.0f);
    ASSERT_NE(o.NewsOptions.EZNews().CurrentGroup(), nullptr);
    EXPECT_EQ(o.NewsOptions.EZNews().CurrentHost()->Name, tNewsOptions::kDefaultServer);
}

// SetDefaults is not a full reset: the gate columns and the title source survive it. Whoever
// builds an expected default object must therefore start from the same earlier values, as
// ExpectDefaultsAfterDamage does.
TEST(UserOptions, SetDefaultsKeepsTheStatisticsColumnsAndTheTitleSource)
{
    TUserOptions o;
    o.histStatsOptions.SetShowGate(true);
    o.twoDStatsOptions.ShowGateStr = true;
    o.deriveTitlesFrom = dptSpecifiedText;
    o.SetDefaults();
    EXPECT_TRUE(o.histStatsOptions.ShowGate());
    EXPECT_TRUE(o.twoDStatsOptions.ShowGateStr);
    EXPECT_EQ(o.deriveTitlesFrom, dptSpecifiedText);
}

TEST(UserOptions, AssignCopiesAllButTheTitleSource)
{
    TUserOptions source;
    Customise(source);
    source.FileName = "/somewhere/a.fcg";
    TUserOptions target;
    // Set before the copy so that its survival can be seen; the dumps are compared without this
    // line because source and target may differ in it.
    target.deriveTitlesFrom = dptParamLabelSet;
    target.Assign(source);
    EXPECT_EQ(WithoutLine(TPropertyDump::Of(target), "deriveTitlesFrom="),
              WithoutLine(TPropertyDump::Of(source), "deriveTitlesFrom="));
    EXPECT_EQ(target.deriveTitlesFrom, dptParamLabelSet);
    // Assign carries the file name along, unlike LoadFromFile, which keeps the reader's own name.
    EXPECT_EQ(target.FileName, source.FileName);
    EXPECT_EQ(target.NewsOptions.EZNews().UserEmail, "someone@example.org");

    TPrinterOptionsV2 printer;
    // The catch is written out because the message is checked too. FAIL returns from the test, so
    // it does not end up in the handler.
    try {
        target.Assign(printer);
        FAIL();
    } catch (const EInvalidAssign &e) {
        EXPECT_EQ(e.Message(), "Invalid assign to tUserOptions");
    }
}

TEST(UserOptions, EmailGoesToTheNewsSettingsToo)
{
    TUserOptions o;
    o.SetUserEmail("a@b.c");
    EXPECT_EQ(o.NewsOptions.EZNews().UserEmail, "a@b.c");
}

class ConfigurationFile : public testing::Test
{
protected:
    QString Path(const QString &name) const { return dir.filePath(name); }
    // A file that cannot be opened reads as empty, so a missing backup fails the comparison with
    // its non-empty expected bytes.
    static QByteArray ReadAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file is closed when f goes out of scope, so the bytes are on disk before a test loads
    // them. A failed ASSERT leaves only this helper, not the test that called it.
    static void WriteAll(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Loads a damaged file into a customised object and follows the whole recovery: one message, a
    // backup with the same bytes, defaults in memory, and the same defaults written to the
    // original path. The caller must have written the damaged bytes to the file first, with no
    // messages recorded yet.
    void ExpectDefaultsAfterDamage(const QString &file, const QByteArray &damaged, const QString &message)
    {
        TUserOptions o;
        Customise(o);
        o.FileName = file;
        o.Load();
        ASSERT_EQ(notifier.messages.size(), 1) << "told once";
        // Only the beginning is compared, because the text goes on with the name of the backup.
        EXPECT_TRUE(notifier.messages[0].text.startsWith(message)) << notifier.messages[0].text.toStdString();
        EXPECT_EQ(ReadAll(file + ".bak"), damaged) << "the damaged file is kept";
        // SetDefaults keeps the statistics columns and the title source.
        TUserOptions defaults;
        Customise(defaults);
        defaults.SetDefaults();
        EXPECT_EQ(TPropertyDump::Of(o), TPropertyDump::Of(defaults));
        EXPECT_EQ(o.FileName, file);
        ASSERT_TRUE(CompoundDocument::IsCompoundFile(file)) << "the defaults are written back";
        TUserOptions reread;
        // LoadFromFile does not take over the title source, so it is set by hand or the dumps
        // would differ in that line.
        reread.deriveTitlesFrom = defaults.deriveTitlesFrom;
        reread.LoadFromFile(file);
        EXPECT_EQ(TPropertyDump::Of(reread), TPropertyDump::Of(defaults));
    }

    QTemporaryDir dir;
    RecordingNotifier notifier;
};

TEST_F(ConfigurationFile, RoundTripOfEveryOption)
{
    TUserOptions saved;
    Customise(saved);
    // The writer and the reader get different title sources, so taking the stored one over would
    // show.
    saved.deriveTitlesFrom = dptSpecifiedText;
    const QString file = Path("Default.fcg");
    saved.SaveToFile(file);

    TUserOptions read;
    read.FileName = "kept.fcg";
    read.deriveTitlesFrom = dptParamLabelSet;
    read.LoadFromFile(file);
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_EQ(WithoutLine(TPropertyDump::Of(read), "deriveTitlesFrom="),
              WithoutLine(TPropertyDump::Of(saved), "deriveTitlesFrom="));
    EXPECT_EQ(read.deriveTitlesFrom, dptParamLabelSet) << "not copied from what was read";
    EXPECT_EQ(read.FileName, "kept.fcg");
    EXPECT_EQ(read.NewsOptions.EZNews().CurrentGroup()->Name, "cyto.users");
}

TEST_F(ConfigurationFile, IsARealCompoundFileWithTheTwoStreams)
{
    TUserOptions o;
    o.SetDefaults();
    const QString file = Path("Default.fcg");
    o.SaveToFile(file);
    if (!QFile::exists("/usr/bin/python3"))
        GTEST_SKIP() << "python3 not installed";
    // The olefile module reads the file independently of the program's own compound file code. For
    // each entry the script prints path, type (1 for a storage, 2 for a stream), and for streams
    // the size and first four bytes.
    QProcess p;
    p.start("/usr/bin/python3",
            {"-c", "import olefile,sys\n"
                   "o=olefile.OleFileIO(sys.argv[1])\n"
                   "for e in sorted(o.listdir(streams=True, storages=True)):\n"
                   "  print('/'.join(e), o.get_type(e), o.get_size(e) if o.get_type(e)==2 else '',"
                   " o.openstream(e).read(4) if o.get_type(e)==2 else '')",
             file});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Only a missing module skips the test; any other failure of the script reaches the line count
    // below and fails there.
    if (out.isEmpty() && p.readAllStandardError().contains("No module named"))
        GTEST_SKIP() << "python3-olefile not installed";
    const QStringList lines = out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << out.toStdString();
    // The two trailing spaces come from the empty size and content that print adds for a storage.
    // Trimming the whole output does not touch them, as this is not the last line.
    EXPECT_EQ(lines[0], "User Configuration 1  ");
    EXPECT_TRUE(lines[1].startsWith("User Configuration/Main Options 2 ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith("b'TPF0'")) << lines[1].toStdString();
    // The version is stored as a four-byte little-endian integer with the value 2.
    EXPECT_EQ(lines[2], "User Configuration/Version 2 4 b'\\x02\\x00\\x00\\x00'");
}

TEST_F(ConfigurationFile, APlainTextFileIsKeptAndReplacedByTheDefaults)
{
    const QString file = Path("Text.fcg");
    const QByteArray text = "these are not options\n";
    WriteAll(file, text);
    ExpectDefaultsAfterDamage(file, text, file + " is not a valid user configuration file");
}

TEST_F(ConfigurationFile, ATruncatedFileIsKeptAndReplacedByTheDefaults)
{
    const QString file = Path("Cut.fcg");
    TUserOptions o;
    Customise(o);
    o.SaveToFile(file);
    // The first 1000 bytes keep the compound file's signature but not its whole contents, so
    // recognising the signature is not enough to accept the file.
    const QByteArray cut = ReadAll(file).left(1000);
    WriteAll(file, cut);
    ExpectDefaultsAfterDamage(file, cut, file + " is not a valid user configuration file");
}

TEST_F(ConfigurationFile, OptionsOfANewerVersionAreKeptAndReplacedByTheDefaults)
{
    const QString file = Path("Newer.fcg");
    TUserOptions o;
    o.SetDefaults();
    o.SaveToFile(file);
    CompoundDocument doc = CompoundDocument::Open(file);
    Storage &config = doc.Root().OpenStorage("User Configuration");
    QByteArray main = config.ReadStream("Main Options");
    // Both names have nine letters, so the length stored before the name still fits and only the
    // name itself is unknown to the reader.
    main.replace("scaletext", "scalefont"); // a property this version does not know
    config.WriteStream("Main Options", main);
    doc.Commit();
    const QByteArray damaged = ReadAll(file);
    // The container is intact here and the options inside fail, hence a different message than for
    // a file that is no compound file.
    ExpectDefaultsAfterDamage(file, damaged,
                              "Error occurred while loading the options. Default values will be restored.");
}

TEST_F(ConfigurationFile, EveryDamagedFileKeepsItsOwnBackup)
{
    const QString file = Path("User.fcg");
    WriteAll(file + ".3.bak", "a backup from long ago");
    // Each damaged file goes to the first name not taken; ".3.bak" was taken before.
    const char *const expected[] = {".bak", ".1.bak", ".2.bak", ".4.bak"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QByteArray damaged = "damaged options number " + QByteArray::number(i);
        // This overwrites the defaults that the previous round's Load wrote back, so each round
        // starts from a damaged file.
        WriteAll(file, damaged);
        notifier.messages.clear();
        TUserOptions o;
        o.FileName = file;
        o.Load();
        const QString backup = file + expected[i];
        EXPECT_EQ(ReadAll(backup), damaged);
        ASSERT_EQ(notifier.messages.size(), 1);
        EXPECT_TRUE(notifier.messages[0].text.endsWith("The unreadable file was kept as " + backup + "."))
            << notifier.messages[0].text.toStdString();
        EXPECT_TRUE(CompoundDocument::IsCompoundFile(file)) << "the defaults are written back";
    }
    // Read again after the last round, to show that no later backup replaced an earlier one.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ReadAll(file + expected[i]), "damaged options number " + QByteArray::number(i));
    EXPECT_EQ(ReadAll(file + ".3.bak"), "a backup from long ago");
}

TEST_F(ConfigurationFile, ACompoundFileOfAnotherKindChangesNothing)
{
    const QString file = Path("Other.fcg");
    CompoundDocument doc = CompoundDocument::Create(file);
    // A valid compound file without the "User Configuration" storage counts as holding no options:
    // no message, no reset and no backup.
    doc.Root().CreateStorage("Something Else").WriteStream("x", "y");
    doc.Commit();
    TUserOptions o;
    Customise(o);
    const QStringList before = TPropertyDump::Of(o);
    o.LoadFromFile(file);
    EXPECT_EQ(TPropertyDump::Of(o), before);
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_FALSE(QFile::exists(file + ".bak"));
}

TEST_F(ConfigurationFile, AMissingFileIsReportedAndChangesNothing)
{
    TUserOptions o;
    Customise(o);
    const QStringList before = TPropertyDump::Of(o);
    // Called directly, LoadFromFile reports the missing file but does not fall back to defaults.
    o.LoadFromFile(Path("none.fcg"));
    EXPECT_EQ(notifier.Texts(), QStringList{Path("none.fcg") + " is not a valid user configuration file"});
    EXPECT_EQ(TPropertyDump::Of(o), before);
}

TEST_F(ConfigurationFile, OpeningForANewUserWritesTheDefaults)
{
    // Neither folder level exists yet, so opening the configuration has to create both.
    const QString folder = Path("config/cytoquill");
    TUserOptions o;
    OpenUserConfiguration(o, "Default", folder);
    EXPECT_EQ(o.FileName, folder + "/Default.fcg");
    EXPECT_EQ(notifier.Texts(),
              QStringList{"Configuration file " + o.FileName + " does not exist. Recreating it with defaults..."});
    EXPECT_TRUE(CompoundDocument::IsCompoundFile(o.FileName));

    o.UserName = "Ann";
    o.Save();
    notifier.messages.clear();
    TUserOptions again;
    OpenUserConfiguration(again, "Default", folder);
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_EQ(again.UserName, "Ann");
}

TEST(UserConfigurationPath, NamesThatCannotBecomeFileNamesAreRefused)
{
    // Refused are an empty name, both kinds of slash, two dots in a row even inside a name
    // ("x..y"), and control characters, including 0x7F.
    for (const QString &bad : {QString(), QString("a/b"), QString("..\\x"), QString(".."), QString("x..y"),
                               QString("tab\there"), QString("nl\n"), QString(QChar(0x7F))}) {
        EXPECT_THROW(UserConfigurationPath(bad, "/tmp/cfg"), EInvalidUserName) << bad.toStdString();
    }
    // A single dot, a space and letters beyond ASCII are allowed and reach the file name
    // unchanged.
    EXPECT_EQ(UserConfigurationPath("Dr. Müller", "/tmp/cfg"), "/tmp/cfg/Dr. Müller.fcg");
    EXPECT_TRUE(UserConfigurationPath("Default").endsWith("/Default.fcg"));
    try {
        UserConfigurationPath("../etc/x");
        FAIL();
    } catch (const EInvalidUserName &e) {
        EXPECT_TRUE(e.Message().contains("../etc/x"));
    }
}

} // namespace
