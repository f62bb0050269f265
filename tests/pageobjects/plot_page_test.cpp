// Plots on a page: made by the class factory under their codes, given a dropped data file as
// the layout's drop road gives it, drawn by their page containers, and carried through the
// object list stream (clipboard, duplicates) into new plots.

#include "plot_fixture.h"

#include "document/class_factory.h"
#include "document/object_list_stream.h"
#include "document/on_slide_container.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/plot_files.h"
#include "support/fake_surface.h"

#include <QBuffer>
#include <QPainter>

namespace {

class PlotsOnAPage : public PlotFixture
{
protected:
    PlotsOnAPage()
    {
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
    }

    // A page container holding a new object of the code, as the layout's factory places it.
    std::unique_ptr<TOnSlideContainer> Place(uint8_t code, int32_t id, const TRect &bounds)
    {
        auto container = std::make_unique<TOnSlideContainer>(&surface);
        container->SetClassFactory(&factory);
        container->SetNewChild(&layout);
        std::unique_ptr<IStreamAble> object = factory.CreateObject(code, {&layout, &surface});
        auto *plot = dynamic_cast<Tcoreform *>(object.get());
        EXPECT_TRUE(plot);
        plot->SetInternalID(id);
        plot->SetUserOptions(&user);
        plot->SetBounds(bounds);
        container->SetBounds(bounds);
        container->SetContainee(std::move(object));
        surface.containers.append(container.get());
        layout.plots.insert(id, plot);
        return container;
    }

    static bool PaintsSomething(TImageCoreObject &container)
    {
        QPicture picture;
        container.getMetafile(picture, nullptr);
        QImage image(container.Width(), container.Height(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.drawPicture(0, 0, picture);
        }
        QImage white(image.size(), image.format());
        white.fill(Qt::white);
        return DifferentPixels(image, white, 0) > 2000;
    }

    tMyClassFactory factory;
    FakeSurface surface;
};

// A real file dropped on a page: a histogram and a dot plot of it, each drawn by its container.
TEST_F(PlotsOnAPage, ADroppedFileGivesAHistogramAndADotPlot)
{
    auto histogramBox = Place(ct_Plot1dFcs, 1, TRect::FromLTRB(10, 10, 410, 310));
    auto dotBox = Place(ct_Plot2dFcs, 2, TRect::FromLTRB(420, 10, 820, 310));
    auto &histogram = dynamic_cast<TPlot1DFcsCoreForm &>(*histogramBox->Containee());
    auto &dot = dynamic_cast<TPlot2dFcsCoreForm &>(*dotBox->Containee());
    histogram.SetplotOptionsBasic(user.PlotOptions);
    dot.SetplotOptionsBasic(user.PlotOptions);
    ApplyTwoDKindDefaults(dot, dt_Dot, &user);
    AddOverlay(histogram, Data1File(), 3);
    AddOverlay(dot, Data1File(), 1, 2);
    EXPECT_TRUE(PaintsSomething(*histogramBox));
    EXPECT_TRUE(PaintsSomething(*dotBox));
    EXPECT_EQ(histogramBox->Hint(), QStringLiteral("gml2_set1__data1.fcs"));
    AddOverlay(dot, ControlFile(), 1, 2);
    EXPECT_EQ(dotBox->Hint(), QStringLiteral("gml2_set1__data1.fcs\n\r060909.002"));

    // Copied through the object list stream, as the clipboard and duplicates carry them.
    QByteArray bytes;
    {
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        WriteObjectList(out, {histogramBox.get(), dotBox.get()}, factory);
    }
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    TObjectList copies = ReadObjectList(in, {&layout, &factory, &surface, {}});
    ASSERT_EQ(copies.size(), 2u);
    for (auto &copy : copies) {
        auto &container = dynamic_cast<TOnSlideContainer &>(*copy);
        auto *plot = dynamic_cast<IFcsChangeable *>(container.Containee());
        ASSERT_TRUE(plot);
        ASSERT_TRUE(plot->GetFirstFcs());
        EXPECT_EQ(plot->GetFirstFcs()->FileName, Data1File());
        container.SetVisible(true);
        EXPECT_TRUE(PaintsSomething(container));
    }
}

// File names in a hint are text, never markup.
TEST_F(PlotsOnAPage, HintsEscapeFileNames)
{
    EXPECT_EQ(HintFileName(QStringLiteral("/data/<b>tube<b> & co.fcs")),
              QStringLiteral("&lt;b&gt;tube&lt;b&gt; &amp; co.fcs"));
}

} // namespace
