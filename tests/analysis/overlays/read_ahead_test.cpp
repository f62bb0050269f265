// Reads prepared ahead of Populate: taken, they give what Populate reads for itself; a read
// that no longer fits the overlay is left, and Populate reads again.

#include "analysis/overlays/overlay_1d.h"
#include "analysis/overlays/overlay_2d.h"
#include "analysis/overlays/read_ahead.h"

#include "overlay_test_support.h"
#include "support/fake_layout.h"
#include "support/recording_notifier.h"

#include "platform/parallel/parallel.h"

#include <QObject>
#include <gtest/gtest.h>

#include <functional>

namespace
{

class ReadAhead : public OverlayTest
{
protected:
    void SetUp() override
    {
        UseFile(LoadFcsBytes(RandomListFile(9000, 3, 17, true), "ahead.fcs"), 5, 2);
        other.factor = 0.55;
        other.stamp = 2;
        comps.sets[3] = &other;
        gm.CreateRectangleGate(1, 1, 2, false, false, TRect::FromLTRB(20, 30, 180, 200), nullptr);
        gm.CreateMarkerGate(2, 3, nullptr, false, 40, 230);
    }

    void Make1D(T1DFcsOverlay &o, int32_t parm, Tscale scale, const char *formula, int32_t compId)
    {
        BindManagers(o);
        o.SetxParm(parm);
        o.restodisp = 256;
        o.SetxScale(scale);
        o.SetGateStr(QString::fromLatin1(formula));
        o.SetUseComp(compId);
    }

    void Make2D(T2DFcsOverlay &o, Tscale xScale, const char *formula, int32_t compId)
    {
        BindManagers(o);
        o.Setxparm(1);
        o.Setyparm(3);
        o.restodisp = 64;
        o.SetxScale(xScale);
        o.SetyScale(scl_log3);
        o.Setgatestr(QString::fromLatin1(formula));
        o.SetUseComp(compId);
        o.setShowType(sdMan, 70, 7000);
    }

