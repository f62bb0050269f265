/*
 * Drives the news windows as real widgets over an in-memory news record, with a fake server where
 * text or posting has to travel. Forum builds the record, binds a service to it and opens the main
 * window, which is handed that service. Tests call the windows' methods directly; what the network
 * brings arrives later through the event loop, so they pump it with WaitFor before checking.
 * Compose windows are separate top-level windows, found by searching the application.
 */
#include "shell/news/news_forms.h"
#include "tests/support/fake_nntp_server.h"
#include "tests/support/recording_notifier.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>

namespace {

const QString kGroup = QStringLiteral("cq.test");

// Running out of the 20 seconds is not reported here, so the expectations after the call have to
// catch it.
void WaitFor(const std::function<bool()> &cond)
{
    QDeadlineTimer deadline(20000);
    while (!cond() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The default host lies under the reserved .invalid domain, which never resolves, so tests that
// pass no server work on the three prepared headers alone.
struct Forum
{
    tEZNews model;
    TNewsService service;
    // The window can be deleted by being closed. QPointer then turns null, so the delete in the
    // destructor does nothing instead of freeing it twice.
    QPointer<TnewsForm> form;

    explicit Forum(const QString &host = QStringLiteral("news.marrowby.invalid"))
    {
        model.AddHost(host, true);
        model.SetCurrentGroup(kGroup);
        model.UserEmail = QStringLiteral("me@example.org");
        // Article 2 carries markup in its subject, to show that it is displayed as typed, and the
        // only mention of compensation, which gives the search exactly one hit.
        for (int n = 1; n <= 3; ++n) {
            tArticleHeader &h = model.CurrentGroup()->ArticleHeaders.Add();
            h.Index = n;
            h.MessageID = QStringLiteral("m%1").arg(n);
            h.Subject = n == 2 ? QStringLiteral("<b>bold</b> compensation") : QStringLiteral("subject %1").arg(n);
            h.From = QStringLiteral("user%1@x").arg(n);
        }
        model.CurrentGroup()->LastArticleID = 3;
        service.Bind(&model);
        Open();
    }
    // The body runs before the members are destroyed, so the window goes while the service and
    // record it uses still exist.
    ~Forum() { delete form; }
    void Open()
    {
        form = new TnewsForm;
        form->SetNews(&service);
        form->resize(800, 600);
        form->show();
    }
    tNewsGroup &Group() { return *model.CurrentGroup(); }
};

// Only visible windows count, so one that is closed but still waiting for its deferred deletion is
// left out.
QList<QWidget *> ComposeWindows()
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TCreateMessageForm *>(w) && w->isVisible())
            out << w;
    return out;
}

void CloseComposeWindows()
{
    for (QWidget *w : ComposeWindows())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(NewsForms, AddressMessageComesFirstThenTheSelection)
{
    Forum f;
    int hidden = 0;
    f.form->hideNewsPane = [&] { ++hidden; };
    {
        RecordingNotifier n;
        // Nothing is selected either, so getting the address message shows that the address is
        // checked before the selection.
        f.model.UserEmail.clear();
        f.form->Reply();
        f.form->NewMessage();
        EXPECT_EQ(n.Texts(), QStringList({"You cannot reply to a message without specifying a return email address. "
                                          "Please go to File->Edit Preferences and enter a return email address.",
                                          "You cannot write a new message without specifying a return email address. "
                                          "Please go to File->Edit Preferences and enter a return email address."}));
    }
    RecordingNotifier n;
    f.model.UserEmail = QStringLiteral("me@example.org");
    f.form->Reply();
    EXPECT_EQ(n.Texts(), QStringList({"Please select a message to reply to"}));
    // Reply, NewMessage and the second Reply each hid the pane, although all three were refused.
    EXPECT_EQ(hidden, 3);
    EXPECT_TRUE(ComposeWindows().isEmpty());
}

TEST(NewsForms, SearchWindowConditionsAndResults)
{
    Forum f;
    f.form->Search();
    TSearchMessageForm *s = f.form->SearchWindow();
    ASSERT_TRUE(s);
    f.form->Search();
    EXPECT_EQ(f.form->SearchWindow(), s); // the same window again
    {
        RecordingNotifier n;
        s->Fewer();
        EXPECT_EQ(n.Texts(), QStringList({"Must have at least one search condition"}));
        EXPECT_EQ(s->grdSearch->rowCount(), 1);
    }
    // Taken before any results show: the window grows when the result grid appears, and Clear must
    // bring it back to this height.
    const int conditionsHeight = s->height();
    // Column 1 holds the text to find. Upper case has to match the lower-case subject of article
    // 2.
    s->grdSearch->item(0, 1)->setText(QStringLiteral("COMPENSATION"));
    s->DoSearch();
    ASSERT_EQ(s->grdResults->rowCount(), 1);
    EXPECT_EQ(s->grdResults->item(0, 1)->text(), QStringLiteral("<b>bold</b> compensation"));
    EXPECT_TRUE(s->grdResults->isVisible());
    EXPECT_GT(s->height(), conditionsHeight);
    s->Clear();
    EXPECT_EQ(s->grdSearch->rowCount(), 1);
    EXPECT_EQ(s->grdSearch->item(0, 1)->text(), QString());
    EXPECT_FALSE(s->grdResults->isVisible());
    EXPECT_EQ(s->height(), conditionsHeight);
    s->More();
    EXPECT_EQ(s->grdSearch->rowCount(), 2);
    EXPECT_EQ(s->Searching().Conditions[1].Operator, 0); // "any" is chosen at start
}

TEST(NewsForms, GoToMessageFocusesTheArticleAndShowsItsText)
{
    FakeGroupScript script{1, 4}; // article 4 is new on the server
    script.article = [](qint64 n) {
        return FakeNntpServer::Reply{"220 " + QByteArray::number(n) + " <m>\r\n\r\n<i>text</i> of " +
                                     QByteArray::number(n) + "\r\n.\r\n"};
    };
    FakeNntpServer server(script);
    Forum f(server.Host());
    f.form->Search();
    TSearchMessageForm *s = f.form->SearchWindow();
    // Column 0 picks the field; user3 occurs only in the sender of article 3.
    s->grdSearch->item(0, 0)->setText(QStringLiteral("Sender"));
    s->grdSearch->item(0, 1)->setText(QStringLiteral("user3"));
    s->DoSearch();
    ASSERT_EQ(s->grdResults->rowCount(), 1);
    s->grdResults->setCurrentCell(0, 0);
    s->GoToMessage();
    EXPECT_EQ(f.Group().CurrentArticleNumber(), 3);
    EXPECT_EQ(f.form->Tree()->HeaderAt(f.form->vstHeaders->currentIndex())->Index, 3);
    WaitFor([&] { return !f.form->memBody->toPlainText().isEmpty(); });
    EXPECT_EQ(f.form->memBody->toPlainText(), QStringLiteral("<i>text</i> of 3"));
    // Items counts from 0, so this is article 3, marked read by being focused.
    EXPECT_EQ(f.Group().ArticleHeaders.Items(2).Status, as_read);
    EXPECT_EQ(f.form->Tree()->data(f.form->Tree()->index(1, 0), Qt::DisplayRole).toString(),
              QStringLiteral("<b>bold</b> compensation"));
    // Making the group current refreshed it: the new article joins the list, the focus stays.
    WaitFor([&] { return f.form->Tree()->rowCount() == 4 && f.service.RunningFetches() == 0; });
    // The known last number is 3 and the server's highest is 4, so exactly one number is
    // requested.
    EXPECT_TRUE(server.Commands().contains(QStringLiteral("XOVER 4-4"))) << server.Commands().join(" / ").toStdString();
    EXPECT_EQ(f.form->Tree()->rowCount(), 4);
    EXPECT_EQ(f.Group().LastArticleID, 4);
    EXPECT_EQ(f.form->Tree()->HeaderAt(f.form->vstHeaders->currentIndex())->Index, 3);
}

TEST(NewsForms, PostingWarningAsksAndItsBoxDecidesShowAgain)
{
    struct Case
    {
        bool check;
        QMessageBox::StandardButton answer;
        bool post, showAgain;
    };
    for (const Case c : {Case{true, QMessageBox::Yes, true, false}, Case{false, QMessageBox::No, false, true}}) {
        QString text;
        // The warning blocks in its own event loop until answered, so the answer is queued first
        // and runs once the box is up.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            text = box->text() + QLatin1Char(' ') + box->informativeText();
            box->checkBox()->setChecked(c.check);
            box->button(c.answer)->click();
        });
        // Starts as the opposite of the expected result, so the check passes only if the call
        // writes it.
        bool showAgain = !c.showAgain;
        EXPECT_EQ(MessageBoxPostingWarning(nullptr)(showAgain), c.post);
        EXPECT_EQ(showAgain, c.showAgain);
        EXPECT_EQ(text, QStringLiteral("The message that you are about to send will be visible to all readers. "
                                       "Are you sure you want to send?"));
    }
}

