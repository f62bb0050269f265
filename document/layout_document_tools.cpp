// The layout document's analysis tools without their dialogs: region, sequence, label and
// compensation files, the results of the region list, label, calibration and compensation
// dialogs, parameter-math runs, a data file's header and the checks and results of batch
// set-up. The window asks the user and shows the dialogs; everything here also runs headless.

#include "document/layout_document.h"

#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate_event_gate.h"
#include "analysis/gates/gate_list.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/parammath/math_manager.h"
#include "analysis/statistics/calibration.h"
#include "analysis/statistics/stats_cache.h"
#include "batch/settings/batch_process_item.h"
#include "batch/settings/batch_settings_undo.h"
#include "batch/tracking/batch_track.h"
#include "batch/tracking/batch_track_undo.h"
#include "document/image_core_object.h"
#include "document/layout_fcs_files.h"
#include "document/region_file.h"
#include "document/slide_manager.h"
#include "document/undo_file_list_change.h"
#include "document/undo_layout_changes.h"
#include "document/undo_layout_data.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/broadcast.h"
#include "foundation/file_list.h"
#include "foundation/param_label_sets.h"
#include "foundation/typed_lists.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/notify/notifier.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/compound_document.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace
{
const QString kCaption = QStringLiteral("Cytoquill");

// A file that cannot be opened throws with the system's reason, while an empty file gives an empty
// array.
QByteArray ReadWholeFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    return file.readAll();
}

// The layout's gate manager tests the regions of a run, with the user's math options.
class TMathRunScope
{
public:
    // The previous gate is remembered so the destructor can put it back. Without a gate manager
    // the math manager keeps the gate it had.
    TMathRunScope(TMathManager &math, tgatemanager *gates, const TUserOptions *options)
        : m_math(math), m_previous(math.RegionGate)
    {
        if (gates) {
            m_gate = std::make_unique<TGateManagerEventGate>(*gates);
            m_math.RegionGate = m_gate.get();
        }
        if (options) {
            // Only the region gate is scoped: these options are written into the math manager and
            // stay there after the run.
            m_math.Options.mathrange = options->mathrange;
            m_math.Options.nameOrStainLabel = options->PlotOptionsFcs.nameOrStainLabel != 0;
        }
    }
    // The destructor body runs before the members are destroyed, so the math manager lets go of
    // the gate while that still exists.
    ~TMathRunScope() { m_math.RegionGate = m_previous; }
    TMathRunScope(const TMathRunScope &) = delete;
    TMathRunScope &operator=(const TMathRunScope &) = delete;

private:
    TMathManager &m_math;
    IFcsEventGate *m_previous;
    std::unique_ptr<TGateManagerEventGate> m_gate;
};
// The alias lines before a region list change; undoing gives them back and tells the plots.
class TUndoAliasListChange final : public TUndoableItem
{
public:
    // The aliases are copied at construction, so the item has to be made before the list changes.
    // The layout and gate manager are held by reference and must outlive the item.
    TUndoAliasListChange(tnewchild &layout, tgatemanager &gates)
        : TUndoableItem(QStringLiteral("Alias change")), m_layout(layout), m_gates(gates),
          m_aliases(gates.gateFormulaAliasList)
    {
    }
    void Undo() override
    {
        // The present list is saved before it is overwritten, because the changed names come from
        // comparing the two lists. If none differ, no message is sent.
        const QStringList current = m_gates.gateFormulaAliasList;
        m_gates.gateFormulaAliasList = m_aliases;
        auto message = std::make_unique<tAliasChangedMsg>();
        message->Names = ChangedAliasNames(current, m_aliases);
        if (!message->Names.isEmpty())
            m_layout.OnBroadcastMsg(std::move(message));
    }
    QString ClassName() const override { return QStringLiteral("TUndoAliasListChange"); }

private:
    tnewchild &m_layout;
    tgatemanager &m_gates;
    QStringList m_aliases;
};
} // namespace

// ---- region files ----------------------------------------------------------------------------

QByteArray RegionFileBytes(tgatemanager &gates)
{
    // Seven bytes of tag and one version byte make an 8-byte header, which is the length
    // ReadRegionFile skips before the gate data.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    bytes.write("gatemgr", 7);
    bytes.putChar(2);
    gates.SaveToStream(bytes);
    return bytes.data();
}

