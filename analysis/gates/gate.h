#pragma once

#include "analysis/gates/gate_bits.h"
#include "analysis/gates/gate_link.h"
#include "foundation/shared_types.h"
#include "foundation/stream_able.h"

#include <QIODevice>
#include <QString>

#include <algorithm>
#include <memory>

class tlogtablelookup;

// Kinds of version-1 gates, only read from version-1 streams.
enum Tgatetypes : uint8_t { gtEllipse, gtPolygon, gtRectangle, gtdeleted, gtfrommarker };

QString GateTypeName(tgatetype type);
// False for a name that is no tgatetype.
bool GateTypeFromName(const QString &name, tgatetype &type);

// Geometry, kind and raster of a region in the 0..255 gate space. For a marker the single point
// holds (low, high) instead of (x, y).
class TBaseGate : public IStreamPersistent, public IStreamAble
{
public:
    TBaseGate();

    int32_t Tag = 0;
    tgatetype gatetype = gt_nothing;
    t1Dtpointarr Points;

    int32_t bitsize() const { return m_bits->gateSize(); }
    // The raster's side; resizes the raster.
    void Setbitsize(int32_t size) { m_bits->SetgateSize(size); }
    Tgatebits &GateBits() { return *m_bits; }
    const Tgatebits &GateBits() const { return *m_bits; }

    void SetPoints(const t1Dtpointarr &points) { Points = points; }
    // Points, kind, bitsize and raster.
    void Assign(const TBaseGate &source);

    // Rasterises a rectangle, ellipse, polygon or freeform gate (all 65536 bits); the other
    // kinds keep their raster. A rectangle or ellipse needs two points, a polygon three; with
    // fewer (only a damaged stream has them) the raster is empty.
    void BuildGateBits();
    // Clamps both corners into 0..255, makes them the points and sets every cell between them,
    // both corners included (the quarters of a quadrant).
    void SetRectangleBits(const TRect &rect);
    // False outside the raster.
    bool PointInGate(int32_t x, int32_t y) const;

    // The gate's object stream: raw Int32 2 (ignored on reading), then the component stream.
    void SaveToStream(QIODevice &stream) override;
    void LoadFromStream(QIODevice &stream) override;

    QString ClassName() const override { return QStringLiteral("TBaseGate"); }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;
    // "PtsArray" (count, then x and y of each point) and "GateBitProp" (raw Int32 2, then the
    // raster's own component stream with its signature).
    void DefineProperties(TFiler &f) override;

private:
    std::unique_ptr<Tgatebits> m_bits;
};

// A numbered gate of a layout.
class Tgate : public TBaseGate
{
public:
    QString name;
    int32_t number = 0;
    TColor gatecolor = 0;
    int32_t propparmx = 0; // 1-based parameter of the x axis (a marker's only axis)
    int32_t propparmy = 0; // 1-based parameter of the y axis, 0 for a marker
    bool pxislog = false;
    bool pyislog = false;
    // Set by the version-1 reader before it reads the gate; changes how "strpts" and "proptype"
    // read. Not copied by Assign.
    bool LegacyRead = false;
    tGateLink Link;

    void Assign(const Tgate &source);
    bool IsLinked() const { return Link.isLinked(); }
    bool IsLinkedTo(const tGateLinkData &key) const { return Link.isLinkedTo(key); }
    // "3 vs. 4 - Rectange - 10,20,100,200", "2 - Marker -40,180", "3 vs. 4 - Polygon - 17 points ".
    QString GetDescription() const;

    QString ClassName() const override { return QStringLiteral("Tgate"); }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;
    // After the base's: "strpts" (a name without a value; in legacy mode the version-1 point
    // text) and "Link" (stream integer 2 and the link as a nested component).
    void DefineProperties(TFiler &f) override;

private:
    void ReadLegacyPoints(TReader &r);
};

// Whether an event lies in a gate. Parameters the file lacks let the event pass; a linear
// parameter on a logarithmic gate axis is re-binned through the four-decade byte table.
bool GateContainsEvent(const Tgate &gate, const tCell &cell, const tlogtablelookup &logTable);

// The gate value of parameter p (1-based) of an event on one gate axis.
int32_t GateAxisValue(const tCell &cell, int32_t p, bool axisIsLog, const tlogtablelookup &logTable);

// A full value of a parameter with rangeBits bits, brought to 16 bits for the log table.
inline int32_t ValueAt16Bits(int64_t value, int32_t rangeBits)
{
    if (value <= 0)
        return 0;
    int64_t v = value;
    if (rangeBits < 16)
        v = rangeBits < 0 ? v : v << (16 - rangeBits);
    else if (rangeBits > 16)
        v = rangeBits - 16 >= 63 ? 0 : v >> (rangeBits - 16);
    return int32_t(std::min<int64_t>(v, 65535));
}
