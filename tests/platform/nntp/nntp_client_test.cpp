/*
 * Tests the NNTP code in two layers. The first tests call the parsers directly: line splitting,
 * status lines, overview lines, article text and host names. The later ones run a Client against a
 * FakeNntpServer, which answers each command from a script and keeps a list of the commands
 * received. They follow the order Connect, Group, a request and Quit, then check both the results
 * and the exact commands sent. Failures are expected as E_Nntp.
 */
#include "platform/nntp/nntp_client.h"
#include "tests/support/fake_nntp_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

using namespace nntp;

namespace {

struct ReaderCase
{
    const char *name;
    QByteArray bytes;
    QList<QByteArray> lines; // taken before the end or the failure
    bool fails;
};

TEST(NntpReply, LineReaderSplitsAndRefuses)
{
    // In the first case "c" has no line end yet, so it is held back without being an error. Lines
    // taken before a refused one remain valid. The last case shows that an overlong line is
    // refused even before its end arrives.
    const QList<ReaderCase> cases = {
        {"lf and crlf", "a\r\nb\nc", {"a", "b"}, false},
        {"nul refused", "ok\r\nx\0y\r\n"_ba, {"ok"}, true},
        {"overlong line", QByteArray(kMaxDataLine + 5, 'x') + "\r\n", {}, true},
        {"overlong without end", QByteArray(kMaxDataLine + 5, 'x'), {}, true},
    };
    for (const auto &c : cases) {
        LineReader r;
        r.Feed(c.bytes);
        QList<QByteArray> got;
        bool failed = false;
        try {
            // Ends in one of two ways: no complete line is left, or TakeLine throws.
            while (auto l = r.TakeLine(kMaxDataLine))
                got << *l;
        } catch (const E_Nntp &) {
            failed = true;
        }
        EXPECT_EQ(got, c.lines) << c.name;
        EXPECT_EQ(failed, c.fails) << c.name;
    }
}

TEST(NntpReply, StatusLines)
{
    EXPECT_EQ(ParseStatusLine("211 3 1 3 cq.test").code, 211);
    // A code without any text is a valid status line.
    EXPECT_EQ(ParseStatusLine("205").code, 205);
    // Too short, a non-digit inside the code, a fourth digit, and a line beyond the length limit.
    for (const QByteArray &bad : {QByteArray("21"), QByteArray("2x1 no"), QByteArray("2111"),
                                 QByteArray("200 ") + QByteArray(kMaxStatusLine, 'a')})
        EXPECT_THROW(ParseStatusLine(bad), E_Nntp) << bad.left(20).constData();
}

TEST(NntpReply, OverviewLineFields)
{
    // The space between two adjacent encoded words is dropped; the space in the result comes from
    // the '_' of the second word. The message id has blanks around its brackets, and the last two
    // fields are not looked at below.
    const auto e = ParseOverviewLine("7\t=?UTF-8?B?R3LDvMOfZQ==?= =?ISO-8859-1?Q?_W=E4lder?=\t=?utf-8?q?J=C3=B6rg?= "
                                     "<j@x.org>\tWed, 30 Dec 2026 10:00:00 +0000\t <a@b> \t<r1@x> <r2@x>\t10\t2");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number, 7);
    EXPECT_EQ(e->subject, QString::fromUtf8("Grüße Wälder"));
    EXPECT_EQ(e->from, QString::fromUtf8("Jörg <j@x.org>"));
    // Blanks and angle brackets are removed from the message id, while the references keep their
    // brackets.
    EXPECT_EQ(e->messageId, QStringLiteral("a@b"));
    EXPECT_EQ(e->references, QStringLiteral("<r1@x> <r2@x>"));
    EXPECT_EQ(DateFromDays(e->date), QDateTime(QDate(2026, 12, 30), QTime(10, 0), Qt::UTC));

    // An unreadable date gives 0 and does not cost the whole entry.
    EXPECT_EQ(ParseOverviewLine("8\ts\tf\tnot a date\tonly<one\t")->date, 0);
    // Without a closing bracket the id is kept as it came.
    EXPECT_EQ(ParseOverviewLine("8\ts\tf\tnot a date\t<only one\t")->messageId, QStringLiteral("<only one"));
    // No entry at all comes back when the number is not numeric or too few fields are present.
    EXPECT_FALSE(ParseOverviewLine("x\ts\tf\td\tm"));
    EXPECT_FALSE(ParseOverviewLine("8\ts\tf"));
}

