/*
 * Builds the plots that the tests paint and turns their pictures into images that can be checked
 * against stored ones. The fixture's constructor points the layout at its managers and options,
 * NewHistogram and NewPlot2D make plots wired to them, and AddOverlay gives a plot its data.
 * RenderPlot then records and replays the plot's painting, and MatchesPlotGolden compares the
 * result or rewrites the golden. The options are given the test font before plots are made from
 * them, so that text does not depend on the fonts set up on the machine.
 */
#include "plot_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>

#include <cstdlib>

namespace {

// Text needs a GUI application, the drop prompt's test needs widgets: one application for
// the whole test program, made before any test runs.
class PlotTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so all
        // three must be static and not locals of SetUp.
        static int argc = 1;
        static char name[] = "test_pageobjects";
        static char *argv[] = {name, nullptr};
        // If an application already exists, m_app stays null and TearDown deletes nothing, so only
        // an application made here is destroyed here.
        if (!QCoreApplication::instance())
            m_app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication *m_app = nullptr;
};

// Initialising this constant registers the environment before main runs. GoogleTest takes
// ownership of the object, so it must not be deleted here.
const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new PlotTestEnvironment);

void SetFamily(TFont &font, int pointSize)
{
    font.Name = TestFontFamily();
    font.SetSize(pointSize);
}

} // namespace

QString Data1File()
{
    return TestDataPath(QStringLiteral("fcs/gml2_set1__data1.fcs"));
}

QString ControlFile()
{
    return TestDataPath(QStringLiteral("fcs/controls/060909.002"));
}

void UseTestFonts(TPlotOptionsBasic &o, int pointSize)
{
    // The list holds pointers, so each font is changed inside the options themselves and not in a
    // copy.
    for (TFont *font : {&o.headTitleOptions.font, &o.footTitleOptions.font, &o.leftAxisOptions.titleFont,
                        &o.leftAxisOptions.labelFont, &o.bottomAxisOptions.titleFont, &o.bottomAxisOptions.labelFont,
                        &o.legendOptions.font})
        SetFamily(*font, pointSize);
}

QImage RenderPlot(Tcoreform &plot)
{
    QPicture picture;
    plot.getMetafile(picture, nullptr);
    QImage image(plot.Width(), plot.Height(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. Without the fill, places the plot does not paint would
    // differ from run to run.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
    return image;
}

::testing::AssertionResult MatchesPlotGolden(const QImage &image, const QString &name)
{
    const QString path = QStringLiteral(CQ_SOURCE_DIR "/tests/pageobjects/golden/") + name + QStringLiteral(".png");
    const char *regenerate = std::getenv("CQ_REGENERATE_GOLDENS");
    // Only the exact value "1" rewrites goldens; "0" or an empty value still compares.
    if (regenerate && QByteArray(regenerate) == "1") {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "PNG"))
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        // Nothing is compared in this mode, so a pass only means that the file was written.
        return ::testing::AssertionSuccess();
    }
    QImage golden;
    if (!golden.load(path))
        return ::testing::AssertionFailure() << "no golden " << path.toStdString() << " (run with CQ_REGENERATE_GOLDENS=1)";
    const ::testing::AssertionResult match = MatchesWithinRenderingTolerance(image, golden, name);
    if (!match)
        return ::testing::AssertionFailure() << path.toStdString() << ": " << match.message();
    return ::testing::AssertionSuccess();
}

// ---- PlotFixture -------------------------------------------------------------------------------

PlotFixture::PlotFixture()
{
    user.SetDefaults();
    UseTestFonts(user.PlotOptions);
    // The layout gets addresses of this fixture's own members, so it must not use them once they
    // are destroyed.
    layout.userOptions = &user;
    layout.gates = &gates;
    layout.fcsManager = &files;
    layout.compensation = &compensation;
    layout.calibrations = &calibrations;
    layout.labelSets = &labelSets;
    layout.undo.SetMaxItems(-1);
}

