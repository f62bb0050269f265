/*
 * Gathers the geometry of the non-null controls and hands it to BoundsOfRects, or leaves target
 * alone when nothing was gathered.
 */
#include "foundation/ui/control_list.h"

#include "foundation/geometry.h"

#include <QWidget>

void tcontrollist::ControlsBoundsRect(const tcontrollist &list, TRect &target)
{
    tRectArr bounds;
    bounds.reserve(list.Count());
    for (int i = 0; i < list.Count(); ++i)
        if (const QWidget *control = list.GetControl(i))
            bounds.append(TRect::FromQRect(control->geometry()));
    if (!bounds.isEmpty())
        BoundsOfRects(bounds, target);
}
