// Cut, copy, paste and duplicate of real plots and of their parts through the application's
// clipboard, and pastes of damaged clipboard contents.

#include "analysis/gates/gate.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/gates/marker.h"
#include "document/class_factory.h"
#include "document/clipboard_payload.h"
#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "foundation/stream_clip_container.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/streaming/persistent.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"
#include "real_layout_fixture.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
const QString kMime = QString::fromLatin1(kObjectsMimeType);

// Gives the tests plots on a real layout, a way to select them and a view of the raw clipboard
// content. The plots come from one data file and are built through the document itself, so the
// copy and paste commands meet the same objects as in the program.
class ClipboardOfALayout : public RealLayoutFixture
{
protected:
    ClipboardOfALayout() : RealLayoutFixture(300, "1024")
    {
        // The clipboard belongs to the whole application, so content left by an earlier test could
        // otherwise be pasted here.
        QGuiApplication::clipboard()->clear();
    }

    Tfcs *Open() { return doc->FcsFiles().OpenFcs(path, 0); }
    TOnSlideContainer *Histogram(int left)
    {
        // Histograms take the band from 20 to 180 and dot plots the one from 200 to 380, so one of
        // each fits at the same left edge without overlap.
        return doc->insert1DPlot(TRect::FromLTRB(left, 20, left + 200, 180), {-1, -1}, *Open(), nullptr);
    }
    TOnSlideContainer *DotPlot(int left)
    {
        return doc->insert2DPlot(dt_Dot, TRect::FromLTRB(left, 200, left + 200, 380), *Open(), {-1, -1}, nullptr);
    }
    void SelectOnly(std::initializer_list<TOnSlideContainer *> containers)
    {
        // Everything is deselected first, so the commands act on exactly the containers passed in.
        doc->SetSelectionState(cs_NotSelected);
        for (TOnSlideContainer *c : containers)
            c->SetResizeMakerState(cs_Selected);
    }
    std::vector<int32_t> Ids() const
    {
        // The ids keep the order of the containers, so comparing two such vectors also detects a
        // changed order.
        std::vector<int32_t> ids;
        for (const auto &c : doc->Containers())
            ids.push_back(c->GetInternalID());
        return ids;
    }
    QByteArray Payload() const
    {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        // Empty both when the clipboard has no data and when it holds other formats only. The data
        // object stays with the clipboard.
        return data ? data->data(kMime) : QByteArray();
    }
    // Puts objects of the document's own kinds (a gate, a marker) on the clipboard.
    void CopyObjects(const QList<IStreamAble *> &objects, const QString &desc)
    {
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        // Filled while the objects are written and then passed on, so the codes on the clipboard
        // describe what the stream holds.
        TStreamClassTypeArr codes;
        doc->WriteComponentsToStream(stream, objects, &codes);
        doc->CopyStreamToClipboard(stream, desc, codes);
    }

};

TEST_F(ClipboardOfALayout, CopyWithNothingSelectedLeavesTheClipboardAsItWas)
{
    Histogram(20);
    // Set after the plot is made, so only the copy command could replace it.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    doc->SetSelectionState(cs_NotSelected);
    doc->mniEditCopyClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(kMime));
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST_F(ClipboardOfALayout, CopiedPlotIsDescribedAndPastesAsANewObjectThatUndoRemoves)
{
    TOnSlideContainer *hist = Histogram(20);
    TOnSlideContainer *dots = DotPlot(20);
    ASSERT_TRUE(hist && dots);
    // With one kind selected the payload carries that kind's name; a mixed selection is called
    // "objects", as the group test shows.
    SelectOnly({hist});
    doc->mniEditCopyClick();
    ASSERT_FALSE(Payload().isEmpty());
    const TClipboardPayload payload = DecodeClipboardPayload(Payload());
    EXPECT_EQ(payload.Desc, QStringLiteral("1D Plot"));
    EXPECT_EQ(payload.Elements, TStreamClassTypeArr{tStreamClassType(ct_Plot1dFcs)});
    // The Edit menu offers it.
    const IBaseLayout::TEditMenuState menu = [&] {
        IBaseLayout::TEditMenuState s;
        // Paste has to be offered even with nothing selected, so the selection is cleared before
        // the menu state is read.
        doc->SetSelectionState(cs_NotSelected);
        doc->UpdateEditMenu(s);
        return s;
    }();
    EXPECT_TRUE(menu.Paste);
    EXPECT_EQ(menu.PasteCaption, QStringLiteral("Paste 1D Plot"));

    const std::vector<int32_t> before = Ids();
    doc->mniEditPasteClick();
    ASSERT_EQ(doc->Containers().size(), before.size() + 1);
    // A pasted container is appended, so it is the last one.
    TOnSlideContainer *pasted = doc->Containers().back().get();
    // The copy must get an id of its own, or lookups by id would confuse it with the original.
    EXPECT_EQ(std::count(before.begin(), before.end(), pasted->GetInternalID()), 0);
    auto *plot = dynamic_cast<TPlot1DFcsCoreForm *>(pasted->Containee());
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetOverlayCount(), 1);
    // The pasted object is the selection, and only it.
    EXPECT_EQ(pasted->GetResizeMakerState(), cs_Selected);
    EXPECT_NE(hist->GetResizeMakerState(), cs_Selected);
    EXPECT_EQ(doc->GetUndoManager()->GetUndoCaption(), QStringLiteral("paste"));
    doc->mniEditUndoClick();
    // One undo removes the pasted plot and leaves the original ids in their old order.
    EXPECT_EQ(Ids(), before);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.Texts().join('\n').toStdString();
}

