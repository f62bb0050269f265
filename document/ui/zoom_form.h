#pragma once

// "Zoom": the layout's zoom in percent, typed or taken from a preset. The presets that fit
// the page into the layout window need the window's client size, set by the caller.

#include "foundation/options/printer_options.h"

#include <QDialog>

class QRadioButton;
class QSpinBox;

// "Page Width": floor((client width − scroll bar extent) × 100 / round(printable width × dpiX)).
int32_t PageWidthZoom(int32_t clientWidth, int32_t scrollBarExtent, const TPrinterOptionsV2 &options, double dpiX);
// "Full Page": the smaller of floor((client height × 100 − 1000) / round(printable height ×
// dpiY)) and the same across. Both 0 when the printable area has no size.
int32_t FullPageZoom(int32_t clientWidth, int32_t clientHeight, const TPrinterOptionsV2 &options, double dpiX,
                     double dpiY);

class TZoomForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMinPercent = 1; // a zoom of 0 would give a page of no size
    static constexpr int kMaxPercent = 500;

    explicit TZoomForm(QWidget *parent = nullptr);

    void SetPrinterOptions(const TPrinterOptionsV2 &options) { m_options.Assign(options); }
    void SetZoom(int32_t percent);
    int32_t Zoom() const { return m_zoom; }
    int32_t ClientWidth = 0;
    int32_t ClientHeight = 0;
    // The screen's resolution; 0 takes the dialog's own.
    double DpiX = 0, DpiY = 0;

    // Shows the zoom; true on OK, when Zoom() is the percentage chosen.
    bool Execute();
    // What OK does: takes "Percent"; a text that is not a number keeps the zoom.
    void TakePercent();

    QSpinBox *spnPercent;
    QRadioButton *rb200, *rb100, *rb75, *rbPageWidth, *rbFullPage;

private:
    double ResolutionX() const;
    double ResolutionY() const;

    TPrinterOptionsV2 m_options;
    int32_t m_zoom = 100;
};
