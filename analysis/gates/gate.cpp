/*
 * Copies and streams gates and tests whether an event lies in one. Points and the raster are
 * separate state: BuildGateBits derives the raster from Points, and a change of Points alone does
 * not reach PointInGate. On reading, ReadProperty takes the plain properties, while the handlers
 * set up in DefineProperties take points, raster and link. GateContainsEvent turns an event's
 * parameters into axis values with GateAxisValue, then compares them with a marker's range or
 * looks up one raster cell.
 */
#include "analysis/gates/gate.h"

#include "analysis/gates/gate_boundaries.h"
#include "analysis/gates/gate_classes.h"
#include "analysis/gates/object_stream.h"
#include "foundation/log_table.h"

#include <QBuffer>

namespace
{


// The position of a name is the numeric value of its tgatetype, so the order must follow the enum.
// The names are also written to streams: a changed spelling would make ReadProperty refuse gates
// stored earlier.
const QStringList &GateTypeNames()
{
    static const QStringList names{"gt_nothing", "gt_marker",  "gt_rectangle", "gt_ellipse",
                                   "gt_polygon", "gt_freeform", "gt_quadrant", "gt_invalidFromV1"};
    return names;
}

const QStringList &LegacyTypeNames()
{
    static const QStringList names{"gtEllipse", "gtPolygon", "gtRectangle", "gtdeleted", "gtfrommarker"};
    return names;
}

tgatetype FromLegacyType(Tgatetypes t)
{
    switch (t) {
    case gtEllipse:
        return gt_ellipse;
    case gtPolygon:
        return gt_polygon;
    case gtRectangle:
        return gt_rectangle;
    case gtfrommarker:
        return gt_marker;
    default:
        return gt_invalidFromV1;
    }
}

region_scan::TRegionPoint ToRegion(const TPoint &p) { return {p.X, p.Y}; }

} // namespace

QString GateTypeName(tgatetype type)
{
    return type < GateTypeNames().size() ? GateTypeNames()[type] : QString();
}

bool GateTypeFromName(const QString &name, tgatetype &type)
{
    const int i = GateTypeNames().indexOf(name);
    if (i < 0)
        return false;
    type = tgatetype(i);
    return true;
}

// ---- TBaseGate ---------------------------------------------------------------------------

TBaseGate::TBaseGate() : m_bits(std::make_unique<Tgatebits>()) {}

void TBaseGate::Assign(const TBaseGate &source)
{
    if (&source == this)
        return;
    Points = source.Points;
    gatetype = source.gatetype;
    Setbitsize(source.bitsize());
    m_bits->Assign(*source.m_bits);
}

void TBaseGate::BuildGateBits()
{
    using namespace region_scan;
    // Zeroed because a rectangle or ellipse with fewer than two points skips its scan and still
    // reaches SetCells, which then empties the raster.
    TRegionCells cells{};
    switch (gatetype) {
    case gt_rectangle:
    case gt_ellipse:
        if (Points.size() >= 2) {
            if (gatetype == gt_rectangle)
                ScanRectangleRegion(cells, ToRegion(Points[0]), ToRegion(Points[1]));
            else
                ScanEllipseRegion(cells, ToRegion(Points[0]), ToRegion(Points[1]));
        }
        break;
    case gt_polygon:
    case gt_freeform: {
        std::vector<TRegionPoint> pts;
        pts.reserve(size_t(Points.size()));
        for (const TPoint &p : Points)
            pts.push_back(ToRegion(p));
        ScanPolygonRegion(cells, pts);
        break;
    }
    // Markers, quadrants and the remaining kinds return before SetCells, so a raster read from a
    // stream or made by SetRectangleBits survives.
    default:
        return;
    }
    m_bits->SetCells(cells);
}

