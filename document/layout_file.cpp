/*
 * Saves a layout to a zip archive and reads it back, with the layout itself held in a compound
 * document that is one entry of the archive. To write, Open makes an empty document in memory,
 * Save fills it part by part, and Commit puts it into the archive with a text summary and the page
 * pictures. To read, Open finds the version and takes over the document, and Load then rebuilds
 * the layout from it. The part readers and writers share that document and reach it through Root,
 * which throws while none is open. The summary and the pictures are separate entries so that a
 * file can be previewed without parsing the document.
 */
#include "document/layout_file.h"

#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/parammath/math_manager.h"
#include "document/class_factory.h"
#include "batch/settings/batch_process_item.h"
#include "batch/tracking/batch_track.h"
#include "document/layout_document.h"
#include "document/layout_v1.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/internal_ids.h"
#include "foundation/options/option_stream.h"
#include "foundation/options/printer_options.h"
#include "foundation/options/save_layout_options.h"
#include "foundation/param_label_sets.h"
#include "platform/notify/notifier.h"
#include "platform/storage/compound_document.h"
#include "platform/storage/storage_error.h"
#include "platform/storage/zip_archive.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSet>
#include <cmath>
#include <limits>

namespace
{
const QString kDocumentEntry = QStringLiteral("FCSLayout.tmp");
const QString kSummaryEntry = QStringLiteral("LayoutSummary.tmp");
const QString kPicturesEntry = QStringLiteral("SlideImages.tmp");
// Commit does not write this entry. Its mere presence makes an archive version 1, because it is
// looked for before the document entry.
const QString kVersion1Entry = QStringLiteral("templatever.tmp");
// Open compares the Type stream with this text byte for byte, so changing it would make existing
// files unreadable.
const QByteArray kTypeText = QByteArrayLiteral("Layout File");
const QString kPageOrder = QStringLiteral("PageOrder");
// A page's storage is this prefix plus the page's identifier, for example Slide7. The number is
// not the page's position; the PageOrder stream holds that.
const QString kPagePrefix = QStringLiteral("Slide");
const QString kContainerPrefix = QStringLiteral("Container");
constexpr int32_t kPartVersion = 2;
// The largest zoom, in percent, that a file may hold; reading refuses a greater one.
constexpr int32_t kMaxZoom = 500;

// The layout's folder with a trailing separator: relative data-file links are taken
// against it, never against the current folder.
QString BaseFolderOf(const QString &layoutPath)
{
    return QFileInfo(layoutPath).absolutePath() + QLatin1Char('/');
}

// Lists in the file are UTF-8 lines each ended by CR LF.
QByteArray LinesToBytes(const QStringList &lines)
{
    // The names a and b become "a", CR LF, "b", CR LF. An empty list gives no bytes, while a list
    // of one empty string gives a single CR LF, so the two stay distinct when read back.
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

// The reverse of LinesToBytes, which also takes lines ended by LF alone. An entry that itself
// holds a line break would come back as two entries.
QStringList BytesToLines(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // The text after the last line end is an empty piece that was never a line. Just one such
    // piece is dropped, so an empty string at the end of the saved list survives; with no bytes at
    // all the result is an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The value of "name=value" among lines; empty when there is no such line.
QString ValueOf(const QStringList &lines, const QString &name)
{
    // The first matching line wins and the name is compared with its case. The split is at the
    // first equals sign, so a value may contain further ones.
    for (const QString &line : lines) {
        const qsizetype at = line.indexOf(QLatin1Char('='));
        if (at >= 0 && line.left(at) == name)
            return line.mid(at + 1);
    }
    return {};
}

// A missing line, text that is no number and a number too large for an int all give 0, so callers
// cannot tell these from a stored zero.
int32_t IntValueOf(const QStringList &lines, const QString &name)
{
    bool ok = false;
    const int value = ValueOf(lines, name).trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Reads the properties of any component and keeps none of them: used to step over the
// container's own properties to the class code of the object it holds.
class TSkippedComponent final : public IStreamPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TOnSlideContainer"); }
    // The stream may name a class other than the one given above; accepting it lets the reader
    // pass over the properties whatever the container was called when it was saved.
    bool AcceptsClassName(const QString &) const override { return true; }
};

// Collects what the storage layer or the version check would tell the user, so that the
// caller reports it once together with the file's name.
class TCollectingNotifier final : public INotifier
{
public:
    void Information(const QString &, const QString &text) override { Keep(text); }
    void Warning(const QString &, const QString &text) override { Keep(text); }
    void Error(const QString &, const QString &text) override { Keep(text); }
    Answer Ask(const QString &, const QString &, TQuerySaveButtons) override { return Answer::No; }
    QString text;

private:
    void Keep(const QString &message)
    {
        // The first message is kept and later ones are dropped.
        if (text.isEmpty())
            text = message;
    }
};

// The prefix must stand at the start: MasterSlide also contains it but is read separately and must
// not be listed as an ordinary page.
bool IsPageStorageName(const QString &name)
{
    return name.startsWith(kPagePrefix, Qt::CaseSensitive);
}
} // namespace

// The flags text: names in the order they were first set, each with its latest value.
class TLayoutFile::TFlags
{
public:
    // Setting a name again replaces its value in place. Three plots counted one after another thus
    // leave the single line NumOf2D=3, not three lines.
    void Set(const QString &name, const QString &value)
    {
        const qsizetype at = names.indexOf(name);
        if (at < 0) {
            names.append(name);
            values.append(value);
        } else {
            values[at] = value;
        }
    }
    QStringList Lines() const
    {
        QStringList lines;
        for (qsizetype i = 0; i < names.size(); ++i)
            lines.append(names[i] + QLatin1Char('=') + values[i]);
        return lines;
    }
    void Clear()
    {
        names.clear();
        values.clear();
    }

    // Parallel lists: values[i] belongs to names[i], so both must grow and be cleared together.
    QStringList names;
    QStringList values;
};

// ---- classes ------------------------------------------------------------------------------

void TLayoutFileClasses::Allow(uint8_t code)
{
    // A code beyond the table is ignored here and refused by Allows, so neither can index outside
    // it.
    if (code < m_allowed.size())
        m_allowed[code] = true;
}

bool TLayoutFileClasses::Allows(uint8_t code) const { return code < m_allowed.size() && m_allowed[code]; }

// Allows the codes 1 to 15 that are both page objects and registered with the factory. Code 0 is
// not tried and so stays refused.
TLayoutFileClasses TLayoutFileClasses::FromFactory(const tMyClassFactory &factory)
{
    TLayoutFileClasses classes;
    for (uint8_t code = 1; code < 16; ++code)
        if (IsPageObjectCode(code) && factory.IsRegistered(code))
            classes.Allow(code);
    return classes;
}

// ---- the file object ----------------------------------------------------------------------

TLayoutFile::TLayoutFile() : m_pictures(std::make_unique<tMetaFileList>()), m_flags(std::make_unique<TFlags>()) {}

// Defined here because TFlags is complete only in this source file, and the unique_ptr that holds
// it needs the full type to delete it.
TLayoutFile::~TLayoutFile() = default;

// The failure text names the operation that was tried, so the exception tells which step ran
// without an open document.
Storage &TLayoutFile::Root(const char *failure) const
{
    if (!m_root)
        throw E_LayoutFile(QString::fromLatin1(failure));
    return m_root->Root();
}

bool TLayoutFile::Open(const QString &path, uint8_t mode) { return Open(path, mode, Notifier()); }

// Drops the previous document, flags and pictures first, so one object can be used for several
// files in turn. Returns false, with the version set to 0, when the file cannot be read.
bool TLayoutFile::Open(const QString &path, uint8_t mode, INotifier &notifier)
{
    m_layoutPath = path;
    m_openMode = mode;
    m_root.reset();
    m_flags->Clear();
    m_pictures->Clear();
    m_picturesRead = false;
    // Writing touches nothing on disk at this point. The document lives in memory until Commit, so
    // abandoning a save leaves the file at the path as it was.
    if (mode == om_Write) {
        m_root = std::make_unique<CompoundDocument>();
        m_root->Root().WriteStream(QStringLiteral("Type"), kTypeText);
        m_version = CurrentVersion;
        m_root->Root().WriteInt32(QStringLiteral("Version"), CurrentVersion);
        m_modified = false;
        return true;
    }
    // Load and ReadSaveOptions choose the version 1 path by whether a header is present, so one
    // left from an earlier file must go before the new version is known.
    m_v1Entries.reset();
    m_v1Header.reset();
    m_v1Print.reset();
    // Besides returning the version this sets m_root, but only when it returns CurrentVersion.
    m_version = ReadDocumentVersion(path, notifier);
    if (m_version == 1) {
        std::unique_ptr<TLayoutV1Entries> entries;
        try {
            entries = std::make_unique<TLayoutV1ArchiveEntries>(path);
        } catch (const Exception &e) {
            notifier.Error(QStringLiteral("Error"), e.Message());
            m_version = 0;
            return false;
        }
        return OpenV1(std::move(entries), path, notifier);
    }
    if (m_version != CurrentVersion) {
        m_root.reset();
        return false;
    }
    // The flags are checked while opening, so a damaged file is refused before Load has changed
    // anything in a layout. Dropping the document then makes later part reads throw instead of
    // using it.
    try {
        ReadFlagsIntoCounters();
    } catch (const Exception &e) {
        notifier.Error(QStringLiteral("Error"), e.Message());
        m_root.reset();
        m_version = 0;
        return false;
    }
    m_modified = false;
    return true;
}

// Gives 1 for a version 1 archive, CurrentVersion for a document that passed the checks, and 0 for
// everything else. Faults are swallowed into 0; the one case reported to the user is a layout
// whose version number is absent or different.
int32_t TLayoutFile::ReadDocumentVersion(const QString &path, INotifier &notifier)
{
    // Tested before the archive is opened, because the open mode is OpenOrCreate and a missing
    // path must simply give 0.
    if (!QFileInfo(path).isFile())
        return 0;
    try {
        ZipArchive archive(path, ZipArchive::Mode::OpenOrCreate);
        if (archive.FindEntry(kVersion1Entry) >= 0)
            return 1;
        if (archive.FindEntry(kDocumentEntry) < 0)
            return 0;
        const QByteArray bytes = archive.Read(kDocumentEntry);
        // The entry's bytes are checked for the compound format before they are parsed, so other
        // content gives 0 without relying on a parser error.
        if (!CompoundDocument::IsCompoundData(bytes))
            return 0;
        auto document = std::make_unique<CompoundDocument>(CompoundDocument::FromBytes(bytes));
        const StorageStream *type = document->Root().FindStream(QStringLiteral("Type"));
        if (!type || type->Data() != kTypeText)
            return 0;
        // Existence is tested first so that a document without a version number gets the same
        // message as one with a foreign number.
        if (!document->Root().StreamExists(QStringLiteral("Version")) ||
            document->Root().ReadInt32(QStringLiteral("Version")) != CurrentVersion) {
            notifier.Error(QStringLiteral("Error"), QStringLiteral("Unsupported version number"));
            return 0;
        }
        // Handed over after the last check, so a refused document does not stay behind in m_root.
        m_root = std::move(document);
        return CurrentVersion;
    } catch (const Exception &) {
        return 0;
    }
}

// Takes the mode, counts and part marks from the document's own flags, not from the summary entry.
// ReadV6 relies on them to know which optional parts exist.
void TLayoutFile::ReadFlagsIntoCounters()
{
    const QStringList flags = ReadFileFlags();
    const int32_t mode = IntValueOf(flags, QStringLiteral("FCSLinkMode"));
    // The range is checked on the integer before the cast, since a value outside the enumeration
    // would pass unnoticed into every later comparison with a mode.
    if (mode < fst_NoFiles || mode > fst_Embed)
        throw E_LayoutFile(QStringLiteral("The layout names an unknown data-file mode %1").arg(mode));
    m_linkMode = TFcsStreamType(mode);
    m_numSlides = IntValueOf(flags, QStringLiteral("NumOfSlides"));
    m_numHists = IntValueOf(flags, QStringLiteral("NumOfHists"));
    m_num2D = IntValueOf(flags, QStringLiteral("NumOf2D"));
    m_numStats = IntValueOf(flags, QStringLiteral("NumOfStats"));
    if (m_numSlides < 0 || m_numHists < 0 || m_num2D < 0 || m_numStats < 0)
        throw E_LayoutFile(QStringLiteral("The layout's object counts are damaged"));
    // Just the text 1 counts as set. Save writes these lines only for parts it stored, so a
    // missing line means the part is absent.
    m_hasRegions = ValueOf(flags, QStringLiteral("HasRegions")) == QLatin1String("1");
    m_hasBatch = ValueOf(flags, QStringLiteral("BatchItems")) == QLatin1String("1");
    m_hasLabels = ValueOf(flags, QStringLiteral("ParamLabels")) == QLatin1String("1");
}

// Reads the version and summary for a file preview without loading the document. A version 1 file
// returns 1 and leaves the caller's summary untouched, so the caller must not expect lines in that
// case.
int32_t TLayoutFile::GetLayoutVersion(const QString &path, QStringList *summary, INotifier &notifier)
{
    if (!QFileInfo(path).isFile())
        return 0;
    try {
        ZipArchive archive(path, ZipArchive::Mode::OpenOrCreate);
        // Browsing needs a short text, so the entry size is capped before anything is read; an
        // oversized entry must not fill memory just because a file was selected.
        archive.SetMaxEntrySize(BrowseSummaryLimit);
        if (archive.FindEntry(kVersion1Entry) >= 0)
            return 1;
        if (archive.FindEntry(kDocumentEntry) < 0)
            return 0;
        if (archive.FindEntry(kSummaryEntry) < 0) {
            notifier.Error(QStringLiteral("Error"), QStringLiteral("Invalid Layout File - cannot find summary."));
            return 0;
        }
        const QStringList lines = BytesToLines(archive.Read(kSummaryEntry));
        if (summary)
            *summary = lines;
        // Remembered so that GetSlideImages can open the same archive although Open was not
        // called.
        m_layoutPath = path;
        // A summary without a readable version line gives 0, the same answer as for a file that is
        // no layout.
        return IntValueOf(lines, QStringLiteral("Version"));
    } catch (const Exception &) {
        return 0;
    }
}

// Hands out the pictures in memory, fetching them from the archive on first need. During a save
// these are the pictures just recorded for the pages.
void TLayoutFile::GetSlideImages(tMetaFileList &target)
{
    if (m_pictures->Count() == 0 && !m_picturesRead && !m_layoutPath.isEmpty()) {
        // Set before the attempt, so a file with missing or damaged pictures is tried once and not
        // again at each redraw of the preview.
        m_picturesRead = true;
        try {
            ZipArchive archive(m_layoutPath, ZipArchive::Mode::OpenOrCreate);
            archive.SetMaxEntrySize(BrowsePictureLimit);
            if (archive.FindEntry(kPicturesEntry) >= 0) {
                QByteArray bytes = archive.Read(kPicturesEntry);
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                m_pictures->LoadFromStream(buffer);
            }
        } catch (const Exception &) {
            // A preview that cannot be read shows nothing; opening the file reports the fault.
            m_pictures->Clear();
        }
    }
    target.Assign(*m_pictures);
}

void TLayoutFile::SummaryToInfo(const QStringList &summary, TLayoutFileInfo &info)
{
    info.NumOfSlides = IntValueOf(summary, QStringLiteral("NumOfSlides"));
    const int32_t mode = IntValueOf(summary, QStringLiteral("FCSLinkMode"));
    // A preview falls back to no files for an unknown mode, where opening the same layout would
    // throw.
    info.FcsLinkMode = mode >= fst_NoFiles && mode <= fst_Embed ? TFcsStreamType(mode) : fst_NoFiles;
    info.NumOfHists = IntValueOf(summary, QStringLiteral("NumOfHists"));
    info.NumOf2D = IntValueOf(summary, QStringLiteral("NumOf2D"));
    info.HasRegions = ValueOf(summary, QStringLiteral("HasRegions")) == QLatin1String("1");
    info.ParamLabels = ValueOf(summary, QStringLiteral("ParamLabels")) == QLatin1String("1");
    info.BatchItems = ValueOf(summary, QStringLiteral("BatchItems")) == QLatin1String("1");
    info.NumOfStats = IntValueOf(summary, QStringLiteral("NumOfStats"));
    info.NumofDataForms = IntValueOf(summary, QStringLiteral("NumofDataForms"));
    info.NumOfPictures = IntValueOf(summary, QStringLiteral("NumOfPictures"));
}

// Adds the parts the file contains to the initial choice and removes none: a part already in
// initial stays chosen even if the file lacks it.
void TLayoutFile::SaveItemsFromInfo(const TLayoutFileInfo &info, tSaveLayoutOptions &options, tsaveitems initial)
{
    options.FcsStreamType = info.FcsLinkMode;
    tsaveitems items = initial;
    if (info.HasRegions)
        items.Include(si_Regions);
    if (info.ParamLabels)
        items.Include(si_Labels);
    if (info.BatchItems)
        items.Include(si_BatchTrack);
    options.SaveItems = items;
}

QByteArray TLayoutFile::SummaryText() const
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // Built from the counters, so the text is right only after Save has visited the pages. Zero
    // counts are written too, unlike in the flags, where an object count appears once there is
    // something to count.
    const QStringList lines = {
        QStringLiteral("Version=%1").arg(CurrentVersion),
        QStringLiteral("NumOfSlides=%1").arg(m_numSlides),
        QStringLiteral("FCSLinkMode=%1").arg(int(m_linkMode)),
        QStringLiteral("NumOfHists=%1").arg(m_numHists),
        QStringLiteral("NumOf2D=%1").arg(m_num2D),
        QStringLiteral("HasRegions=") + flag(m_hasRegions),
        QStringLiteral("BatchItems=") + flag(m_hasBatch),
        QStringLiteral("ParamLabels=") + flag(m_hasLabels),
        QStringLiteral("NumOfStats=%1").arg(m_numStats),
        QStringLiteral("NumOfTextBoxes=%1").arg(m_numTextBoxes),
        QStringLiteral("NumOfPictures=%1").arg(m_numPictures),
        QStringLiteral("NumofDataForms=%1").arg(m_numDataForms),
    };
    return LinesToBytes(lines);
}

// ---- saving -------------------------------------------------------------------------------

void TLayoutFile::Save(tnewchild &layout, const tSaveLayoutOptions &options)
{
    // Fills the document in memory; Commit must follow for it to reach the disk. The shared parts
    // go first and the pages last, because saving the pages is what produces the object counts.
    Storage &root = Root("Trying to save layout when root=nil");
    m_modified = true;
    m_pictures->Clear();
    m_flags->Clear();
    // CountObject only adds, so without this reset a second save through the same object would
    // report the sum of both.
    m_numSlides = m_numHists = m_num2D = m_numTextBoxes = m_numPictures = m_numStats = m_numDataForms = 0;
    m_hasRegions = m_hasBatch = m_hasLabels = false;

    WriteBasicProperties(layout);
    WriteSaveOptions(options);
    m_linkMode = options.FcsStreamType;
    WriteFcsManager(layout, options);
    // Its place among the elements is here; its text is complete only after the pages.
    root.CreateStream(QStringLiteral("FileFlags"));
    SetFlag(QStringLiteral("FCSLinkMode"), QString::number(int(m_linkMode)));
    WritePrintOptions(layout);
    WriteSlideManager(layout);
    layout.GetCompensationManager()->SaveToStorage(root);
    layout.GetMathManager()->SaveToStorage(root);
    // For each optional part three things go together: the storage, the member that feeds the
    // summary, and the flag. Without the flag ReadV6 would pass over the storage as if it were not
    // there.
    if (options.SaveItems.Contains(si_Regions)) {
        WriteGateManager(layout);
        m_hasRegions = true;
        SetFlag(QStringLiteral("HasRegions"), QStringLiteral("1"));
    }
    if (options.SaveItems.Contains(si_BatchTrack)) {
        WriteBatchTrack(layout);
        m_hasBatch = true;
        SetFlag(QStringLiteral("BatchItems"), QStringLiteral("1"));
    }
    if (options.SaveItems.Contains(si_Labels)) {
        WriteParamLabels(layout);
        m_hasLabels = true;
        SetFlag(QStringLiteral("ParamLabels"), QStringLiteral("1"));
    }

    tslidemanager &pages = layout.Slides();
    int32_t written = 0;
    // The master goes first, which also makes its picture the first in the picture list, ahead of
    // the ordinary pages.
    saveslide(layout, *pages.GetMasterSlide(), QStringLiteral("MasterSlide"));
    ++written;
    QByteArray order;
    QBuffer orderBuffer(&order);
    orderBuffer.open(QIODevice::WriteOnly);
    // The stream holds a version, the page count and then the identifiers in page order. Two pages
    // with identifiers 7 and 3 give the numbers 2, 2, 7, 3.
    WriteRawInt32(orderBuffer, kPartVersion);
    WriteRawInt32(orderBuffer, pages.GetSlideCount());
    for (int32_t i = 0; i < pages.GetSlideCount(); ++i) {
        tslide *page = pages.getslide(i);
        saveslide(layout, *page, kPagePrefix + QString::number(page->GetInternalID()));
        WriteRawInt32(orderBuffer, page->GetInternalID());
        ++written;
    }
    // The master was counted as well, so it is taken off: a layout with three pages has written 4
    // and reports 3.
    m_numSlides = written - 1;
    SetFlag(QStringLiteral("NumOfSlides"), QString::number(m_numSlides));
    root.WriteStream(kPageOrder, order);
    WriteFileFlags(m_flags->Lines());
}

void TLayoutFile::SetFlag(const QString &name, const QString &value) { m_flags->Set(name, value); }

void TLayoutFile::WriteFileFlags(const QStringList &flags)
{
    Storage &root = Root("Cannot save flags because no file is open");
    m_modified = true;
    // An existing stream gets new contents where it stands, which keeps the place Save reserved
    // for it; it is created here only when there is none.
    if (StorageStream *stream = root.FindStream(QStringLiteral("FileFlags")))
        stream->SetData(LinesToBytes(flags));
    else
        root.WriteStream(QStringLiteral("FileFlags"), LinesToBytes(flags));
}

QStringList TLayoutFile::ReadFileFlags() const
{
    const Storage &root = Root("Cannot get flags because no file is open");
    const StorageStream *stream = root.FindStream(QStringLiteral("FileFlags"));
    // A document without the stream gives an empty list, not an error.
    return stream ? BytesToLines(stream->Data()) : QStringList();
}

void TLayoutFile::WriteBasicProperties(tnewchild &layout)
{
    Storage &root = Root("Trying to save layout when root=nil");
    m_modified = true;
    Storage &basic = root.CreateStorage(QStringLiteral("Basic Layout Properties"));
    basic.WriteInt32(QStringLiteral("Ver"), kPartVersion);
    // The file names sit in a storage of their own with a version number. ReadBasicProperties also
    // accepts them as a plain stream directly under the basic properties.
    Storage &files = basic.CreateStorage(QStringLiteral("File List Storage"));
    files.WriteInt32(QStringLiteral("Ver"), kPartVersion);
    files.WriteStream(QStringLiteral("File List Data"), LinesToBytes(*layout.GetFileList()));
    basic.WriteStream(QStringLiteral("KeyWord List"), LinesToBytes(layout.GetKeywordList()));
    QByteArray ids;
    QBuffer idBuffer(&ids);
    idBuffer.open(QIODevice::WriteOnly);
    layout.GetInternalIdManager()->SaveToStream(idBuffer);
    basic.WriteStream(QStringLiteral("Id Manager"), ids);
    basic.WriteInt32(QStringLiteral("Zoom"), layout.GetZoom());
    basic.WriteStream(QStringLiteral("Batch Process Item"), layout.BatchSettings().StreamBytes());
}

void TLayoutFile::WriteSaveOptions(const tSaveLayoutOptions &options)
{
    Storage &root = Root("Trying to save layout when root=nil");
    m_modified = true;
    Storage &storage = root.CreateStorage(QStringLiteral("SaveOptions"));
    storage.WriteInt32(QStringLiteral("Ver"), kPartVersion);
    tSaveLayoutOptionsWrapper wrapper;
    wrapper.SetSaveLayoutOptions(options);
    storage.WriteStream(QStringLiteral("Data"), WriteRecordStream(wrapper, {}));
}

void TLayoutFile::WriteFcsManager(tnewchild &layout, const tSaveLayoutOptions &options)
{
    Storage &root = Root("Trying to save layout when root=nil");
    m_modified = true;
    TfcsManager &manager = *layout.GetFcsManager();
    // The manager takes the chosen mode and link style before the early return, so they apply to
    // the open layout even when no file data is stored.
    manager.StreamType = options.FcsStreamType;
    manager.saveRelative = options.savelayoutrelative;
    // No stream is created at all in this mode; ReadFcsManager takes its absence as normal.
    if (options.FcsStreamType == fst_NoFiles)
        return;
    StorageStream &stream = root.CreateStream(QStringLiteral("FCS Manager"));
    auto device = stream.Device(QIODevice::WriteOnly);
    manager.SaveToStorageStream(*device, BaseFolderOf(m_layoutPath));
}

void TLayoutFile::WritePrintOptions(tnewchild &layout)
{
    Storage &root = Root("Trying to save printerOptions when root=nil");
    m_modified = true;
    root.WriteStream(QStringLiteral("PrintOptions"), WriteRecordStream(*layout.GetPrinterOptions(), {}));
}

void TLayoutFile::WriteSlideManager(tnewchild &layout)
{
    Storage &root = Root("Trying to save slideManager when root=nil");
    m_modified = true;
    root.WriteStream(QStringLiteral("SlideManager"), ComponentStreamBytes(layout.Slides()));
}

void TLayoutFile::WriteGateManager(tnewchild &layout)
{
    Storage &root = Root("Trying to save layout when root=nil");
    m_modified = true;
    Storage &storage = root.CreateStorage(QStringLiteral("GateManager"));
    // The version lies beside the data, not inside it, so the Data stream holds exactly what the
    // gate manager wrote and can be given back to it whole.
    storage.WriteInt32(QStringLiteral("Version"), kPartVersion);
    StorageStream &data = storage.CreateStream(QStringLiteral("Data"));
    auto device = data.Device(QIODevice::WriteOnly);
    layout.GetGateManager()->SaveToStream(*device);
}

void TLayoutFile::WriteBatchTrack(tnewchild &layout)
{
    Storage &root = Root("Trying to save layout when root=nil");
    m_modified = true;
    Storage &storage = root.CreateStorage(QStringLiteral("BatchTrack"));
    storage.WriteInt32(QStringLiteral("Version"), kPartVersion);
    storage.WriteStream(QStringLiteral("Data"), layout.BatchTracking().StreamBytes());
}

void TLayoutFile::WriteParamLabels(tnewchild &layout)
{
    Storage &root = Root("Trying to save layout when root=nil");
    m_modified = true;
    Storage &storage = root.CreateStorage(QStringLiteral("ParameterLabelSet"));
    storage.WriteInt32(QStringLiteral("Version"), kPartVersion);
    StorageStream &data = storage.CreateStream(QStringLiteral("Data"));
    auto device = data.Device(QIODevice::WriteOnly);
    layout.GetParamLabelSets()->SaveToStream(*device);
}

void TLayoutFile::CountObject(uint8_t code)
{
    // Raises the counter and its flag in one step, so that the summary and the document's flags
    // report the same number.
    const auto raise = [this](int32_t &counter, const char *name) {
        ++counter;
        SetFlag(QString::fromLatin1(name), QString::number(counter));
    };
    switch (code) {
    case ct_dataCoreForm: raise(m_numDataForms, "NumofDataForms"); break;
    case ct_Plot2dFcs: raise(m_num2D, "NumOf2D"); break;
    case ct_Plot1dFcs: raise(m_numHists, "NumOfHists"); break;
    // Three kinds of statistics table share one count.
    case ct_Stats1D:
    case ct_stats2DRegion:
    case ct_stats2DQuads: raise(m_numStats, "NumOfStats"); break;
    case ct_picture: raise(m_numPictures, "NumOfPictures"); break;
    case ct_FcsRichEditCoreForm: raise(m_numTextBoxes, "NumOfTextBoxes"); break;
    // Objects of other classes are saved like the rest but do not appear in a count.
    default: break;
    }
}

// Writes one page: its picture, its own properties, and a storage for each container on it. Save
// calls it for the master and for the ordinary pages alike.
void TLayoutFile::saveslide(tnewchild &layout, tslide &page, const QString &storageName)
{
    Storage &root = Root("froot=nil in tlayoutfile.saveslide");
    m_modified = true;
    Storage &storage = root.CreateStorage(storageName);
    tslide *master = layout.Slides().GetMasterSlide();
    auto picture = std::make_unique<QPicture>();
    // An ordinary page is drawn with the master handed along; the master itself gets nullptr so
    // that it is not combined with itself.
    page.getmetafile(*picture, master == &page ? nullptr : master);
    m_pictures->AddMetafile(std::move(picture));
    storage.WriteStream(QStringLiteral("Data"), page.StreamBytes());

    for (int32_t i = 0; i < page.GetControlCount(); ++i) {
        // Controls that are not containers are passed over and do not go into the file.
        auto *container = dynamic_cast<TImageCoreObject *>(page.GetControl(i));
        if (!container)
            continue;
        IContainedItem *object = container->GetContainee();
        // A container without content has no class code, so the reader could not rebuild it; the
        // whole save fails here instead of writing such an entry.
        if (!object)
            throw E_LayoutFile(QStringLiteral("could not find class type when saving layout"));
        const uint8_t code = object->GetClassCode();
        Storage &held = storage.CreateStorage(kContainerPrefix + QString::number(container->GetInternalID()));
        QPicture image;
        container->getMetafile(image, &page);
        held.WriteStream(QStringLiteral("Image"), QByteArray(image.data(), int(image.size())));
        // The class code as a single byte. Reading takes the code from the container's Data stream
        // instead, through ContainedClassCode.
        held.WriteStream(QStringLiteral("Containee"), QByteArray(1, char(code)));
        // Saved as not selected, so that a reopened layout starts without a selection.
        const uint8_t state = container->GetResizeMakerState();
        container->SetResizeMakerState(cs_NotSelected);
        // The container belongs to the layout the user has open, so its selection state must come
        // back on both ways out; otherwise a failed write would leave the object deselected on
        // screen.
        try {
            StorageStream &data = held.CreateStream(QStringLiteral("Data"));
            auto device = data.Device(QIODevice::WriteOnly);
            container->SaveToStream(*device);
        } catch (...) {
            container->SetResizeMakerState(state);
            throw;
        }
        container->SetResizeMakerState(state);
        // Counted after the object was written, so the totals cover what the document really
        // holds.
        CountObject(code);
    }
}

// Writes the archive and ends the save. It needs an object opened for writing; one opened for
// reading also has a document, which is why the mode is tested too.
void TLayoutFile::Commit()
{
    if (m_openMode != om_Write || !m_root)
        throw E_LayoutFile(QStringLiteral("No layout was written to save"));
    // The document and pictures are turned into bytes before the archive is created, so a failure
    // in that work happens before the target path is touched.
    const QByteArray document = m_root->ToBytes();
    QByteArray pictures;
    QBuffer buffer(&pictures);
    buffer.open(QIODevice::WriteOnly);
    m_pictures->SaveToStream(buffer);
    ZipArchive archive(m_layoutPath, ZipArchive::Mode::CreateNew);
    archive.Add(kDocumentEntry, document);
    archive.Add(kSummaryEntry, SummaryText());
    archive.Add(kPicturesEntry, pictures);
    // Closed explicitly so that an error while finishing the archive is thrown from here, with
    // m_modified still set.
    archive.Close();
    m_modified = false;
}

// ---- reading ------------------------------------------------------------------------------

void TLayoutFile::Load(tnewchild &layout)
{
    switch (m_version) {
    case 2: throw E_LayoutFile(QStringLiteral("This is an old Layout version that is no longer supported"));
    case CurrentVersion: ReadV6(layout); return;
    case 1:
        // Version 1 is accepted only with its header at hand; without it the case falls through to
        // the invalid version error.
        if (m_v1Header) {
            ReadV1(layout);
            return;
        }
        [[fallthrough]];
    default: throw E_LayoutFile(QStringLiteral("Invalid Layout version"));
    }
}

void TLayoutFile::ReadSaveOptions(tSaveLayoutOptions &options)
{
    // Version 1 keeps its options in the header and has no compound document, so this must come
    // before Root, which would throw.
    if (m_version == 1 && m_v1Header) {
        m_v1Header->SaveOptionsInto(options);
        return;
    }
    const Storage &root = Root("Trying to load save options when root=nil");
    // Reports the version to the user and returns with the caller's options unchanged.
    if (m_version != 1 && m_version != CurrentVersion) {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("unsupported Layout version"));
        return;
    }
    const QByteArray bytes = root.OpenStorage(QStringLiteral("SaveOptions")).ReadStream(QStringLiteral("Data"));
    tSaveLayoutOptionsWrapper wrapper;
    ReadRecordStream(bytes, wrapper);
    const tSaveLayoutOptions &read = wrapper.SaveLayoutOptions();
    // Checked on the wrapper's copy before Assign, so a damaged mode does not reach the caller's
    // options.
    if (read.FcsStreamType > fst_Embed)
        throw E_LayoutFile(QStringLiteral("The layout's save options name an unknown data-file mode"));
    options.Assign(read);
}

