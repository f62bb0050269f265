#include "document/layout_document.h"

#include "document/core_form.h"

#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/overlays/concentration.h"
#include "analysis/parammath/math_manager.h"
#include "analysis/statistics/calibration.h"
#include "analysis/statistics/stats_cache.h"
#include "document/focus_rect_maker.h"
#include "batch/settings/batch_process_item.h"
#include "batch/tracking/batch_track.h"
#include "analysis/overlays/overlay_source_adapters.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/log_table.h"
#include "foundation/options/printer_options.h"
#include "foundation/options/save_layout_options.h"
#include "foundation/param_label_sets.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/notify/notifier.h"

// What the document uses while no window shows it: nothing is shown, every dialog is
// cancelled, and drawing is never suspended.
class tnewchild::THeadless final : public ILayoutView, public ILayoutPrompts, public ILockableWindow
{
public:
    // Runs from the document's initializer list, when most of its members do not exist yet, so it
    // may only keep the reference.
    explicit THeadless(tnewchild &document) : m_document(document) {}
    bool AskLayoutSaveName(QString &, tSaveLayoutOptions &, const QString &) override { return false; }
    // The locker forwards to whatever view is in force.
    void SetDrawingSuspended(bool suspended) override
    {
        // Without a window the view in force is this very object, and forwarding would call itself
        // without end.
        if (m_document.m_view != this)
            m_document.m_view->SetDrawingSuspended(suspended);
    }

private:
    tnewchild &m_document;
};

// m_view and m_prompts are initialized from m_headless, which works because m_headless is declared
// before them in the class; keep that order.
tnewchild::tnewchild(const tMyClassFactory *factory)
    : m_factory(factory), m_headless(std::make_unique<THeadless>(*this)), m_view(m_headless.get()),
      m_prompts(m_headless.get())
{
    CreateServices();
    BindServices();
}

// The managers first, then the pages, then the services bound to them (BindServices).
void tnewchild::CreateServices()
{
    // The locker keeps the headless object as its target for good. Since that object looks up
    // m_view at each call, SetView need not touch the locker.
    m_locker.ForHandle = m_headless.get();
    m_compensation = std::make_unique<tCompensationManager>();
    m_broadcasts.SetCapacity(100);
    m_saveOptions = std::make_unique<tSaveLayoutOptions>();
    m_focusRect = std::make_unique<tfocusrectmaker>(this);
    m_ownIds = std::make_unique<tInternalIdManager>();
    // m_ids, m_math, m_fcsManager and m_gates are the pointers in use and may later be set to
    // managers from outside; the m_own members only hold the document's own ones until
    // destruction.
    m_ids = m_ownIds.get();
    m_ownMath = std::make_unique<TMathManager>();
    m_math = m_ownMath.get();
    m_printerOptions = std::make_unique<TPrinterOptionsV2>();
    // The page manager receives a document whose data-file, gate and statistics services are still
    // null, so no page is made before BindServices.
    m_slides = std::make_unique<tslidemanager>(this);
    m_ownFcsManager = std::make_unique<TfcsManager>();
    m_fcsManager = m_ownFcsManager.get();
    m_logTable = std::make_unique<tlogtablelookup>();
    m_ownGates = std::make_unique<tgatemanager>();
    m_gates = m_ownGates.get();
    m_concentration = std::make_unique<TConcCalcData>();
    m_batchTracking = std::make_unique<TBatchTrackColl>();
    m_batchTracking->layout = this;
    m_batchSettings = std::make_unique<TBatchProcessItem>();
    m_calibrations = std::make_unique<TChannelCalibrationColl>();
    m_labelSets = std::make_unique<TParamLabelSetList>();
    m_stats = std::make_unique<TStatsItemManager>();
    m_fcsFiles = std::make_unique<TLayoutWithFcsFiles>();
}

void tnewchild::BindServices()
{
    m_math->Layout = this;
    m_math->CompensationManager = m_compensation.get();
    BindSlideManager();
    m_fcsManager->OnBroadcast = [this](std::unique_ptr<tBroadcastMsg> message) { OnBroadcastMsg(std::move(message)); };
    // m_prompts is read when the question comes up, so a later SetPrompts takes effect without
    // binding again.
    m_fcsManager->QuorParamCountPrompt = [this](const QString &path, qint64 length, int &count) {
        return m_prompts->AskQuorParamCount(path, length, count);
    };
    m_undo.SetOnLayout(this);
    // The inner OnModifiedChange is the document's own callback, tested at each change because the
    // main window may set it later or not at all.
    m_undo.OnModifiedChange = [this](bool modified) {
        if (OnModifiedChange)
            OnModifiedChange(this, modified);
    };
    // Assigns the pointer to itself for the sake of the setter's other work: the log table and the
    // gate callbacks are connected there.
    SetGateManager(m_gates);
    m_focusRect->SetDrawMode(tfocusrectmaker::dm_Canvas);

    // One blank page, then the zoom every page takes.
    std::unique_ptr<tslide> page = m_slides->NewSlide();
    // Page identifiers come from the page manager's InternalIDManager, not from m_ids.
    page->SetInternalID(m_slides->InternalIDManager.NextID());
    m_slides->AddSlide(std::move(page));
    // m_zoom starts at 100, and changeZoom treats an equal value as no change. Setting 0 first
    // makes the 100 below count as a change that reaches the new page.
    m_zoom = 0;
    SetZoom(100);

    m_stats->SetOnLayout(this);
    m_fcsFiles->SetHost(this);
    // The service gets the address of the document's list, not a copy, so m_fileList must outlive
    // it; the destructor frees the service explicitly.
    m_fcsFiles->SetFileList(&m_fileList);
    m_fcsFiles->SetFcsList(m_fcsManager);
    m_fcsFiles->SetMathManager(m_math);
    m_fcsFiles->SetUndoManager(&m_undo);
}

