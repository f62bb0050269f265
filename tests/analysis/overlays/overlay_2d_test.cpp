/*
 * Checks the two-dimensional overlay, which bins pairs of parameter values into a square matrix
 * and lists the non-empty cells in Items. Populate applies the gate to the whole file and then an
 * event window, so GatedEvents can hold more entries than ShownEvents. As in a plot, a test binds
 * the managers, sets parameters, scales and window, and populates before reading results; Populate
 * also sets the ranges that channelToBin2D and BuildDisplayData need. Further tests cover reported
 * problems, the palette, undo, assignment, the list, the property editor and streaming.
 */
#include "analysis/overlays/overlay_2d.h"

#include "overlay_test_support.h"
#include "support/fake_layout.h"
#include "support/recording_notifier.h"

#include "foundation/palette.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

// Fixture with one file of 2500 events and three parameters under id 3, compensation id 1, and two
// gates that the formulas name as 1 and 2.
class Overlay2D : public OverlayTest
{
protected:
    void SetUp() override
    {
        UseFile(LoadFcsBytes(RandomListFile(2500, 3, 23, true), "pair.fcs"), 3, 1);
        gm.CreateEllipseGateRect(1, 1, 2, false, false, TRect::FromLTRB(10, 10, 230, 200), nullptr);
        gm.CreateMarkerGate(2, 3, nullptr, true, 60, 250);
    }

    void Bind(T2DFcsOverlay &o, int32_t x = 1, int32_t y = 2)
    {
        // Managers come before the parameters, so the setters can limit x and y to the parameter
        // count of the file.
        BindManagers(o);
        o.Setxparm(x);
        o.Setyparm(y);
    }
};

// Decision 5: the bulk matrix equals the per-event rule for windows, scales, resolutions,
// smoothing and compensation.
TEST_F(Overlay2D, PopulateEqualsThePerEventRule)
{
    // A window setting together with the first and last event it should select, counted from 1 and
    // both included.
    struct Window
    {
        tshowdots type;
        int32_t beg, end;
        int64_t first, last;
    };
    // The percentages are taken of 2500 events, so 25% ends at 625 and 75% at 1875. For sdMan an
    // end of 0 means the last event, a start of 0 becomes 1, and an end of 9000 is cut to 2500.
    const Window windows[] = {{sdShow100, 0, 0, 1, 2500}, {sdShow25, 0, 0, 1, 625}, {sdShow75, 0, 0, 1, 1875},
                              {sdMan, 100, 0, 100, 2500}, {sdMan, 70, 1300, 70, 1300}, {sdMan, 0, 9000, 1, 2500}};
    for (const Window &w : windows) {
        for (int32_t res : {32, 64, 256}) {
            for (Tscale xs : {scl_lin, scl_log4}) {
                for (int32_t compId : {-1, 1}) {
                    for (int32_t smoothing : {0, 2}) {
                        T2DFcsOverlay o;
                        Bind(o, 1, 3);
                        o.restodisp = res;
                        o.SetxScale(xs);
                        o.SetyScale(scl_log3);
                        o.Setgatestr("1 O 2");
                        o.SetUseComp(compId);
                        o.SetSmoothing(smoothing);
                        o.setShowType(w.type, w.beg, w.end);
                        o.Populate();
                        ASSERT_FALSE(o.dirty);
                        // Copied because the rebuild from the reference points overwrites Items in
                        // the same overlay.
                        const T2DItemList bulk = o.Items;
                        std::vector<int32_t> shown;
                        const T2DPointList points = PerEventPoints2D(*file, gm, "1 O 2", compId == 1 ? &comp : nullptr,
                                                                     1, 3, w.first, w.last, &shown);
                        o.BuildDisplayData(points);
                        ASSERT_EQ(bulk, o.Items) << "window " << w.first << ".." << w.last << " res " << res;
                        EXPECT_EQ(o.ShownEvents(), shown);
                        EXPECT_EQ(o.begcell(), w.beg) << "the window leaves the stored cells";
                    }
                }
            }
        }
    }
    std::vector<int32_t> gated;
    // Called for its list of gated events alone; the returned items are not used. GatedEvents must
    // equal this run over the whole file.
    PerEventItems1D(*file, gm, "1 O 2", nullptr, 1, &gated);
    T2DFcsOverlay o;
    Bind(o);
    o.Setgatestr("1 O 2");
    o.Populate();
    EXPECT_EQ(o.GatedEvents(), gated);
    EXPECT_GT(gated.size(), 100u);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join("; ").toStdString();
}

