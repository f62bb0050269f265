// The page's place and the page area's mouse: the page rectangle at the zoom, the prompt of a
// layout without pages, the rubber band and the insert tool.

#include "document/class_factory.h"
#include "document/focus_rect_maker.h"
#include "document/layout_align.h"
#include "document/on_slide_container.h"
#include "document/page_perc.h"
#include "document/page_view.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "document/ui/layout_window.h"
#include "foundation/options/printer_options.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fake_page_roles.h"
#include "support/recording_notifier.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// Builds 8.5 x 11 inch paper with the same margin, in inches, on all four sides. With 1.0 the
// printable area is 8.5 - 2 = 6.5 by 11 - 2 = 9 inches.
TPrinterOptionsV2 Letter(float margins)
{
    TPrinterOptionsV2 options;
    // Runs before the assignments below, which would otherwise be lost to the defaults.
    options.SetDefaults();
    options.incheswide = 8.5f;
    options.incheshigh = 11.0f;
    options.margintop = options.marginleft = options.marginright = options.marginbottom = margins;
    return options;
}

// Takes the edges as fractions of the page's width and height: 0.1 is a tenth of the way in, and a
// negative left or top lies outside the page.
tpercclass Perc(float left, float top, float right, float bottom)
{
    tpercclass perc;
    perc.Left = left;
    perc.Top = top;
    perc.Right = right;
    perc.Bottom = bottom;
    return perc;
}
} // namespace

// A page with room is centred in the client: (1000 - 624) / 2 = 188 from the left and (1000 - 864)
// / 2 = 68 from the top. At 50 % the page is 312 x 432, which gives 344 and 284.
TEST(PageGeometry, ThePrintableSizeAtTheZoomCentredAndMovedForOverhangs)
{
    struct Case
    {
        int zoom;
        TPoint client;
        double dpi;
        TRect page;
    };
    // 6.5 x 9 inches at 96 dpi: 624 x 864 at 100 %.
    const Case cases[] = {
        {100, {1000, 1000}, 96, TRect::FromLTRB(188, 68, 812, 932)},
        // Never closer than 10 to the top and left.
        {100, {300, 300}, 96, TRect::FromLTRB(10, 10, 634, 874)},
        {50, {1000, 1000}, 96, TRect::FromLTRB(344, 284, 656, 716)},
        // 6.5 × 1 × 0.5 = 3.25 and 9 × 0.5 = 4.5: halves to even give 3 and 4.
        {50, {0, 0}, 1, TRect::FromLTRB(10, 10, 13, 14)},
        // 6.5 × 3 × 0.5 = 9.75 rounds to 10, 13.5 to 14; odd room floors: 31 / 2 → 15.
        {50, {41, 41}, 3, TRect::FromLTRB(15, 13, 25, 27)},
    };
    const TPrinterOptionsV2 options = Letter(1.0f);
    for (const Case &c : cases) {
        const TPageGeometry g = CalcPageGeometry(options, c.dpi, c.dpi, c.zoom, c.client, {});
        EXPECT_EQ(g.Page, c.page) << c.zoom << "% " << c.client.X << " at " << c.dpi;
        // With no objects passed in, nothing can overhang, and -1 marks an origin that was not
        // moved.
        EXPECT_EQ(g.HorzOrigin, -1);
        EXPECT_EQ(g.VertOrigin, -1);
    }

    // An object 20 px above and 30 px left of a page at (10, 10): the page moves by the
    // overhang's excess over its offset plus 5.
    const tpercclass inside = Perc(0.1f, 0.1f, 0.5f, 0.5f);
    // Dividing pixels by the page size gives the fraction: the object starts 40 px left of the
    // page and 30 px above it. As the page itself sits at 10, that is 30 and 20 px beyond the
    // client's edges.
    const tpercclass out = Perc(-40.0f / 624, -30.0f / 864, 0.2f, 0.2f);
    const TPageGeometry moved = CalcPageGeometry(options, 96, 96, 100, {300, 300}, {&inside, &out});
    EXPECT_EQ(moved.HorzOrigin, 30 + 5);
    EXPECT_EQ(moved.VertOrigin, 20 + 5);
    // The page shifts by the two origins, 10 + 35 = 45 and 10 + 25 = 35, and keeps its size of 624
    // x 864.
    EXPECT_EQ(moved.Page, TRect::FromLTRB(45, 35, 45 + 624, 35 + 864));
    // An object wholly on the page causes no shift, so the page stays at the minimum offset of 10.
    const TPageGeometry kept = CalcPageGeometry(options, 96, 96, 100, {300, 300}, {&inside});
    EXPECT_EQ(kept.Page, TRect::FromLTRB(10, 10, 634, 874));
}

