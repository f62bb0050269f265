// The rubber band: the rules of showing, moving and hiding it, and how it is painted.

#include "document/focus_rect_maker.h"
#include "foundation/internal_ids.h"
#include "foundation/typed_lists.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace
{
// Gives an empty string when nothing is thrown, so comparing with a message also proves that the
// throw happened. Exceptions not derived from Exception pass through and fail the test.
QString MessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.Message();
    }
    return {};
}

// The fill is needed because a QImage made from a size starts with undefined pixels. The default
// image covers x 0 to 39 and y 0 to 29.
QImage Painted(const tfocusrectmaker &outline, int width = 40, int height = 30)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    outline.Paint(painter);
    return image;
}

// Only exact black counts, so a grey pixel from smoothing would be taken as blank.
bool IsBlack(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(Qt::black);
}

// Both corners are inclusive: a row from x 5 to x 35 looks at 31 pixels.
int BlackIn(const QImage &image, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += IsBlack(image, x, y);
    return n;
}

// Sets the points directly, which suits kinds with a single point such as di_MoveTo.
tDrawInstruction Shape(uint8_t kind, tDblPointArr points)
{
    tDrawInstruction shape;
    shape.Kind = kind;
    shape.Points = std::move(points);
    return shape;
}
} // namespace

// An outline must be given a draw mode before MoveTo will show it. While it is shown, SetRect
// refuses to change it, but MoveTo and SetRectFromPoints may.
TEST(FocusRectMaker, ShowMoveAndHide)
{
    tfocusrectmaker outline;
    EXPECT_EQ(MessageOf([&] { outline.MoveTo(TRect::FromLTRB(0, 0, 10, 10)); }),
              QStringLiteral("Error: trying to draw FocusRect without setting Focus Draw"));
    EXPECT_FALSE(outline.Visible());

    // Each entry holds the rectangle before the change and whether it was shown then, which is
    // what a repaint of the old place needs.
    std::vector<std::pair<TRect, bool>> changes;
    outline.OnChanged = [&](const TRect &oldRect, bool wasVisible) { changes.push_back({oldRect, wasVisible}); };
    outline.SetRect(TRect::FromLTRB(1, 2, 3, 4)); // while hidden: no drawing, no report
    EXPECT_TRUE(changes.empty());
    outline.SetDrawMode(tfocusrectmaker::dm_Control);
    outline.MoveTo(TRect::FromLTRB(30, 40, 10, 20));
    EXPECT_EQ(outline.Rect(), TRect::FromLTRB(10, 20, 30, 40)) << "edges are ordered";
    EXPECT_TRUE(outline.Visible());
    outline.MoveTo(TRect::FromLTRB(10, 20, 30, 40));
    EXPECT_TRUE(outline.Visible()) << "showing it twice at one place leaves it shown";
    EXPECT_EQ(MessageOf([&] { outline.SetRect(TRect()); }), QStringLiteral("Cannot change FocusRect when it is visible"));
    // The points come in reverse order and the outline is shown. The rectangle is still ordered,
    // and the change is reported like a MoveTo.
    outline.SetRectFromPoints({5, 6}, {1, 2});
    EXPECT_EQ(outline.Rect(), TRect::FromLTRB(1, 2, 5, 6));
    outline.Erase();
    EXPECT_FALSE(outline.Visible());
    EXPECT_EQ(outline.Rect(), TRect::FromLTRB(1, 2, 5, 6)) << "the rectangle stays";
    // A second Erase finds the outline hidden and must add no report to the list below.
    outline.Erase();

    // In order: the first MoveTo from the hidden rectangle, the MoveTo to the same place,
    // SetRectFromPoints, and the first Erase.
    const std::vector<std::pair<TRect, bool>> expected{{TRect::FromLTRB(1, 2, 3, 4), false},
                                                       {TRect::FromLTRB(10, 20, 30, 40), true},
                                                       {TRect::FromLTRB(10, 20, 30, 40), true},
                                                       {TRect::FromLTRB(1, 2, 5, 6), true}};
    EXPECT_EQ(changes, expected) << "one report per MoveTo and per Erase of a shown outline";
    // Once the outline is hidden, SetRect works again and orders the edges as MoveTo does.
    outline.SetRect(TRect::FromLTRB(9, 9, 1, 1));
    EXPECT_EQ(outline.Rect(), TRect::FromLTRB(1, 1, 9, 9));
}

TEST(FocusRectMaker, DrawInstructions)
{
    tDrawInstruction rectangle;
    rectangle.SetRectangle({0, 0}, {1, 0.5});
    EXPECT_EQ(rectangle.Kind, tDrawInstruction::di_Rectangle);
    EXPECT_EQ(rectangle.Points, (tDblPointArr{{0, 0}, {1, 0.5}}));
    tDrawInstruction copy;
    copy.Assign(rectangle);
    EXPECT_EQ(copy, rectangle);
    tInternalIdManager other;
    // Assign takes another class at compile time, so the wrong type is caught only at run time, by
    // this exception.
    EXPECT_EQ(MessageOf([&] { copy.Assign(other); }), QStringLiteral("invalid assign to tDrawInstruction"));

    tfocusrectmaker outline;
    outline.AddShape(rectangle);
    // Changing the original after adding it must not reach the stored shape.
    rectangle.Kind = tDrawInstruction::di_Ellipse;
    ASSERT_EQ(outline.Shapes().Count(), 1);
    EXPECT_EQ(outline.Shapes().GetInstruction(0).Kind, tDrawInstruction::di_Rectangle) << "a copy was kept";
    EXPECT_THROW(outline.Shapes().GetInstruction(1), E_ListIndex);
}

