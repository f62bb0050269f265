// Markers on a histogram in a layout window with the program's own classes, the plot edited in
// place: created, selected, dragged and magnified with the mouse at pixels taken from the
// plot's bottom axis; converted into regions and linked.

#include "analysis/gates/gate_manager.h"
#include "analysis/gates/marker_gate_link.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/ui/layout_window.h"
#include "fcsdata/fcs_file.h"
#include "pageobjects/marker_undo.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/chart/chart.h"
#include "shell/class_registries.h"
#include "support/recording_notifier.h"
#include "test_plot_text_box.h"
#include "plot_window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QPicture>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// Positions are given as a bin of the bottom axis and a height from 0 to 1, so that the tests need
// not know the plot's layout in pixels. Channels are mostly given as fractions of range, which
// SetUp reads from the plot.
class PlotMarkerMouse : public PlotWindowFixture
{
public:
    void SetUp() override
    {
        Tfcs *file = OpenWindow();
        ASSERT_NE(file, nullptr);
        const TRect page = Doc().Slides().GetCurrentSlide()->GetSlideRect();
        container = Doc().insert1DPlot(TRect::FromLTRB(0, 0, 420, 340), {page.Left + 20, page.Top + 20}, *file, nullptr);
        ASSERT_NE(container, nullptr);
        plot = dynamic_cast<TPlot1DFcsCoreForm *>(container->Containee());
        ASSERT_NE(plot, nullptr);
        QApplication::processEvents();
        Doc().SetSelectionState(cs_NotSelected);
        Click(Outside());
        ASSERT_EQ(container->GetResizeMakerState(), cs_ActiveInPlace);
        int32_t resolution = 0;
        double low = 0, high = 0, height = 0;
        // Called for the resolution it fills in; the low, high and height results are not used.
        // The resolution becomes range, in place of the default 256.
        plot->ScreenToMarkerPoints(0, 1, 0, resolution, low, high, height);
        range = resolution;
        undoBefore = Undo().Count();
    }


    QPoint FromPlot(const QPoint &p) const { return FromObject(*container, p); }
    // A plot pixel at a bin of the bottom axis and a height (0 bottom, 1 top of the plotting
    // rectangle).
    QPoint PlotPixel(double bin, double height) const
    {
        const TRect r = plot->GetChartRect();
        // Heights count up from the bottom edge and pixels count down, hence the subtraction: in a
        // rectangle from 100 to 300 a height of 0.25 is pixel 250.
        return {plot->Chart().BottomAxis.CalcPosValue(bin), r.Bottom - int(std::lround((r.Bottom - r.Top) * height))};
    }
    QPoint At(double bin, double height) const { return FromPlot(PlotPixel(bin, height)); }
    QPoint Outside() const { return FromPlot({plot->GetChartRect().Left - 30, plot->GetChartRect().Top + 10}); }
    // The middle of a drawn marker, in window pixels.
    QPoint MiddleOf(int32_t number) const
    {
        // LowX is held at the plot's left edge when the marker starts before it, so the middle is
        // taken from the visible line.
        const auto g = plot->MarkerScreenGeometry(*plot->FindMarker(number));
        return FromPlot({(g.LowX + g.HighX) / 2, g.Y});
    }

    // A marker over channels low..high of the parameter's range, at that height.
    int32_t Add(int32_t number, double low, double high, double height)
    {
        Tmarkerv2 m;
        m.resolution = int32_t(range);
        m.low = low;
        m.high = high;
        m.yPos = height;
        m.color = 0xFF;
        m.width = 1;
        m.SetNumber(number);
        // AddMarker decides the number: one that is taken is replaced by a free one, so callers
        // get back the number really given.
        const int32_t given = plot->AddMarker(m, nullptr);
        // Hit areas are those of the last painting, so pending paint events must run before a
        // click can find the marker.
        QApplication::processEvents();
        return given;
    }
    // Bins of the plot for channels of the parameter's range.
    double Bin(double channel) const { return channel * plot->restodisp() / range; }

    TOnSlideContainer *container = nullptr;
    TPlot1DFcsCoreForm *plot = nullptr;
    // Channels of the shown parameter. Bin scales them to the axis, for example channel 512 of
    // 1024 to bin 128 on 256 bins.
    double range = 256;
};

