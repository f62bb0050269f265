/*
 * Checks the lookup that turns a linear value into a logarithmic channel, with 8 or 10 bits
 * choosing the table. Bad arguments give 0 and a message, which RecordingNotifier collects, while
 * values above 65535 read the top channel.
 */
#include "foundation/log_table.h"

#include "support/recording_notifier.h"

#include <gtest/gtest.h>

namespace {

TEST(LogTable, ChannelsOfBothTables)
{
    RecordingNotifier notifier;
    const tlogtablelookup table;
    // Expected channels from round-half-even of log10(v / 6.5535) * 63.75 (or 255.75),
    // computed independently.
    struct Case { int value, byteChannel, wordChannel; };
    // For 10, log10(10 / 6.5535) is about 0.1835, giving 11.7 and 46.9, which round to 12 and 47.
    // For 6 the logarithm is negative and the channel is 0.
    const Case cases[] = {{0, 0, 0},     {6, 0, 0},       {7, 2, 7},         {10, 12, 47},
                          {100, 75, 303}, {1000, 139, 558}, {6554, 191, 767}, {65535, 255, 1023}};
    for (const Case &c : cases) {
        EXPECT_EQ(table.Lookup(c.value, 8), c.byteChannel) << c.value;
        EXPECT_EQ(table.Lookup(c.value, 10), c.wordChannel) << c.value;
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST(LogTable, BadArgumentsAreReportedAndGiveZero)
{
    RecordingNotifier notifier;
    const tlogtablelookup table;
    EXPECT_EQ(table.Lookup(100, 9), 0);
    EXPECT_EQ(table.Lookup(-1, 8), 0);
    EXPECT_EQ(notifier.Texts(), QStringList({"invalid numbits passed to loglookuptable",
                                             "invalid value passed to logtablelookup.lookup"}));
}

TEST(LogTable, ValuesAbove16BitsReadTheTopChannel)
{
    const tlogtablelookup table;
    EXPECT_EQ(table.Lookup(70000, 8), 255);
    EXPECT_EQ(table.Lookup(1 << 30, 10), 1023);
}

} // namespace
