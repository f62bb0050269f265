/*
 * Binds containers to a surface's helper and turns events from their handles into selection,
 * layout and undo steps. Adding a container installs callbacks that lead back here: state changes
 * arrive in StatusChanged, which reorders m_containers and keeps m_selection, the list that
 * alignment and the group outline work from. A drag runs in order: ShowDragOutline marks
 * containers as moving or resizing and places their outlines, then MoveSelected or ResizeSelected
 * copies those outlines into the bounds, or CancelDrag drops them. Because callbacks can reorder
 * the lists in mid-loop, loops that change states or bounds walk a copy.
 */
#include "document/support_helper.h"

#include "document/alignment.h"
#include "document/controls_stream.h"
#include "document/core_form.h"
#include "document/undo_move_resize.h"
#include "foundation/geometry.h"
#include "foundation/layout_interfaces.h"
#include "foundation/typed_lists.h"
#include "foundation/undo.h"

#include <algorithm>
#include <limits>

namespace
{
// Adds the delta edge by edge, so equal deltas move the rectangle and unequal ones resize it. Left
// 10, right 50 with deltas 5 and 5 gives 15 and 55; with 0 and 5 it gives 10 and 55.
TRect Shifted(const TRect &r, const TRect &delta)
{
    // The sum is formed in double because two int32_t values could overflow before RoundToPixel
    // turns the result back into a pixel.
    auto add = [](int32_t a, int32_t b) { return RoundToPixel(double(a) + double(b)); };
    return TRect::FromLTRB(add(r.Left, delta.Left), add(r.Top, delta.Top), add(r.Right, delta.Right),
                           add(r.Bottom, delta.Bottom));
}

bool IsEmptyDelta(const TRect &delta)
{
    return delta == TRect();
}

// Left and top edges count as inside, right and bottom do not: with Left 10 and Right 20, X 10
// hits and X 20 misses. Two rectangles sharing an edge therefore never both claim a point on it.
bool Contains(const TRect &r, const TPoint &p)
{
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

QString ObjectClassName(const TImageCoreObject &container)
{
    return container.Containee() ? container.Containee()->ClassName() : QString();
}

// Null is a valid argument and comes back as null, which callers take as "do not record". An undo
// item of another type raises, with the operation's name in the message.
TundoCollection *UndoCollectionOrFail(TUndoableItem *undo, const char *operation)
{
    if (!undo)
        return nullptr;
    auto *collection = dynamic_cast<TundoCollection *>(undo);
    if (!collection)
        throw Exception(QStringLiteral("Invalid Undo passed to tSupportHelper.%1").arg(QLatin1String(operation)));
    return collection;
}
} // namespace

TBaseSupportHelper::TBaseSupportHelper(QObject *owner) : m_owner(owner) {}

TBaseSupportHelper::~TBaseSupportHelper()
{
    UnlistAll();
}

TImageCoreObject *TBaseSupportHelper::ContainerOf(QObject *control)
{
    return dynamic_cast<TImageCoreObject *>(control);
}

tfocusrectmaker *TBaseSupportHelper::LayoutOutline() const
{
    return m_layout ? m_layout->GetFocusRectMaker() : nullptr;
}

// ---- the containers ------------------------------------------------------------------------

void TBaseSupportHelper::CheckAddable(QObject *control) const
{
    if (!ContainerOf(control))
        throw Exception(QStringLiteral("Cannot add a container to a slide that does not support IContainer"));
}

// The base ignores the undo argument. A container already listed is left as it is, with neither
// its bounds nor its bindings touched, and its present index is returned.
int TBaseSupportHelper::addmycontrol(QObject *control, const TRect &rect, TUndoableItem *)
{
    CheckAddable(control);
    TImageCoreObject *container = ContainerOf(control);
    const int present = int(m_containers.indexOf(container));
    if (present >= 0)
        return present;
    m_containers.append(container);
    // The bounds are set before the handlers below are installed, so this first placement is not
    // reported through m_onContainerBoundsChanged.
    if (rect.Width() != 0)
        container->SetBounds(rect);
    // These callbacks hold a plain pointer to the helper, so Unbind has to clear them before the
    // helper goes away or lets go of the container.
    container->SetOnHandlesEvent([this](QObject *sender, uint8_t state) { StatusChanged(sender, state); });
    container->SetOnBoundsChanged([this](QObject *sender, const TRect &oldBounds, const TRect &newBounds) {
        if (m_onContainerBoundsChanged)
            m_onContainerBoundsChanged(sender, oldBounds, newBounds);
    });
    container->SetHandlesLink(this);
    container->SetParentSurface(this);
    if (tresizemaker *handles = container->GetResizeMaker()) {
        // The query is looked up at each call, so fNeedsClientSize may be assigned after
        // containers were added. Without it the largest int32_t stands in for both sizes, which
        // leaves resizes practically unclamped.
        handles->ParentClientSize = [this] {
            constexpr int32_t kFar = std::numeric_limits<int32_t>::max();
            return fNeedsClientSize ? fNeedsClientSize() : TPoint{kFar, kFar};
        };
        handles->OnBringToFront = [this](tresizemaker &sender) {
            if (OnContainerToFront)
                OnContainerToFront(sender.Container().GetContainerControl());
        };
    }
    // A container can arrive already selected, and that earlier change was not seen by
    // StatusChanged, so the selection is filled in here. Its place in m_containers stays at the
    // end.
    const uint8_t state = container->GetResizeMakerState();
    if (state == cs_Selected || state == cs_ActiveInPlace)
        m_selection.append(container);
    // Passing this as the context object makes Qt drop the connection when the helper is destroyed
    // first.
    connect(container, &QObject::destroyed, this, [this](QObject *gone) { Forget(gone); });
    if (m_onListChange)
        m_onListChange(container, lc_Added);
    // Looked up again because the list-change handler may have selected containers and so
    // reordered the list.
    return int(m_containers.indexOf(container));
}

// Undoes the bindings made by addmycontrol. A binding added there needs its counterpart here, or
// the container keeps calling a helper that no longer lists it.
void TBaseSupportHelper::Unbind(TImageCoreObject &container)
{
    disconnect(&container, nullptr, this, nullptr);
    container.SetOnHandlesEvent({});
    container.SetOnBoundsChanged({});
    container.SetHandlesLink(nullptr);
    container.SetParentSurface(nullptr);
    if (tresizemaker *handles = container.GetResizeMaker()) {
        handles->ParentClientSize = {};
        handles->OnBringToFront = {};
    }
}

// Runs from QObject::destroyed for a container that was still listed. No lc_Removed is reported,
// since a handler could not use the object any more.
void TBaseSupportHelper::Forget(QObject *destroyed)
{
    // The container is half destroyed: compare addresses only.
    auto gone = [destroyed](TImageCoreObject *c) { return static_cast<QObject *>(c) == destroyed; };
    m_containers.removeIf(gone);
    m_selection.removeIf(gone);
}

// The destructor relies on this to clear every callback that points at the helper. The containers
// must still be alive here, as Unbind calls into each one.
void TBaseSupportHelper::UnlistAll()
{
    for (TImageCoreObject *container : std::as_const(m_containers))
        Unbind(*container);
    m_containers.clear();
    m_selection.clear();
}

bool TBaseSupportHelper::RemoveControl(QObject *control)
{
    TImageCoreObject *container = ContainerOf(control);
    if (!container)
        throw Exception(QStringLiteral("Cannot remove control that does not support IContainer"));
    // Removal goes through the identifier, so a container that is not listed gives false, while a
    // control that is no container at all raises above.
    return RemoveByID(container->GetInternalID());
}

bool TBaseSupportHelper::RemoveByID(int32_t id)
{
    TImageCoreObject *container = FindByInternalID(id);
    if (!container)
        return false;
    Unbind(*container);
    m_containers.removeAll(container);
    m_selection.removeAll(container);
    // The handler runs after the container has left both lists and lost its bindings. The object
    // itself still exists, as nothing here frees it.
    if (m_onListChange)
        m_onListChange(container, lc_Removed);
    return true;
}

TImageCoreObject *TBaseSupportHelper::FindByInternalID(int32_t id) const
{
    for (TImageCoreObject *container : m_containers)
        if (container->GetInternalID() == id)
            return container;
    return nullptr;
}

// Appends to the list without clearing it, in the order of m_containers. A container without a
// containee is put to the class filter under an empty name.
void TBaseSupportHelper::GatherContainers(TContainerList &list, TStateFilter stateFilter,
                                          const QStringList &classFilter) const
{
    for (TImageCoreObject *container : m_containers)
        if (PassesStateFilter(stateFilter, container->GetResizeMakerState()) &&
            PassesClassFilter(classFilter, ObjectClassName(*container)))
            list.append(container);
}

void TBaseSupportHelper::SetStateOfAll(uint8_t state)
{
    // A null control and group -1 exempt nobody.
    SetStateOfOthers(state, nullptr, -1);
}

void TBaseSupportHelper::resized()
{
    if (!fNeedsBoundingRect)
        throw Exception(QStringLiteral("fNeedsBoundingRect not assigned in TBaseSupportHelper.resized"));
    TRect area;
    fNeedsBoundingRect(area);
    for (TImageCoreObject *container : QList(m_containers)) {
        // The fractions are what is kept: the rounded place must not feed back into them.
        const tpercclass fractions = container->GetPagePerc();
        container->SetBounds(fractions.MapOnto(area));
        container->SetPagePerc(fractions);
    }
}

void TBaseSupportHelper::SetZoom(int32_t zoom)
{
    if (!fNeedsBoundingRect)
        throw Exception(QStringLiteral("fNeedsBoundingRect not assigned in TBaseSupportHelper.SetZoom"));
    // Stored before the loop, so a container that asks the helper for Zoom() while taking the new
    // value already gets it.
    m_zoom = zoom;
    for (TImageCoreObject *container : QList(m_containers))
        container->Setzoom(zoom);
}

// Only an identical corner counts as taken; overlapping containers do not matter. The control
// itself is skipped, so its own position does not block it.
bool TBaseSupportHelper::IsFreePosition(QObject *control, int32_t top, int32_t left) const
{
    for (TImageCoreObject *container : m_containers)
        if (container != control && container->BoundsRect().Top == top && container->BoundsRect().Left == left)
            return false;
    return true;
}

// ---- the controls stream -------------------------------------------------------------------

void TBaseSupportHelper::WriteControlsToStream(QIODevice &stream)
{
    WriteControlsStream(stream, m_containers);
}

void TBaseSupportHelper::readcontrolsfromstream(QIODevice &stream)
{
    if (!m_factory)
        throw Exception(QStringLiteral("No class factory to read the containers of a surface with"));
    // The containers are read in full and held by unique_ptr, so an exception here or in the check
    // below frees them all before any was listed.
    std::vector<std::unique_ptr<TImageCoreObject>> read =
        ReadControlsStream(stream, *m_factory, {m_layout, SurfaceForReadContainers()});
    for (const auto &container : read)
        CheckAddable(container.get());
    for (auto &container : read) {
        // Ownership passes to the derived helper first, because addmycontrol only lists the
        // object. Passing the container its own bounds keeps it where the stream put it.
        TImageCoreObject *kept = KeepReadContainer(std::move(container));
        addmycontrol(kept, kept->BoundsRect(), nullptr);
    }
}

// ---- selection -----------------------------------------------------------------------------

void TBaseSupportHelper::StatusChanged(QObject *control, uint8_t state)
{
    TImageCoreObject *container = ContainerOf(control);
    if (container && m_containers.contains(container)) {
        // The container moves to the front of the list, which makes ControlAtPoint prefer it, but
        // goes to the end of m_selection. An already selected one keeps its rank there, so the
        // reference of Align does not change.
        if (state == cs_Selected || state == cs_ActiveInPlace) {
            m_containers.removeOne(container);
            m_containers.prepend(container);
            if (!m_selection.contains(container))
                m_selection.append(container);
        } else if (state == cs_NotSelected) {
            // Moving and resizing match neither branch, so a container stays in m_selection while
            // it is dragged.
            m_selection.removeAll(container);
        }
    }
    // Fires after the lists are up to date, and also for a control that is not listed.
    if (m_onStatusChange)
        m_onStatusChange(control, state);
}

int32_t TBaseSupportHelper::CountInState(uint8_t state)
{
    return int32_t(std::count_if(m_containers.begin(), m_containers.end(),
                                 [state](TImageCoreObject *c) { return c->GetResizeMakerState() == state; }));
}

void TBaseSupportHelper::SetStateOfOthers(uint8_t state, TContainerRef exceptControl, int32_t exceptGroup)
{
    for (TImageCoreObject *container : QList(m_containers)) {
        // Group -1 means that no group is exempt, so containers whose GroupID is -1 are not spared
        // together.
        if (container == exceptControl || (exceptGroup != -1 && container->GroupID == exceptGroup))
            continue;
        container->SetResizeMakerState(state);
    }
}

void TBaseSupportHelper::switchstatus(uint8_t from, uint8_t to)
{
    for (TImageCoreObject *container : QList(m_containers))
        if (container->GetResizeMakerState() == from)
            container->SetResizeMakerState(to);
}

void TBaseSupportHelper::getBoundingRect(TContainerRef, TRect &rect)
{
    if (!fNeedsBoundingRect)
        throw Exception(QStringLiteral("fNeedsBoundingRect not assigned in TBaseSupportHelper.getBoundingRect"));
    fNeedsBoundingRect(rect);
}

TUndoManager *TBaseSupportHelper::GetUndoManager()
{
    return m_layout ? m_layout->GetUndoManager() : nullptr;
}

// Takes only cs_Selected, in list order. m_selection differs: it also holds containers active in
// place and those being dragged, in the order they were selected.
void TBaseSupportHelper::GetSelected(TContainerList &list)
{
    for (TImageCoreObject *container : m_containers)
        if (container->GetResizeMakerState() == cs_Selected)
            list.append(container);
}

void TBaseSupportHelper::BroadcastToContainers(tBroadcastMsg &message)
{
    for (TImageCoreObject *container : QList(m_containers))
        container->OnBroadcastMsg(message);
}

// With others at corners 40,40 and 60,60, a control at 40,40 finds the first two tries taken and
// moves to 80,80. The tenth and last try lies 180 pixels from the start; if that is taken too, the
// control stays put.
void TBaseSupportHelper::CascadeControl(TContainerRef control)
{
    TImageCoreObject *container = ContainerOf(control);
    if (!container)
        return;
    const TRect start = container->BoundsRect();
    int32_t top = start.Top;
    int32_t left = start.Left;
    constexpr int kTries = 10;
    constexpr int32_t kStep = 20;
    for (int i = 0; i < kTries; ++i) {
        if (IsFreePosition(container, top, left)) {
            // On the first try the control already stands at the free place, so its bounds and
            // visibility are left alone.
            if (i > 0) {
                const bool visible = container->IsVisible();
                // Hidden while it moves, then given back the visibility it had, so a control that
                // was hidden stays hidden.
                container->SetVisible(false);
                container->SetBounds(RectOfSize(left, top, start.Width(), start.Height()));
                container->SetVisible(visible);
            }
            return;
        }
        top = RoundToPixel(double(top) + kStep);
        left = RoundToPixel(double(left) + kStep);
    }
}

// ---- IsupportsWithAccess -------------------------------------------------------------------

bool TBaseSupportHelper::ContainsControl(TContainerRef control)
{
    TImageCoreObject *container = ContainerOf(control);
    return container && m_containers.contains(container);
}

void TBaseSupportHelper::GetSelectionBounds(TRect &rect)
{
    tRectArr rects;
    for (TImageCoreObject *container : m_selection)
        rects.append(container->BoundsRect());
    // Starts from an empty rectangle instead of whatever the caller passed in.
    rect = TRect();
    BoundsOfRects(rects, rect);
}

TContainerRef TBaseSupportHelper::ControlAtPoint(const TPoint &point)
{
    // The list has the container selected last in front, so that one wins where several overlap.
    for (TImageCoreObject *container : m_containers)
        if (Contains(container->BoundsRect(), point))
            return container;
    return nullptr;
}

void TBaseSupportHelper::ApplyBoundsToAll()
{
    for (TImageCoreObject *container : m_containers)
        if (tresizemaker *handles = container->GetResizeMaker())
            handles->Sizer().PlaceAround(container->BoundsRect());
}

void TBaseSupportHelper::InvalidateAllHandles()
{
    for (TImageCoreObject *container : m_containers)
        if (tresizemaker *handles = container->GetResizeMaker())
            handles->Sizer().Repaint();
}

void TBaseSupportHelper::Nudge(TStateFilter stateFilter, int amount, TUndoableItem *undo, int direction)
{
    // Checked before the early return, so a wrong undo item raises even when the amount is 0.
    TundoCollection *collection = UndoCollectionOrFail(undo, "Nudge");
    if (amount == 0 || direction < 0 || direction > 3)
        return;
    // Amount 5 with direction 2 gives dx -5 and dy 0, so left 100, right 150 becomes 95, 145. A
    // negative amount reverses the direction.
    const int32_t dx = direction == 2 ? -amount : direction == 3 ? amount : 0;
    const int32_t dy = direction == 0 ? -amount : direction == 1 ? amount : 0;
    TContainerList moved;
    GatherContainers(moved, stateFilter);
    for (QObject *control : moved) {
        TImageCoreObject *container = ContainerOf(control);
        if (collection) {
            auto item = std::make_unique<TundoControlMoveResize>(TundoControlMoveResize::kMove);
            // Recorded before SetBounds, while the container still has its old place. The items go
            // into the caller's collection, which is not passed to the undo manager here.
            item->Record(*container);
            collection->Items.AddItem(std::move(item));
        }
        container->SetBounds(Shifted(container->BoundsRect(), TRect::FromLTRB(dx, dy, dx, dy)));
    }
}

// The index is a position in the current order, so selecting a container can change which one an
// index returns.
TContainerRef TBaseSupportHelper::GetControl(int index)
{
    if (index < 0 || index >= m_containers.size())
        throw E_ListIndex(QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_containers.at(index);
}

void TBaseSupportHelper::RefreshAll()
{
    for (TImageCoreObject *container : QList(m_containers))
        container->UpdateContents();
}

void TBaseSupportHelper::NotifyHandles(tresizemaker *handles)
{
    if (OnHandles)
        OnHandles(this, handles);
}

void TBaseSupportHelper::SelectInRect(const TRect &rect, uint8_t state)
{
    for (TImageCoreObject *container : QList(m_containers)) {
        const TRect &b = container->BoundsRect();
        // The container must lie wholly inside, though touching edges count. Those outside keep
        // their state.
        if (b.Left >= rect.Left && b.Top >= rect.Top && b.Right <= rect.Right && b.Bottom <= rect.Bottom)
            container->SetResizeMakerState(state);
    }
}

// ---- alignment -----------------------------------------------------------------------------

void TBaseSupportHelper::Align(int verticalMode, int horizontalMode, TUndoableItem *undo)
{
    TundoCollection *collection = UndoCollectionOrFail(undo, "Align");
    // The first selected container is the reference, so aligning needs at least one more.
    if (m_selection.size() < 2)
        return;
    // Records are taken before any bounds change, so one undo covers both the edge alignment and a
    // distribution after it.
    if (collection)
        RecordAlignment(*collection, verticalMode == al_Distribute || horizontalMode == al_Distribute);
    AlignEdges(verticalMode, horizontalMode);
    if (verticalMode == al_Distribute)
        DistributeVertically();
    if (horizontalMode == al_Distribute)
        DistributeHorizontally();
}

void TBaseSupportHelper::RecordAlignmentOf(TundoCollection &collection, TImageCoreObject &container)
{
    auto item = std::make_unique<TundoControlMoveResize>(QStringLiteral("Align"));
    item->Record(container);
    collection.Items.AddItem(std::move(item));
}

void TBaseSupportHelper::RecordAlignment(TundoCollection &collection, bool distributing)
{
    // A distribution sorts the selection and may move the first selected container too.
    for (int i = distributing ? 0 : 1; i < m_selection.size(); ++i)
        RecordAlignmentOf(collection, *m_selection.at(i));
}

void TBaseSupportHelper::AlignEdges(int verticalMode, int horizontalMode)
{
    // A copy of the first container's bounds; mid(1) then leaves that container out, so it never
    // moves here.
    const TRect reference = m_selection.first()->BoundsRect();
    for (TImageCoreObject *container : QList(m_selection).mid(1))
        container->SetBounds(AlignedRect(container->BoundsRect(), reference, verticalMode, horizontalMode));
}

// Spaces the selection evenly along one axis, keeping the first and last in place; the
// selection is left in that order.
void TBaseSupportHelper::DistributeAlong(bool vertical)
{
    const auto start = [vertical](TImageCoreObject *c) { return vertical ? c->BoundsRect().Top : c->BoundsRect().Left; };
    QList<TImageCoreObject *> sorted = m_selection;
    // Stable, so containers with equal starts keep the order in which they were selected.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&start](TImageCoreObject *a, TImageCoreObject *b) { return start(a) < start(b); });
    std::vector<TSpan> spans;
    for (TImageCoreObject *container : sorted)
        spans.push_back({start(container), vertical ? container->Height() : container->Width()});
    const std::vector<int32_t> starts = DistributedStarts(spans);
    if (starts.empty())
        return;
    // The topmost or leftmost container is now first and becomes the reference of the next Align.
    // When there are no starts, the old order is kept.
    m_selection = sorted;
    // Index 0 is skipped because the first container keeps its place. Only the start along the
    // axis changes; width and height are passed through.
    for (std::size_t i = 1; i < starts.size(); ++i) {
        TImageCoreObject *container = sorted.at(qsizetype(i));
        const TRect &b = container->BoundsRect();
        container->SetBounds(vertical ? RectOfSize(b.Left, starts[i], b.Width(), b.Height())
                                      : RectOfSize(starts[i], b.Top, b.Width(), b.Height()));
    }
}

void TBaseSupportHelper::DistributeVertically()
{
    DistributeAlong(true);
}

void TBaseSupportHelper::DistributeHorizontally()
{
    DistributeAlong(false);
}

// ---- dragging ------------------------------------------------------------------------------

QList<TImageCoreObject *> TBaseSupportHelper::Dragged() const
{
    QList<TImageCoreObject *> dragged;
    for (TImageCoreObject *container : m_containers) {
        const uint8_t state = container->GetResizeMakerState();
        if (state == cs_Moving || state == cs_Resizing)
            dragged.append(container);
    }
    return dragged;
}

void TBaseSupportHelper::ShowDragOutline(tresizemaker *, uint8_t handle, Qt::KeyboardModifiers shift,
                                         const TRect &delta)
{
    // Without movement no state changes, so a mere click on a handle leaves the containers
    // selected and Dragged() finds nothing.
    if (IsEmptyDelta(delta))
        return;
    int32_t group = -1;
    bool oneGroup = true;
    int outlined = 0;
    for (TImageCoreObject *container : QList(m_containers)) {
        tresizemaker *handles = container->GetResizeMaker();
        if (!handles || !handles->Movable)
            continue;
        const uint8_t state = handles->State();
        // Selected containers join the drag on its first call, and those already moving or
        // resizing are followed on later ones.
        if (state != cs_Moving && state != cs_Resizing && state != cs_Selected)
            continue;
        if (handle < tresizemaker::kNoHandle)
            handles->SetState(cs_Resizing);
        else if (handle == tresizemaker::kMoveHandle)
            handles->SetState(cs_Moving);
        const TRect &bounds = container->BoundsRect();
        TRect outline = Shifted(bounds, delta);
        // The width follows the height while the left edge holds. Bounds 200 by 100 with left 10
        // and a bottom delta of 50 give height 150, so right becomes 10 + 150 * 200 / 100 = 310. A
        // pure move keeps the height and so the width. The height test avoids a division by zero.
        if ((shift.testFlag(Qt::ShiftModifier) || container->GetContainerOptions().LockAspectRatio) &&
            bounds.Height() > 0)
            outline.Right = RoundToPixel(outline.Left + double(outline.Height()) * bounds.Width() / bounds.Height());
        handles->Outline().MoveTo(outline);
        // The first outlined container sets the group to compare with: 4 and 4 count as one group,
        // 4 and 7 do not.
        if (outlined == 0)
            group = container->GroupID;
        else if (container->GroupID != group)
            oneGroup = false;
        ++outlined;
    }
    // All outlined containers belong to one group: the group's outline goes around them.
    if (outlined > 1 && oneGroup && group != -1)
        if (tfocusrectmaker *groupOutline = LayoutOutline()) {
            TRect selection;
            GetSelectionBounds(selection);
            groupOutline->MoveTo(Shifted(selection, delta));
        }
}

// Takes the collection over. An empty one is not given to the undo manager, so a drag that changed
// nothing adds no undo step.
void TBaseSupportHelper::HandOver(std::unique_ptr<TundoCollection> collection)
{
    TUndoManager *undo = m_layout ? m_layout->GetUndoManager() : nullptr;
    if (undo && collection->Items.Count() > 0)
        undo->AddItem(std::move(collection));
    else
        collection->Cleanup();
}

void TBaseSupportHelper::FinishDrag(const QList<TImageCoreObject *> &dragged)
{
    // Outlines left from a drag that moved nothing are hidden as well.
    if (tfocusrectmaker *groupOutline = LayoutOutline())
        groupOutline->Erase();
    if (m_onEndDrag)
        m_onEndDrag(this);
    for (TImageCoreObject *container : dragged) {
        // The end-drag handler may have removed or destroyed a container, so the pointer is
        // checked against the list before it is used.
        if (!m_containers.contains(container))
            continue;
        tresizemaker *handles = container->GetResizeMaker();
        handles->Outline().Erase();
        handles->SetState(cs_Selected);
        handles->Sizer().Repaint();
    }
}

void TBaseSupportHelper::MoveSelected(tresizemaker *, const TRect &delta)
{
    if (m_onBeginDrag)
        m_onBeginDrag(this);
    const QList<TImageCoreObject *> dragged = Dragged();
    // The delta only tells whether anything moved. The new place comes from the outline, which
    // ShowDragOutline must have set before.
    if (delta.Left != 0 || delta.Top != 0) {
        auto collection = std::make_unique<TundoCollection>(QStringLiteral("move"));
        for (TImageCoreObject *container : dragged) {
            tresizemaker *handles = container->GetResizeMaker();
            if (handles->State() != cs_Moving || !handles->Movable)
                continue;
            auto item = std::make_unique<TundoControlMoveResize>(TundoControlMoveResize::kMove);
            item->Record(*container);
            collection->Items.AddItem(std::move(item));
            // The outline is erased before the container moves, and its rectangle is still read
            // afterwards, so Erase must leave Rect() unchanged.
            handles->Outline().Erase();
            container->SetBounds(handles->Outline().Rect());
        }
        HandOver(std::move(collection));
    }
    FinishDrag(dragged);
}

void TBaseSupportHelper::ResizeSelected(tresizemaker *, const TRect &)
{
    if (m_onBeginDrag)
        m_onBeginDrag(this);
    const QList<TImageCoreObject *> dragged = Dragged();
    auto collection = std::make_unique<TundoCollection>(QStringLiteral("Resize"));
    for (TImageCoreObject *container : dragged) {
        tresizemaker *handles = container->GetResizeMaker();
        if (handles->State() != cs_Resizing || !handles->Resizable)
            continue;
        auto item = std::make_unique<TundoControlMoveResize>(TundoControlMoveResize::kResize);
        item->Record(*container);
        collection->Items.AddItem(std::move(item));
        handles->Outline().Erase();
        container->SetBounds(handles->Outline().Rect());
        // Resized containers are selected again before the end-drag handler runs, whereas after a
        // move they are still in cs_Moving at that point.
        handles->SetState(cs_Selected);
    }
    HandOver(std::move(collection));
    FinishDrag(dragged);
}

// The bounds were not touched while dragging, so restoring the state and dropping the outlines is
// enough and no undo is recorded. The end-drag handler fires last, when the containers are
// selected again.
void TBaseSupportHelper::CancelDrag()
{
    for (TImageCoreObject *container : Dragged()) {
        tresizemaker *handles = container->GetResizeMaker();
        handles->DropHandle();
        handles->SetState(cs_Selected);
    }
    if (tfocusrectmaker *groupOutline = LayoutOutline())
        groupOutline->Erase();
    if (m_onEndDrag)
        m_onEndDrag(this);
}
