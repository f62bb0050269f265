/*
 * Checks that option records survive being written to and read from a byte stream. The usual path
 * is to change a record, write it with WriteRecordStream, read the bytes into a new record and
 * compare the property dumps. Streams with unknown names, of another class or cut short must
 * raise. The news settings get tests of their own for hosts, groups and articles, since they are
 * nested inside a record and take their default server and group from the application settings.
 */
#include "foundation/options/display_stats_options.h"
#include "foundation/options/hist_stats_options.h"
#include "foundation/options/news_options.h"
#include "foundation/options/option_stream.h"
#include "foundation/options/printer_options.h"
#include "foundation/options/save_layout_options.h"
#include "foundation/options/startup_options.h"
#include "foundation/options/twod_stats_options.h"
#include "platform/streaming/component_stream.h"
#include "support/property_dump.h"
#include "support/property_mutator.h"
#include "support/scoped_test_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The record read into is never prepared, so the changed values can only arrive through the bytes.
// A failed ASSERT leaves just this helper, and the caller goes on with the next record type.
template <class T>
void ExpectRoundTrip(const std::function<void(T &)> &prepare)
{
    T saved;
    prepare(saved);
    const QByteArray bytes = WriteRecordStream(saved, QStringLiteral("Options1"));
    ASSERT_TRUE(bytes.startsWith("TPF0"));
    T read;
    ReadRecordStream(bytes, read);
    EXPECT_EQ(TPropertyDump::Of(read), TPropertyDump::Of(saved)) << saved.ClassName().toStdString();
}

// Wraps the mutator in a function with the signature that ExpectRoundTrip takes as its preparation
// step.
template <class T>
void Mutated(T &r)
{
    TPropertyMutator::Apply(r);
}

TEST(OptionStream, EveryRecordReadsBackAsSaved)
{
    ExpectRoundTrip<tDefaultSizeOptions>(Mutated<tDefaultSizeOptions>);
    ExpectRoundTrip<TStartupOptions>(Mutated<TStartupOptions>);
    ExpectRoundTrip<THistStatsOptions>(Mutated<THistStatsOptions>);
    ExpectRoundTrip<T2DStatsOptions>(Mutated<T2DStatsOptions>);
    ExpectRoundTrip<tDisplayStatsOptions>(Mutated<tDisplayStatsOptions>);
    ExpectRoundTrip<tSaveLayoutOptions>(Mutated<tSaveLayoutOptions>);
    ExpectRoundTrip<tSaveLayoutOptionsWrapper>(Mutated<tSaveLayoutOptionsWrapper>);
    ExpectRoundTrip<TPrinterOptionsV2>(Mutated<TPrinterOptionsV2>);
}

TEST(OptionStream, ValuesEqualToTheCreationValuesAreWrittenToo)
{
    // A zero margin and an empty layout name are values like any other: leaving them out
    // would read them back as the creation values 0.5 and whatever a new record holds.
    TPrinterOptionsV2 p;
    p.margintop = 0;
    const QByteArray bytes = WriteRecordStream(p, {});
    EXPECT_TRUE(bytes.contains("margintop"));
    TPrinterOptionsV2 read;
    ReadRecordStream(bytes, read);
    EXPECT_EQ(read.margintop, 0.0f);

    tSaveLayoutOptions s; // all off as created
    EXPECT_TRUE(WriteRecordStream(s, {}).contains("SaveItems"));
}

