/*
 * Checks the conversions between channels and values on linear and logarithmic scales, and then
 * their use on a whole event. Two logarithmic forms occur: one hangs from the top of the range,
 * the other starts at 1 and rises by decades. A linear or unknown scale passes the number through.
 * The event tests cover the choice of parameters and what happens when one of them fails.
 */
#include "foundation/value_conversions.h"

#include "support/recording_notifier.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(ValueConversions, ChannelToValue)
{
    EXPECT_DOUBLE_EQ(scaleChannelToValue(scl_log4, 1024, 1024, 1024), 1024);
    // Channel 0 lies the full four decades below the top: 1024 / 10000 = 0.1024.
    EXPECT_DOUBLE_EQ(scaleChannelToValue(scl_log4, 1024, 1024, 0), 0.1024);
    EXPECT_DOUBLE_EQ(scaleChannelToValue(scl_lin, 1024, 1024, 17), 17);
    EXPECT_DOUBLE_EQ(scaleChannelToValue(scl_unknown, 1024, 1024, 17), 17);
    EXPECT_DOUBLE_EQ(scaleChannelToValue(scl_log3, 1024, 1024, 512), 1024 * std::pow(10.0, -1.5));
    // Beyond the top the value is clipped to top - 1.
    EXPECT_DOUBLE_EQ(logChannelToValue(4, 1024, 1024, 1100), 1023);
    // Half of 256 channels is two of the four decades, so the value is 256 / 100.
    EXPECT_DOUBLE_EQ(logChannelToValue(4, 256, 256, 128), 2.56);
}

TEST(ValueConversions, ValueToBin)
{
    // Three decades below the top value 1023, that is 1.023. Anything at or below it lands in bin
    // 0, including zero and negative values, which have no logarithm.
    const double low = 1023.0 / 1000;
    for (double v : {-5.0, 0.0, 0.5, low})
        EXPECT_DOUBLE_EQ(scaleValueToBin(scl_log3, 1024, 1024, v), 0) << v;
    EXPECT_NEAR(scaleValueToBin(scl_log3, 1024, 1024, 1023), 1023, 1e-9);
    // Two of four decades below the top is the middle of the scale, 511.5.
    EXPECT_NEAR(scaleValueToBin(scl_log4, 1024, 1024, 1023.0 / 100), 1023.0 / 2, 1e-9);
    EXPECT_DOUBLE_EQ(scaleValueToBin(scl_lin, 1024, 1024, 33.5), 33.5);
}

TEST(ValueConversions, DecadeAxis)
{
    // 256 channels over four decades are 64 for each; log10(1000) is 3, so 3 x 64 = 192.
    EXPECT_DOUBLE_EQ(decadeValueToChannel(scl_log4, 1000, 256), 192);
    EXPECT_DOUBLE_EQ(decadeValueToChannel(scl_log4, 0, 256), 0);
    EXPECT_DOUBLE_EQ(decadeValueToChannel(scl_log4, -3, 256), 0);
    EXPECT_DOUBLE_EQ(decadeValueToChannel(scl_lin, 7.25, 256), 7.25);
    // log10(10^0.5) x 5 / 1 = 2.5 exactly enough to show the half going to even.
    EXPECT_DOUBLE_EQ(decadeValueToChannel(scl_log4, std::pow(10.0, 0.5), 20), 2);
    // Half the axis is 1.5 of three decades, counted up from 1.
    EXPECT_DOUBLE_EQ(decadeChannelToValue(scl_log3, 512, 1024), std::pow(10.0, 1.5));
    EXPECT_DOUBLE_EQ(decadeChannelToValue(scl_unknown, 512, 1024), 512);
}

namespace {
// An event with three parameters on three different scales. The range is an exponent: 10 stands
// for 1024 channels and 8 for 256. The gate values differ from the values, so a mix-up of the two
// would show.
tCell Event()
{
    tCell c;
    c.count = 3;
    c.range = {10, 10, 8};
    c.value = {1024, 17, 0};
    c.gateValue = {255, 4, 0};
    c.scale = {scl_log4, scl_lin, scl_log3};
    return c;
}
} // namespace

TEST(ConvertParametersToLinear, EmptySetConvertsEveryParameter)
{
    // Starts with the wrong size and old content; the call has to fit the array to the three
    // parameters.
    tDoubleArray values{9, 9, 9, 9, 9};
    convertParametersToLinear(Event(), {}, values);
    ASSERT_EQ(values.size(), 3);
    EXPECT_DOUBLE_EQ(values[0], 1024);
    EXPECT_DOUBLE_EQ(values[1], 17);
    // Channel 0 of 256 on three decades: 256 / 1000.
    EXPECT_DOUBLE_EQ(values[2], 0.256);
}

TEST(ConvertParametersToLinear, OnlyTheSelectedParameters)
{
    // The set counts from 0, so this selects the second parameter. The others keep their places in
    // the result and read 0.
    TParamIndexSet set;
    set.set(1);
    tDoubleArray values;
    convertParametersToLinear(Event(), set, values);
    EXPECT_EQ(values, tDoubleArray({0, 17, 0}));
}

TEST(ConvertParametersToLinear, AFailingParameterIsReportedAndZero)
{
    RecordingNotifier notifier;
    tCell c = Event();
    c.range[0] = 5000; // no such power of two
    c.value.resize(2);  // parameter 3 has no value
    tDoubleArray values;
    convertParametersToLinear(c, {}, values);
    // The first and third parameters fail, each with its own message, and the one between them is
    // still converted.
    EXPECT_EQ(values, tDoubleArray({0, 17, 0}));
    EXPECT_EQ(notifier.Texts(), QStringList({"Error Performing linear conversion", "Error Performing linear conversion"}));
}