TEST_F(Overlay2D, EventWindows)
{
    auto big = LoadFcsBytes(RandomListFile(10001, 2, 3), "big.fcs");
    manager.files[4] = big.get();
    T2DFcsOverlay o;
    Bind(o);
    o.Setfcsid(4);
    o.setShowType(sdShow75, 0, 0);
    o.Populate();
    EXPECT_EQ(o.WindowFirst(), 0);
    EXPECT_EQ(o.WindowLast(), 7501) << "7500.75 rounds to 7501";
    EXPECT_EQ(o.ShownEvents().back(), 7501);
    o.setShowType(sdMan, 100, 0);
    o.Populate();
    EXPECT_EQ(o.ShownEvents().front(), 100);
    EXPECT_EQ(o.ShownEvents().back(), 10001);
    // Both ends count: 10001 - 100 + 1 = 9902. The gated list on the next line still covers the
    // whole file, since the window does not narrow it.
    EXPECT_EQ(o.ShownEvents().size(), 9902u);
    EXPECT_EQ(o.GatedEvents().size(), 10001u);
    // A window whose start lies after its end selects nothing and yields an empty matrix, not an
    // error.
    o.setShowType(sdMan, 500, 400);
    o.Populate();
    EXPECT_TRUE(o.ShownEvents().empty());
    EXPECT_TRUE(o.Items.empty());
}

TEST_F(Overlay2D, SetShowTypeReportsChanges)
{
    T2DFcsOverlay o;
    EXPECT_EQ(o.GetShowType(), sdMan);
    // Cleared by hand, so the next two checks show that repeating the current setting neither
    // reports a change nor marks the overlay dirty.
    o.dirty = false;
    EXPECT_FALSE(o.setShowType(sdMan, 0, 0));
    EXPECT_FALSE(o.dirty);
    EXPECT_TRUE(o.setShowType(sdShow50, 0, 0));
    EXPECT_FALSE(o.setShowType(sdShow50, 10, 20)) << "the range only counts for sdMan";
    // The range passed along with sdShow50 was not stored either.
    EXPECT_EQ(o.begcell(), 0);
    EXPECT_TRUE(o.setShowType(sdMan, 10, 20));
    EXPECT_EQ(o.endcell(), 20);
}

TEST_F(Overlay2D, ChannelToBin2D)
{
    T2DFcsOverlay o;
    Bind(o, 1, 3); // parameter 3 is stored on a log scale
    o.restodisp = 64;
    // Needed before the conversions below, because Populate takes the range from the file: 1024
    // channels, which is 10 bits.
    o.Populate();
    EXPECT_EQ(o.Rx, 1024);
    EXPECT_EQ(o.xBits, 10);
    struct Case
    {
        Tscale xs, ys;
        int32_t x, y, bx, by;
    };
    // On a linear scale 1023 and 16 shift to 63 and 1, while 1100 and -3 are first held within the
    // range. In the last row 21 * log10(99.7) is about 41.97, which is cut to 41.
    const Case cases[] = {
        {scl_lin, scl_lin, 1023, 16, 63, 1},     // 1024 channels at 64: right by 4 bits
        {scl_lin, scl_lin, 1100, -3, 63, 0},     // clamped (Decision 1)
        {scl_log4, scl_log4, 1023, 1023, 63, 63}, // x re-binned; y already logarithmic: only shifted
        {scl_log4, scl_log4, 0, 512, 0, 32},
        {scl_log3, scl_lin, 102, 0, 41, 0},      // trunc(63 / 3 * log10(102 / 1.023))
    };
    for (const Case &c : cases) {
        o.SetxScale(c.xs);
        o.SetyScale(c.ys);
        // channelToBin2D replaces its arguments with bin numbers, so it works on copies and the
        // original channels stay available for the failure message.
        int32_t x = c.x, y = c.y;
        o.channelToBin2D(x, y);
        EXPECT_EQ(x, c.bx) << c.x;
        EXPECT_EQ(y, c.by) << c.y;
    }
}

