/*
 * Checks the one-dimensional overlays by filling them from generated FCS data and comparing the
 * display bins, totals and event lists with values worked out another way. The fixture registers a
 * data file, a compensation and two gates, and Bind connects an overlay to them; a test then sets
 * options, calls Populate and reads Items, Total and GatedEvents. Setters just mark an overlay
 * dirty, so results stay stale until Populate runs again. Populate reports its problems to the
 * fixture's recording notifier, which tests clear between groups of cases. The remaining tests
 * cover the Overton overlay, undo of a parameter change, assignment, stream round trips, the
 * overlay list and the property editor.
 */
#include "analysis/overlays/overlay_1d.h"

#include "overlay_test_support.h"
#include "support/fake_layout.h"
#include "support/recording_notifier.h"

#include "platform/settings/settings.h"

#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fixture with one file of 3000 events and three parameters, and the gates that formulas such as
// "1 A 2" name by number.
class Overlay1D : public OverlayTest
{
protected:
    void SetUp() override
    {
        // Later tests depend on these two ids: 7 is what Getfcsid must return, and 4 is the
        // compensation passed to SetUseComp.
        UseFile(LoadFcsBytes(RandomListFile(3000, 3, 11, true), "first.fcs"), 7, 4);
        gm.CreateRectangleGate(1, 1, 2, false, false, TRect::FromLTRB(20, 30, 180, 200), nullptr);
        gm.CreateMarkerGate(2, 3, nullptr, false, 40, 230);
    }

    void Bind(T1DFcsOverlay &o, int32_t parm = 1)
    {
        // The managers go in first because SetxParm limits the parameter to the file's count,
        // which it can look up just when a file manager is present.
        BindManagers(o);
        o.SetxParm(parm);
    }
};

// Decision 5: the bulk populate equals the per-event rule for every scale, resolution,
// smoothing, form, normalisation and compensation.
TEST_F(Overlay1D, PopulateEqualsThePerEventRule)
{
    // One combination of parameter, scale and display resolution. The loops cross the seven rows
    // with three formulas, two compensations, two smoothings and two forms, so 7 * 3 * 2 * 2 * 2 =
    // 168 overlays are populated.
    struct Setting
    {
        int32_t parm;
        Tscale scale;
        int32_t res;
    };
    const Setting settings[] = {{1, scl_lin, 256}, {1, scl_log4, 256}, {1, scl_log3, 1024}, {2, scl_lin, 2048},
                                {3, scl_log4, 256}, {3, scl_lin, 64}, {2, scl_log4, 65536}};
    for (const Setting &s : settings) {
        for (const char *formula : {"", "1 A 2", "N 1 O 2"}) {
            for (int32_t compId : {-1, 4}) {
                for (int32_t smoothing : {0, 3}) {
                    for (tCalcType1D form : {ct_standard, ct_cdf}) {
                        T1DFcsOverlay o;
                        Bind(o, s.parm);
                        o.restodisp = s.res;
                        o.SetxScale(s.scale);
                        o.SetGateStr(formula);
                        o.SetUseComp(compId);
                        o.SetSmoothing(smoothing);
                        o.CalcType1D = form;
                        // Normalising to 1000 is combined with the standard form at smoothing 3;
                        // the other three pairs of form and smoothing pass -1.
                        o.SetNormalize(form == ct_standard && smoothing ? 1000 : -1);
                        o.Populate();
                        ASSERT_FALSE(o.dirty);
                        // A copy is needed, not a reference: BuildDisplayData below rewrites Items
                        // in the same overlay, and a reference would then compare the result with
                        // itself.
                        const T1DItemList bulk = o.Items;
                        const int64_t bulkTotal = o.Total;
                        std::vector<int32_t> gated;
                        // The reference evaluates gate and compensation event by event. The same
                        // overlay then bins those items with the same options, so a mismatch
                        // points at the way Populate picks or bins events.
                        const T1DItemList items = PerEventItems1D(*file, gm, formula, compId == 4 ? &comp : nullptr,
                                                                  s.parm, &gated);
                        o.BuildDisplayData(items);
                        ASSERT_EQ(bulk, o.Items) << "parm " << s.parm << " formula " << formula << " comp " << compId;
                        EXPECT_EQ(bulkTotal, o.Total);
                        EXPECT_EQ(o.GatedEvents(), gated);
                        EXPECT_EQ(o.GatedEventCount(), int64_t(gated.size()));
                        // The list is dense, with one entry per display channel even where the
                        // count is 0. The Overton overlay further down lists its bins sparsely
                        // instead.
                        EXPECT_EQ(int(bulk.size()), s.res);
                        if (QString(formula) == "1 A 2") {
                            // Guards the comparison itself: if the gate passed none or all of the
                            // 3000 events, equal results would say little about gating.
                            EXPECT_GT(gated.size(), 100u);
                            EXPECT_LT(gated.size(), 2900u);
                        }
                    }
                }
            }
        }
    }
    // Populate does not throw on failure but sends a message, so a silent notifier is part of the
    // expected result.
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join("; ").toStdString();
}

