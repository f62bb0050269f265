// Drawing and editing gates on a 2D plot with the mouse, in a layout window with the program's
// own classes, the plot edited in place. Positions are computed from the plot's axes.

#include "analysis/gates/gate_manager.h"
#include "analysis/gates/gate_undo.h"
#include "analysis/gates/marker_gate_link.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/ui/layout_window.h"
#include "fcsdata/fcs_file.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/chart/chart.h"
#include "shell/class_registries.h"
#include "support/recording_notifier.h"
#include "test_plot_text_box.h"
#include "plot_window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// Opens a layout window with one 2D plot already in in-place editing, and turns bins into mouse
// positions so that the tests can state gates in bins. Three coordinate systems meet here: bins of
// the axes, pixels of the plot, and pixels of the page area that the mouse helpers take.
class PlotGateMouse : public PlotWindowFixture
{
public:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps GoogleTest from running the test body, so the tests use
        // container and plot without checking them again.
        Tfcs *file = OpenWindow();
        ASSERT_NE(file, nullptr);
        const TRect page = Doc().Slides().GetCurrentSlide()->GetSlideRect();
        container = Doc().insert2DPlot(dt_Dot, TRect::FromLTRB(0, 0, 400, 360), *file, {page.Left + 20, page.Top + 20},
                                       nullptr);
        ASSERT_NE(container, nullptr);
        plot = dynamic_cast<TPlot2dFcsCoreForm *>(container->Containee());
        ASSERT_NE(plot, nullptr);
        // With 64 bins per axis one bin is 4 units of the space in which gates are stored, which
        // is where the expected numbers come from: bin 10 is stored as 40.
        plot->Setrestodisp(64);
        QApplication::processEvents();
        // A press on the plot that is not selected puts it into in-place editing.
        Doc().SetSelectionState(cs_NotSelected);
        Click(Outside());
        ASSERT_EQ(container->GetResizeMakerState(), cs_ActiveInPlace);
        undoBefore = Undo().Count();
    }


    // Page-area pixels of a plot pixel.
    QPoint FromPlot(const QPoint &p) const { return FromObject(*container, p); }
    QPoint PlotPixel(double xBin, double yBin) const
    {
        return {plot->Chart().BottomAxis.CalcPosValue(xBin), plot->Chart().LeftAxis.CalcPosValue(yBin)};
    }
    QPoint At(double xBin, double yBin) const { return FromPlot(PlotPixel(xBin, yBin)); }
    // Inside the plot, left of the plotting rectangle.
    QPoint Outside() const { return FromPlot({plot->GetChartRect().Left - 30, plot->GetChartRect().Top + 10}); }

    void Tool(tgatetype kind) { Doc().SetToolStateByte(kind); }

    // A drawn gate of that kind over bins (x0, y0)..(x1, y1); returns its number.
    int32_t DrawRectangle(tgatetype kind, double x0, double y0, double x1, double y1)
    {
        // The number has to be read before the drag. The new gate takes the lowest free number, so
        // asking afterwards would name the gate after it.
        const int32_t number = Gates().FindFirstFreeGateNumber();
        Tool(kind);
        Drag(At(x0, y0), At(x1, y1));
        return number;
    }
    // Each bin is one click. The last click goes back to the first vertex, one pixel off, and
    // closes the polygon without adding a vertex.
    int32_t DrawPolygon(const QList<QPointF> &bins)
    {
        const int32_t number = Gates().FindFirstFreeGateNumber();
        Tool(gt_polygon);
        for (const QPointF &b : bins)
            Click(At(b.x(), b.y()));
        Click(At(bins.front().x(), bins.front().y()) + QPoint(1, 1)); // inside the start square
        return number;
    }
    QString ChildCaption(int index = 0) const
    {
        // An entry that is not a collection, or an index past its children, gives an empty string,
        // so a comparison fails instead of the test crashing.
        auto *collection = dynamic_cast<TundoCollection *>(window->Document().GetUndoManager()->GetItem(0));
        return collection && index < collection->Items.Count() ? collection->Items.GetItem(index)->Caption : QString();
    }

    TOnSlideContainer *container = nullptr;
    TPlot2dFcsCoreForm *plot = nullptr;
};

t1Dtpointarr Pts(std::initializer_list<TPoint> points) { return t1Dtpointarr(points); }

