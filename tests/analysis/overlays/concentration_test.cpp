/*
 * Checks how a cell concentration is worked out, either from counting beads of known concentration
 * or from flow rate and acquisition time. The first tests cover the time arithmetic alone:
 * ParseTimeOfDay turns the text of a file's time keywords into milliseconds, and
 * AcquisitionMinutes turns two such values into a duration. The fixture then builds a file with
 * known counts, and TConcItem gets its inputs through setters before myrefresh fills Volume and
 * Concentration. Volume is found first and the gated event count is divided by it, so a volume
 * that cannot be used shows up as a concentration of -1.
 */
#include "analysis/overlays/concentration.h"

#include "overlay_test_support.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

TEST(ParseTimeOfDay, FcsTimesWhateverTheLocale)
{
    // German writes a decimal comma, so a parser that followed the locale would read the fractions
    // differently. The default is shared by the whole process and must be put back; the EXPECT
    // checks below do not leave the function, so the last line is reached.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case
    {
        const char *text;
        int64_t ms; // -1: not a time
    };
    // A fourth field after a colon counts sixtieths of a second: 30 gives 500 ms and 75 is out of
    // range. Decimal digits past the millisecond are cut off, so .123456 gives 123.
    const Case cases[] = {
        {"10:00:00", 36000000},   {"10:02:30", 36150000}, {"0:00:00", 0},
        {"23:59:59", 86399000},   {"10:00:00.50", 36000500}, {"10:00:00,5", 36000500},
        {"10:00:00.123456", 36000123}, {"10:00:00:30", 36000500}, {" 08:15:00 ", 29700000},
        {"24:00:00", -1},         {"10:60:00", -1},      {"10:00", -1},
        {"", -1},                 {"ten", -1},           {"10:00:00 PM", -1},
        {"10:00:00:75", -1},
    };
    for (const Case &c : cases) {
        const std::optional<int64_t> t = ParseTimeOfDay(QString::fromLatin1(c.text));
        // Midnight is a valid 0, so a missing result is mapped to -1, which no time of day can
        // give.
        EXPECT_EQ(t.value_or(-1), c.ms) << c.text;
    }
    QLocale::setDefault(saved);
}

// An end before the start is taken to be on the next day: 90000 - 86340000 + 86400000 is 150000
// ms, or 2.5 minutes.
TEST(AcquisitionMinutes, WholeSecondsAndMidnight)
{
    EXPECT_DOUBLE_EQ(AcquisitionMinutes(36000000, 36150000), 2.5);
    EXPECT_DOUBLE_EQ(AcquisitionMinutes(36000000, 36150999), 2.5) << "milliseconds are dropped";
    EXPECT_DOUBLE_EQ(AcquisitionMinutes(36000000, 36000000), 0);
    // 23:59:00 to 00:01:30 on the next day.
    EXPECT_DOUBLE_EQ(AcquisitionMinutes(86340000, 90000), 2.5);
    EXPECT_DOUBLE_EQ(AcquisitionMinutes(3600000, 7 * 3600000 + 60000), 361);
}

// Each test gets its own file and gate manager. The items are handed plain pointers to both, so
// the fixture has to outlive them, as it does for items local to a test.
class Concentration : public ::testing::Test
{
protected:
    // 5000 beads (value 200) and 20000 other events (value 50) of one 8-bit parameter.
    void SetUp() override
    {
        std::vector<std::vector<double>> rows(25000, std::vector<double>{50});
        // Every fifth row becomes a bead, which spreads the 5000 beads evenly over the 25000
        // events.
        for (int i = 0; i < 5000; ++i)
            rows[size_t(i) * 5][0] = 200;
        file = LoadFcsBytes(FcsFixtureBuilder()
                                .Parameter(8, "256")
                                .Keyword("$BTIM", "10:00:00")
                                .Keyword("$ETIM", "10:02:30")
                                .Events(rows)
                                .Build(),
                            "beads.fcs");
        // Gate 1 takes the beads at 200 and gate 2 the other events at 50; the ranges do not meet,
        // so no event is counted in both.
        gm.CreateMarkerGate(1, 1, nullptr, false, 150, 255);
        gm.CreateMarkerGate(2, 1, nullptr, false, 0, 100);
    }

    // Sets what both methods need. The bead gate and concentration, or the flow rate, are left to
    // the test.
    void Fill(TConcItem &item, TConcStat type)
    {
        item.SetFcs(file.get());
        item.SetConcType(type);
        item.SetGatestrToAnalyze("2");
        item.SetUserOptions(SomeUserOptions());
        item.SetGateManager(&gm);
    }

    std::unique_ptr<Tfcs> file;
    tgatemanager gm;
};

TEST_F(Concentration, ByBeads)
{
    TConcItem item;
    Fill(item, csbeads);
    item.SetBeadGatestr("1");
    item.SetBeadConc(1000);
    item.myrefresh();
    // 5000 beads at 1000 per unit of volume make a volume of 5, and the 20000 events of gate 2
    // divided by it give 4000.
    EXPECT_DOUBLE_EQ(item.Volume, 5);
    EXPECT_DOUBLE_EQ(item.Concentration, 4000);

    item.SetGatestrToAnalyze(""); // every event of the file
    item.myrefresh();
    EXPECT_DOUBLE_EQ(item.Concentration, 5000);

    // A bead concentration of zero gives no volume to divide by, so both results are set to -1.
    item.SetBeadConc(0);
    item.myrefresh();
    EXPECT_EQ(item.Volume, -1);
    EXPECT_EQ(item.Concentration, -1);
}

