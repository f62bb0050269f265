/*
 * Connects the histogram's format and add-overlay commands to their Qt forms.
 * InstallHistogramDialogs registers a factory that builds a new THistFormatDialog per call, and
 * AddOverlays for the second command. For formatting, Fill loads the form, Execute runs it, and
 * the accessors then read the form's own state; while it is open, its preview and restore
 * callbacks are passed on to Apply and Revert. Each command has a replaceable runner that takes
 * the place of the modal run.
 */
#include "pageobjects/ui/hist_format_dialog.h"

#include "foundation/layout_interfaces.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/ui/format_fcs1d_form.h"
#include "pageobjects/ui/open_hist_form.h"

#include <QApplication>

namespace {

THistFormatDialog::TRunner &Runner()
{
    // Function-local, so it exists at first use whatever the initialisation order; an empty
    // function means a modal run.
    static THistFormatDialog::TRunner runner;
    return runner;
}

std::function<void(TOpenHistForm &)> &AddRunner()
{
    static std::function<void(TOpenHistForm &)> runner;
    return runner;
}

bool AddOverlays(TPlot1DFcsCoreForm &plot, THistInfoList &entries)
{
    IBaseLayout *layout = plot.GetNewChild();
    if (!layout)
        return false;
    TOpenHistForm form(QApplication::activeWindow());
    form.Plot = &plot;
    form.GateManager = layout->GetGateManager();
    form.Layout = layout;
    form.LabelSets = layout->GetParamLabelSets();
    // FileBrowser keeps its default when the layout does not offer ILayoutWithFcsFiles.
    if (auto *files = QueryLayoutInterface<ILayoutWithFcsFiles>(layout))
        form.FileBrowser = files->GetFileBrowser();
    bool ok = false;
    if (AddRunner()) {
        form.Open();
        AddRunner()(form);
        ok = form.result() == QDialog::Accepted;
    } else {
        ok = form.Execute();
    }
    if (!ok)
        return false;
    // Just these four fields are carried over; anything else in the new entry stays as Add made
    // it.
    for (int i = 0; i < form.Entries().Count(); ++i) {
        const Thistinfo &from = form.Entries().GetItem(i);
        Thistinfo &to = entries.Add();
        to.filename = from.filename;
        to.xparm = from.xparm;
        to.gatestr = from.gatestr;
        to.parmTitles = from.parmTitles;
    }
    return entries.Count() > 0;
}

} // namespace

void THistFormatDialog::SetRunner(TRunner runner)
{
    Runner() = std::move(runner);
}

THistFormatDialog::THistFormatDialog() : m_form(std::make_unique<TFormatFcs1DForm>(QApplication::activeWindow()))
{
    // Apply and Revert are tested when the callback fires, so they may be assigned after
    // construction. The statistics flag is latched before Apply runs, so a change seen at one
    // preview still counts if GenChanges is cleared later.
    m_form->FormatPreview = [this](TFormatFcs1DForm &form) {
        m_statsChanged = m_statsChanged || form.GenChanges.changed;
        if (Apply)
            Apply(*this);
    };
    m_form->FormatRestore = [this](TFormatFcs1DForm &) {
        if (Revert)
            Revert(*this);
    };
}

// Defined here because the header only forward-declares TFormatFcs1DForm, and unique_ptr needs the
// complete type to delete it.
THistFormatDialog::~THistFormatDialog() = default;

// Basic, Fcs, Fcs1D, Markers and Overlays are dereferenced unchecked and must not be null;
// ContainerOptions may be null and is then skipped.
void THistFormatDialog::Fill(const THistFormatInput &input)
{
    TFormatFcs1DForm &f = *m_form;
    f.SetPlotOptionsBasic(*input.Basic);
    f.SetPlotOptionsFcs(*input.Fcs);
    f.SetPlotOptionsFcs1D(*input.Fcs1D);
    f.SetMarkerList(*input.Markers);
    f.LabelSets = input.LabelSets;
    f.Layout = input.Layout;
    f.SetUndoManager(input.UndoManager);
    f.SetOverlayList(*input.Overlays);
    f.SetGateManager(input.GateManager);
    f.UserOptions = input.UserOptions;
    f.OrigWidth = input.OrigWidth;
    f.OrigHeight = input.OrigHeight;
    f.Zoom = input.Zoom;
    f.CurrentWidth = input.CurrentWidth;
    f.CurrentHeight = input.CurrentHeight;
    if (input.ContainerOptions)
        f.SetContainerOptions(*input.ContainerOptions);
    f.CompensationManager = input.CompensationManager;
    f.PlotID = input.PlotID;
    f.KeywordDir = input.KeywordDir;
    f.SetLinkList(input.LinkList);
    f.setWindowTitle(input.Caption);
    // Cleared after the setters, so both sets of flags start false whatever the filling recorded.
    f.OverlayChanges.SetAll(false);
    f.GenChanges.SetChanged(false);
}

bool THistFormatDialog::Execute()
{
    // Open does not block as Execute does, so the runner must end the form before result() is
    // read.
    if (Runner()) {
        m_form->Open();
        Runner()(*m_form);
        return m_form->result() == QDialog::Accepted;
    }
    return m_form->Execute();
}

const TPlotOptionsBasic &THistFormatDialog::PlotOptionsBasic()
{
    return m_form->PlotOptionsBasic();
}

const TPlotOptionsFcs &THistFormatDialog::PlotOptionsFcs()
{
    return m_form->PlotOptionsFcs();
}

const TPlotOptionsFcs1D &THistFormatDialog::PlotOptionsFcs1D()
{
    return m_form->PlotOptionsFcs1D();
}

t1doverlaylist &THistFormatDialog::OverlayList()
{
    return m_form->OverlayList();
}

tmarkerV2Collection &THistFormatDialog::MarkerList()
{
    return m_form->MarkerList();
}

const TContainerOptions &THistFormatDialog::ContainerOptions()
{
    return m_form->ContainerOptions();
}

QStringList THistFormatDialog::LinkList()
{
    return m_form->LinkList;
}

TOverlayChanges THistFormatDialog::OverlayChanges()
{
    return m_form->OverlayChanges;
}

// Combines the flag latched at previews with the form's current flags; other overlay changes are
// not counted.
bool THistFormatDialog::StatisticsChanged()
{
    const TOverlayChanges &c = m_form->OverlayChanges;
    return m_statsChanged || m_form->GenChanges.changed || c.gateFormulaChanged || c.parameterChanged ||
           c.overlayRemoved;
}

void SetAddHistOverlayRunner(std::function<void(TOpenHistForm &form)> runner)
{
    AddRunner() = std::move(runner);
}

void InstallHistogramDialogs()
{
    TPlot1DFcsCoreForm::SetFormatDialogFactory([] { return std::make_unique<THistFormatDialog>(); });
    TPlot1DFcsCoreForm::SetAddOverlayDialog(&AddOverlays);
}