// Bins times 4 give the stored points: 10 and 20 become 40 and 80. In the second row x = 90 is
// clamped to 63, the last of 64 bins, hence 252, and y = -20 to 0. The corners keep the order of
// the drag, so the second point may lie below the first.
TEST_F(PlotGateMouse, ARectangleIsStoredInGateSpaceClampedToThePlot)
{
    struct Case
    {
        const char *what;
        double x0, y0, x1, y1;
        t1Dtpointarr stored;
    };
    const Case cases[] = {
        {"bins 10..20 on 64 bins", 10, 10, 20, 20, Pts({{40, 40}, {80, 80}})},
        {"dragged past the plot", 10, 10, 90, -20, Pts({{40, 40}, {252, 0}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t number = DrawRectangle(gt_rectangle, c.x0, c.y0, c.x1, c.y1);
        const Tgate *gate = Gates().FindGate(number);
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->gatetype, gt_rectangle);
        EXPECT_EQ(gate->Points, c.stored);
        EXPECT_EQ(plot->SelectedGateNumber(), number);
        // IndexOfInt gives a negative number for a gate that is not shown. A new gate must be in
        // the plot's shown list as well as among the layout's gates.
        EXPECT_GE(plot->ShownGates().IndexOfInt(number), 0);
        EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Create Gate"));
        EXPECT_EQ(ChildCaption(), QStringLiteral("Create Gate"));
        EXPECT_EQ(toolsDone.back(), int(gt_rectangle));
        Key(Qt::Key_Escape);
        EXPECT_EQ(plot->SelectedGateNumber(), 0);
    }
    // Undoing both creations leaves no gate.
    Undo().Undo();
    Undo().Undo();
    EXPECT_EQ(Gates().GetGateCount(), 0);
}

TEST_F(PlotGateMouse, EachToolEndsWithItsOwnUndoEntry)
{
    struct Case
    {
        const char *what;
        std::function<void(PlotGateMouse &)> draw;
        tgatetype kind;
        QString caption, child;
    };
    // The outer caption is that of the undo entry, the child caption that of the item inside it.
    // They depend on the gesture: a polygon closed by a click reads "Undo Add Gate", one closed
    // with Space "Create Gate", and both hold a "Create Polygon Gate" item.
    const Case cases[] = {
        {"ellipse", [](PlotGateMouse &t) { t.DrawRectangle(gt_ellipse, 5, 5, 30, 25); }, gt_ellipse, "Create Gate",
         "Create Gate"},
        {"freeform",
         [](PlotGateMouse &t) {
             t.Tool(gt_freeform);
             t.Press(t.At(5, 5));
             for (QPointF b : {QPointF(20, 5), QPointF(25, 20), QPointF(10, 30)})
                 t.Move(t.At(b.x(), b.y()));
             t.Release(t.At(5, 20));
         },
         gt_freeform, "Create Gate", "Create Polygon Gate"},
        {"polygon closed in its start square",
         [](PlotGateMouse &t) { t.DrawPolygon({{8, 8}, {30, 8}, {30, 30}, {8, 30}}); }, gt_polygon, "Undo Add Gate",
         "Create Polygon Gate"},
        {"polygon closed with space",
         [](PlotGateMouse &t) {
             t.Tool(gt_polygon);
             for (QPointF b : {QPointF(8, 8), QPointF(30, 8), QPointF(20, 30)})
                 t.Click(t.At(b.x(), b.y()));
             t.Key(Qt::Key_Space);
         },
         gt_polygon, "Create Gate", "Create Polygon Gate"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t number = Gates().FindFirstFreeGateNumber();
        const int before = Undo().Count();
        c.draw(*this);
        const Tgate *gate = Gates().FindGate(number);
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->gatetype, c.kind);
        EXPECT_EQ(Undo().Count(), before + 1);
        EXPECT_EQ(Undo().GetUndoCaption(), c.caption);
        EXPECT_EQ(ChildCaption(), c.child);
        EXPECT_EQ(plot->SelectedGateNumber(), number);
        // Undoing has to remove the gate and free its number, which the next row then draws again.
        Undo().Undo();
        EXPECT_EQ(Gates().FindGate(number), nullptr);
        Key(Qt::Key_Escape);
    }
}

// The closing click lies one pixel off the first vertex and must not be stored as a fifth point.
// Bins 8, 32 and 40 become 32, 128 and 160.
TEST_F(PlotGateMouse, APolygonKeepsExactlyTheClickedVertices)
{
    const int32_t number = DrawPolygon({{8, 8}, {32, 8}, {32, 40}, {8, 40}});
    const Tgate *gate = Gates().FindGate(number);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->Points, Pts({{32, 32}, {128, 32}, {128, 160}, {32, 160}}));
}

TEST_F(PlotGateMouse, GatesThatWouldHoldNothingAreNotMade)
{
    // A click without a drag.
    Tool(gt_rectangle);
    Click(At(20, 20));
    EXPECT_EQ(Gates().GetGateCount(), 0);
    EXPECT_EQ(Doc().GetToolStateByte(), 0);
    // A polygon closed after two vertices goes on being drawn, and Escape abandons it.
    Tool(gt_polygon);
    Click(At(10, 10));
    Click(At(30, 10));
    // Inside the start square, where a third vertex would have allowed closing. Two vertices
    // enclose no area, so the drawing goes on.
    Click(At(10, 10) + QPoint(1, 0));
    EXPECT_EQ(Gates().GetGateCount(), 0);
    EXPECT_NE(plot->EditState().DrawingNumber, 0);
    // Space closes a polygon of three vertices, as the test of the tools shows, and has to refuse
    // two just as the click does.
    Key(Qt::Key_Space);
    EXPECT_EQ(Gates().GetGateCount(), 0);
    Key(Qt::Key_Escape);
    EXPECT_EQ(plot->EditState().DrawingNumber, 0);
    // Escape while an ellipse is being dragged.
    Tool(gt_ellipse);
    Press(At(10, 10));
    Move(At(20, 20));
    Key(Qt::Key_Escape);
    // The button comes up after Escape has ended the gesture; this late release must not bring the
    // ellipse back.
    Release(At(25, 25));
    EXPECT_EQ(Gates().GetGateCount(), 0);
    EXPECT_EQ(Doc().GetToolStateByte(), 0);
    EXPECT_EQ(plot->EditState().DrawingNumber, 0);
    EXPECT_EQ(Undo().Count(), undoBefore);
}

// Every row drags by 5 bins to the right and 3 up, which is 20 and 12 in stored units: (40, 40)
// becomes (60, 52) and (80, 80) becomes (100, 92).
TEST_F(PlotGateMouse, DraggingInsideASelectedGateMovesIt)
{
    struct Case
    {
        const char *what;
        std::function<int32_t(PlotGateMouse &)> draw;
        t1Dtpointarr moved;
    };
    const Case cases[] = {
        {"rectangle", [](PlotGateMouse &t) { return t.DrawRectangle(gt_rectangle, 10, 10, 20, 20); },
         Pts({{60, 52}, {100, 92}})},
        {"ellipse", [](PlotGateMouse &t) { return t.DrawRectangle(gt_ellipse, 10, 10, 20, 20); }, Pts({{60, 52}, {100, 92}})},
        {"polygon", [](PlotGateMouse &t) { return t.DrawPolygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}}); },
         Pts({{60, 52}, {100, 52}, {100, 92}, {60, 92}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t number = c.draw(*this);
        // A gate just drawn stays selected, and the drag below depends on it, as it grips a
        // selected gate.
        ASSERT_EQ(plot->SelectedGateNumber(), number);
        const t1Dtpointarr before = Gates().FindGate(number)->Points;
        // Moving without a button comes first, since the cursor announces the action before the
        // press.
        Move(At(15, 15));
        EXPECT_EQ(plot->ContaineeCursor(), Qt::DragMoveCursor);
        Drag(At(15, 15), At(20, 18));
        EXPECT_EQ(Gates().FindGate(number)->Points, c.moved);
        EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Gate Move"));
        Undo().Undo();
        EXPECT_EQ(Gates().FindGate(number)->Points, before);
        Key(Qt::Key_Escape);
        Gates().deleteGate(number, nullptr);
    }
}

TEST_F(PlotGateMouse, EachHandleMovesTheEdgesThatMeetThere)
{
    // The gate's corners are (10, 10) and (20, 20) in bins; the handles lie at (x0, y0),
    // (x1, y0), (x1, y1), (x0, y1).
    struct Case
    {
        // Where the handle is gripped and where it is released, in bins. The opposite corner has
        // to stay: dragging (20, 10) to (25, 5) changes the high x and the low y, so the points
        // become (40, 20) and (100, 80).
        QPointF handle, to;
        t1Dtpointarr resized;
        Qt::CursorShape cursor;
    };
    const Case cases[] = {
        {{10, 10}, {5, 5}, Pts({{20, 20}, {80, 80}}), Qt::SizeBDiagCursor},
        {{20, 10}, {25, 5}, Pts({{40, 20}, {100, 80}}), Qt::SizeFDiagCursor},
        {{20, 20}, {25, 25}, Pts({{40, 40}, {100, 100}}), Qt::SizeBDiagCursor},
        {{10, 20}, {5, 25}, Pts({{20, 40}, {80, 100}}), Qt::SizeFDiagCursor},
    };
    // An ellipse is stored by the two corners of its bounding box, so the same expected points
    // serve both kinds.
    for (tgatetype kind : {gt_rectangle, gt_ellipse}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " handle at " << c.handle.x() << "," << c.handle.y());
            const int32_t number = DrawRectangle(kind, 10, 10, 20, 20);
            const QPoint handle = At(c.handle.x(), c.handle.y());
            Move(handle);
            // On screen y grows downwards, so bin (10, 10) is the bottom-left corner.
            EXPECT_EQ(plot->ContaineeCursor(), c.cursor);
            Drag(handle, At(c.to.x(), c.to.y()));
            EXPECT_EQ(Gates().FindGate(number)->Points, c.resized);
            EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Gate Resize"));
            Undo().Undo();
            EXPECT_EQ(Gates().FindGate(number)->Points, Pts({{40, 40}, {80, 80}}));
            Key(Qt::Key_Escape);
            Gates().deleteGate(number, nullptr);
        }
    }
}

