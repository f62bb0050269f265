// The quadrant cross of 2D plots in a layout window with the program's own classes: placed and
// dragged with the mouse at pixels computed from the plot's axes, followed by another plot,
// shown and hidden, and turned into (linked) regions.

#include "analysis/gates/gate_manager.h"
#include "analysis/gates/quad.h"
#include "analysis/statistics/stats_kinds.h"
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
#include <QPicture>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
using Points = std::array<TDblPoint, 5>;

// Three kinds of coordinates meet here: axis bins, given to Place and At; pixels of the plot, from
// PlotPixel and in QuadEditState; and page-area pixels, which the mouse calls take. FromPlot turns
// the second kind into the third. The cross stores its points on yet another scale, up to 256, in
// the order centre, upper, right, lower, left, where an arm end on an edge has -1 or 256.
class PlotQuadMouse : public PlotWindowFixture
{
public:
    void SetUp() override
    {
        file = OpenWindow();
        ASSERT_NE(file, nullptr);
        a = AddPlot(20);
        ASSERT_NE(a.plot, nullptr);
        Activate(a);
        undoBefore = Undo().Count();
    }

    struct Plot
    {
        TOnSlideContainer *container = nullptr;
        TPlot2dFcsCoreForm *plot = nullptr;
    };

    // Returns a Plot with null pointers when the insertion gives no container, so callers assert
    // on plot before using it.
    Plot AddPlot(int left)
    {
        const TRect page = Doc().Slides().GetCurrentSlide()->GetSlideRect();
        Plot p;
        p.container =
            Doc().insert2DPlot(dt_Dot, TRect::FromLTRB(0, 0, 400, 360), *file, {page.Left + left, page.Top + 20}, nullptr);
        if (!p.container)
            return p;
        p.plot = dynamic_cast<TPlot2dFcsCoreForm *>(p.container->Containee());
        // At this setting one axis bin is worth four units of the stored cross, because 256 / 64 =
        // 4. The expected values below rest on it: bin (20, 30) is stored as (80, 120).
        p.plot->Setrestodisp(64);
        QApplication::processEvents();
        return p;
    }
    // Clears the selection first, so the click alone has to bring the plot into in-place editing.
    // The assertion leaves only this method; the caller runs on, with the failure recorded.
    void Activate(const Plot &p)
    {
        Doc().SetSelectionState(cs_NotSelected);
        Click(Outside(p));
        ASSERT_EQ(p.container->GetResizeMakerState(), cs_ActiveInPlace);
    }

    // A reference into the plot's live options, not a copy: what it shows changes with each edit
    // and undo.
    Tquad &Quads(const Plot &p) const { return p.plot->plotOptionsFcs2D.Quads; }

    QPoint FromPlot(const Plot &on, const QPoint &p) const { return FromObject(*on.container, p); }
    QPoint PlotPixel(const Plot &on, double xBin, double yBin) const
    {
        return {on.plot->Chart().BottomAxis.CalcPosValue(xBin), on.plot->Chart().LeftAxis.CalcPosValue(yBin)};
    }
    QPoint At(double xBin, double yBin) const { return FromPlot(a, PlotPixel(a, xBin, yBin)); }
    // A point 30 pixels left of the chart rectangle, so a click there reaches the plot without
    // touching the cross.
    QPoint Outside(const Plot &p) const
    {
        return FromPlot(p, {p.plot->GetChartRect().Left - 30, p.plot->GetChartRect().Top + 10});
    }
    // A handle of the cross as last drawn: 0 centre, 1 left, 2 top, 3 right, 4 bottom.
    QPoint Handle(const Plot &p, int handle) const
    {
        QPicture picture; // the holders are those of the last painting
        p.plot->getMetafile(picture, nullptr);
        const tGateRegionHolder *holder = p.plot->RegionHolders().QuadHolder();
        return holder ? FromPlot(p, holder->Points[handle]) : QPoint();
    }

