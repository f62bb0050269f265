/*
 * Checks what a loaded Tfcs answers: keyword lookups, event values and whole cells, the byte-sized
 * gate values, storage that widens or narrows, compensated values and the Quor loaders. Loading
 * fills the values and gate values together; a compensation set passed in later fills a separate
 * set of values for all events, which is kept until another set or a new stamp arrives. GetValue
 * and getwholecell count from 1, while SetRawValue, GetCompValue and GateValues count from 0.
 */
#include "fcs_test_helpers.h"

#include "support/recording_notifier.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(FcsFileKeywords, LookupsByAnyCaseWithOrWithoutDollar)
{
    Tfcs fcs;
    LoadBytes(fcs, TwoParams().Keyword("$CELLS", "T cells").Keyword("$CELLS", "second").Keyword("OWN", "x").Build());
    EXPECT_EQ(fcs.GetKeywordValue("$P1N"), "P1");
    EXPECT_EQ(fcs.GetKeywordValue("p1n"), "P1");
    EXPECT_EQ(fcs.GetKeywordValue("$cells"), "T cells"); // the first of two lines
    EXPECT_EQ(fcs.GetKeywordValue("own"), "x");
    // The dollar may be left out in a lookup but not added: p1n finds $P1N, yet $OWN does not find
    // OWN.
    EXPECT_EQ(fcs.GetKeywordValue("$OWN"), "");
    EXPECT_EQ(fcs.GetKeywordValue("absent"), "");
    EXPECT_EQ(fcs.GetParamRange(2), 1024);
    EXPECT_THROW(fcs.GetParamRange(3), EConvertError);
}

TEST(FcsFileKeywords, ReplaceKeywordTokens)
{
    Tfcs fcs;
    LoadBytes(fcs, TwoParams().Keyword("$CELLS", "T cells").Build());
    fcs.FileName = "/data/a.fcs";
    EXPECT_EQ(fcs.ReplaceKeywordTokens("$cells in $cyql_filename ($TOT)"), "T cells in /data/a.fcs (2)");
    QStringList target{"old"};
    fcs.ReplaceKeywordTokensInList({"$PAR", "plain"}, target);
    EXPECT_EQ(target, QStringList({"2", "plain"}));
}

TEST(FcsFileEvents, ValueBoundsAndWholeCells)
{
    Tfcs fcs;
    LoadBytes(fcs, FcsFixtureBuilder().Parameter(16, "1024", "4,1").Parameter(16, "64", "0,0").Events({{1000, 63}, {4, 1}}).Build());
    // Numbers outside the file give -1 here, while getwholecell below throws for them.
    EXPECT_EQ(fcs.GetValue(0, 1), -1);
    EXPECT_EQ(fcs.GetValue(3, 1), -1);
    EXPECT_EQ(fcs.GetValue(1, 3), -1);
    EXPECT_EQ(fcs.GetValue(1, 0), -1);
    EXPECT_EQ(fcs.GetValue(1, 1), 1000);

    tCell cell;
    fcs.getwholecell(1, cell);
    EXPECT_EQ(cell.count, 2);
    EXPECT_EQ(cell.value, TCellValArr({1000, 63}));
    // Range 1024 (10 bits) drops two bits, range 64 (6 bits) gains two.
    EXPECT_EQ(cell.gateValue, tGateValArr({1000 >> 2, 63 << 2}));
    EXPECT_EQ(cell.range, tRangeArr({10, 6}));
    EXPECT_EQ(cell.scale, tScaleArr({scl_log4, scl_lin}));
    EXPECT_EQ(fcs.GetParamScale(1), scl_log4);
    for (qint32 bad : {0, 3}) {
        try {
            fcs.getwholecell(bad, cell);
            FAIL() << bad;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), "Invalid cellnum passed to getwholecell");
        }
    }
}

