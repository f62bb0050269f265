#pragma once

// A layout file (".cqy"): a ZIP archive holding, in this order,
//   "FCSLayout.tmp"      a compound document with everything the layout owns,
//   "LayoutSummary.tmp"  a short "name=value" text for the open dialog,
//   "SlideImages.tmp"    one picture per page (master page first) for previews.
// An archive with an entry "templatever.tmp" is of the first generation (version 1),
// whatever else it holds; the current generation is version 6.
//
// One TLayoutFile serves one save, one open or one preview. Saving builds the compound
// document in memory and writes the archive only on Commit, atomically: a failed save keeps
// the previous file. Releasing the object never writes.
//
// Every file read here is untrusted: counts, identifiers, zoom and printer options are
// checked, pages and containers are created only from the classes the layout-file registry
// allows, and a fault raises before the document is changed where that can be helped (the
// document's openLayoutFile reads into a new document and drops it on failure).

#include "foundation/metafile_list.h"
#include "platform/error.h"
#include "foundation/shared_types.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

class CompoundDocument;
class INotifier;
class Storage;
class tMyClassFactory;
class tSaveLayoutOptions;
class tnewchild;
class tslide;
class TLayoutV1Entries;
struct TLayoutV1Header;
class TPrinterOptions;
class TLayoutV1Reading;

// A layout file that cannot be written or read; the message names the reason.
CQ_DECLARE_EXCEPTION(E_LayoutFile, Exception);

// Which page objects a layout file may create, by class code. Filled once at start-up
// (shell) with the page objects the program has; codes outside it are refused on reading.
class TLayoutFileClasses
{
public:
    void Allow(uint8_t code);
    bool Allows(uint8_t code) const;
    // Every page-object code the factory registers.
    static TLayoutFileClasses FromFactory(const tMyClassFactory &factory);

private:
    std::array<bool, 16> m_allowed{};
};

// What a layout's summary tells without opening it (the open dialog's information).
struct TLayoutFileInfo
{
    int32_t NumOfSlides = 0;
    TFcsStreamType FcsLinkMode = fst_NoFiles;
    int32_t NumOfHists = 0;
    int32_t NumOf2D = 0;
    bool HasRegions = false;
    bool ParamLabels = false;
    bool BatchItems = false;
    int32_t NumOfStats = 0;
    int32_t NumofDataForms = 0;
    int32_t NumOfPictures = 0;
};

class tBaseLayoutFile
{
public:
    virtual ~tBaseLayoutFile() = default;
};

class TLayoutFile : public tBaseLayoutFile
{
public:
    // Open modes.
    enum : uint8_t { om_Read = 0, om_Write = 1 };
    static constexpr int32_t CurrentVersion = 6;
    // While browsing, larger entries are not read.
    static constexpr qint64 BrowseSummaryLimit = qint64(64) << 10;
    static constexpr qint64 BrowsePictureLimit = qint64(256) << 20;

    TLayoutFile();
    ~TLayoutFile() override;
    TLayoutFile(const TLayoutFile &) = delete;
    TLayoutFile &operator=(const TLayoutFile &) = delete;

    // om_Write starts a new document for the layout at path (nothing is written before
    // Commit). om_Read reads the archive at path: true for a layout of the current version
    // (its flags read) or of version 1; false for anything else, with "Unsupported version
    // number" to the notifier for a layout of an unknown version.
    bool Open(const QString &path, uint8_t mode, INotifier &notifier);
    bool Open(const QString &path, uint8_t mode);

    // The version of the layout at path from its summary alone: 1 for a first-generation
    // archive, the summary's "Version" otherwise, 0 for anything that is not a layout.
    // summary (may be nullptr) gets the summary's lines. An archive with a document but no
    // summary reports "Invalid Layout File - cannot find summary." to the notifier.
    int32_t GetLayoutVersion(const QString &path, QStringList *summary, INotifier &notifier);

    // Writes the whole layout into the document opened with om_Write.
    void Save(tnewchild &layout, const tSaveLayoutOptions &options);
    // Builds the archive and puts it at the layout path (E_LayoutFile, or the storage
    // layer's error, when it cannot; the previous file is then untouched).
    void Commit();
    // Reads the document opened with om_Read into the layout.
    void Load(tnewchild &layout);

    // The page pictures: from the archive the first time, then copies of them (target is
    // cleared first). A file without pictures gives none.
    void GetSlideImages(tMetaFileList &target);
    const tMetaFileList &SlideImages() const { return *m_pictures; }

    static void SummaryToInfo(const QStringList &summary, TLayoutFileInfo &info);
    // options.FcsStreamType from the info, SaveItems = initial plus what the info holds.
    static void SaveItemsFromInfo(const TLayoutFileInfo &info, tSaveLayoutOptions &options, tsaveitems initial);