void TLayoutFile::ReadFcsManager(tnewchild &layout)
{
    const Storage &root = Root("Trying to load layout when root=nil");
    TfcsManager &manager = *layout.GetFcsManager();
    const StorageStream *stream = root.FindStream(QStringLiteral("FCS Manager"));
    // Save leaves the stream out when no files are kept, so its absence is no fault.
    if (!stream)
        return;
    QBuffer device;
    device.setData(stream->Data());
    device.open(QIODevice::ReadOnly);
    // The base is the folder the layout is in now, so relative links still hold when a layout was
    // moved together with its data files.
    manager.LoadFromStorageStream(device, BaseFolderOf(m_layoutPath));
    manager.ResetRefCounts();
}

void TLayoutFile::ReadBasicProperties(tnewchild &layout)
{
    // Reads and checks all the basic parts into local values and applies them at the end. A
    // damaged part therefore throws before the layout has received any of them.
    const Storage &root = Root("Trying to load layout when root=nil");
    const Storage &basic = root.OpenStorage(QStringLiteral("Basic Layout Properties"));
    QStringList files;
    if (const StorageStream *old = basic.FindStream(QStringLiteral("File List")))
        files = BytesToLines(old->Data());
    else
        files = BytesToLines(
            basic.OpenStorage(QStringLiteral("File List Storage")).ReadStream(QStringLiteral("File List Data")));
    const QStringList keywords = BytesToLines(basic.ReadStream(QStringLiteral("KeyWord List")));

    QBuffer ids;
    ids.setData(basic.ReadStream(QStringLiteral("Id Manager")));
    ids.open(QIODevice::ReadOnly);
    // Read into a temporary manager because just its counter is wanted, and that must be checked
    // before the layout's own manager changes.
    tInternalIdManager readIds;
    readIds.LoadFromStream(ids);
    if (readIds.Counter() < 0)
        throw E_LayoutFile(QStringLiteral("The layout's identifier counter is damaged"));

    const int32_t zoom = basic.ReadInt32(QStringLiteral("Zoom"));
    // 1 and 500 are accepted, 0 and 501 are refused.
    if (zoom < 1 || zoom > kMaxZoom)
        throw E_LayoutFile(QStringLiteral("The layout's zoom %1 % is outside 1 % to 500 %").arg(zoom));

    TBatchProcessItem settings;
    settings.SetStreamBytes(basic.ReadStream(QStringLiteral("Batch Process Item")));

    layout.SetFileList(files);
    layout.SetKeywordList(keywords);
    // This is a lower bound for now; RaiseIdentifierManagers lifts it later if an object read from
    // the file has a higher identifier.
    layout.GetInternalIdManager()->SetCounter(readIds.Counter());
    layout.changeZoom(zoom, nullptr);
    layout.BatchSettings().Assign(settings);
}

