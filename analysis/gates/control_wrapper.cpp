/*
 * Writes the four placeholder bounds as zeros and recognises them again on reading, both from one
 * table of names so the two directions agree.
 */
#include "analysis/gates/control_wrapper.h"

namespace control_wrapper
{
namespace
{
const char *const kBounds[] = {"Left", "Top", "Width", "Height"};
}

void WriteUnplacedBounds(TWriter &w)
{
    for (const char *p : kBounds)
        w.WriteIntegerProperty(QString::fromLatin1(p), 0);
}

bool ReadUnplacedBound(const QString &name, TReader &r)
{
    for (const char *p : kBounds)
        if (name == QLatin1String(p)) {
            // The value must be consumed to leave the reader at the next property.
            r.ReadInteger();
            return true;
        }
    return false;
}

} // namespace control_wrapper