// The cumulative form divides by the number of events, so its last bin must reach 1 both for a
// list file and for a file that stores ready-made channel counts.
TEST_F(Overlay1D, CumulativeFormEndsAtOneForListAndHistogramFiles)
{
    T1DFcsOverlay list;
    Bind(list);
    list.SetGateStr("1");
    list.CalcType1D = ct_cdf;
    list.Populate();
    // Without gated events there is nothing to accumulate, and the check for 1 below would not be
    // meaningful.
    ASSERT_GT(list.Total, 0);
    EXPECT_FLOAT_EQ(list.Items.back().value, 1.0f);

    // A histogram file: four channels holding 10, 0, 5 and 25 events. Dividing by the number
    // of non-empty channels would end at 40 / 3.
    QByteArray data;
    // Channels are 16 bits wide and stored low byte first, so 10 becomes the bytes 10 and 0.
    for (int v : {10, 0, 5, 25})
        data += char(v), data += '\0';
    auto hist = LoadFcsBytes(FcsFixtureBuilder().Mode("U").Parameter(16, "4").RawData(data).EventCount("40").Build());
    // The manager is given the bare pointer, so hist has to stay alive for as long as h may look
    // up file 8.
    manager.files[8] = hist.get();
    T1DFcsOverlay h;
    Bind(h);
    h.Setfcsid(8);
    h.restodisp = 4;
    h.CalcType1D = ct_cdf;
    h.Populate();
    ASSERT_EQ(h.Items.size(), 4u);
    // The running sums are 10, 10, 15 and 40; divided by 40 events they start at 0.25 and end at
    // 1.
    EXPECT_FLOAT_EQ(h.Items[0].value, 0.25f);
    EXPECT_FLOAT_EQ(h.Items[3].value, 1.0f);
    EXPECT_EQ(h.Total, 40);
    // For a histogram file the gated list holds channel numbers counted from 1, and channel 2 is
    // missing because its count is 0.
    EXPECT_EQ(h.GatedEvents(), (std::vector<int32_t>{1, 3, 4}));

    // Histogram channels beyond the display land in its last bin (Decision 1).
    h.restodisp = 2;
    h.CalcType1D = ct_standard;
    h.Populate();
    // Channel 0 keeps its 10 events, while channels 1, 2 and 3 share the last bin: 0 + 5 + 25 =
    // 30.
    EXPECT_EQ(h.Items, (T1DItemList{{0, 10}, {1, 30}}));
}

