/*
 * Copies the options of a plot or a container and passes the copy back to the object's setter on
 * undo. SetPlot and SetContainer bind the object and store its options in one call, so they must
 * run before the change.
 */
#include "document/undo_object_options.h"

#include "document/container.h"
#include "document/container_options.h"
#include "document/page_object_roles.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"

#include <QObject>

// ---- plot data options -----------------------------------------------------------------------

tUndoPlotOptionsFcsChange::tUndoPlotOptionsFcsChange()
    : TUndoableItem(QStringLiteral("Plot Options Change")), m_copy(std::make_unique<TPlotOptionsFcs>())
{
}
tUndoPlotOptionsFcsChange::~tUndoPlotOptionsFcsChange() = default;

void tUndoPlotOptionsFcsChange::SetPlot(QObject *plot)
{
    auto *options = dynamic_cast<IHasPlotOptionsFcs *>(plot);
    // Raises before a field is written, so a refused object leaves an earlier plot and its copy in
    // place.
    if (!options)
        throw Exception(QStringLiteral(
            "cannot assign a plot to tUndoPlotOptionsFcsChange that does not support IHasPlotOptionsFcs"));
    m_plot = plot;
    m_copy->Assign(options->GetplotOptionsFcs());
}

void tUndoPlotOptionsFcsChange::Undo()
{
    // QPointer becomes null when its object is destroyed, and a dynamic_cast of null gives null,
    // so one test covers a plot that is gone and one never set.
    auto *options = dynamic_cast<IHasPlotOptionsFcs *>(m_plot.data());
    if (!options)
        throw Exception(QStringLiteral("The plot of tUndoPlotOptionsFcsChange no longer exists"));
    options->SetplotOptionsFcs(*m_copy);
}

// ---- container options -----------------------------------------------------------------------

TUndoContainerOptionsChange::TUndoContainerOptionsChange(QString caption)
    : TUndoableItem(std::move(caption)), m_copy(std::make_unique<TContainerOptions>())
{
}
TUndoContainerOptionsChange::~TUndoContainerOptionsChange() = default;

void TUndoContainerOptionsChange::SetContainer(QObject *container)
{
    auto *held = dynamic_cast<IContainer *>(container);
    if (!held)
        throw Exception(ClassName() + QStringLiteral(" needs a container"));
    m_container = container;
    m_copy->Assign(held->GetContainerOptions());
}

QString TUndoContainerOptionsChange::UnboundMessage() const
{
    // ClassName is virtual, so a derived item is named without overriding this: "cannot undo
    // tUndoDataFormFormatChange before setting its container".
    return QStringLiteral("cannot undo ") + ClassName() + QStringLiteral(" before setting its container");
}

void TUndoContainerOptionsChange::Undo()
{
    auto *held = dynamic_cast<IContainer *>(m_container.data());
    if (!held)
        throw Exception(UnboundMessage());
    held->SetContainerOptions(*m_copy);
}
