#pragma once

// A picture of any kind the program keeps (backgrounds, picture objects): a JPEG picture, a
// bitmap, an icon or a metafile (QPicture). A JPEG, bitmap or icon keeps the bytes it was read
// from, so saving it again loses nothing.
//
// Stream form (the binary extra "Data", written only for a picture that is not empty): a
// length byte and the class name of the picture kind ("TJPEGImage", "TBitmap", "TIcon",
// "TMetafile"), then the kind's own bytes: the JPEG file, a BMP file, the ICO file, or
// QPicture's data.

#include "foundation/shared_types.h"
#include "platform/streaming/persistent.h"

#include <QByteArray>
#include <QImage>
#include <QPicture>
#include <QSize>

class QPainter;

class TPicture : public IStreamPersistent
{
public:
    enum class Kind : uint8_t { None, Jpeg, Bitmap, Metafile, Icon };

    Kind GetKind() const { return m_kind; }
    bool IsEmpty() const { return m_kind == Kind::None; }
    // Size in pixels; 0 x 0 when empty.
    QSize Size() const;
    int Width() const { return Size().width(); }
    int Height() const { return Size().height(); }

    void Clear();
    // Raises EJpegError for bytes that are not a complete JPEG picture.
    void SetJpeg(const QByteArray &jpegBytes);
    void SetBitmap(const QImage &image);
    void SetMetafile(const QPicture &picture);
    // The bytes of an ICO file, kept as they are; raises Exception for bytes that do not
    // decode as an icon.
    void SetIcon(const QByteArray &icoBytes);
    // Reads a JPEG, BMP or QPicture file, recognised by its first bytes. Raises Exception
    // when the file cannot be read or is of another kind; the picture is then unchanged.
    void LoadFromFile(const QString &fileName);

    // The picture as pixels (a metafile is played into an image of its size).
    QImage ToImage() const;
    const QByteArray &JpegBytes() const { return m_bytes; } // for Kind::Jpeg
    // The bytes kept for a JPEG, bitmap (BMP) or icon (ICO); empty for a metafile.
    const QByteArray &FileBytes() const { return m_bytes; }
    const QPicture &Metafile() const { return m_metafile; }

    // Draws the picture scaled into target.
    void Draw(QPainter &painter, const QRect &target) const;

    bool operator==(const TPicture &other) const;

    QString ClassName() const override { return QStringLiteral("TPicture"); }
    void DefineProperties(TFiler &filer) override;

    // The bytes of the "Data" extra, and back (raises on an unknown kind or damaged data).
    QByteArray SaveData() const;
    void LoadData(const QByteArray &data);

private:
    Kind m_kind = Kind::None;
    QByteArray m_bytes; // JPEG, BMP or ICO file bytes
    QImage m_image;     // decoded JPEG, bitmap or icon
    QPicture m_metafile;
};
