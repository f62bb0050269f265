// Pages written into a slide presentation: places in whole points, the master's background
// (solid, gradient, picture), the picture files the caller deletes, and LibreOffice's
// reading of a deck of two pages over a gradient master.

#include "document/slide_presentation.h"
#include "foundation/file_routines.h"
#include "foundation/palette.h"
#include "platform/storage/zip_archive.h"
#include "slide_fixture.h"
#include "support/office_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace
{
// Converts points to EMU, the unit of lengths in presentation files. At 12700 EMU to the point, 72
// points are 914400 EMU, or one inch.
constexpr qint64 Points(qint64 points)
{
    return points * kEmuPerPoint;
}

// These are in TColor order with blue in the highest byte, so kYellow, 0x00FFFF, appears in the
// presentation's XML as FFFF00.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kPurple = 0x800080;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kGreen = 0x008000;

// Each channel may differ by up to 24, the limit included. Colours read back from LibreOffice have
// gone through a PDF and a rasteriser, so exact equality can't be expected.
bool Near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 &&
           std::abs(a.blue() - b.blue()) <= 24;
}
} // namespace

TEST(PresentationGradient, TheStartColourSitsWhereTheDirectionStarts)
{
    const QColor start(Qt::yellow);
    const QColor end(Qt::darkGreen);
    struct Case
    {
        uint8_t direction;
        const char *name;
        QColor first, last;
        int angle;
    };
    // Four directions are expressed with only two angles. The opposite direction keeps the angle
    // and swaps the stops: for bottom to top the start colour becomes the last stop of a top to
    // bottom gradient.
    const Case cases[] = {
        {0, "Bottom to Top", end, start, PresentationWriter::kGradientTopToBottom},
        {1, "Top to  Bottom", start, end, PresentationWriter::kGradientTopToBottom},
        {2, "Right to Left", end, start, PresentationWriter::kGradientLeftToRight},
        {3, "Left to Right", start, end, PresentationWriter::kGradientLeftToRight},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TPresentationGradient gradient =
            PresentationGradientOf({QColorToColor(start), QColorToColor(end), c.direction});
        EXPECT_EQ(gradient.firstStop, c.first);
        EXPECT_EQ(gradient.lastStop, c.last);
        EXPECT_EQ(gradient.angle, c.angle);
    }
}

TEST(PresentationPlace, WholePointsOfThePageFractions)
{
    EXPECT_EQ(InchesToWholePoints(1.0), Points(72));
    // The two halves together pin the rounding: 2.5 giving 2 rules out rounding halves up, and 3.5
    // giving 4 rules out cutting off the fraction.
    EXPECT_EQ(InchesToWholePoints(2.5 / 72), Points(2)) << "halves to even";
    EXPECT_EQ(InchesToWholePoints(3.5 / 72), Points(4));
    // Right and Bottom are edges, not sizes, so the width is (0.75 - 0.25) * 8 = 4 inches and the
    // height (0.5 - 0.125) * 10 = 3.75 inches. All four fractions are exact in a float, so no
    // rounding error enters the expected values.
    tpercclass perc;
    perc.Left = 0.25f;
    perc.Top = 0.125f;
    perc.Right = 0.75f;
    perc.Bottom = 0.5f;
    // 8 × 10 inches: left 2 in, top 1.25 in, width 4 in, height 3.75 in.
    EXPECT_EQ(PresentationPlaceOf(perc, QSizeF(8, 10)), (EmuRect{Points(144), Points(90), Points(288), Points(270)}));
}

class SlidePresentationTest : public SlideFixture
{
protected:
    SlidePresentationTest()
    {
        // Letter with 1-inch margins: 6.5 × 9 inches, 624 × 864 pixels at 100 %.
        options.margintop = options.marginbottom = 1;
        // The manager is given the address of a member, so it must let go of it before this
        // object's members are destroyed.
        manager.SetPrinterOptions(&options);
    }
    ~SlidePresentationTest() override
    {
        // The options member is destroyed before the SlideFixture base that provides the manager,
        // so the pointer is cleared while it is still valid.
        manager.SetPrinterOptions(nullptr);
        // This also runs after a failed ASSERT, which leaves the test early. Removing a file that
        // is already gone merely returns false.
        for (const QString &file : files)
            QFile::remove(file);
    }

