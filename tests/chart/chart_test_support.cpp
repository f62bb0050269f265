#include "chart_test_support.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>

#include "platform/chart/chart.h"

namespace {

// Painting text needs a GUI application; the view tests need widgets.
class ChartTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "test_chart";
        static char *argv[] = {name, nullptr};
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
    const QString path = GoldenPath(name);
    const char *regenerate = std::getenv("CQ_REGENERATE_GOLDENS");
    if (regenerate && QByteArray(regenerate) == "1") {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "PNG"))
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        return ::testing::AssertionSuccess();
    }
    QImage golden;
    if (!golden.load(path))
        return ::testing::AssertionFailure() << "no golden " << path.toStdString()
                                             << " (run with CQ_REGENERATE_GOLDENS=1)";
    const ::testing::AssertionResult match = MatchesWithinRenderingTolerance(image, golden, name);
    if (!match)
        return ::testing::AssertionFailure() << path.toStdString() << ": " << match.message();
    return ::testing::AssertionSuccess();
}
