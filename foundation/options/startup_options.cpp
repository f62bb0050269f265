/*
 * Looks up the chosen recent layout, and streams and copies the start-up record.
 */
#include "foundation/options/startup_options.h"

QString TStartupOptions::GetPrevLayout() const
{
    // prevIndex is stored apart from the list and can disagree with it: with an empty list even
    // the initial 0 is refused, since 0 >= 0.
    if (prevIndex < 0 || prevIndex >= prevLayouts.size())
        return {};
    return prevLayouts.at(prevIndex);
}

void TStartupOptions::VisitProperties(TPropertyVisitor &v)
{
    v.Enum("choice", choice);
    v.String("defaultLayout", defaultLayout);
    v.Strings("prevLayouts", prevLayouts);
    v.Boolean("showOnStartup", showOnStartup);
    v.Integer("prevIndex", prevIndex);
}

void TStartupOptions::Assign(const TOptionRecord &source)
{
    *this = AssignSource<TStartupOptions>(source, "Invalid assign to TStartupOptions");
}