    SpilloverCompensation other;
};

struct T1DResult
{
    T1DItemList items;
    int64_t total = 0;
    std::vector<int32_t> gated;
    bool operator==(const T1DResult &) const = default;
};

T1DResult ResultOf(const T1DFcsOverlay &o) { return {o.Items, o.Total, o.GatedEvents()}; }

struct T2DResult
{
    T2DItemList items;
    std::vector<int32_t> shown;
    bool operator==(const T2DResult &) const = default;
};

T2DResult ResultOf(const T2DFcsOverlay &o) { return {o.Items, o.ShownEvents()}; }

// Per setting: a plain Populate, and one that takes the read computed ahead on a thread of
// a parallel loop, with one thread and with eight.
TEST_F(ReadAhead, TakenReadsEqualPopulateReadingForItself)
{
    struct TSetting
    {
        int32_t parm;
        Tscale scale;
        const char *formula;
        int32_t comp;
    };
    const TSetting settings[] = {{1, scl_lin, "1", -1},   {3, scl_log4, "1 A 2", -1}, {1, scl_log4, "N 1 O 2", 2},
                                 {2, scl_lin, "", 3},     {3, scl_lin, "2", 2}};
    for (int threads : {1, 8}) {
        const parallel::ScopedThreadCount cap(threads);
        for (const TSetting &s : settings) {
            SCOPED_TRACE(testing::Message() << threads << " threads, formula " << s.formula << ", comp " << s.comp);
            T1DFcsOverlay plain, ahead;
            Make1D(plain, s.parm, s.scale, s.formula, s.comp);
            Make1D(ahead, s.parm, s.scale, s.formula, s.comp);
            plain.Populate();
            TReadAheadBatch batch;
            ASSERT_TRUE(ahead.PrepareRead(batch));
            parallel::ForEachTask(1, [&](int64_t) { ahead.ReadPrepared(); });
            ahead.Populate();
            EXPECT_EQ(ResultOf(ahead), ResultOf(plain));

            T2DFcsOverlay plain2, ahead2;
            Make2D(plain2, s.scale, s.formula, s.comp);
            Make2D(ahead2, s.scale, s.formula, s.comp);
            plain2.Populate();
            TReadAheadBatch batch2;
            ASSERT_TRUE(ahead2.PrepareRead(batch2));
            parallel::ForEachTask(1, [&](int64_t) { ahead2.ReadPrepared(); });
            ahead2.Populate();
            EXPECT_EQ(ResultOf(ahead2), ResultOf(plain2));
        }
    }
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join("; ").toStdString();
}

// A change between the read and Populate (formula, scale, window, file) leaves the read
// unused: the result is that of the overlay as it is now.
TEST_F(ReadAhead, AReadThatNoLongerFitsIsNotTaken)
{
    auto second = LoadFcsBytes(RandomListFile(9000, 3, 41, true), "second.fcs");
    manager.files[6] = second.get();
    const std::function<void(T1DFcsOverlay &)> changes1D[] = {
        [](T1DFcsOverlay &o) { o.SetGateStr(QStringLiteral("2")); },
        [](T1DFcsOverlay &o) { o.SetxScale(scl_log4); },
        [](T1DFcsOverlay &o) { o.restodisp = 128; },
        [](T1DFcsOverlay &o) { o.Setfcsid(6); },
    };
    for (const auto &change : changes1D) {
        T1DFcsOverlay plain, ahead;
        Make1D(plain, 1, scl_lin, "1", -1);
        Make1D(ahead, 1, scl_lin, "1", -1);
        TReadAheadBatch batch;
        ASSERT_TRUE(ahead.PrepareRead(batch));
        ahead.ReadPrepared();
        change(ahead);
        change(plain);
        ahead.Populate();
        plain.Populate();
        EXPECT_EQ(ResultOf(ahead), ResultOf(plain));
    }
    const std::function<void(T2DFcsOverlay &)> changes2D[] = {
        [](T2DFcsOverlay &o) { o.Setgatestr(QStringLiteral("1 A 2")); },
        [](T2DFcsOverlay &o) { o.SetxScale(scl_log4); },
        [](T2DFcsOverlay &o) { o.setShowType(sdShow25, 0, 0); },
        [](T2DFcsOverlay &o) { o.Setfcsid(6); },
    };
    for (const auto &change : changes2D) {
        T2DFcsOverlay plain, ahead;
        Make2D(plain, scl_lin, "1", -1);
        Make2D(ahead, scl_lin, "1", -1);
        TReadAheadBatch batch;
        ASSERT_TRUE(ahead.PrepareRead(batch));
        ahead.ReadPrepared();
        change(ahead);
        change(plain);
        ahead.Populate();
        plain.Populate();
        EXPECT_EQ(ResultOf(ahead), ResultOf(plain));
    }
}

// A file holds the compensated values of one set at a time: within one pass a second set
// of the same file is left to Populate, which compensates again. Formulas that Populate would
// report on are left to it too, and it reports them as before.
TEST_F(ReadAhead, ReadsThatPopulateMustDoItselfAreNotPrepared)
{
    TReadAheadBatch batch;
    T1DFcsOverlay first, same, second;
    Make1D(first, 2, scl_lin, "1", 2);
    Make1D(same, 1, scl_lin, "2", 2);
    Make1D(second, 2, scl_lin, "1", 3);
    EXPECT_TRUE(first.PrepareRead(batch));
    EXPECT_TRUE(same.PrepareRead(batch));
    EXPECT_FALSE(second.PrepareRead(batch));

    T1DFcsOverlay broken;
    Make1D(broken, 1, scl_lin, "1 A (2", -1);
    EXPECT_FALSE(broken.PrepareRead(batch));
    EXPECT_TRUE(notifier.messages.isEmpty()) << "preparing reports nothing";
    broken.Populate();
    EXPECT_FALSE(notifier.messages.isEmpty());

    T1DFcsOverlay noFile;
    Make1D(noFile, 1, scl_lin, "1", -1);
    noFile.Setfcsid(99);
    EXPECT_FALSE(noFile.PrepareRead(batch));
}

} // namespace