void TLayoutFile::ReadPrintOptions(tnewchild &layout)
{
    const Storage &root = Root("Trying to load printerOptions when root=nil");
    TPrinterOptionsV2 options;
    ReadRecordStream(root.ReadStream(QStringLiteral("PrintOptions")), options);
    const float values[] = {options.margintop,   options.marginleft, options.marginright,
                            options.marginbottom, options.incheswide, options.incheshigh};
    // A NaN or infinite measure would spread into the page rectangles calculated from these
    // options, so each value is tested before the options are used.
    for (float v : values)
        if (!std::isfinite(v))
            throw E_LayoutFile(QStringLiteral("The layout's printer options are damaged"));
    // Written as not greater than zero so that a NaN is refused along with zero and negative
    // sizes.
    if (!(options.PrintableWidth() > 0) || !(options.PrintableHeight() > 0))
        throw E_LayoutFile(QStringLiteral("The layout's printer options leave no printable page"));
    layout.SetPrinterOptions(options);
}

void TLayoutFile::ReadSlideManager(tnewchild &layout)
{
    const Storage &root = Root("Trying to load layout when root=nil");
    QBuffer device;
    device.setData(root.ReadStream(QStringLiteral("SlideManager")));
    device.open(QIODevice::ReadOnly);
    // A fresh manager is read completely before it replaces the layout's own, so a read failure
    // leaves the old one in place. References to the old manager must not be used after the
    // replacement.
    auto manager = std::make_unique<tslidemanager>(&layout);
    ReadComponentStreamInto(device, *manager);
    layout.ReplaceSlideManager(std::move(manager));
}

