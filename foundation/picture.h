#pragma once

// A picture of any kind the program keeps (backgrounds, picture objects): a JPEG picture, a
// bitmap or a metafile (QPicture). A JPEG or bitmap keeps the bytes it was read from, so
// saving it again loses nothing.
//
// Stream form (the binary extra "Data", written only for a picture that is not empty): a
// length byte and the class name of the picture kind ("TJPEGImage", "TBitmap", "TMetafile"),
// then the kind's own bytes: the JPEG file, a BMP file, or QPicture's data.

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
    enum class Kind : uint8_t { None, Jpeg, Bitmap, Metafile };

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
    // Reads a JPEG, BMP or QPicture file, recognised by its first bytes. Raises Exception
    // when the file cannot be read or is of another kind; the picture is then unchanged.
    void LoadFromFile(const QString &fileName);

    // The picture as pixels (a metafile is played into an image of its size).
    QImage ToImage() const;
    const QByteArray &JpegBytes() const { return m_bytes; } // for Kind::Jpeg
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
    QByteArray m_bytes; // JPEG or BMP file bytes
    QImage m_image;     // decoded JPEG or bitmap
    QPicture m_metafile;
};
