// Fuzz target of the first-generation layout reader, opening into a headless layout document
// with the real page objects.
//
// The input is the archive's entries as records, so that mutations reach the reader instead
// of the archive container:
//   name     uint8 length, then that many bytes (Latin-1)
//   bytes    uint32 little-endian length, then the entry's bytes
//
// Whatever the input, reading must end in success or in one E_LayoutFile / stream error,
// never in a crash, and must create no file.
//
// Seeds: first-generation archives' entries written as records (CQ_FUZZ_WRITE_SEEDS=<folder>
// ./fuzz_layout_v1 writes a small one and exits).

#include "document/class_factory.h"
#include "document/export_data_info.h"
#include "document/layout_document.h"
#include "document/layout_file.h"
#include "document/layout_prompts.h"
#include "document/layout_v1.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/options/save_layout_options.h"
#include "fuzz/support/app_leak_suppressions.h"
#include "fuzz/support/fuzz_entry.h"
#include "pageobjects/layout_v1_content.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/notify/notifier.h"
#include "platform/streaming/component_stream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace
{
// One mebibyte, 1,048,576 bytes. An input of exactly this size still runs; one byte more is
// dropped before anything is built.
constexpr size_t kLargestInput = size_t(1) << 20;

// Swallows every message and answers No to every question, so a run never waits for a user. The
// harness installs it through its scope member, and each run also hands it to OpenV1 directly.
class SilentNotifier final : public INotifier
{
public:
    void Information(const QString &, const QString &) override {}
    void Warning(const QString &, const QString &) override {}
    void Error(const QString &, const QString &) override {}
    Answer Ask(const QString &, const QString &, TQuerySaveButtons) override { return Answer::No; }
};

// Declines every question: the boolean answers are false and the names are empty. The reference
// parameters are left untouched, so callers keep the values they passed in.
class NoPrompts final : public ILayoutPrompts
{
public:
    bool AskOpenDataFile(const QString &, QString &, int &) override { return false; }
    QString AskForDataFile(const QString &) override { return {}; }
    QString AskSaveDataFile(const QString &, const QString &) override { return {}; }
    bool AskDropPlots(const QString &, bool, TDropPlotOptions &) override { return false; }
    bool AskExportData(Tfcs &, const QList<int32_t> &, TExportDataInfo &) override { return false; }
    bool AskLayoutSaveName(QString &, tSaveLayoutOptions &, const QString &) override { return false; }
    void Beep() override {}
};

// State shared by all runs. Member order matters: notifier is declared before scope because scope
// is constructed from its address, and reverse destruction ends scope while the notifier still
// exists. Documents receive plain pointers to prompts, factory and options, so these must outlive
// every document.
struct Harness
{
    Harness() : scope(&notifier)
    {
        RegisterDocumentClasses(factory);
        RegisterPageObjectClasses(factory);
        InstallLayoutV1ContentReader();
        options.SetDefaults();
    }
    SilentNotifier notifier;
    ScopedNotifier scope;
    NoPrompts prompts;
    tMyClassFactory factory;
    TUserOptions options;
    // Must stay empty: each run that gets as far as loading ends by checking that no file has
    // appeared here. Nothing in the harness may use it as scratch space.
    QTemporaryDir folder;
};

// The application is set up before the static harness, whose constructor registers the page object
// classes. The harness is built on the first call only; later calls return the same object.
Harness &TheHarness()
{
    FuzzApplication("fuzz_layout_v1");
    static Harness harness;
    return harness;
}

// Turns the input into named entries and returns false at the first record that runs past the end.
// Entries added before that point stay in the container, so the caller has to discard it. Empty
// input succeeds with no entries, and empty or repeated names are passed on as they come.
bool ReadRecords(const uint8_t *data, size_t size, TLayoutV1MemoryEntries &entries)
{
    size_t at = 0;
    while (at < size) {
        const size_t length = data[at++];
        // Compared with what is left rather than as at + length. Since at never exceeds size, the
        // subtraction cannot wrap; the same form guards the two checks below.
        if (length > size - at)
            return false;
        const QString name = QString::fromLatin1(reinterpret_cast<const char *>(data + at), qsizetype(length));
        at += length;
        if (size - at < 4)
            return false;
        // Low byte first: 05 01 00 00 gives 5 + 1 * 256 = 261. Each byte is widened to unsigned 32
        // bits before shifting, so a top byte of 0x80 or more does not land in the sign bit of an
        // int.
        const uint32_t bytes = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
                               uint32_t(data[at + 3]) << 24;
        at += 4;
        // Tested before the copy, so a record claiming gigabytes in a short input allocates
        // nothing.
        if (bytes > size - at)
            return false;
        // This QByteArray constructor copies, so the entries do not depend on the fuzzer's buffer.
        entries.Add(name, QByteArray(reinterpret_cast<const char *>(data + at), qsizetype(bytes)));
        at += bytes;
    }
    return true;
}

// The inverse of ReadRecords. The name's length is stored in one byte, so a name may have at most
// 255 characters, all of them in Latin-1.
void AppendRecord(QByteArray &records, const QString &name, const QByteArray &bytes)
{
    const QByteArray latin = name.toLatin1();
    records.append(char(uint8_t(latin.size())));
    records.append(latin);
    const uint32_t size = uint32_t(bytes.size());
    // Writes the low byte first, as ReadRecords expects: 261 becomes 05 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        records.append(char(uint8_t(size >> shift)));
    records.append(bytes);
}

// Builds one component without children and with an empty name. The callback writes properties
// only: the first end marker closes the property list and the second the empty child list.
QByteArray Component(const QString &className, const std::function<void(TWriter &)> &properties)
{
    QByteArray bytes;
    TWriter w(bytes);
    w.WriteSignature();
    w.WriteName(className);
    w.WriteShortString(QString());
    properties(w);
    w.WriteEndMarker();
    w.WriteEndMarker();
    return bytes;
}

// Writes two record files that ReadRecords accepts. A file that cannot be opened is skipped
// silently.
void WriteSeeds(const QString &folder)
{
    QByteArray records;
    AppendRecord(records, QStringLiteral("templatever.tmp"), "1");
    // The counts have to agree with the entries that follow: one dot plot and one histogram, whose
    // entry names carry the number 1.
    AppendRecord(records, QStringLiteral("header.tmp"),
                 "dotplotnum=1\r\nhistNum=1\r\nlinkmode=link\r\nlabel=1\r\n");
    AppendRecord(records, QStringLiteral("labels.tmp"), "CD3\r\n\r\nCD8\r\n");
    AppendRecord(records, QStringLiteral("printOpts.tmp"), Component(QStringLiteral("TPrinterOptions"), [](TWriter &w) {
                     w.WriteIntegerProperty(QStringLiteral("fplacross"), 2);
                     w.WriteIntegerProperty(QStringLiteral("fpldown"), 1);
                     w.WriteIntegerProperty(QStringLiteral("fzoom"), 100);
                 }));
    // The position and size properties shared by the dot plot, histogram and text windows. It
    // writes no markers, so it can be followed by further properties of the same component.
    const auto window = [](TWriter &w) {
        w.WriteIntegerProperty(QStringLiteral("Left"), 100);
        w.WriteIntegerProperty(QStringLiteral("Top"), 50);
        w.WriteIntegerProperty(QStringLiteral("Width"), 200);
        w.WriteIntegerProperty(QStringLiteral("Height"), 150);
    };
    AppendRecord(records, QStringLiteral("~~dp1.tmp"), Component(QStringLiteral("TDotPlotForm"), window));
    AppendRecord(records, QStringLiteral("~~dpadd1.tmp"), Component(QStringLiteral("tdotoverlay"), [](TWriter &w) {
                     w.WriteIntegerProperty(QStringLiteral("fxparm"), 2);
                 }));
    AppendRecord(records, QStringLiteral("~~hist1.tmp"), Component(QStringLiteral("THistForm"), window));
    AppendRecord(records, QStringLiteral("~~histbase1.tmp"), Component(QStringLiteral("THist"), [](TWriter &w) {
                     w.WriteIntegerProperty(QStringLiteral("pnumchannels"), 255);
                 }));
    AppendRecord(records, QStringLiteral("~~markers1.tmp"), Component(QStringLiteral("Tmarkers"), [](TWriter &w) {
                     w.WriteFloatProperty(QStringLiteral("flowbound"), 10);
                     w.WriteFloatProperty(QStringLiteral("fhighbound"), 20);
                 }));
    QFile file(QDir(folder).filePath(QStringLiteral("plots_and_histogram")));
    if (file.open(QIODevice::WriteOnly))
        file.write(records);

    // Text windows, and a plot of an embedded data file (whose bytes are no data file: the
    // reader's path through an unreadable embedded file).
    QByteArray text;
    AppendRecord(text, QStringLiteral("templatever.tmp"), "1");
    AppendRecord(text, QStringLiteral("header.tmp"), "dotplotnum=1\r\ntextboxes=2\r\nlinkmode=embed\r\n");
    AppendRecord(text, QStringLiteral("printOpts.tmp"), Component(QStringLiteral("TPrinterOptions"), [](TWriter &w) {
                     w.WriteIntegerProperty(QStringLiteral("fplacross"), 1);
                     w.WriteIntegerProperty(QStringLiteral("fpldown"), 2);
                 }));
    AppendRecord(text, QStringLiteral("~~dp1.tmp"), Component(QStringLiteral("TDotPlotForm"), [&window](TWriter &w) {
                     window(w);
                     // The number in #embed1! matches the ~~embed1.tmp entry added below, which
                     // holds the bytes for this plot.
                     w.WriteStringProperty(QStringLiteral("ploadfromfile"), QStringLiteral("#embed1!/data/x.fcs"));
                     w.WriteStringProperty(QStringLiteral("plabelfont.Name"), QStringLiteral("Arial"));
                     w.WriteSetProperty(QStringLiteral("plabelfont.Style"), {QStringLiteral("fsBold")});
                 }));
    // Ten bytes: the version and four spaces. An FCS header goes on with the segment offsets, so
    // the data ends before the first of them.
    AppendRecord(text, QStringLiteral("~~embed1.tmp"), "FCS3.0    ");
    QByteArray forms;
    // Both forms go into a single entry, one after the other, each with its own signature; their
    // number matches textboxes=2. They are written by hand because Component cannot nest a child.
    for (int i = 0; i < 2; ++i) {
        QByteArray form;
        TWriter w(form);
        w.WriteSignature();
        w.WriteName(QStringLiteral("TTextForm"));
        w.WriteShortString(QString());
        window(w);
        w.WriteIntegerProperty(QStringLiteral("textFont.Height"), -13);
        // Ends only the form's properties. The memo that follows is therefore read as the form's
        // child.
        w.WriteEndMarker();
        w.WriteName(QStringLiteral("TMemo"));
        w.WriteShortString(QStringLiteral("textmemo"));
        w.WritePropName(QStringLiteral("Lines.Strings"));
        w.WriteListBegin();
        w.WriteString(QStringLiteral("line %1").arg(i));
        w.WriteListEnd();
        // Three markers close three lists, innermost first: the memo's properties, the memo's
        // children, then the form's children.
        w.WriteEndMarker();
        w.WriteEndMarker();
        w.WriteEndMarker();
        forms += form;
    }
    AppendRecord(text, QStringLiteral("~~txtboxes.tmp"), forms);
    QFile second(QDir(folder).filePath(QStringLiteral("text_and_embedded")));
    if (second.open(QIODevice::WriteOnly))
        second.write(text);
}
} // namespace

