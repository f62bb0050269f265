/*
 * Tests the news record, thread tree, reply, search and service below the windows. Headers go into
 * the current group's list; the service builds the tree from them, and Shape turns it into text to
 * compare. Posting, fetching and connection tests use a host name: a call returns at once and its
 * result comes back later through the event loop, so WaitFor has to pump it. The service works on
 * the record last bound to it, and that record may be exchanged while work is running.
 */
#include "shell/news/news_service.h"
#include "shell/news/news_thread_tree.h"
#include "tests/support/fake_nntp_server.h"
#include "tests/support/widgets_environment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>

#include <semaphore>

namespace {

// Timers, queued reports and the windows need an application object from the first test on.
const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

// The search test spells it in upper case to show that case does not matter.
const QString kGroup = QStringLiteral("cq.test");

tArticleHeader &AddHeader(tNewsGroup &g, qint32 n, const QString &id, const QString &refs,
                          const QString &subject = {}, const QString &from = {})
{
    tArticleHeader &h = g.ArticleHeaders.Add();
    h.Index = n;
    h.MessageID = id;
    h.References = refs;
    h.Subject = subject;
    h.From = from;
    return h;
}

// The tree as text: "id(child,child)" per top-level node.
QString Shape(const TNewsThreadTree &tree, const QModelIndex &parent = {})
{
    QStringList parts;
    for (int r = 0; r < tree.rowCount(parent); ++r) {
        const QModelIndex i = tree.index(r, 0, parent);
        // Goes depth first with rows in order, so the text shows nesting and sibling order: a with
        // children b and h gives a(b,h).
        const QString kids = Shape(tree, i);
        parts << tree.HeaderAt(i)->MessageID + (kids.isEmpty() ? QString() : QLatin1Char('(') + kids + QLatin1Char(')'));
    }
    return parts.join(QLatin1Char(','));
}

// Members are destroyed in reverse: tree, service, record. The tree is not attached here, because
// tests add their headers first.
struct Model
{
    tEZNews model;
    TNewsService service;
    TNewsThreadTree tree;

