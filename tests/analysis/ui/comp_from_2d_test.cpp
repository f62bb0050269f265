/*
 * Checks the conversion between a compensation percentage and a slider position, then two dialogs
 * built around such values. In the two-way dialog, typing, stepping or releasing the slider stores
 * a value, and the preview callback runs at once or waits for the Preview button, depending on the
 * check box. The state of the three buttons tells which changes are still open. Values set by the
 * caller take a quiet path without callbacks. The second dialog names a new set and checks that
 * name against a compensation manager, which has to be set before Execute.
 */
#include "analysis/ui/comp_from_2d.h"

#include "analysis/compensation/compensation_manager.h"
#include "analysis/ui/format_spin_box.h"
#include "support/recording_notifier.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The 500 steps span -100 to 100, which makes 0.4 % per step: position = 250 + 2.5 * value. The
// slider is coarser than the field, since 12.5 goes to 281 and 281 reads back as 12.4. A value of
// -0.2 lies at 249.5 and rounds up to 250.
TEST(CompSlider, ValueAndPositionConvert)
{
    struct Case
    {
        double value;
        int position;
    };
    // 12.5 % lies at 281.25: rounded to the nearest step.
    for (const Case &c : {Case{12.5, 281}, Case{0, 250}, Case{-100, 0}, Case{100, 500}, Case{-0.2, 250}})
        EXPECT_EQ(CompSliderPosition(c.value), c.position) << c.value;
    for (const Case &c : {Case{0, 250}, Case{-100, 0}, Case{100, 500}, Case{-99.6, 1}})
        EXPECT_DOUBLE_EQ(CompSliderValue(c.position), c.value) << c.position;
}

struct TwoWayFixture : ::testing::Test
{
    TwoWayFixture()
    {
        dialog.SetXCaption(QStringLiteral("FL1-H"));
        dialog.SetYCaption(QStringLiteral("FL2-H"));
        // Both values are recorded at each preview, so a test can check how many previews ran as
        // well as what they showed.
        dialog.OnPreview = [this](TeditCompFrom2DForm &d) { previews.append({d.GetXCompValue(), d.GetYCompValue()}); };
        dialog.OnRestore = [this](TeditCompFrom2DForm &) { ++restores; };
        dialog.show();
    }

    // Leaves the slider held down. The caller ends the drag with setSliderDown(false), which lets
    // a test look at the state in between.
    void Drag(QSlider *slider, int position)
    {
        slider->setSliderDown(true);
        slider->setSliderPosition(position);
    }

    RecordingNotifier notifier;
    TeditCompFrom2DForm dialog;
    QList<QPair<double, double>> previews;
    int restores = 0;
};

TEST_F(TwoWayFixture, LabelsNameBothParameters)
{
    EXPECT_EQ(dialog.windowTitle(), "Edit Compensation");
    EXPECT_EQ(dialog.frame->lblX->text(), "FL1-H - % of FL2-H");
    EXPECT_EQ(dialog.frame->lblY->text(), "FL2-H - % of FL1-H");
    EXPECT_TRUE(dialog.frame->chkAutoPreview->isChecked());
    for (QPushButton *b : {dialog.btnOK, dialog.btnPreview, dialog.btnRestore})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
}

TEST_F(TwoWayFixture, ValuesSetByTheCallerAreStoredQuietly)
{
    dialog.SetXCompValue(12.5);
    dialog.SetYCompValue(-3);
    // The value stays exactly 12.5 although slider step 281 stands for 12.4, so moving the slider
    // must not write back into the stored value.
    EXPECT_EQ(dialog.GetXCompValue(), 12.5);
    EXPECT_EQ(dialog.frame->sldX->value(), 281);
    EXPECT_EQ(dialog.frame->edtY->text(), "-3.0");
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_FALSE(dialog.btnOK->isEnabled());
}

TEST_F(TwoWayFixture, TypingStoresMovesTheSliderAndPreviews)
{
    dialog.frame->edtX->selectAll();
    QTest::keyClicks(dialog.frame->edtX, "12.5");
    EXPECT_EQ(dialog.GetXCompValue(), 12.5);
    EXPECT_EQ(dialog.frame->sldX->value(), 281);
    EXPECT_EQ(dialog.frame->edtX->text(), "12.5");
    // Each key may set off a preview of its own, so the test looks at the last one and not at
    // their number. The assertion has to come first, as last() needs a non-empty list.
    ASSERT_FALSE(previews.isEmpty());
    EXPECT_EQ(previews.last().first, 12.5);
    EXPECT_TRUE(dialog.btnOK->isEnabled());
    EXPECT_TRUE(dialog.btnRestore->isEnabled());
    EXPECT_FALSE(dialog.btnPreview->isEnabled()) << "the automatic preview showed the change";

    // A comma reads as the decimal separator too.
    dialog.frame->edtY->selectAll();
    // Two decimals are stored.
    QTest::keyClicks(dialog.frame->edtY, "-2,25");
    EXPECT_EQ(dialog.GetYCompValue(), -2.25);
}