TEST_F(Overlay2D, ItemsListNonEmptyCellsXOuterAndTheMatrixText)
{
    T2DFcsOverlay o;
    Bind(o);
    o.restodisp = 64;
    o.Populate();
    ASSERT_FALSE(o.Items.empty());
    int64_t sum = 0;
    for (size_t i = 0; i < o.Items.size(); ++i) {
        EXPECT_GE(o.Items[i].count, 1);
        sum += o.Items[i].count;
        // The combined index x * 64 + y must rise strictly, which proves the order of the items
        // and rules out a cell listed twice.
        if (i)
            EXPECT_LT(o.Items[i - 1].x * 64 + o.Items[i - 1].y, o.Items[i].x * 64 + o.Items[i].y);
    }
    // With no gate, window or smoothing set, each of the 2500 events falls into exactly one cell.
    EXPECT_EQ(sum, 2500);
    EXPECT_EQ(o.Total, 2500);
    QString text;
    o.write2DOverlayMatrixText(text);
    const QStringList lines = text.split('\r');
    // There are 64 rows, each ending in a carriage return, so the split yields one empty part at
    // the end.
    ASSERT_EQ(lines.size(), 65);
    for (int x = 0; x < 64; ++x) {
        const QStringList cells = lines[x].split('\t');
        ASSERT_EQ(cells.size(), 65) << "64 tab-terminated numbers";
        EXPECT_TRUE(cells.last().isEmpty());
    }
    const T2DItem &first = o.Items.front();
    // In the text the row is x and the column is y; swapping them would transpose the exported
    // matrix.
    EXPECT_EQ(lines[first.x].split('\t')[first.y].toInt(), first.count);
    EXPECT_EQ(o.MaxCount(), std::max_element(o.Items.begin(), o.Items.end(), [](auto &a, auto &b) {
                                return a.count < b.count;
                            })->count);
}

TEST_F(Overlay2D, SmoothingPassesSpreadASingleCount)
{
    T2DFcsOverlay o;
    Bind(o);
    o.restodisp = 32;
    o.Populate(); // sets the ranges
    o.SetSmoothing(1);
    // At 1024 channels and 32 bins a cell spans 32 channels, so value 16 * 32 = 512 lands in cell
    // 16. After one pass the centre keeps 4 of the 8 events and no neighbour is listed.
    o.BuildDisplayData(T2DPointList(8, T2DPoint{16 * 32, 16 * 32})); // eight events in cell (16, 16)
    EXPECT_EQ(o.Items, (T2DItemList{T2DItem{16, 16, {0, 0}, 4}}));
    o.SetSmoothing(0);
    o.BuildDisplayData({});
    EXPECT_TRUE(o.Items.empty());
    // An empty matrix reports -1 as its maximum, which cannot be mistaken for a real count.
    EXPECT_EQ(o.MaxCount(), -1);
}

