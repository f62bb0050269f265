// Gate membership at every processor level the machine supports: the byte permutations of
// AVX-512 VBMI, the gathers of AVX-512 and AVX2 and the one-event form give the same bits.

#include "analysis/gates/gate_event_columns.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/gates/membership_pack.h"
#include "support/processor_levels.h"
#include "support/thread_count_files.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

// Columns of a few runs of cells (tested as runs), of many (tested through the raster), and
// a raster of random cells.
std::vector<uint64_t> Raster(std::mt19937 &random, int runs)
{
    // Each x column takes four 64-bit words, so 256 columns fill 1024. Cell (x, y) is bit y % 64
    // of word 4x + y / 64: cell (2, 70) is bit 6 of word 9.
    std::vector<uint64_t> bits(1024, 0);
    // The expression cuts y into 2 * runs bands and sets the odd ones: 3 runs give y 43..85,
    // 128..170 and 214..255. Zero runs give an empty raster, 256 a random one.
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y)
            if (runs >= 256 ? (random() & 1u) != 0 : (y * 2 * runs / 256) % 2 == 1 && y > x % 5)
                bits[size_t(x) * 4 + size_t(y / 64)] |= uint64_t(1) << (y % 64);
    return bits;
}

std::vector<uint64_t> Packed(const TRasterTest &test, const std::vector<uint8_t> &xs, const std::vector<uint8_t> *ys,
                             int64_t n)
{
    std::vector<uint64_t> out(size_t((n + 63) / 64), 0);
    test.Pack(xs.data(), ys ? ys->data() : nullptr, n, out.data());
    return out;
}

} // namespace

TEST(ProcessorLevelGating, RasterAndRangeTestsGiveTheSameBitsAtEveryLevel)
{
    // The fixed seed repeats the same cells and events in every run, so a mismatch can be
    // reproduced.
    std::mt19937 random(8);
    std::vector<uint8_t> xs(10000), ys(10000);
    for (size_t e = 0; e < xs.size(); ++e) {
        xs[e] = uint8_t(random());
        ys[e] = uint8_t(random());
    }
    for (int runs : {0, 1, 3, 8, 9, 256}) {
        SCOPED_TRACE(runs);
        const std::vector<uint64_t> raster = Raster(random, runs);
        const TRasterTest cells = TRasterTest::Cells(raster.data());
        // A range test reads one column of the raster, hence the step of four words. The remainder
        // turns 256 into column 0, as there is no column 256.
        const TRasterTest range = TRasterTest::Range(raster.data() + 4 * size_t(runs % 256));
        // None of these counts is a multiple of 64, so the last word is partly used: 9999 events
        // leave 15 bits in it. Whole words are compared, so the bits past the last event must
        // agree too.
        for (int64_t n : {int64_t(1), int64_t(100), int64_t(9999)}) {
            const auto byCells = AtEveryProcessorLevel([&] { return Packed(cells, xs, &ys, n); });
            const auto byRange = AtEveryProcessorLevel([&] { return Packed(range, xs, nullptr, n); });
            // Entry 0 is the reference; the test shows that the levels agree, not that the bits
            // are right.
            for (size_t l = 1; l < byCells.size(); ++l) {
                EXPECT_EQ(byCells[l].second, byCells[0].second) << processor::LevelName(byCells[l].first) << " " << n;
                EXPECT_EQ(byRange[l].second, byRange[0].second) << processor::LevelName(byRange[l].first) << " " << n;
            }
        }
    }
}

TEST(ProcessorLevelGating, FormulasOverTheGeneratedFileGiveTheSameBitsAtEveryLevel)
{
    const Tfcs &fcs = GeneratedFcs();
    tgatemanager gm;
    gm.CreateRectangleGate(1, 1, 2, false, false, TRect::FromLTRB(40, 30, 200, 190), nullptr);
    gm.CreateEllipseGateRect(2, 2, 3, false, true, TRect::FromLTRB(30, 60, 220, 230), nullptr);
    gm.CreatePolygonGate(3, 3, 4, true, true, {{10, 40}, {250, 20}, {200, 250}, {60, 200}}, nullptr);
    gm.CreateMarkerGate(4, 5, nullptr, false, 60, 140);
    const TGateEventColumns columns = TGateEventColumns::FromFcs(fcs);
    const tgateinstarr formula = gm.CompileFormula("1 A (2 O 3) A N 4");
    const auto results = AtEveryProcessorLevel([&] { return gm.EvaluateFormulaBulk(formula, columns); });
    ASSERT_EQ(results[0].second.Size(), kGeneratedEvents);
    // Empty results would be equal at every level, so more than one event in fifty has to pass
    // before the comparison means anything.
    EXPECT_GT(results[0].second.Count(), kGeneratedEvents / 50);
    for (size_t l = 1; l < results.size(); ++l)
        EXPECT_TRUE(results[l].second == results[0].second) << processor::LevelName(results[l].first);
}
