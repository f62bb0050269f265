// Fuzz target of the clipboard's paste: any bytes are taken as the payload of the layout's
// own clipboard type and pasted, as Edit > Paste does, into a layout with one page holding a
// histogram and a 2D plot of a small data file, both selected. The bytes must end in a paste
// or in an Exception of the program's own tree; a paste is undone again, so that every input
// meets the same layout.
//
// Seeds: the payloads the clipboard tests copy (a histogram, three grouped plots, a region,
// a marker).

#include "document/class_factory.h"
#include "document/clipboard_payload.h"
#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fcs_fixture_builder.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>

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
        document->SetSelectionState(cs_NotSelected);
        hist->SetResizeMakerState(cs_Selected);
        dots->SetResizeMakerState(cs_Selected);
    }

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
} // namespace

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
