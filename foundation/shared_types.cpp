#include "foundation/shared_types.h"

const QList<const char *> &TscaleNames()
{
    static const QList<const char *> names{"scl_lin", "scl_log4", "scl_log3", "scl_unknown"};
    return names;
}

const QList<const char *> &tBackroundTypeNames()
{
    static const QList<const char *> names{"br_image", "br_solid", "br_gradient", "br_none"};
    return names;
}

const QList<const char *> &tImagePlaceNames()
{
    static const QList<const char *> names{"ip_stretch", "ip_center"};
    return names;
}

void CopyCellArrays(const tCell &source, tCell &target)
{
    // QVector shares on copy; detach() makes the copies independent at once, so a later
    // write through raw data() of either side never shows in the other.
    target.range = source.range;
    target.range.detach();
    target.value = source.value;
    target.value.detach();
    target.gateValue = source.gateValue;
    target.gateValue.detach();
    target.scale = source.scale;
    target.scale.detach();
}