TEST_F(Concentration, ByTimeAndFlowRate)
{
    TConcItem item;
    Fill(item, csflow);
    item.SetFlowRate(0.5);
    item.myrefresh();
    // The file ran for 2.5 minutes, so a rate of 0.5 gives 1.25, and 20000 / 1.25 is 16000.
    EXPECT_DOUBLE_EQ(item.Volume, 1.25);
    EXPECT_DOUBLE_EQ(item.Concentration, 16000);

    auto overnight = LoadFcsBytes(FcsFixtureBuilder()
                                      .Parameter(8, "256")
                                      .Keyword("$BTIM", "23:59:00")
                                      .Keyword("$ETIM", "00:01:30.20")
                                      .Events({{1}})
                                      .Build());
    item.SetFcs(overnight.get());
    item.SetGatestrToAnalyze("");
    item.myrefresh();
    // The run crosses midnight and the .20 is dropped, which leaves the same 150 seconds as
    // before.
    EXPECT_DOUBLE_EQ(item.Volume, 1.25);

    auto same = LoadFcsBytes(
        FcsFixtureBuilder().Parameter(8, "256").Keyword("$BTIM", "09:00:00").Keyword("$ETIM", "09:00:00").Events({{1}}).Build());
    item.SetFcs(same.get());
    item.myrefresh();
    // Equal times are a valid duration of zero, so the volume is 0 and not -1; the concentration
    // cannot be divided out.
    EXPECT_EQ(item.Volume, 0);
    EXPECT_EQ(item.Concentration, -1);

    auto broken = LoadFcsBytes(
        FcsFixtureBuilder().Parameter(8, "256").Keyword("$BTIM", "nine").Keyword("$ETIM", "09:00:00").Events({{1}}).Build(),
        "broken.fcs");
    item.SetFcs(broken.get());
    try {
        item.myrefresh();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith("Invalid time format in fcs file broken.fcs. Error is ")) << e.what();
    }
    // The item is reused on purpose: this 0 comes from the file with equal times, as the exception
    // is raised before the results are written.
    EXPECT_EQ(item.Volume, 0) << "the results keep their previous values";
}

TEST_F(Concentration, MissingInputsAndNoConcentration)
{
    TConcItem none;
    // Starting from 3 proves that the zeros are written by myrefresh. With csnone it asks for no
    // other input.
    none.Volume = 3;
    none.Concentration = 3;
    none.SetConcType(csnone);
    none.myrefresh();
    EXPECT_EQ(none.Volume, 0);
    EXPECT_EQ(none.Concentration, 0);

    // Returns an empty text when nothing is raised, so a check that no longer throws fails the
    // comparison.
    const auto message = [](TConcItem &item) {
        try {
            item.myrefresh();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    };
    for (TConcStat type : {csbeads, csflow}) {
        TConcItem item;
        item.SetFcs(file.get());
        // An empty formula counts as set, since the next complaint is about the user options.
        // Whether a setter was called is thus separate from the value it was given.
        item.SetGatestrToAnalyze("");
        item.SetConcType(type);
        EXPECT_EQ(message(item), "TConcItem.myrefresh was called before userOptions property was set");
        item.SetUserOptions(SomeUserOptions());
        EXPECT_EQ(message(item), "TConcItem.myrefresh was called before gateManager property was set");
        item.SetGateManager(&gm);
        EXPECT_EQ(message(item), type == csbeads ? "TConcItem.myrefresh was called before beadGatestr property was set"
                                                 : "TConcItem.myrefresh was called before flowrate property was set");
    }
    TConcItem empty;
    empty.SetConcType(csbeads);
    EXPECT_EQ(message(empty), "TConcItem.myrefresh was called before fcs property was set");
    TConcItem noFormula;
    noFormula.SetFcs(file.get());
    noFormula.SetConcType(csflow);
    EXPECT_EQ(message(noFormula), "TConcItem.myrefresh was called before gatestrToAnalyze property was set");
}

TEST_F(Concentration, SettingsAssignAndStream)
{
    TConcCalcData data;
    data.concType = csbeads;
    data.beadGatestr = "1";
    data.beadConc = 1000;
    data.flowRate = 0.25;
    TConcItem item;
    Fill(item, csnone);
    // Assigning the settings replaces the type csnone from Fill and leaves the file, formula and
    // gates in place, so the item can be refreshed at once.
    item.Assign(data);
    item.myrefresh();
    EXPECT_DOUBLE_EQ(item.Concentration, 4000);

    TConcItem copy;
    copy.Assign(item);
    // The refresh succeeds without further setters, so the copy has taken over the inputs as well
    // as the settings.
    copy.myrefresh();
    EXPECT_DOUBLE_EQ(copy.Volume, 5);

    const QByteArray bytes = ComponentStreamBytes(data);
    TConcCalcData back;
    QByteArray b = bytes;
    QBuffer dev(&b);
    dev.open(QIODevice::ReadOnly);
    ReadComponentStreamInto(dev, back);
    EXPECT_EQ(back.concType, csbeads);
    EXPECT_EQ(back.beadGatestr, "1");
    EXPECT_EQ(back.beadConc, 1000);
    EXPECT_EQ(back.flowRate, 0.25);

    TConcCalcData assigned;
    assigned.Assign(back);
    EXPECT_EQ(assigned.beadConc, 1000);
    tgatemanager other;
    EXPECT_THROW(assigned.Assign(other), Exception);
}

} // namespace
