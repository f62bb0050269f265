// The "Format" of the text boxes bound to a plot: the container options it applies, its
// preview and cancel, the "Text Box Format Change" it records, and the dialog driven offscreen.

#include "document/container_options.h"
#include "document/on_slide_container.h"
#include "pageobjects/plot_rich_core_form.h"
#include "pageobjects/plot_rich_format.h"
#include "pageobjects/ui/image_options_size_frame.h"
#include "pageobjects/ui/plot_rich_format_dialog.h"
#include "plot_fixture.h"
#include "support/dialog_driver.h"
#include "support/fake_surface.h"
#include "support/format_dialog_checks.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

namespace {

// Places a text box in a container on a fake surface and formats it through the real dialog code,
// with a runner function in place of the user.
class PlotTextBoxFormat : public PlotFixture
{
protected:
    // A fixed 96 pixels per inch keeps the size page independent of the machine's screen.
    PlotTextBoxFormat() { TFrmImgOptionsSize::SetPixelsPerInchSource([] { return QPointF(96, 96); }); }
    ~PlotTextBoxFormat() override
    {
        // The factory, the runner and the pixel source are static, so they are cleared here to
        // keep them from reaching the next test. The container goes last but still before the
        // members, while surface and notifier exist.
        SetPlotRichFormatDialogFactory(nullptr);
        TPlotRichFormatDialog::SetRunner(nullptr);
        TFrmImgOptionsSize::SetPixelsPerInchSource(nullptr);
        container.reset();
    }
    // Builds a box of the given kind inside a new container. The returned reference stays valid
    // after the move, because only the pointer changes hands, and lasts as long as the container.
    template <class TBox>
    TBox &Place()
    {
        container = std::make_unique<TOnSlideContainer>(&surface);
        container->SetNewChild(&layout);
        auto made = std::make_unique<TBox>();
        TBox &box = *made;
        box.SetNewChild(&layout);
        box.SetUserOptions(&user);
        box.updateIfInvisible = true;
        box.SetInternalID(9);
        box.SetBounds(TRect::FromLTRB(10, 20, 210, 80));
        container->SetBounds(TRect::FromLTRB(10, 20, 210, 80));
        container->SetContainee(std::move(made));
        // Surface and layout both keep plain pointers to the container, the layout under the box's
        // id 9. They have to be removed before the container is destroyed and another box is
        // placed.
        surface.containers.append(container.get());
        layout.objects[9] = container.get();
        box.SetText(QStringLiteral("Label"));
        return box;
    }

    FakeSurface surface;
    std::unique_ptr<TOnSlideContainer> container;
    RecordingNotifier notifier;
};

TEST_F(PlotTextBoxFormat, NothingWithoutADialogOrAContainer)
{
    // Never put into a container, so formatting is refused even with the dialog installed. The
    // last check is the reverse: a placed box, but no dialog.
    TPlot1DFcsRichCoreForm loose;
    InstallPlotRichFormatDialog();
    EXPECT_TRUE(CanFormatPlotTextBox());
    EXPECT_FALSE(FormatPlotTextBox(loose));
    SetPlotRichFormatDialogFactory(nullptr);
    EXPECT_FALSE(CanFormatPlotTextBox());
    EXPECT_FALSE(FormatPlotTextBox(Place<TPlot1DFcsRichCoreForm>()));
}

// The windows' dialog: a wider size, previewed and cancelled, leaves the box and its container;
// the same edit with OK is applied as one item whose undo puts the size back. Both kinds of box.
TEST_F(PlotTextBoxFormat, TheDialogDrivenOffscreenForBothKindsOfBox)
{
    for (const bool twoD : {false, true}) {
        TPlotRichCoreForm &box = twoD ? static_cast<TPlotRichCoreForm &>(Place<TPlot2DFcsRichCoreForm>())
                                      : static_cast<TPlotRichCoreForm &>(Place<TPlot1DFcsRichCoreForm>());
        InstallPlotRichFormatDialog();
        float previewed = 0;
        // Plays the user: types a width of 150 percent, then either confirms, or previews and
        // cancels. The previewed width is read while the dialog is still open, since Cancel takes
        // it back.
        const auto edit = [&](TFormatPlot1DRichForm &form, bool ok) {
            DialogDriver d(&form);
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Format Text Box"));
            EXPECT_EQ(d.Pages(), (QStringList{"tabSize", "tabBackround"}));
            d.Type(QStringLiteral("spnWidthScale"), QStringLiteral("150"));
            if (!ok) {
                d.Click(QStringLiteral("btnPreview"));
                previewed = container->GetContainerOptions().PercWidth;
            }
            d.Click(ok ? QStringLiteral("btnOk") : QStringLiteral("btnCancel"));
        };
        // Taken anew for each kind of box, because the undo list belongs to the fixture and
        // carries over from the first round.
        const int undoBefore = layout.undo.Count();
        ExpectFormatCancelLeavesObject(box, container.get(), &layout.undo, [&] {
            TPlotRichFormatDialog::SetRunner([&](TFormatPlot1DRichForm &form) { edit(form, false); });
            EXPECT_FALSE(FormatPlotTextBox(box));
        });
        EXPECT_FLOAT_EQ(previewed, 150.0f) << "the preview shows on the box";
        TPlotRichFormatDialog::SetRunner([&](TFormatPlot1DRichForm &form) { edit(form, true); });
        // Read after the cancelled run and before the confirmed one, so it is the width that undo
        // has to bring back.
        const float before = container->GetContainerOptions().PercWidth;
        EXPECT_TRUE(FormatPlotTextBox(box));
        EXPECT_FLOAT_EQ(container->GetContainerOptions().PercWidth, 150.0f);
        // An assertion that stops the test, as the item lookup below relies on the new entry being
        // there.
        ASSERT_EQ(layout.undo.Count(), undoBefore + 1);
        EXPECT_EQ(layout.undo.GetUndoCaption().contains(QStringLiteral("Text Box Format Change")), true);
        EXPECT_EQ(layout.undo.GetItem(layout.undo.Count() - 1)->ClassName(),
                  twoD ? QStringLiteral("tUndoPlot2DRichFormatChange") : QStringLiteral("tUndoPlot1DRichFormatChange"));
        layout.undo.Undo();
        EXPECT_FLOAT_EQ(container->GetContainerOptions().PercWidth, before);
        // Unregisters the first box before its container is destroyed, so that the second round
        // starts with no pointer to it.
        surface.containers.clear();
        layout.objects.remove(9);
        container.reset();
    }
    EXPECT_EQ(notifier.messages.size(), 0);
}

} // namespace