    explicit Model(const QString &host = QStringLiteral("news.marrowby.invalid"))
    {
        model.AddHost(host, true);
        model.SetCurrentGroup(kGroup);
        model.UserEmail = QStringLiteral("me@example.org");
        service.Bind(&model);
    }
    tNewsGroup &Group() { return *model.CurrentGroup(); }
};

// A header hangs below the last id of its References, but only if the whole chain is cached. c
// names a and b and goes under b, f goes under c; d and e each miss one id and stay at the top,
// although a is known.
TEST(NewsTree, ReferencesChainsAndMissingAncestors)
{
    Model m;
    tNewsGroup &g = m.Group();
    AddHeader(g, 1, "a", "");
    AddHeader(g, 2, "b", "<a>");
    AddHeader(g, 3, "c", " <a>  <b> ");
    AddHeader(g, 4, "d", "<missing> <a>"); // the chain's first id is not cached
    AddHeader(g, 5, "e", "<a><x>");         // a later id is not cached
    AddHeader(g, 6, "f", "<a> <b> <c>");
    AddHeader(g, 7, "a", "");     // a second article with the same id
    AddHeader(g, 8, "h", "<a>");  // answers the first of them
    m.service.AttachTree(&m.tree);
    EXPECT_EQ(Shape(m.tree), QStringLiteral("a(b(c(f)),h),d,e,a"));

    // A merged chunk adds nodes without a rebuild; a rebuild gives the same tree.
    AddHeader(g, 9, "g", "<a> <b>");
    // Article 9 has index 8 in the list, so only that header is added, under b and after c.
    m.service.RebuildTree(8, 8, false);
    EXPECT_EQ(Shape(m.tree), QStringLiteral("a(b(c(f),g),h),d,e,a"));
    m.service.RebuildTree();
    EXPECT_EQ(Shape(m.tree), QStringLiteral("a(b(c(f),g),h),d,e,a"));
    // Spaces and angle brackets both separate ids, empty ones are dropped, and c counts even
    // without brackets.
    EXPECT_EQ(SplitReferences(QStringLiteral(" <a> <> <b>c ")), QStringList({"a", "b", "c"}));
}

TEST(NewsTree, FontsByReadState)
{
    Model m;
    tNewsGroup &g = m.Group();
    AddHeader(g, 1, "a", "");
    AddHeader(g, 2, "b", "<a>");
    m.model.ReadFont.Name = QStringLiteral("ReadFace");
    m.model.UnReadFont.Name = QStringLiteral("UnreadFace");
    m.model.HasUnreadChildredFont.Name = QStringLiteral("ChildFace");
    m.service.AttachTree(&m.tree);
    const QModelIndex top = m.tree.index(0, 0);
    auto face = [&](const QModelIndex &i) { return m.tree.data(i, Qt::FontRole).value<QFont>().family(); };
    EXPECT_EQ(face(top), QStringLiteral("UnreadFace"));
    m.service.SetCurrentArticle(m.tree.HeaderAt(top));
    EXPECT_EQ(g.CurrentArticleNumber(), 1);
    EXPECT_EQ(face(top), QStringLiteral("ChildFace")); // collapsed with an unread child
    m.tree.isExpanded = [](const QModelIndex &) { return true; };
    EXPECT_EQ(face(top), QStringLiteral("ReadFace"));
    // Collapsed again, so the read face below can come only from the option being switched off.
    m.tree.isExpanded = nullptr;
    m.model.UseUnreadChildrenFont = false;
    EXPECT_EQ(face(top), QStringLiteral("ReadFace"));
}

TEST(NewsReply, SubjectReferencesAndQuotedBody)
{
    struct Case
    {
        QString subject, expected;
    };
    // Re: and re: are taken as existing prefixes; RE: is not and gets a second one.
    const QList<Case> cases = {{"Hello", "Re: Hello"}, {"Re: Hello", "Re: Hello"}, {"re: x", "re: x"},
                               {"RE: x", "Re: RE: x"}};
    for (const Case &c : cases) {
        Model m;
        tArticleHeader &h = AddHeader(m.Group(), 5, "id5@x", "<r1@x>", c.subject, "Ann <ann@x>");
        h.Date = 47000.5;
        m.Group().SetCurrentArticleByNumber(5);
        const auto reply = m.service.ReplyMessage({"first", "two\nlines"});
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->subject, c.expected);
        EXPECT_EQ(reply->references, QStringLiteral("<r1@x> <id5@x>"));
        EXPECT_EQ(reply->from, QStringLiteral("me@example.org"));
        EXPECT_EQ(reply->newsgroups, kGroup);
        // The date text comes from NewsShortDate instead of a literal, so the expectation does not
        // depend on its format. An entry holding two lines stays one entry, with each line quoted.
        const QStringList body = {" ", " ", "On " + NewsShortDate(47000.5) + ", Ann <ann@x> wrote:", "",
                                  "> first", "> two\n> lines"};
        EXPECT_EQ(reply->body, body);
    }
    Model none;
    // No current article gives an empty result, not an exception.
    EXPECT_FALSE(none.service.ReplyMessage({}));
    // Still no article is current, so the exception shows that the address is checked first.
    none.model.UserEmail.clear();
    try {
        none.service.ReplyMessage({});
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot prepare new email message with no User email address"));
    }
}

TEST(NewsSearch, AnyAndAllOverSubjectAndSender)
{
    Model m;
    AddHeader(m.Group(), 1, "a", "", "Compensation help", "ann@x");
    AddHeader(m.Group(), 2, "b", "", "Gates", "bob@x");
    AddHeader(m.Group(), 3, "c", "", "compensation matrix", "bob@x");
    AddHeader(m.Group(), 4, "d", "", "other", "carl@x");
    TSearchMessages s;
    s.EZNews = &m.model;
    s.Host = QStringLiteral("NEWS.marrowby.invalid");
    s.NewsGroup = QStringLiteral("CQ.TEST");
    s.Conditions = {{1, 0, "COMPENSATION"}, {1, 1, "bob"}};
    int done = 0;
    s.OnSearchDone = [&] { ++done; };
    auto numbers = [&] {
        QList<qint32> out;
        for (auto *h : s.Results)
            out << h->Index;
        return out;
    };
    s.Search();
    // The second condition's operator 1 demands both: article 1 lacks bob and article 2 lacks the
    // word, leaving 3.
    EXPECT_EQ(numbers(), QList<qint32>({3}));
    // With 0 either condition is enough: 1 and 3 match by subject, 2 and 3 by sender, and 3 is
    // listed once.
    s.Conditions[1].Operator = 0;
    s.Search();
    EXPECT_EQ(numbers(), QList<qint32>({1, 2, 3}));
    // An empty text finds nothing instead of matching everything.
    s.Conditions = {{1, 0, ""}};
    s.Search();
    EXPECT_TRUE(s.Results.empty());
    // The callback ran for each search, also for the one without results.
    EXPECT_EQ(done, 3);

    struct Err
    {
        std::function<void(TSearchMessages &)> change;
        QString message;
    };
    const QList<Err> errors = {
        {[](TSearchMessages &t) { t.EZNews = nullptr; }, "Cannot search newsgroup if fEZNews is not assigned"},
        {[](TSearchMessages &t) { t.Host.clear(); }, "Cannot search newsgroup if Host is not assigned"},
        {[](TSearchMessages &t) { t.NewsGroup.clear(); }, "Cannot search newsgroup if NewsGroup is not assigned"},
        {[](TSearchMessages &t) { t.Host = "other"; }, "other not found in list of available News Servers"},
        {[](TSearchMessages &t) { t.NewsGroup = "g2"; }, "g2 not found in list of available newsgroups"},
    };
    for (const Err &e : errors) {
        // Each case spoils one field of a fresh copy, so the errors do not add up.
        TSearchMessages t = s;
        e.change(t);
        try {
            t.Search();
            ADD_FAILURE() << e.message.toStdString();
        } catch (const Exception &x) {
            EXPECT_EQ(x.Message(), e.message);
        }
    }
}