// The outline being edited repeats the first vertex at its end, while the stored gate keeps three
// points. Moving the first vertex must move both ends of the outline, or the shape would open
// during the drag.
TEST_F(PlotGateMouse, MovingAPolygonsFirstVertexMovesItsClosingPoint)
{
    const int32_t number = DrawPolygon({{10, 10}, {30, 10}, {30, 30}});
    Press(At(10, 10));
    Move(At(7, 8));
    Move(At(5, 6));
    const QVector<QPoint> &outline = plot->EditState().Edited;
    ASSERT_EQ(outline.size(), 4);
    EXPECT_EQ(outline.front(), outline.back());
    // The outline is in plot pixels and stands at the last mouse position, not at the sum of the
    // two moves.
    EXPECT_EQ(outline.front(), PlotPixel(5, 6));
    // The drag is feedback only: the picture is not painted again until the release.
    EXPECT_FALSE(container->Containee()->GetRebuildFlag());
    Release(At(5, 6));
    EXPECT_EQ(Gates().FindGate(number)->Points, Pts({{20, 24}, {120, 40}, {120, 120}}));
    EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Gate Resize"));
}

// A band is one stored point whose two numbers are its low and high bound. Dragging by 6 bins
// across and 4 up adds 16 to both, so 40 and 120 become 56 and 136, and the sideways part is
// ignored.
TEST_F(PlotGateMouse, ABandOnTheYParameterMovesAndStretchesOnlyVertically)
{
    const int32_t yParm = plot->FirstFcsOverlay()->Getyparm();
    Gates().CreateMarkerGate(5, yParm, nullptr, false, 40, 120); // bins 10..30
    plot->ShowGate(5);
    Click(At(20, 20));
    ASSERT_EQ(plot->SelectedGateNumber(), 5);
    Drag(At(20, 20), At(26, 24));
    EXPECT_EQ(Gates().FindGate(5)->Points, Pts({{56, 136}}));
    EXPECT_EQ(Gates().FindGate(5)->propparmx, yParm);
    EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Gate Move"));
    // The lower handle sits at the plot's left edge.
    const QPoint lower = At(0, 14);
    // After the move the lower edge is at bin 56 / 4 = 14. Dragging it to bin 11 stores 44 and
    // leaves the upper bound at 136.
    Move(lower);
    EXPECT_EQ(plot->ContaineeCursor(), Qt::SizeVerCursor);
    Drag(lower, At(6, 11));
    EXPECT_EQ(Gates().FindGate(5)->Points, Pts({{44, 136}}));
    EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Gate Resize"));
}