tnewchild::~tnewchild()
{
    // Undo items and objects release into the managers: they go first.
    m_undo.Clear();
    m_containers.clear();
    m_slides.reset();
    m_stats.reset();
    m_fcsFiles.reset();
    m_broadcasts.Clear();
    // The gate manager holds a pointer to the log table and the math manager one to the
    // compensation manager. Both targets are ordinary members, destroyed after this body, so they
    // outlast their users.
    m_ownGates.reset();
    m_ownFcsManager.reset();
    m_ownMath.reset();
}

void tnewchild::SetView(ILayoutView *view)
{
    // Null selects the headless object, which keeps m_view valid at all times. Prompts are
    // switched separately, by SetPrompts.
    m_view = view ? view : m_headless.get();
}

void tnewchild::SetPrompts(ILayoutPrompts *prompts)
{
    m_prompts = prompts ? prompts : m_headless.get();
}

TOnSlideContainer *tnewchild::ContainerOf(const QObject *object) const
{
    // Accepts either the container itself or the object inside it, so callers need not know which
    // of the two they hold.
    for (const auto &container : m_containers)
        if (container.get() == object || container->Containee() == object)
            return container.get();
    return nullptr;
}

// ---- IBaseLayout: references and settings ----------------------------------------------------

TParamLabelSetList *tnewchild::GetParamLabelSets()
{
    return m_labelSets.get();
}

TParamLabelSetList *tnewchild::SetParamLabelSets(const TParamLabelSetList &list)
{
    // Callers may hand back the very list GetParamLabelSets gave them; copying it onto itself is
    // skipped. Contents are copied into the existing object, so pointers given out earlier stay
    // valid.
    if (&list != m_labelSets.get())
        m_labelSets->AssignFrom(list);
    return m_labelSets.get();
}

void tnewchild::SetLayoutParent(QObject *parent)
{
    // Tested before the assignment, so a rejected parent leaves the old one in place. Null is
    // accepted and clears it.
    if (parent && !dynamic_cast<ILayoutParent *>(parent))
        throw Exception(QStringLiteral("trying to assign a LayoutParent that does not support ILayoutParent"));
    m_layoutParent = parent;
}

void tnewchild::SetUserOptions(TUserOptions *options)
{
    m_userOptions = options;
    // Null options leave the undo limit as it was, but are still passed on to the data-file
    // service.
    if (options)
        m_undo.SetMaxItems(options->MaxUndoItems);
    m_fcsFiles->SetUserOptions(options);
}

void tnewchild::SetGateManager(tgatemanager *manager)
{
    m_gates = manager;
    if (!manager)
        return;
    manager->Layout = this;
    manager->SetLogTable(m_logTable.get());
    // A change without a particular gate is reported as number -1.
    manager->OnGateChanged = [this](Tgate *gate) { GateChanged(gate ? gate->number : -1); };
    manager->OnGatesDeleted = [this](const tintlist &numbers, TUndoableItem *undo) { GatesDeleted(numbers, undo); };
}

void tnewchild::SetFcsManager(TfcsManager *manager)
{
    m_fcsManager = manager;
    if (manager)
        manager->OnBroadcast = [this](std::unique_ptr<tBroadcastMsg> message) { OnBroadcastMsg(std::move(message)); };
    m_fcsFiles->SetFcsList(manager);
}

void tnewchild::SetFileList(const QStringList &list)
{
    m_fcsFiles->AssignFileList(list);
}

void tnewchild::SetChannelCalibration(const TChannelCalibrationColl &calibrations)
{
    // Only the copy is skipped for the layout's own collection. Clearing the statistics and
    // refreshing still run, since that collection may have been changed in place.
    if (&calibrations != m_calibrations.get())
        m_calibrations->Assign(calibrations);
    // Statistics converted with the old calibrations go before the objects read them again.
    m_stats->DeleteStatsWithCalibration();
    RefreshAllObjects();
}

