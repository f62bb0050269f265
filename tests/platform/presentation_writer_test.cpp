/*
 * Builds presentations, saves them to a temporary directory and checks the files in two ways: as a
 * ZIP archive whose XML parts are parsed, and as pages that LibreOffice has rendered. The pictures
 * have one colour each, so they can be recognised by their bytes in the archive or by their pixels
 * on a page. Positions are written in points and converted to EMU for the writer. A slide has to
 * be added before a picture can refer to it by index, and Save writes what has been collected
 * until then.
 */
#include "platform/imaging/picture_export.h"
#include "platform/office/presentation_writer.h"
#include "platform/storage/storage_error.h"
#include "platform/storage/zip_archive.h"
#include "support/office_test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <functional>

namespace {

// Whole points as the pages give them, in EMU.
constexpr qint64 Points(qint64 points)
{
    // A point is 12,700 EMU, so 468 points are 5,943,600 EMU.
    return points * kEmuPerPoint;
}

// A picture of one colour over its whole frame, as an enhanced metafile.
QByteArray ColorEmf(const QColor &color, const QSize &frame, bool round = false)
{
    QPicture picture;
    QPainter painter(&picture);
    // Without this the default black pen would draw an outline in a second colour.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    if (round)
        painter.drawEllipse(QRect(QPoint(0, 0), frame));
    else
        painter.drawRect(QRect(QPoint(0, 0), frame));
    // The recording is complete only when the painter has ended, so this has to come before the
    // picture is encoded.
    painter.end();
    const ExportedPicture exported = EncodePictureForExport(picture, frame);
    // The encoder reports which kind of file it made. The tests below expect .emf parts, so
    // another kind would make their later checks misleading.
    EXPECT_EQ(exported.kind, PictureFileKind::Emf);
    return exported.bytes;
}

QByteArray PngOf(const QColor &color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file extension from which it could be derived.
    image.save(&buffer, "PNG");
    return bytes;
}

QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // ASSERT macros cannot be used in a function that returns a value, so a failed open is
    // recorded and the function goes on.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed when the function returns, before the caller uses the path.
    file.write(bytes);
    return path;
}

} // namespace

