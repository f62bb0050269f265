/*
 * Manages the data files behind a layout: the list of file names, opening, save prompts,
 * unloading, and moving objects from one file to another. Closing runs in two phases, first
 * QuerySaveFcs to settle changed files and take undo references, then UnloadFcsList to release the
 * identifiers. Switching also has two phases, with SwitchTargets working out every new name before
 * SwitchObjects touches an object. The file list, manager, host, math, options and undo manager
 * are pointers that may be null, and the code tests them and does less when one is absent.
 */
#include "document/layout_fcs_files.h"

#include "analysis/parammath/math_manager.h"
#include "document/data_file_header.h"
#include "document/data_folder_scan.h"
#include "document/fcs_changeable.h"
#include "document/layout_fcs_files_host.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/internal_ids.h"
#include "foundation/undo.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/notify/notifier.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

const QString kCaption = QStringLiteral("Cytoquill");

// Returns the first position that matches, or -1. A name listed twice is therefore stepped from
// its first place: in a, b, a, c a step of 1 from a gives b.
int IndexWithoutCase(const QStringList &list, const QString &name)
{
    for (int i = 0; i < list.size(); ++i)
        if (QString::compare(list.at(i), name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Stores the compound item of a switch in the undo manager when it holds anything, also when
// an object fails part way, so that the changes made so far can be undone.
class SwitchUndo
{
public:
    explicit SwitchUndo(TUndoManager *manager) : m_manager(manager)
    {
        // Without a manager no item is made, Item() returns null, and the objects are switched
        // with no undo record.
        if (manager)
            m_item = std::make_unique<TundoCollection>(QStringLiteral("FCS file change"));
    }
    ~SwitchUndo()
    {
        // An item exists only if the manager was not null, so m_manager needs no test of its own
        // here. The manager is not owned and must outlive this object.
        if (m_item && m_item->Items.Count() > 0)
            m_manager->AddItem(std::move(m_item));
    }
    SwitchUndo(const SwitchUndo &) = delete;
    SwitchUndo &operator=(const SwitchUndo &) = delete;
    TundoCollection *Item() const { return m_item.get(); }

private:
    TUndoManager *m_manager;
    std::unique_ptr<TundoCollection> m_item;
};

} // namespace

// --- the file list ------------------------------------------------------------------------

void TLayoutWithFcsFiles::AssignFileList(const QStringList &names)
{
    if (!m_fileList)
        return;
    *m_fileList = names;
    bool problem = false;
    // The read stands on the left of the || so that each header is read even after an earlier one
    // failed; the other order would stop reading at the first failure.
    for (const QString &name : names)
        problem = !ReadDataFileHeader(name) || problem;
    // One message covers all failures, and the names that failed stay in the list.
    if (problem)
        Notifier().Information(
            kCaption,
            QStringLiteral("Errors occurred attempting to load files into the file list. Please check the file list."));
}

void TLayoutWithFcsFiles::ScanFolder(const QString &folder, bool clearFirst)
{
    if (!m_fileList)
        return;
    if (clearFirst)
        m_fileList->clear();
    *m_fileList << ScanDataFolder(folder);
}

void TLayoutWithFcsFiles::FillFileListFromFolderOf(const QString &fileName)
{
    // Only an empty list is filled, so opening a file never adds to a list the user already has.
    if (!m_fileList || !m_fileList->isEmpty())
        return;
    const QString folder = QDir::cleanPath(QFileInfo(fileName).absolutePath());
    if (m_scannedFolders.contains(folder))
        return;
    ScanFolder(folder, false);
    // Only folders whose scan found nothing are remembered, which saves scanning them again at
    // each opening. A folder that gave files can be scanned again once the list has been emptied.
    if (m_fileList->isEmpty())
        m_scannedFolders << folder;
}

// --- opening and closing ------------------------------------------------------------------

Tfcs *TLayoutWithFcsFiles::OpenFcs(const QString &fileName, int format)
{
    Tfcs *file = nullptr;
    if (m_manager) {
        bool newlyLoaded = true;
        file = m_manager->OpenFcs(fileName, format, newlyLoaded);
        // Calculations run only on a file that was loaded by this call; one already in memory is
        // not recalculated.
        if (file && newlyLoaded && m_math && m_math->performOnLoad)
            m_math->RunOnFcs(file);
    }
    // This runs even when the file could not be opened, so the list may still be filled from its
    // folder.
    FillFileListFromFolderOf(fileName);
    if (m_host)
        m_host->RefreshFilesInMemory();
    return file;
}

bool TLayoutWithFcsFiles::CloseFcsById(int32_t id, bool prompt)
{
    tInternalIDList ids;
    ids.AddID(id);
    return CloseFcsList(ids, prompt);
}

bool TLayoutWithFcsFiles::CloseFcsList(const tInternalIDList &ids, bool prompt)
{
    if (ids.Count() == 0)
        return true;
    // QuerySaveFcs removes settled identifiers from the list it is given, so it works on a copy
    // and the full list remains for unloading.
    tInternalIDList asked;
    asked.AssignList(ids);
    bool yesToAll = false;
    const TQuerySaveButtons buttons =
        ids.Count() > 1 ? TQuerySaveButtons::YesNoCancelYesToAll : TQuerySaveButtons::YesNoCancel;
    const bool answered = QuerySaveFcs(asked, true, buttons, yesToAll);
    if (!prompt || !answered)
        return false;
    UnloadFcsList(ids);
    return true;
}

bool TLayoutWithFcsFiles::CloseFcs(Tfcs *file, bool prompt)
{
    return CloseFcsById(m_manager ? m_manager->IdOfFcs(file) : -1, prompt);
}

// --- save prompts -------------------------------------------------------------------------

bool TLayoutWithFcsFiles::QuerySaveFcs(tInternalIDList &ids, bool unload, TQuerySaveButtons buttons, bool &yesToAll)
{
    // On success ids keeps only the files whose changes the user declined to save. Example with 5,
    // 7, 9 where only 7 is changed and answered No: 9 and 5 each get an undo reference and leave
    // the list, and 7 stays. Cancel at 7 gives back the reference on 9, restores 5, 7, 9, and
    // never reaches 5.
    if (!m_manager)
        return true;
    // Without user options there is no prompt, and changed files are treated like unchanged ones.
    const bool promptForChanges = m_userOptions && m_userOptions->PromptForDirtyFcsSave;
    tInternalIDList original;
    original.AssignList(ids);
    QList<int32_t> referenced; // undo references added by this call
    // Gives back exactly the references this call added and restores the caller's list, for both a
    // cancel and an exception.
    const auto takeBack = [&] {
        for (int32_t id : referenced)
            m_manager->DecNumInUndo(id);
        ids.AssignList(original);
    };
    bool result = true;
    try {
        // Runs from the end because Delete(i) shifts the entries behind it; the lower indexes
        // still to be visited stay correct.
        for (int i = ids.Count() - 1; i >= 0 && result; --i) {
            const int32_t id = ids.GetID(i);
            const Tfcs *file = m_manager->FcsOfId(id);
            bool done = true;
            // A question is asked only for a changed file that the manager reports as single use;
            // any other identifier counts as done at once.
            if (file && m_manager->IsSingleUse(id) && promptForChanges && file->Modified) {
                bool cancelled = false;
                done = OfferToSave(id, buttons, yesToAll, cancelled);
                // No leaves both done and cancelled false, so the loop goes on and the identifier
                // stays in the list.
                result = !cancelled;
            }
            if (result && done) {
                m_manager->IncNumInUndo(id);
                referenced << id;
                ids.Delete(i);
            }
        }
        // What is left here are the files answered No. They are barred from further use, and their
        // undo reference is noted in referenced like the others.
        if (result && unload)
            for (int32_t id : ids.IDs()) {
                m_manager->SetAllowToUse(id, false);
                m_manager->IncNumInUndo(id);
                referenced << id;
            }
    } catch (...) {
        takeBack();
        throw;
    }
    if (!result)
        takeBack();
    return result;
}

// Has three outcomes: true after a save, false for No, and false with cancelled set for Cancel or
// a save that failed. The caller must have checked that the identifier has a file, as it is
// dereferenced at once.
bool TLayoutWithFcsFiles::OfferToSave(int32_t id, TQuerySaveButtons buttons, bool &yesToAll, bool &cancelled)
{
    Tfcs &file = *m_manager->FcsOfId(id);
    // The flag belongs to the caller and lasts through the loop, so one Yes to All saves the
    // remaining files without asking.
    if (!yesToAll) {
        switch (Notifier().Ask(kCaption, file.FileName + QStringLiteral(" has been changed. Do you want to save the changes?"),
                               buttons)) {
        case INotifier::Answer::Cancel:
            cancelled = true;
            return false;
        case INotifier::Answer::No:
            return false;
        case INotifier::Answer::YesToAll:
            yesToAll = true;
            break;
        case INotifier::Answer::Yes:
            break;
        }
    }
    // A save that did not happen must not let the file be unloaded with its changes.
    cancelled = !SaveChangedFile(file);
    return !cancelled;
}

bool TLayoutWithFcsFiles::SaveChangedFile(Tfcs &file)
{
    if (m_manager->IsSaveTarget(&file))
        return file.SaveToFile(file.FileName);
    // Data that came from the layout has a name to show, not a place on disk.
    const QString name = m_host ? m_host->AskSaveFcsName(file) : QString();
    // An empty name, from a dismissed question or an absent host, counts as not saved, and
    // OfferToSave turns that into a cancel of the whole request.
    return !name.isEmpty() && file.SaveToFile(name, true);
}

bool TLayoutWithFcsFiles::QuerySaveFcsById(int32_t id, bool unload, TQuerySaveButtons buttons, bool &yesToAll,
                                           bool &notSaved)
{
    tInternalIDList ids;
    ids.AddID(id);
    const bool result = QuerySaveFcs(ids, unload, buttons, yesToAll);
    // An identifier still in the list was not settled. After a cancel the list has been restored,
    // so notSaved is true then as well.
    notSaved = ids.IndexOfID(id) >= 0;
    return result;
}

// --- unloading ----------------------------------------------------------------------------

bool TLayoutWithFcsFiles::IsTemporarilyInUse(int32_t id) const
{
    // Needs a manager; UnloadFcsList tests for one before calling. An unknown identifier, or an
    // item with no file loaded, counts as not in use.
    for (int i = 0; i < m_manager->Count(); ++i) {
        const TFCSitem *item = m_manager->FcsItemCollection.Items(i);
        if (item->InternalID == id)
            return item->Fcs() && !item->allowclose;
    }
    return false;
}

void TLayoutWithFcsFiles::UnloadFcs(int32_t id)
{
    tInternalIDList ids;
    ids.AddID(id);
    UnloadFcsList(ids);
}

void TLayoutWithFcsFiles::UnloadFcsList(const tInternalIDList &ids)
{
    if (ids.Count() == 0 || !m_manager)
        return;
    // Line feed then carriage return, as the message has always been written.
    const QString breakBytes = QStringLiteral("\n\r");
    for (int32_t id : ids.IDs()) {
        // A file in use is reported and skipped, and the loop carries on with the others.
        if (IsTemporarilyInUse(id))
            Notifier().Information(kCaption, QStringLiteral("Cannot unload ") + m_manager->FcsOfId(id)->FileName +
                                                 breakBytes + QStringLiteral("from memory") + breakBytes +
                                                 QStringLiteral("It is in temporarily in use"));
        else
            m_manager->ReleaseFcsId(id);
    }
    // Refreshed once after the loop, not once per file.
    if (m_host)
        m_host->RefreshFilesInMemory();
}

// --- services of the layout window ----------------------------------------------------------

Tfcs *TLayoutWithFcsFiles::GetCurrentFcs(bool askIfNone, bool useLastLoaded, bool noReference)
{
    return m_host ? m_host->FindCurrentFcs(askIfNone, useLastLoaded, noReference) : nullptr;
}

void TLayoutWithFcsFiles::NotifyFilesChanged(const tfcslist &files, bool flag, const TRect *rect)
{
    if (m_host)
        m_host->NotifyFilesChanged(files, flag, rect);
}

void TLayoutWithFcsFiles::NotifyFileChanged(Tfcs *file, bool flag, const TRect *rect)
{
    tfcslist files;
    files.Add(file);
    NotifyFilesChanged(files, flag, rect);
}

void TLayoutWithFcsFiles::CollectFileNames(QStringList &names, bool flag1, bool flag2)
{
    if (m_host)
        m_host->CollectFileNames(names, flag1, flag2);
}

// --- switching ----------------------------------------------------------------------------

void TLayoutWithFcsFiles::IncrementFiles(const QString &fileName, int step, bool allObjects, bool allOverlays)
{
    QStringList names;
    QList<IFcsChangeable *> objects;
    if (m_host)
        m_host->CollectIncrementTargets(names, objects, allObjects, allOverlays);
    // A failure for any name leaves here before an object has changed, so a step is never applied
    // to only some of the names.
    QStringList targets;
    try {
        targets = SwitchTargets(names, fileName, step);
    } catch (const E_IncListFileNotFound &e) {
        Notifier().Error(kCaption, QStringLiteral("Error: ") + e.Message() + QStringLiteral(" not found in the file list"));
        return;
    } catch (const E_IncListAfterEnd &e) {
        Notifier().Error(kCaption, QStringLiteral("Error: Incrementing ") + e.Message() +
                                       QStringLiteral(" went over the end of the file list"));
        return;
    } catch (const E_IncListBeforeStart &e) {
        Notifier().Error(kCaption, QStringLiteral("Error: Decrementing ") + e.Message() +
                                       QStringLiteral(" went before the start of the file list"));
        return;
    }
    SwitchObjects(objects, names, targets, fileName, allOverlays);
}

// The file each name becomes, worked out for all names before any object changes.
QStringList TLayoutWithFcsFiles::SwitchTargets(const QStringList &names, const QString &fileName, int step) const
{
    QStringList targets;
    // With no file list every lookup fails, and a step ends in the not found message as soon as
    // there is a name to look up.
    const QStringList list = m_fileList ? *m_fileList : QStringList();
    for (const QString &name : names) {
        // An explicit file name overrides stepping: each name maps to it, and neither the list nor
        // step is consulted.
        if (!fileName.isEmpty()) {
            targets << fileName;
            continue;
        }
        const int position = IndexWithoutCase(list, name);
        if (position < 0)
            throw E_IncListFileNotFound(name);
        // Added in 64 bits so that a huge step cannot overflow: position 3 plus 2147483647 gives
        // 2147483650 and is reported as past the end. In a list of five, position 4 with step 1
        // gives 5, also past the end, and position 0 with step -1 falls before the start.
        const qint64 target = qint64(position) + step;
        if (target >= list.size())
            throw E_IncListAfterEnd(name);
        if (target < 0)
            throw E_IncListBeforeStart(name);
        targets << list.at(int(target));
    }
    return targets;
}

void TLayoutWithFcsFiles::SwitchObjects(const QList<IFcsChangeable *> &objects, const QStringList &names,
                                        const QStringList &targets, const QString &fileName, bool allOverlays)
{
    const auto targetOf = [&](const Tfcs *file) -> QString {
        if (!file)
            return {};
        // An exact match is preferred, so two names differing only in case each find their own
        // target. The names and targets lists run parallel, and an empty result means the overlay
        // is left alone.
        int index = names.indexOf(file->FileName);
        if (index < 0)
            index = IndexWithoutCase(names, file->FileName);
        return index < 0 ? QString() : targets.at(index);
    };
    SwitchUndo undo(m_undo);
    for (IFcsChangeable *object : objects) {
        if (!object)
            continue;
        if (!fileName.isEmpty()) {
            // With an explicit name only overlay 0 is switched, whatever allOverlays says.
            object->changemyfcs(fileName, 0, undo.Item());
            continue;
        }
        const int count = object->GetFcsCount();
        if (count < 1)
            continue;
        // With three files, allOverlays covers overlays 0 to 2; otherwise only 0 is switched.
        const int last = allOverlays ? count - 1 : 0;
        for (int overlay = 0; overlay <= last; ++overlay) {
            // The target is looked up from the file this overlay holds now. With a to b and b to
            // c, an object overlaying a and b ends with b and c.
            const QString target = targetOf(object->getFcs(overlay));
            if (!target.isEmpty())
                object->changemyfcs(target, overlay, undo.Item());
        }
    }
}
