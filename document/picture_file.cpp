/*
 * Reads a picture file under a size limit and decodes its bytes into a TPicture according to the
 * extension. LoadPictureFileInto passes the bytes from ReadPictureFileBytes to DecodePictureBytes,
 * which picks the JPEG, bitmap, icon or metafile route. The metafile route runs a separate program
 * that answers with SVG, and the SVG is then painted into a QPicture. The bytes, the SVG and the
 * decoded picture reach the caller's variables only on success. The program's path and time limit
 * are process-wide settings.
 */
#include "document/picture_file.h"

#include "foundation/picture.h"
#include "platform/error.h"
#include "platform/imaging/jpeg_codec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace
{
// QImageReader's allocation limit while a bitmap is decoded, in MiB.
constexpr int kAllocationLimitMB = 256;

QString &ConverterPath()
{
    static QString path;
    return path;
}

int &ConverterMilliseconds()
{
    static int milliseconds = kMetafileConverterMilliseconds;
    return milliseconds;
}

// The allocation limit is one setting for all image readers in the process, so the destructor
// restores the earlier value, on the early returns of DecodeBitmap too.
class ScopedAllocationLimit
{
public:
    explicit ScopedAllocationLimit(int mb) : m_previous(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(mb);
    }
    ~ScopedAllocationLimit() { QImageReader::setAllocationLimit(m_previous); }
    ScopedAllocationLimit(const ScopedAllocationLimit &) = delete;
    ScopedAllocationLimit &operator=(const ScopedAllocationLimit &) = delete;

private:
    int m_previous;
};

// A bitmap of that format, its size checked before it is decoded.
QImage DecodeBitmap(const QByteArray &bytes, const char *format)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // At four bytes a pixel, the largest size accepted below, 2^26 pixels, needs exactly these 256
    // MiB.
    ScopedAllocationLimit limit(kAllocationLimitMB);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    // The product is taken in 64 bits because two large int sides could overflow. 8192 by 8192
    // just passes, 8192 by 8193 is refused.
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    QImage image = reader.read();
    if (image.isNull() || image.size() != size)
        return {};
    return image;
}

// Only an EMF passes a frame from its header. A WMF, or an EMF whose header gives none, passes an
// empty size, and SvgToPicture then takes the size from the SVG.
bool DecodeMetafile(const QByteArray &bytes, const QString &kind, TPicture &picture)
{
    QByteArray svg;
    if (!ConvertMetafileToSvg(bytes, kind, svg))
        return false;
    QPicture drawing;
    if (!SvgToPicture(svg, drawing, kind == QLatin1String("emf") ? EmfFrameSize(bytes) : QSize()))
        return false;
    picture.SetMetafile(drawing);
    return !picture.IsEmpty();
}
} // namespace

bool ReadPictureFileBytes(const QString &fileName, QByteArray &bytes, QString &reason)
{
    const QFileInfo info(fileName);
    if (!info.exists()) {
        reason = QStringLiteral("the file does not exist");
        return false;
    }
    if (!info.isFile()) {
        reason = QStringLiteral("it is not a regular file");
        return false;
    }
    if (info.size() > kMaxPictureFileBytes) {
        reason = QStringLiteral("it is larger than %1 MiB").arg(kMaxPictureFileBytes / (1024 * 1024));
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return false;
    }
    // The file may have grown since it was looked at: never read past the limit.
    QByteArray read = file.read(kMaxPictureFileBytes + 1);
    // A failed read can look like a short or empty file, so the error state is asked before the
    // bytes are accepted. A file that is truly empty passes and is left to the decoder.
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return false;
    }
    if (read.size() > kMaxPictureFileBytes) {
        reason = QStringLiteral("it is larger than %1 MiB").arg(kMaxPictureFileBytes / (1024 * 1024));
        return false;
    }
    bytes = std::move(read);
    return true;
}

bool IsPictureExtension(const QString &extension)
{
    static const QStringList known{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"),
                                   QStringLiteral("png"), QStringLiteral("ico"),  QStringLiteral("emf"),
                                   QStringLiteral("wmf")};
    return known.contains(extension.toLower());
}

// The JPEG, icon and metafile routes fill a local picture first, so an Exception thrown halfway
// leaves the caller's picture as it was. An Exception becomes false here; other exception types
// pass through.
bool DecodePictureBytes(const QByteArray &bytes, const QString &extension, TPicture &picture)
{
    const QString kind = extension.toLower();
    try {
        if (kind == QLatin1String("jpg") || kind == QLatin1String("jpeg")) {
            TPicture decoded;
            decoded.SetJpeg(bytes);
            picture = decoded;
            return true;
        }
        if (kind == QLatin1String("bmp") || kind == QLatin1String("png")) {
            const QImage image = DecodeBitmap(bytes, kind == QLatin1String("bmp") ? "BMP" : "PNG");
            if (image.isNull())
                return false;
            picture.SetBitmap(image);
            return true;
        }
        if (kind == QLatin1String("ico")) {
            TPicture decoded;
            decoded.SetIcon(bytes);
            picture = decoded;
            return true;
        }
        if (kind == QLatin1String("emf") || kind == QLatin1String("wmf")) {
            TPicture decoded;
            if (!DecodeMetafile(bytes, kind, decoded))
                return false;
            picture = decoded;
            return true;
        }
    } catch (const Exception &) {
        return false;
    }
    return false;
}

