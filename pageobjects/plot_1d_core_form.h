#pragma once

// Base of the histogram: a plot holding an ordered list of 1D overlays (data-file histograms,
// subtraction results). List order is the overlay numbering the user, the statistics and the
// text-box tokens see ("Overlay 1" is index 0). The base gives the overlays their display
// resolution, identifiers and user options, keeps their colours apart, streams them and keeps
// the layout's statistics cache consistent when an overlay goes away.
//
// Component stream: the plot base's properties, then restodisp and "OverlayIDManager.", then
// the subclass's; extras after the base's: "1Doverlays" (a stream integer count, then each
// overlay as an embedded component).

#include "analysis/overlays/overlay_1d.h"
#include "foundation/layout_interfaces.h"
#include "pageobjects/plot_core_form.h"

#include <functional>

class TClassRegistry;

class TPlot1DCoreForm : public Tplotcoreform, public I1DOverlayPlot
{
    Q_OBJECT

public:
    explicit TPlot1DCoreForm(uint8_t classCode);
    ~TPlot1DCoreForm() override;

    // Published: issues each added overlay's InternalID.
    tInternalIdManager OverlayIDManager;

    int32_t restodisp() const { return m_restodisp; }
    // Gives every overlay the resolution (limited to 1 .. 65536, also when read); a change
    // sets the force-recalculation flag and updates the plot.
    virtual void Setrestodisp(int32_t value);

    // Appends the overlay (the plot owns it from now on). undo: nullptr, a TUndoPlotCollection
    // (a TundoAdd1DOverlay is added to it) or a TundoAdd1DOverlay; anything else raises
    // "Invalid undoItem type passed to tPlot1DCoreForm.addoverlay" before anything changes.
    // A colour equal to an earlier overlay's moves on (one pass over the list). changed is
    // set when the overlay took the plot's user options or resolution.
    virtual void addoverlay(std::unique_ptr<T1DOverlay> overlay, bool &changed, TUndoableItem *undo, bool keepFill);
    // Raises "Invalid delete in deleteoverlay. Cannot delete item <i> of <count - 1>" for an
    // index that is not in the list.
    virtual void deleteoverlay(int index);
    // Raises "Invalid delete in deleteoverlay. Overlay not found" for an overlay not held.
    void deleteoverlayObject(const T1DOverlay *overlay);
    // -1 when the plot does not hold it.
    int OverlayIndexOf(const T1DOverlay *overlay) const;
    const t1doverlaylist &Overlays() const { return m_overlays; }

    // --- I1DOverlayPlot ---
    int GetOverlayCount() const override { return m_overlays.Count(); }
    T1DOverlay *GetOverlay(int index) override;
    void RedrawPlot() override { UpdateContents(); }

    void AfterLoading(bool pasted) override;
    // From another 1D plot: the plot base's part, copies of its overlays, its resolution and
    // its identifier counter. Anything else raises "Invalid type passed to
    // TPlot1DCoreform.assign".
    void assign(const QObject &source) override;
    void AssignLegacy(const THistForm &form) override;

    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;
    void DefineProperties(TFiler &filer) override;

    // The overlay classes a histogram stream may hold.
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
    // Called before the overlay at the index disappears and after one was binned again; the
    // layout drops the statistics it cached for it.
    void OverlayDeleting(int index);
    void OverlayRecomputed(int index);
    t1doverlaylist &MutableOverlays() { return m_overlays; }

private:
    t1doverlaylist m_overlays;
    int32_t m_restodisp = 1024;
    TOverlayChangeHandler m_onDelete;
    TOverlayChangeHandler m_onRecompute;
};

// Adds the overlay with an undo item of its own in the layout's undo manager (freed when the
// layout has none), then updates the plot.
void AddOverlayWithUndo(TPlot1DCoreForm &plot, std::unique_ptr<T1DOverlay> overlay);
