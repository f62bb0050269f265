#pragma once

// The Plots page of the preferences and its two plot-kind frames: the defaults of new plots
// (titles, axes, background, legend, 3D view, histograms, 2D plots) in the user's plot option
// records, written into the bound records at once.

#include "pageobjects/ui/hist_gen_options_frame.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QTabWidget;
class TColorCombo;
class TPlotOptionsBasic;
class TPlotOptionsFcs;
class TPlotOptionsFcs1D;
class TPlotOptionsFcs2D;
class TfrmDefaultSizeOptions;
class TfrmMarkerOptions;

// "&1D Plots": the general histogram settings, the marker defaults, the size of a new
// histogram, the overlay line colour and area fill.
class TfrmMain1DPlotOptions : public THistGenOptionsBasicFrame
{
    Q_OBJECT

public:
    explicit TfrmMain1DPlotOptions(QWidget *parent = nullptr);

    void SetOptions(TPlotOptionsFcs1D *options) override;

    TColorCombo *LineColorBox() const { return m_ccbLineColor; }
    QCheckBox *FillAreaBox() const { return m_chkFillArea; }

private:
    bool m_loading = false;
    TfrmMarkerOptions *m_markers = nullptr;
    TfrmDefaultSizeOptions *m_fDefaultSizeFrame = nullptr;
    TColorCombo *m_ccbLineColor = nullptr;
    QCheckBox *m_chkFillArea = nullptr;
};

// "&2D Plots": contour levels, quadrants, the statistic shown in the quadrants, the size of a
// new 2D plot, the overlay colour and the general 2D settings.
class TfrmMain2DPlotOptions : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmMain2DPlotOptions(QWidget *parent = nullptr);

    // Binds the record (not owned) and fills the controls.
    void SetOptions(TPlotOptionsFcs2D *options);
    void SetOnChange(std::function<void()> callback) { m_onChange = std::move(callback); }

    // The quadrant statistic of each entry of cmbQuadStat, in order.
    static int QuadStatIndex(int stat);
    QComboBox *QuadStatBox() const { return m_cmbQuadStat; }
    TColorCombo *OverlayColorBox() const { return m_ccbOvColor; }

private:
    void DoChange();

    TPlotOptionsFcs2D *m_options = nullptr;
    bool m_loading = false;
    std::function<void()> m_onChange;
    QWidget *m_general = nullptr;
    QWidget *m_levels = nullptr;
    QWidget *m_quads = nullptr;
    TfrmDefaultSizeOptions *m_frmDefaultSize = nullptr;
    QComboBox *m_cmbQuadStat = nullptr;
    TColorCombo *m_ccbOvColor = nullptr;
};

class TfrmPlotMainOptionsAllTypes : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmPlotMainOptionsAllTypes(QWidget *parent = nullptr);

    // The four records (not owned). The 1D and 2D records must be given before the page is
    // shown.
    void SetOptions(TPlotOptionsBasic *basic, TPlotOptionsFcs *fcs, TPlotOptionsFcs1D *fcs1D,
                    TPlotOptionsFcs2D *fcs2D);
    void SetOnChange(std::function<void()> callback) { m_onChange = std::move(callback); }
    // Makes the frame of the sub-page shown; raises "Did not set proper options in
    // frmPlotMainOptionsAllTypes" without the 1D or 2D record.
    void ShowSubPage(int index);
    QTabWidget *SubPages() const { return m_pages; }
    QWidget *SubPageFrame() const { return m_frame; }

private:
    QWidget *MakeFrame(int index, QWidget *page);
    void DoChange();

    TPlotOptionsBasic *m_basic = nullptr;
    TPlotOptionsFcs *m_fcs = nullptr;
    TPlotOptionsFcs1D *m_fcs1D = nullptr;
    TPlotOptionsFcs2D *m_fcs2D = nullptr;
    std::function<void()> m_onChange;
    QTabWidget *m_pages = nullptr;
    QWidget *m_frame = nullptr;
};