TEST_F(ClipboardOfALayout, GroupedContainersPasteUnderOneNewSharedGroup)
{
    TOnSlideContainer *a = Histogram(20);
    TOnSlideContainer *b = DotPlot(20);
    TOnSlideContainer *c = Histogram(260);
    // Two containers share group 7 and the third is alone in group 9, so the paste has to keep the
    // pair together and the single one apart.
    a->SetGroupID(7);
    b->SetGroupID(7);
    c->SetGroupID(9);
    SelectOnly({a, b, c});
    doc->mniEditCopyClick();
    EXPECT_EQ(DecodeClipboardPayload(Payload()).Desc, QStringLiteral("objects"));
    doc->mniEditPasteClick();
    ASSERT_EQ(doc->Containers().size(), 6u);
    // The pasted dot plot shares its new group with exactly one pasted histogram.
    int32_t dotGroup = -1;
    QList<int32_t> histogramGroups;
    // The originals hold indexes 0 to 2, the pasted ones 3 to 5.
    for (size_t i = 3; i < 6; ++i) {
        TOnSlideContainer &pasted = *doc->Containers()[i];
        const int32_t g = pasted.GetGroupID();
        EXPECT_NE(g, -1);
        EXPECT_NE(g, 7);
        EXPECT_NE(g, 9);
        // The dot plot is recognised by its class code, so the test does not depend on the order
        // in which the three are pasted.
        if (pasted.Containee()->GetClassCode() == ct_Plot2dFcs)
            dotGroup = g;
        else
            histogramGroups.append(g);
    }
    ASSERT_EQ(histogramGroups.size(), 2);
    // One histogram belongs with the dot plot, as in the old group 7. The other comes from group 9
    // and must have a new group of its own, which the next line confirms.
    EXPECT_EQ(histogramGroups.count(dotGroup), 1);
    EXPECT_NE(histogramGroups[0], histogramGroups[1]);
    // All three pasted ones, and nothing else, are selected.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(doc->Containers()[i]->GetResizeMakerState() == cs_Selected, i >= 3) << i;
}

TEST_F(ClipboardOfALayout, RegionPastedIntoTwoDotPlotsGetsTwoGateNumbers)
{
    TOnSlideContainer *one = DotPlot(20);
    TOnSlideContainer *two = DotPlot(260);
    tgatemanager &gates = *doc->GetGateManager();
    gates.CreateRectangleGate(3, 1, 2, false, false, TRect::FromLTRB(10, 10, 100, 100), nullptr);
    ASSERT_NE(gates.FindGate(3), nullptr);
    // The gate itself goes on the clipboard, not a plot that shows it, so the paste has to find
    // its targets in the selection.
    CopyObjects({gates.FindGate(3)}, QStringLiteral("region"));
    const int countBefore = gates.GetGateCount();
    SelectOnly({one, two});
    doc->mniEditPasteClick();
    // Each of the two selected plots gets a gate of its own, and the original remains: with one
    // gate before, there would be three now.
    ASSERT_EQ(gates.GetGateCount(), countBefore + 2);
    auto *p1 = dynamic_cast<TPlot2dFcsCoreForm *>(one->Containee());
    auto *p2 = dynamic_cast<TPlot2dFcsCoreForm *>(two->Containee());
    ASSERT_TRUE(p1 && p2);
    ASSERT_EQ(p1->ShownGates().Count(), 1);
    ASSERT_EQ(p2->ShownGates().Count(), 1);
    // A shared number would tie the two plots to one gate, so that moving it in one would move it
    // in the other. Number 3 is still taken by the original.
    EXPECT_NE(p1->ShownGates().GetInt(0), p2->ShownGates().GetInt(0));
    EXPECT_NE(p1->ShownGates().GetInt(0), 3);
    doc->mniEditUndoClick();
    // A single undo takes back both gates.
    EXPECT_EQ(gates.GetGateCount(), countBefore);
}

