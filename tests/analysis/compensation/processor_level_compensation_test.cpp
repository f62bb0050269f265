// Compensation at every processor level the machine supports: the channel conversions'
// gathers, the term loops built for AVX-512 and AVX2 and the dither's vector form give the
// same bits as the plain forms.

#include "analysis/compensation/compensation.h"
#include "analysis/compensation/compensation_channels.h"
#include "analysis/compensation/dither_generator.h"
#include "fcsdata/fcs_value_matrix.h"
#include "support/processor_levels.h"
#include "support/thread_count_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace
{

// The compensated matrices of a file as bytes, and the dither number after the pass.
struct TCompensated
{
    // Raw bytes in the stored width let one comparison serve 8-, 16- and 32-bit files.
    std::vector<uint8_t> values, bytes;
    // Shows that the vector form of the dither used up as many numbers as the plain form.
    double nextDither = 0;
    bool operator==(const TCompensated &) const = default;
};

TCompensated Compensate(const Tfcs &fcs, tCompensation &set)
{
    // The seed is fixed here, so every level starts from the same dither sequence.
    TDitherGenerator dither(31);
    set.SetDitherGenerator(&dither);
    TFcsValueMatrix values;
    TFcsByteMatrix bytes;
    values.Allocate(fcs.Values.Events(), fcs.Values.Params(), fcs.Values.Width());
    bytes.Allocate(fcs.Values.Events(), fcs.Values.Params());
    set.CompensateMatrices({fcs.Values, fcs.GateValues, fcs.Ranges, fcs.Scales, values, bytes});
    // The set outlives this generator and is used again for the next level, so it must not keep
    // the address.
    set.SetDitherGenerator(nullptr);
    TCompensated out;
    const size_t width = values.Width() == sw_8 ? 1 : values.Width() == sw_16 ? 2 : 4;
    for (int p = 0; p < values.Params(); ++p) {
        const void *column = width == 1   ? static_cast<const void *>(values.Column8(p))
                             : width == 2 ? static_cast<const void *>(values.Column16(p))
                                          : static_cast<const void *>(values.Column32(p));
        const auto *from = static_cast<const uint8_t *>(column);
        out.values.insert(out.values.end(), from, from + size_t(values.Events()) * width);
        out.bytes.insert(out.bytes.end(), bytes.Column(p), bytes.Column(p) + values.Events());
    }
    // Read after the pass, from the same generator, so it is the first number the pass left
    // unused.
    out.nextDither = dither.Next();
    return out;
}

// Twelve terms on one target (the eight-, four- and one-term passes), linear and logarithmic
// targets, dither on the logarithmic ones.
void FillSet(tCompensation &set, int params)
{
    set.SetRandomVal(1.5);
    // Target 1 gets a term from every other parameter, params - 1 in all. With 13 parameters that
    // is 12 terms, with factors from 0.02 to 0.13.
    for (int s = 2; s <= params; ++s)
        set.SetItem(TTargetParm(1), TSourceParm(s), 0.01 * s, true);
    // The other targets take one term each from the next parameter, and the last wraps round to
    // parameter 1, since params + 1 does not exist. With 5 parameters the sources of 2, 3, 4 and 5
    // are 3, 4, 5 and 1.
    for (int t = 2; t <= params; ++t)
        set.SetItem(TTargetParm(t), TSourceParm(t == params ? 1 : t + 1), 0.03 * t, true);
}

// Runs the same set over the file once for each level and compares the results bit for bit.
void ExpectSameAtEveryLevel(const Tfcs &fcs)
{
    tCompensation set;
    FillSet(set, fcs.ParamCount);
    const auto results = AtEveryProcessorLevel([&] { return Compensate(fcs, set); });
    // The first level's result is the reference, so equality with it makes all levels equal to
    // each other. With a single supported level there is nothing to compare and the test passes.
    for (size_t l = 1; l < results.size(); ++l)
        EXPECT_TRUE(results[l].second == results[0].second) << processor::LevelName(results[l].first);
}

} // namespace

TEST(ProcessorLevelCompensation, GeneratedFileIsTheSameAtEveryLevel)
{
    ExpectSameAtEveryLevel(GeneratedFcs());
}

TEST(ProcessorLevelCompensation, RealFilesAreTheSameAtEveryLevel)
{
    const auto files = LoadRealFcsFiles();
    // Guards against a pass in which the loop below has few or no files to run on.
    ASSERT_GE(files.size(), 4u);
    for (const auto &fcs : files) {
        // Adds the file's name to failures reported from inside the helper.
        SCOPED_TRACE(fcs->FileName.toStdString());
        ExpectSameAtEveryLevel(*fcs);
    }
}