TEST(PresentationWriter, PackageHoldsTheSlidesTheirPicturesAndTheMaster)
{
    QTemporaryDir dir;
    const QByteArray red = ColorEmf(Qt::red, QSize(96, 48));
    const QByteArray blue = ColorEmf(Qt::blue, QSize(48, 48), true);
    const QString redFile = WriteFile(dir, "red.emf", red);

    PresentationWriter presentation(Points(468), Points(648)); // 6.5 × 9 inches
    presentation.SetMasterBackgroundGradient(QColor(255, 255, 0), QColor(0, 128, 0),
                                             PresentationWriter::kGradientTopToBottom);
    presentation.AddMasterPicture(PngOf(Qt::gray), presentation.WholeSlide());
    EXPECT_EQ(presentation.AddSlide(), 0);
    // The index counts from 0 but the part names from 1, so slide 1 is slide2.xml. The argument
    // false hides the master's shapes on it, which showMasterSp confirms below.
    EXPECT_EQ(presentation.AddSlide(false), 1);
    // round(1.25 in × 72) = 90 points and so on, as the pages compute them.
    const EmuRect first{Points(90), Points(36), Points(144), Points(72)};
    const EmuRect second{Points(0), Points(300), Points(72), Points(72)};
    // The left edge lies 10 points outside the slide. Such a place is valid and must be kept as
    // given, not clipped.
    const EmuRect third{Points(-10), Points(500), Points(200), Points(100)};
    presentation.AddPicture(0, redFile, first);
    ASSERT_TRUE(QFile::remove(redFile)) << "the picture is read when it is added";
    presentation.AddPicture(0, blue, second);
    presentation.AddPicture(1, blue, third);
    const QString file = dir.filePath("deck.pptx");
    presentation.Save(file);

    const ZipArchive archive(file);
    QStringList names;
    for (int i = 0; i < archive.Count(); ++i)
        names << archive.EntryName(i);
    EXPECT_EQ(names.value(0), QStringLiteral("[Content_Types].xml"));
    // Four pictures were added and four media parts are expected, with the master's PNG as the
    // first. The blue picture was added twice and is stored once for each use.
    for (const char *name : {"_rels/.rels", "ppt/presentation.xml", "ppt/_rels/presentation.xml.rels",
                             "ppt/slideMasters/slideMaster1.xml", "ppt/slideLayouts/slideLayout1.xml",
                             "ppt/theme/theme1.xml", "ppt/slides/slide1.xml", "ppt/slides/slide2.xml",
                             "ppt/media/image1.png", "ppt/media/image2.emf", "ppt/media/image3.emf",
                             "ppt/media/image4.emf"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(names.contains(QStringLiteral("ppt/slides/slide3.xml")));

    const pugi::xml_document types = ParsePart(archive, "[Content_Types].xml");
    // Pictures get their content type through the file extension, slides through an entry of their
    // own. A missing node gives an empty value in pugixml, so the comparison fails without a
    // crash.
    EXPECT_STREQ(types.child("Types").find_child_by_attribute("Default", "Extension", "emf").attribute("ContentType").value(),
                 "image/x-emf");
    EXPECT_FALSE(types.child("Types").find_child_by_attribute("Override", "PartName", "/ppt/slides/slide2.xml").empty());

    const pugi::xml_document deck = ParsePart(archive, "ppt/presentation.xml");
    const pugi::xml_node size = deck.child("p:presentation").child("p:sldSz");
    EXPECT_EQ(size.attribute("cx").as_llong(), Points(468));
    EXPECT_EQ(size.attribute("cy").as_llong(), Points(648));
    EXPECT_EQ(deck.select_nodes("//p:sldIdLst/p:sldId").size(), 2u);

    const std::vector<PictureShape> one = PicturesOf(archive, "ppt/slides/slide1.xml");
    // The assertion guards the indexing below, which would run past the end of a shorter list.
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].place, first);
    EXPECT_EQ(one[1].place, second);
    // The metafile has to be in the package byte for byte, without being encoded again.
    EXPECT_EQ(archive.Read(one[0].target), red);
    EXPECT_EQ(archive.Read(one[1].target), blue);
    const std::vector<PictureShape> two = PicturesOf(archive, "ppt/slides/slide2.xml");
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].place, third);
    EXPECT_TRUE(two[0].target.endsWith(".emf"));
    // The parsed document is a temporary that lives until the end of the statement, so the text
    // from value() must not be kept for later.
    EXPECT_STREQ(ParsePart(archive, "ppt/slides/slide2.xml").child("p:sld").attribute("showMasterSp").value(), "0");
    // A slide that shows the master's shapes leaves the attribute out.
    EXPECT_TRUE(ParsePart(archive, "ppt/slides/slide1.xml").child("p:sld").attribute("showMasterSp").empty());

    const std::vector<PictureShape> master = PicturesOf(archive, "ppt/slideMasters/slideMaster1.xml");
    ASSERT_EQ(master.size(), 1u);
    EXPECT_EQ(master[0].place, (EmuRect{0, 0, Points(468), Points(648)})) << "stretched over the whole slide";
    EXPECT_TRUE(master[0].target.endsWith(".png"));
}

