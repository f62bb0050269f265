#pragma once

// The data files of one layout. Every file is opened once and shared: a second open of the
// same file gives the same Tfcs and one more reference. Files are known by internal
// identifier (1, 2, ... never reused); page objects keep the identifier, not the pointer.
// A file is freed when its last reference is released (and the item allows closing); files
// closed by the user but still needed by undo items stay, marked not usable.
//
// File identity is the canonical path, compared with case: "a.fcs" and "A.fcs" are two files.
//
// Inside a layout file the manager is the stream "FCS Manager": an Int32 2, then the
// manager as a component stream. The files are stored as links (optionally relative to the
// layout's folder) or embedded as whole FCS files. A file of the layout that is missing or
// cannot be read keeps its item, its name and, when embedded, its bytes, so that saving the
// layout loses nothing; objects find no file for it.

#include "fcsdata/fcs_file.h"
#include "foundation/broadcast.h"
#include "foundation/internal_ids.h"
#include "foundation/shared_types.h"
#include "platform/streaming/persistent.h"

#include <QIODevice>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// One managed file.
class TFCSitem final : public IStreamPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TFCSitem"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    void DefineProperties(TFiler &filer) override;

    Tfcs *Fcs() const { return m_fcs.get(); }
    // Also forgets a read problem and kept data.
    void SetFcs(std::unique_ptr<Tfcs> fcs);
    // The path the file is known by: its FileName, or for a file that could not be read the
    // name the layout stored (kept so that the next save does not drop it).
    QString Name() const;
    // Canonical form of Name(), the key of every lookup by path.
    const QString &Identity() const;
    void SetMissingName(const QString &name);
    const QString &MissingName() const { return m_missingName; }

    int32_t InternalID = -1;
    bool allowclose = true;
    bool allowtouse = true;
    int32_t NumInUndo = 0; // how many of the references belong to undo items
    int32_t RefCount = 0;  // streamed as "CurRefCount"
    // The file was read from data embedded in the layout: its FileName is a display name,
    // not a place to save it.
    bool FromDocument = false;
    // Why the item holds no file: a link that is missing or cannot be read, embedded data
    // that cannot be read. Empty while the file is held.
    QString ReadProblem;
    // The embedded bytes of a file that could not be read, written back unchanged on save so
    // that the layout never loses them.
    QByteArray KeptData;

private:
    std::unique_ptr<Tfcs> m_fcs;
    QString m_missingName;
    // Worked out once per name: a file that was renamed or deleted meanwhile keeps the
    // identity it was opened under.
    mutable QString m_identityOf;
    mutable QString m_identity;
};

class TFCSItemCollection
{
public:
    int Count() const { return int(m_items.size()); }
    TFCSitem *Items(int index) const { return m_items.at(std::size_t(index)).get(); }
    TFCSitem &Add();
    void Delete(int index);
    void Clear() { m_items.clear(); }
    QList<IStreamPersistent *> Persistents() const;

private:
    std::vector<std::unique_ptr<TFCSitem>> m_items;
};

// The canonical path of a file (links and "." and ".." resolved) when it exists, else the
// cleaned absolute path.
QString FcsFileIdentity(const QString &path);

class TfcsManager final : public IStreamPersistent
{
public:
    // Kinds of OpenFcs.
    enum : int { kFcs = 0, k4Quor = 1, k5Quor = 2, k6Quor = 3 };

    TfcsManager();
    ~TfcsManager() override;
    TfcsManager(const TfcsManager &) = delete;
    TfcsManager &operator=(const TfcsManager &) = delete;

