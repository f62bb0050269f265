#pragma once

// The support helper of a surface that holds containers (each page has one, each plot that
// carries text boxes has one). It keeps the surface's containers in order (the one selected
// last first), tracks the selection, turns the handles' drags into moves and resizes with
// undo, aligns, distributes and nudges the selection, places containers from their page
// fractions when the surface changes size or zoom, and writes and reads the surface's
// containers as one stream.
//
// The helper lists containers; it does not own them (a plot's helper owns its text boxes,
// see plot_support_helper.h). A container that is destroyed while listed leaves the lists.
// A surface that offers the support interfaces by handing out its helper's implements
// ISupportHelperOwner.

#include "document/image_core_object.h"
#include "document/resize_maker.h"
#include "foundation/support_interfaces.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>

class IBaseLayout;
class QIODevice;
class TBaseSupportHelper;
class tMyClassFactory;

// A surface (page, plot) whose support interfaces are those of its helper.
class ISupportHelperOwner
{
public:
    virtual ~ISupportHelperOwner() = default;
    virtual TBaseSupportHelper *GetSupportHelper() = 0;
};

// The interface I of a surface: the surface's own, else its support helper's; nullptr when
// neither offers it.
template <class I>
I *SupportInterfaceOf(QObject *surface);

class TBaseSupportHelper : public QObject, public virtual IsupportsWithAccess, public ICanMoveAndResize
{
public:
    // Fills the area in which page fractions are measured (the page's rectangle, the plot's area).
    using TBoundingRectQuery = std::function<void(TRect &rect)>;
    using TStatusChange = std::function<void(QObject *container, uint8_t state)>;
    using TContainerEvent = std::function<void(QObject *container)>;

    // owner: the page or plot the helper belongs to.
    explicit TBaseSupportHelper(QObject *owner);
    // Unbinds the containers still listed; frees none of them.
    ~TBaseSupportHelper() override;
    TBaseSupportHelper(const TBaseSupportHelper &) = delete;
    TBaseSupportHelper &operator=(const TBaseSupportHelper &) = delete;

    QObject *OwnerSurface() const { return m_owner; }
    IBaseLayout *LayoutWindow() const { return m_layout; }
    void SetLayoutWindow(IBaseLayout *layout) { m_layout = layout; }
    // The factory that makes the containers of a controls stream.
    void SetClassFactory(const tMyClassFactory *factory) { m_factory = factory; }
    const tMyClassFactory *ClassFactory() const { return m_factory; }

    TBoundingRectQuery fNeedsBoundingRect;
    // The client size of the control the containers lie in; the handles clamp resizes to it.
    tresizemaker::TClientSize fNeedsClientSize;

    // ---- the containers ------------------------------------------------------------------
    const QList<TImageCoreObject *> &Containers() const { return m_containers; }
    // The containers in state 3 or 4 in the order they were selected; the first is the
    // reference of Align.
    const QList<TImageCoreObject *> &Selection() const { return m_selection; }

    // Appends a container and binds its handles, bounds and surface to this helper; a
    // rectangle of zero width leaves its bounds as they are. A control that is not a
    // container fails with "Cannot add a container to a slide that does not support
    // IContainer". Returns the container's index.
    virtual int addmycontrol(QObject *container, const TRect &rect, TUndoableItem *undo);
    // Demands IContainer ("Cannot remove control that does not support IContainer") and
    // removes by the object's identifier.
    bool RemoveControl(QObject *control);
    // Unbinds and unlists the container whose object has the identifier.
    bool RemoveByID(int32_t id);
    TImageCoreObject *FindByInternalID(int32_t id) const;
    void GatherContainers(TContainerList &list, TStateFilter stateFilter, const QStringList &classFilter = {}) const;
    void SetStateOfAll(uint8_t state);
    // Every container takes the place its page fractions give within the bounding area.
    void resized();
    int32_t Zoom() const { return m_zoom; }
    // Stores the zoom and hands it to every container; needs the bounding-area query.
    void SetZoom(int32_t zoom);
    // False when another container has exactly that top and left.
    bool IsFreePosition(QObject *control, int32_t top, int32_t left) const;
    void SetOnStatusChange(TStatusChange handler) { m_onStatusChange = std::move(handler); }

    // Controls stream: Int32 2, Int32 count, then per container its class code (one byte,
    // 12 or 14) and its container stream.
    void WriteControlsToStream(QIODevice &stream);
    // Reads a controls stream and adds its containers. A failure adds none of them.
    void readcontrolsfromstream(QIODevice &stream);

    // Fired with (helper, handles) when a container's sizer came to the front.
    THandlesCallback OnHandles;
    // A container came to the front of its siblings.
    TContainerEvent OnContainerToFront;

    // ---- virtual operations --------------------------------------------------------------
    // The handles' state change: state 3 or 4 puts the container first and into the
    // selection, state 2 takes it out; then the status-change callback fires.
    virtual void StatusChanged(QObject *container, uint8_t state);
    void Align(int verticalMode, int horizontalMode, TUndoableItem *undo) override;
    void ChangedHook() override {}
    void GetMaxRect(TRect &rect) override = 0;
    int32_t GetVertScrollPos() override { return 0; }
    int32_t GetHorzScrollPos() override { return 0; }