void TLayoutFile::ReadGateManager(tnewchild &layout)
{
    const Storage &root = Root("Trying to load layout when root=nil");
    QBuffer device;
    device.setData(root.OpenStorage(QStringLiteral("GateManager")).ReadStream(QStringLiteral("Data")));
    device.open(QIODevice::ReadOnly);
    layout.GetGateManager()->LoadFromStream(device);
}

void TLayoutFile::ReadBatchTrack(tnewchild &layout)
{
    const Storage &root = Root("Trying to load layout when root=nil");
    // Read into a temporary list and assigned after the read succeeded, so damaged data leaves the
    // layout's batch list as it was.
    TBatchTrackColl list;
    // The temporary list gets the same layout pointer as the list it stands in for, and before its
    // bytes are parsed.
    list.layout = layout.BatchTracking().layout;
    list.SetStreamBytes(root.OpenStorage(QStringLiteral("BatchTrack")).ReadStream(QStringLiteral("Data")));
    layout.BatchTracking().Assign(list);
}

void TLayoutFile::ReadParamLabels(tnewchild &layout)
{
    const Storage &root = Root("Trying to load layout when root=nil");
    QBuffer device;
    device.setData(root.OpenStorage(QStringLiteral("ParameterLabelSet")).ReadStream(QStringLiteral("Data")));
    device.open(QIODevice::ReadOnly);
    // The label sets also go through a temporary list, so the layout receives them only once they
    // have been read in full.
    TParamLabelSetList list;
    list.LoadFromStream(device);
    layout.SetParamLabelSets(list);
}

