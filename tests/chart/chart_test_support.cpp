/*
 * Sets up what the chart tests share: a Qt application for the whole run, one font for every text
 * of a chart, and the paths of the golden images.
 */
#include "chart_test_support.h"

#include <QApplication>

#include "platform/chart/chart.h"

namespace {

// Painting text needs a GUI application; the view tests need widgets.
class ChartTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv, so they are static and outlive SetUp.
        static int argc = 1;
        static char name[] = "test_chart";
        static char *argv[] = {name, nullptr};
        // An application that already exists is used as it is; m_app then stays null and TearDown
        // deletes nothing.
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

// The initialiser registers the environment before main runs, and GoogleTest takes ownership of
// it.
const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new ChartTestEnvironment);

QString GoldenPath(const QString &name)
{
    return QStringLiteral(CQ_SOURCE_DIR "/tests/chart/golden/") + name + QStringLiteral(".png");
}

} // namespace

void UseTestFonts(chart::TChart &chart, int pointSize)
{
    QFont font(TestFontFamily(), pointSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    for (chart::TChartAxis *axis : {&chart.BottomAxis, &chart.LeftAxis, &chart.DepthAxis}) {
        axis->LabelsFont = font;
        axis->Title.Font = font;
    }
    chart.Legend.Font = font;
    chart.Title.Font = font;
    chart.Foot.Font = font;
}

::testing::AssertionResult MatchesGolden(const QImage &image, const QString &name)
{
    return MatchesGoldenFile(image, GoldenPath(name), name);
}