void TBaseGate::SetRectangleBits(const TRect &rect)
{
    // Left -5 and Right 300 become 0 and 255, so each coordinate is a valid cell index before the
    // scan. gatetype is not changed.
    auto clamp = [](int32_t v) { return std::clamp<int32_t>(v, 0, 255); };
    const TPoint a{clamp(rect.Left), clamp(rect.Top)};
    const TPoint b{clamp(rect.Right), clamp(rect.Bottom)};
    Points = {a, b};
    region_scan::TRegionCells cells;
    region_scan::ScanInclusiveRectangle(cells, ToRegion(a), ToRegion(b));
    m_bits->SetCells(cells);
}

bool TBaseGate::PointInGate(int32_t x, int32_t y) const
{
    // Only the upper limits are tested here; CellSet turns down negative coordinates, and without
    // a message.
    if (x >= 256 || y >= 256)
        return false;
    return m_bits->CellSet(x, y);
}

void TBaseGate::SaveToStream(QIODevice &stream)
{
    WriteObjectStream(stream, *this);
}

void TBaseGate::LoadFromStream(QIODevice &stream)
{
    ReadObjectStreamInto(stream, *this);
}

void TBaseGate::WriteProperties(TWriter &w)
{
    if (Tag != 0)
        w.WriteIntegerProperty(QStringLiteral("Tag"), Tag);
    w.WriteIntegerProperty(QStringLiteral("bitsize"), bitsize());
    w.WriteIdentProperty(QStringLiteral("gatetype"), GateTypeName(gatetype));
}

bool TBaseGate::ReadProperty(const QString &name, TReader &r)
{
    if (name == QLatin1String("Tag")) {
        Tag = r.ReadInt32();
    } else if (name == QLatin1String("bitsize")) {
        const qint32 size = r.ReadInt32();
        if (size < 0 || size > Tgatebits::kRowLength)
            r.Fail(QStringLiteral("Invalid gate raster size %1").arg(size));
        Setbitsize(size);
    } else if (name == QLatin1String("gatetype")) {
        const QString ident = r.ReadIdent();
        if (!GateTypeFromName(ident, gatetype))
            r.Fail(QStringLiteral("Invalid gate type \"%1\"").arg(ident));
    } else {
        return false;
    }
    return true;
}

void TBaseGate::DefineProperties(TFiler &f)
{
    f.DefineProperty(
        QStringLiteral("PtsArray"),
        [this](TReader &r) {
            const qint64 n = r.ReadInteger();
            if (n < 0)
                r.Fail(QStringLiteral("Invalid point count %1").arg(n));
            // Has to come before reserve, which would otherwise allocate for whatever count a
            // damaged stream claims.
            r.CheckCount(n, 4); // two stream integers of at least two bytes each
            t1Dtpointarr pts;
            pts.reserve(qsizetype(n));
            for (qint64 i = 0; i < n; ++i) {
                const qint32 x = r.ReadInt32();
                pts.append({x, r.ReadInt32()});
            }
            // Replaced only once all points have been read, so an error on the way leaves the old
            // ones.
            Points = std::move(pts);
        },
        [this](TWriter &w) {
            w.WriteInteger(Points.size());
            for (const TPoint &p : Points) {
                w.WriteInteger(p.X);
                w.WriteInteger(p.Y);
            }
        },
        true);
    f.DefineBinaryProperty(
        QStringLiteral("GateBitProp"),
        [this](QIODevice &blob) {
            std::unique_ptr<IStreamPersistent> read = ReadObjectStream(blob, GateRasterClasses());
            auto *raster = dynamic_cast<Tgatebits *>(read.get());
            if (!raster)
                throw EReadError(QStringLiteral("Invalid type cast: a gate raster is not a Tgatebits"));
            // raster points to the object that read owns. Ownership must be given up before reset
            // takes it, or both would delete it. If the cast above fails, read deletes the object
            // and m_bits keeps the old raster. The new raster brings its own gateSize, which
            // bitsize() returns from then on.
            read.release();
            m_bits.reset(raster);
        },
        [this](QIODevice &blob) {
            WriteObjectStream(blob, *m_bits);
        },
        true);
}

// ---- Tgate -------------------------------------------------------------------------------

