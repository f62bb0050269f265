// The zoom edit's rule, the autosave schedule and the names of exported pages.

#include "shell/autosave_schedule.h"
#include "shell/page_export.h"
#include "shell/zoom_rule.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// A row of the zoom table; accepted is empty where the text has to be refused.
struct ZoomCase
{
    const char *text;
    std::optional<int> accepted;
};
// GoogleTest finds this overload through the type's namespace and prints the typed text for a
// failing row instead of the struct's raw bytes.
void PrintTo(const ZoomCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class ZoomTextTable : public testing::TestWithParam<ZoomCase>
{
};

TEST_P(ZoomTextTable, AcceptsOnlyIntegersOfTheRange)
{
    EXPECT_EQ(AcceptedZoom(QString::fromUtf8(GetParam().text)), GetParam().accepted) << GetParam().text;
}

// Percent signs and outer spaces are dropped before the number is read, so "%%200" gives 200,
// while the inner space of "1 5" gets it refused. Both bounds, 1 and 500, belong to the range.
// 99999999999 does not fit a 32-bit int and must be refused, not wrapped into some accepted value.
INSTANTIATE_TEST_SUITE_P(Table, ZoomTextTable,
                         testing::Values(ZoomCase{"150%", 150}, ZoomCase{" 75 % ", 75}, ZoomCase{"%%200", 200},
                                         ZoomCase{"1", 1}, ZoomCase{"500%", 500}, ZoomCase{"0", std::nullopt},
                                         ZoomCase{"0%", std::nullopt}, ZoomCase{"501", std::nullopt},
                                         ZoomCase{"-5", std::nullopt}, ZoomCase{"12a", std::nullopt},
                                         ZoomCase{"", std::nullopt}, ZoomCase{"%", std::nullopt},
                                         ZoomCase{"1 5", std::nullopt},
                                         ZoomCase{"99999999999", std::nullopt}));

TEST(ZoomRule, TypingKeepsDigitsAndPercentOnly)
{
    for (QChar c : QStringLiteral("0123456789%"))
        EXPECT_TRUE(IsZoomCharacter(c)) << c.toLatin1();
    // The typing filter is narrower than the parser: it refuses a space, though " 75 % " is
    // accepted as a whole text.
    for (QChar c : QStringLiteral("aZ .,-+ e"))
        EXPECT_FALSE(IsZoomCharacter(c)) << c.toLatin1();
    EXPECT_EQ(ZoomText(150), QStringLiteral("150%"));
    EXPECT_EQ(InvalidZoomMessage(QStringLiteral("12a")), QStringLiteral("12a is not a valid zoom value"));
}

// The timer and the idle queue under the test's hand.
class FakeTimer final : public IAutosaveTimer
{
public:
    void Start(int intervalMs) override
    {
        running = true;
        interval = intervalMs;
    }
    void Stop() override { running = false; }
    void QueueIdle(std::function<void()> callback) override { idle << std::move(callback); }
    void RunIdle()
    {
        // The list is emptied before the callbacks run, so a callback that queues again is kept
        // for the next RunIdle and does not change the list being walked.
        const QList<std::function<void()>> queued = std::exchange(idle, {});
        for (const auto &callback : queued)
            callback();
    }

    bool running = false;
    // Stays -1 until Start is called.
    int interval = -1;
    QList<std::function<void()>> idle;
};

TEST(AutosaveSchedule, IntervalFromMinutesAndOffWithoutTime)
{
    struct Case
    {
        bool doAutoSave;
        int minutes;
        bool armed;
        int interval;
    };
    // Minutes become milliseconds: 5 * 60000 = 300000. A million minutes would overflow int, so
    // the schedule stops at 35791 minutes, 2147460000 ms; one minute more would pass 2147483647.
    const Case cases[] = {{true, 5, true, 300000}, {true, 1, true, 60000}, {true, 0, false, -1},
                          {true, -3, false, -1},   {false, 5, false, -1},  {true, 1000000, true, 35791 * 60000}};
    for (const Case &c : cases) {
        FakeTimer timer;
        TAutosaveSchedule schedule(timer, [] {});
        schedule.Arm(c.doAutoSave, c.minutes);
        EXPECT_EQ(timer.running, c.armed) << c.minutes;
        EXPECT_EQ(schedule.Armed(), c.armed) << c.minutes;
        if (c.armed) {
            EXPECT_EQ(timer.interval, c.interval) << c.minutes;
        }
    }
}

TEST(AutosaveSchedule, SavesOnlyAtTheIdleMomentAndOncePerTick)
{
    FakeTimer timer;
    int saves = 0;
    TAutosaveSchedule schedule(timer, [&] { ++saves; });
    schedule.Arm(true, 1);
    // The fake timer does not fire by itself, so the test plays the tick. A tick marks a save as
    // pending and leaves the save itself to the idle queue.
    schedule.TimerFired();
    EXPECT_TRUE(schedule.Pending());
    EXPECT_EQ(saves, 0) << "never inside the timer";
    // Two ticks before the user interface is idle: one save.
    schedule.TimerFired();
    timer.RunIdle();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(schedule.Pending());
    // Without a new tick a second idle moment has nothing left to save.
    timer.RunIdle();
    EXPECT_EQ(saves, 1);

    // Re-arming off stops the timer.
    schedule.Arm(false, 1);
    EXPECT_FALSE(timer.running);
}

// The filter number picks the extension: 1 is emf, 2 is jpg, 3 is bmp.
struct NameCase
{
    const char *chosen;
    int filter;
    const char *written;
};
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.chosen << " filter " << c.filter; }

class ExportName : public testing::TestWithParam<NameCase>
{
};

TEST_P(ExportName, AppendsTheExtensionOnlyWithoutAnyDot)
{
    EXPECT_EQ(ExportFileName(QString::fromUtf8(GetParam().chosen), GetParam().filter),
              QString::fromUtf8(GetParam().written));
}

// One dot anywhere in the path is enough to leave it alone: "/out.d/page" gets no extension
// because of its directory, and "/out/page.png" keeps png even with the jpg filter chosen.
INSTANTIATE_TEST_SUITE_P(Table, ExportName,
                         testing::Values(NameCase{"/out/page", 1, "/out/page.emf"},
                                         NameCase{"/out/page", 2, "/out/page.jpg"},
                                         NameCase{"/out/page", 3, "/out/page.bmp"},
                                         NameCase{"/out/page.png", 2, "/out/page.png"},
                                         NameCase{"/out/page.jpg", 3, "/out/page.jpg"},
                                         NameCase{"/out.d/page", 2, "/out.d/page"},
                                         NameCase{"/home/a/.cache/page", 1, "/home/a/.cache/page"}));

TEST(PageExport, ErrorMessageKeepsItsWording)
{
    EXPECT_EQ(ExportErrorMessage(QStringLiteral("/x/p"), QStringLiteral("Permission denied")),
              QStringLiteral("Error ocurred while saving /x/p. The error was: Permission denied"));
}

} // namespace