TEST_F(Overlay2D, PopulateProblemsAreReportedOnce)
{
    QByteArray data;
    for (int v : {1, 2})
        data += char(v), data += '\0';
    // A histogram file stores counts per channel and no events, so there are no pairs of values to
    // plot against each other.
    auto hist = LoadFcsBytes(FcsFixtureBuilder().Mode("U").Parameter(16, "2").RawData(data).EventCount("3").Build());
    manager.files[5] = hist.get();
    T2DFcsOverlay h;
    Bind(h);
    h.Setfcsid(5);
    h.Populate();
    T2DFcsOverlay noOptions;
    Bind(noOptions);
    noOptions.UserOptions = nullptr;
    noOptions.Populate();
    T2DFcsOverlay noGates;
    Bind(noGates);
    noGates.SetGateManager(nullptr);
    noGates.Populate();
    T2DFcsOverlay wrong;
    // Set before a manager is bound, so nothing limits the values; Bind repeats the same numbers,
    // and 7 and 8 are still in place when Populate checks them.
    wrong.Setxparm(7);
    wrong.Setyparm(8);
    Bind(wrong, 7, 8);
    wrong.Populate();
    // One message per problem, in the order of the populate calls. The last two come from a single
    // call, which corrects y before x.
    EXPECT_EQ(notifier.Texts(),
              (QStringList{"Error: cannot populate a 2D plot matrix with an uncorrelated histogram",
                           "Cannot populate 2d FCS data without user options",
                           "Cannot populate 2D FCS data when no gates are defined",
                           "Error: Trying to populate pair.fcs with an invalid y parameter.\n\rChanging Y parameter to 3",
                           "Error: Trying to populate pair.fcs with an invalid x parameter.\n\rChanging X parameter to 3"}));
    EXPECT_EQ(wrong.GetxParm(), 3);
    EXPECT_EQ(wrong.Getyparm(), 3);
    notifier.messages.clear();

    comp.fail = true;
    T2DFcsOverlay failing;
    Bind(failing);
    failing.SetUseComp(1);
    failing.Populate();
    ASSERT_EQ(notifier.messages.size(), 1);
    // Just the start and the end are compared, because this test does not fix the contact text
    // between them.
    EXPECT_TRUE(notifier.messages[0].text.startsWith(
        "There was an unexpected error populating the 2D Plot data. Please contact "));
    EXPECT_TRUE(notifier.messages[0].text.endsWith(" to resolve this problem"));
    EXPECT_TRUE(failing.Items.empty());
    EXPECT_TRUE(failing.GatedEvents().empty());

    T2DFcsOverlay none;
    none.Items = {T2DItem{1, 1, {0, 0}, 1}};
    none.Populate();
    EXPECT_TRUE(none.Items.empty());
    // Here the 2D overlay differs from the 1D one: without a file it drops old items and also
    // counts as up to date.
    EXPECT_FALSE(none.dirty);
}

// Decision 6: the 2D palette starts at black and steps one place; the foundation's starts at red
// and steps two.
TEST(Overlay2DPalette, StepsOnePlaceFromBlack)
{
    T2DFcsOverlay o;
    EXPECT_EQ(o.Palette.size(), 11u);
    EXPECT_EQ(o.nextPaletteColour(0x000000), 0x0000FF);
    EXPECT_EQ(o.nextPaletteColour(0x0000FF), 0xFF0000);
    EXPECT_EQ(o.nextPaletteColour(0x800000), 0x00FF00);
    // A colour that is not in the palette leads back to the first entry, black.
    EXPECT_EQ(o.nextPaletteColour(0x123456), 0);
    EXPECT_NE(o.nextPaletteColour(0x0000FF), NextPaletteColor(0x0000FF));
}

// Minimal plot for the undo test; redraw requests are ignored, and at() throws on a wrong index.
class FakePlot2D : public QObject, public I2DOverlayPlot
{
public:
    std::vector<T2DFcsOverlay *> overlays;
    int GetOverlayCount() const override { return int(overlays.size()); }
    T2DFcsOverlay *GetOverlay(int index) override { return overlays.at(size_t(index)); }
    void RedrawPlot() override {}
};