TEST(PresentationWriter, MasterBackgroundAsSet)
{
    struct Case {
        const char *name;
        // Applies the setting under test to a new presentation, before it is saved.
        std::function<void(PresentationWriter &)> set;
        const char *fill;      // child of p:bgPr, empty for the theme's background
        const char *firstStop; // solid colour or first stop
        const char *lastStop;
        // Angles are in 60,000ths of a degree and run clockwise, so 5400000 is 90 degrees, from
        // top to bottom, and 0 runs from left to right.
        const char *angle;
    };
    // All six channel values differ, so channels in the wrong order or exchanged colours change
    // the expected text.
    const QColor fore(0x12, 0x34, 0x56);
    const QColor back(0xAB, 0xCD, 0xEF);
    // The lambdas refer to fore and back, which therefore have to be declared before the table and
    // outlive it.
    const Case cases[] = {
        {"none", [](PresentationWriter &p) { p.SetMasterBackgroundNone(); }, "", "", "", ""},
        {"solid", [&](PresentationWriter &p) { p.SetMasterBackgroundSolid(back); }, "a:solidFill", "ABCDEF", "", ""},
        {"top to bottom", [&](PresentationWriter &p) {
             p.SetMasterBackgroundGradient(fore, back, PresentationWriter::kGradientTopToBottom);
         }, "a:gradFill", "123456", "ABCDEF", "5400000"},
        {"top to bottom, colours swapped", [&](PresentationWriter &p) {
             p.SetMasterBackgroundGradient(back, fore, PresentationWriter::kGradientTopToBottom);
         }, "a:gradFill", "ABCDEF", "123456", "5400000"},
        {"left to right", [&](PresentationWriter &p) {
             p.SetMasterBackgroundGradient(fore, back, PresentationWriter::kGradientLeftToRight);
         }, "a:gradFill", "123456", "ABCDEF", "0"},
        {"left to right, colours swapped", [&](PresentationWriter &p) {
             p.SetMasterBackgroundGradient(back, fore, PresentationWriter::kGradientLeftToRight);
         }, "a:gradFill", "ABCDEF", "123456", "0"},
        {"last setting holds", [&](PresentationWriter &p) {
             p.SetMasterBackgroundGradient(back, fore, 0);
             p.SetMasterBackgroundSolid(fore);
         }, "a:solidFill", "123456", "", ""},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PresentationWriter presentation(Points(720), Points(540));
        c.set(presentation);
        const QString file = dir.filePath("master.pptx");
        presentation.Save(file);
        // The archive is a temporary that ends with this statement, before the next case saves to
        // the same path.
        const pugi::xml_document master = ParsePart(ZipArchive(file), "ppt/slideMasters/slideMaster1.xml");
        const pugi::xml_node bg = master.child("p:sldMaster").child("p:cSld").child("p:bg");
        // An empty fill text marks the case without a background of its own: the master then
        // refers to the theme through bgRef and has no fill to look at.
        if (!*c.fill) {
            EXPECT_FALSE(bg.child("p:bgRef").empty());
            continue;
        }
        const pugi::xml_node fill = bg.child("p:bgPr").child(c.fill);
        ASSERT_FALSE(fill.empty());
        // The conversion to std::string compares the characters; == on the two pointers would
        // compare addresses.
        if (std::string(c.fill) == "a:solidFill") {
            EXPECT_STREQ(fill.child("a:srgbClr").attribute("val").value(), c.firstStop);
            continue;
        }
        // The stops are taken by their place in the list. Their positions are in 1,000ths of a
        // percent, so 100000 is the far end.
        const pugi::xml_node first = fill.child("a:gsLst").first_child();
        const pugi::xml_node last = fill.child("a:gsLst").last_child();
        EXPECT_STREQ(first.attribute("pos").value(), "0");
        EXPECT_STREQ(first.child("a:srgbClr").attribute("val").value(), c.firstStop);
        EXPECT_STREQ(last.attribute("pos").value(), "100000");
        EXPECT_STREQ(last.child("a:srgbClr").attribute("val").value(), c.lastStop);
        // Swapping the colours exchanges the stops and leaves the angle as it was.
        EXPECT_STREQ(fill.child("a:lin").attribute("ang").value(), c.angle);
    }
}

