/*
 * Implements a container surface over a list the test fills, so handle and container code can run
 * without a page or plot. State calls look up the container interface of the listed objects and
 * change or count them, geometry and scroll questions are answered from fields, and two counters
 * record calls. Many of the remaining calls do nothing.
 */
#pragma once

// A surface that holds containers (a page or a plot) for tests of the document: the support
// interfaces over a plain list of containers, with a fixed page area, fixed scroll offsets
// and a fixed largest rectangle. SetStateOfOthers and switchstatus act on the listed
// containers; the rest records or answers plainly.

#include "document/container.h"
#include "foundation/support_interfaces.h"

#include <QObject>

class FakeSurface : public QObject, public IsupportsWithAccess
{
public:
    // Listed objects that are not containers are skipped, and each match adds 1.
    int32_t CountInState(uint8_t state) override
    {
        int n = 0;
        for (QObject *c : containers)
            n += Container(c) && Container(c)->GetResizeMakerState() == state;
        return n;
    }
    void SetStateOfOthers(uint8_t state, TContainerRef except, int32_t exceptGroup) override
    {
        // Counts the call even when no container changes.
        ++stateOfOthersCalls;
        for (QObject *c : containers) {
            IContainer *container = Container(c);
            // Passes over the excepted control, objects that are not containers and, unless
            // exceptGroup is -1, members of that group. With 4, group 4 keeps its states; with -1
            // no group is spared.
            if (c == except || !container || (exceptGroup != -1 && container->GetGroupID() == exceptGroup))
                continue;
            container->SetResizeMakerState(state);
        }
    }
    void switchstatus(uint8_t from, uint8_t to) override
    {
        for (QObject *c : containers)
            if (Container(c) && Container(c)->GetResizeMakerState() == from)
                Container(c)->SetResizeMakerState(to);
    }
    QObject *GetOwnerSurface() override { return owner; }
    // Gives the same area for any control, null included.
    void getBoundingRect(TContainerRef, TRect &rect) override { rect = pageArea; }
    TUndoManager *GetUndoManager() override { return undo; }
    void GetSelected(TContainerList &list) override
    {
        // Adds to whatever the list already holds, in the order of containers.
        for (QObject *c : containers)
            if (Container(c) && Container(c)->GetResizeMakerState() == cs_Selected)
                list.append(c);
    }
    void BroadcastToContainers(tBroadcastMsg &) override {}
    void CascadeControl(TContainerRef) override {}
    int32_t GetVertScrollPos() override { return vertScroll; }
    int32_t GetHorzScrollPos() override { return horzScroll; }

    bool ContainsControl(TContainerRef control) override { return containers.contains(control); }
    void Align(int, int, TUndoableItem *) override {}
    void GetSelectionBounds(TRect &) override {}
    TContainerRef ControlAtPoint(const TPoint &) override { return nullptr; }
    TContainerBoundsChanged GetOnContainerBoundsChanged() const override { return {}; }
    void SetOnContainerBoundsChanged(TContainerBoundsChanged) override {}
    void ApplyBoundsToAll() override {}
    void InvalidateAllHandles() override {}
    void Nudge(uint8_t, int, TUndoableItem *, int) override {}
    int32_t GetControlCount() override { return int32_t(containers.size()); }
    // The index must lie between 0 and GetControlCount() - 1; it is not checked here.
    TContainerRef GetControl(int index) override { return containers.at(index); }
    TListChange GetOnListChange() const override { return {}; }
    void SetOnListChange(TListChange) override {}
    void ChangedHook() override {}
    void GetMaxRect(TRect &rect) override { rect = maxRect; }
    void RefreshAll() override {}
    void NotifyHandles(tresizemaker *) override { ++notifications; }
    void SelectInRect(const TRect &, uint8_t) override {}

    // Plain pointers, not owned: the test must keep the objects alive while they are listed.
    TContainerList containers;
    // The page or plot the surface belongs to.
    QObject *owner = nullptr;
    TRect pageArea = TRect::FromLTRB(0, 0, 800, 1000);
    // Lies 8 inside pageArea on each side: 800 - 8 = 792 and 1000 - 8 = 992. It is not recomputed
    // when a test changes pageArea.
    TRect maxRect = TRect::FromLTRB(8, 8, 792, 992);
    int32_t vertScroll = 0;
    int32_t horzScroll = 0;
    // Null until a test supplies one, so code that records undo steps needs it set first.
    TUndoManager *undo = nullptr;
    int stateOfOthersCalls = 0;
    int notifications = 0;

private:
    // Finds the interface at run time, giving null for null or for an object that does not
    // implement it, which is why the callers test the result.
    static IContainer *Container(QObject *c) { return dynamic_cast<IContainer *>(c); }
};
