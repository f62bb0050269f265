#pragma once

// Undo items of a 2D plot's quadrant cross.

#include "analysis/gates/quad.h"
#include "document/plot_reference.h"
#include "foundation/undo.h"

class TPlot2dFcsCoreForm;

// "Change Quadrants": the plot takes the copy back, with the copy's visibility.
class TUndoQuadChange : public TUndoableItem
{
public:
    TUndoQuadChange() : TUndoableItem(QStringLiteral("Change Quadrants")) {}
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("TUndoQuadChange"); }

    void SetPlot(TPlot2dFcsCoreForm *plot);

    TPlotReference<TPlot2dFcsCoreForm> Plot;
    Tquad Quad;
};

// "Change Quad Visibility" until the old visibility is stored; then "Make Quads Invisible"
// when the cross was visible, else "Make Quads Visible".
class tUndoQuadVisibleChange : public TUndoableItem
{
public:
    tUndoQuadVisibleChange() : TUndoableItem(QStringLiteral("Change Quad Visibility")) {}
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoQuadVisibleChange"); }

    void SetOldVisible(bool visible);
    bool OldVisible() const { return m_oldVisible; }

    TPlotReference<TPlot2dFcsCoreForm> Plot;

private:
    bool m_oldVisible = false;
};
