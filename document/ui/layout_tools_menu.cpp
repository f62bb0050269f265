/*
 * Builds the Tools menu and carries out its entries, mostly by asking the user something and
 * passing the answer to the document, which does the actual work. A triggered action runs through
 * Guarded into its handler, so an error ends as a message and not as an exception inside Qt.
 * Handlers that edit settings work on a dialog's or a local copy and hand it over only when the
 * user accepts. The registered batch windows and the header printer are shared by the whole
 * program, while the open state of the tracking window belongs to one menu. The layout window must
 * have created its View Header action before this menu is constructed, because the constructor
 * looks it up to connect it.
 */
#include "document/ui/layout_tools_menu.h"

#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/statistics/calibration.h"
#include "analysis/ui/channel_calibration_form.h"
#include "analysis/ui/conc_calc_form.h"
#include "analysis/overlays/histogram_tool_plot.h"
#include "analysis/ui/hist_sub_form.h"
#include "analysis/ui/main_comp_edit_form.h"
#include "analysis/ui/parameter_math_form.h"
#include "analysis/ui/region_form.h"
#include "batch/settings/batch_process_item.h"
#include "batch/tracking/batch_track.h"
#include "document/layout_document.h"
#include "document/core_form.h"
#include "document/image_core_object.h"
#include "document/layout_fcs_files.h"
#include "document/slide_manager.h"
#include "document/ui/layout_batch_windows.h"
#include "document/ui/layout_window.h"
#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "analysis/parammath/math_manager.h"
#include "fcsdata/ui/header_form.h"
#include "foundation/param_label_sets.h"
#include "foundation/ui/param_label_form.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"
#include "platform/ui/file_chooser.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace
{
const QString kCaption = QStringLiteral("Cytoquill");

// Labels and patterns alternate between the bars, so this string offers two choices: *.fmr files,
// then everything.
const QString kRegionOpenFilter = QStringLiteral("Region File (*.fmr)|*.fmr|All Files (*.*)|*.*");
const QString kRegionSaveFilter = QStringLiteral("Region File (*.fmr)|*.fmr|All files (*.*)|*.*");
const QString kSequenceFilter = QStringLiteral("Formula sequence file (*.fcf)|*.fcf|All files (*.*)|*.*");
const QString kLabelFilter = QStringLiteral("Label Files (*.lbl)|*.lbl|All Files (*.*)|*.*");
const QString kCompensationFilter = QStringLiteral("Compensation Files (*.cmp)|*.cmp|All Files (*.*)|*.*");

// Overrides nothing, so the interface's own default answers apply while no batch windows are
// registered.
class TDefaultBatchWindows final : public ILayoutBatchWindows
{
};

TDefaultBatchWindows &DefaultBatchWindows()
{
    // Made on first use and kept until the program ends, so the reference handed out stays valid.
    static TDefaultBatchWindows windows;
    return windows;
}

// Null means that the defaults above are used. Nothing here deletes the object, so whoever
// registers one must keep it alive until it has been replaced.
ILayoutBatchWindows *g_batchWindows = nullptr;
TPrinterProvider &HeaderPrinter()
{
    // A function-local static exists as soon as it is first asked for, so a provider can be
    // installed without depending on the order in which globals are initialised.
    static TPrinterProvider provider;
    return provider;
}

// What a command raises is shown; nothing crosses the menu's event handler.
void Guarded(const std::function<void()> &command)
{
    // Exception carries its text ready as a QString, while the bytes of std::exception's what()
    // are decoded with the local 8-bit encoding before they are shown.
    try {
        command();
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    } catch (const std::exception &e) {
        Notifier().Error(kCaption, QString::fromLocal8Bit(e.what()));
    }
}
} // namespace

// The provider is read each time View Header opens, so a new one takes effect with the next header
// form. Installing an empty one takes the printer away again.
void SetHeaderPrinterProvider(TPrinterProvider provider)
{
    HeaderPrinter() = std::move(provider);
}