    // Two pages of one object each under a gradient master with one object.
    void TwoPages()
    {
        tBackround background;
        background.Style = br_gradient;
        background.Gradient = {kYellow, kGreen, 1};
        manager.SetBackround(background);
        tslide &first = host.AddPage();
        // The pixel rectangles stand for 96 pixels to the inch (624 / 6.5), so a pixel is 0.75
        // points: 96, 192 lands at 72, 144 points.
        host.AddObject(first, TRect::FromLTRB(96, 192, 288, 384), kRed); // 1, 2 → 3, 4 inches
        tslide &second = host.AddPage();
        host.AddObject(second, TRect::FromLTRB(312, 432, 504, 720), kBlue); // 3.25, 4.5 → 5.25, 7.5
        host.AddObject(*manager.GetMasterSlide(), TRect::FromLTRB(528, 24, 600, 96), kPurple);
    }

    // Writes the master and then one slide for each page into a deck, and returns the path of the
    // saved file. Every export call receives the same files list, which afterwards names the
    // metafiles the caller has to delete.
    QString Export(const QString &folder)
    {
        // The slide has the size of the page inside its margins: 6.5 x 72 = 468 and 9 x 72 = 648
        // points.
        PresentationWriter deck(Points(468), Points(648));
        manager.GetMasterSlide()->ExportMasterToPresentation(deck, files);
        for (int32_t i = 0; i < manager.GetSlideCount(); ++i)
            manager.getslide(i)->ExportToPresentationSlide(deck, deck.AddSlide(), files);
        const QString name = QDir(folder).filePath(QStringLiteral("pages.pptx"));
        deck.Save(name);
        return name;
    }

    TPrinterOptionsV2 options;
    QStringList files;
};

TEST_F(SlidePresentationTest, EveryObjectEntersAsAMetafileAtItsPlace)
{
    TwoPages();
    QTemporaryDir dir;
    const QString deck = Export(dir.path());

    QProcess unzip;
    // The listing comes from an external program, so the deck is also read by something other than
    // the project's own ZipArchive. If unzip can't be started, waitForFinished returns false and
    // the test fails.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), deck});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    const QString listing = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(listing.contains(QStringLiteral("ppt/slides/slide1.xml"))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("ppt/slides/slide2.xml")));
    EXPECT_FALSE(listing.contains(QStringLiteral("ppt/slides/slide3.xml")));
    // One metafile for each of the two pages and one for the master, which is stored once and not
    // per slide.
    EXPECT_EQ(listing.count(QRegularExpression(QStringLiteral("ppt/media/\\S+\\.emf"))), 3) << listing.toStdString();

    const ZipArchive archive(deck);
    const auto one = PicturesOf(archive, QStringLiteral("ppt/slides/slide1.xml"));
    const auto two = PicturesOf(archive, QStringLiteral("ppt/slides/slide2.xml"));
    const auto master = PicturesOf(archive, QStringLiteral("ppt/slideMasters/slideMaster1.xml"));
    // These sizes are asserted, not just expected, because element 0 of each list is read below.
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(two.size(), 1u);
    ASSERT_EQ(master.size(), 1u);
    EXPECT_EQ(one[0].place, (EmuRect{Points(72), Points(144), Points(144), Points(144)}));
    // 312, 432 to 504, 720 pixels times 0.75 gives left 234, top 324, width 144 and height 216
    // points.
    EXPECT_EQ(two[0].place, (EmuRect{Points(234), Points(324), Points(144), Points(216)}));
    // The master's object keeps its own place: 528, 24 gives 396, 18 points, and 72 pixels on each
    // side give 54.
    EXPECT_EQ(master[0].place, (EmuRect{Points(396), Points(18), Points(54), Points(54)}));
    EXPECT_TRUE(one[0].target.endsWith(QStringLiteral(".emf")));

    const pugi::xml_document masterPart = ParsePart(archive, QStringLiteral("ppt/slideMasters/slideMaster1.xml"));
    const pugi::xml_node gradient = masterPart.select_node("//p:bg/p:bgPr/a:gradFill").node();
    ASSERT_TRUE(gradient);
    const pugi::xpath_node_set stops = gradient.select_nodes("a:gsLst/a:gs/a:srgbClr");
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_STREQ(stops[0].node().attribute("val").value(), "FFFF00") << "the start colour at the top";
    EXPECT_STREQ(stops[1].node().attribute("val").value(), "008000");
    EXPECT_EQ(gradient.child("a:lin").attribute("ang").as_int(), PresentationWriter::kGradientTopToBottom);

    // The picture files are the caller's: all listed, each a metafile of its own.
    ASSERT_EQ(files.size(), 3);
    for (const QString &file : files) {
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(PrivateTempFolder()).absoluteFilePath());
        EXPECT_TRUE(file.endsWith(QStringLiteral(".emf")));
    }
    // A set drops duplicates, so a size of 3 proves that no two objects share a file name.
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()).size(), 3);
    // Deleting after Save, as a caller would, also shows that the paths in the list are enough to
    // clear everything away.
    for (const QString &file : files)
        QFile::remove(file);
    for (const QString &file : files)
        EXPECT_FALSE(QFileInfo::exists(file)) << "no picture file is left";
}