TEST_F(PlotGateMouse, ALinkedGateIsSelectedButNeitherMovedNorResized)
{
    const int32_t number = DrawRectangle(gt_rectangle, 10, 10, 20, 20);
    Key(Qt::Key_Escape);
    TMarkerGateLink key;
    key.MarkerNum = 1;
    Gates().linkGate(number, QStringLiteral("1: marker #1"), nullptr, &key);
    const int before = Undo().Count();
    Click(At(15, 15));
    ASSERT_EQ(plot->SelectedGateNumber(), number);
    ASSERT_NE(plot->RegionHolders().HolderOfGate(number), nullptr);
    EXPECT_EQ(plot->RegionHolders().HolderOfGate(number)->Handles.size(), 4);
    // The first pair starts inside the gate, the second on a corner handle. With an unlinked gate
    // they would move and resize it; here the cursor stays an arrow and the points stay as they
    // were.
    for (const auto &[from, to] : {std::pair{QPointF(15, 15), QPointF(25, 25)}, std::pair{QPointF(10, 10), QPointF(4, 4)}}) {
        Move(At(from.x(), from.y()));
        EXPECT_EQ(plot->ContaineeCursor(), Qt::ArrowCursor);
        Drag(At(from.x(), from.y()), At(to.x(), to.y()));
    }
    EXPECT_EQ(Gates().FindGate(number)->Points, Pts({{40, 40}, {80, 80}}));
    EXPECT_EQ(Undo().Count(), before);
    EXPECT_EQ(plot->SelectedGateNumber(), number);
}