// Gives a usable object even when nothing is registered, so callers need no null test. The answer
// can change between calls, and handlers that need two steps from the same windows keep the
// reference.
ILayoutBatchWindows &LayoutBatchWindows()
{
    return g_batchWindows ? *g_batchWindows : DefaultBatchWindows();
}

// Returns the former registration so that a caller can put it back later; passing null goes back
// to the defaults. Menus are not refreshed here: they catch up when the Tools menu next opens.
ILayoutBatchWindows *SetLayoutBatchWindows(ILayoutBatchWindows *windows)
{
    ILayoutBatchWindows *previous = g_batchWindows;
    g_batchWindows = windows;
    return previous;
}

void setupCompensationManagerForm(tnewchild &layout, QObject *form, const tCompensationManager &manager)
{
    // A null form fails this cast just as a wrong type does, and the throw comes before any setter
    // has run.
    auto *editor = qobject_cast<TMainCompEditForm *>(form);
    if (!editor)
        throw Exception(QStringLiteral("Invalid form passed to Tnewchild.setupCompensationManagerForm"));
    editor->SetOnLayout(&layout);
    editor->SetLabelSets(layout.GetParamLabelSets());
    editor->SetUserOptions(layout.GetUserOptions());
    editor->SetCompensationManager(manager);
}