TEST_F(Overlay1D, NormalisationAndEmptyGateResults)
{
    T1DFcsOverlay o;
    Bind(o);
    o.restodisp = 256;
    o.Populate();
    // The raw counts are kept as a copy, because the second Populate replaces Items with the
    // scaled values.
    const T1DItemList counts = o.Items;
    o.SetNormalize(100);
    EXPECT_TRUE(o.dirty);
    o.Populate();
    double sum = 0;
    for (size_t j = 0; j < o.Items.size(); ++j) {
        // Each bin is multiplied by 100 / 3000, so a bin of 30 events shows 1. Total is checked
        // afterwards to remain the event count, not the normalised sum.
        EXPECT_FLOAT_EQ(o.Items[j].value, float(counts[j].value * (100.0 / 3000)));
        sum += o.Items[j].value;
    }
    // The tolerance absorbs the rounding of 256 single-precision values.
    EXPECT_NEAR(sum, 100, 1e-3);
    EXPECT_EQ(o.Total, 3000);

    // A gate that no event passes: 256 items of 0 and a total of 0; normalising multiplies by 0.
    gm.CreateRectangleGate(3, 1, 2, false, false, TRect::FromLTRB(0, 0, 0, 0), nullptr);
    o.SetGateStr("3");
    o.Populate();
    ASSERT_EQ(o.Items.size(), 256u);
    EXPECT_TRUE(std::all_of(o.Items.begin(), o.Items.end(), [](const T1DItem &i) { return i.value == 0; }));
    EXPECT_EQ(o.Total, 0);
}

TEST_F(Overlay1D, CopyAsTextHasOneLinePerChannelEndingInCarriageReturn)
{
    T1DFcsOverlay o;
    Bind(o);
    o.restodisp = 256;
    o.Populate();
    // The text starts with a prefix to show that CopyAsText appends to the string it is given and
    // does not replace it.
    QString text = QStringLiteral("head:");
    o.CopyAsText(text);
    ASSERT_TRUE(text.startsWith("head:"));
    EXPECT_FALSE(text.contains('\n'));
    // Skips the five characters of "head:". Splitting 256 terminated lines gives 257 parts, the
    // last one empty.
    const QStringList lines = text.mid(5).split('\r');
    ASSERT_EQ(lines.size(), 257); // the text ends in CR
    EXPECT_TRUE(lines.last().isEmpty());
    for (int j = 0; j < 256; ++j)
        EXPECT_EQ(lines[j], QStringLiteral("%1\t%2").arg(j).arg(qint64(std::nearbyint(o.Items[size_t(j)].value))));
}

// Decision 4: problems are reported once through the notifier, never raised per event.
TEST_F(Overlay1D, PopulateProblemsAreReportedOnce)
{
    T1DFcsOverlay noOptions;
    Bind(noOptions);
    noOptions.UserOptions = nullptr;
    noOptions.Populate();
    T1DFcsOverlay noGates;
    Bind(noGates);
    noGates.SetGateManager(nullptr);
    noGates.Populate();
    // The list is compared as a whole, so it proves the order of the messages and that neither
    // call reported more than once.
    EXPECT_EQ(notifier.Texts(), (QStringList{"Cannot populate 1d FCS data without user options",
                                             "Cannot populate 1D FCS data when no gates are defined"}));
    // A populate that gives up leaves the overlay dirty, so it still counts as needing a refresh.
    EXPECT_TRUE(noGates.dirty);
    notifier.messages.clear();

    T1DFcsOverlay wrongParm;
    Bind(wrongParm);
    wrongParm.SetFcsManager(nullptr); // so that the parameter is not limited on setting
    wrongParm.SetxParm(9);
    // With the manager back in place, Populate is the first step to compare parameter 9 with the
    // file's three parameters; it reports the problem and lowers the value to 3.
    wrongParm.SetFcsManager(&manager);
    wrongParm.Populate();
    EXPECT_EQ(notifier.Texts(), QStringList{"Error: Trying to populate first.fcs with an invalid x parameter.\n\r"
                                            "Changing X parameter to 3"});
    EXPECT_EQ(wrongParm.GetxParm(), 3);
    notifier.messages.clear();

    QTemporaryDir dir;
    ScopedSettingsFile settingsFile(dir.filePath("settings.ini"));
    // The failure message quotes this setting, so a known value is written to a temporary settings
    // file. The directory is declared before the file object and is therefore destroyed after it.
    Settings().WriteString("global options", "support address", "help@example.org");
    comp.fail = true;
    T1DFcsOverlay failing;
    Bind(failing);
    // The simulated failure sits in the compensation, so the overlay has to use compensation 4 to
    // reach it.
    failing.SetUseComp(4);
    failing.Populate();
    EXPECT_EQ(notifier.Texts(), QStringList{"There was an unexpected error populating the histogram data. Please "
                                            "contact help@example.org to resolve this problem"});
    // After a failure no partial result may remain: the event list is empty and the total is 0.
    EXPECT_TRUE(failing.GatedEvents().empty());
    EXPECT_EQ(failing.Total, 0);
}