TEST_F(PlotMarkerMouse, TheMarkerToolMakesTheLowestFreeNumber)
{
    // With 2 and 3 taken, the tool must fill the gap at 1 instead of going on with 4.
    Add(2, 10, 20, 0.3);
    Add(3, 30, 40, 0.4);
    Doc().SetToolStateByte(1);
    Drag(At(Bin(range * 0.2), 0.6), At(Bin(range * 0.5), 0.6));
    ASSERT_EQ(plot->MarkerList.Count(), 3);
    const Tmarkerv2 *made = plot->FindMarker(1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->resolution, int32_t(range));
    EXPECT_NEAR(made->low, range * 0.2, range / 50);
    EXPECT_NEAR(made->high, range * 0.5, range / 50);
    EXPECT_NEAR(made->yPos, 0.6, 0.02);
    EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Add Marker"));
    ASSERT_EQ(toolsDone.size(), 1);
    EXPECT_EQ(toolsDone[0], 1);
    Undo().Undo();
    EXPECT_EQ(plot->FindMarker(1), nullptr);
    EXPECT_EQ(plot->MarkerList.Count(), 2);
}

TEST_F(PlotMarkerMouse, ShiftTogglesAndPlainClicksKeepASelection)
{
    Add(1, range * 0.1, range * 0.3, 0.3);
    Add(2, range * 0.5, range * 0.7, 0.6);
    struct Step
    {
        int32_t number; // 0: a click on the empty plotting area
        bool shift;
        QList<int> selected;
    };
    // The expected numbers are list indexes, one less than the marker numbers, in the order of
    // selection. A plain click on a marker already selected keeps {1, 0}, which a group drag
    // needs; a plain click on an unselected one replaces the selection.
    const Step steps[] = {
        {1, false, {0}}, {2, false, {1}}, {1, true, {1, 0}}, {1, false, {1, 0}}, {2, true, {0}}, {0, false, {}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(testing::Message() << "marker " << s.number << (s.shift ? " with shift" : ""));
        // Right of both markers and above them, so the click hits neither.
        const QPoint p = s.number ? MiddleOf(s.number) : At(Bin(range * 0.9), 0.9);
        if (s.shift)
            ShiftClick(p);
        else
            Click(p);
        EXPECT_EQ(std::vector<int>(plot->SelectedMarkers().begin(), plot->SelectedMarkers().end()),
                  std::vector<int>(s.selected.begin(), s.selected.end()));
    }
    EXPECT_EQ(Undo().Count(), undoBefore);
}

TEST_F(PlotMarkerMouse, TwoMarkersDraggedByTheMiddleMoveTogetherInOneUndoItem)
{
    Add(1, range * 0.1, range * 0.3, 0.3);
    Add(2, range * 0.5, range * 0.7, 0.6);
    Click(MiddleOf(1));
    ShiftClick(MiddleOf(2));
    ASSERT_EQ(plot->SelectedMarkers().size(), 2);
    if (const QByteArray out = qgetenv("CQ_MARKERS_PNG"); !out.isEmpty()) {
        QApplication::processEvents();
        Area()->grab().save(QString::fromLocal8Bit(out));
    }
    Tmarkerv2 before1, before2;
    before1.Assign(*plot->FindMarker(1));
    before2.Assign(*plot->FindMarker(2));
    const QPoint grip = MiddleOf(1);
    Move(grip);
    EXPECT_EQ(plot->ContaineeCursor(), Qt::SizeAllCursor);
    const QPoint to = grip + QPoint(40, -30);
    // Two moves, to (20, -15) and then to (40, -30) from the grip. The offset has to be counted
    // from the press, so the lines end 40 pixels to the right and not 60.
    Press(grip);
    Move(grip + QPoint(20, -15));
    Move(to);
    // While dragging only the feedback changes: both lines moved by the same offset.
    ASSERT_EQ(plot->MarkerEditState().DragNow.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(plot->MarkerEditState().DragNow[i], plot->MarkerEditState().DragStart[i].translated(40, -30));
    EXPECT_FALSE(plot->GetRebuildFlag());
    Release(to);
    EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Move/Resize Markers"));
    const Tmarkerv2 &after1 = *plot->FindMarker(1), &after2 = *plot->FindMarker(2);
    // Both markers share one pixel offset, so their channel shifts may differ by rounding alone;
    // one channel is allowed. The upward drag has a negative pixel offset but raises yPos.
    const double shift1 = after1.low - before1.low, shift2 = after2.low - before2.low;
    EXPECT_GT(shift1, 0);
    EXPECT_NEAR(shift1, shift2, 1.0);
    EXPECT_NEAR(after1.high - before1.high, shift1, 1.0);
    EXPECT_GT(after1.yPos, before1.yPos);
    EXPECT_NEAR(after1.yPos - before1.yPos, after2.yPos - before2.yPos, 0.01);
    Undo().Undo();
    EXPECT_DOUBLE_EQ(plot->FindMarker(1)->low, before1.low);
    EXPECT_DOUBLE_EQ(plot->FindMarker(2)->high, before2.high);
    EXPECT_DOUBLE_EQ(plot->FindMarker(2)->yPos, before2.yPos);
}

TEST_F(PlotMarkerMouse, TheEndHandlesStretchOneEnd)
{
    Add(1, range * 0.2, range * 0.4, 0.5);
    Click(MiddleOf(1));
    const auto g = plot->MarkerScreenGeometry(*plot->FindMarker(1));
    struct Case
    {
        int x;
        bool lowMoves;
    };
    // The geometry in g was taken before the first drag and still holds for the second row, since
    // the first drag moves the low end and leaves the high end where it was.
    for (const Case &c : {Case{g.RawLowX, true}, Case{g.RawHighX, false}}) {
        Tmarkerv2 before;
        before.Assign(*plot->FindMarker(1));
        const QPoint grip = FromPlot({c.x, g.Y});
        Move(grip);
        EXPECT_EQ(plot->ContaineeCursor(), Qt::SizeHorCursor);
        // The drag goes 25 pixels to the left for either handle, so it must lower just the end
        // that was gripped.
        Drag(grip, grip + QPoint(-25, 0));
        const Tmarkerv2 &after = *plot->FindMarker(1);
        EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Move/Resize Marker"));
        EXPECT_EQ(after.low < before.low, c.lowMoves);
        EXPECT_EQ(after.high < before.high, !c.lowMoves);
        Click(MiddleOf(1));
    }
}

TEST_F(PlotMarkerMouse, At255MarkersAPressOnlyTellsTheUser)
{
    // The markers are added without an undo collection, so undoBefore still holds at the end; the
    // refused drag must not add an entry either.
    for (int i = 0; i < 255; ++i)
        Add(-1, 1, 2, 0.1);
    Doc().SetToolStateByte(1);
    Drag(At(Bin(range * 0.2), 0.6), At(Bin(range * 0.5), 0.6));
    EXPECT_EQ(plot->MarkerList.Count(), 255);
    EXPECT_TRUE(notifier.Texts().contains(QStringLiteral("Cannot have more than 255 Markers on a plot")));
    EXPECT_EQ(Undo().Count(), undoBefore);
}

TEST_F(PlotMarkerMouse, GeometryFollowsTheAxisAndMarksEndsOffThePlot)
{
    // A marker made at a quarter of the plot's resolution lands on the same bins.
    Tmarkerv2 m;
    // One channel of this marker covers 4 bins, so low 10 and high 20 land on bins 40 and 80.
    m.resolution = plot->restodisp() / 4;
    m.low = 10;
    m.high = 20;
    m.yPos = 0.5;
    const auto g = plot->MarkerScreenGeometry(m);
    const TRect r = plot->GetChartRect();
    EXPECT_EQ(g.RawLowX, plot->BinToPixel(40));
    EXPECT_EQ(g.RawHighX, plot->BinToPixel(80));
    EXPECT_EQ(g.Y, r.Bottom - int(std::nearbyint((r.Bottom - r.Top) * 0.5)));

    // With the axis starting at a third of the range a marker from 0 ends in a triangle at the
    // plot's left edge, and its hit region's cap there is W + 2 wide.
    TPlotOptionsBasic basic;
    basic.Assign(plot->plotOptionsBasic);
    basic.bottomAxisOptions.isScaleAuto = false;
    basic.bottomAxisOptions.scaleMin = qint32(range / 3);
    basic.bottomAxisOptions.scaleMax = qint32(range);
    plot->SetplotOptionsBasic(basic);
    plot->UpdateContents();
    Add(1, 0, range * 0.6, 0.5);
    QPicture picture; // the holders are those of the last painting
    plot->getMetafile(picture, nullptr);
    const auto &holders = plot->MarkerEditState().Holders;
    ASSERT_EQ(holders.size(), 1);
    const TRect rr = plot->GetChartRect();
    const auto gg = plot->MarkerScreenGeometry(*plot->FindMarker(1));
    // The raw end runs on past the edge while the other is held at the edge; comparing the two
    // tells that the marker goes on off the plot.
    EXPECT_LT(gg.RawLowX, rr.Left);
    EXPECT_EQ(gg.LowX, rr.Left);
    // W and H are an eighteenth of the rectangle's width and height. Next to the edge the hit
    // region is still there at a depth of H - 1; further in it is a thin strip along the line, hit
    // 1 pixel below it and missed at 4.
    const int W = int(std::lround((rr.Right - rr.Left) / 18.0)), H = int(std::lround((rr.Bottom - rr.Top) / 18.0));
    const TMarkerHolder &h = holders[0];
    EXPECT_TRUE(h.Hit({rr.Left + W + 1, gg.Y + H - 1}));
    EXPECT_FALSE(h.Hit({rr.Left + W + 3, gg.Y + H - 1}));
    EXPECT_TRUE(h.Hit({rr.Left + W + 10, gg.Y + 1}));
    EXPECT_FALSE(h.Hit({rr.Left + W + 10, gg.Y + 4}));
    // The high end inside the plot is a tick, with a 3-pixel cap.
    EXPECT_TRUE(h.Hit({gg.RawHighX - 2, gg.Y + H - 1}));
    // Five pixels in from the end is past the cap, and this deep the strip along the line no
    // longer counts.
    EXPECT_FALSE(h.Hit({gg.RawHighX - 5, gg.Y + H - 1}));
}

TEST_F(PlotMarkerMouse, MagnifyingSetsTheBottomAxisRangeWithUndo)
{
    ASSERT_TRUE(plot->plotOptionsBasic.bottomAxisOptions.isScaleAuto);
    // Arming serves the drag that follows: a bitmap cursor shows from the press on, and the arrow
    // is back after the release.
    plot->ArmMagnify();
    Press(At(Bin(range * 0.25), 0.5));
    EXPECT_EQ(plot->ContaineeQCursor().shape(), Qt::BitmapCursor);
    Move(At(Bin(range * 0.5), 0.5));
    Release(At(Bin(range * 0.5), 0.5));
    EXPECT_EQ(plot->ContaineeQCursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Magnify Change"));
    const TPlotAxisOptions &axis = plot->plotOptionsBasic.bottomAxisOptions;
    EXPECT_FALSE(axis.isScaleAuto);
    EXPECT_NEAR(axis.scaleMin, range * 0.25, range / 50);
    EXPECT_NEAR(axis.scaleMax, range * 0.5, range / 50);
    EXPECT_EQ(plot->MarkerList.Count(), 0);
    Undo().Undo();
    EXPECT_TRUE(plot->plotOptionsBasic.bottomAxisOptions.isScaleAuto);
}

TEST_F(PlotMarkerMouse, ConvertedRegionsFollowTheirMarkerByNumber)
{
    // A marker made at resolution 1024 becomes a 256-channel region.
    Tmarkerv2 m;
    // Four of the 1024 channels make one of 256: 100.7 / 4 = 25.175 is stored as 25, and 300 / 4
    // as 75.
    m.resolution = 1024;
    m.low = 100.7;
    m.high = 300;
    m.yPos = 0.5;
    m.SetNumber(1);
    plot->AddMarker(m, nullptr);
    m.SetNumber(2);
    m.low = 400;
    m.high = 600;
    plot->AddMarker(m, nullptr);
    auto item = std::make_unique<TundoCollection>(QStringLiteral("Create Region"));
    // The second argument is the index in the marker list, so 0 and 1 stand for markers 1 and 2.
    plot->ConvertMarkerToRegion(-1, 0, item.get(), true, true);
    plot->ConvertMarkerToRegion(-1, 1, item.get(), true, false);
    const Tgate *first = Gates().FindGate(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gatetype, gt_marker);
    ASSERT_EQ(first->Points.size(), 1);
    EXPECT_EQ(first->Points[0], (TPoint{25, 75}));
    // The link's text is made from the plot's identifier and the marker's number, not its index.
    EXPECT_EQ(first->Link.LinkDesc, plot->GetIdentifierText() + QStringLiteral(": marker #1"));
    EXPECT_TRUE(notifier.Texts().contains(QStringLiteral("Marker #1 converted to Region #1")));

    // After marker 1 goes, region 2 still follows marker 2, and region 1 stays unlinked.
    auto deleting = std::make_unique<TundoCollection>(QStringLiteral("Delete"));
    // Marker 2 slides from index 1 to index 0 here. A link kept by index would now lose it or tie
    // region 1 to it; a link kept by number still finds it.
    plot->DeleteMarker(1, deleting.get());
    ASSERT_NE(Gates().FindGate(1), nullptr);
    EXPECT_FALSE(Gates().FindGate(1)->IsLinked());
    Tmarkerv2 moved;
    moved.Assign(*plot->FindMarker(2));
    moved.low = 512;
    moved.high = 800;
    plot->changeMarker(2, moved, nullptr);
    // 512 / 4 = 128 and 800 / 4 = 200. The link carries the marker's change over to region 2,
    // while region 1 keeps its last values.
    EXPECT_EQ(Gates().FindGate(2)->Points[0], (TPoint{128, 200}));
    EXPECT_EQ(Gates().FindGate(1)->Points[0], (TPoint{25, 75}));
    // Undoing the delete brings marker 1 and the link back.
    deleting->Undo();
    ASSERT_NE(plot->FindMarker(1), nullptr);
    EXPECT_DOUBLE_EQ(plot->FindMarker(1)->low, 100.7);
    EXPECT_TRUE(Gates().FindGate(1)->IsLinked());
}

TEST_F(PlotMarkerMouse, UndoItemsPutTheMarkersBack)
{
    Add(1, 10, 20, 0.3);
    Add(2, 30, 40, 0.4);
    struct Case
    {
        const char *what;
        std::function<void(TPlot1DFcsCoreForm &, TundoCollection &)> change;
        QString childCaption;
    };
    // Each row makes its change through the collection it is given. SetMarkerShown takes a list
    // index, whereas changeMarker and DeleteMarker take a marker number.
    const Case cases[] = {
        {"shown", [](TPlot1DFcsCoreForm &p, TundoCollection &u) { p.SetMarkerShown(1, &u); }, "Show marker change"},
        {"changed",
         [](TPlot1DFcsCoreForm &p, TundoCollection &u) {
             Tmarkerv2 m;
             m.Assign(*p.FindMarker(2));
             m.low = 5;
             m.MarkerName = QStringLiteral("moved");
             p.changeMarker(2, m, &u);
         },
         "Marker Change"},
        {"deleted", [](TPlot1DFcsCoreForm &p, TundoCollection &u) { p.DeleteMarker(1, &u); }, "Delete Marker"},
        {"added",
         [](TPlot1DFcsCoreForm &p, TundoCollection &u) {
             Tmarkerv2 m;
             m.resolution = 256;
             m.SetNumber(2); // taken: gets 3
             EXPECT_EQ(p.AddMarker(m, &u), 3);
         },
         "Add Marker"},
    };
    // The lines are sorted, so that a marker put back at another place in the list still counts as
    // restored.
    const auto snapshot = [this] {
        QStringList out;
        for (int i = 0; i < plot->MarkerList.Count(); ++i) {
            const Tmarkerv2 &m = plot->MarkerList.GetMarkerItem(i)->Marker();
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(m.Number()).arg(m.low).arg(m.high).arg(m.showme).arg(m.MarkerName);
        }
        out.sort();
        return out;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = snapshot();
        // A collection of its own instead of the layout's undo manager, so that the child items
        // can be counted and undone directly.
        TundoCollection undo;
        c.change(*plot, undo);
        // Without this check a change that does nothing would pass the comparison after the undo.
        EXPECT_NE(snapshot(), before);
        ASSERT_EQ(undo.Items.Count(), 1);
        EXPECT_EQ(undo.Items.GetItem(0)->Caption, c.childCaption);
        undo.Undo();
        EXPECT_EQ(snapshot(), before);
    }
    // Wrong undo classes are refused before anything changes.
    tUndoMarkerAdd wrong;
    EXPECT_ANY_THROW(plot->DeleteMarker(1, &wrong));
    EXPECT_ANY_THROW(plot->changeMarker(1, *plot->FindMarker(1), &wrong));
    EXPECT_NE(plot->FindMarker(1), nullptr);
}

TEST_F(PlotMarkerMouse, EscapeAbandonsACreation)
{
    // Switched on first, so that the test can tell that drawing turns it off and that abandoning
    // the marker turns it on again.
    plot->Chart().AllowZoom = true;
    Doc().SetToolStateByte(1);
    Press(At(Bin(range * 0.2), 0.6));
    // The chart's own zoom gesture stays off while a marker is drawn.
    EXPECT_FALSE(plot->Chart().AllowZoom);
    Move(At(Bin(range * 0.4), 0.6));
    EXPECT_TRUE(plot->MarkerEditState().PreviewShown);
    QTest::keyClick(Area(), Qt::Key_Escape);
    // The button comes up after Escape; this release must not make a marker from the points of the
    // abandoned drag.
    Release(At(Bin(range * 0.4), 0.6));
    EXPECT_EQ(plot->MarkerList.Count(), 0);
    EXPECT_EQ(Undo().Count(), undoBefore);
    EXPECT_TRUE(plot->Chart().AllowZoom);
}

TEST_F(PlotMarkerMouse, MarkerLabelsFollowTheirOwnMarkerOnly)
{
    const ScopedTestBoxes boxes(plot->GetClassCode());
    // The numbers 1 and 12 share their first digit, so matching a label by the start of its number
    // would catch the wrong one.
    for (int32_t number : {1, 12}) {
        Tmarkerv2 m;
        m.resolution = int32_t(range);
        m.low = range * 0.1 * (number == 1 ? 1 : 5);
        m.high = m.low + range * 0.2;
        m.yPos = 0.5;
        m.ShowMarkerNum = true;
        m.MarkerName = number == 1 ? QStringLiteral("CD4+") : QStringLiteral("CD8+");
        m.SetNumber(number);
        plot->AddMarker(m, nullptr);
    }
    ASSERT_EQ(plot->MarkerLabels().size(), 2u);
    const TestPlotTextBox &first = AsTestBox(plot->MarkerLabels()[0]);
    EXPECT_EQ(first.Text, QStringLiteral("<Marker:1:Name:MarkerColor>"));
    EXPECT_GT(first.Rect.Right - first.Rect.Left, 0);
    const auto g = plot->MarkerScreenGeometry(*plot->FindMarker(1));
    EXPECT_EQ(first.Rect.Bottom, g.Y - 10); // zoom 100
    EXPECT_LE(std::abs((first.Rect.Left + first.Rect.Right) / 2 - (g.LowX + g.HighX) / 2), 1);

    // Hiding marker 1 leaves marker 12's label shown.
    plot->SetMarkerShown(0, nullptr);
    EXPECT_FALSE(AsTestBox(plot->MarkerLabels()[0]).Visible);
    EXPECT_TRUE(AsTestBox(plot->MarkerLabels()[1]).Visible);
    plot->SetMarkerShown(0, nullptr);
    // Deleting marker 1 deletes its label; undo brings the marker and a label back.
    TundoCollection undo;
    plot->DeleteMarker(1, &undo);
    ASSERT_EQ(plot->MarkerLabels().size(), 1u);
    EXPECT_EQ(AsTestBox(plot->MarkerLabels()[0]).Text, QStringLiteral("<Marker:12:Name:MarkerColor>"));
    undo.Undo();
    EXPECT_EQ(plot->MarkerLabels().size(), 2u);
}

TEST_F(PlotMarkerMouse, DeletingDuringADragLeavesNothingHalfDone)
{
    Add(1, range * 0.1, range * 0.3, 0.3);
    Add(2, range * 0.5, range * 0.7, 0.6);
    // Selecting first matters twice: the drag grips a selected marker, and Delete acts on the
    // selection.
    Click(MiddleOf(2));
    const QPoint grip = MiddleOf(2);
    Move(grip);
    Press(grip);
    Move(grip + QPoint(30, 0));
    // The key arrives with the button still down. Deleting has to end the drag, because the
    // release that follows would otherwise apply a move to a marker that is gone.
    QTest::keyClick(Area(), Qt::Key_Delete);
    Release(grip + QPoint(30, 0));
    EXPECT_EQ(plot->MarkerList.Count(), 1);
    EXPECT_EQ(plot->FindMarker(2), nullptr);
    // The newest entry is the deletion and not "Move/Resize Marker", so a single undo brings the
    // marker back.
    EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Delete Histogram Objects"));
    Undo().Undo();
    EXPECT_NE(plot->FindMarker(2), nullptr);
}
} // namespace