    // ---- IBaseSupportsContainer ----------------------------------------------------------
    int32_t CountInState(uint8_t state) override;
    void SetStateOfOthers(uint8_t state, TContainerRef exceptControl, int32_t exceptGroup) override;
    void switchstatus(uint8_t from, uint8_t to) override;
    QObject *GetOwnerSurface() override { return m_owner; }
    // Raises "fNeedsBoundingRect not assigned in TBaseSupportHelper.getBoundingRect" without the query.
    void getBoundingRect(TContainerRef control, TRect &rect) override;
    TUndoManager *GetUndoManager() override;
    void GetSelected(TContainerList &list) override;
    void BroadcastToContainers(tBroadcastMsg &message) override;
    // Up to 10 tries from the control's corner: while another container has exactly that top
    // and left, both grow by 20 pixels; at the first free place the control moves there.
    void CascadeControl(TContainerRef control) override;

    // ---- IsupportsWithAccess -------------------------------------------------------------
    bool ContainsControl(TContainerRef control) override;
    void GetSelectionBounds(TRect &rect) override;
    TContainerRef ControlAtPoint(const TPoint &point) override;
    TContainerBoundsChanged GetOnContainerBoundsChanged() const override { return m_onContainerBoundsChanged; }
    void SetOnContainerBoundsChanged(TContainerBoundsChanged handler) override
    {
        m_onContainerBoundsChanged = std::move(handler);
    }
    void ApplyBoundsToAll() override;
    void InvalidateAllHandles() override;
    // Moves every container passing the filter by amount pixels: direction 0 up, 1 down,
    // 2 left, 3 right. With an undo collection each gets a move item.
    void Nudge(TStateFilter stateFilter, int amount, TUndoableItem *undo, int direction) override;
    int32_t GetControlCount() override { return int32_t(m_containers.size()); }
    TContainerRef GetControl(int index) override;
    TListChange GetOnListChange() const override { return m_onListChange; }
    void SetOnListChange(TListChange handler) override { m_onListChange = std::move(handler); }
    void RefreshAll() override;
    void NotifyHandles(tresizemaker *handles) override;
    void SelectInRect(const TRect &rect, uint8_t state) override;

    // ---- ICanMoveAndResize ---------------------------------------------------------------
    // Outlines every movable container in state 0, 1 or 3 at its rectangle plus the delta
    // (Shift or the aspect lock keep its proportions) and, when they all belong to one
    // group, the layout window's outline around the selection.
    void ShowDragOutline(tresizemaker *handles, uint8_t handle, Qt::KeyboardModifiers shift,
                         const TRect &delta) override;
    // Every dragged container takes its outline's rectangle, with one undo collection
    // ("Resize", "move"); a move whose delta is 0 moves nothing. The end-drag callback fires
    // in every case and the dragged containers are selected again.
    void ResizeSelected(tresizemaker *handles, const TRect &delta) override;
    void MoveSelected(tresizemaker *handles, const TRect &delta) override;
    void CancelDrag() override;
    void SetOnBeginDrag(TDragEvent handler) override { m_onBeginDrag = std::move(handler); }
    void SetOnEndDrag(TDragEvent handler) override { m_onEndDrag = std::move(handler); }
    TDragEvent GetOnBeginDrag() const override { return m_onBeginDrag; }
    TDragEvent GetOnEndDrag() const override { return m_onEndDrag; }

protected:
    // Raises when this helper cannot take the control (before anything changes).
    virtual void CheckAddable(QObject *control) const;
    // The surface the containers of a controls stream are made on.
    virtual IBaseSupportsContainer *SurfaceForReadContainers() { return this; }
    // Takes a container read from a controls stream into its owner's keeping.
    virtual TImageCoreObject *KeepReadContainer(std::unique_ptr<TImageCoreObject> container) = 0;

    // The alignment steps of Align (the base treats every container singly).
    virtual void AlignEdges(int verticalMode, int horizontalMode);
    void DistributeVertically();
    void DistributeAlong(bool vertical);
    virtual void DistributeHorizontally();
    // Records a move of every container that Align may move into the collection: the
    // selection but its first, which a distribution may move as well.
    virtual void RecordAlignment(TundoCollection &collection, bool distributing);
    // A move record of the container, with the caption "Align".
    static void RecordAlignmentOf(TundoCollection &collection, TImageCoreObject &container);

    // The selection with its order changed (distribution sorts it).
    void SetSelectionOrder(const QList<TImageCoreObject *> &order) { m_selection = order; }
    // The container of a control, or nullptr when the control is not one.
    static TImageCoreObject *ContainerOf(QObject *control);
    // The layout window's outline (the group outline), or nullptr.
    tfocusrectmaker *LayoutOutline() const;
    // Unbinds and forgets every container without reporting it (before the owner frees them).
    void UnlistAll();

private:
    void Unbind(TImageCoreObject &container);
    void Forget(QObject *destroyed);
    void FinishDrag(const QList<TImageCoreObject *> &dragged);
    void HandOver(std::unique_ptr<TundoCollection> collection);
    QList<TImageCoreObject *> Dragged() const;

    QObject *m_owner;
    IBaseLayout *m_layout = nullptr;
    const tMyClassFactory *m_factory = nullptr;
    QList<TImageCoreObject *> m_containers;
    QList<TImageCoreObject *> m_selection;
    int32_t m_zoom = 100;

    TStatusChange m_onStatusChange;
    TContainerBoundsChanged m_onContainerBoundsChanged;
    TListChange m_onListChange;
    TDragEvent m_onBeginDrag;
    TDragEvent m_onEndDrag;
};

template <class I>
I *SupportInterfaceOf(QObject *surface)
{
    if (!surface)
        return nullptr;
    if (auto *own = dynamic_cast<I *>(surface))
        return own;
    auto *owner = dynamic_cast<ISupportHelperOwner *>(surface);
    TBaseSupportHelper *helper = owner ? owner->GetSupportHelper() : nullptr;
    return helper ? dynamic_cast<I *>(helper) : nullptr;
}
