/*
 * Builds the 2D plot's format dialog on copies of the plot's records and hands the edited copies
 * back through the getters. Frames are made on demand with pointers into those copies, so a choice
 * on one page is seen by a page built later; the plot type matters most, since a surface plot
 * locks the quadrants and forces the 3D view. Execute either runs modally or opens the dialog and
 * lets an installed runner drive it. The last function registers the dialog with the 2D plot.
 */
#include "pageobjects/ui/format_fcs2d_form.h"

#include "fcsdata/fcs_file.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/ui/fcs2d_general_frame.h"
#include "pageobjects/ui/overlays_2d_frame.h"
#include "pageobjects/ui/plot_axis_fcs2d_frame.h"
#include "pageobjects/ui/plot_levels_2d_frame.h"
#include "pageobjects/ui/quad_options_frames.h"
#include "platform/error.h"

#include <QApplication>
#include <QTabWidget>

namespace
{
TFormatFcs2DForm::TRunner &Runner()
{
    static TFormatFcs2DForm::TRunner runner;
    return runner;
}

} // namespace

TFormatFcs2DForm::TFormatFcs2DForm(QWidget *parent) : TPlotFormatFormBase(parent, "TFormatFcs2DForm")
{
    // The link choices are never null: they start as an empty list, and SetPlotLinkChoices turns
    // nullptr into another empty one.
    m_linkChoices = std::make_unique<tQuadLinkColl>();
    // Ten tabs may not fit the width, so the tab bar may scroll instead of widening the dialog.
    PageControl1->setUsesScrollButtons(true);
    tabGeneral = AddPage("tabGeneral", "General");
    tabOverlays = AddPage("tabOverlays", "Overlays");
    tabQuadrants = AddPage("tabQuadrants", "Quadrants");
    tabContour = AddPage("tabContour", "Co&ntour Levels");
    TabTitles = AddPage("TabTitles", "&Titles", TPageKind::Titles);
    tabAxes = AddPage("tabAxes", "&Axes");
    tabBackground = AddPage("tabBackground", "&Background", TPageKind::Background);
    tablegend = AddPage("tablegend", "&Legend", TPageKind::Legend);
    tab3d = AddPage("tab3d", "&3D", TPageKind::ThreeD);
    tabSize = AddPage("tabSize", "Size", TPageKind::Size);
    AddButtons(660, 440);
}

// The copies are members of this class and die before the base class deletes its child widgets, so
// the frame pointing at them cannot be left to the base.
TFormatFcs2DForm::~TFormatFcs2DForm()
{
    // The frame edits the copies: it goes first.
    HidePage();
}

void TFormatFcs2DForm::SetRunner(TRunner runner)
{
    Runner() = std::move(runner);
}

void TFormatFcs2DForm::SetFcs2DOptions(const TPlotOptionsFcs2D &options)
{
    m_fcs2d.Assign(options);
    m_fcs2dGiven = true;
}

void TFormatFcs2DForm::SetOverlays(const t2doverlaylist &overlays)
{
    m_overlays.assign(overlays);
    m_overlaysGiven = true;
}

// Takes ownership and frees the previous list. The Quadrants frame holds a plain pointer to the
// list, so call this before that page is shown.
void TFormatFcs2DForm::SetPlotLinkChoices(std::unique_ptr<tQuadLinkColl> choices)
{
    m_linkChoices = choices ? std::move(choices) : std::make_unique<tQuadLinkColl>();
}

// Inputs are tested in a fixed order and the first one missing is the one reported. Region links,
// container options and link choices are not demanded.
void TFormatFcs2DForm::CheckInputs() const
{
    const auto missing = [](const char *what) { ThrowMissing("FormatFcs2DForm", what); };
    CheckBasicAndFcsGiven("FormatFcs2DForm");
    if (!m_fcs2dGiven)
        missing("PlotOptionsFcs2D");
    if (!m_overlaysGiven)
        missing("OverlayList");
    if (!m_gatesGiven)
        throw Exception(QStringLiteral("Formatfcs2dform.execute was called before GateManager was assigned."));
}

bool TFormatFcs2DForm::Execute()
{
    Start();
    if (Runner())
    {
        // Unlike exec, open returns at once, so the runner gets a dialog already shown. It has to
        // end the dialog with accept for Execute to return true.
        open();
        Runner()(*this);
        return result() == QDialog::Accepted;
    }
    return exec() == QDialog::Accepted;
}

