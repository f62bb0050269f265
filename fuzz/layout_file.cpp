// Fuzz target of the layout-file reader, opening into a headless layout document whose page
// objects are the test fakes of each kind.
//
// The input is a compound tree given as records, so that mutations reach the reader instead
// of breaking the compound container (fuzz_compound_document covers that one):
//   kind     uint8: 0 stream, 1 storage (entered), 2 end of the storage entered last
//   name     uint8 length, then that many bytes of UTF-8 (not for kind 2)
//   bytes    uint32 little-endian length, then the stream's bytes (streams only)
// The tree becomes the archive's "FCSLayout.tmp". An input starting "PK" is opened as a whole
// archive instead.
//
// Whatever the input, opening must end in true or false, never in a crash or in an exception
// leaving the document; a document that opened must save again and open from what it saved.
//
// Seeds: CQ_FUZZ_WRITE_SEEDS=<folder> ./fuzz_layout_file writes layouts saved by the document
// (as records, and one as a whole archive) into the folder and exits.

#include "document/class_factory.h"
#include "document/export_data_info.h"
#include "document/layout_document.h"
#include "document/layout_prompts.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "foundation/internal_ids.h"
#include "foundation/options/save_layout_options.h"
#include "fuzz/support/app_leak_suppressions.h"
#include "fuzz/support/fuzz_entry.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/notify/notifier.h"
#include "platform/storage/compound_document.h"
#include "platform/storage/zip_archive.h"
#include "tests/support/fake_page_roles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace
{
// Larger inputs say nothing more and only slow the fuzzer down.
constexpr size_t kLargestInput = size_t(1) << 20;

class SilentNotifier final : public INotifier
{
public:
    void Information(const QString &, const QString &) override {}
    void Warning(const QString &, const QString &) override {}
    void Error(const QString &, const QString &) override {}
    Answer Ask(const QString &, const QString &, TQuerySaveButtons) override { return Answer::No; }
};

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

struct Harness
{
    Harness() : scope(&notifier)
    {
        RegisterDocumentClasses(factory);
        RegisterRoleFakes(factory);
        options.SetDefaults();
    }

    std::unique_ptr<tnewchild> NewDocument()
    {
        auto document = std::make_unique<tnewchild>(&factory);
        document->SetUserOptions(&options);
        document->SetPrompts(&prompts);
        return document;
    }
    QString PathOf(const char *name) const { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }

    SilentNotifier notifier;
    ScopedNotifier scope;
    NoPrompts prompts;
    tMyClassFactory factory;
    TUserOptions options;
    QTemporaryDir folder;
};

Harness &TheHarness()
{
    // Saving draws the page pictures, which text needs an application for.
    FuzzApplication("fuzz_layout_file");
    static Harness harness;
    return harness;
}

// ---- records ----------------------------------------------------------------------------------

class RecordReader
{
public:
    RecordReader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_at >= m_size; }
    bool Byte(uint8_t &value)
    {
        if (m_at + 1 > m_size)
            return false;
        value = m_data[m_at++];
        return true;
    }
    bool Bytes(size_t count, QByteArray &bytes)
    {
        if (count > m_size - m_at)
            return false;
        bytes = QByteArray(reinterpret_cast<const char *>(m_data + m_at), qsizetype(count));
        m_at += count;
        return true;
    }
    bool UInt32(uint32_t &value)
    {
        QByteArray bytes;
        if (!Bytes(4, bytes))
            return false;
        value = uint32_t(uint8_t(bytes[0])) | uint32_t(uint8_t(bytes[1])) << 8 | uint32_t(uint8_t(bytes[2])) << 16 |
                uint32_t(uint8_t(bytes[3])) << 24;
        return true;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

// The tree of the records; false for records that cannot make one (bad names, lengths).
bool BuildTree(RecordReader &reader, Storage &root)
{
    std::vector<Storage *> open{&root};
    while (!reader.AtEnd()) {
        uint8_t kind = 0;
        if (!reader.Byte(kind))
            return false;
        if (kind == 2) {
            if (open.size() > 1)
                open.pop_back();
            continue;
        }
        uint8_t length = 0;
        QByteArray name;
        if (!reader.Byte(length) || !reader.Bytes(length, name))
            return false;
        const QString element = QString::fromUtf8(name);
        try {
            if (kind == 1) {
                open.push_back(&open.back()->CreateStorage(element));
            } else {
                uint32_t size = 0;
                QByteArray bytes;
                if (!reader.UInt32(size) || !reader.Bytes(size, bytes))
                    return false;
                open.back()->WriteStream(element, bytes);
            }
        } catch (const Exception &) {
            return false; // a name no compound file can hold
        }
    }
    return true;
}

void AppendRecords(const Storage &storage, QByteArray &records)
{
    const auto name = [&](const QString &text) {
        const QByteArray bytes = text.toUtf8();
        records.append(char(uint8_t(bytes.size())));
        records.append(bytes);
    };
    for (const QString &stream : storage.StreamNames()) {
        records.append(char(0));
        name(stream);
        const QByteArray bytes = storage.ReadStream(stream);
        const uint32_t size = uint32_t(bytes.size());
        for (int shift = 0; shift < 32; shift += 8)
            records.append(char(uint8_t(size >> shift)));
        records.append(bytes);
    }
    for (const QString &sub : storage.StorageNames()) {
        records.append(char(1));
        name(sub);
        AppendRecords(storage.OpenStorage(sub), records);
        records.append(char(2));
    }
}

// ---- opening ----------------------------------------------------------------------------------

void OpenAndUse(Harness &h, const QString &path)
{
    auto document = h.NewDocument();
    bool opened = false;
    try {
        opened = document->openLayoutFile(path);
    } catch (const Exception &e) {
        qFatal("opening a layout raised: %s", e.what());
    }
    if (!opened)
        return;
    // What opened must save and open again.
    QString again = h.PathOf("again.cqy");
    QFile::remove(again);
    tSaveLayoutOptions options;
    options.Assign(document->SaveOptions());
    options.FcsStreamType = fst_NoFiles;
    if (!document->saveLayoutFile(again, &options, QString(), true))
        qFatal("an opened layout does not save");
    auto reread = h.NewDocument();
    if (!reread->openLayoutFile(again))
        qFatal("a saved layout does not open");
    if (reread->Slides().GetSlideCount() != document->Slides().GetSlideCount())
        std::abort();
}

void WriteArchive(const QString &path, const QByteArray &document)
{
    QFile::remove(path);
    ZipArchive archive(path, ZipArchive::Mode::CreateNew);
    archive.Add(QStringLiteral("FCSLayout.tmp"), document);
    archive.Close();
}

// ---- seeds ------------------------------------------------------------------------------------

TOnSlideContainer &Add(Harness &h, tnewchild &document, uint8_t code, const TRect &bounds, tslide *page)
{
    auto container = std::make_unique<TOnSlideContainer>(&document);
    container->SetClassFactory(&h.factory);
    container->SetNewChild(&document);
    auto object = std::make_unique<FakePageObject>(code);
    object->SetInternalID(document.GetInternalIdManager()->NextID());
    object->SetBounds(bounds);
    container->SetContainee(std::move(object));
    TOnSlideContainer &added = *document.AdoptContainer(std::move(container));
    added.SetParentSlide(page);
    added.SetVisible(page == document.Slides().GetCurrentSlide());
    return added;
}

void WriteSeeds(const QString &folder)
{
    Harness &h = TheHarness();
    QDir().mkpath(folder);
    const auto save = [&](const char *name, const QByteArray &bytes) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    };
    const auto saved = [&](tnewchild &document, tsaveitems items) {
        QString path = h.PathOf("seed.cqy");
        QFile::remove(path);
        tSaveLayoutOptions options;
        options.SaveItems = items;
        if (!document.saveLayoutFile(path, &options, QString(), true))
            qFatal("a seed layout does not save");
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    const auto records = [](const QByteArray &archiveBytes, const QString &path) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(archiveBytes);
        f.close();
        const CompoundDocument document =
            CompoundDocument::FromBytes(ZipArchive(path).Read(QStringLiteral("FCSLayout.tmp")));
        QByteArray out;
        AppendRecords(document.Root(), out);
        return out;
    };

    auto empty = h.NewDocument();
    save("empty", records(saved(*empty, {}), h.PathOf("copy.cqy")));

    // Pages out of identifier order, page objects of each kind, a master-page object, regions.
    auto layout = h.NewDocument();
    layout->addnewslide(nullptr, nullptr, true);
    layout->addnewslide(nullptr, nullptr, true);
    layout->GoToPage(1);
    layout->addnewslide(nullptr, nullptr, true);
    int32_t x = 0;
    for (uint8_t code : {2, 8, 9, 10, 13, 15, 1, 3})
        Add(h, *layout, code, TRect::FromLTRB(x, 10, x + 60, 70), layout->Slides().GetCurrentSlide()), x += 70;
    Add(h, *layout, ct_FcsRichEditCoreForm, TRect::FromLTRB(10, 10, 90, 40), layout->Slides().GetMasterSlide());
    layout->changeZoom(150, nullptr);
    const QByteArray archive = saved(*layout, {si_Regions, si_Labels});
    save("pages_and_objects", records(archive, h.PathOf("copy.cqy")));
    save("whole_archive", archive);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PrepareFuzzTarget(WriteSeeds, [] { TheHarness(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kLargestInput)
        return 0;
    Harness &h = TheHarness();
    const QString path = h.PathOf("input.cqy");
    if (size >= 2 && data[0] == 'P' && data[1] == 'K') {
        QFile::remove(path);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
        file.close();
    } else {
        RecordReader reader(data, size);
        CompoundDocument document;
        if (!BuildTree(reader, document.Root()))
            return 0;
        try {
            WriteArchive(path, document.ToBytes());
        } catch (const Exception &) {
            return 0;
        }
    }
    OpenAndUse(h, path);
    return 0;
}