TEST(PageGeometry, InsertToolAnswersAndTheirUndoCaptions)
{
    struct Case
    {
        uint8_t answer;
        TInsertToolAction::TKind kind;
        uint8_t plotKind;
        const char *caption;
    };
    // The plot kinds do not follow the order of the answers: 3, 4, 5, 6 and 16 give kinds 0, 3, 2,
    // 1 and 4. The rows for 7, 15 and 255 check that answers without a tool fall through to
    // Nothing with an empty caption.
    const Case cases[] = {
        {0, TInsertToolAction::Select, 0, ""},
        {1, TInsertToolAction::TextBox, 0, "Open Text Box"},
        {2, TInsertToolAction::Histogram, 0, "Open Histogram"},
        {3, TInsertToolAction::Plot2D, 0, "Open 2D Plot"},
        {4, TInsertToolAction::Plot2D, 3, "Open 2D Plot"},
        {5, TInsertToolAction::Plot2D, 2, "Open 2D Plot"},
        {6, TInsertToolAction::Plot2D, 1, "Open 2D Plot"},
        {16, TInsertToolAction::Plot2D, 4, "Open 2D Plot"},
        {7, TInsertToolAction::Nothing, 0, ""},
        {15, TInsertToolAction::Nothing, 0, ""},
        {255, TInsertToolAction::Nothing, 0, ""},
    };
    for (const Case &c : cases) {
        const TInsertToolAction action = InsertToolActionFor(c.answer);
        // The cast makes a failure print the answer as a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(action.Kind, c.kind) << int(c.answer);
        // The plot kind is compared for 2D plots alone, so the 0 in the other rows of the table is
        // just a filler.
        if (c.kind == TInsertToolAction::Plot2D) {
            EXPECT_EQ(action.PlotKind, c.plotKind) << int(c.answer);
        }
        EXPECT_EQ(action.Caption, QString::fromLatin1(c.caption)) << int(c.answer);
    }
}

TEST(PageGeometry, ThePromptTakesTheLargestSizeInside81Percent)
{
    const QString prompt = QStringLiteral("Click to Add Page");
    for (const QRect box : {QRect(10, 10, 624, 864), QRect(10, 10, 200, 40), QRect(0, 0, 864, 624)}) {
        const QSize client(900, 700);
        const int size = NoPagePromptSize(box, client);
        ASSERT_GT(size, 1) << box.width();
        ASSERT_LE(size, 100);
        // Recomputes the limits independently of the function: 0.9 of the smaller side, rounded,
        // then 0.9 again. The 200 x 40 box gives 0.9 * 180 = 162 across and 0.9 * 36 = 32.4 down.
        const double across = 0.9 * std::nearbyint(0.9 * std::min(box.width(), client.width()));
        const double down = 0.9 * std::nearbyint(0.9 * std::min(box.height(), client.height()));
        QFont font = NoPagePromptFont();
        font.setPointSize(size);
        EXPECT_LT(QFontMetrics(font).horizontalAdvance(prompt), across);
        EXPECT_LT(QFontMetrics(font).height(), down);
        // 100 is the upper cap, so a prompt of that size may still have room to grow. Below it,
        // one point more has to reach at least one limit, which proves the size is the largest
        // that fits.
        if (size < 100) {
            font.setPointSize(size + 1);
            const QFontMetrics bigger(font);
            EXPECT_TRUE(bigger.horizontalAdvance(prompt) >= across || bigger.height() >= down) << size;
        }
    }
    // The client bounds it too, and a box too small for size 1 gets no text.
    EXPECT_LT(NoPagePromptSize(QRect(0, 0, 624, 864), QSize(120, 700)),
              NoPagePromptSize(QRect(0, 0, 624, 864), QSize(900, 700)));
    EXPECT_EQ(NoPagePromptSize(QRect(0, 0, 4, 4), QSize(900, 700)), 0);
}

namespace
{
// Runs a real, shown layout window so that mouse events sent to its page area take the same path
// as a user's. The tests then read the outcome from the document, the undo manager and the
// recorded messages.
class PageAreaMouse : public ::testing::Test
{
protected:
    PageAreaMouse()
    {
        // The factory is filled before the window is built with a pointer to it.
        RegisterDocumentClasses(factory);
        RegisterRoleFakes(factory);
        options.SetDefaults();
        window = std::make_unique<TLayoutWindow>(&factory);
        window->Document().SetUserOptions(&options);
        window->resize(900, 700);
        window->show();
        // Lets the pending show and resize events run, so that the tests read page positions from
        // a window already laid out.
        QApplication::processEvents();
    }
    // The window goes first because it was handed pointers to the factory and the options. Its
    // place as the last member gives the same order.
    ~PageAreaMouse() override { window.reset(); }

