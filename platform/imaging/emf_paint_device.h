#pragma once

// A paint device that records what a QPainter draws on it as an enhanced metafile (".emf"),
// so that pictures leave the program as vector drawings (presentations, the clipboard, page
// export).
//
// What an enhanced metafile holds: paths, polylines and polygons, rectangles and ellipses
// with a solid geometric pen (width, colour, cap, join; dashes are written as the segments
// they draw, because readers disagree on the lengths of the metafile's own dash styles) and
// a solid brush or none; text with its font family, size, weight, slant and colour, at any
// rotation; images as DIBs (blended by their alpha when they have translucent pixels);
// clipping to paths, rectangles and regions. Anything else (gradients, pattern and texture
// brushes, translucent colours, opacity, other composition modes, perspective, rotated
// images, sheared text) cannot be expressed: the first such operation is noted and the
// device records nothing more, so the caller can fall back to a bitmap.

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

class EmfPaintEngine;
class EmfRecordWriter;

class EmfPaintDevice : public QPaintDevice
{
public:
    // A metafile whose frame is (0, 0) to frameSize in pixels of the given resolution
    // (dots per inch); the painter's coordinates are those pixels. Sides beyond 53 million
    // pixels and resolutions beyond 100,000 dpi are cut to those.
    explicit EmfPaintDevice(const QSize &frameSize, int dpiX = 96, int dpiY = 96);
    ~EmfPaintDevice() override;

    QPaintEngine *paintEngine() const override;

    // True while everything drawn could be expressed.
    bool IsVector() const;
    // What could not be expressed ("a gradient brush", …); empty while IsVector().
    QString UnsupportedOperation() const;

    // The metafile's bytes; empty when not IsVector(). Call once, after the painter ended.
    QByteArray Finish();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_frame;
    int m_dpiX;
    int m_dpiY;
    std::unique_ptr<EmfRecordWriter> m_writer;
    std::unique_ptr<EmfPaintEngine> m_engine;
};