QWidget *TFormatFcs2DForm::NewOwnFrame(QWidget *page)
{
    // Null when the list has no data-file overlay; the Quadrants frame then gets no file or
    // parameters.
    T2DFcsOverlay *firstFcs = m_overlays.FindFirstFcsOverlay();
    if (page == tabGeneral)
    {
        auto *f = new TfrmFcs2DPlotGeneral(page);
        f->OnChange = TemplateChanged();
        f->OverlayChanges = &m_changes;
        f->SetOverlayList(&m_overlays);
        f->SetOptions(&m_fcs2d);
        return f;
    }
    if (page == tabOverlays)
    {
        auto *f = new TOverlays2DFrame(page);
        f->OnChange = Changed();
        f->SetCompManager(CompensationManager);
        f->Changes = &m_changes;
        f->FcsOptions = &m_fcs;
        f->LabelSets = LabelSets;
        f->UserOptions = UserOptions;
        f->SetGateManager(m_gateManager);
        f->SetOverlays(&m_overlays);
        f->KeywordDir = KeywordDir;
        return f;
    }
    if (page == tabQuadrants)
    {
        auto *f = new TQuadOptionsCompleteFrame(page);
        // The resolution comes from the overlay at position 0 whatever its kind, while file and
        // parameters come from the first data-file overlay, so the two may differ.
        if (m_overlays.Count() > 0)
            f->Resolution = m_overlays.GetItem(0)->restodisp;
        if (firstFcs)
            f->SetFcs(firstFcs->GetFcs(), firstFcs->GetxParm(), firstFcs->Getyparm());
        f->GateManager = m_gateManager;
        f->PlotID = PlotID;
        f->SetRegionLinks(&m_regionLinks);
        f->SetPlotLinkChoices(m_linkChoices.get());
        f->XScale = m_fcs.xscale();
        f->YScale = m_fcs.yscale();
        f->LoadControls(&m_fcs2d.Quads);
        f->SetChangeEvent(Changed());
        f->ResetLinkView();
        // Quadrants cannot be edited on a surface plot. The type is read as the frame is built, so
        // a type chosen on General counts when this page is opened next.
        if (IsSurface())
            f->setEnabled(false);
        return f;
    }
    if (page == tabContour)
    {
        auto *f = new TPlotOptions2DLevelsFrame(page);
        f->OnChange = TemplateChanged();
        f->SetOptions(&m_fcs2d);
        return f;
    }
    if (page == tabAxes)
    {
        auto *f = new TfrmPlotAxisOptionsFcs2D(page);
        f->OnChange = TemplateChanged();
        f->SetOptions(&m_basic);
        f->SetOverlayList(&m_overlays);
        f->SetFcsOptions(&m_fcs);
        f->SetParamLabelSetList(LabelSets);
        f->SetPlotOptionsFcs2D(&m_fcs2d);
        return f;
    }
    return nullptr;
}

TPlotFormatFormBase::TCommonPageInputs TFormatFcs2DForm::CommonPageInputs()
{
    TCommonPageInputs inputs = BorrowedPageInputs(*this);
    T2DFcsOverlay *firstFcs = m_overlays.FindFirstFcsOverlay();
    // Without a data-file overlay the titles page gets no file.
    inputs.titlesFcs = firstFcs ? firstFcs->GetFcs() : nullptr;
    inputs.force3DView = IsSurface();
    return inputs;
}

// An empty function stands for a handler that was not set; the same holds for Restore below.
std::function<void()> TFormatFcs2DForm::PreviewEvent()
{
    if (!FormatPreview)
        return {};
    return [this] { FormatPreview(*this); };
}

std::function<void()> TFormatFcs2DForm::RestoreEvent()
{
    if (!FormatRestore)
        return {};
    return [this] { FormatRestore(*this); };
}

// The user can pick Surface on General and press OK without opening the 3D page, so the view is
// switched on here as well. For other plot types the user's choice stands.
void TFormatFcs2DForm::BeforeAccept()
{
    if (IsSurface())
        m_basic.threeDOptions.view3D = true;
}

void InstallFcs2DFormatDialog()
{
    // The active window steps in as parent when the plot passes none.
    TPlot2dFcsCoreForm::SetFormatDialogFactory(
        [](QWidget *parent) -> std::unique_ptr<IFcs2DFormatDialog> {
            return std::make_unique<TFormatFcs2DForm>(parent ? parent : QApplication::activeWindow());
        });
}
