/*
 * Undoes the insertion or deletion of a text box on a plot by finding the plot's support helper
 * through the layout when Undo runs. Insertion is undone with RemoveControlByID; deletion is
 * undone by reading back the snapshot that Record wrote while the container still existed.
 */
#include "document/plot_control_undo.h"

#include "document/controls_stream.h"
#include "document/plot_support_helper.h"
#include "foundation/layout_interfaces.h"

#include <QBuffer>

namespace
{
TPlotSupportHelper &PlotOrFail(IBaseLayout *layout, int32_t plotID, const QString &itemClass)
{
    TPlotSupportHelper *plot = FindPlotSupportHelper(layout, plotID);
    if (!plot)
        throw Exception(QStringLiteral("%1: no plot with the identifier %2").arg(itemClass).arg(plotID));
    return *plot;
}
} // namespace

TPlotSupportHelper *FindPlotSupportHelper(IBaseLayout *layout, int32_t plotID)
{
    return layout ? SupportInterfaceOf<TPlotSupportHelper>(layout->GetPlotById(plotID)) : nullptr;
}

void tUndoInsertControlOnPlot::setOnLayout(IBaseLayout *layout)
{
    if (!layout)
        throw Exception(QStringLiteral("toLayout does not support IBaseLayout in tUndoInsertControlOnPlot.setOnLayout"));
    m_layout = layout;
}

void tUndoInsertControlOnPlot::Undo()
{
    PlotOrFail(m_layout, PlotID, ClassName()).RemoveControlByID(ObjectID, nullptr);
}

void tUndoRemoveControlOnPlot::Record(TPlotSupportHelper &plot, TImageCoreObject &container)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteControlElement(buffer, container);
    Snapshot = bytes;
    PlotID = plot.PlotID();
    // A plot without a layout window falls back to the layout of the container itself. Undo needs
    // one of them, as PlotOrFail raises an Exception when the layout is null.
    Layout = plot.LayoutWindow() ? plot.LayoutWindow() : container.GetNewChild();
}

void tUndoRemoveControlOnPlot::Undo()
{
    TPlotSupportHelper &plot = PlotOrFail(Layout, PlotID, ClassName());
    QBuffer buffer(&Snapshot);
    buffer.open(QIODevice::ReadOnly);
    plot.ReadControl(buffer);
}