void tnewchild::SetConcentrationData(const TConcCalcData &data)
{
    if (&data != m_concentration.get())
        m_concentration->Assign(data);
    m_stats->DeleteStatsWithConcentration();
    RefreshAllObjects();
}

void tnewchild::SetPrinterOptions(const TPrinterOptionsV2 &options)
{
    if (&options != m_printerOptions.get())
        m_printerOptions->Assign(options);
    // The thumbnails take the new size and the sorter its columns.
    if (IsPageSorterShown())
        m_view->ReloadPageSorter();
}

int tnewchild::GetLastPageIndex() const
{
    // Gives -1 for a layout without pages.
    return m_slides->GetSlideCount() - 1;
}

void tnewchild::SetSaveLayoutOptions(const tSaveLayoutOptions &options)
{
    m_saveOptions->Assign(options);
}

void tnewchild::ClearLayoutName()
{
    LayoutFileName.clear();
    m_view->CaptionChanged();
}

void tnewchild::Assign(const QObject &source)
{
    const auto *other = qobject_cast<const tnewchild *>(&source);
    // The type is checked before anything is copied, so a wrong source leaves this document
    // unchanged.
    if (!other)
        throw Exception(QStringLiteral("trying to assign a non-tnewchild object to a tnewchild"));
    m_fileList = other->m_fileList;
    m_keywordList = other->m_keywordList;
    ShowGrid = other->ShowGrid;
    m_ids->SetCounter(other->m_ids->Counter());
    // Stored directly rather than through SetZoom: no page is rescaled and the zoom callback is
    // not called.
    m_zoom = other->m_zoom;
}

void *tnewchild::DelegatedInterface(const std::type_info &type)
{
    // The cast to the interface comes before the conversion to void*, because with several base
    // classes the two addresses can differ and the receiver can only cast back to the exact type
    // it asked for.
    if (type == typeid(ILayoutWithFcsFiles))
        return static_cast<ILayoutWithFcsFiles *>(m_fcsFiles.get());
    return nullptr;
}

// ---- callbacks of the main window ------------------------------------------------------------

void tnewchild::SetZoomCallback(TZoomCallback callback)
{
    m_zoomCallback = std::move(callback);
    // There is no earlier zoom to report, so -1 takes its place: at 100 percent the call is (-1,
    // 100). An empty callback just removes the old one.
    if (m_zoomCallback)
        m_zoomCallback(-1, m_zoom);
}

void tnewchild::SetPageChangeCallback(TPageChangeCallback callback)
{
    m_pageChangeCallback = std::move(callback);
    // The page index counts from 0, while the last argument is the number of pages.
    if (m_pageChangeCallback)
        m_pageChangeCallback(0, m_slides->GetCurrentSlideNum(), this, m_slides->GetSlideCount());
}

void tnewchild::Activated()
{
    if (m_zoomCallback)
        m_zoomCallback(-1, m_zoom);
    if (m_pageChangeCallback)
        m_pageChangeCallback(0, m_slides->GetCurrentSlideNum(), this, m_slides->GetSlideCount());
}

void tnewchild::ProcessPendingEvents()
{
    Notifier().ProcessPendingEvents();
}

// ---- the component stream ----------------------------------------------------------------------

void tnewchild::WriteProperties(TWriter &writer)
{
    // The names must match those in ReadProperty and OwnedPersistent letter for letter, or a saved
    // value is not recognised on reading.
    writer.WriteStringsProperty(QStringLiteral("FileList"), m_fileList);
    writer.WriteStringsProperty(QStringLiteral("KeywordList"), m_keywordList);
    writer.WriteBooleanProperty(QStringLiteral("ShowGrid"), ShowGrid);
    writer.WriteIntegerProperty(QStringLiteral("Zoom"), m_zoom);
    writer.WriteStringProperty(QStringLiteral("LastUsedDir"), m_lastUsedDir);
    WriteOwnedProperties(writer, QStringLiteral("batchProcessItem"), *m_batchSettings);
}

bool tnewchild::ReadProperty(const QString &name, TReader &reader)
{
    // Each branch takes its one value from the reader. An unknown name returns false with nothing
    // consumed, leaving the value to the caller.
    if (name == QLatin1String("FileList"))
        SetFileList(reader.ReadStrings());
    else if (name == QLatin1String("KeywordList"))
        m_keywordList = reader.ReadStrings();
    else if (name == QLatin1String("ShowGrid"))
        ShowGrid = reader.ReadBoolean();
    else if (name == QLatin1String("Zoom"))
        SetZoom(reader.ReadInt32());
    else if (name == QLatin1String("LastUsedDir"))
        m_lastUsedDir = reader.ReadString();
    else
        return false;
    return true;
}

IStreamPersistent *tnewchild::OwnedPersistent(const QString &propertyName)
{
    // The batch settings are read into the object the document already owns, so ReadProperty has
    // no branch for them; ownership stays here.
    return propertyName == QLatin1String("batchProcessItem") ? m_batchSettings.get() : nullptr;
}