TEST(FocusRectMaker, PaintsOnlyWhenShown)
{
    tfocusrectmaker outline;
    outline.SetDrawMode(tfocusrectmaker::dm_Control);
    tDrawInstruction frame;
    frame.SetRectangle({0, 0}, {1, 1});
    outline.AddShape(frame);
    // The outline already has a real rectangle and a shape here, so the blank image is due to its
    // being hidden and not to an empty area.
    outline.SetRect(TRect::FromLTRB(5, 5, 35, 25));
    EXPECT_EQ(BlackIn(Painted(outline), 0, 0, 39, 29), 0);

    outline.MoveTo(TRect::FromLTRB(5, 5, 35, 25));
    const QImage image = Painted(outline);
    // A dashed closed outline: ink on every edge with gaps in it, nothing inside or outside.
    const int top = BlackIn(image, 5, 5, 35, 5);
    // The edge is 31 pixels long, so a dashed line must leave between 11 and 30 of them black.
    EXPECT_GT(top, 10);
    EXPECT_LT(top, 31) << "dashed, not solid";
    EXPECT_GT(BlackIn(image, 5, 25, 35, 25), 10);
    EXPECT_GT(BlackIn(image, 5, 5, 5, 25), 5);
    EXPECT_GT(BlackIn(image, 35, 5, 35, 25), 5);
    // The checked area starts two pixels in from the edges, so the outline itself does not count.
    EXPECT_EQ(BlackIn(image, 7, 7, 33, 23), 0);
    EXPECT_EQ(BlackIn(image, 0, 0, 39, 3), 0);
    EXPECT_EQ(BlackIn(image, 37, 0, 39, 29), 0);
}

// Points are fractions of the rectangle: 0.5 of width 5 is 2.5, and of width 7 is 3.5. The two
// cases are needed together, since always rounding halves up would fail the first and always
// rounding down would fail the second.
TEST(FocusRectMaker, PointsScaleHalvesToEven)
{
    // A vertical line at the middle: 2.5 rounds to 2 and 3.5 to 4.
    struct Case
    {
        int32_t right;
        int expectedX;
    };
    for (const Case c : {Case{5, 2}, Case{7, 4}}) {
        tfocusrectmaker outline;
        outline.SetDrawMode(tfocusrectmaker::dm_Canvas);
        outline.AddShape(Shape(tDrawInstruction::di_MoveTo, {{0.5, 0}}));
        outline.AddShape(Shape(tDrawInstruction::di_LineTo, {{0.5, 1}}));
        outline.MoveTo(TRect::FromLTRB(0, 0, c.right, 20));
        const QImage image = Painted(outline);
        EXPECT_GT(BlackIn(image, c.expectedX, 0, c.expectedX, 20), 5) << c.right;
        // Everything left and right of the expected column must be blank, so a line one pixel off
        // fails.
        EXPECT_EQ(BlackIn(image, 0, 0, c.expectedX - 1, 29) + BlackIn(image, c.expectedX + 1, 0, 39, 29), 0) << c.right;
    }
}

TEST(FocusRectMaker, EllipseUnfilledAndFocusFrame)
{
    tfocusrectmaker ellipse;
    ellipse.SetDrawMode(tfocusrectmaker::dm_Control);
    ellipse.AddShape(Shape(tDrawInstruction::di_Ellipse, {{0, 0}, {1, 1}}));
    ellipse.MoveTo(TRect::FromLTRB(0, 0, 40, 30));
    const QImage drawn = Painted(ellipse);
    EXPECT_EQ(BlackIn(drawn, 15, 10, 25, 20), 0) << "the ellipse is not filled";
    // The top of the arc lies near x 20, so this strip two pixels high must catch it.
    EXPECT_GT(BlackIn(drawn, 15, 0, 25, 1), 2);

    // Without shapes: the dotted focus frame just inside the rectangle.
    tfocusrectmaker frame;
    frame.SetDrawMode(tfocusrectmaker::dm_Control);
    frame.MoveTo(TRect::FromLTRB(2, 2, 22, 12));
    const QImage dotted = Painted(frame);
    // The rectangle spans x 2 to 22 with the right edge excluded, so the top row has 20 pixels,
    // and a dotted line blackens roughly half of them.
    const int top = BlackIn(dotted, 2, 2, 21, 2);
    EXPECT_GE(top, 6);
    EXPECT_LE(top, 14) << "dotted";
    EXPECT_GT(BlackIn(dotted, 2, 11, 21, 11), 5);
    EXPECT_EQ(BlackIn(dotted, 22, 0, 39, 29) + BlackIn(dotted, 0, 12, 39, 29), 0) << "right and bottom edges exclusive";
}