TEST(PresentationWriter, RefusesWhatAPresentationCannotHold)
{
    QTemporaryDir dir;
    // The name ends in .emf, so the refusal has to come from looking at the content.
    const QString text = WriteFile(dir, "notes.emf", "not a picture at all, whatever its name");
    struct Case {
        const char *name;
        // Holds the whole set-up and not just the last call, because the slide sizes are already
        // refused by the constructor.
        std::function<void()> act;
    };
    // The sizes lie just outside the range: 71 points are 901,700 EMU, less than the 914,400 of an
    // inch that the format asks for, and the other side is one EMU above the maximum.
    const Case cases[] = {
        {"slide too small", [] { PresentationWriter(Points(71), Points(540)); }},
        {"slide too large", [] { PresentationWriter(Points(720), PresentationWriter::kMaxSlideSide + 1); }},
        {"no such slide", [] {
             // No slide has been added, so even index 0 refers to nothing.
             PresentationWriter p(Points(720), Points(540));
             p.AddPicture(0, PngOf(Qt::red), EmuRect{0, 0, 10, 10});
         }},
        {"negative size", [] {
             PresentationWriter p(Points(720), Points(540));
             // AddSlide runs while the arguments are evaluated, so the slide exists when
             // AddPicture starts. A width of -1 is refused, unlike the negative position in the
             // package test.
             p.AddPicture(p.AddSlide(), PngOf(Qt::red), EmuRect{0, 0, -1, 10});
         }},
        {"not a picture", [&] {
             PresentationWriter p(Points(720), Points(540));
             p.AddPicture(p.AddSlide(), text, EmuRect{0, 0, 10, 10});
         }},
        {"missing file", [&] {
             PresentationWriter p(Points(720), Points(540));
             p.AddMasterPicture(dir.filePath("missing.emf"), EmuRect{0, 0, 10, 10});
         }},
        {"gradient angle", [] {
             PresentationWriter p(Points(720), Points(540));
             // 21600000 is 360 degrees, a full turn, and is already outside the accepted angles.
             p.SetMasterBackgroundGradient(Qt::red, Qt::blue, 21600000);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Bad arguments, unreadable content and a missing file are all reported as the same
        // exception type.
        EXPECT_THROW(c.act(), E_Presentation);
    }
}

TEST(PresentationWriter, SaveReplacesAPresentationOnlyWhenComplete)
{
    QTemporaryDir dir;
    // The old content is no archive, so opening the file after Save proves that it was replaced as
    // a whole.
    const QString file = WriteFile(dir, "deck.pptx", "the previous presentation");
    PresentationWriter presentation(Points(720), Points(540));
    presentation.AddPicture(presentation.AddSlide(), PngOf(Qt::red), EmuRect{0, 0, Points(10), Points(10)});
    presentation.Save(file);
    const ZipArchive archive(file);
    // FindEntry gives an index, and 0 is a valid one, so the check is for 0 or more.
    EXPECT_GE(archive.FindEntry("ppt/slides/slide1.xml"), 0);

    // A target in a directory that does not exist fails with the archive's own exception type, and
    // the next check shows that Save does not create the directory.
    EXPECT_THROW(presentation.Save(dir.filePath("missing/deck.pptx")), E_ZipArchive);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"deck.pptx"}) << "no temporary file is left";
}

