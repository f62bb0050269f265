#pragma once

// The fill of a page, a container or a text box: a solid colour, a gradient in one of four
// directions, a picture stretched or centred, or nothing.
//
// Component stream: the published properties ImagePlace, Style, Image, SolidColor,
// ImageFileName, then the extra "ColorGrad": a stream integer 2 (version) and the 12 bytes of
// the gradient record as one binary value (start colour, end colour as little-endian Int32,
// direction byte, three zero bytes).

#include "foundation/int_persistent.h"
#include "foundation/picture.h"
#include "foundation/shared_types.h"

#include <functional>

class QPainter;

// Direction byte: 0 start colour at the bottom edge running up, 1 start at the top running
// down, 2 start at the right edge running left, 3 start at the left running right.
struct TGradientRecord
{
    TColor startColor = 0;
    TColor endColor = 0;
    uint8_t direction = 0;
    bool operator==(const TGradientRecord &) const = default;
};

class tBackround : public tIntPersistent
{
public:
    // Shows the background editor with a copy and returns whether the user chose OK. The
    // windows install it at start-up; without one, Edit changes nothing.
    using TEditor = std::function<bool(tBackround &copy)>;
    static void SetEditor(TEditor editor);

    void Assign(const tBackround &source);
    // Only from a tBackround; any other source raises "invalid assign to tslidebackround".
    void Assign(const tIntPersistent &source) override;

    // Solid white; gradient from red to yellow, direction 0.
    void SetDefaults();

    tImagePlace ImagePlace = ip_stretch;
    tBackroundType Style = br_image;
    TColor SolidColor = 0;
    TGradientRecord Gradient;

    const TPicture &Image() const { return m_image; }
    void SetImage(const TPicture &picture) { m_image = picture; }
    const QString &ImageFileName() const { return m_imageFileName; }
    // Loads the picture from the file first; a failure raises and leaves name and picture.
    void SetImageFileName(const QString &fileName);

    // Runs the installed editor on a copy; on OK the copy is assigned back.
    bool Edit();

    // Fills rect (right and bottom exclusive) at the zoom in percent; the painter's pen and
    // brush are restored afterwards.
    void Draw(QPainter &painter, const TRect &rect, int zoomPercent) const;

    bool operator==(const tBackround &other) const;

    QString ClassName() const override { return QStringLiteral("tBackround"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;
    void DefineProperties(TFiler &filer) override;

private:
    void DrawSolid(QPainter &painter, const TRect &rect) const;
    void DrawGradient(QPainter &painter, const TRect &rect) const;
    void DrawImage(QPainter &painter, const TRect &rect, int zoomPercent) const;

    TPicture m_image;
    QString m_imageFileName;
};
