// Compensation spread over threads: the same compensated values, byte values and dither with
// one thread and with eight, and for every event the values that the per-event path gives from
// the dither sequence at that event.

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_channels.h"
#include "analysis/compensation/dither_generator.h"
#include "fcsdata/fcs_value_matrix.h"
#include "support/thread_count_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace
{

// The compensated matrices of a file as bytes, and the dither number that follows the pass.
struct TCompensated
{
    // The columns lie one after another, parameter by parameter. Event e of parameter p starts at
    // byte (p * events + e) * width in values and at p * events + e in bytes.
    std::vector<uint8_t> values, bytes;
    // Equal matrices do not show that the generator ended at the same place. This number does,
    // because it differs if a pass used up too few or too many.
    double nextDither = 0;
    // Memberwise and exact, with no tolerance for the doubles.
    bool operator==(const TCompensated &) const = default;
};

// Each call starts a new generator from the seed, so two calls with the same file, set and seed
// must agree whatever the thread count.
TCompensated Compensate(const Tfcs &fcs, tCompensation &set, uint64_t seed)
{
    TDitherGenerator dither(seed);
    set.SetDitherGenerator(&dither);
    TFcsValueMatrix values;
    TFcsByteMatrix bytes;
    // The targets take the source's value width, so the bytes can be compared without conversion.
    values.Allocate(fcs.Values.Events(), fcs.Values.Params(), fcs.Values.Width());
    bytes.Allocate(fcs.Values.Events(), fcs.Values.Params());
    set.CompensateMatrices({fcs.Values, fcs.GateValues, fcs.Ranges, fcs.Scales, values, bytes});
    // The set was given the address of a local, so it is cleared before that generator goes out of
    // scope.
    set.SetDitherGenerator(nullptr);
    TCompensated out;
    const size_t width = values.Width() == sw_8 ? 1 : values.Width() == sw_16 ? 2 : 4;
    const size_t events = size_t(values.Events());
    for (int p = 0; p < values.Params(); ++p) {
        // The casts to const void * give the three column types one common type, which the
        // conditional expression needs.
        const auto *column = width == 1   ? static_cast<const void *>(values.Column8(p))
                             : width == 2 ? static_cast<const void *>(values.Column16(p))
                                          : static_cast<const void *>(values.Column32(p));
        const auto *from = static_cast<const uint8_t *>(column);
        out.values.insert(out.values.end(), from, from + events * width);
        out.bytes.insert(out.bytes.end(), bytes.Column(p), bytes.Column(p) + events);
    }
    out.nextDither = dither.Next();
    return out;
}

// Linear and logarithmic targets, sources on either kind, dither on the logarithmic ones.
void FillSet(tCompensation &set)
{
    // Parameter numbers count from 1 and go up to 6, so a file needs at least six parameters. The
    // targets 1, 3, 4 and 6 are listed again in DitheredTargets, and the two lists have to stay
    // the same.
    set.SetRandomVal(1.5);
    set.SetItem(TTargetParm(1), TSourceParm(2), 0.12, true);
    set.SetItem(TTargetParm(1), TSourceParm(3), 0.05, true);
    set.SetItem(TTargetParm(3), TSourceParm(1), 0.2, true);
    set.SetItem(TTargetParm(3), TSourceParm(6), 0.07, true);
    set.SetItem(TTargetParm(4), TSourceParm(5), 0.3, true);
    set.SetItem(TTargetParm(6), TSourceParm(3), 0.15, true);
    set.SetItem(TTargetParm(6), TSourceParm(4), 0.01, true);
    set.SetItem(TTargetParm(6), TSourceParm(1), 0.4, false);
}

// Gives the count of dither numbers one event uses up, one for each logarithmic target of FillSet.
// With targets 1 and 3 logarithmic and 4 and 6 linear it is 2.
int DitheredTargets(const Tfcs &fcs)
{
    int n = 0;
    // Targets count from 1 and Scales from 0, hence t - 1.
    for (int t : {1, 3, 4, 6})
        n += fcs.Scales[t - 1] == scl_log4 || fcs.Scales[t - 1] == scl_log3 ? 1 : 0;
    return n;
}

// Events e of the file: the per-event path, its generator moved on to event e's dither.
void ExpectPerEventAgrees(const Tfcs &fcs, tCompensation &set, const TCompensated &bulk, uint64_t seed,
                          const std::vector<int64_t> &events)
{
    const int dithered = DitheredTargets(fcs);
    const size_t width = fcs.Values.Width() == sw_8 ? 1 : fcs.Values.Width() == sw_16 ? 2 : 4;
    const size_t n = size_t(fcs.EventCount);
    const tBoolArr all(fcs.ParamCount, true);
    tCell in, out;
    for (int64_t e : events) {
        // A new generator for each event lets the events come in any order, or twice, without
        // changing the result.
        TDitherGenerator dither(seed);
        // Events use the sequence in order. With 2 dithered targets, event 1000 begins after 2000
        // numbers.
        dither.Discard(uint64_t(e) * uint64_t(dithered));
        set.SetDitherGenerator(&dither);
        // Event numbers count from 0 here and from 1 in getwholecell.
        fcs.getwholecell(int32_t(e + 1), in);
        set.CompensateEvent(in, all, out);
        for (int p = 0; p < fcs.ParamCount; ++p) {
            // Only width bytes are copied below, so the upper bytes must already be zero. On a
            // little-endian machine this widens the stored value unsigned.
            int32_t value = 0;
            // With 1000 events of width 2, event 5 of parameter 2 (counted from 0) is at (2 * 1000
            // + 5) * 2 = 4010.
            std::memcpy(&value, bulk.values.data() + (size_t(p) * n + size_t(e)) * width, width);
            ASSERT_EQ(value, out.value[p]) << "event " << e << ", parameter " << p + 1;
            ASSERT_EQ(bulk.bytes[size_t(p) * n + size_t(e)], out.gateValue[p]) << "event " << e;
        }
    }
    set.SetDitherGenerator(nullptr);
}

} // namespace