    // --- opening and finding --------------------------------------------------------------
    // The shared file when one of that path is open (allowLoad becomes false); otherwise,
    // when allowLoad is true, the file loaded and registered with one reference. nullptr
    // while locked, when loading fails or the file misses a requirement (allowLoad false).
    Tfcs *OpenFcs(const QString &path, int kind, bool &allowLoad);
    // A file whose data the layout holds (not a place to save it), known by name: the shared
    // file when one of that name is open; otherwise read from data and registered with one
    // reference. nullptr while locked or when the file misses a requirement; raises when the
    // data cannot be read.
    Tfcs *OpenFromData(const QByteArray &data, const QString &name);
    Tfcs *FindByName(const QString &path) const;
    Tfcs *FindByName(const QString &path, int &index) const;
    bool IsOpen(const QString &path) const { return FindByName(path) != nullptr; }
    int32_t IdOfFileName(const QString &path) const;
    int32_t IdOfFcs(const Tfcs *fcs) const;
    Tfcs *FcsOfId(int32_t id) const;
    int32_t IdAtIndex(int index) const;
    int Count() const { return FcsItemCollection.Count(); }
    int UsableCount() const;
    Tfcs *UsableFcs(int index) const;
    void GetUsableFiles(tfcslist &list) const;
    int32_t RefCountOfFcs(const Tfcs *fcs) const;
    // False when the file's data came from the layout: its name is for display only, and
    // saving it must ask the user for a name.
    bool IsSaveTarget(const Tfcs *fcs) const;
    // Why the item of that identifier holds no file (missing, cannot be read), for objects to
    // show instead of events; empty when it holds its file or no item has the identifier.
    QString ReadProblemOfId(int32_t id) const;

    // --- references -----------------------------------------------------------------------
    bool AddRefById(int32_t id);
    // Raises "Error: trying to register an fcs that does not exist" for a file no usable
    // item holds.
    bool AddRefFcs(const Tfcs *fcs);
    // Never raises; problems are shown through the notifier.
    void ReleaseFcsId(int32_t id);
    void SetAllowToUse(int32_t id, bool value);
    int32_t IncNumInUndo(int32_t id);
    int32_t DecNumInUndo(int32_t id);
    bool IsSingleUse(int32_t id) const;
    void ResetRefCounts();

    // --- closing --------------------------------------------------------------------------
    void CloseAll();
    void FreeAll();
    void ClearCompensations();

    // --- storage in the layout file -------------------------------------------------------
    // baseFolder: the layout file's folder with a trailing separator. Each reports what went
    // wrong with the layout's files in one summary through the notifier: files missing or
    // unreadable on loading, files that could not be embedded or are not on disk on saving.
    void SaveToStorageStream(QIODevice &stream, const QString &baseFolder);
    void LoadFromStorageStream(QIODevice &stream, const QString &baseFolder);

    // --- component stream -----------------------------------------------------------------
    QString ClassName() const override { return QStringLiteral("TfcsManager"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;
    void DefineProperties(TFiler &filer) override;

    // --- fields ---------------------------------------------------------------------------
    QStringList Requirements; // NAME=value: a file must contain value in that keyword
    tInternalIdManager InternalIDManager;
    std::function<void(std::unique_ptr<tBroadcastMsg>)> OnBroadcast;
    bool Locked = false;
    std::function<void(Tfcs *)> OnFileOpened;
    std::function<void(Tfcs *)> OnFileClosing;
    TFCSItemCollection FcsItemCollection;
    TFcsStreamType StreamType = fst_NoFiles;
    bool saveRelative = false;
    // Asked for the parameter count of 6Quor files, which do not record it.
    TQuorParamCountPrompt QuorParamCountPrompt;

private:
    TFCSitem *UsableItemOf(const Tfcs *fcs) const;
    TFCSitem *UsableItemOfId(int32_t id) const;
    TFCSitem *ItemOfId(int32_t id) const;
    std::unique_ptr<Tfcs> LoadFile(const QString &path, int kind) const;
    bool MeetsRequirements(const Tfcs &fcs) const;
    void FreeItem(int index);
    QString StoredLinkName(const TFCSitem &item) const;
    QString ResolvedLinkName(const QString &stored) const;
    void WriteLinks(TWriter &writer);
    void ReadLinks(TReader &reader);
    void LinkItem(TFCSitem &item, const QString &path);
    void PrepareEmbedding();
    bool ReadEmbeddedProperty(const QString &name, TReader &reader);
    void CleanItemsAfterLoad();
    void ClearReports();
    void ReportProblems();

    QString m_baseFolder;
    std::map<int, QByteArray> m_embedded;   // while writing: item index -> the whole FCS file
    std::map<int, QString> m_embeddedNames; // while reading: "EmbedExtraData" + n
    // Collected while a layout's files are read or written, and shown in one summary.
    QStringList m_missing;
    QStringList m_notEmbedded;
    QStringList m_notOnDisk;
    QStringList m_failed;
    QStringList m_fileMessages; // what the reader and writer said about single files
};
