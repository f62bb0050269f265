/*
 * Keeps the four quarter gates of a quadrant in step with its five points and its type. Setting
 * the type or points leads to Recompute, which builds the quarters as rectangles for qt_standard
 * and as polygons otherwise. Assign is different: it copies finished rasters along with the points
 * and rebuilds nothing. Streaming wraps the quad in a TQuadWrapper, and loading ends in Assign.
 * The last functions look up quad links by plot and follow chains of them.
 */
#include "analysis/gates/quad.h"

#include "analysis/gates/control_wrapper.h"
#include "analysis/gates/object_stream.h"

#include <cmath>
#include <unordered_set>

namespace
{
// The enum value indexes this list when writing, and the position found gives the value when
// reading. The order must therefore follow tQuadType, and a changed name would no longer match
// stored streams.
const QStringList &QuadTypeNames()
{
    static const QStringList n{"qt_standard", "qt_floating"};
    return n;
}
const QStringList &AssignTypeNames()
{
    static const QStringList n{"qat_all", "qat_link"};
    return n;
}

// Truncation toward zero of a coordinate, safe for values no int holds.
int32_t TruncCoord(double v)
{
    // NaN gives 0 and the infinities give plus or minus 1048576, far outside the raster. Finite
    // values are clamped first, because converting a double that int32 can't hold is undefined.
    // 127.9 becomes 127 and -0.5 becomes 0.
    if (!std::isfinite(v))
        return v > 0 ? 1 << 20 : v < 0 ? -(1 << 20) : 0;
    return int32_t(std::trunc(std::clamp(v, -1.0e9, 1.0e9)));
}

TPoint FloatPointToPoint(const TDblPoint &p) { return {TruncCoord(p.X), TruncCoord(p.Y)}; }

std::unique_ptr<TBaseGate> NewQuarter()
{
    auto g = std::make_unique<TBaseGate>();
    g->Setbitsize(256);
    g->gatetype = gt_polygon;
    return g;
}

const TClassRegistry &WrapperClasses()
{
    // Built once, on first use; the stream reader gets just this one class to create objects from.
    static const TClassRegistry registry = [] {
        TClassRegistry r;
        r.Register<TQuadWrapper>(QStringLiteral("TQuadWrapper"));
        return r;
    }();
    return registry;
}
} // namespace

Tquad::Tquad()
{
    // Creates the gates without building their bits; that is left to Recompute or to a copy
    // through Assign.
    for (int i = 0; i < 4; ++i)
        m_rasters.push_back(NewQuarter());
}

void Tquad::SetQuadType(tQuadType type)
{
    // An unchanged type skips the rebuild, so this can't be used to force one.
    if (type == m_type)
        return;
    m_type = type;
    Recompute();
}

void Tquad::ResetDefault()
{
    // Set directly, as SetQuadType would first rebuild from the old points, or do nothing if the
    // type is already standard.
    m_type = qt_standard;
    // Only the centre survives the Recompute below, which moves the arms just outside the raster,
    // to (128, 256), (256, 128), (128, -1) and (-1, 128).
    m_points = {TDblPoint{128, 128}, {128, 255}, {255, 128}, {128, 0}, {0, 128}};
    penWidth = 1;
    Recompute();
    LinkTo = -1;
}

void Tquad::SetPoint(int index, const TDblPoint &p)
{
    m_points[size_t(index)] = p;
    Recompute();
}

void Tquad::SetPoints(const std::array<TDblPoint, 5> &points)
{
    // Replacing all points before the one rebuild avoids building quarters from a mix of old and
    // new points.
    m_points = points;
    Recompute();
}

void Tquad::Recompute()
{
    const TDblPoint c = m_points[kCentre];
    // A centre X of exactly -1 stops the update: points and rasters both stay as they were.
    if (c.X == -1)
        return;
    if (m_type == qt_standard) {
        // In a standard quad the arms follow from the centre, so values set for them by a caller
        // are overwritten here.
        m_points[kUpper] = {c.X, 256};
        m_points[kLeft] = {-1, c.Y};
        m_points[kRight] = {256, c.Y};
        m_points[kLower] = {c.X, -1};
        BuildStandardQuarters();
    } else {
        BuildFloatingQuarters();
    }
}

