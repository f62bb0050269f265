// Fuzz target of the picture files a picture object reads: the first byte chooses the kind
// (by the extension it would have), the rest are the file's bytes, decoded by every loader
// that runs in the program itself: JPEG, BMP, PNG and ICO through their readers under their
// limits, the "Data" form of a stored picture, the enhanced metafile's header, the plain
// metafile reader of the converter program (our own) and the SVG step that turns a
// converter's answer into a picture. libemf2svg itself runs only in the converter and is not
// reached here. A decoded picture is drawn and written
// again. Exceptions of the program's own tree are expected; anything else, any sanitizer
// report and any input that runs for long is a finding.
//
// Seeds: CQ_FUZZ_WRITE_SEEDS=<folder> ./fuzz_picture_load writes one small picture of each
// kind into the folder and exits.

#include "app/wmf_svg.h"
#include "document/picture_file.h"
#include "foundation/picture.h"
#include "fuzz/support/app_leak_suppressions.h"
#include "fuzz/support/fuzz_entry.h"
#include "platform/error.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/wmf_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char *const kKinds[] = {"jpg", "bmp", "png", "ico", "data", "emf", "svg", "wmf"};
constexpr int kKindCount = int(sizeof kKinds / sizeof kKinds[0]);

void Use(const TPicture &picture)
{
    if (picture.IsEmpty())
        return;
    QImage target(64, 48, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter painter(&target);
    picture.Draw(painter, QRect(0, 0, 64, 48));
    painter.end();
    TPicture again;
    again.LoadData(picture.SaveData());
}

void Decode(int kind, const QByteArray &bytes)
{
    TPicture picture;
    const QString name = QString::fromLatin1(kKinds[kind]);
    if (name == QLatin1String("data")) {
        picture.LoadData(bytes);
    } else if (name == QLatin1String("emf")) {
        const QSize frame = EmfFrameSize(bytes);
        (void)frame;
        return;
    } else if (name == QLatin1String("wmf")) {
        // The converter program's reader, run here in the process.
        std::string svg;
        if (!WmfToSvg(std::vector<char>(bytes.begin(), bytes.end()), svg))
            return;
        QPicture drawing;
        if (SvgToPicture(QByteArray::fromStdString(svg), drawing))
            picture.SetMetafile(drawing);
    } else if (name == QLatin1String("svg")) {
        QPicture drawing;
        if (SvgToPicture(bytes, drawing, QSize(64, 48)))
            picture.SetMetafile(drawing);
    } else if (!DecodePictureBytes(bytes, name, picture)) {
        return;
    }
    Use(picture);
}

void WriteSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const auto encoded = [&image](const char *format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    };
    TPicture bitmap;
    bitmap.SetBitmap(image);
    QPicture drawing;
    {
        QPainter painter(&drawing);
        painter.setBrush(Qt::red);
        painter.drawRect(1, 1, 8, 6);
        painter.drawText(2, 9, QStringLiteral("w"));
    }
    const QByteArray seeds[] = {EncodeJpeg(image), encoded("BMP"), encoded("PNG"), encoded("ICO"), bitmap.SaveData(),
                                QByteArray(88, '\0'),
                                "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='5' "
                                "height='5'/></svg>",
                                EncodePictureAsWmf(drawing, QSize(10, 10))};
    for (int kind = 0; kind < kKindCount; ++kind) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(kKinds[kind])));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(1, char(kind)) + seeds[kind]);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PrepareFuzzTarget(WriteSeeds, [] {
        FuzzApplication("fuzz_picture_load");
        // No metafile converter is started from here.
        SetMetafileConverterProgram(QStringLiteral("/nonexistent/cq_metafile_svg"));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        Decode(data[0] % kKindCount, bytes);
    } catch (const Exception &) {
    }
    return 0;
}
