#pragma once

// What the document asks of particular kinds of page objects, which it cannot see (they
// live in pageobjects/): each role is a small interface that the kind implements, found by
// a cast of the object a container holds; a missing role means "does not apply".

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

// Text boxes: their page-number tokens are evaluated again at the next update, so that a
// text box on the master page shows the number of the page now shown.
class IReevaluateTokens
{
public:
    virtual ~IReevaluateTokens() = default;
    virtual void SetReevaluateTokens(bool value) = 0;
};