void TLayoutFile::ReadV6(tnewchild &layout)
{
    const Storage &root = Root("Trying to Load an Invalid Layout");
    m_pictures->Clear();
    // Duplicate identifiers are judged within one file, so the sets must start empty; otherwise
    // loading the same file twice would reject its pages as repeated.
    m_readPages.clear();
    m_readContainers.clear();

    // The order from here on matters: options, then managers and data files, then the page
    // manager, then the pages, whose objects depend on what was read before them.
    ReadSaveOptions(layout.SaveOptions());
    layout.GetCompensationManager()->LoadFromStorage(root);
    layout.GetMathManager()->LoadFromStorage(root);

    TfcsManager &manager = *layout.GetFcsManager();
    if (m_linkMode != fst_NoFiles)
        ReadFcsManager(layout);
    else
        manager.Locked = true; // the layout keeps no files: nothing it names is loaded

    ReadBasicProperties(layout);
    ReadPrintOptions(layout);
    ReadSlideManager(layout);

    // The flags tell what the file contains, so a stored part is added to the save options and the
    // next save keeps it.
    tsaveitems &items = layout.SaveOptions().SaveItems;
    if (m_hasRegions)
        items.Include(si_Regions);
    if (m_hasBatch)
        items.Include(si_BatchTrack);
    if (m_hasLabels)
        items.Include(si_Labels);
    // Both tests are needed: the saved options may ask for regions although the file has no such
    // part, and opening the absent storage would then fail.
    if (items.Contains(si_Regions) && m_hasRegions)
        ReadGateManager(layout);
    if (items.Contains(si_BatchTrack) && m_hasBatch)
        ReadBatchTrack(layout);
    if (items.Contains(si_Labels) && m_hasLabels)
        ReadParamLabels(layout);

    // Fetched only here because ReadSlideManager has replaced the manager; a reference taken
    // earlier would point to the old one.
    tslidemanager &pages = layout.Slides();
    // The master page already exists in the new manager and is filled in place, whereas ordinary
    // pages are created one by one in ReadPages.
    if (const Storage *master = root.FindStorage(QStringLiteral("MasterSlide"))) {
        tslide &page = *pages.GetMasterSlide();
        page.ReadStreamBytes(master->ReadStream(QStringLiteral("Data")));
        ReadSlideContainers(layout, *master, page);
        // The picture has to be drawn again now that the page has its containers.
        page.MarkPictureStale();
    }
    ReadPages(layout);
    pages.ForceFlag = 0;
    RaiseIdentifierManagers(layout);

    // Plots resolve their links (statistics tables, gates) once every object exists.
    layout.RefreshAllObjects();

    // The lock stays on until the objects have been read and refreshed, because both steps may ask
    // for files. After that the manager is unlocked for normal use and emptied.
    if (m_linkMode == fst_NoFiles) {
        manager.Locked = false;
        manager.CloseAll();
    }
}