// Being a child of the window, this object is deleted with it. It keeps plain references to the
// window and its document, so it must not be used beyond their lives.
TLayoutToolsMenu::TLayoutToolsMenu(TLayoutWindow &window)
    : QObject(&window), m_window(window), m_doc(window.Document())
{
    m_tools = window.MenuBar()->addMenu(QStringLiteral("Tools"));
    // The name sits on the menu's action, not on the QMenu, because the window's Action() searches
    // for QAction objects only. This lets a whole submenu be found and disabled like a single
    // entry.
    m_tools->menuAction()->setObjectName(QStringLiteral("mniTools"));
    QMenu *t = m_tools;

    QMenu *regions = t->addMenu(QStringLiteral("Regions"));
    regions->menuAction()->setObjectName(QStringLiteral("mniRegions"));
    Add(regions, QStringLiteral("mniRegionList"), QStringLiteral("Region Info"), [this] { mniRegionListClick(); });
    Add(regions, QStringLiteral("mniRegionImport"), QStringLiteral("Load Regions"), [this] { mniRegionImportClick(); });
    Add(regions, QStringLiteral("mniRegionExport"), QStringLiteral("Save Regions"), [this] { mniRegionExportClick(); });

    QMenu *math = t->addMenu(QStringLiteral("Parameter Math"));
    math->menuAction()->setObjectName(QStringLiteral("mniToolsMath"));
    Add(math, QStringLiteral("mniToolsMathSingle"), QStringLiteral("Single Calculation"),
        [this] { mniToolsMathSingleClick(); });
    Add(math, QStringLiteral("mniToolsMathSequenceSetup"), QStringLiteral("Sequence Setup"),
        [this] { mniToolsMathSequenceSetupClick(); });
    QMenu *run = math->addMenu(QStringLiteral("Run Sequence"));
    run->menuAction()->setObjectName(QStringLiteral("mniToolsMathRun"));
    Add(run, QStringLiteral("mniToolsMathRunTop"), QStringLiteral("On Top File"), [this] { mniToolsMathRunTopClick(); });
    Add(run, QStringLiteral("mniToolsMathRunAll"), QStringLiteral("On All Files"), [this] { mniToolsMathRunAllClick(); });
    Add(math, QStringLiteral("mniToolsMathImportSeq"), QStringLiteral("Load Sequence"),
        [this] { mniToolsMathImportSeqClick(); });
    Add(math, QStringLiteral("mniToolsMathExportSeq"), QStringLiteral("Save Sequence"),
        [this] { mniToolsMathExportSeqClick(); });

    QMenu *labels = t->addMenu(QStringLiteral("Parameter Labels"));
    labels->menuAction()->setObjectName(QStringLiteral("mniParamLabels"));
    Add(labels, QStringLiteral("mniModifyLabels"), QStringLiteral("Modify Labels"), [this] { mniModifyLabelsClick(); });
    Add(labels, QStringLiteral("mniLoadLabels"), QStringLiteral("Load Labels"), [this] { mniLoadLabelsClick(); });
    Add(labels, QStringLiteral("mniSaveLabels"), QStringLiteral("Save Labels"), [this] { mniSaveLabelsClick(); });

    t->addSeparator();
    Add(t, QStringLiteral("mniConcCalc"), QStringLiteral("Concentration Calculator"), [this] { mniConcCalcClick(); });
    Add(t, QStringLiteral("mniHistSub"), QStringLiteral("Histogram Subtraction"), [this] { mniHistSubClick(); });

    QMenu *batch = t->addMenu(QStringLiteral("Batch Processing"));
    batch->menuAction()->setObjectName(QStringLiteral("mniBatchProcessing"));
    // This name and those of the other batch entries are repeated as text in UpdateBatchEntries. A
    // rename on one side only would go unnoticed, since a name that is not found is skipped there.
    Add(batch, QStringLiteral("Wizard1"), QStringLiteral("Batch Processing Wizard"), [this] { Wizard1Click(); });
    Add(batch, QStringLiteral("mniBatchTracking"), QStringLiteral("Batch Tracking Setup"),
        [this] { mniBatchTrackingClick(); });
    Add(batch, QStringLiteral("SingleWindow1"), QStringLiteral("Batch Processing"), [this] { SingleWindow1Click(); });
    Add(t, QStringLiteral("mniBatchExport"), QStringLiteral("Batch Export"), [this] { mniBatchExportClick(); });
    Add(t, QStringLiteral("mniChannelCalib"), QStringLiteral("Channel Calibration"), [this] { mniChannelCalibClick(); });

    QMenu *comp = t->addMenu(QStringLiteral("Compensation"));
    comp->menuAction()->setObjectName(QStringLiteral("mniCompensation"));
    Add(comp, QStringLiteral("mniCompensationInfo"), QStringLiteral("Compensation Info"),
        [this] { mniCompensationInfoClick(); });
    Add(comp, QStringLiteral("mniSaveCompensation"), QStringLiteral("Save Compensation Info"),
        [this] { mniSaveCompensationClick(); });
    Add(comp, QStringLiteral("mniLoadCompensation"), QStringLiteral("Load Compensation Info"),
        [this] { mniLoadCompensationClick(); });

    // Batch windows may be registered or removed after the menu was built, so the entries are
    // checked again at each opening. The direct call that follows sets the first state, because
    // Add leaves every entry with a handler enabled.
    connect(t, &QMenu::aboutToShow, this, [this] { UpdateBatchEntries(); });
    UpdateBatchEntries();

    // FCS File > View Header, which the window lists.
    if (QAction *header = window.Action(QStringLiteral("mniFcsHeader"))) {
        // The window creates this entry without a handler, which leaves it disabled; connecting it
        // here makes it usable. Passing this object as context ends the connection when the menu
        // object goes.
        connect(header, &QAction::triggered, this, [this] { Guarded([this] { mniFcsHeaderClick(); }); });
        header->setEnabled(true);
    }
}

// An entry without a handler is still created, but disabled and unconnected. With one, the action
// keeps its own copy of the function and runs it through Guarded.
QAction *TLayoutToolsMenu::Add(QMenu *menu, const QString &name, const QString &caption, std::function<void()> run)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    if (run)
        connect(action, &QAction::triggered, this, [run] { Guarded(run); });
    else
        action->setEnabled(false);
    return action;
}