TEST(OptionStream, NewsSettingsTravelAsTheirOwnStreamInTheBinaryExtra)
{
    tNewsOptions options;
    options.SetDefaults();
    // This is a reference into the options, so the changes below end up in the record that is
    // written.
    tEZNews &news = options.EZNews();
    news.UserEmail = "user@example.org";
    tNewsGroup *group = news.CurrentGroup();
    ASSERT_NE(group, nullptr);
    tArticleHeader &h = group->ArticleHeaders.Add();
    h.Index = 17;
    h.Subject = "Compensation of 12 colours";
    h.Date = 46000.25;
    h.Status = as_read;
    h.MessageID = "abc@host";
    group->LastArticleID = 17;
    // The article is chosen by number, so its header has to be in the group already; an unknown
    // number leaves no current article.
    group->SetCurrentArticleByNumber(17);
    news.WarnBeforePosting = false;

    const QByteArray bytes = WriteRecordStream(options, {});
    tNewsOptions read;
    ReadRecordStream(bytes, read);
    // The dumps match although WarnBeforePosting is false on one side and true on the other, so
    // that flag is not among the dumped properties.
    EXPECT_EQ(TPropertyDump::Of(read.EZNews()), TPropertyDump::Of(news));
    ASSERT_NE(read.EZNews().CurrentGroup(), nullptr);
    EXPECT_EQ(read.EZNews().CurrentGroup()->Name, tNewsOptions::kDefaultGroup);
    EXPECT_EQ(read.EZNews().CurrentGroup()->CurrentArticleNumber(), 17);
    EXPECT_FLOAT_EQ(read.EZNews().UpdateInterval(), 5.0f);
    EXPECT_TRUE(read.EZNews().WarnBeforePosting) << "the warning is back at every start";
}

TEST(OptionStream, PropertiesOfANewerVersionMakeTheStreamUnreadable)
{
    TPrinterOptionsV2 p;
    QByteArray bytes = WriteRecordStream(p, {});
    // Rename a property to one this version does not know (same length keeps the framing).
    bytes.replace("incheshigh", "inchesdeep");
    TPrinterOptionsV2 read;
    try {
        ReadRecordStream(bytes, read);
        FAIL() << "no exception";
    } catch (const EOptionRead &e) {
        EXPECT_TRUE(e.Message().contains("inchesdeep")) << e.Message().toStdString();
    }

    // Enumeration values are stored by name. The replacement has the same length, so the stream
    // stays well formed and only the lookup of the name can fail.
    QByteArray wrongIdent = WriteRecordStream(*std::make_unique<TStartupOptions>(), {});
    wrongIdent.replace("sc_New", "sc_Xyz");
    TStartupOptions s;
    EXPECT_THROW(ReadRecordStream(wrongIdent, s), EOptionRead);
}

TEST(OptionStream, AStreamOfAnotherClassOrACutStreamIsRefused)
{
    TPrinterOptionsV2 p;
    const QByteArray bytes = WriteRecordStream(p, {});
    TStartupOptions other;
    // The bytes were written from a printer record, and reading them into a startup record must
    // raise instead of skipping what does not fit.
    EXPECT_THROW(ReadRecordStream(bytes, other), Exception);
    // Tries each length from 0 to one byte short of the whole stream, with a new record each time
    // so that no earlier attempt can affect the result.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        TPrinterOptionsV2 read;
        EXPECT_THROW(ReadRecordStream(bytes.left(cut), read), Exception) << cut;
    }
}