// Both bounds of each quarter are inside (SetRectangleBits); column cx belongs to the left
// quarters and row cy to the upper ones. At the edges of gate space the clamping of
// SetRectangleBits makes the quarters overlap: with cy = 0 the lower quarters are row 0 alone,
// which the upper ones hold as well; with cx = 255 the right quarters are column 255 alone.
void Tquad::BuildStandardQuarters()
{
    // With the centre at (100.7, 50), cx is 100 and cy is 50: the left quarters take columns 0 to
    // 100 and the right ones 101 to 255, while the upper ones take rows 50 to 255 and the lower
    // ones 0 to 49.
    const int32_t cx = TruncCoord(m_points[kCentre].X);
    const int32_t cy = TruncCoord(m_points[kCentre].Y);
    const TRect quarters[4] = {
        TRect::FromLTRB(0, cy, cx, 255),          // upper left
        TRect::FromLTRB(cx + 1, cy, 255, 255),    // upper right
        TRect::FromLTRB(0, cy - 1, cx, 0),        // lower left
        TRect::FromLTRB(cx + 1, cy - 1, 255, 0),  // lower right
    };
    // The number of rasters is checked because CopyRasters can change it to that of its source.
    for (size_t i = 0; i < m_rasters.size() && i < 4; ++i)
        m_rasters[i]->SetRectangleBits(quarters[i]);
}

void Tquad::BuildFloatingQuarters()
{
    // Each polygon runs from its outer corner along one arm to the centre and back out along the
    // other arm. Neighbouring quarters share an arm, so moving one arm end reshapes two of them.
    struct Quarter
    {
        TPoint corner;
        int arm1, arm2;
    };
    const Quarter quarters[4] = {
        {{-1, 256}, kLeft, kUpper},
        {{256, 256}, kRight, kUpper},
        {{-1, -1}, kLeft, kLower},
        {{256, -1}, kRight, kLower},
    };
    for (size_t i = 0; i < m_rasters.size() && i < 4; ++i) {
        const Quarter &q = quarters[i];
        t1Dtpointarr pts{q.corner};
        for (int k : {q.arm1, int(kCentre), q.arm2}) {
            const TPoint p = FloatPointToPoint(m_points[size_t(k)]);
            // An arm end dragged onto the corner would repeat the first vertex, so it is left out.
            // With the left arm at (-1, 256), the upper left quarter has three points instead of
            // four.
            if (!(p == q.corner))
                pts.append(p);
        }
        TBaseGate &g = *m_rasters[i];
        g.gatetype = gt_polygon;
        g.SetPoints(pts);
        g.BuildGateBits();
    }
}

void Tquad::CopyRasters(const std::vector<const TBaseGate *> &gates)
{
    // With equal counts the existing gate objects are kept and overwritten, so pointers to them
    // stay valid. Otherwise they are destroyed and replaced, and such pointers dangle.
    if (gates.size() != m_rasters.size()) {
        m_rasters.clear();
        for (const TBaseGate *g : gates) {
            auto fresh = std::make_unique<TBaseGate>();
            fresh->Setbitsize(g->bitsize());
            m_rasters.push_back(std::move(fresh));
        }
    }
    for (size_t i = 0; i < gates.size(); ++i)
        m_rasters[i]->Assign(*gates[i]);
}

void Tquad::Assign(const Tquad &s)
{
    if (&s == this)
        return;
    // Copied without Recompute, since the matching rasters are copied next.
    m_points = s.m_points;
    std::vector<const TBaseGate *> rasters;
    for (const auto &g : s.m_rasters)
        rasters.push_back(g.get());
    CopyRasters(rasters);
    m_type = s.m_type;
    visible = s.visible;
    penWidth = s.penWidth;
    AlreadyBeenShown = s.AlreadyBeenShown;
    // This quad's own AssignType decides, so the test must come before the source's value replaces
    // it below. Under qat_link the quad keeps its LinkTo and quadColor and takes over the rest.
    if (AssignType == qat_all) {
        LinkTo = s.LinkTo;
        quadColor = s.quadColor;
    }
    AssignType = s.AssignType;
}

void Tquad::Assign(const tIntPersistent &source)
{
    Assign(AssignSourceAs<Tquad>(source, "invalid assign to tquad"));
}

void Tquad::SaveToStream(QIODevice &stream)
{
    TQuadWrapper wrapper;
    wrapper.Setquad(*this);
    WriteObjectStream(stream, wrapper);
}

void Tquad::LoadFromStream(QIODevice &stream)
{
    std::unique_ptr<IStreamPersistent> read = ReadObjectStream(stream, WrapperClasses());
    // Because loading goes through Assign, a quad set to qat_link keeps its own LinkTo and
    // quadColor here too.
    Assign(static_cast<TQuadWrapper &>(*read).quad);
}

QString Tquad::GetQuarterName(TQuadPos pos)
{
    static const QStringList names{"Upper Left", "Upper Right", "Lower Left", "Lower Right",
                                   "Upper",      "Lower",       "Left",       "Right"};
    // The first four names follow the order of the rasters, and the other four name halves. A
    // position past the list gives an empty string.
    return pos < names.size() ? names[pos] : QString();
}