TEST_F(Overlay1D, WithoutAFileNothingIsBinned)
{
    T1DFcsOverlay o;
    // A leftover item is planted to show that Populate clears old results even when it has no file
    // to read. The overlay then stays dirty.
    o.Items = {{0, 1}};
    o.Populate();
    EXPECT_TRUE(o.Items.empty());
    EXPECT_TRUE(o.dirty);
    EXPECT_EQ(o.GetFcs(), nullptr);
}

TEST_F(Overlay1D, SettersMarkDirtyOnlyOnChange)
{
    T1DFcsOverlay o;
    Bind(o);
    EXPECT_EQ(o.GetFileName(), "first.fcs");
    o.Populate();
    ASSERT_FALSE(o.dirty);
    // These five calls repeat the values the overlay already has, so none of them may mark it
    // dirty.
    o.SetxScale(scl_lin);
    o.SetGateStr("");
    o.SetUseComp(-1);
    o.SetSmoothing(0);
    o.SetxParm(1);
    EXPECT_FALSE(o.dirty);
    o.SetxParm(50);
    EXPECT_EQ(o.GetxParm(), 3) << "limited to the file's parameter count";
    EXPECT_TRUE(o.dirty);
    o.Populate();
    // No file is registered under 99, so the name becomes empty. UpdateFcsId then takes the id
    // back from the file object itself.
    o.Setfcsid(99);
    EXPECT_TRUE(o.dirty);
    EXPECT_EQ(o.GetFileName(), "");
    o.UpdateFcsId(file.get());
    EXPECT_EQ(o.Getfcsid(), 7);
    EXPECT_TRUE(o.UsesGate(2, false) == false);
    o.SetGateStr("1 A 2");
    o.Populate();
    // With false, UsesGate just answers the question; with true, it also marks the overlay dirty
    // when the gate occurs in the formula.
    EXPECT_TRUE(o.UsesGate(2, false));
    EXPECT_FALSE(o.dirty);
    EXPECT_TRUE(o.UsesGate(2, true));
    EXPECT_TRUE(o.dirty);
}

// Minimal plot through which an undo item reaches its overlay. It counts redraws and throws on an
// index outside the list.
class FakeHistogram : public QObject, public I1DOverlayPlot
{
public:
    std::vector<T1DOverlay *> overlays;
    int redraws = 0;
    int GetOverlayCount() const override { return int(overlays.size()); }
    T1DOverlay *GetOverlay(int index) override
    {
        if (index < 0 || index >= GetOverlayCount())
            throw Exception("TPlotFrame1D.getoverlay: attempted to access invalid overlay");
        return overlays[size_t(index)];
    }
    void RedrawPlot() override { ++redraws; }
};

