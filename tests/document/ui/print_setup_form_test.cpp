/*
 * Drives the print setup form against a fake printer and checks the page size left by the margins,
 * the limits on margins and when OK is available. The fixture owns both: a test first sets the
 * printer's facts, then calls Open, which hands the options to the form and shows them. After that
 * the test works the widgets and reads the result back through PrinterOptions.
 */
#include "document/ui/print_setup_form.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{
class FakePrinter final : public IPrinterFacts
{
public:
    bool Present() const override { return present; }
    QString Name() const override { return "Office Laser"; }
    TPrinterMargins Borders(TPrinterOrientation) const override { return borders; }
    // Portrait is 8.5 by 11 inches and landscape swaps the two, while the borders stay the same in
    // both orientations.
    QSizeF PaperInches(TPrinterOrientation orientation) const override
    {
        return orientation == poLandscape ? paper.transposed() : paper;
    }
    // Reports that nothing was changed and leaves the orientation as it was.
    bool Change(QWidget *, TPrinterOrientation &) override { return false; }

    bool present = true;
    TPrinterMargins borders;
    QSizeF paper{8.5, 11};
};

TPrinterOptionsV2 Options(float margins, TPrinterOrientation orientation = poPortrait)
{
    TPrinterOptionsV2 options;
    options.marginleft = options.marginright = options.margintop = options.marginbottom = margins;
    options.orientation = orientation;
    return options;
}

struct PrintSetup : ::testing::Test
{
    // The printer's fields must be set before this call, because the form gets its printer and
    // shows its options here. The printer is declared ahead of the form so that it is destroyed
    // after it.
    void Open(const TPrinterOptionsV2 &options)
    {
        form = std::make_unique<TPrintSetupForm2>(printer);
        form->SetPrinterOptions(options);
        form->ShowOptions();
    }
    FakePrinter printer;
    std::unique_ptr<TPrintSetupForm2> form;
};
} // namespace

TEST_F(PrintSetup, LetterWithInchMarginsShowsTheSizeLeftAndLandscapeSwapsIt)
{
    // Portrait leaves 8.5 - 1 - 1 = 6.5 by 11 - 1 - 1 = 9 inches. OK stays off until something
    // differs from the options the form opened with.
    Open(Options(1));
    EXPECT_EQ(form->edtCurPrinter->text(), "Office Laser");
    EXPECT_EQ(form->lblPageWidth->text(), "6.5\"");
    EXPECT_EQ(form->lblPageHeight->text(), "9.0\"");
    EXPECT_FALSE(form->btnOK->isEnabled());
    form->rbLandscape->click();
    EXPECT_EQ(form->lblPageWidth->text(), "9.0\"");
    EXPECT_EQ(form->lblPageHeight->text(), "6.5\"");
    EXPECT_EQ(form->PrinterOptions().orientation, poLandscape);
    EXPECT_FLOAT_EQ(form->PrinterOptions().incheswide, 11);
    EXPECT_TRUE(form->btnOK->isEnabled());
}

TEST_F(PrintSetup, AMarginInsideThePrintersBorderMovesOutToIt)
{
    // The left margin of 0.1 lies inside the 0.25 border and is raised to it, both in the box and
    // in the options, while the right margin keeps its 0.1. Later edits meet the same lower limit,
    // and 80 is held to the upper limit of 50.
    printer.borders.left = 0.25f;
    Open(Options(0.1f));
    EXPECT_DOUBLE_EQ(form->spnMarginLeft->value(), 0.25);
    EXPECT_FLOAT_EQ(form->PrinterOptions().marginleft, 0.25f);
    EXPECT_FLOAT_EQ(form->PrinterOptions().marginright, 0.1f);
    form->spnMarginLeft->setValue(0);
    EXPECT_DOUBLE_EQ(form->spnMarginLeft->value(), 0.25);
    form->spnMarginRight->setValue(80);
    EXPECT_DOUBLE_EQ(form->spnMarginRight->value(), 50);
}

TEST_F(PrintSetup, WithoutAPrinterMarginsStillEditButChangeIsOff)
{
    printer.present = false;
    Open(Options(1));
    EXPECT_EQ(form->edtCurPrinter->text(), "No printers installed");
    EXPECT_FALSE(form->btnChange->isEnabled());
    // Without a printer no page size is shown, yet an edited margin still reaches the options and
    // turns OK on.
    EXPECT_TRUE(form->lblPageWidth->text().isEmpty());
    form->spnMarginTop->setValue(2);
    EXPECT_FLOAT_EQ(form->PrinterOptions().margintop, 2);
    EXPECT_TRUE(form->btnOK->isEnabled());
}

TEST_F(PrintSetup, OkStaysOffWhileTheMarginsLeaveNoPage)
{
    Open(Options(1));
    // 4.25 + 4.25 uses up the whole 8.5 inch width, so nothing is left to print on. With 4 on the
    // right a quarter of an inch remains, which is enough for OK.
    form->spnMarginLeft->setValue(4.25);
    form->spnMarginRight->setValue(4.25);
    EXPECT_FALSE(form->btnOK->isEnabled());
    form->spnMarginRight->setValue(4);
    EXPECT_TRUE(form->btnOK->isEnabled());
}

TEST_F(PrintSetup, CancelLeavesTheCallersOptions)
{
    TPrinterOptionsV2 mine = Options(1);
    Open(mine);
    form->rbLandscape->click();
    form->spnMarginTop->setValue(2);
    // The rejection is queued before Execute so that it arrives while Execute is waiting for the
    // user; called directly, it would come before the form runs. The edits stay in the form and
    // the caller's options keep portrait and 1.
    QTimer::singleShot(0, form.get(), [this] { form->reject(); });
    EXPECT_FALSE(form->Execute());
    EXPECT_EQ(mine.orientation, poPortrait);
    EXPECT_FLOAT_EQ(mine.margintop, 1);
}
