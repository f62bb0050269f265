// The layout document's object streams: 50 page containers (5 pages of 10), each holding a
// fake object that carries a 4 KB block of its own (about what a plot's options take),
// written with WriteComponentsToStream and read into a fresh document with
// ReadComponentsFromStream (the clipboard's road), and the same containers read one by one
// with ReadPageContainer onto their own pages (the layout file's road). Target: a round trip
// of 10 ms or less, 5,000 objects per second each way. The counter "objects/s" counts
// objects read or written.
#include <benchmark/benchmark.h>

#include "document/class_factory.h"
#include "document/layout_document.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "support/fake_page_object.h"

#include <QBuffer>
#include <QGuiApplication>

#include <memory>
#include <vector>

namespace
{
// Pages and containers per page multiply to the 50 objects that the rates count. The reading
// document in BM_ReadPageContainers is given the same number of pages, so each container finds its
// page.
constexpr int kPages = 5;
constexpr int kPerPage = 10;
constexpr int kObjects = kPages * kPerPage;

void EnsureApplication()
{
    // QGuiApplication keeps references to argc and argv, so they must live as long as it does. The
    // static pointer makes repeated calls harmless, and it stays null when an application already
    // exists.
    static int argc = 1;
    static char name[] = "bench_layout_streams";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// A page object with a 4 KB block of its own in its stream.
class OptionsCarrier : public FakePageObject
{
public:
    OptionsCarrier() : FakePageObject(ct_Plot2dFcs), options(4096, '\x5a') {}
    // One definition serves both directions: the base class's properties come first, then the
    // block, which the first lambda reads and the second writes. The length read back is whatever
    // the device delivers, not a fixed 4096.
    void DefineProperties(TFiler &filer) override
    {
        FakePageObject::DefineProperties(filer);
        filer.DefineBinaryProperty(
            QStringLiteral("Options"), [this](QIODevice &in) { options = in.readAll(); },
            [this](QIODevice &out) { out.write(options); }, true);
    }
    QByteArray options;
};

// Writing and reading documents use separate factories, and both must be set up here so that the
// reader can create the class the writer stored.
void RegisterCarrier(tMyClassFactory &factory)
{
    RegisterDocumentClasses(factory);
    factory.Register<OptionsCarrier>(ct_Plot2dFcs, QStringLiteral("TOptionsCarrier"),
                                     [](const tMyClassFactory &, const TObjectOwner &) {
                                         return std::make_unique<OptionsCarrier>();
                                     });
}

// The factory is declared before the document that points to it, so it is destroyed after it. The
// pointers in objects are not owned; they stay valid only while the document holds the containers.
struct Layout
{
    Layout()
    {
        RegisterCarrier(factory);
        document = std::make_unique<tnewchild>(&factory);
        // Starts at 1 because a new document already has its first page; four more make five.
        for (int p = 1; p < kPages; ++p)
            document->addnewslide(nullptr, nullptr, true);
        for (int p = 0; p < kPages; ++p) {
            tslide *page = document->Slides().getslide(p);
            for (int i = 0; i < kPerPage; ++i) {
                auto container = std::make_unique<TOnSlideContainer>(document.get());
                container->SetClassFactory(&factory);
                container->SetNewChild(document.get());
                auto object = std::make_unique<OptionsCarrier>();
                object->SetInternalID(document->GetInternalIdManager()->NextID());
                // Each box is 200 by 150, moved 30 right and 40 down from the one before: i = 0
                // gives 20,20 to 220,170 and i = 9 gives 290,380 to 490,530.
                object->SetBounds(TRect::FromLTRB(20 + 30 * i, 20 + 40 * i, 220 + 30 * i, 170 + 40 * i));
                container->SetContainee(std::move(object));
                // The move leaves container empty, so the remaining calls go through the returned
                // pointer. The page percentages are updated last, once bounds and page are both
                // set.
                TOnSlideContainer *held = document->AdoptContainer(std::move(container));
                held->SetParentSlide(page);
                held->UpdatePagePerc();
                objects.append(held);
            }
        }
    }
    QByteArray Write()
    {
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        document->WriteComponentsToStream(out, objects);
        return bytes;
    }

    tMyClassFactory factory;
    std::unique_ptr<tnewchild> document;
    QList<IStreamAble *> objects;
};

void BM_WriteComponents(benchmark::State &state)
{
    EnsureApplication();
    Layout layout;
    size_t bytes = 0;
    for (auto _ : state) {
        QByteArray written = layout.Write();
        bytes = size_t(written.size());
        benchmark::DoNotOptimize(written.data());
    }
    // The counter is multiplied by the iterations and divided by the time: 50 objects in 10 ms
    // give 5,000 per second.
    state.counters["objects/s"] = benchmark::Counter(double(kObjects), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_WriteComponents)->Unit(benchmark::kMillisecond);

void BM_ReadComponents(benchmark::State &state)
{
    EnsureApplication();
    Layout source;
    const QByteArray bytes = source.Write();
    tMyClassFactory factory;
    RegisterCarrier(factory);
    // One document serves all iterations, so its construction is not timed. It is declared after
    // the factory it points to and is destroyed before it.
    tnewchild fresh(&factory);
    for (auto _ : state) {
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        TObjectList read = fresh.ReadComponentsFromStream(in);
        if (read.size() != size_t(kObjects))
            state.SkipWithError("not every object was read");
        // The clock is stopped while the list is emptied, so the rate covers reading alone.
        state.PauseTiming();
        read.clear();
        state.ResumeTiming();
    }
    state.counters["objects/s"] = benchmark::Counter(double(kObjects), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadComponents)->Unit(benchmark::kMillisecond);

void BM_ReadPageContainers(benchmark::State &state)
{
    EnsureApplication();
    Layout source;
    std::vector<QByteArray> streams;
    // Each container is saved to a stream of its own, before timing starts, because
    // ReadPageContainer takes one container per stream.
    for (IStreamAble *object : source.objects) {
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        object->SaveToStream(out);
        streams.push_back(bytes);
    }
    tMyClassFactory factory;
    RegisterCarrier(factory);
    tnewchild fresh(&factory);
    for (int p = 1; p < kPages; ++p)
        fresh.addnewslide(nullptr, nullptr, true);
    for (auto _ : state) {
        std::vector<std::unique_ptr<TOnSlideContainer>> read;
        read.reserve(streams.size());
        for (const QByteArray &bytes : streams) {
            // The caller creates the empty container and ReadPageContainer fills it. The vector
            // keeps ownership, so the containers live until the clock is stopped and their
            // destruction is not counted.
            auto container = std::make_unique<TOnSlideContainer>(&fresh);
            QBuffer in;
            in.setData(bytes);
            in.open(QIODevice::ReadOnly);
            fresh.ReadPageContainer(*container, in, false);
            read.push_back(std::move(container));
        }
        state.PauseTiming();
        read.clear();
        state.ResumeTiming();
    }
    state.counters["objects/s"] = benchmark::Counter(double(kObjects), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadPageContainers)->Unit(benchmark::kMillisecond);
} // namespace