TEST_F(PlotGateMouse, TheShowGatesMenuFollowsTheLayoutsGates)
{
    // Entries 0 and 1 show and hide all gates, and the gates themselves follow from index 3.
    // Without gates both are disabled and index 3 holds a placeholder.
    TPopupMenu menu = plot->ShowGatesMenu();
    ASSERT_EQ(menu.size(), 4);
    EXPECT_FALSE(menu[0].enabled);
    EXPECT_FALSE(menu[1].enabled);
    EXPECT_EQ(menu[3].caption, QStringLiteral("<No gates defined>"));

    Gates().CreateRectangleGate(3, 1, 2, false, false, TRect::FromLTRB(0, 0, 50, 50), nullptr);
    Gates().CreateRectangleGate(7, 1, 2, false, false, TRect::FromLTRB(60, 60, 90, 90), nullptr);
    Gates().FindGate(7)->name = QStringLiteral("Lymphs");
    plot->ShowGate(3);
    // The menu describes the gates of the moment it was built, so it is asked for again after they
    // change. A gate is listed by its name, or by its number if it has none.
    menu = plot->ShowGatesMenu();
    ASSERT_EQ(menu.size(), 5);
    EXPECT_TRUE(menu[0].enabled);
    EXPECT_EQ(menu[3].caption, QStringLiteral("3"));
    EXPECT_TRUE(menu[3].checked);
    EXPECT_EQ(menu[4].caption, QStringLiteral("Lymphs"));
    EXPECT_FALSE(menu[4].checked);

    menu[4].handler();
    EXPECT_GE(plot->ShownGates().IndexOfInt(7), 0);
    EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Show gate change"));
    Undo().Undo();
    EXPECT_LT(plot->ShownGates().IndexOfInt(7), 0);

    menu[1].handler();
    EXPECT_EQ(plot->ShownGates().Count(), 0);
    EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Show gates -> Deselect all"));
    menu[0].handler();
    EXPECT_EQ(plot->ShownGates().Count(), 2);
    EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Show gates -> Select all"));
    Undo().Undo();
    EXPECT_EQ(plot->ShownGates().Count(), 0);
}

TEST_F(PlotGateMouse, DeletingASelectedGateAsksWhetherToDeleteOrHideIt)
{
    struct Case
    {
        // Yes deletes the gate, No keeps it in the layout but hides it on this plot, and Cancel
        // leaves it shown and selected.
        INotifier::Answer answer;
        bool exists, shown;
    };
    const Case cases[] = {
        {INotifier::Answer::Yes, false, false},
        {INotifier::Answer::No, true, false},
        {INotifier::Answer::Cancel, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.answer));
        const int32_t number = DrawRectangle(gt_rectangle, 10, 10, 20, 20);
        notifier.messages.clear();
        // The answer is set before the key press, because the question is asked and answered while
        // the key is being handled.
        notifier.answers = {c.answer};
        Key(Qt::Key_Delete);
        ASSERT_EQ(notifier.messages.size(), 1);
        const QString n = QString::number(number);
        EXPECT_EQ(notifier.messages[0].text, "Are you sure you want to delete Gate #" + n + " ?\n\r\n\rPress Yes to delete Gate " +
                                                 n + ".\n\rPress No to hide Gate " + n + ".");
        EXPECT_EQ(notifier.buttons.back(), TQuerySaveButtons::YesNoCancel);
        EXPECT_EQ(Gates().FindGate(number) != nullptr, c.exists);
        EXPECT_EQ(plot->ShownGates().IndexOfInt(number) >= 0, c.shown);
        EXPECT_EQ(plot->SelectedGateNumber() == number, c.shown);
        // Cancel changes nothing. The other two answers leave an entry whose undo restores the
        // gate where needed and also shows it again.
        if (c.answer != INotifier::Answer::Cancel) {
            EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Delete Plot Objects"));
            Undo().Undo();
            EXPECT_NE(Gates().FindGate(number), nullptr);
            EXPECT_GE(plot->ShownGates().IndexOfInt(number), 0);
        }
        Key(Qt::Key_Escape);
        Gates().deleteGate(number, nullptr);
    }
}