// The run conversions give what one value at a time gives, at every level.
TEST(ProcessorLevelCompensation, ChannelRunsEqualOneValueAtATimeAtEveryLevel)
{
    std::mt19937_64 random(5);
    for (const auto &[scale, bits] :
         std::vector<std::pair<Tscale, int32_t>>{{scl_log4, 10}, {scl_log3, 16}, {scl_lin, 18}, {scl_log4, 20}}) {
        const TCompChannelConverter &conv = TCompChannelConverter::For(scale, bits);
        const int64_t top = int64_t(1) << bits;
        std::vector<double> values;
        // 10 bits take every channel, because 1024 / 2048 is 0 and is raised to 1. 16 bits step by
        // 32, 18 by 128 and 20 by 512.
        for (int64_t c = 0; c < top; c += std::max<int64_t>(1, top / 2048)) {
            const double v = conv.LinearByFormula(c);
            values.insert(values.end(), {std::nextafter(v, 0.0), v, std::nextafter(v, 1e300)});
        }
        for (double w : {-1.0, 0.0, std::nan(""), 1e300, -double(INFINITY), double(INFINITY)})
            values.push_back(w);
        // The order is set before the loop over the levels, so each level converts the same run.
        std::shuffle(values.begin(), values.end(), random);
        std::vector<int32_t> in;
        for (int i = 0; i < 3001; ++i)
            in.push_back(int32_t(random() % uint64_t(top)));
        // The invalid channels sit together at 1000 to 1002, with valid ones after them in the
        // same group of eight. The total of 3004 is 4 more than a multiple of 8, so groups of
        // eight leave a tail.
        in.insert(in.begin() + 1000, {-1, int32_t(top), INT32_MAX});
        for (const processor::TLevel level : SupportedProcessorLevels()) {
            SCOPED_TRACE(processor::LevelName(level));
            // The object needs its name: an unnamed temporary would be destroyed at the end of the
            // statement, before the conversions run.
            const processor::ScopedProcessorLevel scoped(level);
            // New buffers for each level, so results of the level before cannot hide a value that
            // was not written.
            std::vector<int32_t> channels(values.size());
            std::vector<uint8_t> bytes(values.size());
            conv.ToChannels<int32_t>(values.data(), {}, channels.data(), bytes.data(), int32_t(values.size()), INT32_MAX);
            for (size_t i = 0; i < values.size(); ++i)
                ASSERT_EQ(channels[i], conv.ToChannel(values[i])) << scale << "/" << bits << " at " << values[i];
            std::vector<double> linear(in.size());
            conv.ToLinear(in.data(), linear.data(), int32_t(in.size()));
            // Doubles are compared exactly, as a gather has to read the very entry the single
            // lookup reads.
            for (size_t i = 0; i < in.size(); ++i)
                ASSERT_EQ(linear[i], conv.ToLinear(int64_t(in[i]))) << scale << "/" << bits << " channel " << in[i];
        }
    }
}

// Every channel change of the logarithmic tables, at every level, against the formula itself
// rather than the one-value table (which reads the same bucket entries): the doubles on both
// sides of each channel's value, the first and last bucket and the values clamped to them.
TEST(ProcessorLevelCompensation, ChannelRunsEqualTheFormulaAtEveryChannel)
{
    for (const auto &[scale, bits] : std::vector<std::pair<Tscale, int32_t>>{
             {scl_log4, 10}, {scl_log3, 10}, {scl_log4, 12}, {scl_log4, 16}, {scl_log3, 8}}) {
        const TCompChannelConverter &conv = TCompChannelConverter::For(scale, bits);
        const int64_t top = int64_t(1) << bits;
        std::vector<double> values;
        // Goes one past the last channel, to top itself, to include values that must be clamped.
        // 16 bits give 65537 steps of four values each.
        for (int64_t c = 0; c <= top; ++c) {
            const double v = conv.LinearByFormula(c);
            // The second double above v checks that the channel holds beyond the boundary itself.
            values.insert(values.end(), {std::nextafter(v, 0.0), v, std::nextafter(v, 1e300),
                                         std::nextafter(std::nextafter(v, 1e300), 1e300)});
        }
        for (double w : {-1.0, 0.0, std::nan(""), 1e-300, 1e300, -double(INFINITY), double(INFINITY)})
            values.push_back(w);
        // Worked out once, before a level is chosen, so all levels are held to the same numbers.
        std::vector<int32_t> expected(values.size());
        for (size_t i = 0; i < values.size(); ++i)
            expected[i] = conv.ChannelByFormula(values[i]);
        for (const processor::TLevel level : SupportedProcessorLevels()) {
            SCOPED_TRACE(processor::LevelName(level));
            const processor::ScopedProcessorLevel scoped(level);
            std::vector<int32_t> channels(values.size());
            std::vector<uint8_t> bytes(values.size());
            conv.ToChannels<int32_t>(values.data(), {}, channels.data(), bytes.data(), int32_t(values.size()), INT32_MAX);
            for (size_t i = 0; i < values.size(); ++i)
                ASSERT_EQ(channels[i], expected[i]) << scale << "/" << bits << " at " << values[i];
        }
    }
}

TEST(ProcessorLevelCompensation, DitherFillIsTheSequenceOfNextAtEveryLevel)
{
    for (const processor::TLevel level : SupportedProcessorLevels()) {
        SCOPED_TRACE(processor::LevelName(level));
        const processor::ScopedProcessorLevel scoped(level);
        TDitherGenerator filled(3), stepped(3);
        // One number is used up first, so Fill starts inside a group of eight rather than at its
        // beginning.
        filled.Next();
        stepped.Next();
        // After the first number, 1003 more end at 1004, which is 125 groups of eight and 4 over.
        // Fill therefore also ends inside a group.
        std::vector<double> numbers(1003);
        filled.Fill(numbers.data(), int64_t(numbers.size()));
        for (size_t i = 0; i < numbers.size(); ++i)
            ASSERT_EQ(numbers[i], stepped.Next()) << i;
        // Fill must leave the generator where 1003 calls of Next would, or mixing the two would
        // repeat or skip numbers.
        EXPECT_EQ(filled.Next(), stepped.Next());
    }
}