void ReadRegionFile(const QByteArray &bytes, tgatemanager &gates)
{
    // QBuffer needs a modifiable array, so the constant input is copied.
    QByteArray copy = bytes;
    QBuffer stream(&copy);
    stream.open(QIODevice::ReadOnly);
    // Tag and version are not checked.
    stream.seek(qMin<qint64>(8, copy.size()));
    try {
        // Which format the data has is found by trying: any exception from the current format
        // leads to the older one, and only a failure there reaches the caller.
        gates.LoadFromStream(stream);
    } catch (const Exception &) {
        // An older region file: ten version-1 regions from the start, in place of the gates.
        stream.seek(0);
        // The old regions are read into a manager of their own and assigned afterwards, so
        // LoadV1Regions does not work on the caller's gates.
        tgatemanager regions;
        regions.LoadV1Regions(stream);
        gates.AssignGateList(regions.MyGateList);
    }
}

// ---- the region commands ----------------------------------------------------------------------------

bool tnewchild::SaveRegionsTo(const QString &fileName)
{
    try {
        // The bytes are complete before the write begins, so an exception while the gates are
        // being saved leaves the file untouched.
        WriteFileAtomically(fileName, RegionFileBytes(*m_gates));
        return true;
    } catch (const Exception &e) {
        Notifier().Error(kCaption,
                         QStringLiteral("There was an error saving the region information.  The error was ") + e.Message());
        return false;
    }
}

// Replaces the layout's gates with those of a file as one undoable step. Errors are shown to the
// user here, and the caller only learns true or false.
bool tnewchild::LoadRegionsFrom(const QString &fileName)
{
    auto undo = std::make_unique<TUndoLoadGateManager>();
    undo->SetOnLayout(this);
    // The snapshot has to be taken before reading, because ReadRegionFile works directly on the
    // layout's gate manager.
    undo->StoreGateManager(*m_gates);
    try {
        ReadRegionFile(ReadWholeFile(fileName), *m_gates);
    } catch (const Exception &e) {
        Notifier().Error(kCaption,
                         QStringLiteral("There was an error loading the gating information.  The error was ") + e.Message());
        return false;
    }
    // The gate bits are rebuilt and the cached statistics dropped before the refresh; objects
    // redrawn earlier could still use the old regions or the old numbers.
    m_gates->RebuildAllGateBits();
    m_stats->Clear();
    RefreshAllObjects();
    OnBroadcastMsg(std::make_unique<tGateChangedMsg>());
    m_undo.AddItem(std::move(undo));
    return true;
}

// ---- parameter-math sequence files -----------------------------------------------------------

bool tnewchild::SaveSequenceTo(const QString &fileName)
{
    try {
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        // The payload is collected in memory first, so a failure in the math manager shows up
        // before the file is written.
        m_math->SaveToPayload(bytes);
        WriteFileAtomically(fileName, bytes.data());
        return true;
    } catch (const Exception &e) {
        Notifier().Error(kCaption,
                         QStringLiteral("There was an error saving the math information.  The error was ") + e.Message());
        return false;
    }
}

// Loading only replaces the sequence; running it on data is left to the two run commands below.
bool tnewchild::LoadSequenceFrom(const QString &fileName)
{
    auto undo = std::make_unique<TUndoLoadMathManager>();
    undo->SetOnLayout(this);
    // Stored before the load replaces the sequence, but added to the undo history only after
    // success, so a failed load leaves no empty step behind.
    undo->StoreMathManager(*m_math);
    try {
        QByteArray bytes = ReadWholeFile(fileName);
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        // Changes the manager only when the whole payload was read.
        m_math->LoadFromPayload(stream);
    } catch (const Exception &e) {
        Notifier().Error(kCaption,
                         QStringLiteral("There was an error loading the math information.  The error was ") + e.Message());
        return false;
    }
    m_undo.AddItem(std::move(undo));
    return true;
}