TEST(NntpReply, ArticleTextIsTheFirstTextPart)
{
    const QList<QByteArray> plain = {"Subject: s", "", "line one", "line two"};
    EXPECT_EQ(ArticleTextLines(plain), QStringList({"line one", "line two"}));

    // The boundary stands on a folded header line, so header lines must be joined before it can be
    // found. Preamble and image part are skipped. In the text part E4 is decoded by the part's own
    // charset, and the trailing "=" joins two lines into one.
    const QList<QByteArray> multipart = {
        "Content-Type: multipart/mixed;",
        " boundary=\"XX\"",
        "",
        "preamble",
        "--XX",
        "Content-Type: image/png",
        "",
        "binary",
        "--XX",
        "Content-Type: text/plain; charset=ISO-8859-1",
        "Content-Transfer-Encoding: quoted-printable",
        "",
        "W=E4lder and a soft=",
        " break",
        "--XX--",
    };
    EXPECT_EQ(ArticleTextLines(multipart), QStringList({QString::fromUtf8("Wälder and a soft break")}));

    // The text is split into lines only after decoding, and the newline at its end adds no empty
    // line.
    const QList<QByteArray> base64 = {"Content-Type: text/plain; charset=utf-8", "Content-Transfer-Encoding: base64",
                                      "", QByteArray("Grüße\nzwei\n").toBase64()};
    EXPECT_EQ(ArticleTextLines(base64), QStringList({QString::fromUtf8("Grüße"), "zwei"}));

    const QList<QByteArray> noText = {"Content-Type: application/pdf", "", "%PDF"};
    EXPECT_TRUE(ArticleTextLines(noText).isEmpty());
}

TEST(NntpHost, Addresses)
{
    EXPECT_EQ(ParseHost("news.example.org").port, 119);
    EXPECT_EQ(ParseHost("news.example.org:1119").port, 1119);
    EXPECT_EQ(ParseHost("news.example.org:1119").name, QStringLiteral("news.example.org"));
    // An IPv6 address contains colons itself, so the brackets mark where it ends and the port
    // begins; they are not part of the name.
    EXPECT_EQ(ParseHost("[::1]:563").name, QStringLiteral("::1"));
    EXPECT_EQ(ParseHost("[::1]:563").port, 563);
    for (const char *bad : {"", "a b", "host:0", "host:70000", "host:x", "[::1", "ho\tst", "[::1]x"})
        EXPECT_THROW(ParseHost(QString::fromUtf8(bad)), E_Nntp) << bad;
    // Kept out of the list above because a const char* text would end at the NUL.
    EXPECT_THROW(ParseHost(QStringLiteral("a\u0000b")), E_Nntp);
    // A line break in the name would end the GROUP command early and send QUIT as a command of its
    // own.
    EXPECT_THROW(CheckGroupName(QStringLiteral("cq.test\r\nQUIT")), E_Nntp);
}

TEST(NntpClient, InvalidHostFailsWithoutASocket)
{
    // The top-level domain "invalid" is reserved and never resolves, so the test depends on no
    // real host.
    Client c(QStringLiteral("news.marrowby.invalid"));
    try {
        c.Connect();
        FAIL() << "connected";
    } catch (const E_Nntp &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("news.marrowby.invalid")));
    }
}

TEST(NntpClient, XoverDropsStrayLinesAndUnstuffs)
{
    FakeGroupScript script{0, 20};
    // Sends the numbers 3, 2, 3, 99 and 5 for the range 1 to 10. Only numbers that lie in the
    // range and rise above the last one kept get through, which leaves 3 and 5.
    script.xover = [](qint64, qint64) {
        return "224 follows\r\n" + FakeGroupScript::OverviewLine(3) + "\r\n" +
               FakeGroupScript::OverviewLine(2) + "\r\n" // out of order
               + FakeGroupScript::OverviewLine(3) + "\r\n" // repeated
               + FakeGroupScript::OverviewLine(99) + "\r\n" // outside
               + "5\ts5\tf\td\t<m5>\r\n" + ".\r\n";
    };
    // Declared before the client, so it is destroyed after it and outlives the connection.
    FakeNntpServer server(script);
    Client c(server.Host());
    c.Connect();
    EXPECT_EQ(c.Group(QStringLiteral("cq.test")).high, 20);
    const auto entries = c.Xover(1, 10);
    c.Quit();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].number, 3);
    EXPECT_EQ(entries[1].number, 5);
    // MODE READER is sent by Connect itself; no test calls it.
    EXPECT_EQ(server.Commands(), QStringList({"MODE READER", "GROUP cq.test", "XOVER 1-10", "QUIT"}));
}

