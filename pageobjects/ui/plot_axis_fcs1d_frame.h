#pragma once

// The Axes page of the histogram format dialog: the data-file axis frame and the x axis's
// scale, which also goes to every data-file overlay.

#include "pageobjects/ui/plot_axis_frame.h"

#include "foundation/shared_types.h"

class TPlotOptionsFcs1D;
class t1doverlaylist;

class TfrmPlotAxisOptionsFcs1D : public TfrmPlotAxisOptionsWithParam
{
    Q_OBJECT

public:
    explicit TfrmPlotAxisOptionsFcs1D(QWidget *parent = nullptr);

    void SetOverlayList(t1doverlaylist *overlays) { m_overlays = overlays; }
    // Raises "Cannot Set up fcs1d scales before settting up fcs options" without data-file
    // options and "Cannot set up fcs1d scales before settting up overlaylist" without an
    // overlay list.
    void SetPlotOptionsFcs1D(TPlotOptionsFcs1D *options);
    void LoadScale();

    QComboBox *cmbAxisScale;

protected:
    void AxisPicked() override;

private:
    // The scale the first overlay's file states for its x parameter ($PnE).
    Tscale StatedScale() const;
    bool FirstIsFcs() const;
    void ScaleChosen(int index);

    TPlotOptionsFcs1D *m_fcs1d = nullptr;
    t1doverlaylist *m_overlays = nullptr;
    bool m_threeEntries = false;
};
