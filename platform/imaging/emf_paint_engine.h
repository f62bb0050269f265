#pragma once

// The paint engine behind EmfPaintDevice: follows QPainter's state (pen, brush, transform,
// clip) and turns each drawing call into metafile records in device units. The engine
// claims every paint-engine feature, so that QPainter hands it gradients, transforms and
// translucency as they are instead of emulating them through bitmaps; it then decides
// itself what a metafile can hold.

#include "platform/imaging/emf_records.h"

#include <QBrush>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <optional>

class EmfPaintEngine : public QPaintEngine
{
public:
    explicit EmfPaintEngine(EmfRecordWriter &writer);

    bool IsVector() const { return m_unsupported.isEmpty() && m_writer.IsValid(); }
    const QString &UnsupportedOperation() const { return m_unsupported; }

    bool begin(QPaintDevice *device) override;
    bool end() override;
    void updateState(const QPaintEngineState &state) override;
    Type type() const override { return Type(User + 11); }

    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override;
    void drawRects(const QRectF *rects, int rectCount) override;
    void drawLines(const QLineF *lines, int lineCount) override;
    void drawEllipse(const QRectF &rect) override;
    void drawPoints(const QPointF *points, int pointCount) override;
    void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override;
    void drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF &point, const QTextItem &textItem) override;

    // Unhide the overloads taking integer geometry, which call the ones above.
    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;

private:
    // The pen as the metafile draws it: visible or not, its pen, and its dash pattern in
    // units (empty for a solid line).
    struct Stroke {
        std::optional<EmfRecordWriter::Pen> pen;
        QList<qreal> dashes;
        int miterLimit = 4;
    };

    // False when nothing more is to be written (an earlier or this operation cannot be
    // expressed). Writes a pending clip change.
    bool StartDrawing();
    void Unsupported(const QString &what);
    bool IsAxisAligned() const;
    QTransform ToDevice() const;
    std::optional<Stroke> PenStroke();
    // The brush as the metafile fills: not ok when it cannot be expressed, else a solid
    // colour or none.
    struct Fill {
        bool ok = true;
        std::optional<QRgb> color;
    };
    Fill BrushFill();
    std::optional<QRgb> OpaqueColor(const QColor &color, const char *what);
    bool InRange(const QRectF &deviceBounds);

    // Shapes in device units; closed figures repeat their first point for the dashes.
    void DrawFigures(const QPainterPath &devicePath, const Stroke &stroke, const std::optional<QRgb> &fill);
    void DrawDashes(const std::vector<QPolygonF> &figures, const Stroke &stroke);
    bool DrawAsShape(const QPainterPath &path);
    void DrawPolygonInUnits(const QPolygonF &points, PolygonDrawMode mode);
    void DrawImageInUnits(const QRectF &rect, const QImage &image, const QRectF &source);
    void SelectStroke(const Stroke &stroke);
    void FlushClip();
    void ChangeClip(Qt::ClipOperation operation, const QPainterPath &logicalPath);

    EmfRecordWriter &m_writer;
    QString m_unsupported;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    Qt::BGMode m_backgroundMode = Qt::TransparentMode;
    QPainter::CompositionMode m_composition = QPainter::CompositionMode_SourceOver;
    qreal m_opacity = 1;
    // The clip in device units, nothing when the picture is not clipped.
    std::optional<QPainterPath> m_clip;
    bool m_clipEnabled = false;
    bool m_clipChanged = false;
};