TEST(FcsFileEvents, GateValuesOfEachRangeWidth)
{
    struct Case { QString range; int value; int byteValue; };
    // The byte is the value scaled from the bits of its range to 8: 262143 has 18 bits and loses
    // 10, giving 255, and range 2 has one bit, so 1 << 7 = 128.
    const Case cases[] = {{"1024", 1023, 255}, {"1024", 4, 1}, {"64", 63, 252}, {"256", 77, 77}, {"2", 1, 128},
                          {"65536", 65535, 255}, {"262144", 262143, 255}};
    for (const Case &c : cases) {
        Tfcs fcs;
        LoadBytes(fcs, FcsFixtureBuilder().Parameter(32, c.range).Events({{double(c.value)}}).Build());
        EXPECT_EQ(fcs.GateValues.Get(0, 0), c.byteValue) << c.range.toStdString();
        // Loading already computed the byte, so it is cleared first to show that CalcAllGateValues
        // writes it again.
        fcs.GateValues.Set(0, 0, 0);
        fcs.CalcAllGateValues();
        EXPECT_EQ(fcs.GateValues.Get(0, 0), c.byteValue) << c.range.toStdString();
    }
    Tfcs fcs;
    LoadBytes(fcs, TwoParams().Build());
    fcs.Parameters.Get(0)->RangeBits = 0;
    try {
        fcs.CalcGateValues(0);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Cannot calculate a gate value when the range is zero");
    }
}

TEST(FcsFileStorage, SetRawValueWidensTheStorage)
{
    Tfcs fcs;
    LoadBytes(fcs, FcsFixtureBuilder().Parameter(8, "256").Parameter(8, "256").Events({{1, 2}, {3, 4}}).Build());
    ASSERT_EQ(fcs.StorageWidth(), sw_8);
    // 300 is above 255, so all values move to 16 bits; 70000 is above 65535 and moves them on to
    // 32. The values already stored have to survive each move.
    fcs.SetRawValue(0, 0, 300);
    EXPECT_EQ(fcs.StorageWidth(), sw_16);
    EXPECT_EQ(fcs.GetValue(1, 1), 300);
    EXPECT_EQ(fcs.GetValue(2, 2), 4);
    fcs.SetRawValue(1, 1, 70000);
    EXPECT_EQ(fcs.StorageWidth(), sw_32);
    EXPECT_EQ(fcs.GetValue(2, 2), 70000);
    EXPECT_EQ(fcs.GetValue(1, 1), 300);
    fcs.SetRawValue(1, 0, -5); // a negative value never widens
    EXPECT_EQ(fcs.StorageWidth(), sw_32);
    EXPECT_EQ(fcs.GetValue(2, 1), -5);
}

TEST(FcsFileStorage, NarrowingClampsToTheNewMaximum)
{
    Tfcs fcs;
    fcs.ParamCount = 1;
    fcs.EventCount = 3;
    fcs.AllocateValues(3, 1, sw_32);
    fcs.SetRawValue(0, 0, 70000);
    fcs.SetRawValue(1, 0, 300);
    fcs.SetRawValue(2, 0, -1);
    // 70000 is cut to 65535 and 300 fits, while -1 becomes 0 because the narrow widths hold no
    // negative values. The next step to 8 bits starts from these results, so what was cut is not
    // recovered.
    fcs.SetStorageWidth(sw_16);
    EXPECT_EQ(fcs.GetValue(1, 1), 65535);
    EXPECT_EQ(fcs.GetValue(2, 1), 300);
    EXPECT_EQ(fcs.GetValue(3, 1), 0);
    fcs.SetStorageWidth(sw_8);
    EXPECT_EQ(fcs.GetValue(1, 1), 255);
    EXPECT_EQ(fcs.GetValue(2, 1), 255);
}

// Adds `offset` to every selected value and halves the byte value; counts its calls.
class FakeCompensation final : public ICompensationSet
{
public:
    double ChangeStamp() const override { return stamp; }
    void CompensateEvent(const tCell &source, const tBoolArr &mask, tCell &output) const override
    {
        ++calls;
        masks.append(mask);
        for (int p = 0; p < source.count; ++p) {
            output.value[p] = source.value[p] + offset;
            output.gateValue[p] = uint8_t(source.gateValue[p] / 2);
        }
    }
    double stamp = 1.0;
    int offset = 10;
    mutable int calls = 0;
    mutable QList<tBoolArr> masks;
};

