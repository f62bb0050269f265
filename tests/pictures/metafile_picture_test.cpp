// Metafile pictures: an enhanced metafile written by the program's own EMF device comes back
// through the converter program as the drawing it was, embedded as a QPicture; converters
// that crash, hang or fail give the unrecognised-format message and the program goes on.

#include "app/wmf_svg.h"
#include "document/picture_file.h"
#include "foundation/picture.h"
#include "pageobjects/image_core_form.h"
#include "platform/imaging/emf_paint_device.h"
#include "platform/imaging/wmf_writer.h"
#include "support/image_compare.h"
#include "support/recording_notifier.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// The one source of the drawing for the metafiles and for the expected image, so a change here
// reaches both sides of each comparison. The shapes stay within 120 by 80.
void DrawShapes(QPainter &painter)
{
    painter.fillRect(QRect(0, 0, 120, 80), Qt::white);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 30, 30));
    painter.drawRect(QRect(10, 10, 50, 30));
    painter.setBrush(QColor(30, 30, 200));
    painter.drawEllipse(QRect(60, 30, 50, 40));
    painter.setPen(QPen(QColor(0, 140, 0), 3));
    painter.drawLine(5, 75, 115, 45);
}

QByteArray ShapesAsEmf()
{
    EmfPaintDevice device(QSize(120, 80));
    {
        // The inner block ends the painter before Finish collects the bytes. The check after it
        // fails with the name of the operation if the device could not keep the drawing as
        // vectors.
        QPainter painter(&device);
        DrawShapes(painter);
    }
    EXPECT_TRUE(device.IsVector()) << device.UnsupportedOperation().toStdString();
    return device.Finish();
}

// Drawn directly, with the same format, white ground and antialiasing as in Played, so a
// difference comes from the conversion and not from the setup.
QImage Expected()
{
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawShapes(painter);
    return image;
}

QImage Played(const TPicture &picture, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    picture.Draw(painter, QRect(QPoint(0, 0), size));
    return image;
}

class MetafilePicture : public ::testing::Test
{
protected:
    MetafilePicture() { SetMetafileConverterProgram(QStringLiteral(CQ_METAFILE_SVG)); }
    // The converter's path and time limit are settings outside the fixture, so they are reset here
    // or a short limit or a failing script would carry over into the next test.
    ~MetafilePicture() override
    {
        SetMetafileConverterProgram(QString());
        SetMetafileConverterMilliseconds(0);
    }
    QString Write(const QString &name, const QByteArray &bytes, bool executable = false)
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closed before a script is run, because Linux refuses to execute a file that is still
        // open for writing.
        file.close();
        if (executable)
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    QTemporaryDir folder;
    RecordingNotifier notifier;
};

TEST_F(MetafilePicture, AnEnhancedMetafileShowsItsDrawingAndIsEmbeddedAsAPicture)
{
    // The extension is in capitals on purpose: the kind of file must be recognised regardless of
    // case.
    const QString path = Write(QStringLiteral("shapes.EMF"), ShapesAsEmf());
    TImageCoreForm object;
    ASSERT_TRUE(object.LoadPictureFile(path)) << notifier.Texts().join('\n').toStdString();
    EXPECT_EQ(object.Picture().GetKind(), TPicture::Kind::Metafile);
    EXPECT_EQ(object.PictureSize(), (TPoint{120, 80}));
    EXPECT_TRUE(MatchesWithinRenderingTolerance(Played(object.Picture(), QSize(120, 80)), Expected(),
                                                QStringLiteral("emf_picture")));

    // Embedded, it comes back without its file or the converter.
    QByteArray stored;
    {
        QBuffer buffer(&stored);
        buffer.open(QIODevice::WriteOnly);
        object.SaveToStream(buffer);
    }
    ASSERT_TRUE(QFile::remove(path));
    // With the file deleted and no converter to start, the picture can only come from the stored
    // bytes.
    SetMetafileConverterProgram(QStringLiteral("/nonexistent/converter"));
    TImageCoreForm read;
    QBuffer buffer(&stored);
    buffer.open(QIODevice::ReadOnly);
    read.BeginLoading();
    read.LoadFromStream(buffer);
    read.EndLoading(false);
    EXPECT_TRUE(read.Picture() == object.Picture());
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST_F(MetafilePicture, APlainMetafileShowsItsDrawing)
{
    QPicture drawing;
    {
        QPainter painter(&drawing);
        DrawShapes(painter);
    }
    const QString path = Write(QStringLiteral("shapes.wmf"), EncodePictureAsWmf(drawing, QSize(120, 80)));
    TImageCoreForm object;
    ASSERT_TRUE(object.LoadPictureFile(path)) << notifier.Texts().join('\n').toStdString();
    EXPECT_EQ(object.Picture().GetKind(), TPicture::Kind::Metafile);
    EXPECT_EQ(object.PictureSize(), (TPoint{120, 80}));
    EXPECT_TRUE(MatchesWithinRenderingTolerance(Played(object.Picture(), QSize(120, 80)), Expected(),
                                                QStringLiteral("wmf_picture")));
}

TEST_F(MetafilePicture, ThePlainMetafileReaderStaysInsideDamagedFiles)
{
    QPicture drawing;
    {
        QPainter painter(&drawing);
        DrawShapes(painter);
        // Text is added to the shapes so that the reader's handling of text is damaged as well.
        painter.drawText(10, 60, QStringLiteral("text"));
    }
    const QByteArray wmf = EncodePictureAsWmf(drawing, QSize(120, 80));
    std::string svg;
    // The reader is called inside the test process, not through the converter program, so a crash
    // in it would end the test run. The undamaged file must convert first, or the damaged ones
    // would prove little.
    ASSERT_TRUE(WmfToSvg(std::vector<char>(wmf.begin(), wmf.end()), svg));
    EXPECT_NE(svg.find("<ellipse"), std::string::npos);
    EXPECT_NE(svg.find(">text</text>"), std::string::npos);
    // Every cut, and bytes changed throughout: an answer or a refusal, never a read outside.
    for (qsizetype length = 0; length < wmf.size(); length += 3) {
        // Starts with an empty input and grows by three bytes. The result is ignored, as a cut
        // file may be either converted or refused.
        const QByteArray cut = wmf.left(length);
        WmfToSvg(std::vector<char>(cut.begin(), cut.end()), svg);
    }
    // A fixed seed gives the same damage on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = wmf;
        for (int k = 0; k < 4; ++k) {
            seed = seed * 1664525u + 1013904223u;
            // The remainder picks a position inside the file, and the top eight bits of the same
            // number become the new byte.
            damaged[qsizetype(seed % uint32_t(damaged.size()))] = char(seed >> 24);
        }
        WmfToSvg(std::vector<char>(damaged.begin(), damaged.end()), svg);
    }
}