// Jumping ahead gives the numbers that as many calls of Next would have used up, from any lane.
TEST(DitherGenerator, DiscardMovesOnAsNextWould)
{
    // Starts on and off a multiple of 8, combined with counts just below, at and above 8, cover
    // jumps that end within a group of eight or cross several.
    for (int already : {0, 1, 5, 8, 13}) {
        for (uint64_t count : {0ull, 1ull, 7ull, 8ull, 9ull, 1000ull, 123457ull}) {
            TDitherGenerator jumped(77), stepped(77);
            for (int i = 0; i < already; ++i) {
                jumped.Next();
                stepped.Next();
            }
            jumped.Discard(count);
            for (uint64_t i = 0; i < count; ++i)
                stepped.Next();
            // Twenty numbers span more than two groups of eight, so a single wrong lane shows up
            // even if the first number agrees.
            for (int i = 0; i < 20; ++i)
                ASSERT_EQ(jumped.Next(), stepped.Next()) << already << " then " << count << ", number " << i;
        }
    }
}

TEST(ParallelCompensation, GeneratedFileCompensatesTheSameWithAnyThreadCount)
{
    const Tfcs &fcs = GeneratedFcs();
    tCompensation set;
    FillSet(set);
    // Makes sure dither takes part at all. If the generated file's scales change, this stops the
    // test before it compares undithered data.
    ASSERT_EQ(DitheredTargets(fcs), 2);
    const auto [one, eight] = WithOneAndEightThreads([&] { return Compensate(fcs, set, 5); });
    // A plain truth check keeps whole matrices out of the failure message. It does not end the
    // test, so the per-event check can still name the event.
    EXPECT_TRUE(one == eight);
    // Events where blocks meet, the last events and a sample.
    std::vector<int64_t> events;
    // Takes one block boundary in sixteen, with the three events before it and the three from it
    // on.
    for (int64_t b = parallel::kEventBlock; b < fcs.EventCount; b += 16 * parallel::kEventBlock)
        for (int64_t e = b - 3; e < b + 3; ++e)
            events.push_back(e);
    for (int64_t e = fcs.EventCount - 5; e < fcs.EventCount; ++e)
        events.push_back(e);
    // The seed must be the one given to Compensate above, or the dither of the two paths would
    // differ.
    ExpectPerEventAgrees(fcs, set, eight, 5, events);
}