// LibreOffice as the reader: two slides over the gradient master, each picture's colour at
// its place. Slow (one conversion); skipped where LibreOffice is not installed.
TEST(PresentationWriter, LibreOfficeShowsTheSlidesAsWritten)
{
    if (!HasProgram("soffice"))
        GTEST_SKIP() << "soffice is not installed";
    // A machine without soffice skips the test, but one that has it and lacks the PDF tools fails,
    // so the checks are not dropped unnoticed.
    ASSERT_TRUE(HasProgram("pdfinfo") && HasProgram("pdftoppm")) << "poppler-utils are needed with soffice";
    QTemporaryDir dir;
    const QColor top(255, 255, 0);
    const QColor bottom(0, 128, 0);
    PresentationWriter presentation(Points(720), Points(540)); // 10 × 7.5 inches
    presentation.SetMasterBackgroundGradient(top, bottom, PresentationWriter::kGradientTopToBottom);
    // Covers x 650 to 700 and y 20 to 70, with its centre at (675, 45), where both pages are
    // sampled.
    presentation.AddMasterPicture(ColorEmf(QColor(128, 0, 128), QSize(48, 48)),
                                  EmuRect{Points(650), Points(20), Points(50), Points(50)});
    // Covers x 72 to 216 and y 72 to 144, so (144, 108) is its centre and (60, 108) lies 12 points
    // to the left of it.
    presentation.AddPicture(presentation.AddSlide(), ColorEmf(Qt::red, QSize(192, 96)),
                            EmuRect{Points(72), Points(72), Points(144), Points(72)});
    presentation.AddPicture(presentation.AddSlide(), ColorEmf(Qt::blue, QSize(96, 96), true),
                            EmuRect{Points(360), Points(216), Points(144), Points(144)});
    const QString deck = dir.filePath("deck.pptx");
    presentation.Save(deck);

    QString pdf;
    ASSERT_TRUE(ConvertToPdfWithLibreOffice(deck, dir.path(), pdf));
    const QString pdfInfo = PdfInfo(pdf);
    // The word boundary keeps a count such as 20 from matching.
    EXPECT_TRUE(pdfInfo.contains(QRegularExpression("Pages:\\s+2\\b"))) << pdfInfo.toStdString();
    EXPECT_TRUE(pdfInfo.contains(QRegularExpression("Page size:\\s+720 x 540 pts"))) << pdfInfo.toStdString();

    // At 72 dpi a pixel of the picture is a point of the slide.
    ASSERT_TRUE(RunProgram("pdftoppm", {"-r", "72", "-png", pdf, dir.filePath("page")}, 60000));
    // pdftoppm adds the page number to the name it was given, with a single digit for two pages.
    const QImage one(dir.filePath("page-1.png"));
    const QImage two(dir.filePath("page-2.png"));
    // A page that could not be loaded has the size 0 × 0 and stops the test here, before pixels
    // are read from it.
    ASSERT_EQ(one.size(), QSize(720, 540));
    ASSERT_EQ(two.size(), QSize(720, 540));
    // Accepts a difference of up to 24 in each channel, which leaves room for rounding and
    // smoothing in the rendering: 255 matches 231 but not 230.
    auto near = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 &&
               std::abs(a.blue() - b.blue()) <= 24;
    };
    auto expectColor = [&](const QImage &page, QPoint at, const QColor &expected, const char *what) {
        const QColor actual = page.pixelColor(at);
        EXPECT_TRUE(near(actual, expected)) << what << " at " << at.x() << "," << at.y() << ": "
                                            << actual.name().toStdString() << " instead of "
                                            << expected.name().toStdString();
    };
    // The master's gradient between its stops, from the top of the slide to the bottom.
    auto background = [&](int y) {
        // Adding 0.5 takes the middle of the pixel row. For y = 108, t is about 0.2009, which
        // gives red 203, green 229 and blue 0.
        const double t = (y + 0.5) / 540;
        return QColor(int(top.red() + (bottom.red() - top.red()) * t), int(top.green() + (bottom.green() - top.green()) * t),
                      int(top.blue() + (bottom.blue() - top.blue()) * t));
    };
    expectColor(one, {144, 108}, Qt::red, "the red picture");
    expectColor(one, {60, 108}, background(108), "the background left of the red picture");
    expectColor(one, {675, 45}, QColor(128, 0, 128), "the master's picture");
    expectColor(two, {432, 288}, Qt::blue, "the blue picture");
    // The circle has its centre at (432, 288) and a radius of 72. This point is about 96 away from
    // the centre, so it lies in the picture's frame but outside the circle, where the background
    // has to show through.
    expectColor(two, {364, 220}, background(220), "the background in the corner of the round picture");
    expectColor(two, {675, 45}, QColor(128, 0, 128), "the master's picture");
    expectColor(two, {360, 2}, background(2), "the gradient's first stop at the top");
    expectColor(two, {360, 537}, background(537), "the gradient's last stop at the bottom");
}