TEST_F(Overlay1D, ParameterChangeUndoRestoresTheOldParameter)
{
    T1DFcsOverlay o;
    Bind(o, 2);
    FakeHistogram plot;
    plot.overlays = {&o};
    FakeLayout layout;
    layout.plots[12] = &plot;

    TundoCollection collection;
    auto item = std::make_unique<tUndo1DFcsOverlayParameterChange>();
    // The undo item is told where the overlay sits by layout, plot number and index, so Undo can
    // find it only while plot 12 is registered in the layout.
    item->Layout = &layout;
    item->PlotID = 12;
    item->OverlayIndex = 0;
    item->Redraw = true;
    // The call stores the old parameter and the caption in the item. The two calls after it return
    // false because 3 is already set and -1 means keep the current parameter.
    EXPECT_TRUE(o.changeparameters(3, item.get()));
    EXPECT_EQ(item->OldParameter, 2);
    EXPECT_EQ(item->Caption, "Parameter Change");
    EXPECT_EQ(o.GetxParm(), 3);
    EXPECT_FALSE(o.changeparameters(3, nullptr));
    EXPECT_FALSE(o.changeparameters(-1, nullptr));

    item->Undo();
    EXPECT_EQ(o.GetxParm(), 2);
    EXPECT_EQ(plot.redraws, 1);

    EXPECT_THROW(
        {
            try {
                o.changeparameters(1, &collection);
            } catch (const Exception &e) {
                // The message is checked here and the exception thrown on, so that the surrounding
                // EXPECT_THROW still sees it.
                EXPECT_EQ(e.Message(), "invalid undo passed to t2dfcsoverlay.changeparameters");
                throw;
            }
        },
        Exception);
    // The wrong kind of undo object is refused before the parameter is touched.
    EXPECT_EQ(o.GetxParm(), 2);

    tUndo1DFcsOverlayParameterChange orphan;
    // An item without a layout cannot find its overlay, and Undo throws instead of quietly doing
    // nothing.
    EXPECT_THROW(orphan.Undo(), Exception);
}

TEST_F(Overlay1D, AssignCopiesTheDataSideAndTagButNotTheIdentifier)
{
    T1DFcsOverlay o;
    Bind(o, 2);
    o.SetGateStr("1");
    o.Tag = 5;
    o.InternalID = 9;
    o.color = 0x123456;
    o.lineWidth = 3;
    o.SetNormalize(50);
    o.Populate();
    T1DFcsOverlay copy;
    // Assign brings over settings, gate manager and computed results, so the copy needs no
    // Populate of its own. InternalID stays 0, which keeps the two overlays distinguishable.
    copy.Assign(o);
    EXPECT_EQ(copy.Tag, 5);
    EXPECT_EQ(copy.InternalID, 0);
    EXPECT_EQ(copy.Getfcsid(), 7);
    EXPECT_EQ(copy.GetGateStr(), "1");
    EXPECT_EQ(copy.GetxParm(), 2);
    EXPECT_EQ(copy.GetNormalize(), 50);
    EXPECT_EQ(copy.Items, o.Items);
    EXPECT_EQ(copy.GatedEvents(), o.GatedEvents());
    EXPECT_EQ(copy.GateManager(), &gm);

    T1DOvertonOverlay overton;
    // The two kinds of overlay hold different data, so assigning across them throws in both
    // directions.
    EXPECT_THROW(overton.Assign(o), Exception);
    EXPECT_THROW(copy.Assign(overton), Exception);
}

TEST_F(Overlay1D, StreamRoundTrip)
{
    T1DFcsOverlay o;
    Bind(o, 2);
    o.SetGateStr("1 A 2");
    o.SetxScale(scl_log3);
    o.SetUseComp(4);
    o.lineType = psDashDot;
    o.CalcType1D = ct_cdf;
    o.fillArea = true;
    o.LegendText = "CD4";
    o.Tag = 3;
    o.compensate = true;
    o.SetSmoothing(2);
    const QByteArray bytes = ComponentStreamBytes(o);

    T1DFcsOverlay back;
    QByteArray copy = bytes;
    QBuffer b(&copy);
    b.open(QIODevice::ReadOnly);
    // The receiving overlay has no managers, so the file name checked below must come from the
    // stream, and the parameter cannot have been limited by a file.
    ReadComponentStreamInto(b, back);
    EXPECT_EQ(back.Getfcsid(), 7);
    EXPECT_EQ(back.GetFileName(), "first.fcs");
    EXPECT_EQ(back.GetGateStr(), "1 A 2");
    EXPECT_EQ(back.GetxScale(), scl_log3);
    EXPECT_EQ(back.GetxParm(), 2);
    EXPECT_EQ(back.GetUseComp(), 4);
    EXPECT_EQ(back.lineType, psDashDot);
    EXPECT_EQ(back.CalcType1D, ct_cdf);
    EXPECT_TRUE(back.fillArea);
    EXPECT_EQ(back.LegendText, "CD4");
    EXPECT_EQ(back.Tag, 3);
    EXPECT_TRUE(back.compensate);
    EXPECT_EQ(back.GetSmoothing(), 2);
    // Writing the loaded overlay again must give identical bytes, which also covers streamed
    // properties not compared one by one above.
    EXPECT_EQ(ComponentStreamBytes(back), bytes);
}