    tnewchild &Doc() { return window->Document(); }
    // Puts a fake picture object on the current slide and returns its container. The document
    // takes over ownership, so the reference is valid only as long as the document keeps the
    // container.
    TOnSlideContainer &Add(const TRect &bounds)
    {
        auto container = std::make_unique<TOnSlideContainer>(&Doc());
        container->SetClassFactory(&factory);
        container->SetNewChild(&Doc());
        auto object = std::make_unique<FakePageObject>(ct_picture);
        object->SetInternalID(Doc().GetInternalIdManager()->NextID());
        object->SetBounds(bounds);
        container->SetContainee(std::move(object));
        // The local pointer is empty after the move; everything below has to go through the
        // returned container.
        TOnSlideContainer &added = *Doc().AdoptContainer(std::move(container));
        added.SetParentSlide(Doc().Slides().GetCurrentSlide());
        added.UpdatePagePerc();
        added.SetVisible(true);
        return added;
    }
    void Drag(const QPoint &from, const QPoint &to)
    {
        QTest::mousePress(window->PageArea(), Qt::LeftButton, Qt::NoModifier, from);
        // A move event names no button of its own; the held left button is passed in the set of
        // pressed buttons, which marks this as a drag. The same point serves as local and global
        // position, so the global one is not a true screen position.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window->PageArea(), &move);
        QTest::mouseRelease(window->PageArea(), Qt::LeftButton, Qt::NoModifier, to);
    }

    RecordingNotifier notifier;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<TLayoutWindow> window;
};
} // namespace

TEST_F(PageAreaMouse, WithoutPagesAClickOnThePromptAddsOne)
{
    bool answer = false;
    ASSERT_TRUE(Doc().Slides().deleteslide(Doc().Slides().GetCurrentSlide(), nullptr, answer));
    ASSERT_EQ(Doc().Slides().GetSlideCount(), 0);
    window->PageArea()->update();
    QApplication::processEvents();
    // Without a slide to pass, the null argument asks for the place where the first page would go,
    // which is also the prompt's box.
    const TRect box = Doc().CalcSlideRect(nullptr);
    const QImage shot = window->PageArea()->grab().toImage();
    // Setting this environment variable to a path saves a picture of the window for inspection;
    // the test's result does not depend on it.
    if (const QByteArray path = qgetenv("CQ_NO_PAGE_PNG"); !path.isEmpty())
        window->grab().save(QString::fromLocal8Bit(path));
    // The white frame of the first page's place, and white text in its middle.
    EXPECT_EQ(shot.pixelColor(box.Left, box.Top + 40), QColor(Qt::white));
    // Counts white pixels in a strip 40 px high around the middle, starting 2 px inside each side
    // so that the frame is not counted. A threshold of 50 shows that text was drawn without
    // depending on the font's exact shapes.
    int white = 0;
    const int midY = (box.Top + box.Bottom) / 2;
    for (int x = box.Left + 2; x < box.Right - 2; ++x)
        for (int y = midY - 20; y < midY + 20; ++y)
            white += shot.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_GT(white, 50);

    // Outside the box nothing happens.
    QTest::mouseClick(window->PageArea(), Qt::LeftButton, Qt::NoModifier, QPoint(box.Left - 5, box.Top - 5));
    EXPECT_EQ(Doc().Slides().GetSlideCount(), 0);
    // Nothing scrolls without a page.
    EXPECT_EQ(window->ScrollArea()->verticalScrollBar()->maximum(), 0);
    QTest::mouseClick(window->PageArea(), Qt::LeftButton, Qt::NoModifier, QPoint(box.Left + 50, box.Top + 50));
    EXPECT_EQ(Doc().Slides().GetSlideCount(), 1);
    EXPECT_TRUE(Doc().Slides().GetCurrentSlide());
    // One step in total after the deletion, the click outside and the click that added the page.
    EXPECT_EQ(Doc().GetUndoManager()->Count(), 1);
}

TEST_F(PageAreaMouse, TheBandSelectsWhatLiesInsideWithoutAnInsertTool)
{
    const TRect page = Doc().Slides().GetCurrentSlide()->GetSlideRect();
    TOnSlideContainer &inside = Add(TRect::FromLTRB(page.Left + 50, page.Top + 50, page.Left + 100, page.Top + 100));
    // Spans 150 to 300 while the band ends at 200, so it is only partly covered and must stay
    // unselected.
    TOnSlideContainer &across = Add(TRect::FromLTRB(page.Left + 150, page.Top + 50, page.Left + 300, page.Top + 100));
    // Both start unselected, so a selected state afterwards can only come from the band.
    inside.SetResizeMakerState(cs_NotSelected);
    across.SetResizeMakerState(cs_NotSelected);
    Drag(QPoint(page.Left + 20, page.Top + 20), QPoint(page.Left + 200, page.Top + 150));
    EXPECT_EQ(inside.GetResizeMakerState(), cs_Selected);
    EXPECT_EQ(across.GetResizeMakerState(), cs_NotSelected);
    EXPECT_FALSE(Doc().GetFocusRectMaker()->Visible());
    // Selecting is not an undoable step.
    EXPECT_EQ(Doc().GetUndoManager()->Count(), 0);

    // An answer the tool does not know does nothing, and no done callback runs.
    inside.SetResizeMakerState(cs_NotSelected);
    int done = 0;
    Doc().SetInsertToolQuery([] { return uint8_t(7); });
    Doc().SetInsertDoneCallback([&](QObject *) { ++done; });
    Drag(QPoint(page.Left + 20, page.Top + 20), QPoint(page.Left + 200, page.Top + 150));
    EXPECT_EQ(inside.GetResizeMakerState(), cs_NotSelected);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Doc().Containers().size(), 2u);
}

