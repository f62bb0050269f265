#pragma once

// The histogram's format dialog: nine pages over working copies of the plot's option
// records, overlays, markers, container options and marker-gate links. The plot fills it,
// answers Preview and Restore, and commits the copies after OK; the dialog never touches the
// plot itself. Only the page shown has its frame.

#include "analysis/gates/marker.h"
#include "analysis/overlays/overlay_1d.h"
#include "pageobjects/plotoptions/plot_options_fcs1d.h"
#include "pageobjects/ui/plot_format_form_common.h"

#include <QStringList>
#include <functional>

class IBaseLayout;
class TParamLabelSetList;
class TUndoManager;
class TUserOptions;
class tCompensationManager;
class tgatemanager;

class TFormatFcs1DForm : public TPlotFormatFormBase
{
    Q_OBJECT

public:
    explicit TFormatFcs1DForm(QWidget *parent = nullptr);
    ~TFormatFcs1DForm() override;

    // --- inputs, in the order the plot gives them ------------------------------------------
    void SetPlotOptionsBasic(const TPlotOptionsBasic &options) { AssignBasic(options); }
    void SetPlotOptionsFcs(const TPlotOptionsFcs &options) { AssignFcs(options); }
    void SetPlotOptionsFcs1D(const TPlotOptionsFcs1D &options);
    void SetMarkerList(const tmarkerV2Collection &markers);
    const TParamLabelSetList *LabelSets = nullptr;
    std::function<void(TFormatFcs1DForm &)> FormatPreview;
    // Refills the working copies (through the setters) from before the dialog.
    std::function<void(TFormatFcs1DForm &)> FormatRestore;
    // The layout (not owned); one offering the layout services needs an undo manager.
    IBaseLayout *Layout = nullptr;
    void SetUndoManager(TUndoManager *manager);
    // Deep copies, each overlay of its own class.
    void SetOverlayList(const t1doverlaylist &overlays);
    void SetGateManager(tgatemanager *manager) { AssignGateManager(manager); }
    TUserOptions *UserOptions = nullptr;
    int32_t OrigWidth = 0, OrigHeight = 0, Zoom = 100, CurrentWidth = 0, CurrentHeight = 0;
    void SetContainerOptions(const TContainerOptions &options) { m_container.Assign(options); }
    tCompensationManager *CompensationManager = nullptr;
    int32_t PlotID = -1;
    QString KeywordDir;
    // "number=gate" per marker (Number, not position); copied.
    void SetLinkList(const QStringList &links) { LinkList = links; }

    // Raises the first input missing: "FormatFcs1DForm.execute was called before
    // PlotOptionsBasic was assigned." and so on; then shows the General page modally. True
    // on OK.
    bool Execute();

    // --- the working copies, read after Execute ------------------------------------------
    TPlotOptionsBasic &PlotOptionsBasic() { return m_basic; }
    TPlotOptionsFcs &PlotOptionsFcs() { return m_fcs; }
    TPlotOptionsFcs1D &PlotOptionsFcs1D() { return m_fcs1d; }
    t1doverlaylist &OverlayList() { return m_overlays; }
    tmarkerV2Collection &MarkerList() { return m_markers; }
    TContainerOptions &ContainerOptions() { return m_container; }
    QStringList LinkList;
    TOverlayChanges OverlayChanges;
    THistoGenChanges GenChanges;

    using TPlotFormatFormBase::EnableButtons;

    QWidget *tabGeneral, *TabOverlays, *tabMarkers, *tabTitles, *tabAxes, *tabBackround, *tabLegend, *tab3d,
        *tabSize;

private:
    void CheckInputs() const override;
    QWidget *NewOwnFrame(QWidget *page) override;
    TCommonPageInputs CommonPageInputs() override;
    TOverlayChanges &EditedOverlays() override { return OverlayChanges; }
    std::function<void()> PreviewEvent() override;
    std::function<void()> RestoreEvent() override;

    TPlotOptionsFcs1D m_fcs1d;
    t1doverlaylist m_overlays;
    tmarkerV2Collection m_markers;
    TUndoManager *m_undoManager = nullptr;
    bool m_fcs1dGiven = false, m_overlaysGiven = false, m_markersGiven = false, m_undoGiven = false;
};
