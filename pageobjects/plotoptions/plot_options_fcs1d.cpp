/*
 * Sets defaults for, visits and copies the settings of a histogram as one flat record.
 */
#include "pageobjects/plotoptions/plot_options_fcs1d.h"

void TPlotOptionsFcs1D::SetDefaults()
{
    fillArea = false;
    resToDisp = 1024;
    UseCalibAxis = true;
    ShowMarkerNums = true;
    // Minus one stands for no overlay. A new record holds 0 here until these defaults are set, and
    // the same goes for ctrlOvNum.
    Normalise = -1;
    DefaultResType = dr_automatic;
    MarkerColor = clMaroon;
    MarkerWidth = 3;
    ctrlOvNum = -1;
    DefaultSize.DefaultWidth = 3.0f;
    DefaultSize.DefaultHeight = 4.0f;
    DefaultSize.DefaultSizeUnits = ds_inches;
    LineColor = clBlack;
}

void TPlotOptionsFcs1D::VisitProperties(TPropertyVisitor &v)
{
    v.Boolean("fillArea", fillArea);
    v.Integer("resToDisp", resToDisp);
    v.Integer("smoothing", smoothing);
    v.Boolean("UseCalibAxis", UseCalibAxis);
    v.Boolean("ShowMarkerNums", ShowMarkerNums);
    v.Integer("PlotFromCell", PlotFromCell);
    v.Integer("PlotToCell", PlotToCell);
    v.Integer("Normalise", Normalise);
    v.Enum("DefaultResType", DefaultResType);
    v.Color("MarkerColor", MarkerColor);
    v.Integer("MarkerWidth", MarkerWidth);
    v.Integer("ctrlOvNum", ctrlOvNum);
    v.Record("DefaultSize", DefaultSize);
    v.Color("LineColor", LineColor);
}

void TPlotOptionsFcs1D::Assign(const TOptionRecord &source)
{
    *this = AssignSource<TPlotOptionsFcs1D>(source, "Invalid parameter to TPlotOptionsFcs1D.assign");
}