TEST(NewsSettings, HostsGroupsAndArticles)
{
    tEZNews news;
    EXPECT_EQ(news.CurrentHost(), nullptr);
    // A group belongs to the current host, and there is none yet.
    EXPECT_THROW(news.SetCurrentGroup("g"), Exception);
    EXPECT_EQ(news.AddHost("News.Example", false), 0);
    // Host names are compared without regard to case, but the spelling given first is kept, as the
    // group's Host shows further down.
    EXPECT_EQ(news.IndexOfHost("news.example"), 0);
    EXPECT_TRUE(news.SetCurrentHostByName("NEWS.EXAMPLE"));
    ASSERT_NE(news.CurrentHost(), nullptr);
    // An unknown host is reported by the return value, whereas an unknown group name raises an
    // exception below.
    EXPECT_FALSE(news.SetCurrentHostByName("other"));
    news.SetCurrentGroup("comp.cyto");
    news.SetCurrentGroup("COMP.CYTO"); // present already: no second group
    ASSERT_EQ(news.CurrentHost()->NewsGroupColl.Count(), 1);
    tNewsGroup &g = news.CurrentHost()->NewsGroupColl.Items(0);
    EXPECT_EQ(g.Host, "News.Example");
    EXPECT_EQ(g.LastArticleID, -1);
    EXPECT_EQ(g.NewArticleChunk, 10);

    tArticleHeaderColl fetched;
    fetched.Add().Index = 3;
    fetched.Add().Index = 5;
    g.MergeHeaders(fetched);
    // The last article number follows the merged headers, here 3 and 5.
    EXPECT_EQ(g.LastArticleID, 5);
    g.MergeHeaders(tArticleHeaderColl());
    EXPECT_EQ(g.LastArticleID, 5) << "an empty chunk leaves the last number";
    // Number 4 lies within the range seen but has no header, so no article becomes current.
    g.SetCurrentArticleByNumber(4);
    EXPECT_EQ(g.CurrentArticle(), nullptr);
    // This header is not part of the group's collection, so it may not become current; the same
    // rule applies to a foreign host below.
    tArticleHeader stranger;
    EXPECT_THROW(g.SetCurrentArticle(&stranger), Exception);
    EXPECT_THROW(news.CurrentHost()->SetCurrentGroupByName("nope"), Exception);

    tNewsHost otherHost;
    EXPECT_THROW(news.SetCurrentHost(&otherHost), Exception);

    news.SetUpdateInterval(0.5f);
    // The interval is set in minutes: 0.5 * 60000 gives 30000 milliseconds. Zero stays zero.
    EXPECT_EQ(news.UpdateIntervalMs(), 30000);
    news.SetUpdateInterval(0);
    EXPECT_EQ(news.UpdateIntervalMs(), 0);

    tEZNews copy;
    copy.Assign(news);
    EXPECT_EQ(TPropertyDump::Of(copy), TPropertyDump::Of(news));
    EXPECT_EQ(copy.CurrentGroup()->Name, "comp.cyto");
}

} // namespace

namespace {

TEST(NewsOptions, DefaultServerAndGroupComeFromTheSettings)
{
    tNewsOptions plain;
    plain.SetDefaults();
    EXPECT_EQ(plain.EZNews().CurrentHost()->Name, tNewsOptions::kDefaultServer);

    Settings settings;
    settings.WriteString("news", "server", "news.local");
    settings.WriteString("news", "group", "local.cytometry");
    // SetDefaults is not given this Settings object, so the values are flushed before it looks
    // them up.
    settings.Flush();
    tNewsOptions moved;
    moved.SetDefaults();
    EXPECT_EQ(moved.EZNews().CurrentHost()->Name, "news.local");
    EXPECT_EQ(moved.EZNews().CurrentGroup()->Name, "local.cytometry");
    // Removes both entries so that records created later get the built-in server and group again.
    settings.DeleteValue("news", "server");
    settings.DeleteValue("news", "group");
    settings.Flush();
}

} // namespace

#include "foundation/options/text_box_options.h"

namespace {

TEST(OptionStream, TextBoxBackgroundTravelsWithTheRecord)
{
    tTextBoxOptions saved;
    saved.SetDefaults();
    saved.Backround.Style = br_gradient;
    saved.Backround.Gradient = TGradientRecord{0x112233, 0x445566, 2};
    saved.DefaultFont.SetStyle(fsBold, true);
    const QByteArray bytes = WriteRecordStream(saved, {});
    EXPECT_TRUE(bytes.contains("Backround.ColorGrad"));
    tTextBoxOptions read;
    ReadRecordStream(bytes, read);
    EXPECT_EQ(TPropertyDump::Of(read), TPropertyDump::Of(saved));
    // Compares the background directly as well, so the test does not depend on the dump alone.
    EXPECT_TRUE(read.Backround == saved.Backround);
    EXPECT_TRUE(read.DefaultFont.HasStyle(fsBold));
}

} // namespace
