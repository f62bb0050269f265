/*
 * Holds one picture at a time and loads, draws, compares and streams it. Setting a picture empties
 * the object through Clear and then fills the fields of one kind: m_image and m_bytes for pixel
 * pictures, m_metafile for a metafile. m_kind tells which fields count, and the other methods
 * branch on it. LoadFromFile goes by the first bytes of a file, LoadData by the class name that
 * SaveData wrote.
 */
#include "foundation/picture.h"

#include "foundation/picture_routines.h"
#include "platform/error.h"
#include "platform/imaging/jpeg_codec.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace {

// These names go into the stored data, and LoadData compares with the same spellings; changing one
// side alone makes saved pictures unreadable.
const char *KindClassName(TPicture::Kind kind)
{
    switch (kind) {
    case TPicture::Kind::Jpeg: return "TJPEGImage";
    case TPicture::Kind::Bitmap: return "TBitmap";
    case TPicture::Kind::Metafile: return "TMetafile";
    case TPicture::Kind::Icon: return "TIcon";
    case TPicture::Kind::None: break;
    }
    return "";
}

QByteArray BmpBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// An icon's images are at most 256 x 256 pixels; anything claiming more is not an icon.
constexpr qint64 kMaxIconPixels = qint64(1024) * 1024;

bool LooksLikeQPicture(const QByteArray &bytes)
{
    return bytes.startsWith("QPIC");
}

} // namespace

QSize TPicture::Size() const
{
    switch (m_kind) {
    case Kind::Jpeg:
    case Kind::Bitmap:
    case Kind::Icon: return m_image.size();
    case Kind::Metafile: return m_metafile.boundingRect().size();
    case Kind::None: break;
    }
    return {0, 0};
}

void TPicture::Clear()
{
    m_kind = Kind::None;
    m_bytes.clear();
    m_image = QImage();
    m_metafile = QPicture();
}

void TPicture::SetJpeg(const QByteArray &jpegBytes)
{
    // Decoding comes before Clear so that a failure leaves the old picture in place.
    QImage decoded = DecodeJpeg(jpegBytes);
    Clear();
    m_kind = Kind::Jpeg;
    m_bytes = jpegBytes;
    m_image = std::move(decoded);
}

void TPicture::SetBitmap(const QImage &image)
{
    Clear();
    // A null image therefore just empties the picture.
    if (image.isNull())
        return;
    m_kind = Kind::Bitmap;
    m_image = image;
    // Encoded at once, since SaveData and operator== work on the bytes and not on the pixels.
    m_bytes = BmpBytes(image);
}

void TPicture::SetMetafile(const QPicture &picture)
{
    Clear();
    if (picture.isNull())
        return;
    m_kind = Kind::Metafile;
    m_metafile = picture;
}

void TPicture::SetIcon(const QByteArray &icoBytes)
{
    QByteArray bytes = icoBytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ICO");
    // The size is asked for before the pixels are decoded, so an oversized claim is refused
    // without decoding it. The product is taken in 64 bits because two large sides could overflow
    // an int. 1024 x 1024 still passes, 1025 x 1024 does not.
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxIconPixels)
        throw Exception(QStringLiteral("Icon image is not valid"));
    const QImage image = reader.read();
    if (image.isNull())
        throw Exception(QStringLiteral("Icon image is not valid"));
    // Reached only after a successful decode, so a rejected icon leaves the old picture unchanged.
    Clear();
    m_kind = Kind::Icon;
    m_bytes = icoBytes;
    m_image = image;
}

void TPicture::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (LooksLikeJpeg(bytes)) {
        SetJpeg(bytes);
    } else if (bytes.startsWith("BM")) {
        const QImage image = QImage::fromData(bytes, "BMP");
        // Checked here because SetBitmap would take a null image as a request to empty the
        // picture.
        if (image.isNull())
            throw Exception(QStringLiteral("Bitmap image is not valid"));
        SetBitmap(image);
    } else if (LooksLikeQPicture(bytes)) {
        QPicture picture;
        picture.setData(bytes.constData(), uint(bytes.size()));
        SetMetafile(picture);
    } else {
        throw Exception(QStringLiteral("Unknown picture file format: %1").arg(fileName));
    }
}

