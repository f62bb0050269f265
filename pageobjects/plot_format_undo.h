#pragma once

// Undo items of a plot's format and of an overlay's compensation. The format items keep the
// plot's option records, its overlays (each copied into a new overlay of its own class) and
// its container's options, and put them all back in one update of the plot. The plot is
// found again through the layout by internal identifier (TPlotReference).
//
// Data files: a format change that replaces an overlay's file keeps the old file in the
// layout's file manager, not usable and counted as held by undo; the creator names each such
// file with AddHeldFile. Undo makes exactly those files usable again and drops their counts;
// clean-up drops the counts and releases the file of every stored overlay tagged -1 (the
// overlays whose files the change gave up).
//
// Overlays: undo gives each stored overlay back with the identifier it had in the plot (the
// statistics tables find overlays by it) and the tag it had there; the plot's identifier
// counter is left as it was, so the plot's stream is the one from before the change.

#include "analysis/overlays/overlay_1d.h"
#include "analysis/overlays/overlay_2d.h"
#include "document/plot_reference.h"
#include "foundation/undo.h"

#include <QList>
#include <memory>

class IBaseLayout;
class QObject;
class TContainerOptions;
class Tcoreform;
class TPlot1DFcsCoreForm;
class TPlot2dFcsCoreForm;
class TPlotOptionsBasic;
class TPlotOptionsFcs;
class TPlotOptionsFcs1D;
class TPlotOptionsFcs2D;
class TfcsManager;
class toverlay;

class TUndoFormatFcsChange : public TUndoableItem
{
public:
    explicit TUndoFormatFcsChange(QString caption);
    ~TUndoFormatFcsChange() override;

    // The layout must offer IBaseLayout; otherwise raises the item's message.
    void SetOnLayout(QObject *layout);
    void StorePlotOptionsBasic(const TPlotOptionsBasic &options);
    void StorePlotOptionsFcs(const TPlotOptionsFcs &options);
    void StoreContainerOptions(const TContainerOptions &options);
    // A file whose undo count the change raised (see above).
    void AddHeldFile(int32_t fcsID);
    const QList<int32_t> &HeldFiles() const { return m_heldFiles; }

    void Cleanup() override;

protected:
    virtual QString NoLayoutMessage() const = 0;
    // The stored overlays (for the clean-up's tagged files).
    virtual const tOverlayList &StoredOverlays() const = 0;
    // Every held file usable again, its count dropped (once).
    void ReturnHeldFiles();
    // The plot's own container takes the stored container options.
    void RestoreContainerOptions(Tcoreform &plot);
    TfcsManager *FileManager() const;
    // What each stored overlay was in the plot: its identifier, and the tag it takes back
    // (the given tag; else its own, 0 for one tagged -1 as given up).
    void StoreOverlayIdentities(const tOverlayList &overlays, const QList<int32_t> &tags);
    // The overlay just added back at undo takes its stored identity; the plot's counter
    // (its value before the overlay was added) stays, raised only to cover the identifier.
    void RestoreOverlayIdentity(int index, toverlay &overlay, int32_t &counter) const;

    std::unique_ptr<TPlotOptionsBasic> m_basic;
    std::unique_ptr<TPlotOptionsFcs> m_fcs;
    std::unique_ptr<TContainerOptions> m_container;
    bool m_hasContainer = false;

private:
    struct TOverlayIdentity
    {
        int32_t InternalID = 0;
        int32_t Tag = 0;
    };
    QList<TOverlayIdentity> m_identities;
    IBaseLayout *m_layout = nullptr;
    QList<int32_t> m_heldFiles;
    bool m_filesReturned = false;
};

// "Histogram format change".
class TUndoFormatFCS1DChange final : public TUndoFormatFcsChange
{
public:
    TUndoFormatFCS1DChange();
    ~TUndoFormatFCS1DChange() override;

    // The plot, and everything of it the item keeps: the three option records, the
    // histogram options, the overlays and the container's options.
    void StorePlot(TPlot1DFcsCoreForm &plot);
    void StoreHistogramOptions(const TPlotOptionsFcs1D &options);
    // Tags: the tag each overlay takes back at undo (see StoreOverlayIdentities).
    void StoreOverlays(const t1doverlaylist &overlays, const QList<int32_t> &tags = {});

    // Raises "The plot of TUndoFormatFCS1DChange no longer exists" when the layout holds it
    // no more.
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoFormatFCS1DChange"); }

protected:
    QString NoLayoutMessage() const override
    {
        return QStringLiteral("cannot setOnLayout in TUndoFormatFCS1DChange, IbaseLayout not supported");
    }
    const tOverlayList &StoredOverlays() const override { return m_overlays; }

private:
    TPlotReference<TPlot1DFcsCoreForm> m_plot;
    std::unique_ptr<TPlotOptionsFcs1D> m_options1D;
    t1doverlaylist m_overlays;
};

// "2D plot format change".
class TUndoFormatFCS2DChange final : public TUndoFormatFcsChange
{
public:
    TUndoFormatFCS2DChange();
    ~TUndoFormatFCS2DChange() override;

    void StorePlot(TPlot2dFcsCoreForm &plot);
    void Store2DOptions(const TPlotOptionsFcs2D &options);
    void StoreOverlays(const t2doverlaylist &overlays, const QList<int32_t> &tags = {});

    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoFormatFCS2DChange"); }

protected:
    QString NoLayoutMessage() const override
    {
        return QStringLiteral("cannot setOnLayout in TUndoFormatFCS2DChange, IbaseLayout not supported");
    }
    const tOverlayList &StoredOverlays() const override { return m_overlays; }

private:
    TPlotReference<TPlot2dFcsCoreForm> m_plot;
    std::unique_ptr<TPlotOptionsFcs2D> m_options2D;
    t2doverlaylist m_overlays;
};

// "Change compensation for overlay": the overlay at its place in its plot takes its old
// compensation again, and the plot redraws.
class tUndoFcsOverlayCompChange final : public TUndoableItem
{
public:
    tUndoFcsOverlayCompChange() : TUndoableItem(QStringLiteral("Change compensation for overlay")) {}

    // The overlay of the plot (a histogram or a 2D plot) before its compensation changes.
    // Raises "Overlay passed to tUndoFcsOverlayCompChange must support IFcsOverlay" for an
    // overlay without a data file side, and when the plot does not hold it.
    void SetOverlay(toverlay *overlay, Tcoreform *plot);
    int32_t OldCompensation() const { return m_oldComp; }

    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoFcsOverlayCompChange"); }

private:
    TPlotReference<Tcoreform> m_plot;
    int m_overlayIndex = -1;
    int32_t m_oldComp = -1;
};