bool LoadPictureFileInto(const QString &fileName, TPicture &picture, QString &reason)
{
    reason.clear();
    QByteArray bytes;
    if (!ReadPictureFileBytes(fileName, bytes, reason))
        return false;
    return DecodePictureBytes(bytes, QFileInfo(fileName).suffix(), picture);
}

// ---- the converter ---------------------------------------------------------------------------

void SetMetafileConverterProgram(const QString &path)
{
    ConverterPath() = path;
}

void SetMetafileConverterMilliseconds(int milliseconds)
{
    ConverterMilliseconds() = milliseconds > 0 ? milliseconds : kMetafileConverterMilliseconds;
}

QString MetafileConverterProgram()
{
    if (!ConverterPath().isEmpty())
        return ConverterPath();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("cq_metafile_svg"));
}

bool ConvertMetafileToSvg(const QByteArray &bytes, const QString &kind, QByteArray &svg)
{
    if (bytes.isEmpty() || bytes.size() > kMaxMetafileInputBytes)
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(MetafileConverterProgram(), {kind});
    if (!process.waitForStarted(ConverterMilliseconds()))
        return false;
    // The time limit starts anew once the program runs, so with the default 10000 ms a call can
    // wait that long for the start and again for the answer.
    const QDeadlineTimer deadline(ConverterMilliseconds());
    qint64 written = 0;
    QByteArray answer;
    bool failed = false;
    // Feed the input and drain the output together, so that neither side blocks the other.
    while (!failed) {
        if (written < bytes.size()) {
            const qint64 now = process.write(bytes.constData() + written, bytes.size() - written);
            if (now < 0) {
                failed = true;
                break;
            }
            written += now;
            // Closing the channel gives the program its end of input once the buffered bytes are
            // out; without it, a program reading to the end would wait until the deadline.
            if (written == bytes.size())
                process.closeWriteChannel();
        }
        if (process.state() == QProcess::NotRunning)
            break;
        if (deadline.hasExpired()) {
            failed = true;
            break;
        }
        // Waits are cut to 50 ms at most so that the exit, the deadline and the output size are
        // checked again soon; with 20 ms left the wait is 20 ms.
        const int wait = int(qMin<qint64>(deadline.remainingTime(), 50));
        if (written < bytes.size())
            process.waitForBytesWritten(wait);
        else
            process.waitForReadyRead(wait);
        answer += process.readAllStandardOutput();
        if (answer.size() > kMaxMetafileSvgBytes)
            failed = true;
    }
    if (failed) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    process.waitForFinished(int(qMax<qint64>(deadline.remainingTime(), 0)));
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    // Output can arrive between the last read in the loop and the exit, so it is collected here
    // and the size is checked once more.
    answer += process.readAllStandardOutput();
    if (answer.size() > kMaxMetafileSvgBytes)
        return false;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || answer.isEmpty())
        return false;
    svg = std::move(answer);
    return true;
}

QSize EmfFrameSize(const QByteArray &bytes)
{
    // EMR_HEADER: type 1, size, rclBounds, rclFrame (hundredths of a millimetre), " EMF".
    if (bytes.size() < 88)
        return {};
    const auto int32At = [&bytes](int offset) {
        qint32 value = 0;
        memcpy(&value, bytes.constData() + offset, 4);
        return qFromLittleEndian(value);
    };
    if (int32At(0) != 1 || quint32(int32At(40)) != 0x464D4520u)
        return {};
    // The frame's left, top, right and bottom stand at offsets 24, 28, 32 and 36. The subtraction
    // is done in 64 bits because the span of two 32-bit edges may not fit in 32.
    const qint64 width = qint64(int32At(32)) - int32At(24);
    const qint64 height = qint64(int32At(36)) - int32At(28);
    if (width <= 0 || height <= 0)
        return {};
    // 2540 hundredths of a millimetre make one inch, so a frame of 21000 by 29700 becomes 794 by
    // 1123 pixels. A frame that rounds to 0 pixels is refused below.
    const auto pixels = [](qint64 hundredths) { return qint64(std::llround(hundredths / 2540.0 * 96.0)); };
    const qint64 w = pixels(width), h = pixels(height);
    if (w < 1 || h < 1 || w * h > kMaxPicturePixels)
        return {};
    return QSize(int(w), int(h));
}

bool SvgToPicture(const QByteArray &svg, QPicture &picture, QSize size)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return false;
    if (size.isEmpty())
        size = renderer.defaultSize();
    if (size.isEmpty())
        size = renderer.viewBox().size();
    if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return false;
    QPicture drawing;
    {
        // The painter lives in its own block because its destructor ends the recording, which must
        // be complete before the frame is set and the drawing is copied.
        QPainter painter(&drawing);
        renderer.render(&painter, QRectF(0, 0, size.width(), size.height()));
    }
    // The frame is the drawing's size, whatever it left blank at its edges.
    drawing.setBoundingRect(QRect(QPoint(0, 0), size));
    picture = drawing;
    return true;
}
