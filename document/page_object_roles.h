#pragma once

// What the document asks of particular kinds of page objects, which it cannot see (they
// live in pageobjects/): each role is a small interface that the kind implements, found by
// a cast of the object a container holds; a missing role means "does not apply".

#include "foundation/layout_interfaces.h"
#include "foundation/shared_types.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

class QObject;
class T1DFcsOverlay;
class T2DFcsOverlay;
class TFont;
class TParamLabelSetList;
class TPlotOptionsBasic;
class TPlotOptionsFcs;
class TPlotOptionsFcs1D;
class TPlotOptionsFcs2D;
class TUndoableItem;
class TundoCollection;
class tCompensationManager;
class Tquad;
class tintlist;
class Tcoreform;
class TOnSlideContainer;
class tDefaultSizeOptions;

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

// ---- gates ----------------------------------------------------------------------------------

// A 2D plot as the layout's gate changes reach it (whether it uses a gate is its
// IHasPlotOptionsFcs::UsesAnyGate).
class I2DPlotGateUse
{
public:
    virtual ~I2DPlotGateUse() = default;
    // The plot drops or re-reads the gate, recording into undo.
    virtual void ApplyGateChange(int32_t number, TUndoableItem *undo) = 0;
    virtual T2dtype GetTwoDType() const = 0;
    // A colour-dot plot computes its colour grids again at its next update.
    virtual void SetColorDotRecompute() = 0;
    // Whether a region statistics table is bound to the plot.
    virtual bool HasRegionStatsForm() const = 0;
};

// A histogram as the layout's gate changes reach it.
class I1DPlotGateList
{
public:
    virtual ~I1DPlotGateList() = default;
    // Tests and applies each gate number; true when any applied.
    virtual bool ApplyGateList(const tintlist &numbers, bool alsoLinked) = 0;
};

// ---- statistics tables ----------------------------------------------------------------------

// A plot with statistics tables bound to it (by the tables' identifiers). A histogram has one
// table (kind 7); a 2D plot a region table (8) and a quadrant table (9).
class IHasStatsForms
{
public:
    virtual ~IHasStatsForms() = default;
    // The identifier of the bound table of that class code, -1 for none.
    virtual int32_t GetStatsFormId(uint8_t tableCode) const = 0;
    // Binds the table (-1 unbinds); the plot hands the table its data at its next update.
    virtual void SetStatsFormId(uint8_t tableCode, int32_t tableId) = 0;
    // Binds the table and, where the plot can, links it and hands it its data at once (a
    // table put back on its page by undo).
    virtual void RelinkStatsForm(uint8_t tableCode, int32_t tableId) { SetStatsFormId(tableCode, tableId); }
};

// The layout's side of a plot opening a statistics table.
class IStatsTableHost
{
public:
    virtual ~IStatsTableHost() = default;
    // The rectangle a new object of that default size takes at the point; at (0, 0) it is
    // centred in the visible part of the page.
    virtual TRect DefaultPlacement(const tDefaultSizeOptions &size, const TPoint &point) const = 0;
    // Puts the table into a new page container on the current page, shifted by (+20, +20)
    // while another object sits at its top-left, in front of the others and selected; the
    // container takes the table's identifier. undo: nullptr, a TundoContainerOpen to fill or
    // a TundoCollection that gets one; anything else raises "Invalid undo passed to
    // OpenStatsTableContainer" before anything is placed.
    virtual TOnSlideContainer *OpenStatsTableContainer(std::unique_ptr<Tcoreform> table, TUndoableItem *undo) = 0;
};

// A statistics table: the identifier of the plot it belongs to, and what the copy commands
// take from it: its selected cells as lines of text, and its picture as a bitmap (a table
// copies pixels, not a metafile).
class IStatsFormOfPlot
{
public:
    virtual ~IStatsFormOfPlot() = default;
    virtual int32_t GetForPlotId() const = 0;
    virtual QStringList SelectedLines() const { return {}; }
    virtual QImage GridBitmap() const { return {}; }
};

// A 2D plot's quadrant, carried by the quadrant-changed message.
class IHasQuads
{
public:
    virtual ~IHasQuads() = default;
    virtual Tquad *GetQuads() = 0;
    // The identifier of the plot the quadrant follows, -1 for none.
    virtual int32_t GetQuadLinkTo() const = 0;
};

// ---- what the creators set up ---------------------------------------------------------------

// The handlers a plot gets from the layout window at creation.
struct TPlotHandlers
{
    TOverlayChangeHandler OverlayChange;
    TOverlayChangeHandler OverlayChange2;
    TQuadChangeHandler QuadChange;
    TMarkerChangeHandler MarkerChange;
};

class I2DPlotSetup
{
public:
    virtual ~I2DPlotSetup() = default;
    virtual void SetplotOptionsBasic(const TPlotOptionsBasic &options) = 0;
    virtual void SetplotOptionsFcs(const TPlotOptionsFcs &options) = 0;
    // Also applies the record's resolution and event window.
    virtual void SetplotOptionsFcs2D(const TPlotOptionsFcs2D &options) = 0;
    virtual void SetParamLabels(TParamLabelSetList *labelSets) = 0;
    virtual void SetPlotHandlers(const TPlotHandlers &handlers) = 0;
    virtual void SetCompensationManager(tCompensationManager *manager) = 0;
    virtual void SetTwoDType(T2dtype kind) = 0;
    // The plot owns the overlay from now on; changed tells whether the plot changed.
    virtual void AddOverlay(std::unique_ptr<T2DFcsOverlay> overlay, bool &changed, TUndoableItem *undo) = 0;
};

class I1DPlotSetup
{
public:
    virtual ~I1DPlotSetup() = default;
    virtual void SetplotOptionsBasic(const TPlotOptionsBasic &options) = 0;
    virtual void SetplotOptionsFcs(const TPlotOptionsFcs &options) = 0;
    virtual void SetplotOptionsFcs1D(const TPlotOptionsFcs1D &options) = 0;
    virtual void SetParamLabels(TParamLabelSetList *labelSets) = 0;
    virtual void SetPlotHandlers(const TPlotHandlers &handlers) = 0;
    virtual void SetCompensationManager(tCompensationManager *manager) = 0;
    // Channels shown.
    virtual void Setrestodisp(int32_t value) = 0;
    // The plot owns the overlay from now on.
    virtual void AddFcsOverlay(std::unique_ptr<T1DFcsOverlay> overlay, TUndoableItem *undo) = 0;
};

// The event-value grid (its data file goes through Tfcscoreform).
class IDataGridSetup
{
public:
    virtual ~IDataGridSetup() = default;
    virtual void SetCompensationManager(tCompensationManager *manager) = 0;
    virtual void SetParamLabels(TParamLabelSetList *labelSets) = 0;
    virtual void ClearDisplayFlags() = 0;
};

class ITextBoxSetup
{
public:
    virtual ~ITextBoxSetup() = default;
    virtual void SetAllowPageTag(bool allow) = 0;
    virtual void SetDefaultFont(const TFont &font) = 0;
};

class IPictureSetup
{
public:
    virtual ~IPictureSetup() = default;
    // Remembers the name and loads the picture; false when it is no supported picture.
    virtual bool LoadPictureFile(const QString &fileName) = 0;
    // The loaded picture's size in pixels (0 x 0 without one).
    virtual TPoint PictureSize() const = 0;
    // Whether the picture is kept as a link to its file rather than embedded.
    virtual void SetStoreAsLink(bool link) { (void)link; }
};
