#pragma once

// Base of the 2D plot: a plot holding its 2D overlays, their display resolution (bins per
// axis: 32, 64, 128 or 256) and identifiers, and the chart's zoom limits.
//
// Component stream: the plot base's properties, then restodisp and "OverlayIDManager.", then
// the subclass's; extras after the base's: "2Doverlays" (a stream integer count, then each
// overlay as an embedded component).

#include "analysis/overlays/overlay_2d.h"
#include "foundation/layout_interfaces.h"
#include "pageobjects/plot_core_form.h"

class TClassRegistry;

class Tplot2dcoreform : public Tplotcoreform
{
    Q_OBJECT

public:
    explicit Tplot2dcoreform(uint8_t classCode);
    ~Tplot2dcoreform() override;

    // Published: issues each added overlay's InternalID.
    tInternalIdManager OverlayIDManager;

    int32_t restodisp() const { return m_restodisp; }
    // Gives every overlay the resolution (limited to 1 .. 256, also when read); a change
    // sets the force-recalculation flag and updates the plot.
    virtual void Setrestodisp(int32_t value);

    // Appends the overlay (the plot owns it from now on). undo: nullptr, a TUndoPlotCollection
    // (a TundoAdd2DOverlay is added to it) or a TundoAdd2DOverlay; anything else raises
    // "Invalid undoItem type passed to tplot2dcoreform.addoverlay" before anything changes.
    virtual void addoverlay(std::unique_ptr<T2Doverlay> overlay, bool &changed, TUndoableItem *undo);
    // Raises "Invalid delete in deleteoverlay. Cannot delete item <i> of <count - 1>".
    virtual void deleteoverlay(int index);
    // Raises "Invalid delete in deleteoverlay. Overlay not found".
    void deleteoverlayObject(const T2Doverlay *overlay);
    // Raises "TPlotFrame2D.getoverlay: attempted to access invalid overlay" outside the list.
    T2Doverlay *OverlayAt(int index) const;
    int OverlayCount() const { return m_overlays.Count(); }
    int OverlayIndexOf(const T2Doverlay *overlay) const { return m_overlays.IndexOf(overlay); }
    const t2doverlaylist &Overlays() const { return m_overlays; }

    // Set while the chart shows a zoomed range (axis ranges are then left as zoomed).
    bool IsZoomed() const { return m_zoomed; }

    void AfterLoading(bool pasted) override;
    // From another 2D plot: the plot base's part, copies of its overlays, its resolution and
    // identifier counter. Anything else raises "Invalid type passed to TPlot2DCoreform.assign".
    void assign(const QObject &source) override;

    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;
    void DefineProperties(TFiler &filer) override;

    static const TClassRegistry &OverlayClasses();

    // The layout's handlers for an overlay deleted and one binned again (also taken from the
    // layout when the plot is loaded).
    void SetOverlayHandlers(TOverlayChangeHandler onDelete, TOverlayChangeHandler onRecompute)
    {
        m_onDelete = std::move(onDelete);
        m_onRecompute = std::move(onRecompute);
    }

protected:
    void ClearStreamedContent() override;
    void OverlayRecomputed(int index);
    t2doverlaylist &MutableOverlays() { return m_overlays; }

private:
    t2doverlaylist m_overlays;
    int32_t m_restodisp = 256;
    bool m_zoomed = false;
    TOverlayChangeHandler m_onDelete;
    TOverlayChangeHandler m_onRecompute;
};