QStringList TLayoutFile::PageStorageOrder() const
{
    // Puts the page storages in the recorded order and appends those the order does not mention.
    // With storages Slide3, Slide7 and Slide9 and the recorded identifiers 7, 3, 5 the result is
    // Slide7, Slide3, Slide9; the 5 has no storage and is passed over.
    const Storage &root = Root("Trying to load layout when root=nil");
    QStringList listed;
    for (const QString &name : root.StorageNames())
        if (IsPageStorageName(name))
            listed.append(name);
    const StorageStream *stream = root.FindStream(kPageOrder);
    // Without a recorded order the pages come in the order in which the document lists their
    // storages.
    if (!stream)
        return listed;

    QStringList ordered;
    QBuffer device;
    device.setData(stream->Data());
    device.open(QIODevice::ReadOnly);
    try {
        ReadRawInt32(device); // version
        const qint32 count = ReadRawInt32(device);
        // An identifier takes 4 bytes, so a count of 3 needs 12 bytes after the header. The
        // product is formed in 64 bits because a huge count would overflow 32 bits and could slip
        // past the test.
        if (count < 0 || qint64(count) * 4 > device.bytesAvailable())
            throw E_LayoutFile(QStringLiteral("The layout's page order is damaged"));
        for (qint32 i = 0; i < count; ++i) {
            const QString name = kPagePrefix + QString::number(ReadRawInt32(device));
            const qsizetype at = listed.indexOf(name);
            if (at >= 0) {
                // Taking the name out of the list means a repeated identifier finds nothing the
                // second time, so no page is read twice, and what remains is the unlisted rest.
                ordered.append(listed.takeAt(at));
            }
        }
    } catch (const EReadError &) {
        // A stream too short even for its version and count gets the same message as one with an
        // impossible count.
        throw E_LayoutFile(QStringLiteral("The layout's page order is damaged"));
    }
    return ordered + listed;
}

