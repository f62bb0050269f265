#include "document/ui/page_change_frame.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_notifier.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A frame over five pages whose owner shows any page from the master page (-1) to 5 and
// answers -1 for anything else, recording every request.
struct PageChangeFixture : ::testing::Test
{
    PageChangeFixture()
    {
        frame.SetOnPageChange([this](int32_t n) {
            requests.push_back(n);
            return n >= -1 && n <= 5 && n != 0 ? n : -1;
        });
    }
    QLineEdit *Box() { return frame.findChild<QLineEdit *>(QStringLiteral("memPage")); }
    void Click(const char *button)
    {
        QTest::mouseClick(frame.findChild<QToolButton *>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    void Type(const QString &text)
    {
        Box()->clear();
        QTest::keyClicks(Box(), text);
        QTest::keyClick(Box(), Qt::Key_Return);
    }

    RecordingNotifier notifier;
    std::vector<int32_t> requests;
    TPageChangeFrame frame;
};

TEST_F(PageChangeFixture, ButtonsStepWithinThePages)
{
    struct Case
    {
        int32_t start;
        const char *button;
        int32_t shown;     // current page afterwards
        bool asked;        // the owner was asked for a page
        const char *text;  // of the box afterwards
    };
    const Case cases[] = {
        {3, "btnBack", 2, true, "2/5"},        {1, "btnBack", 1, false, "1/5"},
        {-1, "btnBack", -1, false, "Master"},  {3, "btnForward", 4, true, "4/5"},
        {5, "btnForward", 5, false, "5/5"},    {-1, "btnForward", 1, true, "1/5"},
        {4, "btnFirst", 1, true, "1/5"},       {-1, "btnLast", 5, true, "5/5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " from " << c.start);
        frame.SetPageCount(c.start, 5);
        requests.clear();
        Click(c.button);
        EXPECT_EQ(frame.CurrentPage(), c.shown);
        EXPECT_EQ(!requests.empty(), c.asked);
        EXPECT_EQ(Box()->text(), QString::fromLatin1(c.text));
    }
}

// Enter reads the number before "of" or "/"; a bad one restores the box and is reported with
// its own message. 0 goes to the owner like any page, which here shows the master page.
TEST_F(PageChangeFixture, TypedPageNumbers)
{
    struct Case
    {
        const char *typed;
        int32_t shown;
        const char *text;
        const char *message; // nullptr when none
    };
    const Case cases[] = {
        {"4", 4, "4/5", nullptr},
        {" 2 of 5", 2, "2/5", nullptr},
        {"5/5", 5, "5/5", nullptr},
        {"0", -1, "Master", nullptr},
        {"7", 3, "3/5", "7 is greater than the total number of pages"},
        {"-2", 3, "3/5", "Cannot go to page less than zero"},
        {"page", 3, "3/5", "page is not a valid page number"},
        {"x/5", 3, "3/5", "x is not a valid page number"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        frame.SetPageCount(3, 5);
        notifier.messages.clear();
        Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(frame.CurrentPage(), c.shown);
        EXPECT_EQ(Box()->text(), QString::fromLatin1(c.text));
        if (c.message)
            EXPECT_EQ(notifier.Texts(), QStringList{QString::fromLatin1(c.message)});
        else
            EXPECT_TRUE(notifier.messages.isEmpty());
    }
}

// The raising form, for callers that show failures themselves.
TEST_F(PageChangeFixture, ApplyTypedPageRaises)
{
    frame.SetPageCount(2, 5);
    Box()->setText(QStringLiteral("9"));
    EXPECT_THROW(frame.ApplyTypedPage(), E_PageNumber);
    EXPECT_EQ(Box()->text(), QStringLiteral("2/5"));
}

// A frame in a shown window beside another edit, so that the box can lose the focus.
struct FocusWindow
{
    FocusWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(frame = new TPageChangeFrame);
        layout->addWidget(sink = new QLineEdit);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QLineEdit *Box() { return frame->findChild<QLineEdit *>(QStringLiteral("memPage")); }
    void Leave()
    {
        Box()->setFocus();
        sink->setFocus();
    }

    QWidget window;
    TPageChangeFrame *frame = nullptr;
    QLineEdit *sink = nullptr;
};

// Leaving the box with the text the frame wrote, "Master" and the empty text among it, asks
// for nothing and reports nothing; after typing, leaving goes to the typed page.
TEST(PageChangeFrame, LeavingTheBox)
{
    RecordingNotifier notifier;
    FocusWindow w;
    std::vector<int32_t> requests;
    w.frame->SetOnPageChange([&](int32_t n) {
        requests.push_back(n);
        return n;
    });
    for (int32_t page : {2, -1, 0}) {
        SCOPED_TRACE(page);
        w.frame->SetPageCount(page, 5);
        requests.clear();
        w.Leave();
        EXPECT_TRUE(requests.empty());
        EXPECT_TRUE(notifier.messages.isEmpty());
    }
    w.frame->SetPageCount(1, 5);
    w.Box()->setFocus();
    w.Box()->setText(QStringLiteral("4"));
    w.sink->setFocus();
    EXPECT_EQ(w.frame->CurrentPage(), 4);
    EXPECT_EQ(w.Box()->text(), QStringLiteral("4/5"));
}

// Without an owner the frame shows what was asked for.
TEST(PageChangeFrame, WithoutCallbackShowsTheRequest)
{
    TPageChangeFrame frame;
    frame.SetPageCount(0, 0);
    EXPECT_EQ(frame.PageText(), QString());
    frame.SetPageCount(1, 3);
    EXPECT_EQ(frame.PageText(), QStringLiteral("1/3"));
    frame.GoToPage(-1);
    EXPECT_EQ(frame.PageText(), QStringLiteral("Master"));
}

} // namespace
