// The support helper of a plot: it keeps its text boxes, and inserting and deleting one
// is undone through the plot found by identifier.

#include "document/controls_stream.h"
#include "document/plot_control_undo.h"
#include "document/undo_move_resize.h"
#include "support_fixture.h"

#include <QBuffer>

namespace
{
// Gives an empty string when the action does not throw, so a comparison with an expected message
// also fails if the refusal is missing. Exceptions of other types pass through.
QString MessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.Message();
    }
    return {};
}

// Puts a container's whole stream into one value, so two states can be compared without naming
// each property.
QByteArray ElementBytes(TImageCoreObject &container)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteControlElement(buffer, container);
    return bytes;
}
} // namespace

class PlotSupportHelperTest : public PlotSupportFixture
{
};

// Each refusal is reached by breaking one condition while the others hold, so the order of the
// steps matters.
TEST_F(PlotSupportHelperTest, AddingRefusals)
{
    std::unique_ptr<TImageCoreObject> first = TextBox(TRect::FromLTRB(0, 0, 10, 10), 41);
    helper.fNeedsBoundingRect = nullptr;
    EXPECT_EQ(MessageOf([&] { helper.addmycontrol(std::move(first), TRect(), nullptr); }),
              QStringLiteral("fNeedsBoundingRect not assigned in TPlotSupportHelper.addmycontrol"));
    // Put back so that the next calls get past this check and reach their own refusal.
    helper.fNeedsBoundingRect = [this](TRect &rect) { rect = plotArea; };
    TundoControlMoveResize wrong;
    EXPECT_EQ(MessageOf([&] { helper.addmycontrol(TextBox(TRect::FromLTRB(0, 0, 10, 10), 41), TRect(), &wrong); }),
              QStringLiteral("Invalid Undo passed to tSupportHelper.addmycontrol"));
    // The overload taking a plain QObject can learn only at run time whether the object is a
    // container.
    QObject notAContainer;
    EXPECT_EQ(MessageOf([&] { helper.addmycontrol(&notAContainer, TRect(), nullptr); }),
              QStringLiteral("Cannot add a container to a slide that does not support IContainer"));
    // Passed as a bare pointer, so the test goes on owning it. Only the presence of a message is
    // checked, not its wording.
    std::unique_ptr<TImageCoreObject> foreign = TextBox(TRect::FromLTRB(0, 0, 10, 10), 42);
    EXPECT_FALSE(MessageOf([&] { helper.addmycontrol(foreign.get(), TRect(), nullptr); }).isEmpty())
        << "a container the helper does not keep";
    // The undo item needs a layout to find the plot again. It comes last because the layout is not
    // put back.
    helper.SetLayoutWindow(nullptr);
    TundoCollection undo;
    EXPECT_EQ(MessageOf([&] { helper.addmycontrol(TextBox(TRect::FromLTRB(0, 0, 10, 10), 41), TRect(), &undo); }),
              QStringLiteral("toLayout does not support IBaseLayout in tUndoInsertControlOnPlot.setOnLayout"));
    // A failed insert must leave neither an undo item nor a control behind; the zero count of
    // controls covers the refusals above as well.
    EXPECT_EQ(undo.Items.Count(), 0);
    EXPECT_EQ(helper.GetControlCount(), 0);
    EXPECT_EQ(MessageOf([&] { helper.setGroupIDManager(nullptr); }),
              QStringLiteral("setGroupIDManager should never be called for tPlotSupportHelper"));
    EXPECT_NE(helper.GetGroupIDManager(), nullptr) << "a plot has its own";
}