TEST_F(PageAreaMouse, TheInsertToolMakesItsObjectInTheBandAsOneStep)
{
    const TRect page = Doc().Slides().GetCurrentSlide()->GetSlideRect();
    int done = 0;
    Doc().SetInsertDoneCallback([&](QObject *) { ++done; });
    // A histogram goes through the plot dialogs; here they answer with the band.
    std::vector<std::pair<uint8_t, TRect>> plots;
    // Stands in for the dialogs and leaves the undo collection it is given untouched, which is why
    // no undo step is expected below.
    window->InsertPlotInBand = [&](const TInsertToolAction &action, const TRect &band, TundoCollection &) {
        plots.emplace_back(action.Kind, band);
    };
    Doc().SetInsertToolQuery([] { return uint8_t(2); });
    // Dragged from the lower right to the upper left; the band must still arrive with left below
    // right and top below bottom.
    Drag(QPoint(page.Left + 200, page.Top + 150), QPoint(page.Left + 20, page.Top + 20));
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(plots[0].first, TInsertToolAction::Histogram);
    EXPECT_EQ(plots[0].second, TRect::FromLTRB(page.Left + 20, page.Top + 20, page.Left + 200, page.Top + 150));
    // The done callback runs once for a handled tool, even though no object was made.
    EXPECT_EQ(done, 1);
    // Nothing was made, so nothing is kept for undo.
    EXPECT_EQ(Doc().GetUndoManager()->Count(), 0);

    // A right-button press starts no band.
    QTest::mousePress(window->PageArea(), Qt::RightButton, Qt::NoModifier, QPoint(page.Left + 20, page.Top + 20));
    QTest::mouseRelease(window->PageArea(), Qt::RightButton, Qt::NoModifier, QPoint(page.Left + 90, page.Top + 90));
    // Both counts still stand at 1 from the left-button drag, so the right button reached neither
    // callback.
    EXPECT_EQ(plots.size(), 1u);
    EXPECT_EQ(done, 1);
}

TEST_F(PageAreaMouse, AlignLinesUpTheSelectionAsOneStep)
{
    const TRect page = Doc().Slides().GetCurrentSlide()->GetSlideRect();
    TOnSlideContainer &a = Add(TRect::FromLTRB(page.Left + 50, page.Top + 50, page.Left + 100, page.Top + 100));
    TOnSlideContainer &b = Add(TRect::FromLTRB(page.Left + 150, page.Top + 200, page.Left + 250, page.Top + 260));
    a.SetResizeMakerState(cs_NotSelected);
    b.SetResizeMakerState(cs_NotSelected);
    // With nothing selected the call reports false and leaves the undo list alone; the count of 1
    // further down includes this call.
    EXPECT_FALSE(AlignLayoutSelection(Doc(), 0, 1));
    a.SetResizeMakerState(cs_Selected);
    b.SetResizeMakerState(cs_Selected);
    ASSERT_TRUE(AlignLayoutSelection(Doc(), 0, 1));
    // The arguments 0 and 1 line up the left edges and leave the vertical positions alone: the
    // tops started 150 px apart and still differ.
    EXPECT_EQ(a.BoundsRect().Left, b.BoundsRect().Left);
    EXPECT_NE(a.BoundsRect().Top, b.BoundsRect().Top);
    // However many objects the alignment covers, it is recorded as a single step.
    ASSERT_EQ(Doc().GetUndoManager()->Count(), 1);
    EXPECT_EQ(Doc().GetUndoManager()->GetUndoCaption(), QStringLiteral("Align"));

    // The command tells when nothing can align.
    a.SetResizeMakerState(cs_NotSelected);
    b.SetResizeMakerState(cs_NotSelected);
    // Queued before the command because a modal dialog would block the test: the timer fires
    // inside the dialog's own event loop and accepts it. If no dialog is open, the cast gives null
    // and nothing happens.
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    window->mniEditAlignClick();
    EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("Nothing found to align")});
    // Still the one step from the successful alignment; the failed command added none.
    EXPECT_EQ(Doc().GetUndoManager()->Count(), 1);
}
