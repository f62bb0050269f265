#pragma once

// What the 2D plot's format dialog is given and gives back. The dialog belongs to the windows;
// the plot reaches it only through this interface, made by the factory that the windows
// install at start-up. Without a factory the plot's Format command does nothing (and says so
// through CanFormat, for the menu).
//
// The dialog keeps its own copies of the plot's records and overlays; the plot fills them
// before Execute, and again from its state before the dialog when the user restores. After
// OK the plot reads the copies back.

#include "analysis/gates/quad.h"
#include "analysis/overlays/overlay_2d.h"
#include "document/container_options.h"
#include "foundation/change_flags.h"
#include "pageobjects/plotoptions/plot_options_basic.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"
#include "pageobjects/plotoptions/plot_options_fcs2d.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class TParamLabelSetList;
class TUserOptions;
class tCompensationManager;
class tgatemanager;

class IFcs2DFormatDialog
{
public:
    virtual ~IFcs2DFormatDialog() = default;

    // --- copies (each marks its input as given) -----------------------------------------
    virtual void SetBasicOptions(const TPlotOptionsBasic &options) = 0;
    virtual void SetFcsOptions(const TPlotOptionsFcs &options) = 0;
    virtual void SetFcs2DOptions(const TPlotOptionsFcs2D &options) = 0;
    // A deep copy, each overlay of its own class, tags kept.
    virtual void SetOverlays(const t2doverlaylist &overlays) = 0;
    virtual void SetContainerOptions(const TContainerOptions &options) = 0;
    // The layout's (not owned).
    virtual void SetGateManager(tgatemanager *manager) = 0;
    // One line "quarter=gate" per quarter 0 … 7 (-1: no region linked).
    virtual void SetRegionLinks(const QStringList &links) = 0;
    // The plots this plot's quadrant may follow; the dialog takes the list.
    virtual void SetPlotLinkChoices(std::unique_ptr<tQuadLinkColl> choices) = 0;
    virtual void SetCaption(const QString &caption) = 0;

    // --- the user's choices, read after OK ------------------------------------------------
    virtual TPlotOptionsBasic &GetBasicOptions() = 0;
    virtual TPlotOptionsFcs &GetFcsOptions() = 0;
    virtual TPlotOptionsFcs2D &GetFcs2DOptions() = 0;
    virtual t2doverlaylist &GetOverlays() = 0;
    virtual TOverlayChanges &GetOverlayChanges() = 0;
    virtual TContainerOptions &GetContainerOptions() = 0;
    virtual QStringList GetRegionLinks() const = 0;

    // Shown modally; true for OK.
    virtual bool Execute() = 0;

    // --- borrowed inputs --------------------------------------------------------------------
    tCompensationManager *CompensationManager = nullptr;
    const TParamLabelSetList *LabelSets = nullptr;
    TUserOptions *UserOptions = nullptr;
    int32_t PlotID = -1;
    int32_t OrigWidth = 0, OrigHeight = 0, Zoom = 100, CurrentWidth = 0, CurrentHeight = 0;
    QString KeywordDir;

    // Preview: the plot shows the dialog's copies as they stand. Restore: the plot refills
    // the copies from its state before the dialog and takes back a preview.
    std::function<void(IFcs2DFormatDialog &)> FormatPreview;
    std::function<void(IFcs2DFormatDialog &)> FormatRestore;
};

// parent: the window the dialog is centred on (may be nullptr).
using TFcs2DFormatDialogFactory = std::function<std::unique_ptr<IFcs2DFormatDialog>(QWidget *parent)>;