TEST_F(ClipboardOfALayout, MarkerTakesTheHistogramsLowestFreeNumber)
{
    TOnSlideContainer *hist = Histogram(20);
    auto *plot = dynamic_cast<TPlot1DFcsCoreForm *>(hist->Containee());
    ASSERT_NE(plot, nullptr);
    Tmarkerv2 marker;
    marker.resolution = 1024;
    marker.low = 100;
    marker.high = 300;
    marker.SetNumber(5);
    plot->AddMarker(marker, nullptr);
    Tmarkerv2 copied;
    // The copy has the same limits but number 40, while number 5 stays in the plot, so the pasted
    // marker can be told from the one already there.
    copied.Assign(marker);
    copied.SetNumber(40);
    CopyObjects({&copied}, QStringLiteral("marker"));
    const int before = plot->MarkerList.Count();
    // The expected number is worked out before the paste by counting up from 1 until no marker is
    // found, so the test does not depend on which markers a new histogram has.
    int32_t lowestFree = 1;
    while (plot->FindMarker(lowestFree))
        ++lowestFree;
    // If 40 were the lowest free number, keeping it and renumbering would look the same.
    ASSERT_NE(lowestFree, 40);
    SelectOnly({hist});
    doc->mniEditPasteClick();
    ASSERT_EQ(plot->MarkerList.Count(), before + 1);
    // The number from the clipboard is not used, even though it is free in this histogram.
    EXPECT_EQ(plot->FindMarker(40), nullptr);
    ASSERT_NE(plot->FindMarker(lowestFree), nullptr);
    // Only the number changes; the limits 100 and 300 arrive as they were copied.
    EXPECT_EQ(plot->FindMarker(lowestFree)->low, 100);
    EXPECT_EQ(plot->FindMarker(lowestFree)->high, 300);
    doc->mniEditUndoClick();
    EXPECT_EQ(plot->MarkerList.Count(), before);
}

TEST_F(ClipboardOfALayout, CutPutsTheObjectOnTheClipboardAndUndoRestoresIt)
{
    TOnSlideContainer *hist = Histogram(20);
    DotPlot(20);
    const std::vector<int32_t> before = Ids();
    // Noted before the cut, because the container is looked up by id afterwards and the old
    // pointer is not used again.
    const int32_t cutId = hist->GetInternalID();
    SelectOnly({hist});
    doc->mniEditCutClick();
    ASSERT_EQ(doc->Containers().size(), 1u);
    EXPECT_EQ(doc->GetObjectById(cutId), nullptr);
    EXPECT_FALSE(Payload().isEmpty());
    EXPECT_EQ(doc->GetUndoManager()->GetUndoCaption(), QStringLiteral("cut"));
    doc->mniEditUndoClick();
    ASSERT_EQ(doc->Containers().size(), 2u);
    // The restored plot is found under its old id, so whatever refers to it by id finds it again.
    EXPECT_NE(doc->GetObjectById(cutId), nullptr);
}

TEST_F(ClipboardOfALayout, DuplicateLeavesTheClipboardUntouched)
{
    TOnSlideContainer *dots = DotPlot(20);
    // A duplicate that went through the clipboard would overwrite this text.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    SelectOnly({dots});
    doc->mniEditDupClick();
    EXPECT_EQ(doc->Containers().size(), 2u);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(doc->GetUndoManager()->GetUndoCaption(), QStringLiteral("duplicate"));
    doc->mniEditUndoClick();
    EXPECT_EQ(doc->Containers().size(), 1u);
}

// A clipboard payload built by hand: Desc, the element codes and the object stream.
QByteArray HandPayload(const TStreamClassTypeArr &codes, const QByteArray &stream)
{
    // The wrapping is valid whatever is passed in, so codes and stream can be made to contradict
    // each other and the paste still gets as far as the objects.
    return EncodeClipboardPayload(QStringLiteral("objects"), codes, stream);
}

