// Fuzz target of the text boxes' component streams: the data-file box and the two plot-bound
// boxes, with "RealRich", AllowPageTag, "fcsNames" and "fcsIds".
//
// The first byte chooses the class (modulo 3: data-file box, histogram box, 2D plot box) and,
// by its bit 4, whether the box is loaded as pasted; the rest is read as the box's component
// stream inside a headless layout that holds one data file and opens none. A stream that reads
// is then loaded as a layout loads it, its tokens evaluated (for the screen and for a page),
// drawn and written again. Exceptions of the program's own tree are expected; anything else,
// any sanitizer report and any input that runs for long (run with -timeout=1: the token pass
// must end) is a finding.
//
// Seeds: CQ_FUZZ_WRITE_SEEDS=<folder> ./fuzz_text_box_stream writes seeds of the three classes
// into the folder and exits.

#include "analysis/gates/gate_manager.h"
#include "analysis/statistics/stats_cache.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "fuzz/support/app_leak_suppressions.h"
#include "fuzz/support/fuzz_entry.h"
#include "pageobjects/fcs_rich_edit_core_form.h"
#include "pageobjects/plot_rich_core_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "tests/support/fake_layout.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPicture>
#include <QTextCursor>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Stands for a page being drawn.
class Page : public ITcoreformID
{
public:
    void SetInternalID(int32_t) override {}
    int32_t GetInternalID() const override { return 3; }
};

struct Harness
{
    Harness()
    {
        user.SetDefaults();
        layout.userOptions = &user;
        layout.gates = &gates;
        layout.fcsManager = &files;
        layout.stats = &stats;
        stats.SetOnLayout(&layout);
        auto fcs = std::make_unique<Tfcs>();
        fcs->SetKeywordValue(QStringLiteral("$FIL"), QStringLiteral("<FcsKeyword:1:$FIL> x"));
        fcs->FileName = QStringLiteral("/fuzz/one.fcs");
        TFCSitem &item = files.FcsItemCollection.Add();
        item.SetFcs(std::move(fcs));
        item.InternalID = files.InternalIDManager.NextID();
        item.RefCount = 1;
        TRichEditCoreForm::SetTokenErrorReporter([](const QString &) {});
    }

    FakeLayout layout;
    tgatemanager gates;
    TfcsManager files;
    TStatsItemManager stats;
    TUserOptions user;
    Page page;
};

Harness &TheHarness()
{
    FuzzApplication("fuzz_text_box_stream");
    static Harness harness;
    return harness;
}

std::unique_ptr<TRichEditCoreForm> Make(uint8_t kind, Harness &h)
{
    std::unique_ptr<TRichEditCoreForm> box;
    switch (kind % 3) {
    case 0:
        box = std::make_unique<TFcsRichEditCoreForm>();
        break;
    case 1:
        box = std::make_unique<TPlot1DFcsRichCoreForm>();
        break;
    default:
        box = std::make_unique<TPlot2DFcsRichCoreForm>();
        break;
    }
    box->SetNewChild(&h.layout);
    box->SetUserOptions(&h.user);
    box->updateIfInvisible = true;
    return box;
}

void Use(TRichEditCoreForm &box, Harness &h)
{
    box.SetBounds(TRect::FromLTRB(0, 0, 160, 90));
    box.UpdateContents();
    QPicture picture;
    box.getMetafile(picture, nullptr);
    box.getMetafile(picture, &h.page);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    box.SaveToStream(out);
}

void WriteSeeds(const QString &folder)
{
    Harness &h = TheHarness();
    QDir().mkpath(folder);
    const auto save = [&](const char *name, uint8_t kind, TRichEditCoreForm &box) {
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        box.SaveToStream(bytes);
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(1, char(kind)) + bytes.data());
    };
    std::unique_ptr<TRichEditCoreForm> box = Make(0, h);
    QTextCursor cursor(&box->SourceDocument());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("File <FcsKeyword:1:$FIL>, page <Page>, "), bold);
    cursor.insertText(QStringLiteral("<Date> <Time> <unknown < half"));
    tInternalIDList ids;
    ids.AddID(1);
    ids.AddID(77);
    static_cast<TFcsRichEditCoreForm &>(*box).SetFileIds(ids);
    save("data_file_box", 0, *box);
    std::unique_ptr<TRichEditCoreForm> histogram = Make(1, h);
    histogram->SetText(QStringLiteral("<Marker:1:Name:MarkerColor> <Overlay:1:Stat:-1:# Events>"));
    save("histogram_box", 1, *histogram);
    std::unique_ptr<TRichEditCoreForm> plot2D = Make(2, h);
    plot2D->SetText(QStringLiteral("R<Region:1:Number:Region Color> <Overlay:1:Stat:Quad:LR:# of Events:Overlay Color>%"));
    save("plot_2d_box", 2 | 16, *plot2D);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PrepareFuzzTarget(WriteSeeds, [] { TheHarness(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    Harness &h = TheHarness();
    std::unique_ptr<TRichEditCoreForm> box = Make(data[0], h);
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        box->BeginLoading();
        box->LoadFromStream(buffer);
        box->EndLoading(data[0] & 16);
        box->AfterLoading(data[0] & 16);
        Use(*box, h);
    } catch (const Exception &) {
    }
    return 0;
}