// Members are destroyed in reverse order of declaration, so the layout, declared first, outlives
// the managers it points to. The undo items must therefore go here, while the managers still
// exist.
PlotFixture::~PlotFixture()
{
    // Items still held for undo release their files through the layout while it has them.
    layout.undo.Clear();
}

// The caller owns the plot; layout.plots gets only the raw pointer.
std::unique_ptr<TPlot1DFcsCoreForm> PlotFixture::NewHistogram(int32_t id)
{
    auto plot = std::make_unique<TPlot1DFcsCoreForm>();
    plot->SetNewChild(&layout);
    plot->SetInternalID(id);
    plot->SetUserOptions(&user);
    plot->SetCompensationManager(&compensation);
    plot->SetParamLabels(&labelSets);
    plot->SetBounds(TRect::FromLTRB(0, 0, 400, 300));
    plot->SetplotOptionsBasic(user.PlotOptions);
    plot->SetplotOptionsFcs(user.PlotOptionsFcs);
    plot->SetplotOptionsFcs1D(user.PlotOptionsFcs1D);
    layout.plots.insert(id, plot.get());
    return plot;
}

std::unique_ptr<TPlot2dFcsCoreForm> PlotFixture::NewPlot2D(T2dtype kind, int32_t id)
{
    auto plot = std::make_unique<TPlot2dFcsCoreForm>();
    plot->SetNewChild(&layout);
    plot->SetInternalID(id);
    plot->SetUserOptions(&user);
    plot->SetCompensationManager(&compensation);
    plot->SetParamLabels(&labelSets);
    plot->SetBounds(TRect::FromLTRB(0, 0, 400, 300));
    plot->SetplotOptionsBasic(user.PlotOptions);
    plot->SetplotOptionsFcs(user.PlotOptionsFcs);
    plot->SetplotOptionsFcs2D(user.PlotOptionsFcs2D);
    // Runs after the user's options are set, so that the defaults of the kind are applied on top
    // of them.
    ApplyTwoDKindDefaults(*plot, kind, &user);
    layout.plots.insert(id, plot.get());
    return plot;
}

void PlotFixture::AddOverlay(TPlot1DFcsCoreForm &plot, const QString &file, int32_t param, const QString &formula)
{
    Thistinfo info;
    info.filename = file;
    info.xparm = param;
    info.gatestr = formula;
    // A failed ASSERT leaves only this helper, and the calling test goes on. A test that then
    // reads the overlay relies on the add having worked.
    ASSERT_TRUE(plot.AddOverlayFromHistInfo(info, nullptr));
}

void PlotFixture::AddOverlay(TPlot2dFcsCoreForm &plot, const QString &file, int32_t x, int32_t y, const QString &formula)
{
    Tdotinfo info;
    info.FileName = file;
    info.xparm = x;
    info.yparm = y;
    info.GateFormula = formula;
    ASSERT_TRUE(plot.AddOverlayFromInfo(info, nullptr));
}

Tgate &PlotFixture::AddRectangleGate(int32_t number, int32_t xParm, int32_t yParm, const TRect &rect, TColor color,
                                     const QString &name)
{
    gates.CreateRectangleGate(number, xParm, yParm, false, false, rect, nullptr);
    // The reference points to the manager's own gate, so colour and name set here or by the caller
    // change the gate that plots look up.
    Tgate &gate = *gates.FindGate(number);
    gate.gatecolor = color;
    gate.name = name;
    return gate;
}

Tgate &PlotFixture::AddEllipseGate(int32_t number, int32_t xParm, int32_t yParm, const TRect &rect, TColor color,
                                   const QString &name)
{
    gates.CreateEllipseGateRect(number, xParm, yParm, false, false, rect, nullptr);
    Tgate &gate = *gates.FindGate(number);
    gate.gatecolor = color;
    gate.name = name;
    return gate;
}