TEST_F(ClipboardOfALayout, DamagedPayloadsShowThePasteMessageAndChangeNothing)
{
    TOnSlideContainer *hist = Histogram(20);
    SelectOnly({hist});
    doc->mniEditCopyClick();
    const QByteArray good = Payload();
    // The object stream without its wrapping, from which most of the damaged cases are made.
    const QByteArray goodStream = DecodeClipboardPayload(good).Stream;
    ASSERT_FALSE(goodStream.isEmpty());

    QByteArray random(600, '\0');
    // Looks random but is the same in every run: the first bytes are 17, 148 and 28.
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 131 + 17) % 251);
    QByteArray wrongClass = good;
    // Same length class name, another class.
    const int at = wrongClass.indexOf("tStreamClipContainer");
    ASSERT_GE(at, 0);
    // Both names have 20 characters, so the lengths stored around them still fit and only the
    // class name is wrong.
    wrongClass.replace(at, 20, "tStreamClipContainex");
    QByteArray lyingCount = goodStream;
    // The first byte becomes 64, while the stream still holds a single plot and the payload names
    // a single code.
    lyingCount[0] = char(0x40);
    QByteArray deep("TPF0");
    // None of the 3000 lists is ever closed, so the reader meets nesting without an end, followed
    // by the end of the data.
    for (int i = 0; i < 3000; ++i)
        deep.append(char(0x01)); // vaList opened again and again
    // The code matches the object here; only the second half of its data is gone.
    QByteArray truncated = goodStream.left(goodStream.size() / 2);

    // Each case spoils one layer: the wrapping, the codes, or the objects inside. All must end in
    // the same way, with one message and an unchanged document.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"random bytes", random},
        {"wrong class", wrongClass},
        {"element count that lies", HandPayload({tStreamClassType(ct_Plot1dFcs)}, lyingCount)},
        {"two codes for one element", HandPayload({tStreamClassType(3), tStreamClassType(3)}, goodStream)},
        {"code 0", HandPayload({tStreamClassType(0)}, goodStream)},
        {"code 17", HandPayload({tStreamClassType(17)}, goodStream)},
        {"page code among others", HandPayload({tStreamClassType(16), tStreamClassType(3)}, goodStream)},
        {"deep nesting", deep},
        {"truncated objects", HandPayload({tStreamClassType(ct_Plot1dFcs)}, truncated)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The clipboard takes ownership in setMimeData, so a new object is made for each case and
        // not deleted here.
        auto *data = new QMimeData;
        data->setData(kMime, c.bytes);
        QGuiApplication::clipboard()->setMimeData(data);
        // Emptied for each case, because exactly one message is expected below.
        notifier.messages.clear();
        const std::vector<int32_t> before = Ids();
        const int undoCount = doc->GetUndoManager()->Count();
        doc->mniEditPasteClick();
        EXPECT_EQ(Ids(), before);
        // A failed paste must not leave an entry behind, or the next undo would appear to do
        // nothing.
        EXPECT_EQ(doc->GetUndoManager()->Count(), undoCount);
        // An assertion, since the first message is read next. Only its beginning is compared, as
        // the rest depends on the kind of damage.
        ASSERT_EQ(notifier.messages.size(), 1);
        EXPECT_TRUE(notifier.messages[0].text.startsWith(
            QStringLiteral("Error occured while pasting the selected components from the clipboard. The error was ")))
            << notifier.messages[0].text.toStdString();
        // The slide is counted separately from the document's containers, so a half-built object
        // left on it would show. The one control is the histogram.
        EXPECT_EQ(doc->Slides().GetCurrentSlide()->GetControlCount(), 1);
    }
}

TEST_F(ClipboardOfALayout, CopyOrderPutsTablesLastAndDeleteOrderFirst)
{
    TOnSlideContainer *hist = Histogram(20);
    TOnSlideContainer *dots = DotPlot(20);
    // The list accepts any QObject, so both sorts have to cope with an entry that is not a
    // container.
    QObject plain;
    TContainerList list{hist, &plain, dots};
    tnewchild::SortForCopy(list);
    EXPECT_EQ(list, (TContainerList{hist, &plain, dots})); // no tables: the order stays
    // Without tables this sort has nothing to move either, and the order of the other entries must
    // survive it.
    tnewchild::SortForDelete(list);
    EXPECT_EQ(list, (TContainerList{hist, &plain, dots}));
}
} // namespace