// Runs the sequence on a list holding just the current file. Exceptions from the run are shown to
// the user, not passed on.
void tnewchild::RunMathSequenceOnTopFile()
{
    Tfcs *file = m_fcsFiles->GetCurrentFcs(false, true, true);
    if (!file) {
        Notifier().Error(kCaption, QStringLiteral("Error: No FCS files are open"));
        return;
    }
    tfcslist files;
    files.Add(file);
    // The scope lasts to the end of the method and is outside the try block, so the previous
    // region gate comes back after a failed run too.
    TMathRunScope scope(*m_math, m_gates, m_userOptions);
    try {
        m_math->RunOnFcsList(files);
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
}

void tnewchild::RunMathSequenceOnAllFiles()
{
    tfcslist files;
    // Without a file manager the list stays empty, which leads to the same message as having no
    // usable files.
    if (m_fcsManager)
        m_fcsManager->GetUsableFiles(files);
    if (files.Count() == 0) {
        Notifier().Error(kCaption, QStringLiteral("Error: No FCS files are open"));
        return;
    }
    TMathRunScope scope(*m_math, m_gates, m_userOptions);
    try {
        m_math->RunOnFcsList(files);
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
}

// ---- parameter labels ------------------------------------------------------------------------

bool tnewchild::SaveLabelsTo(const QString &fileName)
{
    try {
        m_labelSets->SaveToFile(fileName);
        return true;
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
        return false;
    }
}

// Failures are sorted by exception type into four messages: a damaged set, a wrong version, a
// wrong file type, and everything else. The layout's labels are replaced only after the last of
// these checks.
bool tnewchild::LoadLabelsFrom(const QString &fileName)
{
    // Read whole into a list of its own: a damaged file leaves the layout's labels as they were.
    TParamLabelSetList read;
    try {
        QFile file(fileName);
        // This is thrown outside the inner try block, so a file that cannot be opened gets the
        // general message and is not taken for a damaged set.
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
        try {
            read.LoadFromStream(file);
        } catch (const EParamLableSetListReadTypeException &) {
            // Passed on unchanged, as is the version exception, because the last inner handler
            // would otherwise turn both into a damaged set and their own messages would be lost.
            throw;
        } catch (const EParamLabelSetListReadVerException &) {
            throw;
        } catch (const Exception &e) {
            // Tag and version were right: a set of the file is damaged.
            throw EParamLabelSetReadException(e.Message());
        }
    } catch (const EParamLabelSetReadException &) {
        Notifier().Error(kCaption, QStringLiteral("Incorrect parameter label file"));
        return false;
    } catch (const EParamLabelSetListReadVerException &) {
        Notifier().Error(kCaption, QStringLiteral("Incorrect parameter label version"));
        return false;
    } catch (const EParamLableSetListReadTypeException &) {
        Notifier().Error(kCaption, QStringLiteral("The file is not is not a valid parameter label file"));
        return false;
    } catch (const Exception &) {
        Notifier().Error(kCaption, QStringLiteral("Error occurred while loading the file"));
        return false;
    }
    // No undo step is added here, in contrast to ApplyLabelSets.
    SetParamLabelSets(read);
    RefreshAllObjects();
    return true;
}

// The old sets are stored before SetParamLabelSets replaces them, so undoing leads back to the
// labels from before the dialog.
void tnewchild::ApplyLabelSets(const TParamLabelSetList &sets)
{
    auto undo = std::make_unique<TUndoParamLabelSetListChange>();
    undo->SetOnLayout(this);
    undo->StoreLabelSets(*m_labelSets);
    m_undo.AddItem(std::move(undo));
    SetParamLabelSets(sets);
    RefreshAllObjects();
}

// ---- compensation ----------------------------------------------------------------------------

bool tnewchild::SaveCompensationTo(const QString &fileName)
{
    try {
        m_compensation->SaveToFile(fileName);
        return true;
    } catch (const Exception &e) {
        Notifier().Error(kCaption, QStringLiteral("Error saving ") + fileName + QStringLiteral(": ") + e.Message());
        return false;
    }
}

// The undo argument may be null, a compensation change item, or a collection that receives such an
// item; any other type throws before the file is looked at. A false return comes without a
// message, so telling the user is up to the caller.
bool tnewchild::LoadCompensationFile(const QString &fileName, TUndoableItem *undo)
{
    tUndoCompensationChange *item = nullptr;
    std::unique_ptr<tUndoCompensationChange> forCollection;
    auto *collection = dynamic_cast<TundoCollection *>(undo);
    if (undo) {
        item = dynamic_cast<tUndoCompensationChange *>(undo);
        if (!item && !collection)
            throw Exception(QStringLiteral("invalid undo passed to Tnewchild.LoadCompensationFile"));
        // The item for a collection is held apart and added only after the load succeeded, so a
        // failed load leaves the collection's contents as they were.
        if (collection) {
            forCollection = std::make_unique<tUndoCompensationChange>();
            item = forCollection.get();
        }
        item->Caption = QStringLiteral("Load Compensation Info");
    }
    // A missing file and one that is not a compound document are both turned away before any
    // reading.
    if (!QFileInfo::exists(fileName) || !CompoundDocument::IsCompoundFile(fileName))
        return false;
    // Read into a copy: the layout's sets change only once the whole file was read.
    tCompensationManager read;
    read.Assign(*m_compensation);
    try {
        read.LoadFromFile(fileName);
    } catch (const Exception &) {
        // The reason for the failure ends here; LoadCompensationInfoFrom can name only the file.
        return false;
    }
    if (item)
        item->SetOnLayout(static_cast<IBaseLayout *>(this));
    // Snapshot into the item and the change notice (compensation changed) come from there.
    ChangeCompensationManager(read, item);
    if (collection)
        collection->Items.AddItem(std::move(forCollection));
    return true;
}

// The command form of LoadCompensationFile: it supplies the undo item, reports a failure, and adds
// the item to the history only when the load succeeded.
bool tnewchild::LoadCompensationInfoFrom(const QString &fileName)
{
    auto undo = std::make_unique<tUndoCompensationChange>();
    if (!LoadCompensationFile(fileName, undo.get())) {
        Notifier().Error(kCaption, QStringLiteral("Error loading ") + fileName);
        return false;
    }
    m_undo.AddItem(std::move(undo));
    return true;
}

// Passing no undo item keeps previews out of the history. EndCompensationEdit later restores the
// saved sets or records the accepted ones as a single step.
void tnewchild::PreviewCompensation(const tCompensationManager &sets)
{
    ChangeCompensationManager(sets, nullptr);
}

void tnewchild::EndCompensationEdit(const tCompensationManager &saved, const tCompensationManager *accepted,
                                    bool previewed)
{
    // No accepted sets means the dialog was cancelled. The saved sets are put back only if a
    // preview replaced them; otherwise nothing has changed and no notice is needed.
    if (!accepted) {
        if (previewed)
            ChangeCompensationManager(saved, nullptr);
        return;
    }
    // The undo step leads back to the sets before the dialog, not to a preview.
    if (previewed)
        m_compensation->Assign(saved);
    // With sets A before the dialog, B previewed and C accepted, A is assigned back first, the
    // item then takes its snapshot of A, and C becomes current. Undo therefore leads from C to A.
    auto undo = std::make_unique<tUndoCompensationChange>();
    undo->SetOnLayout(static_cast<IBaseLayout *>(this));
    ChangeCompensationManager(*accepted, undo.get());
    m_undo.AddItem(std::move(undo));
}

// ---- the region list -------------------------------------------------------------------------

void tnewchild::ApplyRegionList(const tgatelist &gates, const QStringList &aliases, const tintlist &removed,
                                const tintlist &unlinked, bool colourChanged)
{
    // Everything the dialog changed goes into one collection, so a single undo reverses the gates,
    // the aliases, the unlinked gates and the removals together.
    auto compound = std::make_unique<TundoCollection>(QStringLiteral("Region List Change"));
    // The reference is taken before the pointer is moved into the history, because unlinkGate and
    // deleteGates are still handed the collection after that.
    TundoCollection &undo = *compound;
    {
        // Both snapshots are taken before the first change below; taken later, they would hold the
        // new gates or aliases.
        auto snapshot = std::make_unique<TUndoRegionListChange>();
        snapshot->SetOnLayout(this);
        snapshot->SetGateManager(m_gates);
        snapshot->StoreGateList(m_gates->MyGateList);
        undo.Items.AddItem(std::move(snapshot));
        // The gate list's snapshot does not hold the aliases: undoing the step gives them back too.
        undo.Items.AddItem(std::make_unique<TUndoAliasListChange>(*this, *m_gates));
    }
    m_undo.AddItem(std::move(compound));

    // The new list is put in place before unlinking, so that unlinkGate works on the new gates and
    // not on ones about to be replaced.
    m_gates->AssignGateList(gates);
    for (int i = 0; i < unlinked.Count(); ++i)
        m_gates->unlinkGate(unlinked.GetInt(i), &undo);

    // The old aliases are kept for the broadcast at the end, which needs the lists from before and
    // after.
    const QStringList before = m_gates->gateFormulaAliasList;
    m_gates->gateFormulaAliasList = aliases;

    // Removals go through deleteGates, which gets the collection to record them. With nothing
    // removed, the gate bits, statistics and plots are brought up to date here instead.
    if (removed.Count() > 0) {
        m_gates->deleteGates(removed, &undo);
    } else {
        m_gates->RebuildAllGateBits();
        for (int i = 0; i < m_gates->GetGateCount(); ++i)
            m_stats->DeleteStatsWithGate(m_gates->MyGateList.GetGate(i)->number);
        RedrawAll2DPlots();
    }
    (void)colourChanged;
    // The broadcast comes last, so receivers find the new gates and aliases in place.
    BroadcastRegionListChange(before, aliases,
                              [this](std::unique_ptr<tBroadcastMsg> message) { OnBroadcastMsg(std::move(message)); });
}

// ---- calibrations ------------------------------------------------------------------------------

void tnewchild::ApplyChannelCalibrations(const TChannelCalibrationColl &calibrations)
{
    // The old calibrations are stored first, since SetChannelCalibration replaces them.
    auto undo = std::make_unique<TUndoChannelCalibCollChange>();
    undo->SetOnLayout(this);
    undo->StoreCalibrations(*m_calibrations);
    m_undo.AddItem(std::move(undo));
    SetChannelCalibration(calibrations);
}

// ---- a data file's header ----------------------------------------------------------------------

Tfcs *tnewchild::ChooseHeaderFile()
{
    // With the user option set, the user is asked for a file every time, and an empty name counts
    // as cancelling and gives null. Otherwise the current file is taken.
    if (m_userOptions && m_userOptions->alwaysopendlg) {
        const QString name = m_prompts->AskForDataFile(m_lastUsedDir);
        if (name.isEmpty())
            return nullptr;
        return m_fcsFiles->OpenFcs(name, TfcsManager::kFcs);
    }
    return m_fcsFiles->GetCurrentFcs(true, true, false);
}

// Ends the edit of a file's header; a null list means the user cancelled. A file also used
// elsewhere is changed in memory with an undo step, while one held only by this command is offered
// for saving before it closes. On each path the command gives back its one reference.
void tnewchild::EndHeaderEdit(Tfcs &file, const QStringList *edited)
{
    const int32_t id = m_fcsManager ? m_fcsManager->IdOfFcs(&file) : -1;
    // An id of -1 means the file is not counted by a manager, so there is no reference to give
    // back.
    const auto release = [this, id]() {
        if (id != -1)
            m_fcsFiles->UnloadFcs(id);
    };
    if (!edited) {
        release();
        return;
    }
    // The reference this command holds counts as one.
    const bool inUse = id != -1 && m_fcsManager->RefCountOfFcs(&file) > 1;
    if (inUse) {
        // Made before the edit, while the file still has its old keywords and its old Modified
        // flag.
        auto undo = std::make_unique<TundoHeaderChange>(file);
        file.Modified = true;
        file.SetKeywords(*edited);
        // The use by the undo item is counted before this command's own reference is released.
        m_fcsManager->IncNumInUndo(id);
        m_undo.AddItem(std::move(undo));
        // The file can still be used below, because this branch is entered only when someone else
        // holds a reference too.
        release();
        tfcslist files;
        files.Add(&file);
        NotifyFilesChanged(files, false, nullptr);
        m_view->RefreshFilesInMemory();
        return;
    }

    // Nothing else uses the file here, so no undo step is recorded and the question whether to
    // save comes at once.
    file.SetKeywords(*edited);
    file.Modified = true;
    const QString name = file.FileName;
    const INotifier::Answer answer =
        Notifier().Ask(kCaption, name + QStringLiteral(" is about to close and has been changed.") +
                                     QStringLiteral("Do you want to save the changes?"));
    if (answer == INotifier::Answer::Yes) {
        // Stays false when the user chooses no target, when SaveToFile returns false and when it
        // throws; all three lead to the branch that keeps the edits in memory.
        bool saved = false;
        QString target = name;
        // Data that came from the layout itself is written only where the user chooses.
        if (id != -1 && !m_fcsManager->IsSaveTarget(&file))
            target = AskSaveFcsName(file);
        // An empty name means no target was chosen, so nothing is written.
        if (!target.isEmpty()) {
            try {
                saved = file.SaveToFile(target);
            } catch (const Exception &e) {
                Notifier().Error(kCaption, e.Message());
            }
        }
        if (!saved) {
            // The edits stay in memory, listed with the loaded files, until saved or closed.
            if (id != -1)
                for (int i = 0; i < m_fcsManager->FcsItemCollection.Count(); ++i)
                    if (TFCSitem *item = m_fcsManager->FcsItemCollection.Items(i); item->InternalID == id)
                        item->allowclose = false;
            // Whatever the save attempt did to the flag, the edits are still unsaved.
            file.Modified = true;
            if (id != -1)
                m_fcsManager->ReleaseFcsId(id);
            m_view->RefreshFilesInMemory();
            return;
        }
    }
    // Reached after a successful save or any answer other than Yes; in the second case the edits
    // are given up along with the file.
    release();
}

// ---- batch processing --------------------------------------------------------------------------

bool tnewchild::CheckBatchFiles(int &firstPosition, int &lastPosition)
{
    const QString noPlots = QStringLiteral("There are no open plots for which to perform batch processing.");
    TContainerList list;
    // The objects of all pages are gathered once and used for both scopes.
    m_slides->GetAllContainers(list, 0);
    // scope 1: the first file of each object; scope 0: every file.
    const auto highest = [&](int scope, int &position) {
        // Collects the file names of the image objects and finds the highest place any of them has
        // in the file list. With files at places 2, 5 and 3 the position becomes 5. Other kinds of
        // objects are skipped.
        QStringList names;
        for (QObject *control : list)
            if (auto *container = dynamic_cast<TImageCoreObject *>(control))
                container->CollectFcsFiles(names, scope);
        if (names.isEmpty()) {
            Notifier().Error(kCaption, noPlots);
            return false;
        }
        position = -1;
        for (const QString &name : names) {
            // One file outside the list is enough to stop the check. By then position may hold a
            // partial result, so callers should use it only after a true return.
            const int at = FileListIndexOf(m_fileList, name);
            if (at < 0) {
                Notifier().Error(
                    kCaption,
                    QStringLiteral("In order to perform batch processing, all of the open FCS files must be in the "
                                   "file list.  Currently ") +
                        name + QStringLiteral("is on a plot, but is not in the file list.  Please go to the menu item "
                                              "FCS File->File list, and add ") +
                        name + QStringLiteral(" to the list."));
                return false;
            }
            position = std::max(position, at);
        }
        return true;
    };
    // The second scope is checked only if the first passed, so the user sees at most one message,
    // and lastPosition is left alone when the first check fails.
    return highest(1, firstPosition) && highest(0, lastPosition);
}

// Fills a copy for the dialog and leaves the layout's own settings as they are. An increment of -1
// counts as not chosen yet and is replaced by the user's skipnum option, if there are user
// options.
void tnewchild::PrepareBatchSettings(TBatchProcessItem &settings)
{
    settings.Assign(*m_batchSettings);
    if (settings.increment == -1 && m_userOptions)
        settings.increment = m_userOptions->skipnum;
}

// Settings and tracking change together as one undo step. Both undo items are built from the
// current objects, so they must be made before the two Assign calls overwrite these.
void tnewchild::ApplyBatchSetup(const TBatchProcessItem &settings, const TBatchTrackColl &tracking)
{
    auto compound = std::make_unique<TundoCollection>(QStringLiteral("Batch process configuration change"));
    compound->Items.AddItem(std::make_unique<TUndoBatchProcessItemChange>(*m_batchSettings));
    compound->Items.AddItem(std::make_unique<TUndoBatchTrackCollChange>(*m_batchTracking));
    m_undo.AddItem(std::move(compound));
    m_batchSettings->Assign(settings);
    m_batchTracking->Assign(tracking);
}

// Works like ApplyBatchSetup, with the file list as a third part of the same undo step.
void tnewchild::ApplyBatchWizard(const TBatchProcessItem &settings, const QStringList &fileList,
                                 const TBatchTrackColl &tracking)
{
    auto compound = std::make_unique<TundoCollection>(QStringLiteral("batch process configuration change"));
    compound->Items.AddItem(std::make_unique<TUndoBatchProcessItemChange>(*m_batchSettings));
    // This item is given the layout itself, so it has to be made while the layout still has its
    // old file list.
    compound->Items.AddItem(std::make_unique<TUndoFileListChange>(this));
    compound->Items.AddItem(std::make_unique<TUndoBatchTrackCollChange>(*m_batchTracking));
    m_undo.AddItem(std::move(compound));
    m_batchSettings->Assign(settings);
    SetFileList(fileList);
    m_batchTracking->Assign(tracking);
}

void tnewchild::ApplyBatchTracking(const TBatchTrackColl &tracking)
{
    // A single change needs no collection, but the item still has to be made before the tracking
    // is overwritten.
    m_undo.AddItem(std::make_unique<TUndoBatchTrackCollChange>(*m_batchTracking));
    m_batchTracking->Assign(tracking);
}