TEST_F(SlidePresentationTest, MasterBackgroundsOfEveryStyle)
{
    host.AddPage();
    tslide &master = *manager.GetMasterSlide();
    QTemporaryDir dir;
    // Exports the master with the given background into a fresh deck and returns its path. Every
    // call writes the same master.pptx, so each result has to be parsed before the next call
    // replaces it.
    auto masterOf = [&](const tBackround &background) {
        manager.SetBackround(background);
        PresentationWriter deck(Points(468), Points(648));
        master.ExportMasterToPresentation(deck, files);
        deck.AddSlide();
        const QString name = dir.filePath(QStringLiteral("master.pptx"));
        deck.Save(name);
        return name;
    };
    const QString masterPart = QStringLiteral("ppt/slideMasters/slideMaster1.xml");

    tBackround solid;
    solid.Style = br_solid;
    solid.SolidColor = kPurple;
    const pugi::xml_document solidPart = ParsePart(ZipArchive(masterOf(solid)), masterPart);
    EXPECT_STREQ(solidPart.select_node("//p:bg/p:bgPr/a:solidFill/a:srgbClr").node().attribute("val").value(), "800080");

    tBackround none;
    none.Style = br_none;
    const pugi::xml_document nonePart = ParsePart(ZipArchive(masterOf(none)), masterPart);
    EXPECT_FALSE(nonePart.select_node("//p:bg/p:bgPr")) << "nothing set";

    // The image is twice as wide as high, unlike the upright page, so stretching and centring
    // can't give the same rectangle.
    QImage image(96, 48, QImage::Format_RGB32);
    image.fill(Qt::cyan);
    TPicture picture;
    picture.SetBitmap(image);
    tBackround stretched;
    stretched.Style = br_image;
    stretched.ImagePlace = ip_stretch;
    stretched.SetImage(picture);
    // An image background is written as a picture on the master and not as a fill. The master has
    // no objects in this test, so the single picture found must be the background.
    const auto stretchedPictures = PicturesOf(ZipArchive(masterOf(stretched)), masterPart);
    ASSERT_EQ(stretchedPictures.size(), 1u);
    EXPECT_EQ(stretchedPictures[0].place, (EmuRect{0, 0, Points(468), Points(648)})) << "the whole slide";

    tBackround centred;
    // Assign carries over the style and the image, leaving only the placement different from the
    // stretched case.
    centred.Assign(stretched);
    centred.ImagePlace = ip_center;
    const auto centredPictures = PicturesOf(ZipArchive(masterOf(centred)), masterPart);
    // Left is (468 - 72) / 2 = 198 and top is (648 - 36) / 2 = 306 points.
    ASSERT_EQ(centredPictures.size(), 1u);
    // 96 × 48 pixels at 6.5 / 624 inches each: 1 × 0.5 inches in the middle of 6.5 × 9.
    EXPECT_EQ(centredPictures[0].place, (EmuRect{Points(198), Points(306), Points(72), Points(36)}));
}

