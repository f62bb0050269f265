/*
 * Edits loaded and newly made FCS data in memory and checks that keywords, parameter list, raw
 * values, byte values and compensated values stay in agreement. An edit of one has to reach the
 * others: deleting a parameter renames keywords and drops a column, and changing an amplification
 * keyword changes a scale. Several tests also save the result and load it again, to show that the
 * edited state still makes a readable file. Parameter and event numbers start at 1 in GetValue and
 * the edit methods, but at 0 in Parameters.Get, GateValues.Get and GetCompValue.
 */
#include "fcs_writer_test_helpers.h"

#include "support/recording_notifier.h"

#include <QRegularExpression>

namespace {

// --- keywords -----------------------------------------------------------------------------

TEST(FcsKeywordEdit, SetReplaceAppendAndDelete)
{
    Tfcs fcs;
    LoadBytes(fcs, TwoParams().Keyword("OWN", "x").Build());
    fcs.SetKeywordValue("P1N", "FSC"); // no line "P1N": the "$P1N" line is used
    EXPECT_EQ(fcs.GetKeywordValue("$P1N"), "FSC");
    EXPECT_EQ(fcs.Keywords.filter("P1N=").size(), 1);
    fcs.SetKeywordValue("own", "y");
    EXPECT_TRUE(fcs.Keywords.contains("OWN=y")); // the line keeps its name
    fcs.SetKeywordValue("NEW", "1");
    EXPECT_EQ(fcs.Keywords.last(), "NEW=1");
    // An empty value removes the line. GetKeywordValue gives an empty text for a missing keyword
    // too, so the list itself is checked as well.
    fcs.SetKeywordValue("$P1N", "");
    EXPECT_EQ(fcs.GetKeywordValue("$P1N"), "");
    EXPECT_TRUE(fcs.Keywords.filter("$P1N").isEmpty());

    fcs.Keywords << "$DUP=1" << "$DUP=2" << "$DUP=3";
    // With false one line goes, found without regard to case, and the next duplicate becomes the
    // value. With true the name has to match with its "$", and both remaining lines go at once.
    fcs.DeleteKeyword("$dup", false);
    EXPECT_EQ(fcs.GetKeywordValue("$DUP"), "2");
    fcs.DeleteKeyword("DUP", true); // no "$" fallback
    EXPECT_EQ(fcs.GetKeywordValue("$DUP"), "2");
    fcs.DeleteKeyword("$DUP", true);
    EXPECT_EQ(fcs.GetKeywordValue("$DUP"), "");

    // The names are appended, one for each keyword line, and what the list already held stays in
    // front.
    QStringList names{"first"};
    fcs.GetKeywordNames(names);
    EXPECT_EQ(names.first(), "first");
    EXPECT_EQ(names.size(), fcs.Keywords.size() + 1);
    EXPECT_TRUE(names.contains("$TOT"));
}

TEST(FcsKeywordEdit, AmplificationChangeUpdatesScalesOfEveryParameterNumber)
{
    FcsFixtureBuilder builder;
    // Twelve parameters bring in two-digit numbers, where reading a single digit would take
    // "$P12E" for parameter 1.
    for (int n = 0; n < 12; ++n)
        builder.Parameter(16, "1024");
    Tfcs fcs;
    LoadBytes(fcs, builder.Events({std::vector<double>(12, 1.0)}).Build());
    ASSERT_EQ(fcs.GetParamScale(12), scl_lin);
    fcs.SetKeywordValue("$P12E", "4,1");
    EXPECT_EQ(fcs.GetParamScale(12), scl_log4);
    // Number 12 for GetParamScale is index 11 here; both views of the scale must change together.
    EXPECT_EQ(fcs.Parameters.Get(11)->Scale, scl_log4);
    fcs.SetKeywordValue("P11E", "3,1"); // without "$": the "$P11E" line
    EXPECT_EQ(fcs.GetParamScale(11), scl_log3);
    EXPECT_EQ(fcs.GetParamScale(1), scl_lin);
}

TEST(FcsKeywordEdit, ParamKeywordNames)
{
    struct Case
    {
        const char *name;
        int number;
        const char *suffix;
    };
    // A number of 0 marks a name that must be refused: no number, no suffix, number zero, a wrong
    // letter, or a number too large for 32 bits. The "$" may be left out and lower case is
    // accepted, and the suffix comes back as written.
    for (const Case &c : {Case{"$P1N", 1, "N"}, Case{"$P12E", 12, "E"}, Case{"p3display", 3, "display"},
                          Case{"$PAR", 0, ""}, Case{"$P", 0, ""}, Case{"$P12", 0, ""}, Case{"$P0N", 0, ""},
                          Case{"$X1N", 0, ""}, Case{"$P1", 0, ""}, Case{"$P99999999999N", 0, ""}}) {
        const auto parsed = ParseParamKeywordName(QString(c.name));
        if (c.number == 0) {
            EXPECT_FALSE(parsed) << c.name;
            continue;
        }
        // Stops before the result is dereferenced if nothing was parsed.
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(parsed->number, c.number) << c.name;
        EXPECT_EQ(parsed->suffix, c.suffix) << c.name;
    }
}

// --- parameters ---------------------------------------------------------------------------

TEST(FcsParameterEdit, DeleteParameterRenumbersLaterKeywords)
{
    // The third parameter differs from the others in width and range and has two keywords of its
    // own, so it can be recognized after it becomes number 2.
    auto fcs = Loaded(FcsFixtureBuilder()
                          .Parameter(16, "1024")
                          .Parameter(16, "1024")
                          .Parameter(8, "256")
                          .Events({{1, 2, 3}, {4, 5, 6}})
                          .Keyword("$P3G", "2.5")
                          .Keyword("$P3S", "CD4")
                          .Build());
    // Adds 1 to the parameter at index 0. The one that moves to index 1 is not shifted, so its
    // compensated value further down equals its raw 6.
    ShiftCompensation compensation(0, 1);
    fcs->SetCompensation(&compensation);
    ASSERT_TRUE(fcs->DeleteParameter(2));
    EXPECT_EQ(fcs->ParamCount, 2);
    EXPECT_EQ(fcs->GetKeywordValue("$PAR"), "2");
    EXPECT_EQ(fcs->GetKeywordValue("$P2N"), "P3");
    EXPECT_EQ(fcs->GetKeywordValue("$P2R"), "256");
    EXPECT_EQ(fcs->GetKeywordValue("$P2G"), "2.5"); // every keyword of the parameter moves
    EXPECT_EQ(fcs->GetKeywordValue("$P2S"), "CD4");
    EXPECT_TRUE(fcs->Keywords.filter(QRegularExpression("^\\$P3")).isEmpty());
    EXPECT_EQ(AllValues(*fcs), (std::vector<std::vector<qint32>>{{1, 3}, {4, 6}}));
    EXPECT_EQ(fcs->Parameters.Get(1)->RangeBits, 8);
    // Ranges are kept as bit counts: 1024 is 10 bits and 256 is 8.
    EXPECT_EQ(fcs->Ranges, (tRangeArr{10, 8}));
    EXPECT_EQ(fcs->GateValues.Get(1, 1), 6);
    EXPECT_EQ(fcs->CompValues.Params(), 2);
    EXPECT_EQ(fcs->GetCompValue(1, 1), 6);
    EXPECT_TRUE(fcs->Modified);
    // Saving and loading again shows that the keywords still describe the data after the column is
    // gone.
    EXPECT_EQ(AllValues(*Reloaded(SavedBytes(*fcs))), AllValues(*fcs));
}

TEST(FcsParameterEdit, DeleteParameterWithTwoDigitNumbers)
{
    FcsFixtureBuilder builder;
    for (int n = 0; n < 12; ++n)
        builder.Parameter(16, "1024");
    auto fcs = Loaded(builder.Events({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}).Keyword("$P12G", "12").Build());
    // All the later numbers drop by one, across the step from two digits to one: 10 becomes 9 and
    // 12 becomes 11, which leaves no "$P12N".
    ASSERT_TRUE(fcs->DeleteParameter(1));
    EXPECT_EQ(fcs->GetKeywordValue("$P1N"), "P2");
    EXPECT_EQ(fcs->GetKeywordValue("$P10N"), "P11");
    EXPECT_EQ(fcs->GetKeywordValue("$P11N"), "P12");
    EXPECT_EQ(fcs->GetKeywordValue("$P11G"), "12");
    EXPECT_EQ(fcs->GetKeywordValue("$P12N"), "");
    EXPECT_EQ(fcs->Keywords.filter("$P1N=").size(), 1); // "$P10N", "$P11N" are not "$P1N"
    EXPECT_EQ(AllValues(*fcs).front(), (std::vector<qint32>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(FcsParameterEdit, DeleteParameterRefusesNumbersOutsideTheFile)
{
    auto fcs = Loaded(TwoParams().Build());
    const QStringList before = fcs->Keywords;
    // Valid numbers run from 1 to the parameter count, here 2. A refused call must leave the
    // keywords and the count untouched.
    for (const qint32 n : {0, -1, 3}) {
        EXPECT_FALSE(fcs->DeleteParameter(n)) << n;
        EXPECT_EQ(fcs->Keywords, before);
        EXPECT_EQ(fcs->ParamCount, 2);
    }
}

TEST(FcsParameterEdit, AddAndFillParameter)
{
    auto fcs = Loaded(TwoParams().Build());
    // The first argument is the size in bytes, which gives $P3B=16, and the second is the range.
    // The new parameter's number is returned and its values start at 0.
    const qint32 n = fcs->AddParameter(2, 1024);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(fcs->ParamCount, 3);
    EXPECT_EQ(fcs->GetKeywordValue("$PAR"), "3");
    EXPECT_TRUE(fcs->Keywords.contains("$P3B=16"));
    EXPECT_TRUE(fcs->Keywords.contains("$P3R=1024"));
    EXPECT_TRUE(fcs->Keywords.contains("$P3E=0"));
    EXPECT_EQ(AllValues(*fcs), (std::vector<std::vector<qint32>>{{1, 2, 0}, {3, 4, 0}}));

    ASSERT_TRUE(fcs->SetParameterValues(3, IntList({1000, 4})));
    EXPECT_EQ(fcs->GetValue(1, 3), 1000);
    // A range of 1024 has 10 bits, so the byte value keeps the top 8: 1000 >> 2 = 250.
    EXPECT_EQ(fcs->GateValues.Get(0, 2), 1000 >> 2);
    tintlist values;
    fcs->GetParameterValues(3, values);
    EXPECT_EQ(values.Count(), 2);
    EXPECT_EQ(values.GetInt(0), 1000);
    // There is no parameter 9; the list is then filled with -1 and the call does not fail.
    fcs->GetParameterValues(9, values);
    EXPECT_EQ(values.GetInt(1), -1);

    // A value beyond the storage widens it.
    ASSERT_TRUE(fcs->SetParameterValues(3, IntList({70000, 1})));
    // 70000 is above 65535, the most that 16 bits can hold. The value is stored in full although
    // it is also above the parameter's range of 1024.
    EXPECT_EQ(fcs->StorageWidth(), sw_32);
    EXPECT_EQ(fcs->GetValue(1, 3), 70000);
}

TEST(FcsParameterEdit, SetParameterValuesChecksTheCount)
{
    RecordingNotifier notifier;
    auto fcs = Loaded(TwoParams().Build());
    // The file has two events, so three values are refused with a message and the old values stay.
    EXPECT_FALSE(fcs->SetParameterValues(1, IntList({1, 2, 3})));
    EXPECT_EQ(notifier.Texts(),
              QStringList{"Cannot add a parameter with a different amount of elements than the total cell number"});
    EXPECT_EQ(fcs->GetValue(1, 1), 1);

    // Emptied so that the next check sees the second message alone.
    notifier.messages.clear();
    Tfcs hist;
    // In mode U the parameters are separate histograms. Two of them with 4 bins of 2 bytes each
    // make up the 16 bytes of data, and a list of values must have 4 entries.
    LoadBytes(hist, FcsFixtureBuilder().Mode("U").Parameter(16, "4").Parameter(16, "4").RawData(QByteArray(16, 1)).EventCount("4").Build());
    EXPECT_FALSE(hist.SetParameterValues(1, IntList({1, 2})));
    EXPECT_EQ(notifier.Texts(), QStringList{"Invalid number of parameters being added to uncorrelated histogram"});
    EXPECT_TRUE(hist.SetParameterValues(2, IntList({9, 8, 7, 6})));
    EXPECT_EQ(hist.GetValue(4, 2), 6);
    // The count of 4 is right but there is no third parameter; that raises an exception, unlike a
    // wrong count, which returns false.
    EXPECT_THROW(hist.SetParameterValues(3, IntList({1, 2, 3, 4})), Exception);
}

TEST(FcsParameterEdit, AddParameterRecomputesCompensationOnNextUse)
{
    auto fcs = Loaded(TwoParams().Build());
    ShiftCompensation compensation(0, 10);
    fcs->SetCompensation(&compensation);
    // The compensated values were made for two parameters and no longer fit. The next read
    // rebuilds them with three columns, and event 2 gives 3 + 10 = 13 for the shifted first
    // parameter.
    fcs->AddParameter(2, 1024);
    tCell cell;
    fcs->GetWholeCellCompensated(2, &compensation, cell);
    EXPECT_EQ(cell.count, 3);
    EXPECT_EQ(cell.value[0], 13);
    EXPECT_EQ(fcs->CompValues.Params(), 3);
}

// --- copies and new files -----------------------------------------------------------------

TEST(FcsCopy, AssignCopiesEverything)
{
    // The two parameters differ in width, range and scale, so a copy that mixed them up or fell
    // back to defaults would show.
    auto source = Loaded(FcsFixtureBuilder().Version("FCS2.0").Parameter(16, "1024", "4,1").Parameter(8, "256").Events({{1000, 2}, {3, 4}}).Keyword("$CELLS", "x").Build());
    source->FileName = "/data/s.fcs";
    ShiftCompensation compensation(1, 5);
    source->SetCompensation(&compensation);
    Tfcs copy;
    copy.Assign(*source);
    EXPECT_EQ(AllValues(copy), AllValues(*source));
    EXPECT_EQ(copy.Keywords, source->Keywords);
    EXPECT_EQ(copy.Version, 1);
    EXPECT_EQ(copy.FileName, "/data/s.fcs");
    EXPECT_EQ(copy.StorageWidth(), source->StorageWidth());
    EXPECT_EQ(copy.Scales, source->Scales);
    EXPECT_EQ(copy.Ranges, source->Ranges);
    EXPECT_EQ(copy.Parameters.Get(0)->Scale, scl_log4);
    EXPECT_EQ(copy.Parameters.Get(1)->Count, 2);
    EXPECT_EQ(copy.GateValues.Get(0, 0), source->GateValues.Get(0, 0));
    // The address is compared: the copy refers to the same compensation object and does not get
    // one of its own.
    EXPECT_EQ(copy.Compensation, &compensation);
    // The raw value 2 of the second parameter plus the shift of 5.
    EXPECT_EQ(copy.GetCompValue(0, 1), 7);
    EXPECT_TRUE(copy.Modified);
    copy.Assign(copy); // nothing happens
    EXPECT_EQ(AllValues(copy), AllValues(*source));
}

TEST(FcsCopy, InitNewAndDefaultKeywords)
{
    Tfcs fcs;
    // The event count has to be set before InitNew, which writes it into $TOT. Earlier keyword
    // lines are dropped, and 10 bits give a range of 2^10 = 1024.
    fcs.EventCount = 2;
    fcs.Keywords << "$OLD=1";
    fcs.InitNew(2, 10);
    EXPECT_TRUE(fcs.Modified);
    EXPECT_EQ(fcs.Version, 1);
    EXPECT_EQ(fcs.Parameters.Count(), 2);
    EXPECT_EQ(fcs.Keywords, (QStringList{"$P1B=10", "$P1R=1024", "$P2B=10", "$P2R=1024", "$TOT=2", "$BYTEORD=1,2,3,4",
                                         "$NEXTDATA=0", "$PAR=2", "$MODE=L", "$DATATYPE=I"}));
    // A new file can be filled and saved at once.
    fcs.AllocateValues(2, 2, sw_16);
    // The values must be allocated first, for 2 events and 2 parameters. Each call fills one
    // column, while the rows compared below are events, so {1023, 5} and {0, 512} turn into {1023,
    // 0} and {5, 512}.
    ASSERT_TRUE(fcs.SetParameterValues(1, IntList({1023, 5})));
    ASSERT_TRUE(fcs.SetParameterValues(2, IntList({0, 512})));
    const auto back = Reloaded(SavedBytes(fcs));
    EXPECT_EQ(AllValues(*back), (std::vector<std::vector<qint32>>{{1023, 0}, {5, 512}}));
    // InitNew wrote 10 bits, but the values are stored in 16, and the saved file states the width
    // it really uses.
    EXPECT_EQ(back->GetKeywordValue("$P1B"), "16");
}

TEST(FcsCopy, CopyKeywordsFromWithResetBitsAndCounts)
{
    auto source = Loaded(FcsFixtureBuilder().Version("FCS2.0").Parameter(16, "1024").Parameter(16, "1024").Events({{1, 2}}).Build());
    source->FileName = "src.fcs";
    Tfcs target;
    target.Keywords << "$P1B=8" << "$P1R=256";
    // With both flags set, the second parameter comes out as 8 bits with a range of 256 and not as
    // the source's 16 and 1024. The counts, the version and the file name are taken from the
    // source.
    target.CopyKeywordsFrom(*source, true, true);
    EXPECT_EQ(target.ParamCount, 2);
    EXPECT_EQ(target.EventCount, 1);
    EXPECT_EQ(target.Version, 1);
    EXPECT_EQ(target.FileName, "src.fcs");
    EXPECT_EQ(target.GetKeywordValue("$P2B"), "8");
    EXPECT_EQ(target.GetKeywordValue("$P2R"), "256");
    EXPECT_EQ(target.GetKeywordValue("$NEXTDATA"), "0");
}

TEST(FcsCopy, ClearEvents)
{
    auto fcs = Loaded(TwoParams().Build());
    // The events and their values go but the parameters stay, each with a count of 0. Reading a
    // value that no longer exists gives -1.
    fcs->ClearEvents();
    EXPECT_EQ(fcs->EventCount, 0);
    EXPECT_EQ(fcs->Parameters.Count(), 2);
    EXPECT_EQ(fcs->Parameters.Get(0)->Count, 0);
    EXPECT_TRUE(fcs->Values.IsEmpty());
    EXPECT_TRUE(fcs->GateValues.IsEmpty());
    EXPECT_EQ(fcs->GetValue(1, 1), -1);
}

} // namespace