// Tracking needs two things: registered windows that offer it and no tracking window open from
// this menu. If it is offered while m_trackingOpen is true, the entry is disabled until the close
// callback lowers the flag.
void TLayoutToolsMenu::UpdateBatchEntries()
{
    const ILayoutBatchWindows &windows = LayoutBatchWindows();
    using W = ILayoutBatchWindows::TWindow;
    const auto set = [this](const char *name, bool enabled) {
        if (QAction *action = m_window.Action(QString::fromLatin1(name)))
            action->setEnabled(enabled);
    };
    set("Wizard1", windows.Offers(W::Wizard));
    set("mniBatchTracking", windows.Offers(W::Tracking) && !m_trackingOpen);
    set("SingleWindow1", windows.Offers(W::Setup));
    set("mniBatchExport", windows.Offers(W::Export));
}

// Returns an empty string when the user cancels or nothing was chosen, and the callers then do
// nothing. Only the first chosen name is used. The chooser starts in the document's last used
// folder, which is not updated here.
QString TLayoutToolsMenu::ChooseOpen(const QString &title, const QString &filter, const QString &defaultExt)
{
    TFileChooserRequest request;
    request.Title = title;
    request.Filter = filter;
    request.DefaultExt = defaultExt;
    request.InitialDir = m_doc.GetLastUsedDir();
    request.Mode = TFileChooserRequest::TMode::Open;
    const TFileChooserResult result = FileChooser().Choose(request, &m_window);
    return result.Accepted && !result.FileNames.isEmpty() ? result.FileNames.first() : QString();
}

// Works like ChooseOpen, with an empty result for cancel, but lets each caller decide whether the
// chooser asks before an existing file is overwritten.
QString TLayoutToolsMenu::ChooseSave(const QString &title, const QString &filter, const QString &defaultExt,
                                     bool overwritePrompt)
{
    TFileChooserRequest request;
    request.Title = title;
    request.Filter = filter;
    request.DefaultExt = defaultExt;
    request.InitialDir = m_doc.GetLastUsedDir();
    request.Mode = TFileChooserRequest::TMode::Save;
    request.OverwritePrompt = overwritePrompt;
    const TFileChooserResult result = FileChooser().Choose(request, &m_window);
    return result.Accepted && !result.FileNames.isEmpty() ? result.FileNames.first() : QString();
}

// ---- regions -----------------------------------------------------------------------------------

void TLayoutToolsMenu::mniRegionListClick()
{
    // The form gets the current gates and formula aliases. Only on acceptance do the edited lists
    // go to the document, in one call with the removed numbers, the unlinked numbers and the
    // colour flag, so that it can apply them together.
    tgatemanager *gates = m_doc.GetGateManager();
    TRegionForm2 form(&m_window);
    form.GateManager = gates;
    form.SetGates(gates->MyGateList);
    form.SetAliases(gates->gateFormulaAliasList);
    if (form.Execute())
        m_doc.ApplyRegionList(form.Gates(), form.Aliases(), form.RemovedNumbers(), form.UnlinkNumbers(),
                              form.ColourChanged());
}

void TLayoutToolsMenu::mniRegionImportClick()
{
    const QString name = ChooseOpen(QStringLiteral("Select a Region File"), kRegionOpenFilter, QStringLiteral("fmr"));
    if (!name.isEmpty())
        m_doc.LoadRegionsFrom(name);
}

void TLayoutToolsMenu::mniRegionExportClick()
{
    const QString name = ChooseSave(QString(), kRegionSaveFilter, QString(), true);
    if (!name.isEmpty())
        m_doc.SaveRegionsTo(name);
}

// ---- parameter math ------------------------------------------------------------------------------

void TLayoutToolsMenu::mniToolsMathSingleClick()
{
    // Null means there is no file to calculate on, and the command ends before the calculation
    // dialog is reached.
    Tfcs *file = m_doc.FcsFiles().GetCurrentFcs(true, true, true);
    if (!file)
        return;
    PerformSingleCalculation(*m_doc.GetMathManager(), *file, m_doc.GetGateManager(), &m_doc, &m_window);
}

void TLayoutToolsMenu::mniToolsMathSequenceSetupClick()
{
    // The editor gets the document's math manager by reference and nothing is handed back here,
    // unlike the region and label dialogs.
    EditSequence(*m_doc.GetMathManager(), &m_doc, &m_window);
}