TEST_F(PlotGateMouse, ANewRegionIsLabelledAndItsLabelsGoWithIt)
{
    const ScopedTestBoxes boxes(plot->GetClassCode());
    // Region 12 is there first because its token begins like that of region 1. Matching on the
    // first digit alone would hide or delete both labels.
    Gates().CreateRectangleGate(12, 1, 2, false, false, TRect::FromLTRB(100, 100, 140, 140), nullptr);
    plot->ShowGate(12);
    plot->CreateRegionLabel(12);
    const int32_t number = DrawRectangle(gt_rectangle, 10, 10, 20, 20);
    ASSERT_EQ(number, 1);
    ASSERT_EQ(plot->RegionLabels().size(), 2u);
    const TestPlotTextBox &label = AsTestBox(plot->RegionLabels().back());
    EXPECT_EQ(label.Text, QStringLiteral("R<Region:1:Number:Region Color>"));
    EXPECT_EQ(label.FirstCharColor, Gates().FindGate(1)->gatecolor);
    EXPECT_EQ(label.Plot, plot);
    EXPECT_TRUE(label.Visible);
    EXPECT_EQ(label.HolderState, 2);
    // Centred on the gate's screen rectangle.
    const QPoint a = PlotPixel(10, 10), b = PlotPixel(20, 20);
    const QPoint centre((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
    const QPoint boxCentre((label.Rect.Left + label.Rect.Right) / 2, (label.Rect.Top + label.Rect.Bottom) / 2);
    EXPECT_LE((boxCentre - centre).manhattanLength(), 2);
    EXPECT_GT(label.Rect.Right - label.Rect.Left, 0);

    // Hiding region 1 hides its label only; deleting it deletes its label and keeps region 12's.
    plot->HideGate(1, nullptr);
    EXPECT_FALSE(AsTestBox(plot->RegionLabels().back()).Visible);
    EXPECT_TRUE(AsTestBox(plot->RegionLabels().front()).Visible);
    plot->ShowGate(1);
    plot->SelectGate(1);
    notifier.answers = {INotifier::Answer::Yes};
    Key(Qt::Key_Delete);
    EXPECT_EQ(Gates().FindGate(1), nullptr);
    ASSERT_EQ(plot->RegionLabels().size(), 1u);
    EXPECT_EQ(AsTestBox(plot->RegionLabels().front()).Text, QStringLiteral("R<Region:12:Number:Region Color>"));
}

TEST(PlotTextBoxText, APartIsNamedOnlyByItsWholeNumber)
{
    struct Case
    {
        const char *text;
        int32_t number;
        bool names;
    };
    // Number 1 must not match "Region:12", nor 30 match "Marker:3". The search goes on after a
    // token that does not fit, so "<Region:21> then <Region:2>" still names 2, and upper and lower
    // case count as equal.
    const Case cases[] = {
        {"R<Region:1:Number:Region Color>", 1, true},   {"R<Region:12:Number:Region Color>", 1, false},
        {"R<Region:12:Number:Region Color>", 12, true}, {"<MARKER:3:Name:MarkerColor>", 3, true},
        {"<Marker:3:Name:MarkerColor>", 30, false},     {"x <Region:2> <Region:21>", 2, true},
        {"<Region:21> then <Region:2>", 2, true},       {"no token", 1, false},
    };
    for (const Case &c : cases) {
        // Looking for "egion" leaves the case of the first letter open. Rows without it, also the
        // one without a token, are searched with the marker tag.
        const QString tag = QString::fromLatin1(c.text).contains(QLatin1String("egion")) ? QStringLiteral("Region:")
                                                                                         : QStringLiteral("marker:");
        EXPECT_EQ(TextNamesPart(QString::fromLatin1(c.text), tag, c.number), c.names) << c.text << " / " << c.number;
    }
}

TEST_F(PlotGateMouse, HandlesAndRubberShapesArePaintedOverThePictureOnly)
{
    // Where the file has hardly any events.
    const int32_t number = DrawRectangle(gt_rectangle, 35, 5, 50, 15);
    ASSERT_EQ(plot->SelectedGateNumber(), number);
    QApplication::processEvents();
    const QImage selected = Area()->grab().toImage();
    if (const QByteArray out = qgetenv("CQ_GATES_PNG"); !out.isEmpty())
        selected.save(QString::fromLocal8Bit(out) + QStringLiteral("-selected.png"));
    // The plot's own picture, as pages, printing and export get it.
    QPicture picture;
    plot->getMetafile(picture, nullptr);
    // As large as the plot, so a plot pixel indexes this image directly, while the screenshot
    // needs FromPlot.
    QImage own(plot->Width(), plot->Height(), QImage::Format_RGB32);
    own.fill(Qt::white);
    {
        QPainter painter(&own);
        picture.play(&painter);
    }
    // Just outside the gate's corner, inside its handle.
    const QPoint corner = PlotPixel(50, 15) + QPoint(2, -2);
    EXPECT_EQ(QColor(selected.pixel(FromPlot(corner))), QColor(Qt::black)) << "no handle at the selected gate's corner";
    EXPECT_NE(QColor(own.pixel(corner)), QColor(Qt::black));

    // A rubber ellipse under way is grey on the screen only.
    Key(Qt::Key_Escape);
    Tool(gt_ellipse);
    Press(At(30, 30));
    Move(At(45, 50));
    QApplication::processEvents();
    const QImage drawing = Area()->grab().toImage();
    if (const QByteArray out = qgetenv("CQ_GATES_PNG"); !out.isEmpty())
        drawing.save(QString::fromLocal8Bit(out) + QStringLiteral("-drawing.png"));
    // Bin 50 lies higher on screen than bin 30, so the second point has the smaller y;
    // normalized() sorts the corners before right() and center() are used.
    const QRect rubber = QRect(PlotPixel(30, 30), PlotPixel(45, 50)).normalized();
    // Looks up to two pixels to either side of p, as rounding can shift the outline; origin is
    // where the plot begins in the image.
    const auto greyNear = [&](const QImage &image, const QPoint &p, const QPoint &origin) {
        for (int dx = -2; dx <= 2; ++dx)
            if (QColor(image.pixel(origin + p + QPoint(dx, 0))) == QColor(0x80, 0x80, 0x80))
                return true;
        return false;
    };
    // At its rightmost point the ellipse's outline runs vertically, so a short horizontal scan
    // crosses it.
    const QPoint rightmost(rubber.right(), rubber.center().y());
    EXPECT_TRUE(greyNear(drawing, rightmost, FromPlot({0, 0})));
    // Taken again while the button is still down, so that a rubber shape leaking into the plot's
    // own picture would show.
    plot->getMetafile(picture, nullptr);
    own.fill(Qt::white);
    {
        QPainter painter(&own);
        picture.play(&painter);
    }
    EXPECT_FALSE(greyNear(own, rightmost, {0, 0}));
    Release(At(45, 50));
    // The second gate proves that the ellipse really was under way while both images were taken.
    EXPECT_EQ(Gates().GetGateCount(), 2);
}

TEST_F(PlotGateMouse, LeavingInPlaceEditingDeselectsTheGate)
{
    const int32_t number = DrawRectangle(gt_rectangle, 10, 10, 20, 20);
    ASSERT_EQ(plot->SelectedGateNumber(), number);
    const TRect b = container->BoundsRect();
    // The click lands 40 pixels beyond the container's lower right corner, with the scroll
    // positions added because it is given in page-area pixels.
    Click(QPoint(b.Right + 40, b.Bottom + 40) + QPoint(window->HorzScrollPos(), window->VertScrollPos()));
    EXPECT_NE(container->GetResizeMakerState(), cs_ActiveInPlace);
    EXPECT_EQ(plot->SelectedGateNumber(), 0);
    EXPECT_NE(Gates().FindGate(number), nullptr);
}
} // namespace
