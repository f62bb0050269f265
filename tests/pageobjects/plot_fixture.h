#pragma once

// A layout with real managers (data files opened from the shared test files, gates, user
// options, compensation), plots made on it as the layout's factory would make them, and the
// pictures the plots paint.

#include "analysis/compensation/compensation_manager.h"
#include "analysis/gates/gate_manager.h"
#include "analysis/statistics/calibration.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/param_label_sets.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/plot_requests.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fake_layout_with_files.h"
#include "support/image_compare.h"
#include "support/qt_gtest_printers.h"
#include "support/test_support.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>

// The files of the shared test data used here.
QString Data1File();   // gml2_set1__data1.fcs: FSC-H, SSC-H, FL1-H (4 decades), FL2-H, ...
QString ControlFile(); // controls/060909.002

// Every font of the options in Liberation Sans (loaded from its file) at the given size.
void UseTestFonts(TPlotOptionsBasic &options, int pointSize = 8);

// The plot's picture replayed onto a white image of the plot's size.
QImage RenderPlot(Tcoreform &plot);

// Compares with tests/pageobjects/golden/<name>.png within the rendering tolerance; with
// CQ_REGENERATE_GOLDENS=1 the golden is written instead.
::testing::AssertionResult MatchesPlotGolden(const QImage &image, const QString &name);

class PlotFixture : public ::testing::Test
{
protected:
    PlotFixture();
    ~PlotFixture() override;

    // A plot of the layout with that identifier, sized 400 x 300, with the user's options as
    // a new plot has them (fonts from the test family).
    std::unique_ptr<TPlot1DFcsCoreForm> NewHistogram(int32_t id = 1);
    std::unique_ptr<TPlot2dFcsCoreForm> NewPlot2D(T2dtype kind, int32_t id = 2);

    // Adds an overlay of the file's parameter (1-based) with the formula.
    void AddOverlay(TPlot1DFcsCoreForm &plot, const QString &file, int32_t param, const QString &formula = {});
    void AddOverlay(TPlot2dFcsCoreForm &plot, const QString &file, int32_t x, int32_t y, const QString &formula = {});

    // A gate of the layout's gate manager in gate space.
    Tgate &AddRectangleGate(int32_t number, int32_t xParm, int32_t yParm, const TRect &rect, TColor color,
                            const QString &name = {});
    Tgate &AddEllipseGate(int32_t number, int32_t xParm, int32_t yParm, const TRect &rect, TColor color,
                          const QString &name = {});

    FakeLayoutOpeningFiles layout;
    TfcsManager files;
    tgatemanager gates;
    tCompensationManager compensation;
    TChannelCalibrationColl calibrations;
    TParamLabelSetList labelSets;
    TUserOptions user;
};