void TLayoutFile::ReadPages(tnewchild &layout)
{
    const Storage &root = Root("Trying to load layout when root=nil");
    tslidemanager &pages = layout.Slides();
    for (const QString &name : PageStorageOrder()) {
        const Storage &storage = root.OpenStorage(name);
        std::unique_ptr<tslide> page = pages.NewSlide();
        page->ReadStreamBytes(storage.ReadStream(QStringLiteral("Data")));
        // The identifier comes from the page's own data, not from the storage name, so it has to
        // be checked again: two storages with different names could hold the same one.
        const int32_t id = page->GetInternalID();
        if (id < 0 || m_readPages.contains(id))
            throw E_LayoutFile(QStringLiteral("Two pages of the layout have the identifier %1").arg(id));
        m_readPages.insert(id);
        // The layout takes ownership here, and the page must belong to it before its containers
        // are read, since they are attached to it. From this point the page is reached through the
        // returned pointer.
        tslide *added = layout.addnewslide(std::move(page), nullptr, false);
        added->SetSlideRect(layout.CalcSlideRect(added));
        ReadSlideContainers(layout, storage, *added);
    }
}

void TLayoutFile::ReadSlideContainers(tnewchild &layout, const Storage &pageStorage, tslide &page)
{
    // The classes set on this object decide what may be read; if none were set, the layout's
    // factory does. With neither, the table is empty and the first container found is refused.
    const TLayoutFileClasses own = layout.ClassFactory() ? TLayoutFileClasses::FromFactory(*layout.ClassFactory())
                                                         : TLayoutFileClasses();
    const TLayoutFileClasses &classes = m_classes ? *m_classes : own;
    const tMyClassFactory *factory = layout.ClassFactory();
    try {
        for (const QString &name : pageStorage.StorageNames()) {
            if (!name.contains(kContainerPrefix))
                continue;
            const QByteArray bytes = pageStorage.OpenStorage(name).ReadStream(QStringLiteral("Data"));
            // The class is looked up in the raw bytes before anything is created, so an object of
            // a refused class is not built even in part.
            const uint8_t code = ContainedClassCode(bytes);
            if (!classes.Allows(code))
                throw E_LayoutFile(QStringLiteral("objects of class code %1 cannot be read from a layout file").arg(code));
            std::unique_ptr<IStreamAble> made =
                factory ? factory->CreateObject(ct_SlideContainer, {&layout, &layout}) : nullptr;
            // A missing factory gives a null pointer here and ends in the same error as an object
            // of the wrong type, which the unique_ptr still owns and frees.
            auto *container = dynamic_cast<TOnSlideContainer *>(made.get());
            if (!container)
                throw E_LayoutFile(QStringLiteral("cannot make a page container"));
            // Ownership moves to the pointer of the derived type, which is passed on at once;
            // nothing between the two steps can throw in a way that this code handles, so keep
            // them together.
            made.release();
            // Owned by the document from the start, so that a failure frees it off its page.
            layout.AdoptContainer(std::unique_ptr<TOnSlideContainer>(container));
            try {
                QBuffer device;
                device.setData(bytes);
                device.open(QIODevice::ReadOnly);
                layout.ReadPageContainer(*container, device, false);
            } catch (...) {
                layout.FreeContainer(container);
                throw;
            }
            // Reading may already have attached the container to this page, so the parent is set
            // only when it differs.
            if (container->GetParentSlide() != &page)
                container->SetParentSlide(&page);
            const int32_t id = container->GetInternalID();
            // The set runs across the master and all ordinary pages of the file, so identifiers
            // must be unique in the whole layout and not just on one page. The rejected container
            // is freed before the throw.
            if (m_readContainers.contains(id)) {
                layout.FreeContainer(container);
                throw E_LayoutFile(QStringLiteral("two objects have the identifier %1").arg(id));
            }
            m_readContainers.insert(id);
            // Kept while reading because the group counter can be raised only after the last page
            // is known.
            m_largestGroup = std::max(m_largestGroup, container->GetGroupID());
            layout.ProcessPendingEvents();
        }
    } catch (const Exception &e) {
        // Whatever failed, the caller receives one exception type, with the original reason after
        // the prefix.
        throw E_LayoutFile(QStringLiteral("Unable to read controls from slide ") + e.Message());
    }
}

