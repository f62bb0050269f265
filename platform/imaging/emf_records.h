#pragma once

// The record level of the enhanced-metafile writer: builds an ".emf" file in memory, one
// record at a time, through libuemf. Knows nothing of QPainter; the paint engine
// (emf_paint_engine.h) decides what to write.
//
// Every coordinate is in device units of the metafile's reference device, which has
// kEmfUnitsPerPixel units per pixel of the picture: a picture's coordinates are fractional
// (lines on half pixels, antialiased edges), and whole pixels would move every edge by up to
// half a pixel. The header maps the units back to the picture's size, so a reader shows the
// picture at its own size.

#include <QByteArray>
#include <QPainterPath>
#include <QPolygon>
#include <QRect>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QImage;

constexpr int kEmfUnitsPerPixel = 20;

class EmfRecordWriter
{
public:
    // A geometric pen, solid: dashes are written as the segments they draw.
    struct Pen {
        QRgb color = 0;
        int width = 0; // units; 0 draws one device unit
        Qt::PenCapStyle cap = Qt::SquareCap;
        Qt::PenJoinStyle join = Qt::BevelJoin;
        bool operator==(const Pen &) const = default;
    };
    struct Font {
        QString family;
        int height = 0;     // em height in units
        int weight = 400;   // 100 thin … 900 black
        bool italic = false;
        int escapement = 0; // baseline angle, tenths of a degree counter-clockwise on the page
        bool operator==(const Font &) const = default;
    };
    enum class PathAction { Fill, Stroke, StrokeAndFill };

    // The header of a picture of frameSize pixels at the resolution (dots per inch).
    EmfRecordWriter(const QSize &frameSize, int dpiX, int dpiY);
    virtual ~EmfRecordWriter() = default;

    // False once a record could not be made (libuemf refused its values or ran out of
    // memory); the metafile is then unusable.
    virtual bool IsValid() const { return !m_failed; }

    // No pen or no brush when empty. Objects are written only when they change.
    virtual void SelectPen(const std::optional<Pen> &pen);
    virtual void SelectBrush(const std::optional<QRgb> &color);
    virtual void SetFillRule(Qt::FillRule rule);
    // The limit in GDI's terms: miter length over pen width.
    virtual void SetMiterLimit(int limit);

    virtual void Polyline(const QPolygon &points);
    virtual void PolyPolyline(const std::vector<QPolygon> &lines);
    virtual void Polygon(const QPolygon &points);
    // Boxes by position and size: the shape runs from x to x + width.
    virtual void Rectangle(const QRect &box);
    virtual void Ellipse(const QRect &box);
    // The path's points are rounded to whole units.
    virtual void Path(const QPainterPath &path, PathAction action);

    // Clipping replaces the previous clip; ResetClip draws everywhere again.
    virtual void ClipTo(const QPainterPath &path);
    virtual void ResetClip();

    // Text on the baseline from reference; dx holds each UTF-16 unit's advance in units.
    virtual void Text(const QPoint &reference, const QString &text, const std::vector<int32_t> &dx, const Font &font,
                      QRgb color);

    // The image stretched into target: opaque images as a 24-bit DIB, others as a 32-bit
    // DIB blended by its own alpha.
    virtual void Image(const QRect &target, const QImage &image);

    // The complete file (header counts filled in, end record appended). Write nothing after.
    virtual QByteArray Finish();

protected:
    // For writers of other metafile forms that take the same drawing calls: no header.
    struct TNoHeader
    {
    };
    explicit EmfRecordWriter(TNoHeader) {}

private:
    // Takes a record made by libuemf (malloc'ed, freed here).
    void Append(char *record);
    void AppendPathBody(const QPainterPath &path);
    // Creates an object in the kind's free slot, selects it and deletes the one it replaces.
    void ReplaceObject(int kind, const std::function<char *(uint32_t slot)> &create);
    void SelectStock(int kind, uint32_t stockObject);

    QByteArray m_bytes;
    uint32_t m_records = 0;
    bool m_failed = false;
    // Two handle slots per object kind (pen, brush, font), used in turn, so that the object
    // in use is never deleted; 0 when the kind's current object is a stock object.
    uint32_t m_current[3] = {0, 0, 0};
    std::optional<std::optional<Pen>> m_pen;
    std::optional<std::optional<QRgb>> m_brush;
    std::optional<Font> m_font;
    std::optional<QRgb> m_textColor;
    Qt::FillRule m_fillRule = Qt::OddEvenFill;
    int m_miterLimit = 10;
};
