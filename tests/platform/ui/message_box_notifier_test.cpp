/*
 * Checks that MessageBoxNotifier offers the right buttons, translates the pressed one into an
 * answer and shows its texts literally. The box is modal and blocks the caller, so the tests that
 * show one first queue a zero timer. Its callback runs in the box's event loop, finds the box as
 * the active modal widget, inspects or answers it, and so lets the blocked call return.
 */
#include "platform/ui/message_box_notifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(MessageBoxNotifier, ButtonsOfEachQuestion)
{
    using B = QMessageBox;
    EXPECT_EQ(MessageBoxNotifier::ButtonsOf(TQuerySaveButtons::YesNo), B::Yes | B::No);
    EXPECT_EQ(MessageBoxNotifier::ButtonsOf(TQuerySaveButtons::YesNoCancel), B::Yes | B::No | B::Cancel);
    EXPECT_EQ(MessageBoxNotifier::ButtonsOf(TQuerySaveButtons::YesNoYesToAll), B::Yes | B::No | B::YesToAll);
    EXPECT_EQ(MessageBoxNotifier::ButtonsOf(TQuerySaveButtons::YesNoCancelYesToAll),
              B::Yes | B::No | B::Cancel | B::YesToAll);
}

// The button the user presses comes back as the answer; closing the box is Cancel when
// Cancel is offered, else No.
TEST(MessageBoxNotifier, AnswersWithThePressedButton)
{
    struct Case
    {
        TQuerySaveButtons buttons;
        QMessageBox::StandardButton press; // NoButton: the box is closed
        INotifier::Answer answer;
    };
    const Case cases[] = {
        {TQuerySaveButtons::YesNoCancelYesToAll, QMessageBox::YesToAll, INotifier::Answer::YesToAll},
        {TQuerySaveButtons::YesNoCancelYesToAll, QMessageBox::Yes, INotifier::Answer::Yes},
        {TQuerySaveButtons::YesNoCancel, QMessageBox::Cancel, INotifier::Answer::Cancel},
        {TQuerySaveButtons::YesNoCancel, QMessageBox::NoButton, INotifier::Answer::Cancel},
        {TQuerySaveButtons::YesNo, QMessageBox::NoButton, INotifier::Answer::No},
    };
    MessageBoxNotifier notifier;
    for (const Case &c : cases) {
        // Capturing c by reference works because Ask returns only after the callback has ended the
        // box, before the loop moves on.
        QTimer::singleShot(0, [&c] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // reject ends the box with no button clicked, as closing its window does.
            if (c.press == QMessageBox::NoButton)
                box->reject();
            else
                box->button(c.press)->click();
        });
        EXPECT_EQ(notifier.Ask("Cytoquill", "a.fcs has been changed. Do you want to save the changes?", c.buttons),
                  c.answer);
    }
}

// File names and keyword values in messages are shown as they are, never as markup.
TEST(MessageBoxNotifier, ShowsTextsAsPlainText)
{
    MessageBoxNotifier notifier;
    // Contains a tag on purpose: under Qt's default automatic format this text would be taken for
    // rich text.
    const QString text = "The keyword <b>x</b> is required and cannot be removed.";
    // Wrapping the calls gives them one signature, so one loop can check all four kinds of box;
    // the answer of Ask is dropped.
    const std::function<void(INotifier &)> shows[] = {
        [&text](INotifier &n) { n.Information("Cytoquill", text); },
        [&text](INotifier &n) { n.Warning("Cytoquill", text); },
        [&text](INotifier &n) { n.Error("Cytoquill", text); },
        [&text](INotifier &n) { n.Ask("Cytoquill", text); },
    };
    for (const auto &show : shows) {
        // Set by the callback. Without it, a call that never showed a box could pass, as the
        // checks would not have run against one.
        bool seen = false;
        QTimer::singleShot(0, [&seen, &text] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->text(), text);
            box->reject();
        });
        show(notifier);
        EXPECT_TRUE(seen);
    }
}

} // namespace