    // Starts from a copy of the plot's present cross, so whatever is not set here, such as its
    // visibility, is carried over. A linkTo of -1 means no link. A standard cross needs only its
    // centre in points; the tests leave the other four at zero.
    void SetCross(const Plot &p, tQuadType type, const Points &points, int32_t linkTo = -1)
    {
        Tquad q;
        q.Assign(Quads(p));
        q.SetQuadType(type);
        q.SetPoints(points);
        q.LinkTo = linkTo;
        p.plot->SetQuads(q, true, nullptr);
        QApplication::processEvents();
    }
    void Place(double xBin, double yBin)
    {
        // The tool must be chosen before the click, which then places the cross. The fixture's
        // notification sets the tool byte back to 0 when the tool finishes.
        Doc().SetToolStateByte(gt_quadrant);
        Click(At(xBin, yBin));
        QApplication::processEvents();
    }

    Tfcs *file = nullptr;
    Plot a;
};

TEST_F(PlotQuadMouse, TheQuadrantToolPlacesASelectedCross)
{
    ASSERT_FALSE(Quads(a).visible);
    Place(20, 30);
    EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Quad Change"));
    EXPECT_TRUE(a.plot->QuadSelected());
    EXPECT_TRUE(Quads(a).visible);
    EXPECT_EQ(Doc().GetToolStateByte(), 0);
    // Bins (20, 30) times four give the centre (80, 120). The vertical arm keeps x = 80 and runs
    // from 256 down to -1; the horizontal arm keeps y = 120 over the same span.
    const Points expected{TDblPoint{80, 120}, TDblPoint{80, 256}, TDblPoint{256, 120}, TDblPoint{80, -1},
                          TDblPoint{-1, 120}};
    EXPECT_EQ(Quads(a).Points(), expected);
    EXPECT_EQ(Handle(a, 0), At(20, 30));
    // Undo puts back the cross that was never shown.
    Undo().Undo();
    EXPECT_FALSE(Quads(a).visible);
    EXPECT_NE(Quads(a).Points()[0], (TDblPoint{80, 120}));
}

TEST_F(PlotQuadMouse, DraggingAStandardCentreKeepsBothArmsStraight)
{
    Place(20, 30);
    const QPoint centre = Handle(a, 0);
    // The hover comes before the press, as the cursor shape is checked with no button down.
    Move(centre);
    EXPECT_EQ(a.plot->ContaineeCursor(), Qt::SizeAllCursor);
    Press(centre);
    Move(At(30, 20));
    Move(At(40, 10));
    // While dragging the cross is feedback: both arms run through the moving centre.
    const auto &now = a.plot->QuadEditState().Now;
    // The state of a running drag is in pixels of the plot, hence PlotPixel here and not At, which
    // would add the container's place on the page.
    EXPECT_EQ(now[Tquad::kCentre], PlotPixel(a, 40, 10));
    EXPECT_EQ(now[Tquad::kUpper].x(), now[Tquad::kCentre].x());
    EXPECT_EQ(now[Tquad::kLower].x(), now[Tquad::kCentre].x());
    EXPECT_EQ(now[Tquad::kLeft].y(), now[Tquad::kCentre].y());
    EXPECT_EQ(now[Tquad::kRight].y(), now[Tquad::kCentre].y());
    // Moving the cross must not ask for the plot to be rebuilt while the button is still down.
    EXPECT_FALSE(a.plot->GetRebuildFlag());
    // With CQ_QUAD_PNG set to a file name, the page area is saved as a picture in the middle of
    // the drag. This has no part in the checks.
    if (const QByteArray out = qgetenv("CQ_QUAD_PNG"); !out.isEmpty())
        Area()->grab().save(QString::fromLocal8Bit(out));
    Release(At(40, 10));
    EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Quad Change"));
    const Points expected{TDblPoint{160, 40}, TDblPoint{160, 256}, TDblPoint{256, 40}, TDblPoint{160, -1},
                          TDblPoint{-1, 40}};
    EXPECT_EQ(Quads(a).Points(), expected);
    // The whole drag is a single undo step: one Undo goes from (160, 40) straight back to the
    // placed centre (80, 120), not to the intermediate stop at bin (30, 20).
    Undo().Undo();
    EXPECT_EQ(Quads(a).Points()[Tquad::kCentre], (TDblPoint{80, 120}));
}

