/*
 * Lets containers act together by a shared group identifier, where -1 means ungrouped. Membership
 * is not stored here: it is found by scanning the helper's containers for a matching GroupID, so a
 * change of that field takes effect at once. Selecting, aligning and distributing all build on
 * this scan and treat a group as one block bounded by the union of its members. Before an
 * alignment, RecordAlignment has to note the same containers that the move will touch, including
 * group members that are not selected.
 */
#include "document/group_support_helper.h"

#include "document/alignment.h"
#include "document/group_change_undo.h"
#include "foundation/flag_scope.h"
#include "foundation/geometry.h"
#include "foundation/typed_lists.h"
#include "platform/notify/notifier.h"

#include <algorithm>
#include <vector>

namespace
{
// A group's refusal, shown once per alignment.
void Refuse(bool &shown, const char *text)
{
    if (shown)
        return;
    shown = true;
    Notifier().Error(QStringLiteral("Error"), QString::fromLatin1(text));
}
} // namespace

// ---- groups --------------------------------------------------------------------------------

QList<TImageCoreObject *> tGroupSupportHelper::MembersOf(int32_t group) const
{
    QList<TImageCoreObject *> members;
    for (TImageCoreObject *container : Containers())
        if (container->GroupID == group)
            members.append(container);
    return members;
}

// Members spanning 10 to 30 and 50 to 90 horizontally give a block from 10 to 90, gaps included.
TRect tGroupSupportHelper::UnionOf(const QList<TImageCoreObject *> &containers)
{
    tRectArr rects;
    for (TImageCoreObject *container : containers)
        rects.append(container->BoundsRect());
    TRect united;
    BoundsOfRects(rects, united);
    return united;
}

void tGroupSupportHelper::MoveBy(const QList<TImageCoreObject *> &containers, int32_t dx, int32_t dy)
{
    // A zero offset returns early, so the reference of an alignment and refused sizes cause no
    // bounds changes.
    if (dx == 0 && dy == 0)
        return;
    for (TImageCoreObject *container : containers) {
        const TRect &b = container->BoundsRect();
        container->SetBounds(RectOfSize(RoundToPixel(double(b.Left) + dx), RoundToPixel(double(b.Top) + dy),
                                        b.Width(), b.Height()));
    }
}

void tGroupSupportHelper::StatusChanged(QObject *control, uint8_t state)
{
    TBaseSupportHelper::StatusChanged(control, state);
    // Selecting the members below can report back to this method; the flag makes those nested
    // calls stop here instead of walking the group again for each member.
    if (state != cs_Selected || m_selectingGroup)
        return;
    TImageCoreObject *container = ContainerOf(control);
    // A container that is not among this helper's containers is ignored, even if its group number
    // happens to match one here.
    if (!container || container->GroupID == -1 || !Containers().contains(container))
        return;
    TFlagScope selecting(m_selectingGroup);
    for (TImageCoreObject *member : MembersOf(container->GroupID))
        member->SetResizeMakerState(cs_Selected);
}

void tGroupSupportHelper::GroupControls(const TContainerList &controls, int32_t group, TUndoableItem *undo,
                                        const tintlist *groupList)
{
    if (groupList && groupList->Count() != controls.size())
        throw Exception(QStringLiteral("There must be the same number of elements in GroupIDList as CList"));
    if (undo && !dynamic_cast<tUndoGroupChange *>(undo) && !dynamic_cast<TundoCollection *>(undo))
        throw Exception(QStringLiteral("Invalid Undo passed to tSupportHelper.GroupControls"));
    // The controls are all resolved before the first change, so a wrong control throws while the
    // groups are still as they were.
    QList<TImageCoreObject *> containers;
    for (QObject *control : controls) {
        TImageCoreObject *container = ContainerOf(control);
        if (!container)
            throw Exception(QStringLiteral("IContainer not found in tSupportHelper.GroupControls"));
        containers.append(container);
    }
    // Recording comes before SetGroupID because AddControl reads the group the container has at
    // that moment. Without an undo object nothing is recorded.
    if (tUndoGroupChange *item = ResolveUndoArgument<tUndoGroupChange>(undo, {})) {
        item->SetSupporter(this);
        for (TImageCoreObject *container : containers)
            item->AddControl(container);
    }
    for (int i = 0; i < containers.size(); ++i)
        containers.at(i)->SetGroupID(groupList ? groupList->GetInt(i) : group);
}

void tGroupSupportHelper::GetGroupMembers(TContainerList &list, TStateFilter stateFilter, int32_t group,
                                          const QStringList &classFilter)
{
    // The state and class filters run first and the group is compared afterwards, so the result is
    // appended in the order in which GatherContainers delivers it.
    TContainerList passing;
    GatherContainers(passing, stateFilter, classFilter);
    for (QObject *control : passing)
        if (ContainerOf(control)->GroupID == group)
            list.append(control);
}

void tGroupSupportHelper::SetGroupState(int32_t group, uint8_t state, const QStringList &classFilter,
                                        TStateFilter stateFilter)
{
    // The members are collected before a state is set, since setting one could change what the
    // state filter lets through.
    TContainerList members;
    GetGroupMembers(members, stateFilter, group, classFilter);
    for (QObject *member : members)
        ContainerOf(member)->SetResizeMakerState(state);
}

// ---- alignment -----------------------------------------------------------------------------

