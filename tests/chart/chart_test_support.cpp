#include "chart_test_support.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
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

QString TestFontFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("Liberation Sans") : families.front();
    }();
    return family;
}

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

int DifferentPixels(const QImage &a, const QImage &b, int tolerance)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int d = std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                    std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
            if (d > tolerance)
                ++count;
        }
    }
    return count;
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
    if (golden.size() != image.size())
        return ::testing::AssertionFailure() << "size differs from " << path.toStdString();
    // Text rasterising may shift a few glyph edges between library versions.
    constexpr int kTolerance = 40;
    const int allowed = image.width() * image.height() / 200;
    const int different = DifferentPixels(image, golden, kTolerance);
    if (different > allowed) {
        image.save(name + QStringLiteral(".actual.png"), "PNG");
        return ::testing::AssertionFailure() << different << " pixels differ from " << path.toStdString()
                                             << " (allowed " << allowed << ")";
    }
    return ::testing::AssertionSuccess();
}
