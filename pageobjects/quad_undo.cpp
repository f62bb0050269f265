/*
 * Undoes changes to a 2D plot's quadrant cross. Both items reach the plot through a reference and
 * do nothing when it yields none.
 */
#include "pageobjects/quad_undo.h"

#include "pageobjects/plot_2d_fcs_core_form.h"

void TUndoQuadChange::SetPlot(TPlot2dFcsCoreForm *plot)
{
    Plot.Set(plot);
    // Copies the cross as it is now, so this has to be called before the change.
    if (plot)
        Quad.Assign(plot->plotOptionsFcs2D.Quads);
}

void TUndoQuadChange::Undo()
{
    if (TPlot2dFcsCoreForm *plot = Plot.Get())
        plot->SetQuads(Quad, Quad.visible, nullptr);
}

void tUndoQuadVisibleChange::SetOldVisible(bool visible)
{
    m_oldVisible = visible;
    // The caption names the change being recorded, which is the opposite of the old state.
    Caption = visible ? QStringLiteral("Make Quads Invisible") : QStringLiteral("Make Quads Visible");
}

void tUndoQuadVisibleChange::Undo()
{
    if (TPlot2dFcsCoreForm *plot = Plot.Get())
        plot->setQuadsVisibleChanged(m_oldVisible, nullptr);
}
