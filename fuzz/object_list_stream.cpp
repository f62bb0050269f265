// Fuzz target of the object list stream (the clipboard, duplicates, the objects of layout
// files), read by a real layout document as a paste: page containers and plot containers
// holding any page object, markers, quadrants and regions. The page objects are the test
// fakes of each kind, one class per page-object code; the rest are the real classes.
//
// Any bytes must end in a list of objects or an Exception of the program's own tree. A list
// that reads is then used as the document would use it: its containers are shown (their
// pictures composed, for sizes a page can have) and the list is written again, and what was
// written must read again.
//
// Seeds: CQ_FUZZ_WRITE_SEEDS=<folder> ./fuzz_object_list_stream writes the seeds of
// fuzz/corpus/object_list_stream/ into the folder and exits.

#include "analysis/gates/gate.h"
#include "analysis/gates/marker.h"
#include "analysis/gates/quad.h"
#include "document/class_factory.h"
#include "document/layout_document.h"
#include "document/object_list_stream.h"
#include "document/on_slide_container.h"
#include "fuzz/support/fuzz_entry.h"
#include "tests/support/fake_page_roles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace
{
// Larger containers are read and written but not drawn: a picture of many million pixels
// says nothing more and only slows the fuzzer down.
constexpr int32_t kLargestDrawn = 512;

// A view scrolled away from the page's corner, so that pasted containers are placed with
// the scroll positions taken off.
class ScrolledView final : public ILayoutView
{
public:
    int32_t HorzScrollPos() const override { return 13; }
    int32_t VertScrollPos() const override { return 29; }
    TPoint ClientSize() const override { return {800, 600}; }
};

struct Harness
{
    Harness()
    {
        RegisterDocumentClasses(factory);
        RegisterRoleFakes(factory);
        document = std::make_unique<tnewchild>(&factory);
        document->SetView(&view);
        document->PlaceCurrentPage();
    }

    tMyClassFactory factory;
    ScrolledView view;
    std::unique_ptr<tnewchild> document;
};

Harness &TheHarness()
{
    static Harness harness;
    return harness;
}

QByteArray Write(const QList<IStreamAble *> &objects, Harness &h)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    h.document->WriteComponentsToStream(b, objects);
    return bytes;
}

TObjectList Read(const QByteArray &bytes, Harness &h)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return h.document->ReadComponentsFromStream(b);
}

void Use(const TObjectList &objects, Harness &h)
{
    QList<IStreamAble *> written;
    for (const auto &object : objects) {
        written.append(object.get());
        auto *container = dynamic_cast<TImageCoreObject *>(object.get());
        if (!container)
            continue;
        if (container->Width() <= kLargestDrawn && container->Height() <= kLargestDrawn) {
            container->SetVisible(true);
            QPicture picture;
            container->getMetafile(picture, nullptr);
        }
        container->ResetPercentages();
        container->UpdatePagePerc();
    }
    const QByteArray again = Write(written, h);
    try {
        const TObjectList reread = Read(again, h);
        if (reread.size() != objects.size())
            std::abort();
    } catch (const Exception &e) {
        // What was read must read again once written.
        qFatal("a written list does not read: %s", e.what());
    }
}

std::unique_ptr<TOnSlideContainer> PageContainer(Harness &h, uint8_t code, const TRect &bounds, int32_t id)
{
    auto container = std::make_unique<TOnSlideContainer>(h.document.get());
    container->SetClassFactory(&h.factory);
    container->SetNewChild(h.document.get());
    auto object = std::make_unique<FakePageObject>(code);
    object->SetInternalID(id);
    object->SetBounds(bounds);
    container->SetContainee(std::move(object));
    container->SetParentSlideID(1);
    return container;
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
    save("empty", Write({}, h));

    // A plot, its statistics table and a text box with a gradient background.
    auto plot = PageContainer(h, ct_Plot1dFcs, TRect::FromLTRB(20, 30, 220, 180), 1);
    auto table = PageContainer(h, ct_Stats1D, TRect::FromLTRB(20, 200, 220, 260), 2);
    auto text = PageContainer(h, ct_FcsRichEditCoreForm, TRect::FromLTRB(240, 30, 400, 80), 3);
    TContainerOptions options;
    options.Backround().Style = br_gradient;
    options.PercWidth = 80;
    text->SetContainerOptions(options);
    text->GroupID = 2;
    save("plot_table_text", Write({table.get(), plot.get(), text.get()}, h));

    // The parts of a plot: a marker, a quadrant, a region and a text box on the plot.
    Tmarkerv2 marker;
    marker.resolution = 256;
    marker.low = 10;
    marker.high = 100;
    marker.MarkerName = QStringLiteral("M1");
    Tquad quad;
    quad.LinkTo = 1;
    Tgate gate;
    gate.number = 3;
    gate.gatetype = gt_rectangle;
    gate.Points = {{10, 10}, {100, 120}};
    auto onPlot = std::make_unique<TImageCoreObject>(h.document.get());
    onPlot->SetClassFactory(&h.factory);
    onPlot->SetNewChild(h.document.get());
    onPlot->SetContainee(std::make_unique<FakePageObject>(ct_Plot1DFcsRichCoreForm));
    save("plot_parts", Write({&marker, &quad, &gate, onPlot.get()}, h));

    // One page container of each remaining page-object code.
    std::vector<std::unique_ptr<TOnSlideContainer>> each;
    QList<IStreamAble *> list;
    int32_t id = 10;
    for (uint8_t code : {2, 8, 9, 10, 13, 15, 1}) {
        each.push_back(PageContainer(h, code, TRect::FromLTRB(0, 0, 40 + code, 30), id++));
        list.append(each.back().get());
    }
    save("each_page_object", Write(list, h));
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
    TObjectList objects;
    try {
        objects = Read(bytes, h);
    } catch (const Exception &) {
        return 0;
    }
    Use(objects, h);
    return 0;
}
