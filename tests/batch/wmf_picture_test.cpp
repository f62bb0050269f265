// Tracking pictures saved as placeable Windows metafiles: the header a reader checks first,
// then the picture as LibreOffice draws it from the file.

#include "platform/imaging/wmf_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace
{
void EnsureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_batch";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// A red box on the left half, a blue disc right, a black line and a label.
QPicture Drawing()
{
    QPicture picture;
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 0, 100, 80), Qt::white);
    painter.setPen(QPen(Qt::green, 1));
    painter.drawRect(QRectF(0.5, 0.5, 99, 79));
    painter.fillRect(QRect(10, 10, 35, 60), Qt::red);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::blue);
    painter.drawEllipse(QRect(60, 20, 30, 30));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(QPoint(5, 75), QPoint(95, 75));
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    painter.drawText(QPoint(55, 68), QStringLiteral("CD4"));
    painter.end();
    return picture;
}
} // namespace

TEST(WmfPicture, PlaceableHeaderNamesTheFrame)
{
    EnsureGuiApplication();
    const QByteArray wmf = EncodePictureAsWmf(Drawing(), QSize(100, 80));
    ASSERT_GT(wmf.size(), 40);
    const char *p = wmf.constData();
    EXPECT_EQ(qFromLittleEndian<uint32_t>(p), 0x9AC6CDD7u);
    EXPECT_EQ(qFromLittleEndian<int16_t>(p + 10), 100 * kWmfUnitsPerPixel);
    EXPECT_EQ(qFromLittleEndian<int16_t>(p + 12), 80 * kWmfUnitsPerPixel);
    EXPECT_EQ(qFromLittleEndian<uint16_t>(p + 14), 96 * kWmfUnitsPerPixel);
    uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<uint16_t>(p + 2 * i);
    EXPECT_EQ(qFromLittleEndian<uint16_t>(p + 20), checksum);
    // The metafile header counts the file in 16-bit words and ends with the end record.
    const uint32_t words = qFromLittleEndian<uint16_t>(p + 22 + 6) | uint32_t(qFromLittleEndian<uint16_t>(p + 22 + 8)) << 16;
    EXPECT_EQ(qsizetype(words) * 2, wmf.size() - 22);
    EXPECT_EQ(wmf.right(6), QByteArray("\x03\0\0\0\0\0", 6));

    // A picture too large for 16-bit units at 20 a pixel is scaled down to fit them.
    const QByteArray large = EncodePictureAsWmf(Drawing(), QSize(4000, 3000));
    EXPECT_LE(qFromLittleEndian<int16_t>(large.constData() + 10), 30000);
    EXPECT_GT(qFromLittleEndian<int16_t>(large.constData() + 10), 20000);
}

TEST(WmfPicture, LibreOfficeDrawsTheShapesWhereTheyWere)
{
    EnsureGuiApplication();
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    const QString wmf = dir.filePath(QStringLiteral("p3.wmf"));
    {
        QFile file(wmf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodePictureAsWmf(Drawing(), QSize(100, 80)));
    }
    QProcess convert;
    convert.start(soffice, {QStringLiteral("--headless"),
                            QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                            QStringLiteral("--convert-to"), QStringLiteral("png"), QStringLiteral("--outdir"), dir.path(), wmf});
    ASSERT_TRUE(convert.waitForFinished(120000));
    const QImage page(dir.filePath(QStringLiteral("p3.png")));
    ASSERT_FALSE(page.isNull()) << convert.readAllStandardError().toStdString();
    if (qEnvironmentVariableIsSet("CQ_SHOT_DIR"))
        page.save(qEnvironmentVariable("CQ_SHOT_DIR") + QStringLiteral("/wmf_page.png"));
    // The picture lies on a page of its own: its frame is the box of what is not white.
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y) != QColor(Qt::white))
                box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty());
    const QImage shot = page.copy(box);
    // The same proportions, and the colours where they were drawn.
    EXPECT_NEAR(double(shot.width()) / shot.height(), 100.0 / 80.0, 0.05);
    const auto at = [&](double x, double y) { return shot.pixelColor(int(x / 100 * shot.width()), int(y / 80 * shot.height())); };
    EXPECT_EQ(at(25, 40), QColor(Qt::red));
    EXPECT_EQ(at(75, 35), QColor(Qt::blue));
    EXPECT_EQ(at(5, 40), QColor(Qt::white));
    EXPECT_EQ(at(75, 10), QColor(Qt::white));
}