    // A version-1 layout from its entries (the archive's, or any others): reads the header
    // and the print options; false with the reason to the notifier when they cannot be read.
    bool OpenV1(std::unique_ptr<TLayoutV1Entries> entries, const QString &path, INotifier &notifier);
    // Of a version-1 layout opened (nullptr otherwise).
    const TLayoutV1Header *V1Header() const { return m_v1Header.get(); }
    const TPrinterOptions *V1PrinterOptions() const { return m_v1Print.get(); }
    // Reads the plots, text boxes and histograms of a version-1 layout into the document,
    // after its pages were made. Installed by the layer that has the page objects; without
    // it a version-1 layout holding any of them is refused.
    using TV1ContentReader = void (*)(tnewchild &layout, TLayoutV1Reading &reading);
    static void SetV1ContentReader(TV1ContentReader reader);

    // The classes pages may hold; without them, every page object of the layout's factory.
    void SetClasses(const TLayoutFileClasses *classes) { m_classes = classes; }

    // ---- the parts of the document (each raises when no document is open) ----------------
    void WriteBasicProperties(tnewchild &layout);
    void ReadBasicProperties(tnewchild &layout);
    void WriteSaveOptions(const tSaveLayoutOptions &options);
    void ReadSaveOptions(tSaveLayoutOptions &options);
    void WriteFcsManager(tnewchild &layout, const tSaveLayoutOptions &options);
    void ReadFcsManager(tnewchild &layout);
    void WritePrintOptions(tnewchild &layout);
    void ReadPrintOptions(tnewchild &layout);
    void WriteSlideManager(tnewchild &layout);
    void ReadSlideManager(tnewchild &layout);
    void WriteGateManager(tnewchild &layout);
    void ReadGateManager(tnewchild &layout);
    void WriteBatchTrack(tnewchild &layout);
    void ReadBatchTrack(tnewchild &layout);
    void WriteParamLabels(tnewchild &layout);
    void ReadParamLabels(tnewchild &layout);
    void saveslide(tnewchild &layout, tslide &page, const QString &storageName);
    void ReadSlideContainers(tnewchild &layout, const Storage &pageStorage, tslide &page);
    // The "FileFlags" text as lines.
    QStringList ReadFileFlags() const;
    void WriteFileFlags(const QStringList &flags);

    // ---- what the file holds ---------------------------------------------------------------
    int32_t Version() const { return m_version; }
    const QString &LayoutPath() const { return m_layoutPath; }
    TFcsStreamType LinkMode() const { return m_linkMode; }
    bool Modified() const { return m_modified; }
    // The counters of the last save, or those read from the flags.
    int32_t NumOfSlides() const { return m_numSlides; }
    int32_t NumOfHists() const { return m_numHists; }
    int32_t NumOf2D() const { return m_num2D; }
    int32_t NumOfTextBoxes() const { return m_numTextBoxes; }
    int32_t NumOfPictures() const { return m_numPictures; }
    int32_t NumOfStats() const { return m_numStats; }
    int32_t NumofDataForms() const { return m_numDataForms; }
    bool HasRegions() const { return m_hasRegions; }
    bool HasBatchItems() const { return m_hasBatch; }
    bool HasParamLabels() const { return m_hasLabels; }
    // The summary text a Commit writes now.
    QByteArray SummaryText() const;
    // The compound document built or read (nullptr before Open).
    CompoundDocument *Document() { return m_root.get(); }

private:
    class TFlags;
    Storage &Root(const char *failure) const;
    void SetFlag(const QString &name, const QString &value);
    void CountObject(uint8_t code);
    int32_t ReadDocumentVersion(const QString &path, INotifier &notifier);
    void ReadFlagsIntoCounters();
    void ReadV6(tnewchild &layout);
    void ReadV1(tnewchild &layout);
    // Page storages: those "PageOrder" lists in its order, then the rest in listing order.
    QStringList PageStorageOrder() const;
    void ReadPages(tnewchild &layout);
    // The class code of the object a container stream holds, read without making anything.
    static uint8_t ContainedClassCode(const QByteArray &containerStream);
    void RaiseIdentifierManagers(tnewchild &layout);

    std::unique_ptr<CompoundDocument> m_root;
    std::unique_ptr<tMetaFileList> m_pictures;
    std::unique_ptr<TFlags> m_flags;
    std::unique_ptr<TLayoutV1Entries> m_v1Entries;
    std::unique_ptr<TLayoutV1Header> m_v1Header;
    std::unique_ptr<TPrinterOptions> m_v1Print;
    const TLayoutFileClasses *m_classes = nullptr;
    QString m_layoutPath;
    // Identifiers met while reading: pages and objects must be unique.
    QSet<int32_t> m_readPages;
    QSet<int32_t> m_readContainers;
    int32_t m_largestGroup = 0;
    bool m_modified = false;
    bool m_picturesRead = false;
    uint8_t m_openMode = om_Read;
    TFcsStreamType m_linkMode = fst_NoFiles;
    int32_t m_numSlides = 0;
    int32_t m_numHists = 0;
    int32_t m_num2D = 0;
    int32_t m_numTextBoxes = 0;
    int32_t m_numPictures = 0;
    int32_t m_numStats = 0;
    int32_t m_numDataForms = 0;
    bool m_hasRegions = false;
    bool m_hasBatch = false;
    bool m_hasLabels = false;
    int32_t m_version = 0;
};