TEST_F(PlotQuadMouse, AFloatingTopEndSlidesAlongTheTopEdgeAndGoesOutAtTheCorner)
{
    // All arms start at the middle of the 256 scale, so an end that leaves 128 shows that it alone
    // was moved.
    SetCross(a, qt_floating,
             {TDblPoint{128, 128}, TDblPoint{128, 256}, TDblPoint{256, 128}, TDblPoint{128, -1}, TDblPoint{-1, 128}});
    Click(Handle(a, 0)); // selects the cross
    ASSERT_TRUE(a.plot->QuadSelected());
    const QPoint top = Handle(a, 2);
    Move(top);
    EXPECT_EQ(a.plot->ContaineeCursor(), Qt::SizeAllCursor);
    Press(top);
    Move(top + QPoint(-60, 40));
    // The pointer went 40 pixels down, yet the end keeps its height on the top edge. Subtracting
    // the page position of the plot's pixel (0, 0) brings top.y() into the plot pixels that Now
    // uses.
    EXPECT_EQ(a.plot->QuadEditState().Now[Tquad::kUpper].y(), top.y() - FromPlot(a, {0, 0}).y());
    const QPoint farLeft = top + QPoint(-1000, 40);
    Move(farLeft);
    Release(farLeft);
    const Points &p = Quads(a).Points();
    // A pointer 1000 pixels too far left is held at the corner: x stops at -1 and y stays 256.
    // Centre and lower end keep their places, so the upper arm now slants while the lower one is
    // still upright.
    EXPECT_EQ(p[Tquad::kUpper], (TDblPoint{-1, 256}));
    EXPECT_EQ(p[Tquad::kCentre], (TDblPoint{128, 128}));
    EXPECT_EQ(p[Tquad::kLower], (TDblPoint{128, -1}));
}

TEST_F(PlotQuadMouse, EachQuarterBecomesItsPolygon)
{
    SetCross(a, qt_standard, {TDblPoint{100, 60}, {}, {}, {}, {}});
    // The arm ends lie at -1 on the left and bottom edges, but the corners added to the polygons
    // use 0. Both values occur side by side in one region, as in the lower left quarter: (-1, 60),
    // (100, 60), (100, -1), (0, 0).
    const TPoint t{100, 256}, r{256, 60}, b{100, -1}, l{-1, 60}, c{100, 60};
    // Entries 0 to 3 are the quarters upper left, upper right, lower left and lower right; 4 to 7
    // are the upper, lower, left and right halves. A quarter has four points and a half five,
    // having two corners. The comparison includes the order of the points.
    const QList<t1Dtpointarr> table = {
        {t, c, l, {0, 256}},           {r, c, t, {256, 256}},           {l, c, b, {0, 0}},
        {b, c, r, {256, 0}},           {r, c, l, {0, 256}, {256, 256}}, {r, c, l, {0, 0}, {256, 0}},
        {b, c, t, {0, 256}, {0, 0}},   {b, c, t, {256, 256}, {256, 0}},
    };
    for (int quarter = 0; quarter < 8; ++quarter) {
        SCOPED_TRACE(quarter);
        // Each quarter gets a region number of its own, from 1 to 8, so no pass overwrites the
        // region of an earlier one. The regions made here are unlinked.
        a.plot->convertQuadToRegion(quarter + 1, quarter, nullptr, false, false);
        const Tgate *gate = Gates().FindGate(quarter + 1);
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->gatetype, gt_polygon);
        EXPECT_EQ(gate->Points, table[quarter]);
        EXPECT_FALSE(gate->IsLinked());
    }
}