TEST(FcsFileCompensation, ComputedOncePerSetAndStamp)
{
    Tfcs fcs;
    LoadBytes(fcs, TwoParams({{100, 200}, {300, 400}}).Build());
    FakeCompensation comp;
    tCell cell;
    // Asking for event 2 computes both events at once, so calls reaches 2. The values come from
    // 300 + 10 and 400 + 10, the bytes from 75 / 2 = 37 and 100 / 2 = 50.
    fcs.GetWholeCellCompensated(2, &comp, cell);
    EXPECT_EQ(cell.value, TCellValArr({310, 410}));
    EXPECT_EQ(cell.gateValue, tGateValArr({(300 >> 2) / 2, (400 >> 2) / 2}));
    EXPECT_EQ(comp.calls, 2);
    EXPECT_EQ(comp.masks.front(), tBoolArr({true, true}));
    EXPECT_EQ(fcs.GetCompValue(0, 1), 210);

    fcs.GetWholeCellCompensated(1, &comp, cell);
    EXPECT_EQ(comp.calls, 2); // same set, same stamp: nothing recomputed
    EXPECT_EQ(cell.value, TCellValArr({110, 210}));

    // The stamp has to change along with the offset, because the stored values are reused as long
    // as set and stamp stay the same.
    comp.offset = 20;
    comp.stamp = 2.0;
    fcs.GetWholeCellCompensated(1, &comp, cell);
    EXPECT_EQ(comp.calls, 4);
    EXPECT_EQ(cell.value, TCellValArr({120, 220}));

    FakeCompensation other;
    // The stamp equals that of comp, so the recomputing can come just from the set being a
    // different object.
    other.stamp = 2.0;
    fcs.SetCompensation(&other);
    EXPECT_EQ(other.calls, 2);

    fcs.GetWholeCellCompensated(1, nullptr, cell);
    EXPECT_EQ(cell.value, TCellValArr({100, 200}));
    fcs.SetCompensation(nullptr);
    EXPECT_TRUE(fcs.CompValues.IsEmpty());
    EXPECT_EQ(fcs.Compensation, nullptr);
    EXPECT_THROW(fcs.GetWholeCellCompensated(3, &comp, cell), Exception);
}

TEST(FcsFileCompensation, CompensatedValuesDoNotWrapInNarrowStorage)
{
    Tfcs fcs;
    LoadBytes(fcs, FcsFixtureBuilder().Parameter(8, "256").Events({{250}, {5}}).Build());
    FakeCompensation comp;
    comp.offset = 10;
    tCell cell;
    // 250 + 10 = 260 does not fit in 8 bits and is held at 255; wrapping would give 4. Below, 5 -
    // 10 is held at 0 instead of becoming 251.
    fcs.GetWholeCellCompensated(1, &comp, cell);
    EXPECT_EQ(cell.value, TCellValArr({255}));
    comp.offset = -10;
    comp.stamp = 3;
    fcs.GetWholeCellCompensated(2, &comp, cell);
    EXPECT_EQ(cell.value, TCellValArr({0}));
}

TEST(FcsFileLists, ParametersAndFileLists)
{
    TFCSDataParm a, b;
    a.RangeBits = 10;
    a.Bits = 16;
    a.Count = 5;
    a.Scale = scl_log4;
    b.Assign(a);
    EXPECT_EQ(b.RangeBits, 10);
    EXPECT_EQ(b.Bits, 16);
    EXPECT_EQ(b.Count, 5);
    EXPECT_EQ(b.Scale, scl_lin); // the scale is not part of the copy

    // The lists hold pointers to these two objects, which are declared first so that they outlive
    // both lists. Changing an entry in the copy leaves the original list alone.
    Tfcs one, two;
    tfcslist list, copy;
    list.Add(&one);
    list.Add(&two);
    copy.AssignList(list);
    EXPECT_EQ(copy.GetFcs(1), &two);
    copy.PutFcs(0, &two);
    EXPECT_EQ(copy.GetFcs(0), &two);
    EXPECT_EQ(list.GetFcs(0), &one);
}