TEST_F(PlotSupportHelperTest, InsertDoUndoCompare)
{
    // Set before the box is added, so the check below shows that a new box takes over the helper's
    // zoom.
    helper.SetZoom(200);
    int contentChanges = 0;
    helper.OnContentChanged = [&](QObject *) { ++contentChanges; };
    TundoCollection undo(QStringLiteral("insert"));
    // The rectangle passed along replaces the box's own of 10 by 10.
    const int index = helper.addmycontrol(TextBox(TRect::FromLTRB(0, 0, 10, 10), 41),
                                          TRect::FromLTRB(100, 75, 200, 150), &undo);
    EXPECT_EQ(index, 0);
    auto *box = static_cast<TImageCoreObject *>(helper.GetControl(0));
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box->Getzoom(), 200);
    // The position is also kept as fractions of the plot. With an area of 400 by 300, left is 100
    // / 400 = 0.25 and bottom is 150 / 300 = 0.5.
    EXPECT_FLOAT_EQ(box->GetPagePerc().Left, 0.25f);
    EXPECT_FLOAT_EQ(box->GetPagePerc().Bottom, 0.5f);
    // The outline shown while resizing is drawn on the plot's canvas.
    EXPECT_EQ(box->GetResizeMaker()->Outline().DrawMode(), tfocusrectmaker::dm_Canvas);
    EXPECT_EQ(box->GetResizeMaker()->Outline().Canvas(), &plot);
    // The box reports its change and the helper passes it on through OnContentChanged.
    box->UpdateContents();
    EXPECT_GT(contentChanges, 0);

    ASSERT_EQ(undo.Items.Count(), 1);
    auto *item = dynamic_cast<tUndoInsertControlOnPlot *>(undo.Items.GetItem(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption, QStringLiteral("Insert Object on Plot"));
    // The item holds identifiers: undoing goes from the layout to plot 40 and from there to
    // control 41.
    EXPECT_EQ(item->PlotID, 40);
    EXPECT_EQ(item->ObjectID, 41);
    // Taken just before Undo, so the updates made by the insertion are left out of the comparison.
    const int plotUpdates = plot.updates;
    undo.Undo();
    EXPECT_EQ(helper.GetControlCount(), 0);
    EXPECT_EQ(plot.updates, plotUpdates + 1) << "the plot updates after the removal";
    EXPECT_EQ(layout.undo.Count(), 0) << "undoing records nothing";
    // The first Undo took control 41 away, so a second one finds nothing to remove and has to say
    // so.
    EXPECT_EQ(MessageOf([&] { undo.Undo(); }), QStringLiteral("Control 41 not found in plot support helper to remove"));

    // Setting the layout succeeds even with an unknown plot, because the plot is looked up only
    // when the item is undone.
    tUndoInsertControlOnPlot lost;
    lost.PlotID = 99;
    lost.setOnLayout(&layout);
    EXPECT_EQ(MessageOf([&] { lost.Undo(); }), QStringLiteral("tUndoInsertControlOnPlot: no plot with the identifier 99"));
    EXPECT_EQ(MessageOf([&] { lost.setOnLayout(nullptr); }),
              QStringLiteral("toLayout does not support IBaseLayout in tUndoInsertControlOnPlot.setOnLayout"));
}

TEST_F(PlotSupportHelperTest, RemoveDoUndoCompare)
{
    helper.addmycontrol(TextBox(TRect::FromLTRB(0, 0, 10, 10), 41), TRect::FromLTRB(100, 75, 200, 150), nullptr);
    // A second box, so that the removal can be seen to take box 41 alone.
    helper.addmycontrol(TextBox(TRect::FromLTRB(0, 0, 10, 10), 43), TRect::FromLTRB(10, 10, 60, 30), nullptr);
    auto *box = helper.FindByInternalID(41);
    // The group and the colour are set to values of this test's own, so the restored box must have
    // got them from the stored state.
    box->GroupID = 4;
    static_cast<FakePageObject *>(box->Containee())->color = 0x123456;
    const QByteArray before = ElementBytes(*box);

    EXPECT_EQ(MessageOf([&] { helper.RemoveControlByID(99, nullptr); }),
              QStringLiteral("Control 99 not found in plot support helper to remove"));
    TundoControlMoveResize wrong;
    EXPECT_EQ(MessageOf([&] { helper.RemoveControlByID(41, &wrong); }),
              QStringLiteral("Invalid undo passed to tPlotCoreForm.removeTextBox"));
    QObject notAContainer;
    EXPECT_EQ(MessageOf([&] { helper.RemoveTextBox(&notAContainer, nullptr); }),
              QStringLiteral("Cannot remove control that does not support IContainer"));
    // The three refusals must leave both boxes in place.
    EXPECT_EQ(helper.GetControlCount(), 2);

    TundoCollection undo(QStringLiteral("delete"));
    // The box pointer is not used after this line; the restored box is looked up by its identifier
    // instead.
    helper.RemoveTextBox(box, &undo);
    EXPECT_EQ(helper.GetControlCount(), 1);
    EXPECT_EQ(helper.FindByInternalID(41), nullptr);
    ASSERT_EQ(undo.Items.Count(), 1);
    EXPECT_EQ(undo.Items.GetItem(0)->Caption, QStringLiteral("Delete Object"));

    undo.Undo();
    TImageCoreObject *restored = helper.FindByInternalID(41);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->BoundsRect(), TRect::FromLTRB(100, 75, 200, 150));
    EXPECT_EQ(restored->GroupID, 4);
    EXPECT_TRUE(restored->IsVisible());
    // The cast picks the helper's interface part, so that both sides of the comparison are
    // pointers of the same type.
    EXPECT_EQ(restored->GetHandlesLink(), static_cast<ICanMoveAndResize *>(&helper));
    // Equal bytes cover everything the element stream holds, the text box's content included.
    EXPECT_EQ(ElementBytes(*restored), before);
    undo.Cleanup();

    // Without undo the text box is simply gone.
    helper.RemoveControlByID(43, nullptr);
    EXPECT_EQ(helper.GetControlCount(), 1);
}