TEST_F(PlotQuadMouse, ALinkedQuarterFollowsTheCrossAndDisablesItsMenuEntry)
{
    Place(20, 30);
    // Entry 2 is the same lower left quarter as index 2 in convertQuadToRegion. Its second child
    // converts and links.
    const TPopupMenu menu = a.plot->ConvertQuadsMenu();
    ASSERT_EQ(menu.size(), 8);
    EXPECT_EQ(menu[2].caption, QStringLiteral("Lower Left"));
    ASSERT_EQ(menu[2].children.size(), 2);
    EXPECT_EQ(menu[2].children[1].caption, QStringLiteral("Convert and Link"));
    EXPECT_TRUE(menu[2].children[1].enabled);
    menu[2].children[1].handler();
    EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Create Region from Quad"));
    EXPECT_TRUE(notifier.Texts().contains(QStringLiteral("Lower Left quad has been converted to Region # 1")));
    const Tgate *region = Gates().FindGate(1);
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->IsLinked());
    EXPECT_EQ(region->Link.LinkDesc, a.plot->GetIdentifierText() + QStringLiteral(" Lower Left quad"));

    // The menu is asked for anew, as the enabled flags in the earlier copy belong to the time
    // before the link. Only the linked quarter loses its entry.
    const TPopupMenu again = a.plot->ConvertQuadsMenu();
    for (int quarter = 0; quarter < 8; ++quarter)
        EXPECT_EQ(again[quarter].children[1].enabled, quarter != 2) << quarter;

    // The region follows the cross.
    Drag(Handle(a, 0), At(40, 10));
    // Point 1 of the lower left polygon is the cross's centre, so bin (40, 10) must appear there
    // as (160, 40). The gate is looked up again instead of relying on the earlier pointer.
    EXPECT_EQ(Gates().FindGate(1)->Points[1], (TPoint{160, 40}));

    Gates().unlinkGate(1, nullptr);
    EXPECT_TRUE(a.plot->ConvertQuadsMenu()[2].children[1].enabled);
}

TEST_F(PlotQuadMouse, ALinkedCrossFollowsItsSourceAndCannotBeDragged)
{
    // Plot a is inserted at 20 with a width of 400, so 460 leaves a gap and clicks on one plot do
    // not land on the other.
    Plot b = AddPlot(460);
    ASSERT_NE(b.plot, nullptr);
    const int32_t aId = a.plot->GetInternalID(), bId = b.plot->GetInternalID();
    // The centre (10, 10) differs from the one a is about to get, so the later match with (80,
    // 120) can only come from following a.
    SetCross(b, qt_standard, {TDblPoint{10, 10}, {}, {}, {}, {}}, aId);
    ASSERT_EQ(Quads(b).LinkTo, aId);
    Place(20, 30);
    EXPECT_EQ(Quads(b).Points()[Tquad::kCentre], (TDblPoint{80, 120}));
    EXPECT_EQ(Quads(b).LinkTo, aId);
    EXPECT_TRUE(Quads(b).visible);

    // A following B while B follows A would be a ring: the link is refused.
    SetCross(a, qt_standard, {TDblPoint{80, 120}, {}, {}, {}, {}}, bId);
    EXPECT_EQ(Quads(a).LinkTo, -1);
    EXPECT_EQ(Quads(b).LinkTo, aId);

    // B's cross is selected by a click but does not move.
    Activate(b);
    QApplication::processEvents();
    // Counted after b has been activated, so that only steps made by the drag would show up.
    const int before = Undo().Count();
    const QPoint centre = Handle(b, 0);
    Drag(centre, centre + QPoint(50, 50));
    EXPECT_TRUE(b.plot->QuadSelected());
    EXPECT_EQ(Quads(b).Points()[Tquad::kCentre], (TDblPoint{80, 120}));
    EXPECT_EQ(Undo().Count(), before);
}