// --- 4Quor, 5Quor, 6Quor -----------------------------------------------------------------

QString WriteBytes(QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    // The destructor closes the file on return, so the bytes are written out when a test loads the
    // path.
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

TEST(FcsFileQuor, FourQuorFindsItsParameterCount)
{
    QTemporaryDir dir;
    // Three parameters; the first event's bytes hold 1s to mislead a careless count.
    const QByteArray bytes = QByteArray::fromHex("01010101" "0a0b0c01" "ff000201");
    const QString path = WriteBytes(dir, "a.d8", bytes);
    RecordingNotifier notifier;
    Tfcs fcs;
    // An event must end in 01 at the same distance throughout. One parameter would put an end byte
    // at index 5, which holds 0b, and so would two; three put them at 3, 7 and 11, which all hold
    // 01.
    ASSERT_TRUE(fcs.LoadQuor(path, "4QUOR"));
    EXPECT_EQ(fcs.ParamCount, 3);
    EXPECT_EQ(fcs.EventCount, 3);
    EXPECT_EQ(fcs.GetKeywordValue("$PAR"), "3");
    EXPECT_EQ(fcs.GetKeywordValue("$TOT"), "3");
    EXPECT_EQ(fcs.GetKeywordValue("$P3B"), "8");
    EXPECT_EQ(fcs.GetKeywordValue("$P3R"), "256");
    EXPECT_EQ(fcs.GetValue(2, 2), 0x0b);
    EXPECT_EQ(fcs.GetValue(3, 1), 0xff);
    EXPECT_EQ(fcs.GateValues.Get(2, 0), 0xff);
    EXPECT_EQ(fcs.Parameters.Get(0)->RangeBits, 8);
    EXPECT_TRUE(notifier.messages.isEmpty());

    const QString bad = WriteBytes(dir, "b.d8", QByteArray::fromHex("0203"));
    EXPECT_FALSE(fcs.LoadQuor(bad, "4QUOR"));
    EXPECT_EQ(notifier.Texts(), QStringList{bad + " is not a valid 4Quor file"});
}

TEST(FcsFileQuor, SixQuorAsksForTheParameterCount)
{
    QTemporaryDir dir;
    // Two parameters, two events: 5, 300 / 1000, 7 as 16-bit little-endian words.
    const QString path = WriteBytes(dir, "a.d16", QByteArray::fromHex("05002c01e8030700"));
    RecordingNotifier notifier;
    Tfcs fcs;
    qint64 askedLength = 0;
    // The callback learns the length and sets the count: 8 bytes at 2 words of 2 bytes per event
    // make two events.
    ASSERT_TRUE(fcs.LoadQuor(path, "6QUOR", [&](const QString &, qint64 length, int &count) {
        askedLength = length;
        count = 2;
        return true;
    }));
    EXPECT_EQ(askedLength, 8);
    EXPECT_EQ(fcs.ParamCount, 2);
    EXPECT_EQ(fcs.EventCount, 2);
    EXPECT_EQ(fcs.GetKeywordValue("$P1B"), "16");
    EXPECT_EQ(fcs.GetKeywordValue("$P2R"), "1024");
    EXPECT_EQ(fcs.GetValue(1, 2), 300);
    EXPECT_EQ(fcs.GetValue(2, 1), 1000);
    EXPECT_EQ(fcs.GateValues.Get(1, 0), 1000 >> 2);

    // Three parameters take 6 bytes per event, which does not divide 8. This, the declined
    // question and 5Quor are three refusals but leave two messages, so one of them is silent.
    EXPECT_FALSE(fcs.LoadQuor(path, "6QUOR", [](const QString &, qint64, int &count) {
        count = 3;
        return true;
    }));
    EXPECT_FALSE(fcs.LoadQuor(path, "6QUOR", [](const QString &, qint64, int &) { return false; }));
    EXPECT_FALSE(fcs.LoadQuor(path, "5QUOR"));
    EXPECT_EQ(notifier.Texts().size(), 2);
    EXPECT_EQ(notifier.Texts().last(), "5Quor files are not supported");
}

} // namespace
