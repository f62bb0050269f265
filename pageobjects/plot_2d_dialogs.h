#pragma once

// The dialogs that the 2D plot's commands open. They belong to the windows; the plot reaches
// them only through these interfaces, made by the factories that the windows install at
// start-up. While a factory is missing, the entry of its command is disabled.

#include "document/dot_info.h"
#include "foundation/layout_interfaces.h"

#include <QString>
#include <functional>
#include <memory>

class I2DOverlayPlot;
class TParamLabelSetList;
class tCompensation;
class tCompensationManager;
class tgatemanager;

// "Add Overlay": the "Open 2D Plots" dialog, asked for overlays of an existing plot.
struct TAdd2DOverlaysRequest
{
    IBaseLayout *Layout = nullptr;
    I2DOverlayPlot *Plot = nullptr;
    QString PlotName;
    uint8_t PlotKind = 0;
    tgatemanager *GateManager = nullptr;
    const TParamLabelSetList *LabelSets = nullptr;
    // The layout's file-opening hook (may be empty).
    TFileBrowser FileBrowser;
};
// True for OK, with one request per chosen file added to `chosen`.
using TAdd2DOverlaysDialog = std::function<bool(const TAdd2DOverlaysRequest &request, TDotInfoList &chosen)>;

// "Create New" of the plot's "Compensation" submenu: the name of a new compensation.
class INewCompFrom2DDialog
{
public:
    virtual ~INewCompFrom2DDialog() = default;
    // manager: the compensations in use, consulted for names. True for OK.
    virtual bool Execute(const tCompensationManager &manager) = 0;
    // A compensation without terms, named as entered.
    virtual const tCompensation &GetCompensation() = 0;
    virtual bool GetUseAsDefault() const = 0;
    // 0 the plot's base overlay, 1 all its overlays.
    virtual int GetApplyTo() const = 0;
};

// The two terms of the plot's parameter pair in one compensation, in percent.
class IEditCompFrom2DDialog
{
public:
    virtual ~IEditCompFrom2DDialog() = default;
    virtual void SetXCaption(const QString &caption) = 0;
    virtual void SetYCaption(const QString &caption) = 0;
    virtual void SetXCompValue(double value) = 0;
    virtual void SetYCompValue(double value) = 0;
    virtual double GetXCompValue() const = 0;
    virtual double GetYCompValue() const = 0;
    // Called for each change the user makes (the plot previews it), and for the dialog's
    // Restore.
    std::function<void()> OnChange;
    std::function<void()> OnReset;
    // Modal; true for OK.
    virtual bool Execute() = 0;
};

struct T2DPlotDialogs
{
    TAdd2DOverlaysDialog AddOverlays;
    std::function<std::unique_ptr<INewCompFrom2DDialog>()> NewCompensation;
    std::function<std::unique_ptr<IEditCompFrom2DDialog>()> EditCompensation;
};

// Installs (or with an empty record removes) the dialogs.
void Set2DPlotDialogs(T2DPlotDialogs dialogs);
const T2DPlotDialogs &Get2DPlotDialogs();