void TLayoutToolsMenu::mniToolsMathRunTopClick()
{
    m_doc.RunMathSequenceOnTopFile();
}

void TLayoutToolsMenu::mniToolsMathRunAllClick()
{
    m_doc.RunMathSequenceOnAllFiles();
}

void TLayoutToolsMenu::mniToolsMathImportSeqClick()
{
    const QString name = ChooseOpen(QString(), kSequenceFilter, QString());
    if (!name.isEmpty())
        m_doc.LoadSequenceFrom(name);
}

void TLayoutToolsMenu::mniToolsMathExportSeqClick()
{
    // Passes false for the overwrite prompt, where the region, label and compensation saves pass
    // true.
    const QString name = ChooseSave(QString(), kSequenceFilter, QString(), false);
    if (!name.isEmpty())
        m_doc.SaveSequenceTo(name);
}

// ---- parameter labels ----------------------------------------------------------------------------

void TLayoutToolsMenu::mniModifyLabelsClick()
{
    // The form is loaded from the document's label sets, and its list replaces them only if the
    // user accepts, so a cancel needs no undoing here.
    TParamLabelForm form(&m_window);
    form.LoadList(*m_doc.GetParamLabelSets());
    if (form.Execute())
        m_doc.ApplyLabelSets(form.List());
}

void TLayoutToolsMenu::mniLoadLabelsClick()
{
    const QString name = ChooseOpen(QStringLiteral("Load Parameter Labels"), kLabelFilter, QStringLiteral("lbl"));
    if (!name.isEmpty())
        m_doc.LoadLabelsFrom(name);
}

void TLayoutToolsMenu::mniSaveLabelsClick()
{
    const QString name = ChooseSave(QStringLiteral("Save Parameter Labels"), kLabelFilter, QStringLiteral("lbl"), true);
    if (!name.isEmpty())
        m_doc.SaveLabelsTo(name);
}

// ---- concentration ------------------------------------------------------------------------------

void TLayoutToolsMenu::mniConcCalcClick()
{
    TConcCalcForm2 form(&m_window);
    form.GateManager = m_doc.GetGateManager();
    form.UserOptions = m_doc.GetUserOptions();
    // Stays empty when there is no file manager; the dialog then opens with an empty file list
    // instead of being refused.
    tfcslist loaded;
    if (TfcsManager *files = m_doc.GetFcsManager())
        files->GetUsableFiles(loaded);
    // Only pointers are collected here, so the dialog works with the loaded files themselves and
    // not with copies.
    std::vector<Tfcs *> files;
    for (int i = 0; i < loaded.Count(); ++i)
        files.push_back(loaded.GetFcs(i));
    form.SetFcsList(files);
    form.SetConcData(*m_doc.GetConcentrationData());
    // The settings change only on OK.
    if (form.Execute())
        m_doc.SetConcentrationData(form.ConcData());
}

// ---- histogram subtraction ----------------------------------------------------------------------

void TLayoutToolsMenu::mniHistSubClick()
{
    // The result of Execute is not used: no settings are copied back to the document from here,
    // unlike in the concentration calculator.
    THistSubForm2 form(&m_window);
    form.UserOptions = m_doc.GetUserOptions();
    form.LabelSets = m_doc.GetParamLabelSets();
    tfcslist loaded;
    if (TfcsManager *files = m_doc.GetFcsManager())
        files->GetUsableFiles(loaded);
    std::vector<Tfcs *> files;
    for (int i = 0; i < loaded.Count(); ++i)
        files.push_back(loaded.GetFcs(i));
    form.SetFcsList(files);
    form.SetGateManager(m_doc.GetGateManager());
    form.SetPlotList(HistogramPlots());
    form.Execute();
}

