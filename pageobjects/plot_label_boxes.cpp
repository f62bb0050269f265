// The plots paint their own text boxes (marker labels; region labels and quadrant
// statistics) over the chart, last, so that they stand above the data and the gates.

#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"

void TPlot1DFcsCoreForm::PaintTextBoxes(QPainter &painter)
{
    for (const auto &box : m_markerLabels)
        box->PaintOnPlot(painter);
}

void TPlot2dFcsCoreForm::PaintTextBoxes(QPainter &painter)
{
    for (const auto &box : m_regionLabels)
        box->PaintOnPlot(painter);
    for (const auto &box : m_quadBoxes)
        box->PaintOnPlot(painter);
}