void Tgate::Assign(const Tgate &source)
{
    if (&source == this)
        return;
    // This method hides the base's Assign and does not override it: called through a TBaseGate,
    // only the base part is copied.
    TBaseGate::Assign(source);
    propparmx = source.propparmx;
    propparmy = source.propparmy;
    pxislog = source.pxislog;
    pyislog = source.pyislog;
    name = source.name;
    gatecolor = source.gatecolor;
    number = source.number;
    Link.assign(source.Link);
}

QString Tgate::GetDescription() const
{
    const bool is2D = gatetype >= gt_rectangle && gatetype <= gt_freeform;
    QString s = QString::number(propparmx);
    if (is2D)
        s += QStringLiteral(" vs. ") + QString::number(propparmy);
    switch (gatetype) {
    case gt_marker:
        s += QStringLiteral(" - Marker -");
        break;
    case gt_rectangle:
        s += QStringLiteral(" - Rectange - ");
        break;
    case gt_ellipse:
        s += QStringLiteral(" - Ellipse - ");
        break;
    case gt_polygon:
        s += QStringLiteral(" - Polygon - ");
        break;
    case gt_freeform:
        s += QStringLiteral(" - Freeform - ");
        break;
    default:
        break;
    }
    // Kinds from polygon upwards, quadrant included, give just the point count; marker, rectangle
    // and ellipse list their coordinates.
    if (gatetype == gt_nothing || gatetype >= gt_polygon)
        return s + QString::number(Points.size()) + QStringLiteral(" points ");
    QStringList parts;
    for (const TPoint &p : Points)
        parts << QString::number(p.X) + u',' + QString::number(p.Y);
    return s + parts.join(u',');
}

void Tgate::WriteProperties(TWriter &w)
{
    TBaseGate::WriteProperties(w);
    if (!name.isEmpty())
        w.WriteStringProperty(QStringLiteral("name"), name);
    w.WriteIntegerProperty(QStringLiteral("number"), number);
    w.WriteIntegerProperty(QStringLiteral("gatecolor"), gatecolor);
    w.WriteIntegerProperty(QStringLiteral("propparmx"), propparmx);
    w.WriteIntegerProperty(QStringLiteral("propparmy"), propparmy);
    w.WriteBooleanProperty(QStringLiteral("pxislog"), pxislog);
    w.WriteBooleanProperty(QStringLiteral("pyislog"), pyislog);
    // Same value as gatecolor under a second name; ReadProperty accepts either, and the one read
    // last wins.
    w.WriteIntegerProperty(QStringLiteral("clr"), gatecolor);
    // proptype always reads back gtdeleted; propName always reads back empty and is not written.
    w.WriteIdentProperty(QStringLiteral("proptype"), LegacyTypeNames()[gtdeleted]);
}

bool Tgate::ReadProperty(const QString &prop, TReader &r)
{
    if (TBaseGate::ReadProperty(prop, r))
        return true;
    if (prop == QLatin1String("name") || prop == QLatin1String("propName")) {
        name = r.ReadString();
    } else if (prop == QLatin1String("number")) {
        number = r.ReadInt32();
    } else if (prop == QLatin1String("gatecolor") || prop == QLatin1String("clr")) {
        gatecolor = r.ReadInt32();
    } else if (prop == QLatin1String("propparmx")) {
        propparmx = r.ReadInt32();
    } else if (prop == QLatin1String("propparmy")) {
        propparmy = r.ReadInt32();
    } else if (prop == QLatin1String("pxislog")) {
        pxislog = r.ReadBoolean();
    } else if (prop == QLatin1String("pyislog")) {
        pyislog = r.ReadBoolean();
    } else if (prop == QLatin1String("proptype")) {
        // The identifier must be read in both modes to move the reader past it. WriteProperties
        // stores gtdeleted whatever the kind, so without the LegacyRead test a polygon saved and
        // loaded again would turn into gt_invalidFromV1.
        const int legacy = LegacyTypeNames().indexOf(r.ReadIdent());
        if (LegacyRead && legacy >= 0)
            gatetype = FromLegacyType(Tgatetypes(legacy));
    } else {
        return false;
    }
    return true;
}

