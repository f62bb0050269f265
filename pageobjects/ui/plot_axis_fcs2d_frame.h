#pragma once

// The Axes page of the 2D plot format dialog: the data-file axis frame and the scale of the
// axis shown, which also goes to every data-file overlay of the dialog's copy.

#include "pageobjects/ui/plot_axis_frame.h"

#include "foundation/shared_types.h"

class TPlotOptionsFcs2D;
class t2doverlaylist;

class TfrmPlotAxisOptionsFcs2D : public TfrmPlotAxisOptionsWithParam
{
    Q_OBJECT

public:
    explicit TfrmPlotAxisOptionsFcs2D(QWidget *parent = nullptr);

    void SetOverlayList(t2doverlaylist *overlays) { m_overlays = overlays; }
    // Raises "Cannot Set up fcs2d options before settting up fcs options" without data-file
    // options; then sets up the scale list.
    void SetPlotOptionsFcs2D(TPlotOptionsFcs2D *options);
    // The scale list of the axis shown. Raises "Cannot set up axisScale in
    // TfrmPlotAxisOptionsFcs2D.setupProperAxisScale when overlaylist has no items" without an
    // overlay list; nothing before the 2D options are given.
    void setupProperAxisScale();
    void scaleChanged(int index);

    QComboBox *cmbAxisScale;

protected:
    void AxisPicked() override;

private:
    // The scale the first overlay's file states for the shown axis's parameter ($PnE);
    // loaded: whether that overlay has a file.
    Tscale StatedScale(bool &loaded) const;

    TPlotOptionsFcs2D *m_fcs2d = nullptr;
    t2doverlaylist *m_overlays = nullptr;
};
