#pragma once

// The dialogs the histogram's commands show: its format dialog and the dialog that chooses
// files for new overlays. They belong to the windows; the histogram reaches them only through
// these interfaces, made by the factories the windows install at start-up. Without a factory
// the command's menu entry is disabled.

#include "analysis/gates/marker.h"
#include "analysis/overlays/overlay_1d.h"
#include "document/container_options.h"
#include "foundation/change_flags.h"
#include "pageobjects/plot_requests.h"
#include "pageobjects/plotoptions/plot_options_basic.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"
#include "pageobjects/plotoptions/plot_options_fcs1d.h"

#include <QStringList>
#include <functional>
#include <memory>

class IBaseLayout;
class TParamLabelSetList;
class TPlot1DFcsCoreForm;
class TUndoManager;
class TUserOptions;
class tCompensationManager;
class tgatemanager;

// What the histogram's format dialog is filled with: the plot's state before the dialog (taken
// from its hidden backup) and the context the pages need.
struct THistFormatInput
{
    const TPlotOptionsBasic *Basic = nullptr;
    const TPlotOptionsFcs *Fcs = nullptr;
    const TPlotOptionsFcs1D *Fcs1D = nullptr;
    const tmarkerV2Collection *Markers = nullptr;
    // Every overlay's Tag is its position in the plot.
    const t1doverlaylist *Overlays = nullptr;
    const TParamLabelSetList *LabelSets = nullptr;
    IBaseLayout *Layout = nullptr;
    TUndoManager *UndoManager = nullptr;
    tgatemanager *GateManager = nullptr;
    TUserOptions *UserOptions = nullptr;
    int32_t OrigWidth = 0, OrigHeight = 0, Zoom = 100, CurrentWidth = 0, CurrentHeight = 0;
    const TContainerOptions *ContainerOptions = nullptr;
    tCompensationManager *CompensationManager = nullptr;
    int32_t PlotID = -1;
    QString KeywordDir;
    // "number=region" for every marker, -1 when it is linked to none.
    QStringList LinkList;
    QString Caption;
};

class IHistFormatDialog
{
public:
    virtual ~IHistFormatDialog() = default;

    // Fills (or, for Revert, refills) the dialog's working copies.
    virtual void Fill(const THistFormatInput &input) = 0;
    // The dialog's Apply and Revert buttons.
    std::function<void(IHistFormatDialog &)> Apply;
    std::function<void(IHistFormatDialog &)> Revert;
    // Shown modally; true for OK.
    virtual bool Execute() = 0;

    // The working copies as they stand.
    virtual const TPlotOptionsBasic &PlotOptionsBasic() = 0;
    virtual const TPlotOptionsFcs &PlotOptionsFcs() = 0;
    virtual const TPlotOptionsFcs1D &PlotOptionsFcs1D() = 0;
    // Tags as filled; a removed overlay's tag is missing.
    virtual t1doverlaylist &OverlayList() = 0;
    virtual tmarkerV2Collection &MarkerList() = 0;
    virtual const TContainerOptions &ContainerOptions() = 0;
    virtual QStringList LinkList() = 0;
    virtual TOverlayChanges OverlayChanges() = 0;
    // Settings that change what the statistics show.
    virtual bool StatisticsChanged() = 0;
};

using THistFormatDialogFactory = std::function<std::unique_ptr<IHistFormatDialog>()>;
// A dialog from the installed factory; nullptr without one.
std::unique_ptr<IHistFormatDialog> MakeHistFormatDialog();

// "Add overlay": fills entries with one record per chosen file for the plot; false for Cancel.
using TAddHistOverlayDialog = std::function<bool(TPlot1DFcsCoreForm &plot, THistInfoList &entries)>;

// The region number a link list gives to a marker number, -1 for none.
int32_t LinkedRegionOf(const QStringList &links, int32_t markerNumber);
