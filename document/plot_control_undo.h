#pragma once

// Undo of inserting a text box on a plot and of deleting one: the plot is found by its
// identifier through the layout, the text box by its object's identifier; a deleted one is
// kept as its controls-stream element and rebuilt through the class factory.

#include "foundation/undo.h"

#include <QByteArray>

class IBaseLayout;
class TImageCoreObject;
class TPlotSupportHelper;

class tUndoInsertControlOnPlot : public TUndoableItem
{
public:
    tUndoInsertControlOnPlot() : TUndoableItem(QStringLiteral("Insert Object on Plot")) {}

    int32_t PlotID = -1;
    int32_t ObjectID = 0;

    // Raises "toLayout does not support IBaseLayout in tUndoInsertControlOnPlot.setOnLayout"
    // without a layout.
    void setOnLayout(IBaseLayout *layout);
    IBaseLayout *Layout() const { return m_layout; }

    // The plot removes the text box without undo.
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoInsertControlOnPlot"); }

private:
    IBaseLayout *m_layout = nullptr;
};

class tUndoRemoveControlOnPlot : public TUndoableItem
{
public:
    tUndoRemoveControlOnPlot() : TUndoableItem(QStringLiteral("Delete Object")) {}

    int32_t PlotID = -1;
    // The removed container as one element of a controls stream.
    QByteArray Snapshot;
    IBaseLayout *Layout = nullptr;

    void Record(TPlotSupportHelper &plot, TImageCoreObject &container);
    // The plot's helper adds the text box back at its bounds.
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoRemoveControlOnPlot"); }
};

// The support helper of the plot with that identifier, or nullptr.
TPlotSupportHelper *FindPlotSupportHelper(IBaseLayout *layout, int32_t plotID);
