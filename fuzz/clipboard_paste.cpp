// Fuzz target of the clipboard's paste: any bytes are taken as the payload of the layout's
// own clipboard type and pasted, as Edit > Paste does, into a layout with one page holding a
// histogram and a 2D plot of a small data file, both selected. The bytes must end in a paste
// or in an Exception of the program's own tree; a paste is undone again, so that every input
// meets the same layout.
//
// Seeds: CQ_FUZZ_WRITE_SEEDS=<folder> ./fuzz_clipboard_paste writes the payloads that copying
// the harness's layout gives: the histogram, the 2D plot, both plots, both plots grouped, and
// the whole page.

#include "document/class_factory.h"
#include "document/clipboard_payload.h"
#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "fuzz/support/app_leak_suppressions.h"
#include "fuzz/support/fuzz_entry.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fcs_fixture_builder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace
{
struct Harness
{
    Harness()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_clipboard_paste";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        options.SetDefaults();
        document = std::make_unique<tnewchild>(&factory);
        document->SetUserOptions(&options);
        std::vector<std::vector<double>> events;
        for (int i = 0; i < 64; ++i)
            events.push_back({double((i * 37) % 1024), double((i * 91) % 1024)});
        const QString path = FcsFixtureBuilder()
                                 .Parameter(16, "1024", "4,1")
                                 .Parameter(16, "1024", "0,0")
                                 .Events(events)
                                 .WriteTo(QDir(folder.path()).filePath(QStringLiteral("cells.fcs")));
        Tfcs *file = document->FcsFiles().OpenFcs(path, 0);
        if (!file)
            qFatal("the fixture file does not open");
        TOnSlideContainer *hist =
            document->insert1DPlot(TRect::FromLTRB(20, 20, 220, 180), {-1, -1}, *file, nullptr);
        TOnSlideContainer *dots =
            document->insert2DPlot(dt_Dot, TRect::FromLTRB(240, 20, 440, 180), *file, {-1, -1}, nullptr);
        if (!hist || !dots)
            qFatal("the fixture plots were not made");
        histogram = hist;
        plot2D = dots;
        SelectBoth();
    }

    void SelectBoth()
    {
        document->SetSelectionState(cs_NotSelected);
        histogram->SetResizeMakerState(cs_Selected);
        plot2D->SetResizeMakerState(cs_Selected);
    }

    TOnSlideContainer *histogram = nullptr;
    TOnSlideContainer *plot2D = nullptr;

    std::unique_ptr<QGuiApplication> app;
    QTemporaryDir folder;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<tnewchild> document;
};

Harness &TheHarness()
{
    static Harness harness;
    return harness;
}

// The payload of a copy of the current selection, or of page 0.
QByteArray CopiedPayload(Harness &h, bool page)
{
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::ReadWrite);
    QString description;
    TStreamClassTypeArr classTypes;
    if (page)
        h.document->CopyAndCutSlideToStream(0, buffer, nullptr, false, classTypes, description);
    else
        h.document->CopyAndCutToStream(buffer, description, nullptr, false, classTypes);
    return EncodeClipboardPayload(description, classTypes, stream);
}

void WriteSeeds(const QString &folder)
{
    Harness &h = TheHarness();
    QDir().mkpath(folder);
    const auto save = [&](const char *name, const QByteArray &payload) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(payload) != payload.size())
            qFatal("cannot write the seed %s", name);
    };
    h.document->SetSelectionState(cs_NotSelected);
    h.histogram->SetResizeMakerState(cs_Selected);
    save("histogram", CopiedPayload(h, false));
    h.document->SetSelectionState(cs_NotSelected);
    h.plot2D->SetResizeMakerState(cs_Selected);
    save("plot_2d", CopiedPayload(h, false));
    h.SelectBoth();
    save("both_plots", CopiedPayload(h, false));
    h.histogram->SetGroupID(7);
    h.plot2D->SetGroupID(7);
    save("grouped_plots", CopiedPayload(h, false));
    save("page", CopiedPayload(h, true));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PrepareFuzzTarget(WriteSeeds, [] { TheHarness(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Harness &h = TheHarness();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const size_t before = h.document->Containers().size();
    TundoCollection undo(QStringLiteral("paste"));
    try {
        h.document->PasteClipboardPayload(bytes, undo);
    } catch (const Exception &) {
    }
    // What completed is taken back, as Undo would.
    undo.Undo();
    if (h.document->Containers().size() != before)
        qFatal("an undone paste left containers behind");
    return 0;
}