// A container stream starts with a 32-bit number, then the container's own properties, then one
// byte with the class code of the object it holds. The first two are read and dropped to reach the
// byte; the buffer is separate, so the real read later starts at the beginning again.
uint8_t TLayoutFile::ContainedClassCode(const QByteArray &containerStream)
{
    QBuffer device;
    device.setData(containerStream);
    device.open(QIODevice::ReadOnly);
    ReadRawInt32(device);
    TSkippedComponent skipped;
    ReadComponentStreamInto(device, skipped);
    return ReadRawUInt8(device);
}

void TLayoutFile::RaiseIdentifierManagers(tnewchild &layout)
{
    // New objects, pages and groups must never take an identifier the file already uses.
    tInternalIdManager &ids = *layout.GetInternalIdManager();
    // Counters are raised and not lowered. With a stored counter of 40 and containers 12 and 57 it
    // ends at 57; with 12 and 30 it stays at 40.
    for (int32_t id : m_readContainers)
        if (id > ids.Counter())
            ids.SetCounter(id);
    tslidemanager &pages = layout.Slides();
    // Pages are numbered by a manager of their own, so a page and an object may share a number
    // without conflict.
    for (int32_t id : m_readPages)
        if (id > pages.InternalIDManager.Counter())
            pages.InternalIDManager.SetCounter(id);
    // One maximum is enough for groups, since several containers share a group number and
    // duplicates are normal there.
    if (m_largestGroup > pages.GroupIDManager.Counter())
        pages.GroupIDManager.SetCounter(m_largestGroup);
}
