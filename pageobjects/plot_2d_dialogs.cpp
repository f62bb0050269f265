/*
 * Holds the one shared set of dialog factories, empty until installed and replaced whole.
 */
#include "pageobjects/plot_2d_dialogs.h"

namespace {

T2DPlotDialogs &Installed()
{
    static T2DPlotDialogs dialogs;
    return dialogs;
}

} // namespace

void Set2DPlotDialogs(T2DPlotDialogs dialogs)
{
    Installed() = std::move(dialogs);
}

const T2DPlotDialogs &Get2DPlotDialogs()
{
    return Installed();
}