void Tgate::DefineProperties(TFiler &f)
{
    TBaseGate::DefineProperties(f);
    f.DefineProperty(
        QStringLiteral("strpts"),
        [this](TReader &r) {
            // The writer below puts out no value, so outside legacy mode nothing may be read here;
            // a legacy value can be missing too, hence the EndOfList test.
            if (LegacyRead && !r.EndOfList())
                ReadLegacyPoints(r);
        },
        [](TWriter &) {}, true);
    f.DefineProperty(
        QStringLiteral("Link"),
        [this](TReader &r) {
            // Read only to step over it, as the link comes after it.
            r.ReadInteger(); // version
            ReadComponentInto(r, Link);
        },
        [this](TWriter &w) {
            w.WriteInteger(2);
            WriteComponent(w, Link);
        },
        true);
}

// Decimal numbers each followed by a comma: x1,y1,x2,y2, ...; a number without its comma is
// dropped, and so is an x without its y.
void Tgate::ReadLegacyPoints(TReader &r)
{
    const QStringList pieces = r.ReadString().split(u',');
    QList<qint32> numbers;
    // The last piece is skipped, as no comma follows it. "10,20,30," splits into 10, 20, 30 and an
    // empty piece; the pairing loop then makes (10,20) and drops 30.
    for (int i = 0; i + 1 < pieces.size(); ++i) {
        bool ok = false;
        const qint32 v = pieces[i].trimmed().toInt(&ok);
        if (!ok)
            r.Fail(QStringLiteral("\"%1\" is not a valid integer value").arg(pieces[i]));
        numbers << v;
    }
    t1Dtpointarr pts;
    for (int i = 0; i + 1 < numbers.size(); i += 2)
        pts.append({numbers[i], numbers[i + 1]});
    Points = std::move(pts);
}

// ---- the gate test -----------------------------------------------------------------------

int32_t GateAxisValue(const tCell &cell, int32_t p, bool axisIsLog, const tlogtablelookup &logTable)
{
    const int i = p - 1;
    // p 0, meaning no parameter, gives index -1 and so the value 0, as does a parameter the event
    // lacks.
    if (i < 0 || i >= cell.gateValue.size())
        return 0;
    // Re-binning needs a linear parameter, a logarithmic axis and entries in all three lists;
    // otherwise the stored gate value is used. For a 10-bit range, 512 becomes 512 << 6 = 32768
    // before the lookup.
    if (axisIsLog && i < cell.scale.size() && cell.scale[i] == scl_lin && i < cell.value.size() &&
        i < cell.range.size())
        return logTable.Lookup(ValueAt16Bits(cell.value[i], cell.range[i]), 8);
    return cell.gateValue[i];
}

bool GateContainsEvent(const Tgate &gate, const tCell &cell, const tlogtablelookup &logTable)
{
    // A gate on parameter 5 passes each event of a 4-parameter file. Without this test
    // GateAxisValue would give 0 and the event would be judged by a value it does not have.
    if (gate.propparmx > cell.count || gate.propparmy > cell.count)
        return true;
    // Capped so that a larger value counts in the top channel; PointInGate would put 256 outside
    // the gate.
    const int32_t x = std::min(GateAxisValue(cell, gate.propparmx, gate.pxislog, logTable), 255);
    // Decided before the y axis is read: a marker has propparmy 0, and its point is a range, not a
    // position.
    if (gate.gatetype == gt_marker) {
        if (gate.Points.isEmpty())
            return false;
        return gate_boundaries::InMarkerRange(gate.Points[0].X, gate.Points[0].Y, x);
    }
    const int32_t y = std::min(GateAxisValue(cell, gate.propparmy, gate.pyislog, logTable), 255);
    return gate.PointInGate(x, y);
}
