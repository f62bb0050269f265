#pragma once

// The data-file service of one layout: the one object through which plots, text boxes,
// dialogs, the batch run and the layout window open and close data files, ask to save changed
// ones and switch the objects of the layout to the next, previous or another data file. The
// files themselves live in the layout's data-file manager; the service adds the layout's
// ordered file list, the save prompts, the folder scan and the switching. It reaches the
// objects of the layout through its host (the layout window).
//
// Files are named by their identifiers in the data-file manager.

#include "foundation/layout_interfaces.h"
#include "foundation/typed_lists.h" // E_IncListFileNotFound, E_IncListAfterEnd, E_IncListBeforeStart

#include <QList>
#include <QStringList>

class IFcsChangeable;
class ILayoutFcsFilesHost;
class TMathManager;

class TLayoutWithFcsFiles final : public ILayoutWithFcsFiles
{
public:
    TLayoutWithFcsFiles() = default;
    TLayoutWithFcsFiles(const TLayoutWithFcsFiles &) = delete;
    TLayoutWithFcsFiles &operator=(const TLayoutWithFcsFiles &) = delete;

    // --- what the layout window lends (none owned; each may be nullptr) -------------------
    void SetHost(ILayoutFcsFilesHost *host) { m_host = host; }
    void SetMathManager(TMathManager *manager) { m_math = manager; }
    void SetUserOptions(TUserOptions *options) { m_userOptions = options; }
    void SetUndoManager(TUndoManager *manager) { m_undo = manager; }
    // The layout's ordered list of full data-file names, which Next and Previous step through.
    void SetFileList(QStringList *list) { m_fileList = list; }
    QStringList *FileList() const { return m_fileList; }

    // --- the file list --------------------------------------------------------------------
    // Replaces the file list (the layout window's file-list setter, also run when a layout is
    // read). Every name is kept in order, even of a file that is missing or cannot be read,
    // so that a save does not lose it; when any is, the user is told once.
    void AssignFileList(const QStringList &names);
    // Appends the data files of the folder (sorted, data_folder_scan.h), after emptying the
    // list when clearFirst.
    void ScanFolder(const QString &folder, bool clearFirst);
    // Folders scanned when the list was empty that gave no data file; never scanned again.
    const QStringList &ScannedFolders() const { return m_scannedFolders; }

    // --- ILayoutWithFcsFiles --------------------------------------------------------------
    // Opens or shares the file; a newly loaded file gets the parameter-math sequence when the
    // manager runs it on load. The first file opened while the list is empty fills the list
    // with the data files of its folder.
    Tfcs *OpenFcs(const QString &fileName, int format) override;
    bool CloseFcsById(int32_t id, bool prompt) override;
    // Asks about changed files (Yes to All offered for more than one) and, when the user did
    // not cancel and prompt is set, releases them; true then.
    bool CloseFcsList(const tInternalIDList &ids, bool prompt) override;
    bool CloseFcs(Tfcs *file, bool prompt) override;
    TfcsManager *GetFcsList() override { return m_manager; }
    void SetFcsList(TfcsManager *manager) override { m_manager = manager; }
    // From the last identifier to the first, while the user does not cancel: a changed file
    // held only by this caller is offered for saving (when the user options ask for it). Saved,
    // unchanged and shared files leave ids with one more undo reference each. When the result
    // is true and unload is set, the files left (answered No) are marked not usable and get an
    // undo reference too. A false result (Cancel, a failed save) takes back the undo
    // references of this call; files saved before stay saved.
    bool QuerySaveFcs(tInternalIDList &ids, bool unload, TQuerySaveButtons buttons, bool &yesToAll) override;
    bool QuerySaveFcsById(int32_t id, bool unload, TQuerySaveButtons buttons, bool &yesToAll,
                          bool &notSaved) override;
    void UnloadFcs(int32_t id) override;
    // Releases one reference to each file; a file in temporary use stays, with one message each.
    void UnloadFcsList(const tInternalIDList &ids);
    Tfcs *GetCurrentFcs(bool askIfNone, bool useLastLoaded, bool noReference) override;
    void NotifyFilesChanged(const tfcslist &files, bool flag, const TRect *rect) override;
    void NotifyFileChanged(Tfcs *file, bool flag, const TRect *rect) override;
    // fileName given: overlay 0 of every concerned object takes that file (step ignored).
    // fileName empty: every concerned file is replaced by the one step places after it in the
    // file list. A file not in the list or a step beyond either end shows its error and
    // changes nothing. The changes form one undo item "FCS file change".
    void IncrementFiles(const QString &fileName, int step, bool allObjects, bool allOverlays) override;
    void CollectFileNames(QStringList &names, bool flag1, bool flag2) override;
    void SetFileBrowser(TFileBrowser browser) override { m_fileBrowser = std::move(browser); }
    TFileBrowser GetFileBrowser() const override { return m_fileBrowser; }

private:
    void FillFileListFromFolderOf(const QString &fileName);
    bool OfferToSave(int32_t id, TQuerySaveButtons buttons, bool &yesToAll, bool &cancelled);
    bool SaveChangedFile(Tfcs &file);
    bool IsTemporarilyInUse(int32_t id) const;
    QStringList SwitchTargets(const QStringList &names, const QString &fileName, int step) const;
    void SwitchObjects(const QList<IFcsChangeable *> &objects, const QStringList &names,
                       const QStringList &targets, const QString &fileName, bool allOverlays);

    ILayoutFcsFilesHost *m_host = nullptr;
    TfcsManager *m_manager = nullptr;
    TMathManager *m_math = nullptr;
    TUserOptions *m_userOptions = nullptr;
    TUndoManager *m_undo = nullptr;
    QStringList *m_fileList = nullptr;
    QStringList m_scannedFolders;
    TFileBrowser m_fileBrowser;
};