void tGroupSupportHelper::RecordAlignment(TundoCollection &collection, bool distributing)
{
    TBaseSupportHelper::RecordAlignment(collection, distributing);
    // Starts from what needs no further record: the selection, without its first container when
    // aligning, as that one is the reference. The selection must not be empty.
    QList<TImageCoreObject *> recorded = Selection();
    if (!distributing)
        recorded.removeFirst();
    const int32_t referenceGroup = Selection().first()->GroupID;
    QList<int32_t> groups;
    // When aligning, the reference's own group is left out because AlignEdges does not move it.
    // When distributing, there is no fixed reference, so its group counts too.
    for (TImageCoreObject *container : Selection())
        if (container->GroupID != -1 && !groups.contains(container->GroupID) &&
            (distributing || container->GroupID != referenceGroup))
            groups.append(container->GroupID);
    // Unselected members move along with their block and therefore need their bounds recorded as
    // well; otherwise an undo would bring back just the selected ones.
    for (int32_t group : groups)
        for (TImageCoreObject *member : MembersOf(group))
            if (!recorded.contains(member) && !Selection().contains(member)) {
                RecordAlignmentOf(collection, *member);
                recorded.append(member);
            }
}

void tGroupSupportHelper::AlignEdges(int verticalMode, int horizontalMode)
{
    const QList<TImageCoreObject *> selection = Selection();
    TImageCoreObject *first = selection.first();
    // The reference rectangle is copied before anything moves. For a grouped first container it is
    // the whole group's union, not the container's own bounds.
    const TRect reference = first->GroupID != -1 ? UnionOf(MembersOf(first->GroupID)) : first->BoundsRect();
    // The reference's own group is the reference: it does not move.
    QList<int32_t> handled;
    if (first->GroupID != -1)
        handled.append(first->GroupID);
    bool heightRefused = false;
    bool widthRefused = false;
    for (TImageCoreObject *container : selection.mid(1)) {
        const int32_t group = container->GroupID;
        if (group == -1) {
            container->SetBounds(AlignedRect(container->BoundsRect(), reference, verticalMode, horizontalMode));
            continue;
        }
        // A group with several selected members is moved at the first of them and skipped at the
        // others; moving it again would shift it twice.
        if (handled.contains(group))
            continue;
        handled.append(group);
        const QList<TImageCoreObject *> members = MembersOf(group);
        const TRect block = UnionOf(members);
        int32_t dy = 0;
        int32_t dx = 0;
        // A size mode is refused for the group and the offset on that axis stays 0, but the other
        // axis is still aligned. The flags live for one call, so several groups give one message
        // per axis.
        if (verticalMode == al_Size)
            Refuse(heightRefused, "Cannot align the width height of a group");
        else
            dy = BlockOffsetVertical(block, reference, verticalMode);
        if (horizontalMode == al_Size)
            Refuse(widthRefused, "Cannot align the width or height of a group");
        else
            dx = BlockOffsetHorizontal(block, reference, horizontalMode);
        MoveBy(members, dx, dy);
    }
}

void tGroupSupportHelper::DistributeHorizontally()
{
    QList<TImageCoreObject *> sorted = Selection();
    std::stable_sort(sorted.begin(), sorted.end(), [](TImageCoreObject *a, TImageCoreObject *b) {
        return a->BoundsRect().Left < b->BoundsRect().Left;
    });
    struct TBlock
    {
        TRect Bounds;
        QList<TImageCoreObject *> Members;
    };
    std::vector<TBlock> blocks;
    QList<int32_t> seen;
    // Each ungrouped container becomes a block of its own; a group becomes one block when its
    // first selected member turns up, and then includes its unselected members.
    for (TImageCoreObject *container : sorted) {
        const int32_t group = container->GroupID;
        if (group == -1) {
            blocks.push_back({container->BoundsRect(), {container}});
        } else if (!seen.contains(group)) {
            seen.append(group);
            const QList<TImageCoreObject *> members = MembersOf(group);
            blocks.push_back({UnionOf(members), members});
        }
    }
    // A second sort is needed because a group's union can start left of its selected member. With
    // a single container at 40 and a group selected at 80 whose other member lies at 5, the loop
    // yields 40 before the group, while by left edges the group (5) comes first.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const TBlock &a, const TBlock &b) { return a.Bounds.Left < b.Bounds.Left; });
    std::vector<TSpan> spans;
    for (const TBlock &block : blocks)
        spans.push_back({block.Bounds.Left, block.Bounds.Width()});
    const std::vector<int32_t> starts = DistributedStarts(spans);
    // No starts means there is nothing to distribute, and the selection order is then left as it
    // was.
    if (starts.empty())
        return;
    SetSelectionOrder(sorted);
    // Starts at 1 because the first block keeps its place. The difference is taken in double, so
    // subtracting two 32-bit edges cannot overflow.
    for (std::size_t i = 1; i < starts.size(); ++i)
        MoveBy(blocks[i].Members, RoundToPixel(double(starts[i]) - blocks[i].Bounds.Left), 0);
}

// ---- streaming -----------------------------------------------------------------------------

void tGroupSupportHelper::DefineProperties(TFiler &filer)
{
    filer.DefineBinaryProperty(
        QStringLiteral("grpIdManager"),
        [this](QIODevice &device) {
            // The data is read into a temporary first. This consumes the bytes even when no
            // manager is attached, and a failed read leaves the attached manager, which may be
            // shared, unchanged.
            tInternalIdManager read;
            read.LoadFromStream(device);
            if (m_groupIds)
                m_groupIds->Assign(read);
        },
        [this](QIODevice &device) {
            // A default manager stands in when none is attached, so the property has the same form
            // in every stream.
            const tInternalIdManager none;
            (m_groupIds ? *m_groupIds : none).SaveToStream(device);
        },
        true);
}