QList<QObject *> TLayoutToolsMenu::HistogramPlots() const
{
    // Every histogram plot on every page.
    TContainerList containers;
    m_doc.Slides().GetAllContainers(containers, 0);
    QList<QObject *> plots;
    // Three kinds drop out: controls that are not containers, containers without an object, and
    // objects without the histogram tool interface. Three containers holding a histogram, another
    // object and nothing therefore give a list of one. The pointers are borrowed from the
    // containers.
    for (QObject *control : containers)
        if (auto *container = dynamic_cast<TImageCoreObject *>(control))
            if (QObject *object = container->Containee(); object && dynamic_cast<IHistogramToolPlot *>(object))
                plots.append(object);
    return plots;
}

// ---- channel calibration ---------------------------------------------------------------------------

void TLayoutToolsMenu::mniChannelCalibClick()
{
    // The form receives the layout and its histogram plots first, then the current calibrations;
    // they are written back only on acceptance.
    TChannelCalibrationForm form(&m_window);
    form.SetLayout(&m_doc, HistogramPlots());
    form.SetCalibrations(*m_doc.GetChannelCalibration());
    if (form.Execute())
        m_doc.ApplyChannelCalibrations(form.Calibrations());
}

// ---- compensation --------------------------------------------------------------------------------

void TLayoutToolsMenu::mniCompensationInfoClick()
{
    // The snapshot is taken before the form opens because a preview changes what the document
    // shows. It serves both the restore button and the end of the edit.
    tCompensationManager saved;
    saved.Assign(*m_doc.GetCompensationManager());
    TMainCompEditForm form(&m_window);
    setupCompensationManagerForm(m_doc, &form, saved);
    form.SetGateManager(m_doc.GetGateManager());
    // Records whether a preview is in force when the form closes. Preview then cancel ends with
    // true and a null result; preview, restore, then cancel ends with false and a null result.
    bool previewed = false;
    form.OnPreview = [this, &previewed](const tCompensationManager &sets) {
        // Raised before the document is touched, so a preview that fails partway still counts as
        // one when the edit is ended.
        previewed = true;
        m_doc.PreviewCompensation(sets);
    };
    // Puts both sides back to the snapshot: the document's display and the sets shown in the form.
    // The locals captured by reference outlive the callbacks' use because Execute returns first.
    form.OnRestore = [this, &previewed, &saved, &form] {
        previewed = false;
        m_doc.PreviewCompensation(saved);
        form.SetCompensationManager(saved);
    };
    const bool accepted = form.Execute();
    // Runs for acceptance and for cancel alike. The pointer refers to the form's own manager, so
    // this call has to come while the form still exists.
    m_doc.EndCompensationEdit(saved, accepted ? &form.CompensationManager() : nullptr, previewed);
}

void TLayoutToolsMenu::mniSaveCompensationClick()
{
    const QString name =
        ChooseSave(QStringLiteral("Save Compensation Info"), kCompensationFilter, QStringLiteral("cmp"), true);
    if (!name.isEmpty())
        m_doc.SaveCompensationTo(name);
}

void TLayoutToolsMenu::mniLoadCompensationClick()
{
    const QString name = ChooseOpen(QStringLiteral("Load Compensation Info"), kCompensationFilter, QStringLiteral("cmp"));
    if (!name.isEmpty())
        m_doc.LoadCompensationInfoFrom(name);
}

// ---- a data file's header ------------------------------------------------------------------------

void TLayoutToolsMenu::mniFcsHeaderClick()
{
    // With no file chosen, no edit has begun, so EndHeaderEdit is not called either.
    Tfcs *file = m_doc.ChooseHeaderFile();
    if (!file)
        return;
    // These two live outside the try block because the form is destroyed at its end, while the
    // result is still needed for EndHeaderEdit.
    bool accepted = false;
    QStringList edited;
    // Once a file was chosen the edit must be ended on every path. A failure ends it with null, as
    // a cancel does, and is then thrown on so that Guarded can show it.
    try {
        THeaderForm form(&m_window);
        form.KeywordDir = m_doc.GetKeywordDir();
        form.ShowDirectories = m_doc.GetUserOptions() && m_doc.GetUserOptions()->ShowDirectories;
        if (HeaderPrinter())
            form.SetPrinterProvider(HeaderPrinter());
        form.LoadFromFcs(*file);
        accepted = form.Execute();
        edited = form.Working.Keywords;
    } catch (...) {
        m_doc.EndHeaderEdit(*file, nullptr);
        throw;
    }
    m_doc.EndHeaderEdit(*file, accepted ? &edited : nullptr);
    // Brings the Edit entries up to date at once instead of at the next opening of that menu.
    // Their shortcuts work without opening it, and a disabled action ignores its shortcut.
    m_window.UpdateEditMenu();
}

