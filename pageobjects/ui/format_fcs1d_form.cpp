/*
 * Builds the histogram's format dialog on copies of the plot's records. The setters fill the
 * copies and note what was given, CheckInputs raises for a missing input, and NewOwnFrame makes
 * the frame of a page with pointers straight into the copies, so edits land there without a
 * separate collecting step. The Preview and Restore handlers get the form itself and work on the
 * same copies.
 */
#include "pageobjects/ui/format_fcs1d_form.h"

#include "pageobjects/ui/hist_gen_options_complete_frame.h"
#include "pageobjects/ui/marker_info_frame.h"
#include "pageobjects/ui/overlays_1d_frame.h"
#include "pageobjects/ui/plot_axis_fcs1d_frame.h"
#include "platform/error.h"

#include <QCoreApplication>

TFormatFcs1DForm::TFormatFcs1DForm(QWidget *parent) : TPlotFormatFormBase(parent, "TFormatFcs1DForm")
{
    // Pages added without a TPageKind are the ones NewOwnFrame has a frame for: General, Overlays,
    // Markers and Axes.
    tabGeneral = AddPage("tabGeneral", "&General");
    TabOverlays = AddPage("TabOverlays", "&Overlays");
    tabMarkers = AddPage("tabMarkers", "&Markers");
    tabTitles = AddPage("tabTitles", "&Titles", TPageKind::Titles);
    tabAxes = AddPage("tabAxes", "&Axes");
    tabBackround = AddPage("tabBackround", "&Background", TPageKind::Background);
    tabLegend = AddPage("tabLegend", "&Legend", TPageKind::Legend);
    tab3d = AddPage("tab3d", "&3D", TPageKind::ThreeD);
    tabSize = AddPage("tabSize", "Size", TPageKind::Size);
    AddButtons(640, 420);
}

// This class's members are destroyed before the base class deletes its child widgets, so a frame
// left standing would point at copies already gone.
TFormatFcs1DForm::~TFormatFcs1DForm()
{
    // The frame edits the working copies: it goes first.
    HidePage();
}

void TFormatFcs1DForm::SetPlotOptionsFcs1D(const TPlotOptionsFcs1D &options)
{
    m_fcs1d.Assign(options);
    m_fcs1dGiven = true;
}

void TFormatFcs1DForm::SetMarkerList(const tmarkerV2Collection &markers)
{
    m_markers.Assign(markers);
    m_markersGiven = true;
}

void TFormatFcs1DForm::SetUndoManager(TUndoManager *manager)
{
    m_undoManager = manager;
    // A null manager counts as not given.
    m_undoGiven = manager != nullptr;
}

void TFormatFcs1DForm::SetOverlayList(const t1doverlaylist &overlays)
{
    m_overlays.AssignFrom(overlays);
    m_overlaysGiven = true;
}

// The order of the tests decides which input is named when several are missing. An undo manager is
// demanded only when a Layout is set.
void TFormatFcs1DForm::CheckInputs() const
{
    const auto missing = [](const char *what) { ThrowMissing("FormatFcs1DForm", what); };
    CheckBasicAndFcsGiven("FormatFcs1DForm");
    if (!m_fcs1dGiven)
        missing("PlotOptionsFcs1D");
    if (!m_gatesGiven)
        missing("GateManager");
    if (!m_markersGiven)
        missing("MarkerList");
    if (Layout && !m_undoGiven)
        missing("UndoManager");
}

bool TFormatFcs1DForm::Execute()
{
    Start();
    return exec() == QDialog::Accepted;
}

// The frames borrow the copies and managers, so these must outlive them. A page without a frame of
// its own here yields nullptr.
QWidget *TFormatFcs1DForm::NewOwnFrame(QWidget *page)
{
    if (page == tabGeneral)
    {
        auto *f = new THistGenOptionsCompleteFrame(page);
        f->SetOptions(&m_fcs1d);
        f->LabelSets = LabelSets;
        f->UserOptions = UserOptions;
        f->GateManager = m_gateManager;
        f->SetOverlayList(&m_overlays);
        f->GenChanges = &GenChanges;
        f->SetOnChange(Changed());
        return f;
    }
    if (page == TabOverlays)
    {
        auto *f = new TOverlays1DFrame(page);
        f->SetGateManager(m_gateManager);
        f->SetCompensationManager(CompensationManager);
        f->Changes = &OverlayChanges;
        f->FcsOptions = &m_fcs;
        f->LabelSets = LabelSets;
        f->UserOptions = UserOptions;
        f->SetOverlayList(&m_overlays);
        f->OnChange = Changed();
        f->KeywordDir = KeywordDir;
        return f;
    }
    if (page == tabMarkers)
    {
        auto *f = new TMarkerInfoFrame(page);
        f->SetOnChange(Changed());
        f->PlotID = PlotID;
        f->GateManager = m_gateManager;
        f->LinkList = &LinkList;
        f->SetOverlayList(&m_overlays);
        f->SetMarkers(&m_markers);
        f->SetOptions(&m_fcs1d);
        return f;
    }
    if (page == tabAxes)
    {
        auto *f = new TfrmPlotAxisOptionsFcs1D(page);
        f->OnChange = TemplateChanged();
        f->SetOptions(&m_basic);
        f->SetOverlayList(&m_overlays);
        f->SetFcsOptions(&m_fcs);
        f->SetPlotOptionsFcs1D(&m_fcs1d);
        f->SetParamLabelSetList(LabelSets);
        return f;
    }
    return nullptr;
}

TPlotFormatFormBase::TCommonPageInputs TFormatFcs1DForm::CommonPageInputs()
{
    TCommonPageInputs inputs = BorrowedPageInputs(*this);
    // The first data-file overlay supplies the file for the titles: with another kind at position
    // 0 and data-file overlays at 1 and 2, the one at 1 is used. With none, titlesFcs stays as
    // BorrowedPageInputs left it.
    for (int i = 0; i < m_overlays.Count(); ++i)
        if (auto *fcs = dynamic_cast<T1DFcsOverlay *>(m_overlays.GetItem(i)))
        {
            inputs.titlesFcs = fcs->GetFcs();
            break;
        }
    return inputs;
}

// An empty function tells the caller that no Preview handler was set.
std::function<void()> TFormatFcs1DForm::PreviewEvent()
{
    if (!FormatPreview)
        return {};
    return [this] {
        FormatPreview(*this);
        // Cleared after the handler, which can still see what changed; the next Preview then
        // reports only later changes.
        GenChanges.SetChanged(false);
    };
}

std::function<void()> TFormatFcs1DForm::RestoreEvent()
{
    if (!FormatRestore)
        return {};
    return [this] {
        FormatRestore(*this);
        // Pending events, such as queued repaints, are handled before the restore returns to its
        // caller.
        QCoreApplication::processEvents();
    };
}