TEST_F(TwoWayFixture, DragStoresNothingUntilRelease)
{
    // 50 steps right of the middle are 50 * 0.4 = 20 %.
    Drag(dialog.frame->sldY, 300);
    EXPECT_EQ(dialog.frame->edtY->value(), 20) << "the field follows the drag";
    EXPECT_EQ(dialog.GetYCompValue(), 0);
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_FALSE(dialog.btnOK->isEnabled());

    dialog.frame->sldY->setSliderDown(false);
    EXPECT_EQ(dialog.GetYCompValue(), 20);
    // A whole drag is one change and gives one preview, on release.
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0].second, 20);
    EXPECT_TRUE(dialog.btnOK->isEnabled());
}

TEST_F(TwoWayFixture, WithoutAutomaticPreviewOnlyPreviewShowsTheChange)
{
    dialog.frame->chkAutoPreview->setChecked(false);
    Drag(dialog.frame->sldX, 1);
    dialog.frame->sldX->setSliderDown(false);
    EXPECT_DOUBLE_EQ(dialog.GetXCompValue(), -99.6);
    EXPECT_TRUE(previews.isEmpty());
    ASSERT_TRUE(dialog.btnPreview->isEnabled());

    dialog.btnPreview->click();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_DOUBLE_EQ(previews[0].first, -99.6);
    // Previewing settles what Preview was waiting for, but the change is still not accepted, so OK
    // stays enabled.
    EXPECT_FALSE(dialog.btnPreview->isEnabled());
    EXPECT_TRUE(dialog.btnOK->isEnabled());

    // Restore leaves no open change, so all three buttons go back to their initial state.
    dialog.btnRestore->click();
    EXPECT_EQ(restores, 1);
    for (QPushButton *b : {dialog.btnOK, dialog.btnPreview, dialog.btnRestore})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
}

TEST_F(TwoWayFixture, SpinButtonsStepATenth)
{
    dialog.SetXCompValue(1);
    dialog.frame->edtX->stepUp();
    EXPECT_DOUBLE_EQ(dialog.GetXCompValue(), 1.1);
    // The setter previews nothing, so the one entry comes from the step.
    EXPECT_EQ(previews.size(), 1);
}

struct NewSetFixture : ::testing::Test
{
    NewSetFixture()
    {
        tCompensation set;
        set.SetDesc(QStringLiteral("Comp"));
        // One existing set named Comp gives the name check something to collide with.
        manager.AddComp(set);
        dialog.SetCompensationManager(&manager);
    }

    // Runs the dialog, typing the name and pressing OK once it is up.
    bool Run(const QString &name)
    {
        // The timer fires once the event loop inside Execute runs. Capturing the name by reference
        // works because Run is still waiting in Execute at that time.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.edtName->setText(name);
            dialog.btnOK->click();
            // A refused name leaves the dialog open, and without this reject Execute would not
            // return. Run therefore gives false for a refused name and true for an accepted one.
            if (dialog.isVisible())
                dialog.reject();
        });
        return dialog.Execute();
    }

    // The manager is declared before the dialog that points to it, so it is destroyed after it.
    RecordingNotifier notifier;
    tCompensationManager manager;
    TCreateNewCompFrom2DForm dialog;
};

TEST_F(NewSetFixture, Defaults)
{
    EXPECT_EQ(dialog.windowTitle(), "Create  a new Compensation");
    EXPECT_TRUE(dialog.GetUseAsDefault());
    EXPECT_EQ(dialog.GetApplyTo(), 0);
    EXPECT_EQ(dialog.rbBase->text(), "Base Overlay");
    dialog.rbAll->setChecked(true);
    EXPECT_EQ(dialog.GetApplyTo(), 1);
}

TEST_F(NewSetFixture, NamesAreChecked)
{
    EXPECT_FALSE(Run(QString()));
    EXPECT_EQ(notifier.Texts(), QStringList{"Please enter a compensation name"});

    notifier.messages.clear();
    // The check ignores case: comp collides with Comp. The dialog then offers a numbered name and
    // selects it, so that typing replaces it at once.
    EXPECT_FALSE(Run(QStringLiteral("comp")));
    EXPECT_EQ(notifier.Texts(), QStringList{"comp already exists"});
    EXPECT_EQ(dialog.edtName->text(), "comp1");
    EXPECT_EQ(dialog.edtName->selectedText(), "comp1");

    notifier.messages.clear();
    EXPECT_TRUE(Run(QStringLiteral("Fresh")));
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_EQ(dialog.GetCompensation().Desc(), "Fresh");
    // The dialog supplies the name alone; the new set starts without entries.
    EXPECT_EQ(dialog.GetCompensation().CompColl().Count(), 0);
}

TEST(NewSetDialog, ExecuteNeedsAManager)
{
    TCreateNewCompFrom2DForm dialog;
    try {
        // No timer closes the dialog in this test, so the error has to come before the dialog
        // waits for input.
        dialog.Execute();
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Cannot call TCreateNewCompFrom2DForm.execute without setting compensationManager");
    }
}

} // namespace
