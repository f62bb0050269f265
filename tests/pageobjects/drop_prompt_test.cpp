// The drop prompt as the user sees it.

#include "pageobjects/ui/prompt_drag_action_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers the next modal dialog: the check box, the second item when asked, then OK or Cancel.
void AnswerNextDialog(bool secondItem, bool dontShow, bool ok)
{
    // Arm this right before the call that opens the prompt: the zero-delay timer waits in the
    // event queue and fires once the dialog's own event loop runs. The lambda copies its arguments
    // because this function has returned by then.
    QTimer::singleShot(0, [=] {
        auto *form = qobject_cast<TPromptDragActionForm *>(QApplication::activeModalWidget());
        // A null result means that the active modal widget is missing or of another type; the
        // assertion then leaves the lambda without clicking anything.
        ASSERT_TRUE(form);
        if (secondItem)
            QTest::mouseClick(form->SecondItem(), Qt::LeftButton);
        if (dontShow)
            QTest::mouseClick(form->DontShowBox(), Qt::LeftButton);
        QDialogButtonBox *box = form->findChild<QDialogButtonBox *>();
        QTest::mouseClick(box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
    });
}

TEST(DropPrompt, ShowsTheQuestionAndItsTwoChoices)
{
    TPromptDragActionForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Select Drag and Drop Action"));
    EXPECT_TRUE(form.findChild<QLabel *>());
    EXPECT_EQ(form.findChild<QLabel *>()->text(), QStringLiteral("What would you like to do?"));
    EXPECT_EQ(form.FirstItem()->text(), QStringLiteral("replace the existing overlays on the plot"));
    EXPECT_EQ(form.SecondItem()->text(), QStringLiteral("add the files to the plot as new overlays"));
    EXPECT_EQ(form.DontShowBox()->text(), QStringLiteral("Don't show this dialog again"));
    EXPECT_TRUE(form.FirstItemSelected());
    EXPECT_FALSE(form.DontShowAgain());
    form.SetFirstItemText(QStringLiteral("replace"));
    EXPECT_EQ(form.FirstItem()->text(), QStringLiteral("replace"));
}

TEST(DropPrompt, AnswersWhatTheUserChose)
{
    TPromptDragActionAsker asker;
    bool replace = true, remember = false;
    // Both answers start opposite to what is expected, so a call that left them untouched would
    // fail.
    AnswerNextDialog(true, true, true);
    EXPECT_TRUE(asker.Ask({}, {}, replace, remember));
    EXPECT_FALSE(replace);
    EXPECT_TRUE(remember);

    // The previous round left false and true here. With nothing clicked but OK, the prompt has to
    // write both back.
    AnswerNextDialog(false, false, true);
    EXPECT_TRUE(asker.Ask(QStringLiteral("first"), QStringLiteral("second"), replace, remember));
    EXPECT_TRUE(replace);
    EXPECT_FALSE(remember);

    AnswerNextDialog(true, false, false);
    // Set to true while the second item is clicked, so an answer written in spite of Cancel would
    // show up as false.
    replace = true;
    EXPECT_FALSE(asker.Ask({}, {}, replace, remember));
    EXPECT_TRUE(replace) << "a cancelled prompt answers nothing";
}

} // namespace