TEST(OvertonOverlay, PopulateSumsResultChannelsIntoDisplayBins)
{
    T1DOvertonOverlay o;
    std::vector<double> data(1024, 0);
    data[0] = 2.7;
    data[3] = 4;
    data[4] = -1;
    data[1023] = 8;
    o.SetData(data);
    // Values are cut to whole numbers before they are added: 2.7 counts as 2, giving 13.
    EXPECT_EQ(o.ResultTotal, 2 + 4 - 1 + 8);
    o.xfullRes = 1024;
    o.restodisp = 256;
    o.Populate();
    // 1024 result channels in 256 bins means four per bin: channels 0 to 3 give 2 + 4 = 6, and
    // channel 1023 falls in bin 255. Bins without a positive sum get no item.
    EXPECT_EQ(o.Items, (T1DItemList{{0, 6}, {255, 8}})) << "channels 4..7 sum to -1 and are left out";
    // Unlike the FCS overlay, this one is still dirty after a successful Populate.
    EXPECT_TRUE(o.dirty);

    o.description = "a,1 - b,1";
    o.parmScale = scl_log4;
    o.range = 1024;
    const QByteArray bytes = ComponentStreamBytes(o);
    T1DOvertonOverlay back;
    QByteArray copy = bytes;
    QBuffer b(&copy);
    b.open(QIODevice::ReadOnly);
    ReadComponentStreamInto(b, back);
    EXPECT_EQ(back.Data(), o.Data());
    EXPECT_EQ(back.ResultTotal, 0) << "reading the data leaves the result total";
    EXPECT_EQ(back.description, "a,1 - b,1");
    EXPECT_EQ(back.parmScale, scl_log4);
    EXPECT_EQ(back.xfullRes, 1024);

    T1DOvertonOverlay assigned;
    assigned.Assign(o);
    EXPECT_EQ(assigned.Data(), o.Data());
    // As with streaming, Assign copies the data array but leaves the total at 0; in this test
    // SetData is what fills it.
    EXPECT_EQ(assigned.ResultTotal, 0);
}

// Values far outside any integer range (a damaged or hostile stream) are summed without
// undefined conversions: the total is held in range and the huge bin is shown.
TEST(OvertonOverlay, HugeValuesStayInRange)
{
    T1DOvertonOverlay o;
    std::vector<double> data(4, 0);
    data[0] = 1e300;
    data[1] = -1e77;
    data[2] = 3;
    o.SetData(data);
    // 1e300 dwarfs -1e77, so the total has to end up large and positive. Limiting both values to
    // equal and opposite bounds before adding would cancel them and leave 3.
    EXPECT_GT(o.ResultTotal, int64_t(1e18));
    o.xfullRes = 4;
    o.restodisp = 4;
    o.Populate();
    // Channel 1 is negative and channel 3 is 0, so just channels 0 and 2 produce items.
    ASSERT_EQ(o.Items.size(), 2u);
    EXPECT_EQ(o.Items[0].channel, 0);
    EXPECT_EQ(o.Items[1], (T1DItem{2, 3}));
}

TEST(OvertonOverlay, DamagedDataArrayIsRefused)
{
    T1DOvertonOverlay o;
    o.SetData({1, 2, 3});
    QByteArray bytes = ComponentStreamBytes(o);
    // Removing the last 20 bytes makes the stream end too early; the reader has to throw and not
    // accept a shortened array.
    bytes.chop(20);
    T1DOvertonOverlay back;
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    EXPECT_THROW(ReadComponentStreamInto(b, back), Exception);
}

