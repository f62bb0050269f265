#pragma once

// The support helper of a plot that carries text boxes. Unlike a page's helper it owns its
// containers (they live and die with the plot) and has a group-identifier manager of its
// own. Its containers lie on the plot's chart; the plot paints their outlines (draw mode 1
// on the helper's outline canvas) and measures their page fractions within its area.

#include "document/group_support_helper.h"

#include <memory>
#include <vector>

class TPlotSupportHelper : public tGroupSupportHelper
{
public:
    // owner: the plot (a page object, so that undo items find it by identifier).
    explicit TPlotSupportHelper(QObject *owner);
    // Frees its containers and its manager.
    ~TPlotSupportHelper() override;

    // The chart control the containers lie on, and the canvas their outlines are drawn on.
    QObject *Chart = nullptr;
    QObject *OutlineCanvas = nullptr;
    // Given to every container added.
    TContentChanged OnContentChanged;

    // Takes the container into the helper's keeping and adds it: shown, outlined on the
    // outline canvas, with the helper's content callback and zoom, and its page fractions
    // taken from its rectangle within the bounding area. Needs the bounding-area query
    // ("fNeedsBoundingRect not assigned in TPlotSupportHelper.addmycontrol"); undo may be
    // nullptr, a tUndoInsertControlOnPlot or a TundoCollection (which receives one), else
    // "Invalid Undo passed to tSupportHelper.addmycontrol".
    int addmycontrol(std::unique_ptr<TImageCoreObject> container, const TRect &rect, TUndoableItem *undo);
    // For a container already owned by this helper (raises for any other control).
    int addmycontrol(QObject *container, const TRect &rect, TUndoableItem *undo) override;

    // Removes and frees the container whose object has the identifier; without one it fails
    // with "Control <id> not found in plot support helper to remove". Undo may be nullptr, a
    // tUndoRemoveControlOnPlot or a TundoCollection (which receives one), else "Invalid undo
    // passed to tPlotCoreForm.removeTextBox". The plot updates its contents afterwards.
    void RemoveControlByID(int32_t id, TUndoableItem *undo);
    // Demands IContainer ("Cannot remove control that does not support IContainer").
    void RemoveTextBox(QObject *control, TUndoableItem *undo);

    // Reads one element of a controls stream (controls_stream.h) and adds the container
    // without undo.
    TImageCoreObject *ReadControl(QIODevice &stream);

    // Raises "setGroupIDManager should never be called for tPlotSupportHelper".
    void setGroupIDManager(tInternalIdManager *manager) override;
    // The plot's rectangle (0, 0, width, height) inset by 8 pixels.
    void GetMaxRect(TRect &rect) override;

    // The plot's identifier (-1 when the owner has none).
    int32_t PlotID() const;

    QString ClassName() const override { return QStringLiteral("TPlotSupportHelper"); }

protected:
    // The bounding-area query first, then the base's demand.
    void CheckAddable(QObject *control) const override;
    TImageCoreObject *KeepReadContainer(std::unique_ptr<TImageCoreObject> container) override;

private:
    std::unique_ptr<TImageCoreObject> Release(TImageCoreObject *container);

    tInternalIdManager m_ownGroupIds;
    std::vector<std::unique_ptr<TImageCoreObject>> m_owned;
};