// ---- batch processing ----------------------------------------------------------------------------

void TLayoutToolsMenu::SingleWindow1Click()
{
    // CheckBatchFiles fills in the range of files, and a false result ends the command before any
    // window opens.
    int first = -1, last = -1;
    if (!m_doc.CheckBatchFiles(first, last))
        return;
    // Settings and tracking are edited as local copies, so leaving the setup window without
    // accepting changes nothing in the document.
    TBatchProcessItem settings;
    m_doc.PrepareBatchSettings(settings);
    TBatchTrackColl tracking;
    tracking.Assign(m_doc.BatchTracking());
    bool runNow = false;
    // One reference serves both setup and run, so both reach the same windows even if the
    // registration changes in between.
    ILayoutBatchWindows &windows = LayoutBatchWindows();
    if (!windows.ExecuteSetup(&m_window, m_doc, first, last, int(m_doc.GetFileList()->size()), tracking, settings,
                              runNow))
        return;
    // Must come before StartRun, which is given the document's stored settings and not the local
    // copy.
    m_doc.ApplyBatchSetup(settings, tracking);
    if (runNow)
        windows.StartRun(&m_window, m_doc, m_doc.BatchSettings());
}

void TLayoutToolsMenu::Wizard1Click()
{
    TBatchProcessItem settings;
    m_doc.PrepareBatchSettings(settings);
    TBatchTrackColl tracking;
    tracking.Assign(m_doc.BatchTracking());
    // The wizard may change the file list as well, so it also gets a copy, stored together with
    // the settings and tracking on acceptance.
    QStringList fileList = *m_doc.GetFileList();
    bool runNow = false;
    ILayoutBatchWindows &windows = LayoutBatchWindows();
    if (!windows.ExecuteWizard(&m_window, m_doc, fileList, settings, tracking, runNow))
        return;
    m_doc.ApplyBatchWizard(settings, fileList, tracking);
    if (runNow)
        windows.StartRun(&m_window, m_doc, m_doc.BatchSettings());
}

void TLayoutToolsMenu::mniBatchTrackingClick()
{
    if (m_trackingOpen)
        return;
    // The callback may come long after this method has returned, when the menu may already be
    // gone. The guarded pointer turns null then, and the callback does nothing.
    QPointer<TLayoutToolsMenu> self(this);
    // Disabled while the window is open; the window may end before this returns.
    m_trackingOpen = true;
    UpdateBatchEntries();
    const bool shown = LayoutBatchWindows().ShowTracking(
        &m_window, m_doc, m_doc.BatchTracking(), [self](bool accepted, const TBatchTrackColl &tracking) {
            if (!self)
                return;
            // Guarded keeps an error from leaving the callback, so the flag below is lowered and
            // the entry comes back even if the document refuses the new tracking.
            if (accepted)
                Guarded([&] { self->m_doc.ApplyBatchTracking(tracking); });
            self->m_trackingOpen = false;
            self->UpdateBatchEntries();
        });
    // Without a window no closing can be counted on, so the flag is lowered here. When a window
    // was shown, the callback owns the flag, and it may already have cleared it by now.
    if (!shown && self) {
        m_trackingOpen = false;
        UpdateBatchEntries();
    }
}

void TLayoutToolsMenu::mniBatchExportClick()
{
    // No result is read back: the export window receives the document and its compensation sets
    // and works from there.
    LayoutBatchWindows().ExecuteExport(&m_window, m_doc, *m_doc.GetCompensationManager());
}
