#pragma once

#include "foundation/shared_types.h"
#include "foundation/typed_lists.h"

class QWidget;

// A list of controls that it does not own (a selection of containers, say).
class tcontrollist : public Tlistwithassign
{
public:
    QString ClassName() const override { return QStringLiteral("tcontrollist"); }

    QWidget *GetControl(int index) const { return static_cast<QWidget *>(Get(index)); }
    // Adds item to any pointer list and returns its position.
    static int AddToList(Tlistwithassign &list, void *item) { return list.Add(item); }
    // The smallest rectangle holding the bounds of every control of the list, in their
    // parents' coordinates; for an empty list target is left as the caller passed it.
    static void ControlsBoundsRect(const tcontrollist &list, TRect &target);
};
