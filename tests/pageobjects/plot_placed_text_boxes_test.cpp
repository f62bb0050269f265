// Text boxes the user places on real plots: "Add Text Box" with undo, the boxes kept in the
// plot's stream, pasting a copied box onto plots of its kind, the refusals, the boxes in the
// plot's picture, and picking a box with the mouse (a double-click edits it, Delete removes it).

#include "document/class_factory.h"
#include "document/clipboard_payload.h"
#include "document/image_core_object.h"
#include "document/in_place_input.h"
#include "document/layout_document.h"
#include "document/layout_edit_commands.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/plot_control_undo.h"
#include "document/plot_support_helper.h"
#include "document/sizer_control.h"
#include "document/popup_menu_model.h"
#include "document/undo_move_resize.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/plot_rich_core_form.h"
#include "support/object_stream_bytes.h"
#include "real_layout_fixture.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPicture>

namespace
{
// Returns the text of an Exception the action raises, or an empty string if it raises none, so
// comparing with the expected text also catches a missing refusal. Exceptions of other types pass
// through to the test.
QString MessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.Message();
    }
    return {};
}

// Gives null both for a null container and for one that holds something other than a plot text
// box, so callers check the result before using it where that is in question.
TPlotRichCoreForm *BoxOf(TImageCoreObject *container)
{
    return container ? dynamic_cast<TPlotRichCoreForm *>(container->Containee()) : nullptr;
}

// The "SpecialControls" property of a plot stream: its name, the binary marker, the length
// and the block.
QByteArray SpecialControls(const QByteArray &plotStream)
{
    // The first byte, 0x0f, is the name's length: "SpecialControls" has 15 characters. Searching
    // for the length together with the name makes a chance match on the bare text less likely.
    const QByteArray name("\x0fSpecialControls");
    const qsizetype at = plotStream.indexOf(name);
    if (at < 0)
        return {};
    // Skips the 16 bytes of length and name and the one marker byte, which puts this at the first
    // byte of the block length.
    const qsizetype lengthAt = at + name.size() + 1;
    const auto *p = reinterpret_cast<const uint8_t *>(plotStream.constData() + lengthAt);
    // The length is stored with its low byte first: 10 01 00 00 in hex is 16 + 256 = 272. The
    // bytes are read as unsigned because a plain char above 0x7F could turn negative and spoil the
    // sum.
    const qsizetype length = qsizetype(p[0]) | qsizetype(p[1]) << 8 | qsizetype(p[2]) << 16 | qsizetype(p[3]) << 24;
    return plotStream.mid(at, name.size() + 1 + 4 + length);
}