// LibreOffice as the reader: two slides over the gradient master, each object's colour at
// its place. Slow (one conversion); skipped where LibreOffice is not installed.
TEST_F(SlidePresentationTest, LibreOfficeShowsThePagesAsExported)
{
    if (!HasProgram(QStringLiteral("soffice")))
        GTEST_SKIP() << "soffice is not installed";
    // Without soffice the test is skipped, but soffice without the poppler tools is a failure, so
    // an incomplete setup doesn't go unnoticed.
    ASSERT_TRUE(HasProgram(QStringLiteral("pdfinfo")) && HasProgram(QStringLiteral("pdftoppm")))
        << "poppler-utils are needed with soffice";
    TwoPages();
    QTemporaryDir dir;
    const QString deck = Export(dir.path());
    QString pdf;
    ASSERT_TRUE(ConvertToPdfWithLibreOffice(deck, dir.path(), pdf));
    const QString info = PdfInfo(pdf);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();

    // At 72 dpi a pixel is a point of the slide.
    ASSERT_TRUE(RunProgram(QStringLiteral("pdftoppm"),
                           {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), pdf,
                            dir.filePath(QStringLiteral("page"))},
                           60000));
    // pdftoppm appends the page number to the prefix, without leading zeros for a document of
    // fewer than ten pages.
    const QImage one(dir.filePath(QStringLiteral("page-1.png")));
    const QImage two(dir.filePath(QStringLiteral("page-2.png")));
    // An image that could not be loaded has size 0 x 0, so this stops the test before pixels are
    // read from it.
    ASSERT_EQ(one.size(), QSize(468, 648));
    ASSERT_EQ(two.size(), QSize(468, 648));
    auto expectColor = [](const QImage &page, QPoint at, const QColor &expected, const char *what) {
        const QColor actual = page.pixelColor(at);
        EXPECT_TRUE(Near(actual, expected)) << what << " at " << at.x() << "," << at.y() << ": "
                                            << actual.name().toStdString() << " instead of "
                                            << expected.name().toStdString();
    };
    // The points tested are the centres of the objects. The first spans 72 to 216 by 144 to 288,
    // which gives 144, 216, far from edges blurred by smoothing.
    expectColor(one, {144, 216}, Qt::red, "the first page's object");
    expectColor(two, {306, 432}, Qt::blue, "the second page's object");
    for (const QImage *page : {&one, &two})
        expectColor(*page, {423, 45}, QColor(0x80, 0, 0x80), "the master page's object");
    // The master's gradient from yellow at the top of the slide to green at the bottom.
    auto background = [](int y) {
        // Adding 0.5 takes the colour at the middle of the pixel row. For y = 400, t is about
        // 0.618, which gives red 97 and green 176.
        const double t = (y + 0.5) / 648;
        return QColor(int(255 * (1 - t)), int(255 + (128 - 255) * t), 0);
    };
    // Column 20 lies left of the object, which starts at 72, so all four rows show the bare
    // gradient.
    for (int y : {3, 100, 400, 644})
        expectColor(one, {20, y}, background(y), "the gradient");
    expectColor(two, {440, 600}, background(600), "the gradient beside the objects");
    // The rendered pages lie in a temporary folder that goes away with the test. Setting this
    // variable to an existing folder keeps copies to look at, and a failed save doesn't change the
    // result.
    if (const char *keep = std::getenv("CQ_KEEP_PRESENTATION_PAGES")) {
        one.save(QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("presentation-page-1.png")));
        two.save(QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("presentation-page-2.png")));
    }
}
