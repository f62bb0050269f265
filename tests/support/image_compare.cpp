/*
 * Judges rendered images by counting the pixels that clearly differ from an expected picture.
 * MatchesGoldenFile() loads that picture, or writes it in regeneration mode, and leaves the
 * verdict to MatchesWithinRenderingTolerance(). That one compares the sizes before it calls
 * DifferentPixels(), which relies on them being equal.
 */
#include "support/image_compare.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#include <algorithm>
#include <cstdlib>

QString TestFontFamily()
{
    // The lambda runs on the first call only. If the font file cannot be loaded, the family list
    // is empty and the plain family name is used instead.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("Liberation Sans") : families.front();
    }();
    return family;
}

// The loops follow the size of a, so b must be at least as wide and as high.
int DifferentPixels(const QImage &a, const QImage &b, int tolerance)
{
    // Converting both to one 32-bit format lets the scan lines be read as QRgb, whatever format
    // the images came in.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            // The channel that differs most decides. With a tolerance of 40, a red difference of
            // 40 passes and 41 counts the pixel once, however many other channels differ.
            const int d = std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                    std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
            if (d > tolerance)
                ++count;
        }
    }
    return count;
}

::testing::AssertionResult MatchesWithinRenderingTolerance(const QImage &actual, const QImage &expected,
                                                           const QString &dumpName)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.width() << " x " << actual.height()
                                             << " differs from " << expected.width() << " x " << expected.height();
    constexpr int kTolerance = 40;
    // Integer division rounds down: 200 x 100 pixels allow 100 different ones, while an image
    // under 200 pixels allows none.
    const int allowed = actual.width() * actual.height() / 200;
    const int different = DifferentPixels(actual, expected, kTolerance);
    if (different > allowed) {
        actual.save(dumpName + QStringLiteral(".actual.png"), "PNG");
        return ::testing::AssertionFailure() << different << " pixels differ (allowed " << allowed << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult MatchesGoldenFile(const QImage &image, const QString &goldenPath, const QString &dumpName)
{
    const char *regenerate = std::getenv("CQ_REGENERATE_GOLDENS");
    // Only the exact value "1" regenerates; an unset variable or another text such as "true"
    // leaves the comparison on.
    if (regenerate && QByteArray(regenerate) == "1") {
        // Saving an image does not create missing folders, so they are made first.
        QDir().mkpath(QFileInfo(goldenPath).absolutePath());
        if (!image.save(goldenPath, "PNG"))
            return ::testing::AssertionFailure() << "cannot write " << goldenPath.toStdString();
        return ::testing::AssertionSuccess();
    }
    QImage golden;
    if (!golden.load(goldenPath))
        return ::testing::AssertionFailure() << "no golden " << goldenPath.toStdString()
                                             << " (run with CQ_REGENERATE_GOLDENS=1)";
    const ::testing::AssertionResult match = MatchesWithinRenderingTolerance(image, golden, dumpName);
    if (!match)
        return ::testing::AssertionFailure() << goldenPath.toStdString() << ": " << match.message();
    return ::testing::AssertionSuccess();
}