TEST_F(MetafilePicture, AFailingCrashingOrLateConverterGivesTheMessageAndTheProgramGoesOn)
{
    const QString emf = Write(QStringLiteral("shapes.emf"), ShapesAsEmf());
    // Sixty bytes end inside the header record, which takes at least 88 in an enhanced metafile.
    const QString damaged = Write(QStringLiteral("damaged.emf"), ShapesAsEmf().left(60));
    const QString wmf = Write(QStringLiteral("plain.wmf"), QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(40, '\0'));
    // The shell sends the signal to itself, so the program sees its converter end by a crash and
    // not by an exit code.
    const QString crash = Write(QStringLiteral("crash.sh"), "#!/bin/sh\nkill -SEGV $$\n", true);
    // With exec the sleep replaces the shell, so stopping the converter stops the sleep too and
    // leaves no child running.
    const QString hang = Write(QStringLiteral("hang.sh"), "#!/bin/sh\nexec sleep 30\n", true);
    // Reads all of its input before answering, so what fails is the unfinished tag and not the
    // writing of the metafile.
    const QString garbage = Write(QStringLiteral("garbage.sh"), "#!/bin/sh\ncat >/dev/null\necho '<svg'\n", true);
    // The limit is far below the 30 seconds of the hanging script, and the 5 seconds checked below
    // leave room for a slow machine.
    SetMetafileConverterMilliseconds(1500);
    const struct
    {
        const char *what;
        QString converter;
        QString file;
    } cases[] = {
        {"damaged file", QStringLiteral(CQ_METAFILE_SVG), damaged},
        {"plain metafile of a header only", QStringLiteral(CQ_METAFILE_SVG), wmf},
        {"crash", crash, emf},
        {"hang", hang, emf},
        {"not SVG", garbage, emf},
        {"no converter", QStringLiteral("/nonexistent/converter"), emf},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetMetafileConverterProgram(c.converter);
        notifier.messages.clear();
        TImageCoreForm object;
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(object.LoadPictureFile(c.file));
        EXPECT_LT(timer.elapsed(), 5000);
        // Each cause gives the same single message with the file's name, so the user is not told
        // which way the converter failed.
        EXPECT_EQ(notifier.Texts(), QStringList{QStringLiteral("Cannot load ") + c.file +
                                                QStringLiteral(" because it is an unrecognized graphic format")});
        EXPECT_TRUE(object.Picture().IsEmpty());
    }
}

TEST_F(MetafilePicture, TooLargeInputIsNotHandedToTheConverter)
{
    QByteArray svg;
    // One byte over the limit is enough for a refusal, and so is an empty input.
    EXPECT_FALSE(ConvertMetafileToSvg(QByteArray(kMaxMetafileInputBytes + 1, '\0'), QStringLiteral("emf"), svg));
    EXPECT_FALSE(ConvertMetafileToSvg(QByteArray(), QStringLiteral("emf"), svg));
    QPicture picture;
    // Well-formed SVG with neither a size nor a drawing is refused in the same way as text that is
    // no SVG.
    EXPECT_FALSE(SvgToPicture("<svg xmlns='http://www.w3.org/2000/svg'/>", picture));
    EXPECT_FALSE(SvgToPicture("not svg", picture));
}
} // namespace
