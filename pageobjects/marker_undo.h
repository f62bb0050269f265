#pragma once

// Undo items of a histogram's markers and of its magnified range. Each finds its plot again
// through the layout and puts the old state back through the plot's operations, recording
// nothing.

#include "analysis/gates/marker.h"
#include "document/plot_reference.h"
#include "foundation/undo.h"
#include "pageobjects/plotoptions/plot_axis_options.h"

class TPlot1DFcsCoreForm;

// "Add Marker": the plot deletes the marker of that number.
class tUndoMarkerAdd : public TUndoableItem
{
public:
    tUndoMarkerAdd() : TUndoableItem(QStringLiteral("Add Marker")) {}
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoMarkerAdd"); }

    TPlotReference<TPlot1DFcsCoreForm> Plot;
    int32_t Number = 0;
};

// "Delete Marker": the plot adds the copy again.
class tUndoMarkerDelete : public TUndoableItem
{
public:
    tUndoMarkerDelete() : TUndoableItem(QStringLiteral("Delete Marker")) {}
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoMarkerDelete"); }

    TPlotReference<TPlot1DFcsCoreForm> Plot;
    Tmarkerv2 Marker;
};

// "Marker Change": the marker of the copy's number takes the copy back.
class tUndoMarkerChange : public TUndoableItem
{
public:
    tUndoMarkerChange() : TUndoableItem(QStringLiteral("Marker Change")) {}
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoMarkerChange"); }

    TPlotReference<TPlot1DFcsCoreForm> Plot;
    Tmarkerv2 Marker;
};

// "Show marker change": the plot toggles the marker at that position again.
class TUndoShowMarkerChange : public TUndoableItem
{
public:
    TUndoShowMarkerChange() : TUndoableItem(QStringLiteral("Show marker change")) {}
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoShowMarkerChange"); }

    TPlotReference<TPlot1DFcsCoreForm> Plot;
    int32_t Index = 0;
};

// "Magnify Change": the axis options as they were; only the stored ones are set back.
class tUndoMagnifyChange : public TUndoableItem
{
public:
    tUndoMagnifyChange() : TUndoableItem(QStringLiteral("Magnify Change")) {}
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoMagnifyChange"); }

    void StoreBottom(const TPlotAxisOptions &options);
    void StoreLeft(const TPlotAxisOptions &options);

    TPlotReference<TPlot1DFcsCoreForm> Plot;
    TPlotAxisOptions Bottom, Left;
    bool HasBottom = false, HasLeft = false;
};