TEST_F(PlotSupportHelperTest, MovesOfTextBoxesAreFoundThroughThePlot)
{
    helper.addmycontrol(TextBox(TRect::FromLTRB(0, 0, 10, 10), 41), TRect::FromLTRB(100, 75, 200, 150), nullptr);
    TImageCoreObject *box = helper.FindByInternalID(41);
    // Nudge acts on controls whose state is in the mask it is given, so the box has to be selected
    // first.
    box->SetResizeMakerState(cs_Selected);
    TundoCollection undo;
    helper.Nudge(StateBit(cs_Selected), 7, &undo, 3);
    // Left and right both grow by 7, from 100 to 107 and from 200 to 207, so the size stays the
    // same.
    EXPECT_EQ(box->BoundsRect(), TRect::FromLTRB(107, 75, 207, 150));
    auto *move = dynamic_cast<TundoControlMoveResize *>(undo.Items.GetItem(0));
    ASSERT_NE(move, nullptr);
    // The key pairs the box with its plot, 41 in 40, which lets the undo reach a control that is
    // kept by the plot.
    EXPECT_EQ(move->Key, (tContainerKey{41, 40}));
    undo.Undo();
    EXPECT_EQ(box->BoundsRect(), TRect::FromLTRB(100, 75, 200, 150));
}

TEST_F(PlotSupportHelperTest, LargestRectangleAndControlsRoundTrip)
{
    TRect largest;
    helper.GetMaxRect(largest);
    // The rectangle stays 8 inside each edge of the 400 by 300 area: 400 - 8 = 392 and 300 - 8 =
    // 292.
    EXPECT_EQ(largest, TRect::FromLTRB(8, 8, 392, 292));

    helper.addmycontrol(TextBox(TRect::FromLTRB(0, 0, 10, 10), 41), TRect::FromLTRB(100, 75, 200, 150), nullptr);
    helper.addmycontrol(TextBox(TRect::FromLTRB(0, 0, 10, 10), 43), TRect::FromLTRB(10, 10, 60, 30), nullptr);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    helper.WriteControlsToStream(out);
    // The class code of the first control follows eight leading bytes.
    EXPECT_EQ(uint8_t(bytes.at(8)), ct_ImageCoreObject);

    // Declared before the helper that points to it, so it is destroyed after that helper. Its
    // identifier, 50, differs from the first plot's.
    FakeHelperPlot otherPlot;
    otherPlot.SetInternalID(50);
    TPlotSupportHelper other(&otherPlot);
    other.SetLayoutWindow(&layout);
    other.SetClassFactory(&factory);
    // Set before reading, like the layout and the factory above.
    other.fNeedsBoundingRect = [this](TRect &rect) { rect = plotArea; };
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    other.readcontrolsfromstream(in);
    ASSERT_EQ(other.GetControlCount(), 2);
    auto *read = static_cast<TImageCoreObject *>(other.GetControl(0));
    EXPECT_EQ(read->GetInternalID(), 41);
    EXPECT_EQ(read->BoundsRect(), TRect::FromLTRB(100, 75, 200, 150));
    // The box belongs to the helper that read it, while its identifier stays as written.
    EXPECT_EQ(read->GetSupportsContainer(), &other);
    EXPECT_TRUE(read->IsVisible());
    QByteArray again;
    QBuffer out2(&again);
    out2.open(QIODevice::WriteOnly);
    other.WriteControlsToStream(out2);
    // Writing the read controls again gives the same bytes, so nothing in the stream is lost or
    // changed by reading it.
    EXPECT_EQ(again, bytes);
}