TEST(NewsService, UpdateIntervalArmsTheTimer)
{
    Model m;
    // The interval is in minutes: 0.5 * 60 * 1000 = 30000 ms.
    m.service.SetUpdateInterval(0.5f);
    EXPECT_EQ(m.service.TimerInterval(), 30000);
    EXPECT_TRUE(m.service.TimerActive());
    EXPECT_FLOAT_EQ(m.model.UpdateInterval(), 0.5f);
    m.service.SetUpdateInterval(0);
    EXPECT_FALSE(m.service.TimerActive());
}

// Tests the condition before processing events, so one already met returns at once; after 20
// seconds it gives up silently and leaves the failing to the caller's checks.
void WaitFor(const std::function<bool()> &cond)
{
    QDeadlineTimer deadline(20000);
    while (!cond() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(NewsService, PostingWarningShownOnceWhenItsBoxIsChecked)
{
    FakeNntpServer server(FakeGroupScript{0, 3});
    Model m(server.Host());
    int warnings = 0;
    // Clearing showAgain is remembered in the record, so the second post goes out without asking.
    m.service.postingWarning = [&](bool &showAgain) {
        ++warnings;
        showAgain = false;
        return true;
    };
    int posted = 0;
    nntp::OutgoingArticle a = m.service.NewMessage();
    a.subject = QStringLiteral("s");
    a.body = {QStringLiteral("b")};
    for (int i = 0; i < 2; ++i) {
        // True means the post is on its way; the outcome comes through the callback, with an empty
        // text for success.
        EXPECT_TRUE(m.service.PostMessage(a, [&](const QString &error) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            ++posted;
        }));
        WaitFor([&] { return posted == i + 1; });
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(posted, 2);
    EXPECT_TRUE(server.Commands().contains(QStringLiteral("POST")));

    // Answering No sends nothing.
    m.model.WarnBeforePosting = true;
    m.service.postingWarning = [](bool &) { return false; };
    const int before = server.Connections();
    EXPECT_FALSE(m.service.PostMessage(a, [](const QString &) { ADD_FAILURE(); }));
    EXPECT_EQ(server.Connections(), before);
}

TEST(NewsService, InvalidHostFailsAtOnce)
{
    Model m; // news.marrowby.invalid
    QString error;
    // Starts as true, and a successful post would write none, so only the two failures meet the
    // expectations.
    bool tested = true;
    m.service.TestConnection([&](bool ok) { tested = ok; });
    m.model.WarnBeforePosting = false;
    m.service.PostMessage(m.service.NewMessage(), [&](const QString &e) { error = e.isEmpty() ? "none" : e; });
    WaitFor([&] { return !error.isEmpty() && !tested; });
    EXPECT_FALSE(tested);
    EXPECT_TRUE(error.contains(QStringLiteral("news.marrowby.invalid")));

    // Without a host the call itself throws; a host that cannot be reached is reported through the
    // callback instead.
    tEZNews empty;
    TNewsService s;
    s.Bind(&empty);
    try {
        s.PostMessage({}, {});
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot send message when no host is set"));
    }
}

TEST(NewsService, BusyCursorWhileNetworkWorkIsOnItsWay)
{
    // The result of each operation comes back and ends its busy cursor, also when the
    // record was replaced in between (a forum open or a post would otherwise hang).
    FakeNntpServer server(FakeGroupScript{0, 3});
    Model m(server.Host());
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    int tested = 0;
    m.service.TestConnection([&](bool ok) {
        EXPECT_TRUE(ok);
        ++tested;
    });
    QString posted;
    m.model.WarnBeforePosting = false;
    m.service.PostMessage(m.service.NewMessage(), [&](const QString &e) { posted = e.isEmpty() ? "ok" : e; });
    // No events were processed since the two calls, so both operations still count as pending.
    EXPECT_EQ(m.service.PendingOperations(), 2);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    tEZNews other;
    other.Assign(m.model);
    m.service.Bind(&other);
    WaitFor([&] { return tested == 1 && !posted.isEmpty(); });
    EXPECT_EQ(tested, 1);
    EXPECT_EQ(posted, QStringLiteral("ok"));
    EXPECT_EQ(m.service.PendingOperations(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A service that goes while work is on its way leaves no cursor behind.
    {
        // Ends with the block while its connection test is still pending, so its destructor has to
        // restore the cursor.
        TNewsService s;
        s.Bind(&other);
        s.TestConnection([](bool) { ADD_FAILURE() << "delivered to a destroyed service"; });
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Gives a late result the chance to arrive, which would trip the failure in the callback.
    QCoreApplication::processEvents();
    // other is destroyed before m at the end of the test, so the service must stop using it first.
    m.service.Bind(&m.model);
}

TEST(NewsService, ReplacedRecordDropsTheRunningFetch)
{
    // The server holds the second chunk back until the record was replaced.
    std::counting_semaphore<64> release(0);
    FakeGroupScript script{0, 40};
    FakeNntpServer server([&](const QByteArray &c) {
        if (c == "XOVER 11-21")
            release.acquire();
        return script(c);
    });
    auto first = std::make_unique<tEZNews>();
    first->AddHost(server.Host(), true);
    first->SetCurrentGroup(kGroup);
    TNewsService service;
    TNewsThreadTree tree;
    service.Bind(first.get());
    service.AttachTree(&tree);
    int arrived = 0;
    service.onNewsArrived = [&] { ++arrived; };
    service.RefreshCurrentGroup();
    // The first chunk covers 0 to 10, which makes 11 headers.
    WaitFor([&] { return first->CurrentGroup()->ArticleHeaders.Count() == 11; });
    EXPECT_EQ(arrived, 1);

    tEZNews second;
    second.Assign(*first);
    service.Bind(&second);
    first.reset(); // the record the fetch began on is gone
    // One permit frees the held chunk. The refresh below asks for 11-21 again and takes another,
    // so a single permit would leave it blocked.
    release.release(10);
    WaitFor([&] { return service.RunningFetches() == 0; });
    EXPECT_EQ(service.RunningFetches(), 0);
    // The late chunk was dropped: it added neither a header nor an arrival.
    EXPECT_EQ(second.CurrentGroup()->ArticleHeaders.Count(), 11);
    EXPECT_EQ(tree.rowCount(), 11);
    EXPECT_EQ(arrived, 1);
    // A new refresh starts after the kept headers.
    service.RefreshCurrentGroup();
    WaitFor([&] { return service.RunningFetches() == 0; });
    EXPECT_EQ(second.CurrentGroup()->LastArticleID, 40);
    EXPECT_EQ(tree.rowCount(), 41);
}

TEST(NewsService, ArticleBodyOfTheCurrentArticle)
{
    FakeGroupScript script{0, 3};
    script.article = [](qint64 n) {
        return FakeNntpServer::Reply{"220 " + QByteArray::number(n) + " <m>\r\nSubject: s\r\n\r\nbody of " +
                                     QByteArray::number(n) + "\r\n.\r\n"};
    };
    FakeNntpServer server(script);
    Model m(server.Host());
    // The body is fetched for the current article, so a header with number 2 has to exist and be
    // selected.
    AddHeader(m.Group(), 2, "m2", "");
    m.Group().SetCurrentArticleByNumber(2);
    QStringList got;
    m.service.GetArticleBody([&](const QStringList &lines, const QString &error) {
        EXPECT_TRUE(error.isEmpty());
        got = lines;
    });
    WaitFor([&] { return !got.isEmpty(); });
    EXPECT_EQ(got, QStringList({"body of 2"}));
}

} // namespace
