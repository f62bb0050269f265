/*
 * Ties a record writer and a paint engine together as a device QPainter can draw on. Drawing
 * reaches the writer through the engine, and Finish hands out the writer's bytes if the engine
 * could express the whole drawing.
 */
#include "platform/imaging/emf_paint_device.h"

#include "platform/imaging/emf_paint_engine.h"
#include "platform/imaging/emf_records.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Sides and resolutions whose device units still fit the records' 32-bit coordinates.
constexpr int kMaxFrameSide = (1 << 30) / kEmfUnitsPerPixel;
constexpr int kMaxDpi = 100000;

} // namespace

// The order of the members matters: the writer is built from the limited frame and resolutions,
// and the engine refers to the writer, so it is created after it and destroyed before it.
EmfPaintDevice::EmfPaintDevice(const QSize &frameSize, int dpiX, int dpiY)
    : m_frame(frameSize.expandedTo(QSize(0, 0)).boundedTo(QSize(kMaxFrameSide, kMaxFrameSide))),
      m_dpiX(std::clamp(dpiX, 1, kMaxDpi)), m_dpiY(std::clamp(dpiY, 1, kMaxDpi)),
      m_writer(std::make_unique<EmfRecordWriter>(m_frame, m_dpiX, m_dpiY)),
      m_engine(std::make_unique<EmfPaintEngine>(*m_writer))
{
}

// Defined here because the unique_ptr members need the complete engine and writer types to delete
// them.
EmfPaintDevice::~EmfPaintDevice() = default;

QPaintEngine *EmfPaintDevice::paintEngine() const
{
    return m_engine.get();
}

bool EmfPaintDevice::IsVector() const
{
    return m_engine->IsVector();
}

QString EmfPaintDevice::UnsupportedOperation() const
{
    // A reason noted by the engine comes first; the general text covers a lost vector state
    // without one.
    if (!m_engine->UnsupportedOperation().isEmpty())
        return m_engine->UnsupportedOperation();
    return m_engine->IsVector() ? QString() : QStringLiteral("a record the metafile library refused");
}

QByteArray EmfPaintDevice::Finish()
{
    if (!IsVector())
        return {};
    return m_writer->Finish();
}

int EmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_frame.width();
    case PdmHeight: return m_frame.height();
    // 960 pixels at 96 dpi are 254 mm.
    case PdmWidthMM: return int(std::nearbyint(m_frame.width() * 25.4 / m_dpiX));
    case PdmHeightMM: return int(std::nearbyint(m_frame.height() * 25.4 / m_dpiY));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmPhysicalDpiX: return m_dpiX;
    case PdmDpiY:
    case PdmPhysicalDpiY: return m_dpiY;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
    }
}