// Dark pixels of the plot's picture inside the rectangle.
int DarkPixels(Tcoreform &plot, const TRect &rect)
{
    // The plot records its drawing into a picture, which is then replayed on a white image of the
    // plot's size, so that places nothing was drawn on do not count as dark.
    QPicture picture;
    plot.getMetafile(picture, nullptr);
    QImage image(plot.Width(), plot.Height(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.drawPicture(0, 0, picture);
    }
    int dark = 0;
    // Right and Bottom are excluded, as elsewhere with these rectangles; a pixel counts when its
    // grey value is below 128.
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

// Puts real plots on a real layout, so the tests go through the document's own undo, clipboard and
// selection. The helpers hand out containers; Hist and Dots reach the plot inside one.
class PlacedTextBoxes : public RealLayoutFixture
{
protected:
    // The clipboard belongs to the whole process, so it is emptied here to keep one test's copy
    // from being pasted by the next.
    PlacedTextBoxes() : RealLayoutFixture(300, "1024") { QGuiApplication::clipboard()->clear(); }

    Tfcs *Open() { return doc->FcsFiles().OpenFcs(path, 0); }
    // Histograms take the rows 20 to 240 and dot plots 260 to 480, so one of each can share a left
    // edge. Two histograms are 300 wide each and need left edges at least that far apart, such as
    // 20 and 340.
    TOnSlideContainer *Histogram(int left)
    {
        return doc->insert1DPlot(TRect::FromLTRB(left, 20, left + 300, 240), {-1, -1}, *Open(), nullptr);
    }
    TOnSlideContainer *DotPlot(int left)
    {
        return doc->insert2DPlot(dt_Dot, TRect::FromLTRB(left, 260, left + 300, 480), *Open(), {-1, -1}, nullptr);
    }
    // Dereferences the cast without a check, so the container must hold a histogram; Dots asks the
    // same for a 2D plot.
    static TPlot1DFcsCoreForm &Hist(TOnSlideContainer *c) { return *dynamic_cast<TPlot1DFcsCoreForm *>(c->Containee()); }
    static TPlot2dFcsCoreForm &Dots(TOnSlideContainer *c) { return *dynamic_cast<TPlot2dFcsCoreForm *>(c->Containee()); }
    // Clears the selection of the whole layout first, so containers selected by an earlier step,
    // such as a paste, do not stay among the targets.
    void SelectOnly(std::initializer_list<TOnSlideContainer *> containers)
    {
        doc->SetSelectionState(cs_NotSelected);
        for (TOnSlideContainer *c : containers)
            c->SetResizeMakerState(cs_Selected);
    }
    // Copies the given objects whether they are selected or not. Writing them fills the list of
    // class codes, which then goes to the clipboard with the stream, so the write has to come
    // first.
    void CopyObjects(const QList<IStreamAble *> &objects)
    {
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        TStreamClassTypeArr codes;
        doc->WriteComponentsToStream(stream, objects, &codes);
        doc->CopyStreamToClipboard(stream, QStringLiteral("text box"), codes);
    }
};

} // namespace

// Runs the command twice on each kind of plot and takes both boxes back. Two boxes are needed to
// see that the new one is selected, that the older one loses its selection, and that undo removes
// the right one.
TEST_F(PlacedTextBoxes, AddTextBoxPlacesASelectedBoxAsOneStepThatUndoRemoves)
{
    TOnSlideContainer *hist = Histogram(20);
    TOnSlideContainer *dots = DotPlot(20);
    ASSERT_TRUE(hist && dots);
    struct Case
    {
        const char *name;
        Tplotcoreform *plot;
        std::function<void()> command;
        uint8_t boxCode;
    };
    TPlot2dFcsCoreForm &plot2D = Dots(dots);
    const TPopupMenu menu = plot2D.PopupMenu();
    const TPopupEntry *entry = FindPopupEntry(menu, "Add Text Box");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->enabled);
    // The histogram's command is called directly, while the 2D plot's goes through the menu entry,
    // which covers the link from the menu to the command.
    const Case cases[] = {
        {"histogram", &Hist(hist), [&] { Hist(hist).mniAddTextBoxClick(); }, ct_Plot1DFcsRichCoreForm},
        {"2D plot", &plot2D, [&] {
             // The menu is held in a local because the entry found is a pointer into it and must
             // stay valid while its handler runs.
             const TPopupMenu shown = plot2D.PopupMenu();
             FindPopupEntry(shown, "Add Text Box")->handler();
         },
         ct_Plot2DFcsRichCoreForm},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TPlotSupportHelper &boxes = c.plot->TextBoxHelper();
        // Counted anew for each plot, since both share the document's one undo list.
        const int steps = doc->GetUndoManager()->Count();
        c.command();
        c.command();
        ASSERT_EQ(boxes.GetControlCount(), 2);
        ASSERT_EQ(doc->GetUndoManager()->Count(), steps + 2);
        EXPECT_EQ(doc->GetUndoManager()->GetUndoCaption(), QStringLiteral("Insert Object on Plot"));
        // The helper keeps the newest box first, so first() is the one just added and last() the
        // older one.
        TImageCoreObject *newest = boxes.Containers().first();
        EXPECT_EQ(newest->BoundsRect(), TRect::FromLTRB(0, 0, 20, 20));
        EXPECT_EQ(newest->GetResizeMakerState(), cs_Selected);
        EXPECT_EQ(boxes.Containers().last()->GetResizeMakerState(), cs_NotSelected) << "the older box is deselected";
        EXPECT_TRUE(newest->IsTransparent());
        ASSERT_NE(BoxOf(newest), nullptr);
        EXPECT_EQ(BoxOf(newest)->GetClassCode(), c.boxCode);
        EXPECT_EQ(BoxOf(newest)->Plot(), c.plot);
        EXPECT_NE(newest->GetInternalID(), boxes.Containers().last()->GetInternalID());
        // Undo goes through the layout to the plot by its identifier.
        const int32_t kept = boxes.Containers().last()->GetInternalID();
        doc->mniEditUndoClick();
        ASSERT_EQ(boxes.GetControlCount(), 1);
        EXPECT_EQ(boxes.Containers().first()->GetInternalID(), kept);
        doc->mniEditUndoClick();
        EXPECT_EQ(boxes.GetControlCount(), 0);
        // Each undo takes its step off the count, so two commands and two undos end at the
        // starting number.
        EXPECT_EQ(doc->GetUndoManager()->Count(), steps);
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// Covers how an asked rectangle becomes a box, where the insert step goes, and which arguments are
// refused. The counts build on each other: four boxes per plot come from the rectangles, and a
// fifth is added and undone on the histogram.
TEST_F(PlacedTextBoxes, CreateTextBoxRectanglesAndRefusals)
{
    TOnSlideContainer *hist = Histogram(20);
    TOnSlideContainer *dots = DotPlot(20);
    TPlot1DFcsCoreForm &h = Hist(hist);
    TPlot2dFcsCoreForm &d = Dots(dots);
    struct RectCase
    {
        TRect asked, placed;
    };
    // An empty rectangle gives a box of 15 by 15 at (5, 5). A side without length is stretched to
    // 10, so 30 to 30 becomes 30 to 40 and 40 to 40 becomes 40 to 50. A rectangle with both sides
    // is taken as it is.
    const RectCase rects[] = {
        {TRect(), TRect::FromLTRB(5, 5, 20, 20)},
        {TRect::FromLTRB(30, 40, 30, 60), TRect::FromLTRB(30, 40, 40, 60)},
        {TRect::FromLTRB(30, 40, 90, 40), TRect::FromLTRB(30, 40, 90, 50)},
        {TRect::FromLTRB(30, 40, 90, 70), TRect::FromLTRB(30, 40, 90, 70)},
    };
    for (const RectCase &r : rects) {
        EXPECT_EQ(h.createTextBox(r.asked, false, nullptr)->BoundsRect(), r.placed);
        EXPECT_EQ(d.createTextBox(r.asked, false, nullptr)->BoundsRect(), r.placed);
    }
    // A collection receives the insert item.
    TundoCollection collection(QStringLiteral("several"));
    // The fifth box on the histogram. Its insert step lands in the collection passed in, and
    // undoing that collection brings the count back to four.
    h.createTextBox(TRect::FromLTRB(1, 1, 30, 30), false, &collection);
    ASSERT_EQ(collection.Items.Count(), 1);
    EXPECT_NE(dynamic_cast<tUndoInsertControlOnPlot *>(collection.Items.GetItem(0)), nullptr);
    collection.Undo();
    EXPECT_EQ(h.TextBoxHelper().GetControlCount(), 4);

    // Taken before the refused calls, so a box left behind by one of them would show in the
    // comparison at the end.
    const int hCount = h.TextBoxHelper().GetControlCount();
    const int dCount = d.TextBoxHelper().GetControlCount();
    // A move or resize step is not a place an insert can be recorded in, and both plots refuse it
    // with their own text.
    TundoControlMoveResize wrong;
    EXPECT_EQ(MessageOf([&] { h.createTextBox(TRect(), false, &wrong); }),
              QStringLiteral("Invalid Undo passed to tplot1dfcscoreform.createTextBox"));
    EXPECT_EQ(MessageOf([&] { d.createTextBox(TRect(), false, &wrong); }),
              QStringLiteral("Invalid undo passed to tplot2dfcscoreform.createTextBox"));
    // A box of the other plot kind is refused, and nothing is added.
    TImageCoreObject *histBox = h.TextBoxHelper().Containers().first();
    // Each plot is offered a box taken from the other one. Both raise the same text, and the
    // comparison is exact.
    TImageCoreObject *dotBox = d.TextBoxHelper().Containers().first();
    EXPECT_EQ(MessageOf([&] { h.AddTextBox(*dotBox, nullptr); }),
              QStringLiteral("Invalid ImageCoreObject passed to tplot1dfcscoreform.addTextBox"));
    EXPECT_EQ(MessageOf([&] { d.addTextBox(*histBox, nullptr); }),
              QStringLiteral("Invalid ImageCoreObject passed to tplot1dfcscoreform.addTextBox"));
    EXPECT_EQ(h.TextBoxHelper().GetControlCount(), hCount);
    EXPECT_EQ(d.TextBoxHelper().GetControlCount(), dCount);
}

// Saves a plot with one box, reads it into a second plot, writes and reads it again, and then
// feeds it a stream with one byte changed. The second plot lives through all of this, so each
// later step also checks that a load replaces the boxes and does not add to them.
TEST_F(PlacedTextBoxes, PlotStreamKeepsItsBoxesAndRefusesADamagedBlock)
{
    TOnSlideContainer *hist = Histogram(20);
    TOnSlideContainer *dots = DotPlot(20);
    for (Tplotcoreform *plot : {static_cast<Tplotcoreform *>(&Hist(hist)), static_cast<Tplotcoreform *>(&Dots(dots))}) {
        SCOPED_TRACE(plot->ClassName().toStdString());
        TImageCoreObject *first = plot->ClassName() == QLatin1String("TPlot1DFcsCoreForm")
                                      ? Hist(hist).createTextBox(TRect::FromLTRB(40, 30, 160, 60), false, nullptr)
                                      : Dots(dots).createTextBox(TRect::FromLTRB(40, 30, 160, 60), false, nullptr);
        // The angle brackets are part of the text and must come back from the stream just as they
        // were given.
        BoxOf(first)->SetText(QStringLiteral("First <Date> box"));
        first->GroupID = 3;
        // Three groups were made on the plot.
        plot->TextBoxGroupIDs().SetCounter(3);
        // Both the group number and the counter are set before this save; what is read back below
        // depends on that order.
        const QByteArray bytes = SavedStreamBytes(*plot);

        // Read into a plot of the same layout: the box comes back with its text and place.
        std::unique_ptr<Tplotcoreform> read(dynamic_cast<Tplotcoreform *>(
            factory.CreateObject(plot->GetClassCode(), {doc.get(), nullptr}).release()));
        ASSERT_NE(read, nullptr);
        // The same size as the saved plot, so the box's rectangle can be compared number for
        // number.
        read->SetBounds(plot->BoundsRect());
        LoadStreamBytes(*read, bytes);
        ASSERT_EQ(read->TextBoxHelper().GetControlCount(), 1);
        TImageCoreObject *back = read->TextBoxHelper().Containers().first();
        EXPECT_EQ(back->BoundsRect(), TRect::FromLTRB(40, 30, 160, 60));
        EXPECT_EQ(back->GroupID, 3);
        EXPECT_EQ(read->TextBoxGroupIDs().Counter(), 3) << "the next group is not one the boxes have";
        EXPECT_EQ(back->GetInternalID(), first->GetInternalID());
        ASSERT_NE(BoxOf(back), nullptr);
        EXPECT_EQ(BoxOf(back)->SourcePlainText(), QStringLiteral("First <Date> box"));
        EXPECT_EQ(BoxOf(back)->Plot(), read.get());
        // Read once, the block is written back as it was read.
        const QByteArray once = SavedStreamBytes(*read);
        // The plot already holds one box when it loads its own stream, so a count of 1 afterwards
        // means the old box was replaced.
        LoadStreamBytes(*read, once);
        ASSERT_EQ(read->TextBoxHelper().GetControlCount(), 1);
        EXPECT_EQ(SpecialControls(SavedStreamBytes(*read)), SpecialControls(once));

        // A block whose box names a class that is no text box: the stream's error, and the
        // plot keeps the box it had.
        QByteArray damaged = bytes;
        const qsizetype at = damaged.indexOf(QByteArray("\x0fSpecialControls"));
        ASSERT_GE(at, 0);
        // name, the binary marker and length, version and count, then the element's code
        const qsizetype code = at + 16 + 1 + 4 + 8;
        // Confirms that the offset, 29 bytes from the start of the name, really falls on the class
        // code of the element. Otherwise the next line would damage some other byte and the error
        // checked would not be the one meant.
        ASSERT_EQ(uint8_t(damaged.at(code)), ct_ImageCoreObject);
        damaged[code] = char(ct_Plot1dFcs);
        EXPECT_EQ(MessageOf([&] { LoadStreamBytes(*read, damaged); }),
                  QStringLiteral("cannot construct instance of classtype 3 in ReadComponentsFromStream"));
        // The raise must leave the plot as it was: still one box, and a block that is written byte
        // for byte as before.
        EXPECT_EQ(read->TextBoxHelper().GetControlCount(), 1);
        EXPECT_EQ(SpecialControls(SavedStreamBytes(*read)), SpecialControls(once));
    }
}

// Copies a histogram's box, selects both histograms and the dot plot, and pastes once; then does
// the same from the 2D side. The source plot is a target too, so it ends up with the original and
// a copy.
TEST_F(PlacedTextBoxes, PastedBoxGoesToEveryTargetPlotOfItsKind)
{
    TOnSlideContainer *h1 = Histogram(20);
    TOnSlideContainer *h2 = Histogram(340);
    TOnSlideContainer *dots = DotPlot(20);
    TPlot1DFcsCoreForm &source = Hist(h1);
    TImageCoreObject *box = source.createTextBox(TRect::FromLTRB(50, 40, 150, 70), false, nullptr);
    BoxOf(box)->SetText(QStringLiteral("copied"));
    // A number easy to recognise later: a pasted box must belong to a group, but not to this one.
    box->GroupID = 9;
    CopyObjects({box});
    const TClipboardPayload payload = DecodeClipboardPayload(
        QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(kObjectsMimeType)));
    // The clipboard lists the container's class code and not that of the text box inside it.
    EXPECT_EQ(payload.Elements, TStreamClassTypeArr{tStreamClassType(ct_ImageCoreObject)});

    SelectOnly({h1, h2, dots});
    const int steps = doc->GetUndoManager()->Count();
    doc->mniEditPasteClick();
    EXPECT_TRUE(notifier.messages.isEmpty());
    ASSERT_EQ(source.TextBoxHelper().GetControlCount(), 2);
    ASSERT_EQ(Hist(h2).TextBoxHelper().GetControlCount(), 1);
    EXPECT_EQ(Dots(dots).TextBoxHelper().GetControlCount(), 0) << "a histogram box goes to histograms only";
    for (TPlot1DFcsCoreForm *plot : {&source, &Hist(h2)}) {
        // On the source plot the original is told apart by its pointer; the second histogram has
        // just the pasted box.
        TImageCoreObject *pasted = nullptr;
        for (TImageCoreObject *c : plot->TextBoxHelper().Containers())
            if (c != box)
                pasted = c;
        ASSERT_NE(pasted, nullptr);
        // The paste keeps the copied position without an offset, so on the source plot the copy
        // lies exactly over the original.
        EXPECT_EQ(pasted->BoundsRect(), TRect::FromLTRB(50, 40, 150, 70));
        EXPECT_EQ(pasted->GetResizeMakerState(), cs_Selected);
        EXPECT_TRUE(pasted->IsVisible());
        EXPECT_EQ(BoxOf(pasted)->SourcePlainText(), QStringLiteral("copied"));
        EXPECT_EQ(BoxOf(pasted)->Plot(), plot);
        EXPECT_NE(pasted->GroupID, -1);
        EXPECT_NE(pasted->GroupID, 9) << "a new group from the plot's own manager";
    }
    EXPECT_EQ(source.TextBoxHelper().Containers().size(), 2);
    EXPECT_NE(source.TextBoxHelper().Containers().first()->GetInternalID(),
              source.TextBoxHelper().Containers().last()->GetInternalID());
    // Two plots received a box, yet the paste is one step, and the single undo below empties both
    // again.
    ASSERT_EQ(doc->GetUndoManager()->Count(), steps + 1) << "one paste step";
    doc->mniEditUndoClick();
    EXPECT_EQ(source.TextBoxHelper().GetControlCount(), 1);
    EXPECT_EQ(Hist(h2).TextBoxHelper().GetControlCount(), 0);

    // A 2D plot's box goes to the 2D plot alone.
    TImageCoreObject *dotBox = Dots(dots).createTextBox(TRect::FromLTRB(10, 10, 80, 30), false, nullptr);
    BoxOf(dotBox)->SetText(QStringLiteral("2D"));
    CopyObjects({dotBox});
    // A histogram is selected as well, so its unchanged count shows that the box of a 2D plot
    // passes it by.
    SelectOnly({h1, dots});
    doc->mniEditPasteClick();
    EXPECT_EQ(source.TextBoxHelper().GetControlCount(), 1);
    ASSERT_EQ(Dots(dots).TextBoxHelper().GetControlCount(), 2);
    for (TImageCoreObject *c : Dots(dots).TextBoxHelper().Containers()) {
        EXPECT_EQ(BoxOf(c)->SourcePlainText(), QStringLiteral("2D"));
        EXPECT_EQ(c->BoundsRect(), TRect::FromLTRB(10, 10, 80, 30));
        // This box was never given a group, unlike the one above, and its copy has none either: a
        // new group is made just for a box that was in one.
        EXPECT_EQ(c->GroupID, -1);
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST_F(PlacedTextBoxes, BoxesArePaintedOverTheChart)
{
    TOnSlideContainer *dots = DotPlot(20);
    TPlot2dFcsCoreForm &plot = Dots(dots);
    const TRect area = TRect::FromLTRB(60, 20, 240, 50);
    plot.UpdateContents();
    // The chart itself may have dark pixels in this area, so the box is judged by the increase and
    // not by the bare count.
    const int before = DarkPixels(plot, area);
    TImageCoreObject *box = plot.createTextBox(area, false, nullptr);
    BoxOf(box)->SetText(QStringLiteral("WWWWWWWW"));
    plot.UpdateContents();
    const int with = DarkPixels(plot, area);
    // The wide letters leave many dark pixels; the margin of 40 keeps a few stray ones from
    // passing as text.
    EXPECT_GT(with, before + 40);
    // Runs when the environment variable names a file: the plot is drawn with the box selected and
    // saved there for looking at. The checks do not need it.
    if (const char *shot = std::getenv("CQ_PLOTBOX_SHOT")) {
        box->SetResizeMakerState(cs_Selected);
        plot.UpdateContents();
        QPicture picture;
        plot.getMetafile(picture, nullptr);
        QImage image(plot.Width(), plot.Height(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPicture(0, 0, picture);
        // Painting has to be finished before the image is saved.
        painter.end();
        image.save(QString::fromLocal8Bit(shot));
    }
    // A hidden box paints nothing.
    box->SetVisible(false);
    plot.UpdateContents();
    // Must match exactly, so hiding the box has to remove its frame and background as well as its
    // text.
    EXPECT_EQ(DarkPixels(plot, area), before);
}

TEST_F(PlacedTextBoxes, PressOnABoxPicksItAndAPressElsewhereGoesToThePlot)
{
    TOnSlideContainer *hist = Histogram(20);
    TOnSlideContainer *dots = DotPlot(20);
    for (Tplotcoreform *plot : {static_cast<Tplotcoreform *>(&Hist(hist)), static_cast<Tplotcoreform *>(&Dots(dots))}) {
        SCOPED_TRACE(plot->ClassName().toStdString());
        const auto place = [&](const TRect &r) {
            return plot == &Hist(hist) ? Hist(hist).createTextBox(r, false, nullptr)
                                       : Dots(dots).createTextBox(r, false, nullptr);
        };
        // The boxes overlap from (100, 40) to (160, 60). That gives three kinds of points: (50,
        // 35) lies in the lower box alone, (190, 70) in the upper alone, and (120, 50) in both.
        TImageCoreObject *lower = place(TRect::FromLTRB(40, 30, 160, 60));
        TImageCoreObject *upper = place(TRect::FromLTRB(100, 40, 200, 80));
        ASSERT_EQ(plot->SelectedPlacedTextBox(), nullptr);
        // A right press beside both boxes picks nothing; on a box it picks that box alone
        // (for its pop-up menu).
        plot->ContaineeMouseDown(plot, Qt::RightButton, {}, 250, 150);
        EXPECT_EQ(plot->SelectedPlacedTextBox(), nullptr);
        plot->ContaineeMouseUp(plot, Qt::RightButton, {}, 250, 150);
        plot->ContaineeMouseDown(plot, Qt::RightButton, {}, 50, 35);
        EXPECT_EQ(plot->SelectedPlacedTextBox(), lower);
        plot->ContaineeMouseUp(plot, Qt::RightButton, {}, 50, 35);
        // A left press on an empty place drops the pick the right press made, so the clicks below
        // start with nothing selected.
        plot->ContaineeMouseDown(plot, Qt::LeftButton, {}, 250, 150);
        plot->ContaineeMouseUp(plot, Qt::LeftButton, {}, 250, 150);
        ASSERT_EQ(plot->SelectedPlacedTextBox(), nullptr);
        const auto click = [&](int x, int y) {
            plot->ContaineeMouseDown(plot, Qt::LeftButton, {}, x, y);
            plot->ContaineeMouseUp(plot, Qt::LeftButton, {}, x, y);
        };
        // Where the boxes overlap, the one painted on top (the first in the helper's order) is
        // picked; a box picked is painted on top from then on.
        const auto ownPoint = [&](TImageCoreObject *box) { return box == lower ? QPoint(50, 35) : QPoint(190, 70); };
        // Asks the helper which box is on top instead of relying on the order of creation.
        TImageCoreObject *top = plot->TextBoxHelper().Containers().first();
        TImageCoreObject *under = top == lower ? upper : lower;
        click(120, 50);
        EXPECT_EQ(plot->SelectedPlacedTextBox(), top);
        EXPECT_EQ(top->GetResizeMakerState(), cs_Selected);
        EXPECT_EQ(under->GetResizeMakerState(), cs_NotSelected);
        // Clicks where just the covered box lies. That picks it and moves it to the front, so the
        // second click at (120, 50) finds it and no longer the other.
        click(ownPoint(under).x(), ownPoint(under).y());
        EXPECT_EQ(plot->SelectedPlacedTextBox(), under);
        EXPECT_EQ(under->GetResizeMakerState(), cs_Selected);
        EXPECT_EQ(top->GetResizeMakerState(), cs_NotSelected);
        EXPECT_EQ(plot->TextBoxHelper().Containers().first(), under);
        click(120, 50);
        EXPECT_EQ(plot->SelectedPlacedTextBox(), under);
        // A box's edges belong to it.
        click(159, 59);
        EXPECT_EQ(plot->SelectedPlacedTextBox(), under);
        // The last pixel inside a box ending at (200, 80), while (40, 30) below is the first pixel
        // of the other. Left and top belong to a box; right and bottom are one past it.
        click(199, 79);
        EXPECT_EQ(plot->SelectedPlacedTextBox(), upper);
        click(40, 30);
        EXPECT_EQ(plot->SelectedPlacedTextBox(), lower);
        // A hidden box is not picked, and a press outside every box unselects them.
        upper->SetVisible(false);
        // This point lies in the upper box alone. With that box hidden the press meets nothing,
        // and the lower box picked before is unselected.
        plot->ContaineeMouseDown(plot, Qt::LeftButton, {}, 190, 70);
        plot->ContaineeMouseUp(plot, Qt::LeftButton, {}, 190, 70);
        EXPECT_EQ(plot->SelectedPlacedTextBox(), nullptr);
        EXPECT_EQ(upper->GetResizeMakerState(), cs_NotSelected);
        // Shown again so that the next press misses because of the edge and not because the box is
        // hidden.
        upper->SetVisible(true);
        plot->ContaineeMouseDown(plot, Qt::LeftButton, {}, 200, 80);
        plot->ContaineeMouseUp(plot, Qt::LeftButton, {}, 200, 80);
        EXPECT_EQ(plot->SelectedPlacedTextBox(), nullptr) << "the right and bottom edges lie outside";
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// Picks a box, edits it with a double-click, undoes that, deletes it, undoes that too, and finally
// repeats both actions with nothing picked. Each undo takes the count back to where it was, so
// edit and delete are both checked against steps + 1.
TEST_F(PlacedTextBoxes, DoubleClickEditsThePickedBoxAndDeleteRemovesItAsOneUndoableStep)
{
    TOnSlideContainer *hist = Histogram(20);
    TOnSlideContainer *dots = DotPlot(20);
    int edits = 0;
    // Stands in for the text editor: it counts the call, changes the text and returns true. The
    // runner is set on the class and not on one box, and it refers to a local counter, so it has
    // to be taken out again before the test ends.
    TRichEditCoreForm::SetEditorRunner([&edits](TRichEditCoreForm &box) {
        ++edits;
        box.SetText(QStringLiteral("edited"));
        return true;
    });
    for (Tplotcoreform *plot : {static_cast<Tplotcoreform *>(&Hist(hist)), static_cast<Tplotcoreform *>(&Dots(dots))}) {
        SCOPED_TRACE(plot->ClassName().toStdString());
        TImageCoreObject *box = plot == &Hist(hist)
                                    ? Hist(hist).createTextBox(TRect::FromLTRB(40, 30, 160, 60), false, nullptr)
                                    : Dots(dots).createTextBox(TRect::FromLTRB(40, 30, 160, 60), false, nullptr);
        BoxOf(box)->SetText(QStringLiteral("before"));
        const int32_t id = box->GetInternalID();
        TUndoManager &undo = *doc->GetUndoManager();
        const int steps = undo.Count();

        // The double-click call carries no position and acts on the picked box, so a press has to
        // come first.
        plot->ContaineeMouseDown(plot, Qt::LeftButton, {}, 60, 40);
        plot->ContaineeMouseUp(plot, Qt::LeftButton, {}, 60, 40);
        // The counter runs on across both plots, so each pass measures from its own start.
        const int before = edits;
        plot->ContaineeDblClick();
        EXPECT_EQ(edits, before + 1);
        EXPECT_EQ(BoxOf(box)->SourcePlainText(), QStringLiteral("edited"));
        ASSERT_EQ(undo.Count(), steps + 1);
        EXPECT_EQ(undo.GetUndoCaption(), QStringLiteral("Text Change"));
        doc->mniEditUndoClick();
        EXPECT_EQ(BoxOf(box)->SourcePlainText(), QStringLiteral("before"));

        // Delete with the box picked removes it alone; undo puts it back in its place.
        plot->ContaineeKeyDown(vk_Delete, {}, nullptr);
        EXPECT_EQ(plot->TextBoxHelper().GetControlCount(), 0);
        ASSERT_EQ(undo.Count(), steps + 1);
        doc->mniEditUndoClick();
        ASSERT_EQ(plot->TextBoxHelper().GetControlCount(), 1);
        // Fetched again from the plot, because the pointer from before the delete cannot be relied
        // on; the identifier shows that it is the same box.
        TImageCoreObject *back = plot->TextBoxHelper().Containers().first();
        EXPECT_EQ(back->GetInternalID(), id);
        EXPECT_EQ(back->BoundsRect(), TRect::FromLTRB(40, 30, 160, 60));
        EXPECT_EQ(BoxOf(back)->SourcePlainText(), QStringLiteral("before"));
        EXPECT_EQ(BoxOf(back)->Plot(), plot) << "the box brought back shows the plot's values";

        // With no box picked, Delete leaves the boxes alone and a double-click is the plot's.
        plot->ContaineeMouseDown(plot, Qt::LeftButton, {}, 250, 150);
        plot->ContaineeMouseUp(plot, Qt::LeftButton, {}, 250, 150);
        ASSERT_EQ(plot->SelectedPlacedTextBox(), nullptr);
        plot->ContaineeKeyDown(vk_Delete, {}, nullptr);
        EXPECT_EQ(plot->TextBoxHelper().GetControlCount(), 1);
        // With nothing picked the call returns false, and the edit counter shows that the editor
        // was not run.
        EXPECT_FALSE(plot->EditSelectedPlacedTextBox());
        EXPECT_EQ(edits, before + 1);
    }
    TRichEditCoreForm::SetEditorRunner({});
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST_F(PlacedTextBoxes, APressOnABoxOverTheAxisTitleOpensNoPickList)
{
    TPlot1DFcsCoreForm &plot = Hist(Histogram(20));
    plot.UpdateContents();
    QPicture picture;
    plot.getMetafile(picture, nullptr);
    const TRect chart = plot.GetChartRect();
    // Halfway along the chart's lower edge and 12 pixels below it; the assertion that follows
    // makes sure this really hits the title of axis 1. The chart rectangle is read after the plot
    // has been drawn once.
    const QPoint press((chart.Left + chart.Right) / 2, chart.Bottom + 12);
    ASSERT_EQ(plot.HitAxisTitle(TPoint{press.x(), press.y()}), 1);
    TImageCoreObject *box = plot.createTextBox(
        TRect::FromLTRB(press.x() - 20, press.y() - 5, press.x() + 20, press.y() + 5), false, nullptr);
    // The box covers 20 pixels to each side of the point and 5 above and below it, and it takes
    // the press before the axis title does.
    plot.ContaineeMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, press.x(), press.y());
    EXPECT_EQ(plot.SelectedPlacedTextBox(), box);
    EXPECT_FALSE(plot.PickList().Shown);
    plot.ContaineeMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, press.x(), press.y());
    // Without the box there, the press is the plot's again.
    box->SetVisible(false);
    plot.ContaineeMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, press.x(), press.y());
    EXPECT_EQ(plot.SelectedPlacedTextBox(), nullptr);
    EXPECT_TRUE(plot.PickList().Shown);
    plot.ContaineeMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, 5, 5);
}

namespace
{
// Goes through the input interface; a plot that did not implement it would raise std::bad_cast
// here and not skip the move silently.
void MouseMove(Tplotcoreform &plot, Qt::KeyboardModifiers keys, int x, int y)
{
    dynamic_cast<IInPlaceInput &>(plot).ContaineeMouseMove(keys, x, y);
}

// A press, a move and a release of the left button on the plot.
void Drag(Tplotcoreform &plot, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {})
{
    // Moves by way of the midpoint, so the plot sees a drag under way before the end point: from
    // (220, 115) to (210, 105) it passes (215, 110). The same modifier keys go with all four
    // events.
    plot.ContaineeMouseDown(&plot, Qt::LeftButton, keys, from.x(), from.y());
    MouseMove(plot, keys, (from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
    MouseMove(plot, keys, to.x(), to.y());
    plot.ContaineeMouseUp(&plot, Qt::LeftButton, keys, to.x(), to.y());
}

// The centre of a selected box's handle (0 top-left ... 4 bottom-right ...), in plot pixels.
QPoint HandleCentre(const TImageCoreObject &box, int handle)
{
    // The handle rectangles are relative to the frame around the box, so the frame's corner is
    // added to get plot pixels.
    const TRect sizer = SizerBoundsAround(box.BoundsRect());
    const TRect h = SizerHandlesAround(box.BoundsRect())[size_t(handle)].Rect;
    return {sizer.Left + (h.Left + h.Right) / 2, sizer.Top + (h.Top + h.Bottom) / 2};
}
} // namespace

// Moves a box, resizes it, moves two together, and then undoes the three steps one by one,
// checking the rectangles at each stage. The later numbers build on where the earlier drags left
// the boxes.
TEST_F(PlacedTextBoxes, DraggingABoxMovesItAndAHandleResizesItEachAsOneUndoableStep)
{
    TOnSlideContainer *hist = Histogram(20);
    TOnSlideContainer *dots = DotPlot(20);
    TUndoManager &undo = *doc->GetUndoManager();
    for (Tplotcoreform *plot : {static_cast<Tplotcoreform *>(&Hist(hist)), static_cast<Tplotcoreform *>(&Dots(dots))}) {
        SCOPED_TRACE(plot->ClassName().toStdString());
        const TRect start = TRect::FromLTRB(40, 30, 160, 60);
        TImageCoreObject *box = plot->CreatePlacedTextBox(start, false, nullptr);
        TImageCoreObject *other = plot->CreatePlacedTextBox(TRect::FromLTRB(200, 100, 260, 130), false, nullptr);
        // Counted after both boxes are placed, so just the drags are measured.
        const int steps = undo.Count();

        // The outline follows the drag; the box moves at the release, as one "move".
        plot->ContaineeMouseDown(plot, Qt::LeftButton, {}, 60, 40);
        MouseMove(*plot, {}, 90, 60);
        EXPECT_TRUE(box->GetResizeMaker()->Outline().Visible());
        EXPECT_EQ(box->BoundsRect(), start) << "nothing moves before the release";
        plot->ContaineeMouseUp(plot, Qt::LeftButton, {}, 90, 60);
        // The pointer went from (60, 40) to (90, 60), which is 30 right and 20 down: 40 becomes
        // 70, 30 becomes 50, 160 becomes 190 and 60 becomes 80.
        EXPECT_EQ(box->BoundsRect(), TRect::FromLTRB(70, 50, 190, 80));
        EXPECT_FALSE(box->GetResizeMaker()->Outline().Visible());
        EXPECT_EQ(other->BoundsRect(), TRect::FromLTRB(200, 100, 260, 130)) << "an unselected box stays";
        ASSERT_EQ(undo.Count(), steps + 1);
        EXPECT_EQ(undo.GetUndoCaption(), QStringLiteral("move"));
        EXPECT_EQ(box->GetResizeMakerState(), cs_Selected);

        // The bottom-right handle resizes the box.
        const QPoint corner = HandleCentre(*box, 4);
        // The expected corner is the release point itself and not the old corner plus 30 and 15,
        // because the centre of the handle need not lie exactly on the box's edge.
        Drag(*plot, corner, corner + QPoint(30, 15));
        // The dragged edges follow the pointer.
        EXPECT_EQ(box->BoundsRect(), TRect::FromLTRB(70, 50, corner.x() + 30, corner.y() + 15));
        ASSERT_EQ(undo.Count(), steps + 2);
        EXPECT_EQ(undo.GetUndoCaption(), QStringLiteral("Resize"));

        // A click without a move changes nothing; Shift adds the other box and a drag moves both.
        const TRect resized = box->BoundsRect();
        // Press and release at one point inside the box: no move, so neither the rectangle nor the
        // undo count may change.
        plot->ContaineeMouseDown(plot, Qt::LeftButton, {}, 100, 60);
        plot->ContaineeMouseUp(plot, Qt::LeftButton, {}, 100, 60);
        EXPECT_EQ(box->BoundsRect(), resized);
        EXPECT_EQ(undo.Count(), steps + 2);
        // Shift keeps the first box selected and adds the one under the pointer; a plain click
        // would have left one box picked.
        plot->ContaineeMouseDown(plot, Qt::LeftButton, Qt::ShiftModifier, 210, 110);
        plot->ContaineeMouseUp(plot, Qt::LeftButton, Qt::ShiftModifier, 210, 110);
        ASSERT_EQ(plot->SelectedPlacedTextBoxCount(), 2);
        // Starts on a box that is already selected, so the selection stays and both boxes move by
        // -10 in each direction, as a single step.
        Drag(*plot, QPoint(220, 115), QPoint(210, 105));
        EXPECT_EQ(other->BoundsRect(), TRect::FromLTRB(190, 90, 250, 120));
        EXPECT_EQ(box->BoundsRect(),
                  TRect::FromLTRB(resized.Left - 10, resized.Top - 10, resized.Right - 10, resized.Bottom - 10));
        EXPECT_EQ(undo.Count(), steps + 3);

        // Undo puts every step back, in order.
        doc->mniEditUndoClick();
        EXPECT_EQ(other->BoundsRect(), TRect::FromLTRB(200, 100, 260, 130));
        EXPECT_EQ(box->BoundsRect(), resized);
        // The first undo put back the joint move; this one takes back the resize, and the next one
        // the first drag.
        doc->mniEditUndoClick();
        EXPECT_EQ(box->BoundsRect(), TRect::FromLTRB(70, 50, 190, 80));
        doc->mniEditUndoClick();
        EXPECT_EQ(box->BoundsRect(), start);
        // The boxes moved by undo are where the plot paints them.
        EXPECT_GT(DarkPixels(*plot, TRect::FromLTRB(40, 30, 44, 60)), 0);
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// A press on an empty place starts a band. With the text box tool chosen it opens a new box;
// without it, it selects the boxes inside. The test goes from tool to Escape to selection, and the
// box made first is reused in the last part.
TEST_F(PlacedTextBoxes, TheTextBoxToolPullsOpenANewBoxAndABandBesideEverythingSelectsTheBoxesInside)
{
    TOnSlideContainer *hist = Histogram(20);
    TOnSlideContainer *dots = DotPlot(20);
    uint8_t tool = 1;
    int toolsGivenBack = 0;
    // The plot learns the chosen tool through this query, with 1 for the text box. The done
    // callback counts and sets the tool to 0, so the next press is no longer an insert unless the
    // test chooses the tool again.
    doc->SetInsertToolQuery([&tool] { return tool; });
    doc->SetInsertDoneCallback([&](QObject *) {
        ++toolsGivenBack;
        tool = 0;
    });
    TUndoManager &undo = *doc->GetUndoManager();
    for (Tplotcoreform *plot : {static_cast<Tplotcoreform *>(&Hist(hist)), static_cast<Tplotcoreform *>(&Dots(dots))}) {
        SCOPED_TRACE(plot->ClassName().toStdString());
        tool = 1;
        toolsGivenBack = 0;
        const int steps = undo.Count();
        // A band pulled from right to left is the same rectangle.
        plot->ContaineeMouseDown(plot, Qt::LeftButton, {}, 150, 80);
        EXPECT_EQ(plot->PlotBand(), Tplotcoreform::TPlotBand::TextBox);
        MouseMove(*plot, {}, 100, 50);
        // The press was at (150, 80) and the pointer has moved up and left, yet the rectangle has
        // its smaller values at left and top.
        EXPECT_EQ(plot->PlotBandRect(), TRect::FromLTRB(100, 50, 150, 80));
        MouseMove(*plot, {}, 40, 30);
        plot->ContaineeMouseUp(plot, Qt::LeftButton, {}, 40, 30);
        EXPECT_EQ(plot->PlotBand(), Tplotcoreform::TPlotBand::None);
        ASSERT_EQ(plot->TextBoxHelper().GetControlCount(), 1);
        TImageCoreObject *made = plot->TextBoxHelper().Containers().first();
        EXPECT_EQ(made->BoundsRect(), TRect::FromLTRB(40, 30, 150, 80));
        EXPECT_EQ(made->GetResizeMakerState(), cs_Selected);
        EXPECT_EQ(toolsGivenBack, 1);
        ASSERT_EQ(undo.Count(), steps + 1);
        EXPECT_EQ(undo.GetUndoCaption(), QStringLiteral("Insert Object on Plot"));

        // Escape drops a band: no box, and the tool is given back all the same.
        tool = 1;
        plot->ContaineeMouseDown(plot, Qt::LeftButton, {}, 200, 100);
        // The band ends here while the button is still down, so the release that follows must not
        // make a box.
        plot->ContaineeKeyDown(vk_Escape, {}, nullptr);
        EXPECT_EQ(plot->PlotBand(), Tplotcoreform::TPlotBand::None);
        plot->ContaineeMouseUp(plot, Qt::LeftButton, {}, 250, 140);
        EXPECT_EQ(plot->TextBoxHelper().GetControlCount(), 1);
        EXPECT_EQ(toolsGivenBack, 2);

        // Without the tool, a band from an empty place selects the boxes wholly inside it.
        TImageCoreObject *second = plot->CreatePlacedTextBox(TRect::FromLTRB(170, 40, 230, 70), false, nullptr);
        // Starts at 240, beyond the band's right edge of 235, while the other two boxes end at 150
        // and 230. Both new boxes are placed without an undo item and so add no step, which the
        // last count relies on.
        TImageCoreObject *outside = plot->CreatePlacedTextBox(TRect::FromLTRB(240, 40, 290, 70), false, nullptr);
        // The box from the tool is still selected. This click clears it, so that its selection
        // below can come from the band alone.
        plot->ContaineeMouseDown(plot, Qt::LeftButton, {}, 250, 150);
        plot->ContaineeMouseUp(plot, Qt::LeftButton, {}, 250, 150);
        ASSERT_EQ(plot->SelectedPlacedTextBoxCount(), 0);
        // The tool is 0 by now, and (30, 20) lies outside every box, so the press starts a
        // selection band and neither an insert nor a drag.
        plot->ContaineeMouseDown(plot, Qt::LeftButton, {}, 30, 20);
        EXPECT_EQ(plot->PlotBand(), Tplotcoreform::TPlotBand::Selection);
        MouseMove(*plot, {}, 235, 90);
        plot->ContaineeMouseUp(plot, Qt::LeftButton, {}, 235, 90);
        EXPECT_EQ(made->GetResizeMakerState(), cs_Selected);
        EXPECT_EQ(second->GetResizeMakerState(), cs_Selected);
        EXPECT_EQ(outside->GetResizeMakerState(), cs_NotSelected);
        EXPECT_EQ(plot->GetSelectedObjectsText(), QStringLiteral("objects"));
        EXPECT_EQ(undo.Count(), steps + 1) << "selecting records nothing";
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// What the right press hits decides which menu the plot gives: on a box the two box entries,
// elsewhere the plot's own menu. A third press is followed by removing the box before the menu is
// asked for.
TEST_F(PlacedTextBoxes, ARightPressOnABoxOpensItsOwnMenu)
{
    TOnSlideContainer *hist = Histogram(20);
    TOnSlideContainer *dots = DotPlot(20);
    int edits = 0;
    TRichEditCoreForm::SetEditorRunner([&edits](TRichEditCoreForm &box) {
        ++edits;
        box.SetText(QStringLiteral("from the menu"));
        return true;
    });
    for (Tplotcoreform *plot : {static_cast<Tplotcoreform *>(&Hist(hist)), static_cast<Tplotcoreform *>(&Dots(dots))}) {
        SCOPED_TRACE(plot->ClassName().toStdString());
        auto *menus = dynamic_cast<IPopupMenuSource *>(plot);
        ASSERT_NE(menus, nullptr);
        TImageCoreObject *box = plot->CreatePlacedTextBox(TRect::FromLTRB(40, 30, 160, 60), false, nullptr);
        // The menu call takes no position, so the press has to come before it.
        plot->ContaineeMouseDown(plot, Qt::RightButton, {}, 50, 40);
        plot->ContaineeMouseUp(plot, Qt::RightButton, {}, 50, 40);
        const TPopupMenu menu = menus->PopupMenu();
        // Asserted, because the entries are read by index in the lines below.
        ASSERT_EQ(menu.size(), 2);
        EXPECT_EQ(menu[0].caption, QStringLiteral("Edit Text"));
        EXPECT_EQ(menu[1].caption, QStringLiteral("Format"));
        menu[0].handler();
        EXPECT_EQ(BoxOf(box)->SourcePlainText(), QStringLiteral("from the menu"));
        EXPECT_EQ(doc->GetUndoManager()->GetUndoCaption(), QStringLiteral("Text Change"));

        // A right press beside the box gives the plot's own menu again.
        plot->ContaineeMouseDown(plot, Qt::RightButton, {}, 250, 150);
        EXPECT_NE(FindPopupEntry(menus->PopupMenu(), QStringLiteral("Add Text Box")), nullptr);
        // A box gone since the press gives no menu of its own.
        plot->ContaineeMouseDown(plot, Qt::RightButton, {}, 50, 40);
        // Takes the box away between the press and the menu, so the plot has to notice that the
        // box it was pressed on is gone and fall back to its own menu.
        plot->TextBoxHelper().RemoveControlByID(box->GetInternalID(), nullptr);
        EXPECT_NE(FindPopupEntry(menus->PopupMenu(), QStringLiteral("Add Text Box")), nullptr);
    }
    // One edit for each of the two plots; the later menus are just inspected and not run.
    EXPECT_EQ(edits, 2);
    TRichEditCoreForm::SetEditorRunner({});
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST_F(PlacedTextBoxes, BoxesKeepTheirPlaceInThePlottingRectangleWhenThePlotIsResized)
{
    TOnSlideContainer *hist = Histogram(20);
    TOnSlideContainer *dots = DotPlot(20);
    for (TOnSlideContainer *container : {hist, dots}) {
        auto &plot = *dynamic_cast<Tplotcoreform *>(container->Containee());
        SCOPED_TRACE(plot.ClassName().toStdString());
        QPicture picture;
        // Drawing sets the chart rectangle, so the plot is drawn before the rectangle is read,
        // here and after each change of size.
        plot.getMetafile(picture, nullptr);
        const TRect before = plot.GetChartRect();
        // In the middle of the plotting rectangle, a quarter of it wide.
        const TRect place = TRect::FromLTRB(before.Left + before.Width() / 4, before.Top + before.Height() / 4,
                                            before.Left + before.Width() / 2, before.Top + before.Height() / 2);
        TImageCoreObject *box = plot.CreatePlacedTextBox(place, false, nullptr);
        plot.getMetafile(picture, nullptr);
        EXPECT_EQ(box->BoundsRect(), place) << "drawing again moves nothing";

        // Grows by different amounts in the two directions, so width and height cannot be mixed up
        // unnoticed.
        TRect bigger = container->BoundsRect();
        bigger.Right += 300;
        bigger.Bottom += 200;
        container->SetBounds(bigger);
        plot.getMetafile(picture, nullptr);
        const TRect after = plot.GetChartRect();
        ASSERT_NE(after, before);
        const TRect now = box->BoundsRect();
        // The same fractions of the new rectangle.
        const auto along = [](int edge, int from, int length, int to, int newLength) {
            // Keeps an edge at the same fraction of the rectangle: edge 100 in one starting at 50
            // with length 200 lies at 0.25, which in length 500 from 50 gives 175. The cast keeps
            // the fraction from being cut off by integer division.
            return to + double(edge - from) / length * newLength;
        };
        // One pixel of tolerance, since the box has whole pixels and the computed place does not.
        // Each edge is measured from the left or top of the chart, including the right and bottom
        // ones.
        EXPECT_NEAR(now.Left, along(place.Left, before.Left, before.Width(), after.Left, after.Width()), 1.0);
        EXPECT_NEAR(now.Top, along(place.Top, before.Top, before.Height(), after.Top, after.Height()), 1.0);
        EXPECT_NEAR(now.Right, along(place.Right, before.Left, before.Width(), after.Left, after.Width()), 1.0);
        EXPECT_NEAR(now.Bottom, along(place.Bottom, before.Top, before.Height(), after.Top, after.Height()), 1.0);

        // And back: the box is where it was, to the pixel.
        bigger.Right -= 300;
        bigger.Bottom -= 200;
        // Back at the old size the match must be exact. Scaling the rounded rectangle again could
        // leave the box a pixel off.
        container->SetBounds(bigger);
        plot.getMetafile(picture, nullptr);
        EXPECT_EQ(plot.GetChartRect(), before);
        EXPECT_EQ(box->BoundsRect(), place);
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// Runs Select All, Copy, Cut, Delete and Undo while a plot is active in place, when they must
// reach the boxes on it and not the plot itself. Each pass ends with the container unselected, so
// the second plot starts alone.
TEST_F(PlacedTextBoxes, TheEditCommandsReachTheBoxesPickedOnAnActivePlot)
{
    TOnSlideContainer *hist = Histogram(20);
    TOnSlideContainer *dots = DotPlot(340);
    TUndoManager &undo = *doc->GetUndoManager();
    for (TOnSlideContainer *container : {hist, dots}) {
        auto &plot = *dynamic_cast<Tplotcoreform *>(container->Containee());
        SCOPED_TRACE(plot.ClassName().toStdString());
        doc->SetSelectionState(cs_NotSelected);
        // This state turns the edit commands to the plot's contents; in the plainly selected state
        // used at the end of the loop no box stays picked.
        container->SetResizeMakerState(cs_ActiveInPlace);
        TImageCoreObject *a = plot.CreatePlacedTextBox(TRect::FromLTRB(40, 30, 160, 60), false, nullptr);
        TImageCoreObject *b = plot.CreatePlacedTextBox(TRect::FromLTRB(40, 80, 160, 110), false, nullptr);
        BoxOf(a)->SetText(QStringLiteral("first"));
        BoxOf(b)->SetText(QStringLiteral("second"));
        // Noted while no box is picked; after the boxes are deleted the plot must give this text
        // again.
        const QString plotText = plot.GetSelectedObjectsText();

        // Select All picks every box; Copy puts them on the clipboard as boxes for plots.
        TLayoutEditCommands(*doc).mniEditSelectAllClick();
        EXPECT_EQ(plot.SelectedPlacedTextBoxCount(), 2);
        EXPECT_EQ(plot.GetSelectedObjectsText(), QStringLiteral("objects"));
        doc->mniEditCopyClick();
        const TClipboardPayload payload = DecodeClipboardPayload(
            QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(kObjectsMimeType)));
        const tStreamClassType box(ct_ImageCoreObject);
        EXPECT_EQ(payload.Elements, (TStreamClassTypeArr{box, box}));

        // Cut one picked box: it goes as one step, and undo brings it back.
        plot.ContaineeMouseDown(&plot, Qt::LeftButton, {}, 250, 150);
        // Ends a click beside the boxes that clears Select All, so the next click leaves just one
        // box picked for the cut.
        plot.ContaineeMouseUp(&plot, Qt::LeftButton, {}, 250, 150);
        plot.ContaineeMouseDown(&plot, Qt::LeftButton, {}, 50, 40);
        plot.ContaineeMouseUp(&plot, Qt::LeftButton, {}, 50, 40);
        ASSERT_EQ(plot.SelectedPlacedTextBoxCount(), 1);
        EXPECT_EQ(plot.GetSelectedObjectsText(), QStringLiteral("object"));
        const int steps = undo.Count();
        doc->mniEditCutClick();
        EXPECT_EQ(plot.TextBoxHelper().GetControlCount(), 1);
        EXPECT_EQ(undo.Count(), steps + 1);
        doc->mniEditUndoClick();
        EXPECT_EQ(plot.TextBoxHelper().GetControlCount(), 2);

        // Edit > Delete removes the picked boxes in one step.
        plot.SelectAllObjects();
        // Both boxes go in one step, and because the cut was undone before, the count is again one
        // above the same start.
        TLayoutEditCommands(*doc).mniEditDeleteClick();
        EXPECT_EQ(plot.TextBoxHelper().GetControlCount(), 0);
        EXPECT_EQ(undo.Count(), steps + 1);
        EXPECT_EQ(plot.GetSelectedObjectsText(), plotText);
        doc->mniEditUndoClick();
        EXPECT_EQ(plot.TextBoxHelper().GetControlCount(), 2);

        // Leaving in-place editing leaves no box picked.
        plot.SelectAllObjects();
        container->SetResizeMakerState(cs_Selected);
        EXPECT_EQ(plot.SelectedPlacedTextBoxCount(), 0);
        container->SetResizeMakerState(cs_NotSelected);
    }
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// Edits a box, deletes it and undoes twice. The first undo makes the box again, so the second one,
// for the text, has to find the new object and not the one it was recorded on. This is done once
// for a box on the page and once for a box on a plot.
TEST_F(PlacedTextBoxes, UndoOfATextChangeReachesABoxDeletedAndBroughtBack)
{
    TRichEditCoreForm::SetEditorRunner([](TRichEditCoreForm &box) {
        box.SetText(QStringLiteral("edited"));
        return true;
    });
    // A box on the page: deleting it frees it, and undo makes it again from its stream.
    TOnSlideContainer *pageBox = doc->openNewTextBoxForm(TRect::FromLTRB(20, 500, 220, 560),
                                                         doc->GetInternalIdManager()->NextID(), nullptr, &options);
    ASSERT_NE(pageBox, nullptr);
    dynamic_cast<TRichEditCoreForm *>(pageBox->Containee())->SetText(QStringLiteral("before"));
    // Kept because the container pointer is no longer usable once the page box is deleted; from
    // then on the box is looked up by this number.
    const int32_t pageBoxID = pageBox->GetInternalID();
    // A box on a plot.
    TPlot1DFcsCoreForm &plot = Hist(Histogram(20));
    TImageCoreObject *plotBox = plot.createTextBox(TRect::FromLTRB(40, 30, 160, 60), false, nullptr);
    BoxOf(plotBox)->SetText(QStringLiteral("before"));

    // Looks the box up afresh on each call, since undo may have put a new object in its place. A
    // page box that is missing gives an empty string, which fails the comparison instead of
    // following a null pointer.
    const auto text = [&](bool onPage) {
        if (onPage) {
            TImageCoreObject *c = doc->GetObjectById(pageBoxID);
            return c ? dynamic_cast<TRichEditCoreForm *>(c->Containee())->SourcePlainText() : QString();
        }
        return BoxOf(plot.TextBoxHelper().Containers().first())->SourcePlainText();
    };
    for (bool onPage : {true, false}) {
        SCOPED_TRACE(onPage ? "on the page" : "on a plot");
        if (onPage) {
            // Runs the editor set above and leaves a "Text Change" step, so the delete that
            // follows is the later of the two steps.
            dynamic_cast<TRichEditCoreForm *>(pageBox->Containee())->EditText();
            SelectOnly({pageBox});
            TLayoutEditCommands(*doc).mniEditDeleteClick();
            EXPECT_EQ(doc->GetObjectById(pageBoxID), nullptr);
        } else {
            BoxOf(plotBox)->EditText();
            // Delete on a plot acts on the picked box, and editing it directly did not go through
            // a press, so it is picked here first.
            plot.ContaineeMouseDown(&plot, Qt::LeftButton, {}, 50, 40);
            plot.ContaineeMouseUp(&plot, Qt::LeftButton, {}, 50, 40);
            plot.ContaineeKeyDown(vk_Delete, {}, nullptr);
            EXPECT_EQ(plot.TextBoxHelper().GetControlCount(), 0);
        }
        doc->mniEditUndoClick();
        // The box comes back with the text it had when it was deleted. Just the next undo, of the
        // text change, returns it to "before".
        EXPECT_EQ(text(onPage), QStringLiteral("edited"));
        ASSERT_EQ(doc->GetUndoManager()->GetUndoCaption(), QStringLiteral("Text Change"));
        doc->mniEditUndoClick();
        EXPECT_EQ(text(onPage), QStringLiteral("before"));
    }
    TRichEditCoreForm::SetEditorRunner({});
    EXPECT_TRUE(notifier.messages.isEmpty());
}
