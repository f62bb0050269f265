// Fuzz target of the controls stream (the containers of one page or one plot in a layout
// file): read by a page's support helper and by a plot's, with the test fakes for every
// page-object code.
//
// Any bytes must end in a surface with its containers or an Exception of the program's own
// tree, and a failed read must leave the surface empty. A surface that reads is then used as
// the document would use it: everything is selected, aligned, distributed, nudged and placed
// from its page fractions (positions saturate, never overflow), and its containers are
// written again, and what was written must read again.
//
// Seeds: CQ_FUZZ_WRITE_SEEDS=<folder> ./fuzz_controls_stream writes the seeds of
// fuzz/corpus/controls_stream/ into the folder and exits.

#include "document/class_factory.h"
#include "document/controls_stream.h"
#include "document/on_slide_container.h"
#include "document/plot_support_helper.h"
#include "document/slide_support_helper.h"
#include "fuzz/support/fuzz_entry.h"
#include "tests/support/fake_helper_page.h"
#include "tests/support/fake_layout.h"
#include "tests/support/fake_page_object.h"
#include "tests/support/fake_surface.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace
{
// Larger containers are read and written but not shown on a plot nor resized from their
// fractions: drawing a picture of many million pixels says nothing more and only slows the
// fuzzer down.
constexpr int32_t kLargestResized = 512;
const TRect kArea = TRect::FromLTRB(0, 0, 800, 1000);

struct Harness
{
    Harness()
    {
        RegisterDocumentClasses(factory);
        RegisterFakePageObjects(factory);
        surface.horzScroll = 13;
        surface.vertScroll = 29;
    }
    FakeLayout layout;
    FakeSurface surface;
    tMyClassFactory factory;
};

Harness &TheHarness()
{
    static Harness harness;
    return harness;
}

// One page or one plot with its helper, fresh for every input.
struct Surface
{
    explicit Surface(Harness &h, bool onPlot) : plotObject(ct_Plot2dFcs)
    {
        page.surface = &h.surface;
        if (onPlot) {
            plotObject.SetBounds(TRect::FromLTRB(0, 0, 400, 300));
            helper = std::make_unique<TPlotSupportHelper>(&plotObject);
        } else {
            helper = std::make_unique<tSlideSupportHelper>(&page, page);
        }
        helper->SetLayoutWindow(&h.layout);
        helper->SetClassFactory(&h.factory);
        helper->fNeedsBoundingRect = [](TRect &rect) { rect = kArea; };
    }

    FakeHelperPage page;
    FakePageObject plotObject;
    std::unique_ptr<TBaseSupportHelper> helper;
};

QByteArray Write(TBaseSupportHelper &helper)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    helper.WriteControlsToStream(b);
    return bytes;
}

void Read(TBaseSupportHelper &helper, const QByteArray &bytes)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    helper.readcontrolsfromstream(b);
}

void Use(Surface &s, Harness &h, bool onPlot)
{
    TBaseSupportHelper &helper = *s.helper;
    helper.SetStateOfAll(3);
    helper.Align(2, 5, nullptr);
    helper.Align(5, 3, nullptr);
    helper.Nudge(0, 7, nullptr, 2);
    bool small = true;
    for (TImageCoreObject *container : helper.Containers()) {
        const TRect placed = container->GetPagePerc().MapOnto(kArea);
        small = small && placed.Width() <= kLargestResized && placed.Height() <= kLargestResized;
    }
    if (small)
        helper.resized();
    TRect bounds;
    helper.GetSelectionBounds(bounds);
    helper.SetStateOfAll(2);

    const QByteArray again = Write(helper);
    Surface reread(h, onPlot);
    try {
        Read(*reread.helper, again);
    } catch (const Exception &e) {
        // What was read must read again once written.
        qFatal("written containers do not read: %s", e.what());
    }
    if (reread.helper->GetControlCount() != helper.GetControlCount())
        std::abort();
}

// Whether every container of the stream is small enough to be shown (a plot shows the
// containers it adds); true also for a stream that does not read.
bool AllSmall(const QByteArray &bytes, Harness &h)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    try {
        for (const auto &container : ReadControlsStream(b, h.factory, {&h.layout, &h.surface}))
            if (container->Width() > kLargestResized || container->Height() > kLargestResized)
                return false;
    } catch (const Exception &) {
    }
    return true;
}

void Fuzz(const QByteArray &bytes, Harness &h, bool onPlot)
{
    if (onPlot && !AllSmall(bytes, h))
        return;
    Surface s(h, onPlot);
    try {
        Read(*s.helper, bytes);
    } catch (const Exception &) {
        if (s.helper->GetControlCount() != 0 || !s.page.owned.empty())
            std::abort();
        return;
    }
    Use(s, h, onPlot);
}

void WriteSeeds(const QString &folder)
{
    Harness &h = TheHarness();
    QDir().mkpath(folder);
    const auto save = [&](const char *name, const QByteArray &bytes) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    Surface emptyPage(h, false);
    save("empty", Write(*emptyPage.helper));

    Surface page(h, false);
    int32_t id = 1;
    for (const auto &[code, rect, group] : {std::tuple{uint8_t(ct_Plot1dFcs), TRect::FromLTRB(20, 30, 220, 180), -1},
                                            std::tuple{uint8_t(ct_Stats1D), TRect::FromLTRB(20, 200, 220, 260), 4},
                                            std::tuple{uint8_t(ct_picture), TRect::FromLTRB(240, 30, 400, 80), 4}}) {
        auto container = std::make_unique<TOnSlideContainer>(&h.surface);
        container->SetClassFactory(&h.factory);
        container->SetNewChild(&h.layout);
        auto object = std::make_unique<FakePageObject>(code);
        object->SetInternalID(id++);
        object->SetBounds(rect);
        container->SetContainee(std::move(object));
        container->GroupID = group;
        page.helper->addmycontrol(page.page.AdoptContainer(std::move(container)), TRect(), nullptr);
    }
    save("page", Write(*page.helper));

    Surface plot(h, true);
    auto *plotHelper = static_cast<TPlotSupportHelper *>(plot.helper.get());
    for (const TRect &rect : {TRect::FromLTRB(10, 10, 110, 40), TRect::FromLTRB(150, 200, 300, 260)}) {
        auto container = TImageCoreObject::CreateOnPlot(plotHelper, true);
        container->SetClassFactory(&h.factory);
        container->SetNewChild(&h.layout);
        auto object = std::make_unique<FakePageObject>(ct_Plot2DFcsRichCoreForm);
        object->SetInternalID(id++);
        object->SetBounds(rect);
        container->SetContainee(std::move(object));
        plotHelper->addmycontrol(std::move(container), TRect(), nullptr);
    }
    save("plot", Write(*plot.helper));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PrepareFuzzTarget(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Harness &h = TheHarness();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Fuzz(bytes, h, false);
    Fuzz(bytes, h, true);
    return 0;
}
