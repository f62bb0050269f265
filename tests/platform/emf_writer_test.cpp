// The enhanced-metafile writer, read back through an independent reader: libemf2svg turns
// the metafile into SVG, which QSvgRenderer draws; the result must look like the picture
// drawn directly.

#include "platform/imaging/dash_segments.h"
#include "platform/imaging/emf_paint_device.h"
#include "platform/imaging/emf_records.h"
#include "platform/imaging/picture_export.h"
#include "support/emf_readback.h"
#include "support/image_compare.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>


namespace {

// Serves both as the size of the exported picture and as the raster size of both renderings in the
// read-back test, so their pixels can be compared one to one.
constexpr QSize kFrame(320, 240);
// Where the test picture writes its text; compared on its own, more loosely.
constexpr QRect kTextArea(8, 196, 230, 40);

// Text needs a GUI application; it is made on first use and ended with the test program,
// before the fonts it registered go away.
QGuiApplication *gApplication = nullptr;

// googletest calls TearDown after the last test but while main is still running, which ends the
// application before static objects are destroyed.
class GuiApplicationEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        // The pointer is still null when no test needed the application or another test had made
        // it already; deleting null does nothing.
        delete gApplication;
        gApplication = nullptr;
    }
};

// googletest takes ownership of the environment, so nothing here deletes it. Registering it from a
// static initializer puts it in place before the tests start.
const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

void EnsureGuiApplication()
{
    // Qt allows one application object at a time. If one exists already it is used as it is, and
    // gApplication stays null so that TearDown leaves it to its owner.
    if (QCoreApplication::instance())
        return;
    // QGuiApplication keeps a reference to argc and the argv pointer for its whole life, so these
    // must outlive this call; hence static.
    static int argc = 1;
    static char name[] = "test_platform";
    static char *argv[] = {name, nullptr};
    gApplication = new QGuiApplication(argc, argv);
}

// Runs the drawing once into a QPicture, so that the same recorded commands can be replayed on a
// raster image and handed to the exporter. The antialiasing hint is set before draw runs and
// becomes part of the recording.
QPicture Record(const std::function<void(QPainter &)> &draw)
{
    QPicture picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // Recording is complete only once the painter has ended; without this the picture would be
    // returned while still being painted on.
    painter.end();
    return picture;
}

// Red and green above, blue and yellow below: with four different corners, an image that is
// flipped, mirrored or has its red and blue channels swapped cannot pass for the right one.
QImage Quadrants()
{
    QImage image(20, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, x < 10 ? (y < 10 ? qRgb(220, 0, 0) : qRgb(0, 0, 200)) : (y < 10 ? qRgb(0, 160, 0) : qRgb(250, 200, 0)));
    return image;
}

