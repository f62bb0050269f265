#pragma once

// A support helper whose containers can be grouped. Group identifiers come from a
// group-identifier manager that the helper refers to (all pages share the page manager's
// one; a plot's helper has its own). Selecting one member of a group selects the whole
// group, and alignment moves a group as one block.
//
// Streamed extra property "grpIdManager": binary, the manager's stream (Int32 2, then the
// Int32 counter), always written.

#include "document/support_helper.h"
#include "foundation/internal_ids.h"
#include "platform/streaming/persistent.h"

#include <QSet>

class tGroupSupportHelper : public TBaseSupportHelper, public IGroupIdHost, public IStreamPersistent
{
public:
    using TBaseSupportHelper::TBaseSupportHelper;

    // State 3 selects every member of the container's group as well.
    void StatusChanged(QObject *container, uint8_t state) override;

    // ---- IGroupIdHost --------------------------------------------------------------------
    // Gives every control the group, or with a group list the list's entry at its place. A
    // list of another length fails with "There must be the same number of elements in
    // GroupIDList as CList"; undo may be nullptr, a tUndoGroupChange or a TundoCollection
    // (which receives one), else "Invalid Undo passed to tSupportHelper.GroupControls"; a
    // control that is not a container fails with "IContainer not found in
    // tSupportHelper.GroupControls". Nothing changes when it fails.
    void GroupControls(const TContainerList &controls, int32_t group, TUndoableItem *undo,
                       const tintlist *groupList) override;
    void SetGroupState(int32_t group, uint8_t state, const QStringList &classFilter,
                       TStateFilter stateFilter) override;
    tInternalIdManager *GetGroupIDManager() override { return m_groupIds; }
    void setGroupIDManager(tInternalIdManager *manager) override { m_groupIds = manager; }
    void GetGroupMembers(TContainerList &list, TStateFilter stateFilter, int32_t group,
                         const QStringList &classFilter) override;

    // ---- streaming -----------------------------------------------------------------------
    void DefineProperties(TFiler &filer) override;

protected:
    // Groups move whole: to the reference's edge or centre (the reference being its group's
    // union when it is grouped); widths and heights of groups are refused once per call.
    void AlignEdges(int verticalMode, int horizontalMode) override;
    // Every group is one block: blocks sorted by left edge, the free space shared out
    // evenly between them.
    void DistributeHorizontally() override;
    // Also the members of the selection's groups, which move with them.
    void RecordAlignment(TundoCollection &collection, bool distributing) override;

    QList<TImageCoreObject *> MembersOf(int32_t group) const;
    static TRect UnionOf(const QList<TImageCoreObject *> &containers);
    static void MoveBy(const QList<TImageCoreObject *> &containers, int32_t dx, int32_t dy);

private:
    tInternalIdManager *m_groupIds = nullptr;
    bool m_selectingGroup = false;
};
