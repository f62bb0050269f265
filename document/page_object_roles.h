#pragma once

// Roles a page object may play for the layout beyond IContainedItem: the layout asks for them
// with dynamic_cast and treats a missing role as "does not apply".

#include <QString>
#include <cstdint>

class TPlotOptionsFcs;
class TundoCollection;
class tintlist;

// A plot of data files (histogram, 2D plot): its data options, its gates and its files, as
// the layout's gate, file and format commands reach them.
class IHasPlotOptionsFcs
{
public:
    virtual ~IHasPlotOptionsFcs() = default;

    virtual void SetplotOptionsFcs(const TPlotOptionsFcs &options) = 0;
    virtual TPlotOptionsFcs &GetplotOptionsFcs() = 0;
    // Whether the plot uses one of the gates; with markDirty the overlays that use one are
    // marked for binning again. What counts as used is the plot kind's own rule.
    virtual bool UsesAnyGate(const tintlist &gateNumbers, bool markDirty) = 0;
    virtual void UpdateContents() = 0;
    // The gate formula of overlay overlayIndex (every overlay for -1), where it differs
    // ignoring case; the plot updates when any changed.
    virtual void SetOverlayGateFormula(int overlayIndex, const QString &formula) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual bool changemyfcs(const QString &fileName, int changeOnOverlay, TundoCollection *undo) = 0;
    virtual bool ChangeFcsByID(int32_t fcsID, int changeOnOverlay, TundoCollection *undo) = 0;
};