TEST(NewsForms, ReopenedForumAttachesAFreshTreeKeepingReadMarks)
{
    Forum f;
    f.form->vstHeaders->setCurrentIndex(f.form->Tree()->index(0, 0));
    // Making a row current is enough to mark its article read.
    EXPECT_EQ(f.Group().ArticleHeaders.Items(0).Status, as_read);
    bool closed = false;
    f.form->onClosed = [&] { closed = true; };
    f.form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(f.form);
    EXPECT_EQ(f.service.Tree(), nullptr);
    f.Open();
    EXPECT_EQ(f.form->Tree()->rowCount(), 3);
    // The mark is kept in the record, not in the tree, so it outlives the window.
    EXPECT_EQ(f.Group().ArticleHeaders.Items(0).Status, as_read);
    EXPECT_EQ(f.Group().ArticleHeaders.Count(), 3);
}

TEST(NewsForms, RefusedOrFailedPostKeepsTheComposedText)
{
    FakeGroupScript script{1, 3};
    FakeNntpServer server([script](const QByteArray &c) -> FakeNntpServer::Reply {
        if (c == "POST")
            return {"440 posting not allowed\r\n"};
        return script(c);
    });
    Forum f(server.Host());
    f.service.postingWarning = [](bool &) { return false; };
    f.form->NewMessage();
    ASSERT_EQ(ComposeWindows().size(), 1);
    auto *compose = static_cast<TCreateMessageForm *>(ComposeWindows().first());
    compose->edtSubject->setText(QStringLiteral("Hello"));
    compose->memBody->setPlainText(QStringLiteral("my text"));
    EXPECT_EQ(compose->windowTitle(), QStringLiteral("New Message: Hello"));
    compose->Send(); // answered No
    // If Send had closed the window, this would delete it, and the checks below would notice.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ComposeWindows().size(), 1);
    EXPECT_EQ(compose->memBody->toPlainText(), QStringLiteral("my text"));
    EXPECT_FALSE(server.Commands().contains(QStringLiteral("POST")));

    RecordingNotifier n;
    f.service.postingWarning = [](bool &) { return true; };
    compose->Send();
    WaitFor([&] { return !n.messages.isEmpty(); });
    EXPECT_EQ(n.Texts(), QStringList({"440 posting not allowed"})) << server.Commands().join(" / ").toStdString();
    ASSERT_EQ(ComposeWindows().size(), 1);
    EXPECT_EQ(compose->memBody->toPlainText(), QStringLiteral("my text"));
    // ComposeWindows searches the whole application, so a window left visible could be counted by
    // a later test.
    CloseComposeWindows();
}

} // namespace