// Lines, dashed and filled polygons, a rectangle, ellipses (one turned), a curved path, an
// image and text. (QSvgRenderer ignores clip paths; clipping is checked apart.)
void DrawTestPicture(QPainter &p)
{
    p.setPen(QPen(Qt::black, 1));
    // At y = 10.5 a line one pixel wide covers exactly the row from 10 to 11, so antialiasing does
    // not smear it over two rows.
    p.drawLine(QPointF(10, 10.5), QPointF(150, 10.5));
    p.setPen(QPen(QColor(200, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 25), QPointF(150, 60));

    QPen dashed(QColor(0, 0, 180), 3, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    const QPointF triangle[] = {{170, 20}, {300, 30}, {230, 110}};
    p.drawPolygon(triangle, 3);

    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(0, 170, 90));
    // The outline crosses itself and winds twice round the middle. Winding fills that middle,
    // while the odd-even rule would leave a hole there.
    const QPointF star[] = {{40, 80}, {60, 150}, {10, 105}, {75, 105}, {20, 150}};
    p.drawPolygon(star, 5, Qt::WindingFill); // the reader fills every polygon by winding

    p.setBrush(QColor(250, 220, 0));
    p.setPen(QPen(QColor(90, 40, 0), 2));
    p.drawEllipse(QRectF(90, 80, 70, 45));
    p.drawRect(QRectF(180, 130, 50, 30));

    p.save();
    // The ellipse is centred on the local origin, so moving first and rotating second turns it
    // about its own centre, which lands at (270, 160).
    p.translate(270, 160);
    p.rotate(30);
    p.setBrush(QColor(120, 0, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(-30, -12, 60, 24));
    p.restore();

    QPainterPath wave;
    wave.moveTo(100, 140);
    wave.cubicTo(120, 110, 140, 190, 165, 150);
    wave.lineTo(165, 180);
    wave.closeSubpath();
    p.setPen(QPen(QColor(0, 90, 160), 1.5));
    p.setBrush(QColor(150, 210, 255));
    p.drawPath(wave);

    p.setPen(QPen(QColor(120, 50, 0), 1));
    p.setBrush(QColor(255, 120, 0));
    // This circle lies over part of the dashed triangle: at y = 80 the right-hand edge passes x =
    // 256, inside the circle's 245 to 295. Shapes put out in the wrong order would therefore show.
    p.drawEllipse(QRectF(245, 55, 50, 50));

    // The 20 × 20 image is drawn at twice its size, so scaling is covered as well.
    p.drawImage(QRectF(20, 160, 40, 40), Quadrants());

    QFont font(TestFontFamily());
    // A pixel size does not depend on the resolution of the device painted on, as a point size
    // would. Without hinting, glyph shapes are not fitted to one device's pixel grid.
    font.setPixelSize(18);
    font.setHintingPreference(QFont::PreferNoHinting);
    p.setFont(font);
    p.setPen(QColor(30, 30, 120));
    p.drawText(QPointF(kTextArea.left() + 4, kTextArea.top() + 26), QStringLiteral("Cytoquill 1,234.5"));
}

QImage DrawDirectly(const QPicture &picture)
{
    QImage image(kFrame, QImage::Format_ARGB32_Premultiplied);
    // InkBox and the shape comparison both count on a white background; a new QImage holds
    // undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
    return image;
}

QImage DrawThroughSvg(const QByteArray &emf)
{
    return DrawEmfThroughSvg(emf, kFrame);
}

// The image is taken by value, and painting detaches the copy, so the caller's image keeps its
// text for InkBox.
QImage WithoutText(QImage image)
{
    QPainter painter(&image);
    painter.fillRect(kTextArea, Qt::white);
    return image;
}

// The box of pixels inked noticeably darker than the white background.
QRect InkBox(const QImage &image, const QRect &area)
{
    // Starts as a null rectangle, and uniting with a null rectangle gives the other one, so the
    // first dark pixel becomes the box. With no dark pixel the result stays empty. The text colour
    // (30, 30, 120) has a gray value of 44, so an edge pixel counts once the text covers a little
    // under half of it.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Reads four bytes at any alignment and does not check the range: the caller must know that offset
// + 4 lies within the bytes.
uint32_t Le32(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<uint32_t>(bytes.constData() + offset);
}

} // namespace

TEST(EmfWriter, PictureReadBackLooksLikeThePictureDrawnDirectly)
{
    EnsureGuiApplication();
    const QPicture picture = Record(DrawTestPicture);
    const ExportedPicture exported = EncodePictureForExport(picture, kFrame);
    // Fatal, because the checks below read metafile offsets, which mean nothing in a PNG. The
    // message gives the exporter's reason for falling back.
    ASSERT_EQ(exported.kind, PictureFileKind::Emf) << exported.unsupported.toStdString();
    EXPECT_EQ(exported.Suffix(), QStringLiteral(".emf"));

    // A well-formed file: header record with the " EMF" signature and the file's length,
    // ending with the end-of-file record.
    const QByteArray &emf = exported.bytes;
    // The header with its extensions takes 108 bytes, so a longer file has at least something
    // after it, and the fixed offsets below can be read.
    ASSERT_GT(emf.size(), 108);
    EXPECT_EQ(Le32(emf, 0), 1u);
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
    EXPECT_EQ(Le32(emf, 48), uint32_t(emf.size()));
    // The end-of-file record without a palette is 20 bytes long, so its type stands 20 bytes
    // before the end.
    EXPECT_EQ(Le32(emf, emf.size() - 20), 14u);

    const QImage direct = DrawDirectly(picture);
    const QImage readBack = DrawThroughSvg(emf);
    // Text is drawn by two different text engines, so it is compared apart: the shapes
    // everywhere else within the rendering goldens' tolerance, the text by where its ink lies.
    EXPECT_TRUE(MatchesWithinRenderingTolerance(WithoutText(readBack), WithoutText(direct), "emf_read_back"));
    const QRect directInk = InkBox(direct, kTextArea);
    const QRect readInk = InkBox(readBack, kTextArea);
    // An empty box has no meaningful edges, so the comparison below must not be reached with one.
    ASSERT_FALSE(directInk.isEmpty());
    ASSERT_FALSE(readInk.isEmpty()) << "the text is missing";
    // Comparing the four edges one by one, rather than the sizes, also catches text of the right
    // size in the wrong place.
    for (auto [a, b] : {std::pair{directInk.left(), readInk.left()}, {directInk.right(), readInk.right()},
                        {directInk.top(), readInk.top()}, {directInk.bottom(), readInk.bottom()}})
        EXPECT_NEAR(a, b, 3) << "text ink box " << readInk.x() << "," << readInk.y() << " " << readInk.width() << "x"
                             << readInk.height() << " against " << directInk.x() << "," << directInk.y() << " "
                             << directInk.width() << "x" << directInk.height();
}

TEST(EmfWriter, MetafileKeepsThePictureSizeAndResolution)
{
    EnsureGuiApplication();
    EmfPaintDevice device(QSize(192, 96), 96, 96);
    EXPECT_EQ(device.width(), 192);
    EXPECT_EQ(device.logicalDpiY(), 96);
    {
        // The inner block ends the painter before Finish is called on the device.
        QPainter painter(&device);
        painter.fillRect(QRect(0, 0, 10, 10), Qt::red);
    }
    ASSERT_TRUE(device.IsVector());
    const QByteArray emf = device.Finish();
    ASSERT_GT(emf.size(), 88);
    // rclBounds in device units, rclFrame in hundredths of a millimetre: 2 × 1 inches.
    EXPECT_EQ(int32_t(Le32(emf, 16)), 192 * kEmfUnitsPerPixel);
    // 192 pixels at 96 dpi are 2 inches, or 50.80 mm, hence 5080; 96 pixels are 1 inch, hence
    // 2540.
    EXPECT_EQ(int32_t(Le32(emf, 32)), 5080);
    EXPECT_EQ(int32_t(Le32(emf, 36)), 2540);
    // The reference device, 254 mm across: its pixels per millimetre give the units.
    EXPECT_EQ(Le32(emf, 72), uint32_t(10 * 96 * kEmfUnitsPerPixel));
    EXPECT_EQ(Le32(emf, 80), 254u);
}

TEST(EmfWriter, WhatAMetafileCannotHoldComesOutAsA300DpiBitmap)
{
    EnsureGuiApplication();
    struct Case {
        const char *name;
        std::function<void(QPainter &)> draw;
        // A word that must occur in the exporter's explanation, so that a case falling back for
        // some other reason fails.
        const char *reason;
    };
    const Case cases[] = {
        {"gradient", [](QPainter &p) {
             QLinearGradient g(0, 0, 100, 0);
             g.setColorAt(0, Qt::red);
             g.setColorAt(1, Qt::blue);
             p.fillRect(QRect(0, 0, 100, 50), g);
         }, "gradient"},
        {"translucent brush", [](QPainter &p) { p.fillRect(QRect(0, 0, 100, 50), QColor(255, 0, 0, 128)); }, "translucent"},
        {"opacity", [](QPainter &p) { p.setOpacity(0.5); p.fillRect(QRect(0, 0, 100, 50), Qt::red); }, "opacity"},
        {"composition", [](QPainter &p) {
             p.setCompositionMode(QPainter::CompositionMode_Multiply);
             p.fillRect(QRect(0, 0, 100, 50), Qt::red);
         }, "composition"},
        {"rotated image", [](QPainter &p) { p.rotate(10); p.drawImage(QPointF(10, 10), Quadrants()); }, "rotated"},
        {"sheared text", [](QPainter &p) { p.shear(0.3, 0); p.drawText(QPointF(10, 30), "x"); }, "shear"},
        {"pattern brush", [](QPainter &p) { p.fillRect(QRect(0, 0, 100, 50), Qt::Dense4Pattern); }, "pattern"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPicture picture = Record([&](QPainter &p) {
            // Drawn before the case's own drawing, so a rotation, shear or opacity set there does
            // not affect it. It starts at y = 60, below the filled rectangles, which end at 50.
            p.fillRect(QRect(60, 60, 20, 20), Qt::black); // expressible; must not hide the rest
            c.draw(p);
        });
        const ExportedPicture exported = EncodePictureForExport(picture, QSize(160, 96));
        ASSERT_EQ(exported.kind, PictureFileKind::Png);
        EXPECT_EQ(exported.Suffix(), QStringLiteral(".png"));
        EXPECT_TRUE(exported.unsupported.contains(QLatin1String(c.reason))) << exported.unsupported.toStdString();
        QImage image;
        ASSERT_TRUE(image.loadFromData(exported.bytes, "PNG"));
        EXPECT_EQ(image.size(), QSize(500, 300)); // 160 × 96 pixels at 96 dpi, drawn at 300
        EXPECT_NEAR(image.dotsPerMeterX(), 11811, 1);
        // The expressible square is drawn too, scaled with the picture.
        EXPECT_EQ(image.pixelColor(70 * 300 / 96, 70 * 300 / 96), QColor(Qt::black));
        EXPECT_EQ(qAlpha(image.pixel(499, 299)), 0) << "the background stays transparent";
    }
}

TEST(EmfWriter, GradientFallbackIsDrawnAsThePictureIs)
{
    EnsureGuiApplication();
    const QPicture picture = Record([](QPainter &p) {
        QLinearGradient g(0, 0, 96, 0);
        g.setColorAt(0, QColor(255, 0, 0));
        g.setColorAt(1, QColor(0, 0, 255));
        p.fillRect(QRect(0, 0, 96, 48), g);
    });
    const ExportedPicture exported = EncodePictureForExport(picture, QSize(96, 48));
    ASSERT_EQ(exported.kind, PictureFileKind::Png);
    QImage image;
    ASSERT_TRUE(image.loadFromData(exported.bytes, "PNG"));
    ASSERT_EQ(image.size(), QSize(300, 150));
    // The centre of column 5 lies at 5.5 / 300, about 0.018 of the way along, so red is near 250
    // and blue near 5. Column 294 is its mirror image, and the limits leave room for rounding.
    const QColor left = image.pixelColor(5, 75);
    const QColor right = image.pixelColor(294, 75);
    EXPECT_GT(left.red(), 230);
    EXPECT_LT(left.blue(), 25);
    EXPECT_GT(right.blue(), 230);
    EXPECT_LT(right.red(), 25);
}

TEST(EmfWriter, InvisibleDrawingIsNotAReasonToFallBack)
{
    EnsureGuiApplication();
    // Fully transparent colours and a gradient that is set but never used draw nothing
    // a metafile would need to hold.
    const QPicture picture = Record([](QPainter &p) {
        // The gradient is replaced before anything is drawn, so the exporter must judge a brush
        // when it is used and not when it is set.
        p.setBrush(QLinearGradient(0, 0, 10, 0));
        p.setBrush(Qt::NoBrush);
        p.setPen(QColor(0, 0, 0, 0));
        p.drawLine(0, 0, 50, 50);
        p.fillRect(QRect(0, 0, 50, 50), QColor(255, 0, 0, 0));
    });
    EXPECT_EQ(EncodePictureForExport(picture, QSize(50, 50)).kind, PictureFileKind::Emf);
}

TEST(EmfWriter, ShapesKeepTheirOwnRecords)
{
    EnsureGuiApplication();
    // One opaque pixel among transparent ones makes real use of the alpha channel, which calls for
    // kAlphaBlend. Quadrants has no alpha channel and goes out as kStretchDibits.
    QImage translucent(4, 4, QImage::Format_ARGB32);
    translucent.fill(Qt::transparent);
    translucent.setPixel(1, 1, qRgba(255, 0, 0, 255));
    const QPicture picture = Record([&](QPainter &p) {
        p.drawRect(QRectF(1, 1, 10, 10));
        p.drawEllipse(QRectF(20, 1, 10, 10));
        p.drawLine(QPointF(0, 20), QPointF(30, 20));
        const QPointF zigzag[] = {{0, 30}, {10, 40}, {20, 30}};
        p.drawPolyline(zigzag, 3);
        p.drawPolygon(zigzag, 3, Qt::WindingFill);
        p.drawText(QPointF(5, 60), QStringLiteral("Text"));
        p.drawImage(QPointF(40, 0), Quadrants());
        p.drawImage(QPointF(40, 30), translucent);
        // No brush has been set, so the open curve is stroked without a fill and its path ends in
        // kStrokePath.
        QPainterPath curve;
        curve.moveTo(0, 70);
        curve.cubicTo(10, 60, 20, 80, 30, 70);
        p.drawPath(curve);
    });
    const ExportedPicture exported = EncodePictureForExport(picture, QSize(80, 80));
    ASSERT_EQ(exported.kind, PictureFileKind::Emf) << exported.unsupported.toStdString();
    enum : uint32_t {
        kPolygon = 3, kPolyline = 4, kPolyPolyline = 7, kSetPolyFillMode = 19, kEllipse = 42, kRectangle = 43,
        kBeginPath = 59, kPolyBezierTo = 5, kStrokePath = 64, kStretchDibits = 81, kExtTextOutW = 84,
        kAlphaBlend = 114
    };
    // In drawing order, after the opening odd-even fill mode; the winding polygon sets its
    // own, and the (odd-even) path sets it back.
    const std::vector<uint32_t> expected = {kSetPolyFillMode, kRectangle, kEllipse, kPolyline, kPolyline, kSetPolyFillMode, kPolygon,
                                            kExtTextOutW, kStretchDibits, kAlphaBlend, kSetPolyFillMode, kBeginPath,
                                            kPolyBezierTo, kStrokePath};
    std::vector<uint32_t> types;
    // Walks the records by their own lengths: each begins with its type and its size in bytes, and
    // the loop goes on while both words still fit.
    for (qsizetype at = 0; at + 8 <= exported.bytes.size();) {
        const uint32_t type = Le32(exported.bytes, int(at));
        const uint32_t size = Le32(exported.bytes, int(at + 4));
        // The size includes the eight bytes just read. A smaller value would be malformed, and
        // zero would keep the loop in place for ever.
        ASSERT_GE(size, 8u);
        ASSERT_EQ(size % 4, 0u) << "records are padded to four bytes";
        // Other records, such as those for pens and brushes, are passed over, so the writer may
        // change them freely. kPolyPolyline is not expected but is collected, so that its
        // appearance fails the comparison.
        if (std::find(expected.begin(), expected.end(), type) != expected.end() || type == kPolyPolyline)
            types.push_back(type);
        at += size;
    }
    EXPECT_EQ(types, expected);
}

TEST(EmfWriter, ClipFollowsSaveAndRestore)
{
    EnsureGuiApplication();
    const QPicture picture = Record([](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.save();
        p.setClipRect(QRect(0, 0, 40, 40));
        // Much larger than the clip, so the red shape depends on the clip to keep it within 40 ×
        // 40.
        p.fillRect(QRect(0, 0, 100, 100), QColor(200, 0, 0));
        p.restore();
        p.fillRect(QRect(60, 60, 30, 30), QColor(0, 0, 200)); // outside the old clip
        QPainterPath round;
        round.addEllipse(QRectF(0, 50, 40, 40));
        p.setClipPath(round);
        p.fillRect(QRect(0, 50, 40, 40), QColor(0, 150, 0));
    });
    const ExportedPicture exported = EncodePictureForExport(picture, QSize(100, 100));
    ASSERT_EQ(exported.kind, PictureFileKind::Emf);
    // QSvgRenderer draws no clip paths, so the reader's SVG is read instead: each shape and
    // the clip it carries.
    const QString svg = QString::fromUtf8(EmfToSvg(exported.bytes, QSize(100, 100)));
    // Finds the first shape with the given fill, takes the clip id from its tag and looks up that
    // clip's path data. An empty result means a shape without a clip. A missing shape or an
    // undefined clip gives a text in brackets, so neither can pass for an unclipped shape.
    auto clipOf = [&](const QString &fill) -> QString {
        const QRegularExpression shape(QStringLiteral("<[a-z]+ [^>]*fill=\"%1\"[^>]*>").arg(fill));
        const QRegularExpressionMatch m = shape.match(svg);
        if (!m.hasMatch())
            return QStringLiteral("(no shape)");
        const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("clip-path=\"url\\(#([^)]+)\\)\"")).match(m.captured());
        if (!id.hasMatch())
            return {};
        const QRegularExpressionMatch clip =
            QRegularExpression(QStringLiteral("<clipPath id=\"%1\"><path d=\"([^\"]*)\"").arg(id.captured(1))).match(svg);
        return clip.hasMatch() ? clip.captured(1) : QStringLiteral("(clip not defined)");
    };
    // The fills are the drawing colours in hexadecimal: 200 is C8 and 150 is 96. The coordinates
    // are expected back in picture pixels, not in the metafile's finer units.
    EXPECT_EQ(clipOf(QStringLiteral("#C80000")), QStringLiteral("M 0.0000,0.0000 L 40.0000,0.0000 L 40.0000,40.0000 L 0.0000,40.0000 L 0.0000,0.0000 Z Z"));
    EXPECT_EQ(clipOf(QStringLiteral("#0000C8")), QString()) << "the clip must end with restore";
    const QString round = clipOf(QStringLiteral("#009600"));
    // C is the SVG command for a cubic curve; a clip flattened to straight lines would have M, L
    // and Z alone. The bracketed failure texts contain no capital C, so they fail here too.
    EXPECT_TRUE(round.contains(QLatin1Char('C'))) << "the round clip keeps its curves: " << round.toStdString();
}

TEST(DashSegments, CutsAPolylineIntoDashes)
{
    using Dashes = std::vector<QPolygonF>;
    struct Case {
        const char *name;
        QPolygonF line;
        // Lengths of dash and gap in turn, in the same units as the line's coordinates, starting
        // with a dash.
        QList<qreal> pattern;
        Dashes expected;
    };
    // With {4, 2} the pattern repeats every 6 units, so dashes start at 0, 6, 12 and 18, and the
    // last is cut to 2 by the end of the line. At the corner, a dash of 5 spends 3 on the first
    // side and 2 on the second, keeping the corner as a point. In dash-dot the last gap runs from
    // 9 to 10, and no empty dash may follow. A pattern without length gives an empty list, not a
    // missing one.
    const Case cases[] = {
        {"straight", QPolygonF{{0, 0}, {20, 0}}, {4, 2},
         Dashes{QPolygonF{{0, 0}, {4, 0}}, QPolygonF{{6, 0}, {10, 0}}, QPolygonF{{12, 0}, {16, 0}},
                QPolygonF{{18, 0}, {20, 0}}}},
        {"dash turns the corner", QPolygonF{{0, 0}, {3, 0}, {3, 4}}, {5, 1},
         Dashes{QPolygonF{{0, 0}, {3, 0}, {3, 2}}, QPolygonF{{3, 3}, {3, 4}}}},
        {"gap over the end", QPolygonF{{0, 0}, {5, 0}}, {4, 3}, Dashes{QPolygonF{{0, 0}, {4, 0}}}},
        {"dash-dot", QPolygonF{{0, 0}, {0, 10}}, {3, 1, 1, 1},
         Dashes{QPolygonF{{0, 0}, {0, 3}}, QPolygonF{{0, 4}, {0, 5}}, QPolygonF{{0, 6}, {0, 9}}}},
        {"no positive length", QPolygonF{{0, 0}, {5, 0}}, {0, 0}, Dashes{}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto dashes = DashSegments(c.line, c.pattern, 100);
        ASSERT_TRUE(dashes.has_value());
        // Fatal, like the point count below, because the loops index both lists by the expected
        // positions.
        ASSERT_EQ(dashes->size(), c.expected.size());
        for (size_t i = 0; i < dashes->size(); ++i) {
            ASSERT_EQ((*dashes)[i].size(), c.expected[i].size()) << "dash " << i;
            for (qsizetype k = 0; k < c.expected[i].size(); ++k) {
                EXPECT_NEAR((*dashes)[i][k].x(), c.expected[i][k].x(), 1e-9) << "dash " << i << " point " << k;
                EXPECT_NEAR((*dashes)[i][k].y(), c.expected[i][k].y(), 1e-9) << "dash " << i << " point " << k;
            }
        }
    }
    // A dash every 2 units over 1000 makes 500 dashes, above the limit of 100. The result is then
    // no value at all, rather than a shortened list.
    EXPECT_FALSE(DashSegments(QPolygonF{{0, 0}, {1000, 0}}, {1, 1}, 100).has_value()) << "more dashes than allowed";
}