TEST(ParallelCompensation, RealFilesCompensateTheSameWithAnyThreadCount)
{
    const auto files = LoadRealFcsFiles();
    // Without this, an empty list would pass with nothing compared.
    ASSERT_GE(files.size(), 4u);
    for (const auto &fcs : files) {
        SCOPED_TRACE(fcs->FileName.toStdString());
        // FillSet names parameters up to 6.
        ASSERT_GE(fcs->ParamCount, 6);
        tCompensation set;
        FillSet(set);
        const auto [one, eight] = WithOneAndEightThreads([&] { return Compensate(*fcs, set, 9); });
        EXPECT_TRUE(one == eight);
        std::vector<int64_t> events;
        // A step of 7 shifts the position within a group of eight each time (0, 7, 6, 5 and so
        // on), so every position gets sampled.
        for (int64_t e = 0; e < fcs->EventCount; e += 7)
            events.push_back(e);
        ExpectPerEventAgrees(*fcs, set, eight, 9, events);
    }
}

// The run conversions (vector lookups where the processor has them, with their tails) give what
// one value at a time gives: at the channel boundaries, for values outside every channel, and
// for channels outside the tables.
TEST(CompChannelConverter, RunsEqualOneValueAtATime)
{
    std::mt19937_64 random(12);
    for (const auto &[scale, bits] : std::vector<std::pair<Tscale, int32_t>>{
             {scl_log4, 10}, {scl_log3, 16}, {scl_log4, 8}, {scl_log4, 1}, {scl_lin, 18}, {scl_log4, 20}}) {
        const TCompChannelConverter &conv = TCompChannelConverter::For(scale, bits);
        const int64_t top = int64_t(1) << bits;
        std::vector<double> values;
        // Up to 12 bits every channel is taken. With 16 bits the step is 65536 / 4096 = 16, with
        // 20 bits it is 256.
        for (int64_t c = 0; c < top; c += std::max<int64_t>(1, top / 4096)) {
            const double v = conv.LinearByFormula(c);
            // A channel changes at v, so the nearest doubles on both sides show a boundary that is
            // off by the smallest possible amount.
            values.insert(values.end(), {std::nextafter(v, 0.0), v, std::nextafter(v, 1e300)});
        }
        // 0.30103 is log10(2), so bits * 0.30103 is the logarithm of top. For 10 bits the values
        // run from 0.001 to about 3.16 times 1024, past both ends of the scale.
        std::uniform_real_distribution<double> logs(-3.0, double(bits) * 0.30103 + 0.5);
        for (int i = 0; i < 5000; ++i)
            values.push_back(std::pow(10.0, logs(random)));
        for (double w : {-1.0, -0.0, 0.0, std::nan(""), 1e300, -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::infinity()})
            values.push_back(w);
        // Mixing puts unrelated channels side by side in one vector and moves the special values
        // away from the tail.
        std::shuffle(values.begin(), values.end(), random);
        const int32_t n = int32_t(values.size());
        std::vector<int32_t> channels(values.size());
        std::vector<uint8_t> bytes(values.size());
        conv.ToChannels<int32_t>(values.data(), {}, channels.data(), bytes.data(), n, INT32_MAX);
        for (int32_t i = 0; i < n; ++i) {
            ASSERT_EQ(channels[size_t(i)], conv.ToChannel(values[size_t(i)])) << scale << "/" << bits << " at " << values[size_t(i)];
            ASSERT_EQ(bytes[size_t(i)], conv.ToByte(channels[size_t(i)]));
        }

        std::vector<int32_t> in;
        for (int i = 0; i < 3000; ++i)
            in.push_back(int32_t(random() % uint64_t(top)));
        // The nearest invalid channels, -1 and top, and the ends of the integer range go in at
        // random places, so they share vectors with valid channels.
        for (int32_t c : {-1, -70000, int32_t(top), int32_t(top) + 5, INT32_MAX, INT32_MIN})
            in.insert(in.begin() + int(random() % in.size()), c);
        std::vector<double> linear(in.size());
        conv.ToLinear(in.data(), linear.data(), int32_t(in.size()));
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_EQ(linear[i], conv.ToLinear(int64_t(in[i]))) << scale << "/" << bits << " channel " << in[i];
    }
}
