/*
 * Checks which overview ranges the service requests when a group is refreshed and what it keeps of
 * the replies. NewsFixture starts a refresh and pumps the event loop until no fetch runs;
 * afterwards a test compares the commands recorded by the fake server with the expected ranges,
 * and the group's headers and LastArticleID with what the chunks may leave behind. LastArticleID
 * carries the progress: the next refresh starts after it.
 */
#include "shell/news/news_service.h"
#include "shell/news/news_thread_tree.h"
#include "tests/support/fake_nntp_server.h"
#include "tests/support/scoped_test_settings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace {

const QString kGroup = QStringLiteral("cq.test");

struct NewsFixture
{
    tEZNews model;
    TNewsService service;

    explicit NewsFixture(const QString &host, qint32 chunk = 10)
    {
        model.AddHost(host, true);
        model.SetCurrentGroup(kGroup);
        model.CurrentGroup()->NewArticleChunk = chunk;
        model.UserEmail = QStringLiteral("me@example.org");
        service.Bind(&model);
    }
    tNewsGroup &Group() { return *model.CurrentGroup(); }
    void Fetch()
    {
        service.RefreshCurrentGroup();
        WaitIdle();
    }
    // Reports a timeout as a failure, but ASSERT only leaves this method, so the test carries on
    // with its own checks.
    void WaitIdle()
    {
        QDeadlineTimer deadline(20000);
        while (service.RunningFetches() > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(service.RunningFetches(), 0);
    }
};

QStringList Xovers(const FakeNntpServer &server)
{
    QStringList out;
    for (const QString &c : server.Commands())
        if (c.startsWith(QLatin1String("XOVER ")))
            out << c.mid(6);
    return out;
}

// A chunk of 10 asks for its first number and 10 more: 0-10, 11-21, then 22-25 cut off at the
// highest number. The start is the number after the last known one, or the group's low number if
// that is higher. A negative chunk counts as 0 and gives one number per request. An empty group
// gets no request and keeps -1.
TEST(NewsFetch, AsksForNewNumbersInChunks)
{
    struct Case
    {
        const char *name;
        qint64 low, high;
        qint32 last, chunk;
        QStringList ranges;
        qint32 lastAfter;
    };
    const QList<Case> cases = {
        {"new group", 0, 25, -1, 10, {"0-10", "11-21", "22-25"}, 25},
        {"low number", 12, 25, -1, 10, {"12-22", "23-25"}, 25},
        {"only new numbers", 0, 25, 20, 10, {"21-25"}, 25},
        {"empty group", 0, 0, -1, 10, {}, -1},
        {"negative chunk", 0, 3, -1, -5, {"0-0", "1-1", "2-2", "3-3"}, 3},
    };
    for (const Case &c : cases) {
        FakeGroupScript script{c.low, c.high};
        FakeNntpServer server(script);
        NewsFixture f(server.Host(), c.chunk);
        f.Group().LastArticleID = c.last;
        f.Fetch();
        EXPECT_EQ(Xovers(server), c.ranges) << c.name;
        EXPECT_EQ(f.Group().LastArticleID, c.lastAfter) << c.name;
        EXPECT_EQ(server.Commands().value(0), QStringLiteral("MODE READER")) << c.name;
        EXPECT_EQ(server.Commands().value(1), QStringLiteral("GROUP cq.test")) << c.name;
        EXPECT_EQ(server.Commands().last(), QStringLiteral("QUIT")) << c.name;
    }
}

TEST(NewsFetch, HugeHighAsksAtMostAThousandNumbers)
{
    FakeGroupScript script{0, 2147483647};
    script.xover = [](qint64, qint64) { return QByteArray("224 none\r\n.\r\n"); };
    FakeNntpServer server(script);
    NewsFixture f(server.Host(), 1000);
    f.Fetch();
    // Of the huge span only the top 1000 numbers are requested: 2147483647 - 999 = 2147482648.
    // Adding the chunk of 1000 to that start would pass the signed 32-bit limit, so the end must
    // be held at the highest number.
    EXPECT_EQ(Xovers(server), QStringList({"2147482648-2147483647"}));
    EXPECT_EQ(f.Group().LastArticleID, 2147483647);
}

TEST(NewsFetch, GapIsPassedAndLastArticleAdvances)
{
    FakeGroupScript script{0, 25};
    // Copied before xover is replaced, so it still gives the normal answers and does not call back
    // into the replacement.
    FakeGroupScript plain = script;
    script.xover = [plain](qint64 from, qint64 to) {
        if (from == 11)
            return QByteArray("423 no articles in that range\r\n");
        return plain(QByteArray("XOVER ") + QByteArray::number(from) + '-' + QByteArray::number(to)).bytes;
    };
    FakeNntpServer server(script);
    NewsFixture f(server.Host());
    f.Fetch();
    EXPECT_EQ(Xovers(server), QStringList({"0-10", "11-21", "22-25"}));
    // 11 headers come from 0-10 and 4 from 22-25; the 423 adds none and does not stop the fetch.
    EXPECT_EQ(f.Group().ArticleHeaders.Count(), 11 + 4);
    EXPECT_EQ(f.Group().LastArticleID, 25);
}

TEST(NewsFetch, HostileRepliesEndTheFetchKeepingEarlierChunks)
{
    struct Case
    {
        const char *name;
        QByteArray secondChunk; // the reply to the second XOVER
        bool close;
        int headers;
        qint32 last;
    };
    // Article 11 is valid, yet a chunk that goes wrong later is dropped whole, so it must not
    // appear.
    const QByteArray start = "224 follows\r\n" + FakeGroupScript::OverviewLine(11) + "\r\n";
    const QList<Case> cases = {
        {"overlong line", start + QByteArray(70 * 1024, 'x') + "\r\n.\r\n", false, 11, 10},
        {"nul", start + QByteArray("12\ts\0x\tf\td\t<m>\r\n.\r\n", 19), false, 11, 10},
        {"close mid-block", start, true, 11, 10},
        {"stray lines", "224 follows\r\n" + FakeGroupScript::OverviewLine(13) + "\r\n" +
                            FakeGroupScript::OverviewLine(12) + "\r\n" + FakeGroupScript::OverviewLine(13) +
                            "\r\n" + FakeGroupScript::OverviewLine(40) + "\r\n" +
                            FakeGroupScript::OverviewLine(14) + "\r\n.\r\n",
         false, 17, 25},
    };
    for (const Case &c : cases) {
        FakeGroupScript script{0, 25};
        FakeGroupScript plain = script;
        FakeNntpServer server([&](const QByteArray &cmd) -> FakeNntpServer::Reply {
            if (cmd == "XOVER 11-21")
                return {c.secondChunk, c.close};
            return plain(cmd);
        });
        NewsFixture f(server.Host());
        f.Fetch();
        EXPECT_EQ(f.Group().LastArticleID, c.last) << c.name;
        QList<qint32> numbers;
        for (int i = 0; i < f.Group().ArticleHeaders.Count(); ++i)
            numbers << f.Group().ArticleHeaders.Items(i).Index;
        if (c.last == 10) {
            ASSERT_EQ(numbers.size(), 11) << c.name;
            EXPECT_EQ(numbers.last(), 10) << c.name;
        } else {
            const QList<qint32> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 22, 23, 24, 25};
            EXPECT_EQ(numbers, expected) << c.name;
        }
    }
}

} // namespace