QImage TPicture::ToImage() const
{
    // An empty picture gives a null image here.
    if (m_kind != Kind::Metafile)
        return m_image;
    const QRect bounds = m_metafile.boundingRect();
    QImage image(bounds.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, and a metafile need not paint its whole area.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Moves the drawing's corner to the image origin: bounds starting at (10, 20) are drawn at
    // (-10, -20), so nothing is cut off on the left or top.
    painter.drawPicture(-bounds.topLeft(), m_metafile);
    return image;
}

void TPicture::Draw(QPainter &painter, const QRect &target) const
{
    if (IsEmpty() || target.isEmpty())
        return;
    if (m_kind != Kind::Metafile) {
        painter.drawImage(target, m_image);
        return;
    }
    DrawPictureStretched(painter, m_metafile, target);
}

bool TPicture::operator==(const TPicture &other) const
{
    if (m_kind != other.m_kind)
        return false;
    // m_bytes is empty for a metafile, so comparing it would make any two metafiles equal.
    if (m_kind == Kind::Metafile)
        return QByteArray(m_metafile.data(), m_metafile.size()) ==
               QByteArray(other.m_metafile.data(), other.m_metafile.size());
    // Compares encoded bytes, so equal pixels from differently encoded files count as different.
    // Two empty pictures are equal.
    return m_bytes == other.m_bytes;
}

QByteArray TPicture::SaveData() const
{
    const QByteArray name(KindClassName(m_kind));
    QByteArray data;
    // For a bitmap this is 7, followed by the seven letters of "TBitmap", so the payload starts at
    // offset 8.
    data.append(char(name.size()));
    data.append(name);
    if (m_kind == Kind::Metafile)
        data.append(m_metafile.data(), m_metafile.size());
    else
        data.append(m_bytes);
    return data;
}

void TPicture::LoadData(const QByteArray &data)
{
    if (data.isEmpty())
        throw Exception(QStringLiteral("Picture data is empty"));
    // Read as unsigned, so a length byte above 127 does not turn negative.
    const int nameLength = uchar(data[0]);
    if (data.size() < 1 + nameLength)
        throw Exception(QStringLiteral("Picture data is truncated"));
    const QByteArray name = data.mid(1, nameLength);
    const QByteArray payload = data.mid(1 + nameLength);
    if (name == "TJPEGImage") {
        SetJpeg(payload);
    } else if (name == "TBitmap") {
        const QImage image = QImage::fromData(payload, "BMP");
        if (image.isNull())
            throw Exception(QStringLiteral("Bitmap image is not valid"));
        // Filled in directly, since SetBitmap would encode the image anew; this way the next save
        // returns the stored bytes unchanged.
        Clear();
        m_kind = Kind::Bitmap;
        m_image = image;
        m_bytes = payload;
    } else if (name == "TIcon") {
        SetIcon(payload);
    } else if (name == "TMetafile") {
        // Tested first because setData takes the bytes without reporting whether they are a
        // picture.
        if (!LooksLikeQPicture(payload))
            throw Exception(QStringLiteral("Metafile is not valid"));
        QPicture picture;
        picture.setData(payload.constData(), uint(payload.size()));
        SetMetafile(picture);
    } else {
        throw Exception(QStringLiteral("Unknown picture class \"%1\"").arg(QString::fromLatin1(name)));
    }
}

void TPicture::DefineProperties(TFiler &filer)
{
    // The last argument keeps an empty picture out of the stream. Its class name would be empty,
    // which LoadData rejects as unknown.
    filer.DefineBinaryProperty(
        QStringLiteral("Data"), [this](QIODevice &in) { LoadData(in.readAll()); },
        [this](QIODevice &out) { out.write(SaveData()); }, !IsEmpty());
}
