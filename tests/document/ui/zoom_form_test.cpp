/*
 * Checks the zoom form's presets, limits and handling of bad input, together with the two
 * functions that work out a zoom from window size, margins and resolution, and the choices of the
 * align form. The zoom form needs its printer options, client size and resolution set before a
 * preset is clicked, since the page presets are computed from them. A click changes the percent
 * box, and TakePercent then carries the box's value over to Zoom.
 */
#include "document/ui/align_form.h"
#include "document/ui/zoom_form.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <gtest/gtest.h>

namespace
{
TPrinterOptionsV2 LetterWithInchMargins()
{
    TPrinterOptionsV2 options;
    options.marginleft = options.marginright = options.margintop = options.marginbottom = 1;
    return options;
}
} // namespace

TEST(ZoomForm, PresetsSetThePercent)
{
    TZoomForm form;
    form.SetPrinterOptions(LetterWithInchMargins());
    form.ClientWidth = 1000;
    form.ClientHeight = 800;
    form.DpiX = form.DpiY = 96;
    struct Case
    {
        QRadioButton *button;
        int percent;
    };
    // The width of a scroll bar depends on the style in use, so the expected page width zoom is
    // computed from it and not written as a fixed number.
    const int extent = form.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &form);
    // Between the margins the page is 6.5 * 96 = 624 pixels wide, the divisor in the last case.
    for (const Case &c : {Case{form.rb200, 200}, Case{form.rb100, 100}, Case{form.rb75, 75},
                          Case{form.rbFullPage, 91}, Case{form.rbPageWidth, (1000 - extent) * 100 / 624}}) {
        // 33 matches none of the fixed presets, so a click that did nothing would show.
        form.spnPercent->setValue(33);
        c.button->click();
        EXPECT_EQ(form.spnPercent->value(), c.percent) << c.button->text().toStdString();
    }
}

TEST(ZoomForm, FullPageTakesTheSmallerTerm)
{
    EXPECT_EQ(FullPageZoom(1000, 800, LetterWithInchMargins(), 96, 96), 91);
    // With no scroll bar to take off, 1000 * 100 / 624 = 160.25 is cut to 160. The full page
    // result above is lower because the height is the tighter fit.
    EXPECT_EQ(PageWidthZoom(1000, 0, LetterWithInchMargins(), 96), 160);
    TPrinterOptionsV2 none = LetterWithInchMargins();
    // Two margins of 4.25 leave a width of zero, which cannot be divided by; both functions answer
    // 0.
    none.marginleft = none.marginright = 4.25;
    EXPECT_EQ(FullPageZoom(1000, 800, none, 96, 96), 0);
    EXPECT_EQ(PageWidthZoom(1000, 0, none, 96), 0);
}

TEST(ZoomForm, PercentStaysBetweenOneAndFiveHundredAndANonNumberKeepsTheZoom)
{
    TZoomForm form;
    form.SetZoom(150);
    form.spnPercent->setValue(0);
    EXPECT_EQ(form.spnPercent->value(), 1);
    form.spnPercent->setValue(900);
    EXPECT_EQ(form.spnPercent->value(), 500);
    form.spnPercent->setValue(120);
    form.TakePercent();
    EXPECT_EQ(form.Zoom(), 120);
    // Emptying the inner line edit leaves no number to read. TakePercent then keeps the zoom of
    // 120 and puts it back into the box.
    form.spnPercent->findChild<QLineEdit *>()->setText("");
    form.TakePercent();
    EXPECT_EQ(form.Zoom(), 120);
    EXPECT_EQ(form.spnPercent->value(), 120);
}

TEST(AlignForm, EachGroupStartsOnNoChangeAndAClickStoresItsIndex)
{
    // A button's id in its group is the index that is stored, with 0 for no change. The two groups
    // are independent, so a click in one leaves the other's choice alone.
    TAlignFormDlg form;
    EXPECT_EQ(form.Horizontal(), 0);
    EXPECT_EQ(form.Vertical(), 0);
    EXPECT_TRUE(form.HorizontalGroup()->button(0)->isChecked());
    EXPECT_EQ(form.HorizontalGroup()->button(3)->text(), "Right Sides");
    EXPECT_EQ(form.VerticalGroup()->button(4)->text(), "Heights");
    form.HorizontalGroup()->button(3)->click();
    form.VerticalGroup()->button(1)->click();
    EXPECT_EQ(form.Horizontal(), 3);
    EXPECT_EQ(form.Vertical(), 1);
}