// Seeds are written before the fuzzer starts: a target that exits inside a run is a finding.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PrepareFuzzTarget(WriteSeeds, [] { TheHarness(); });
    return 0;
}

// Runs one input through ReadRecords, OpenV1 and Load with a new document each time, so only the
// harness carries over between runs. Malformed records and a refused open return early. An
// exception from Load that is not derived from Exception is not caught and ends the process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kLargestInput)
        return 0;
    Harness &h = TheHarness();
    // Held by pointer because OpenV1 takes ownership. The records must be read before the move,
    // after which entries is null.
    auto entries = std::make_unique<TLayoutV1MemoryEntries>();
    if (!ReadRecords(data, size, *entries))
        return 0;
    auto document = std::make_unique<tnewchild>(&h.factory);
    document->SetUserOptions(&h.options);
    document->SetPrompts(&h.prompts);
    TLayoutFile file;
    // The path only gives the layout a name inside the harness folder; the content comes from the
    // entries, and no file is created there first.
    if (!file.OpenV1(std::move(entries), QDir(h.folder.path()).filePath(QStringLiteral("fuzz.cqy")), h.notifier))
        return 0;
    try {
        file.Load(*document);
    } catch (const Exception &) {
        // Load may have been interrupted while the manager was locked, so the lock is lifted
        // before its files are closed.
        document->GetFcsManager()->Locked = false;
        document->GetFcsManager()->CloseAll();
    }
    // Reached after both a completed and a failed load. Only files directly in the folder count,
    // not subfolders, and qFatal ends the process so that the fuzzer records the input.
    if (!QDir(h.folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty())
        qFatal("reading a first-generation layout created a file");
    return 0;
}