TEST_F(PlotQuadMouse, ShowingHidingAndDeletingTheCrossGoToUndo)
{
    // The command is a toggle: the same call shows and hides the cross, each time as an undo step
    // with its own caption.
    a.plot->mniShowQuadrantsClick();
    EXPECT_TRUE(Quads(a).visible);
    EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Make Quads Visible"));
    a.plot->mniShowQuadrantsClick();
    EXPECT_FALSE(Quads(a).visible);
    EXPECT_EQ(Undo().GetUndoCaption(), QStringLiteral("Make Quads Invisible"));
    Undo().Undo();
    EXPECT_TRUE(Quads(a).visible);
    // Lets pending events run before the handle's position is worked out for the click.
    QApplication::processEvents();

    // Delete with the cross selected hides it.
    Click(Handle(a, 0));
    ASSERT_TRUE(a.plot->QuadSelected());
    EXPECT_EQ(a.plot->GetSelectedObjectsText(), QStringLiteral("quadrants"));
    QTest::keyClick(Area(), Qt::Key_Delete);
    EXPECT_FALSE(Quads(a).visible);
    EXPECT_FALSE(a.plot->QuadSelected());
    Undo().Undo();
    EXPECT_TRUE(Quads(a).visible);

    // Escape deselects.
    Click(Handle(a, 0));
    ASSERT_TRUE(a.plot->QuadSelected());
    QTest::keyClick(Area(), Qt::Key_Escape);
    EXPECT_FALSE(a.plot->QuadSelected());
}

TEST_F(PlotQuadMouse, ShowingTheCrossMakesItsStatisticBoxes)
{
    // Kept for the whole test, since AsTestBox later reads the plots' boxes as TestPlotTextBox.
    const ScopedTestBoxes boxes(a.plot->GetClassCode());
    // Without a statistic to show there are no boxes.
    a.plot->plotOptionsFcs2D.ShowQuadStat = s2d_none;
    a.plot->mniShowQuadrantsClick();
    EXPECT_TRUE(a.plot->QuadTextBoxes().empty());
    a.plot->mniShowQuadrantsClick();

    struct Case
    {
        TStats2DType kind;
        bool percent;
    };
    // Each statistic is tried on a fresh plot, because boxes made once are kept and only hidden or
    // shown. The kind has to be set before the cross is shown, which is when the boxes are made.
    for (const Case &c : {Case{s2d_PercOfGated, true}, Case{s2d_NumOfEvents, false}}) {
        SCOPED_TRACE(int(c.kind));
        Plot p = AddPlot(460 + 10 * int(c.kind));
        ASSERT_NE(p.plot, nullptr);
        p.plot->plotOptionsFcs2D.ShowQuadStat = c.kind;
        p.plot->mniShowQuadrantsClick();
        const auto &list = p.plot->QuadTextBoxes();
        ASSERT_EQ(list.size(), 4u);
        const TRect r = p.plot->GetChartRect();
        QString name;
        stats2DNameFromKind(uint8_t(c.kind), name);
        const char *codes[] = {"UL", "UR", "LL", "LR"};
        // Even boxes are at the left and odd ones at the right; the first two are at the top. Each
        // sits one pixel inside the chart corner: box 1, UR, is right-justified with its right
        // edge at r.Right - 1 and its top at r.Top + 1.
        for (int i = 0; i < 4; ++i) {
            const TestPlotTextBox &box = AsTestBox(list[size_t(i)]);
            EXPECT_EQ(box.Text, QStringLiteral("<Overlay:1:Stat:Quad:") + QLatin1String(codes[i]) + ":" + name +
                                    ":Overlay Color>" + (c.percent ? "%" : ""));
            EXPECT_EQ(box.RightJustified, i % 2 == 1);
            EXPECT_TRUE(box.Visible);
            EXPECT_EQ(i % 2 == 0 ? box.Rect.Left : box.Rect.Right, i % 2 == 0 ? r.Left + 1 : r.Right - 1) << i;
            EXPECT_EQ(i < 2 ? box.Rect.Top : box.Rect.Bottom, i < 2 ? r.Top + 1 : r.Bottom - 1) << i;
        }
        // Hiding the cross hides its boxes; showing it again makes no new ones.
        p.plot->mniShowQuadrantsClick();
        EXPECT_FALSE(AsTestBox(list[0]).Visible);
        p.plot->mniShowQuadrantsClick();
        EXPECT_EQ(p.plot->QuadTextBoxes().size(), 4u);
        EXPECT_TRUE(AsTestBox(p.plot->QuadTextBoxes()[3]).Visible);
    }
}
} // namespace