void Tquad::WriteProperties(TWriter &w)
{
    w.WriteIdentProperty(QStringLiteral("QuadType"), QuadTypeNames()[m_type]);
    w.WriteBooleanProperty(QStringLiteral("visible"), visible);
    w.WriteIntegerProperty(QStringLiteral("quadColor"), quadColor);
    w.WriteIntegerProperty(QStringLiteral("penWidth"), penWidth);
    w.WriteBooleanProperty(QStringLiteral("AlreadyBeenShown"), AlreadyBeenShown);
    w.WriteIntegerProperty(QStringLiteral("LinkTo"), LinkTo);
    w.WriteIdentProperty(QStringLiteral("AssignType"), AssignTypeNames()[AssignType]);
}

bool Tquad::ReadProperty(const QString &name, TReader &r)
{
    // An unknown name is reported through the reader before its index of -1 could be cast to an
    // enum value.
    auto ident = [&r](const QStringList &names) {
        const QString s = r.ReadIdent();
        const int i = names.indexOf(s);
        if (i < 0)
            r.Fail(QStringLiteral("Invalid value \"%1\"").arg(s));
        return i;
    };
    // Uses the setter, so a type that differs from the current one rebuilds the quarters at once
    // from the points held then.
    if (name == QLatin1String("QuadType"))
        SetQuadType(tQuadType(ident(QuadTypeNames())));
    else if (name == QLatin1String("visible"))
        visible = r.ReadBoolean();
    else if (name == QLatin1String("quadColor"))
        quadColor = r.ReadInt32();
    else if (name == QLatin1String("penWidth"))
        penWidth = r.ReadInt32();
    else if (name == QLatin1String("AlreadyBeenShown"))
        AlreadyBeenShown = r.ReadBoolean();
    else if (name == QLatin1String("LinkTo"))
        LinkTo = r.ReadInt32();
    else if (name == QLatin1String("AssignType"))
        AssignType = tQuadAssignType(ident(AssignTypeNames()));
    else
        return false;
    return true;
}

void Tquad::DefineProperties(TFiler &f)
{
    f.DefineProperty(
        QStringLiteral("points"),
        [this](TReader &r) {
            for (TDblPoint &p : m_points) {
                p.X = r.ReadFloat();
                p.Y = r.ReadFloat();
            }
            // Runs once, after all five points are in. The type must already be set by then: under
            // qt_standard this step replaces the arms just read, which would lose those of a
            // floating quad.
            Recompute();
        },
        [this](TWriter &w) {
            // Ten floats, X before Y, in array order and without a count, so the reader depends on
            // the same number and order of points.
            for (const TDblPoint &p : m_points) {
                w.WriteFloat(p.X);
                w.WriteFloat(p.Y);
            }
        },
        true);
}

// ---- TQuadWrapper ------------------------------------------------------------------------

void TQuadWrapper::mySaveToStream(QIODevice &stream)
{
    WriteObjectStream(stream, *this);
}

void TQuadWrapper::myLoadFromStream(QIODevice &stream)
{
    ReadObjectStreamInto(stream, *this);
}

void TQuadWrapper::WriteProperties(TWriter &w)
{
    control_wrapper::WriteUnplacedBounds(w);
    WriteOwnedProperties(w, QStringLiteral("quad"), quad);
}

bool TQuadWrapper::ReadProperty(const QString &name, TReader &r)
{
    // Handles only the control's bounds; the properties of the quad itself reach it through
    // OwnedPersistent.
    return control_wrapper::ReadUnplacedBound(name, r);
}

IStreamPersistent *TQuadWrapper::OwnedPersistent(const QString &propertyName)
{
    return propertyName == QLatin1String("quad") ? &quad : nullptr;
}

// ---- link collection and chains ----------------------------------------------------------

tQuadLinkItem *tQuadLinkColl::AddLinkItem()
{
    // Each item has its own allocation, so the returned pointer survives later growth of the list.
    m_items.push_back(std::make_unique<tQuadLinkItem>());
    return m_items.back().get();
}

int tQuadLinkColl::IndexOfKey(int32_t id) const
{
    // If several items have the same PlotID, the first one added is found.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->PlotID == id)
            return int(i);
    return -1;
}

bool LinkChainReaches(int32_t targetId, int32_t startId, const std::function<int32_t(int32_t)> &nextOf)
{
    std::unordered_set<int32_t> visited;
    // Stops at -1, the end of a chain, or at an identifier seen before, so a loop in the links
    // can't run forever. With 1 → 2 → 3 → 1, a search from 1 for 3 succeeds at the second step,
    // and one for 5 ends when 1 comes up again.
    for (int32_t id = startId; id != -1 && visited.insert(id).second;) {
        id = nextOf(id);
        // Tested after the step, so the start counts as reached only if the chain leads back to
        // it.
        if (id == targetId)
            return true;
    }
    return false;
}
