/*
 * Checks how a compensation set travels through the CQC_ keywords of an FCS data file, in both
 * directions. SmallFile builds a one-event data file with chosen keywords, FillThree gives a set
 * known contents, and the tests then store or load and compare. CQC_VER marks that a set is
 * present, CQC_NUM gives the number of terms, and each term has its own numbered keywords for
 * target, source, flag and factor. Loading reports trouble through the notifier, so tests that
 * count messages create a RecordingNotifier before they load.
 */
#include "analysis/compensation/compensation.h"
#include "compensation_test_support.h"
#include "support/recording_notifier.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace comp_test;

namespace
{

std::unique_ptr<Tfcs> SmallFile(const std::vector<std::pair<QString, QString>> &keywords = {})
{
    FcsFixtureBuilder builder;
    builder.Parameter(16, "1024").Parameter(16, "1024").Parameter(16, "1024");
    for (const auto &[name, value] : keywords)
        builder.Keyword(name, value);
    return LoadFcs(builder.Events({{1, 2, 3}}).Build());
}

// The second term is inactive, so both flag values get written. The first factor has more than
// five decimals, so rounding shows: 0.1234567 is stored as 0.12346.
void FillThree(tCompensation &set)
{
    set.SetDesc("Three colours");
    set.SetRandomVal(2);
    set.SetItem(TTargetParm(2), TSourceParm(1), 0.1234567, true);
    set.SetItem(TTargetParm(3), TSourceParm(2), -0.05, false);
    set.SetItem(TTargetParm(1), TSourceParm(3), 0.003, true);
}

// Restores the default locale however the test ends.
struct LocaleScope
{
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST(CompensationKeywords, WritesTheKeywordsInTheirFormats)
{
    // German uses a decimal comma, so the points expected below show that storing ignores the
    // default locale.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    auto fcs = SmallFile();
    tCompensation set;
    FillThree(set);
    EXPECT_FALSE(tCompensation::fcsHasComp(fcs.get()));
    set.StoreInFcsKeywords(fcs.get());
    EXPECT_TRUE(tCompensation::fcsHasComp(fcs.get()));
    // Terms are numbered from 0 in the keyword names, while the parameter numbers in their values
    // count from 1.
    const std::pair<const char *, const char *> expected[] = {
        {"CQC_VER", "2"},          {"CQC_NUM", "3"},          {"CQC_DESC", "Three colours"},
        {"CQC_RAND", "2.0"},       {"CQC_0TRG", "2"},         {"CQC_0SRC", "1"},
        {"CQC_0ACT", "True"},      {"CQC_0SPERC", "0.12346"}, {"CQC_1ACT", "False"},
        {"CQC_1SPERC", "-0.05"},   {"CQC_2SPERC", "0.003"},
    };
    for (const auto &[name, value] : expected)
        EXPECT_EQ(fcs->GetKeywordValue(name), value) << name;
}

TEST(CompensationKeywords, RoundTrip)
{
    auto fcs = SmallFile();
    tCompensation set;
    FillThree(set);
    // SetItem finds the existing pair and replaces its factor, so the set still has three terms.
    // Without this line the stored 0.12346 would be compared with 0.1234567 and SameAs would fail.
    set.SetItem(TTargetParm(2), TSourceParm(1), 0.12346, true); // what five decimals keep
    set.StoreInFcsKeywords(fcs.get());
    tCompensation read;
    read.LoadFromFcsKeywords(fcs.get());
    EXPECT_TRUE(read.SameAs(set));
}

// A file written where the decimal separator is a comma keeps its compensation here.
TEST(CompensationKeywords, ReadsCommaDecimals)
{
    RecordingNotifier notifier;
    auto fcs = SmallFile({{"CQC_VER", "2"}, {"CQC_NUM", "1"}, {"CQC_DESC", "Komma"}, {"CQC_RAND", "1,5"},
                          {"CQC_0TRG", "2"}, {"CQC_0SRC", "1"}, {"CQC_0ACT", "true"}, {"CQC_0SPERC", "0,125"}});
    tCompensation set;
    set.LoadFromFcsKeywords(fcs.get());
    EXPECT_EQ(set.RandomVal(), 1.5);
    EXPECT_EQ(set.Desc(), "Komma");
    ASSERT_EQ(set.CompColl().Count(), 1);
    // The record lists the source before the target, the other way round from SetItem.
    EXPECT_EQ(set.GetItemRec(0), (tCompensationItemRec{1, 2, true, 0.125}));
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST(CompensationKeywords, AShorterSetLeavesOldItemKeywordsThatReadersIgnore)
{
    auto fcs = SmallFile();
    tCompensation five;
    for (int t = 1; t <= 5; ++t)
        five.SetItem(TTargetParm(t), TSourceParm(t + 1), 0.01 * t, true);
    five.StoreInFcsKeywords(fcs.get());
    tCompensation three;
    FillThree(three);
    // This store sets CQC_NUM to 3 and rewrites terms 0 to 2, so terms 3 and 4 of the first set
    // stay in the file. The count is what keeps a reader from taking them up.
    three.StoreInFcsKeywords(fcs.get());
    EXPECT_EQ(fcs->GetKeywordValue("CQC_4TRG"), "5");
    tCompensation read;
    read.LoadFromFcsKeywords(fcs.get());
    EXPECT_EQ(read.CompColl().Count(), 3);
}

TEST(CompensationKeywords, AnItemThatCannotBeReadIsSkippedAndReported)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<QString, QString>> broken;
    };
    const Case cases[] = {
        {"missing source", {{"CQC_1TRG", "3"}, {"CQC_1ACT", "True"}, {"CQC_1SPERC", "0.2"}}},
        {"bad factor", {{"CQC_1TRG", "3"}, {"CQC_1SRC", "1"}, {"CQC_1ACT", "True"}, {"CQC_1SPERC", "x"}}},
        {"bad flag", {{"CQC_1TRG", "3"}, {"CQC_1SRC", "1"}, {"CQC_1ACT", "maybe"}, {"CQC_1SPERC", "0.2"}}},
    };
    for (const Case &c : cases) {
        // Terms 0 and 2 are complete and give their flags as 1 and 0, which read like True and
        // False. Term 1 is filled in from the case, so exactly one of the three fails.
        std::vector<std::pair<QString, QString>> keywords{
            {"CQC_VER", "2"},    {"CQC_NUM", "3"},    {"CQC_RAND", "0.0"},   {"CQC_0TRG", "2"},
            {"CQC_0SRC", "1"},   {"CQC_0ACT", "1"},   {"CQC_0SPERC", "0.1"}, {"CQC_2TRG", "1"},
            {"CQC_2SRC", "3"},   {"CQC_2ACT", "0"},   {"CQC_2SPERC", "0.3"}};
        keywords.insert(keywords.end(), c.broken.begin(), c.broken.end());
        auto fcs = SmallFile(keywords);
        RecordingNotifier notifier;
        tCompensation set;
        set.LoadFromFcsKeywords(fcs.get());
        ASSERT_EQ(set.CompColl().Count(), 2) << c.name;
        EXPECT_EQ(set.GetItemRec(0), (tCompensationItemRec{1, 2, true, 0.1})) << c.name;
        // The term numbered 2 in the file moves up to index 1, because a skipped term leaves no
        // gap.
        EXPECT_EQ(set.GetItemRec(1), (tCompensationItemRec{3, 1, false, 0.3})) << c.name;
        ASSERT_EQ(notifier.messages.size(), 1) << c.name;
        EXPECT_TRUE(notifier.messages[0].text.contains("1 of the 3 compensation terms")) << c.name;
    }
}

TEST(CompensationKeywords, UnreadableRandOrNumClearsTheItemsAndKeepsTheRest)
{
    for (const auto &[rand, num] : {std::pair<QString, QString>{"abc", "1"}, {"1.0", "many"}}) {
        auto fcs = SmallFile({{"CQC_VER", "2"}, {"CQC_NUM", num}, {"CQC_DESC", "New"}, {"CQC_RAND", rand},
                              {"CQC_0TRG", "2"}, {"CQC_0SRC", "1"}, {"CQC_0ACT", "1"}, {"CQC_0SPERC", "0.1"}});
        RecordingNotifier notifier;
        tCompensation set;
        FillThree(set);
        set.LoadFromFcsKeywords(fcs.get());
        EXPECT_EQ(set.CompColl().Count(), 0);
        EXPECT_EQ(set.RandomVal(), 2.0);
        // CQC_DESC holds "New", yet the old text stays. When either number is unreadable, neither
        // is RandomVal taken over, not even in the second case, where CQC_RAND alone would read as
        // 1.0.
        EXPECT_EQ(set.Desc(), "Three colours");
        EXPECT_EQ(notifier.messages.size(), 1);
    }
}

TEST(CompensationKeywords, WithoutVersionNothingChanges)
{
    auto fcs = SmallFile({{"CQC_NUM", "1"}, {"CQC_0TRG", "2"}});
    tCompensation set;
    FillThree(set);
    const uint64_t stamp = set.Stamp();
    set.LoadFromFcsKeywords(fcs.get());
    EXPECT_EQ(set.CompColl().Count(), 3);
    // The stamp must stay too, since a data file recomputes its compensated values when it
    // changes.
    EXPECT_EQ(set.Stamp(), stamp);
}

// A claimed count far beyond the keywords present costs nothing and reads what is there.
TEST(CompensationKeywords, HugeCountReadsOnlyThePresentItems)
{
    // Only term 5 is present, so it ends up at index 0, and the absent ones together give a single
    // message.
    auto fcs = SmallFile({{"CQC_VER", "2"}, {"CQC_NUM", "2147483647"}, {"CQC_RAND", "0"}, {"CQC_5TRG", "2"},
                          {"CQC_5SRC", "1"}, {"CQC_5ACT", "True"}, {"CQC_5SPERC", "0.25"}});
    RecordingNotifier notifier;
    tCompensation set;
    set.LoadFromFcsKeywords(fcs.get());
    ASSERT_EQ(set.CompColl().Count(), 1);
    EXPECT_EQ(set.GetItemRec(0).SubPerc, 0.25);
    EXPECT_EQ(notifier.messages.size(), 1);
}

TEST(CompensationKeywords, NoDataFileRaises)
{
    tCompensation set;
    // FAIL returns from the enclosing function, so here it ends only the lambda and the remaining
    // calls are still checked. Storing and loading must raise the same text as fcsHasComp.
    const auto check = [](const std::function<void()> &call) {
        try {
            call();
            FAIL() << "no exception";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), "Invalid FCs passed to tCompensation.fcsHasComp");
        }
    };
    check([] { tCompensation::fcsHasComp(nullptr); });
    check([&] { set.StoreInFcsKeywords(nullptr); });
    check([&] { set.LoadFromFcsKeywords(nullptr); });
}