TEST_F(Overlay2D, ParameterChangeAndItsUndo)
{
    T2DFcsOverlay o;
    Bind(o, 1, 2);
    FakePlot2D plot;
    plot.overlays = {&o};
    FakeLayout layout;
    layout.plots[5] = &plot;
    tUndo2DFcsOverlayParameterChange item;
    // OverlayIndex is not set, so its default has to address the one overlay in the plot.
    item.Layout = &layout;
    item.PlotID = 5;
    // Reports no change, since -1 keeps x and y is already 2.
    EXPECT_FALSE(o.changeparameters(-1, 2, &item));
    EXPECT_TRUE(o.changeparameters(-1, 9, &item));
    EXPECT_EQ(o.GetxParm(), 1) << "-1 keeps x";
    EXPECT_EQ(o.Getyparm(), 3) << "limited to the file";
    // Both old values are stored although just y changed, so Undo can put back the pair.
    EXPECT_EQ(item.OldX, 1);
    EXPECT_EQ(item.OldY, 2);
    item.Undo();
    EXPECT_EQ(o.Getyparm(), 2);
    TundoCollection wrong;
    EXPECT_THROW(o.changeparameters(3, 3, &wrong), Exception);
}

TEST_F(Overlay2D, AssignListsEditorAndStream)
{
    T2DFcsOverlay o;
    Bind(o, 2, 3);
    o.Setgatestr("1");
    o.setShowType(sdMan, 5, 50);
    o.SetxScale(scl_log4);
    o.Tag = 4;
    o.InternalID = 8;
    o.Compensate = true;
    o.Populate();
    T2DFcsOverlay copy;
    copy.Assign(o);
    EXPECT_EQ(copy.Items, o.Items);
    EXPECT_EQ(copy.ShownEvents(), o.ShownEvents());
    // The range is copied along with the items, so the copy can convert channels without being
    // populated first.
    EXPECT_EQ(copy.Rx, 1024);
    EXPECT_EQ(copy.Tag, 4);
    EXPECT_EQ(copy.InternalID, 0);
    EXPECT_FALSE(copy.dirty);

    t2doverlaylist list;
    list.Add(new T2DFcsOverlay);
    auto *second = new T2DFcsOverlay;
    second->Tag = 4;
    list.Add(second);
    EXPECT_EQ(list.FindFirstFcsOverlay(), list.GetItem(0));
    EXPECT_EQ(list.IndexOfTagFcs(4), 1);
    t2doverlaylist other;
    other.assign(list);
    EXPECT_EQ(other.Count(), 2);
    EXPECT_EQ(other.GetItem(1)->Tag, 4);

    t2dFcsPropertyEditor editor;
    editor.AddOverlay(&o);
    editor.AddOverlay(&copy);
    copy.Setyparm(1);
    int32_t y = 0;
    bool same = true;
    editor.GetCommonYParm(y, same);
    // The overlays now hold 3 and 1 for y; the first one's value is returned and same is false.
    EXPECT_EQ(y, 3);
    EXPECT_FALSE(same);
    // Changes both overlays. The stream is written after this, which is why y is read back as 2
    // and not the 3 set at the start.
    editor.SetYParm(2);
    editor.GetCommonYParm(y, same);
    EXPECT_TRUE(same);
    EXPECT_TRUE(o.dirty);

    const QByteArray bytes = ComponentStreamBytes(o);
    T2DFcsOverlay back;
    QByteArray b = bytes;
    QBuffer dev(&b);
    dev.open(QIODevice::ReadOnly);
    // No managers are bound to this overlay, so the file name can come just from the stream.
    ReadComponentStreamInto(dev, back);
    EXPECT_EQ(back.GetGateStr(), "1");
    EXPECT_EQ(back.GetShowType(), sdMan);
    EXPECT_EQ(back.begcell(), 5);
    EXPECT_EQ(back.endcell(), 50);
    EXPECT_EQ(back.GetxScale(), scl_log4);
    EXPECT_EQ(back.Getyparm(), 2);
    EXPECT_EQ(back.GetFileName(), "pair.fcs");
    EXPECT_TRUE(back.Compensate);
    EXPECT_EQ(ComponentStreamBytes(back), bytes);
}

} // namespace