TEST_F(Overlay1D, ListsAndPropertyEditor)
{
    t1doverlaylist list;
    auto *a = new T1DFcsOverlay;
    auto *b = new T1DOvertonOverlay;
    auto *c = new T1DFcsOverlay;
    a->Tag = 1;
    b->Tag = 2;
    c->Tag = 1;
    list.Add(a);
    list.Add(b);
    list.Add(c);
    // Tag 1 occurs at indexes 0 and 2, and the last match is the one returned.
    EXPECT_EQ(list.IndexOfTag(1), 2);
    EXPECT_EQ(list.IndexOfTag(4), -1);
    t1doverlaylist copy;
    copy.AssignFrom(list);
    ASSERT_EQ(copy.Count(), 3);
    // AssignFrom creates new overlays and keeps their concrete kind, so the middle one is still an
    // Overton overlay.
    EXPECT_NE(dynamic_cast<T1DOvertonOverlay *>(copy.GetItem(1)), nullptr);
    EXPECT_NE(copy.GetItem(0), a);

    Bind(*a);
    a->Populate();
    // c gets a file manager but no file id, which is what makes AllHaveFcs turn false once it
    // joins the editor.
    c->SetFcsManager(&manager);
    t1dFcsPropertyEditor editor;
    int changes = 0;
    editor.OnChange = [&](toverlay *) { ++changes; };
    editor.AddOverlay(a);
    // Adding the same overlay twice must not list it twice.
    editor.AddOverlay(a);
    EXPECT_EQ(editor.OverlayCount(), 1);
    EXPECT_TRUE(editor.AllHaveFcs());
    editor.AddOverlay(c);
    EXPECT_FALSE(editor.AllHaveFcs()) << "c has no data file";
    EXPECT_EQ(editor.GetFirstFcs(), file.get());
    EXPECT_EQ(editor.GetMaxParamCount(), 3);
    tfcslist files;
    editor.AddFcsFiles(files);
    EXPECT_EQ(files.Count(), 1);

    editor.SetShowme(false);
    EXPECT_FALSE(a->showme);
    EXPECT_FALSE(a->dirty) << "showme does not make the overlay dirty";
    editor.SetSmoothing(2);
    EXPECT_TRUE(a->dirty);
    bool same = false;
    int32_t smoothing = -1;
    editor.GetSmoothing(smoothing, same);
    EXPECT_EQ(smoothing, 2);
    EXPECT_TRUE(same);
    a->lineWidth = 4;
    int32_t width = 0;
    // When the overlays differ, the editor returns the first one's value, here 4, and sets same to
    // false.
    editor.GetCommonLineWidth(width, same);
    EXPECT_EQ(width, 4);
    EXPECT_FALSE(same);
    editor.SetUseComp(4);
    int32_t id = 0;
    editor.GetCommonUseComp(id, same);
    EXPECT_EQ(id, 4);
    EXPECT_TRUE(same);
    // Starts with a value no overlay has, so the empty result shows that the editor wrote to it.
    QString gate = "x";
    editor.GetCommonGateStr(gate, same);
    EXPECT_EQ(gate, "");
    EXPECT_TRUE(same);

    const int before = changes;
    // Between BeginUpdate and EndUpdate the change callback is held back; EndUpdate then reports
    // once.
    editor.BeginUpdate();
    editor.AddOverlay(b);
    EXPECT_EQ(changes, before);
    editor.EndUpdate();
    EXPECT_EQ(changes, before + 1);
    editor.ClearOverlays();
    EXPECT_EQ(editor.OverlayCount(), 0);
    editor.GetCommonUseComp(id, same);
    // With no overlays left the editor falls back to -1 and does not leave the earlier 4 in place.
    EXPECT_EQ(id, -1);
}

} // namespace