TEST(NntpClient, ArticleBlockIsUnstuffed)
{
    FakeGroupScript script{0, 3};
    // On the wire a line that begins with a dot carries one more, and a single dot ends the block.
    // So "..dot" stands for ".dot" and "..." for "..".
    script.article = [](qint64 n) {
        return FakeNntpServer::Reply{"220 " + QByteArray::number(n) + " <m@x>\r\nSubject: s\r\n\r\n..dot\r\n...\r\nend\n.\r\n"};
    };
    FakeNntpServer server(script);
    Client c(server.Host());
    c.Connect();
    c.Group(QStringLiteral("cq.test"));
    EXPECT_EQ(ArticleTextLines(c.Article(2)), QStringList({".dot", "..", "end"}));
    c.Quit();
    EXPECT_EQ(server.Commands(), QStringList({"MODE READER", "GROUP cq.test", "ARTICLE 2", "QUIT"}));
}

TEST(NntpClient, PostSendsStuffedCrLfBodyAndCleanHeaders)
{
    FakeNntpServer server(FakeGroupScript{0, 3});
    Client c(server.Host());
    c.Connect();
    c.Group(QStringLiteral("cq.test"));
    OutgoingArticle a;
    a.from = QStringLiteral("me@example.org");
    a.newsgroups = QStringLiteral("cq.test");
    // The line break is removed, not replaced, so the rest stays in the subject and does not
    // become a header line of its own.
    a.subject = QStringLiteral("Hello\r\nBcc: evil");
    a.references = QStringLiteral("<a@b>\n<c@d>");
    // A lone "." would end the article early if sent unchanged, and ".. two" must gain a third
    // dot. The line of 1500 characters has to be broken up to pass the length check below.
    a.body = QStringList({".", ".. two", "plain", QString(1500, QLatin1Char('x'))});
    c.Post(a);
    c.Quit();
    const QByteArray posted = server.PostedBytes();
    const QList<QByteArray> lines = posted.split('\n');
    EXPECT_TRUE(posted.contains("Subject: HelloBcc: evil\r\n"));
    EXPECT_TRUE(posted.contains("References: <a@b><c@d>\r\n"));
    EXPECT_TRUE(posted.contains("MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n"));
    EXPECT_TRUE(posted.contains("\r\n\r\n..\r\n... two\r\nplain\r\n"));
    EXPECT_TRUE(posted.endsWith("\r\n.\r\n"));
    for (const QByteArray &l : lines) {
        EXPECT_LE(l.size(), 1000);
        // The split leaves the CR on each piece and gives an empty piece after the last LF, which
        // has no CR to look for.
        if (!l.isEmpty()) {
            EXPECT_TRUE(l.endsWith('\r'));
        }
    }
    EXPECT_EQ(server.Commands(), QStringList({"MODE READER", "GROUP cq.test", "POST", "QUIT"}));
}

TEST(NntpClient, RefusedPostFailsWithTheServersText)
{
    FakeGroupScript script{0, 3};
    // Replaces the answer to POST only; all other commands still go to the normal script.
    FakeNntpServer server([script](const QByteArray &c) -> FakeNntpServer::Reply {
        if (c == "POST")
            return {"440 posting not allowed\r\n"};
        return script(c);
    });
    Client c(server.Host());
    c.Connect();
    OutgoingArticle a{"me@x", "cq.test", "s", {}, {"b"}};
    try {
        c.Post(a);
        FAIL() << "posted";
    } catch (const E_Nntp &e) {
        // The message is the server's status line with its code, but without the line end.
        EXPECT_EQ(e.Message(), QStringLiteral("440 posting not allowed"));
    }
}

TEST(NntpClient, SilentServerTimesOut)
{
    FakeNntpServer server([](const QByteArray &) { return FakeNntpServer::Reply{}; }, QByteArray());
    Client c(server.Host());
    // Set before Connect, because Connect already waits for the server; the short time keeps the
    // test quick.
    c.replyTimeoutMs = 200;
    EXPECT_THROW(c.Connect(), E_Nntp);
}

} // namespace
