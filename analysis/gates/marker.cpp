/*
 * Holds marker ranges, streams them and edits several of them at once. A marker is saved and
 * loaded inside a wrapper object that exposes it as a nested property, and its resolution and
 * bounds travel in a block of their own beside the named properties. A collection owns its items
 * and hands out plain pointers to their markers. The property editor works on marker pointers
 * given to it: it reads shared values through Common and writes new ones back, with bounds passing
 * CheckLow or CheckHigh first.
 */
#include "analysis/gates/marker.h"

#include "analysis/gates/control_wrapper.h"
#include "analysis/gates/object_stream.h"

#include <algorithm>

namespace
{
constexpr TColor kNoColor = 0x1FFFFFFF;

const TClassRegistry &WrapperClasses()
{
    // Built once, on the first call, and shared by every later load.
    static const TClassRegistry registry = [] {
        TClassRegistry r;
        r.Register<TMarkerV2Wrapper>(QStringLiteral("TMarkerV2Wrapper"));
        return r;
    }();
    return registry;
}
} // namespace

// ---- Tmarkerv2 ----------------------------------------------------------------------------

void Tmarkerv2::SetNumber(int32_t n)
{
    // Only an empty or automatic name follows the number: with number 3, "m3" becomes "M5" on
    // SetNumber(5), while "Blasts" stays. The test needs the old m_number, so it has to run before
    // the assignment below.
    if (MarkerName.isEmpty() || MarkerName.compare(QStringLiteral("m%1").arg(m_number), Qt::CaseInsensitive) == 0)
        MarkerName = QStringLiteral("M%1").arg(n);
    m_number = n;
}

void Tmarkerv2::Assign(const Tmarkerv2 &s)
{
    resolution = s.resolution;
    low = s.low;
    high = s.high;
    yPos = s.yPos;
    ApplyToOverlay = s.ApplyToOverlay;
    showme = s.showme;
    MarkerName = s.MarkerName;
    width = s.width;
    color = s.color;
    m_number = s.m_number;
    ShowMarkerNum = s.ShowMarkerNum;
}

void Tmarkerv2::Assign(const tIntPersistent &source)
{
    // Goes through the typed overload once the source has been cast; the text is the message for a
    // source of another class.
    Assign(AssignSourceAs<Tmarkerv2>(source, "Invalid assign passed to tmarkers"));
}

void Tmarkerv2::AssignV1(const TMarkerV1Values &v1)
{
    // The V1 values bring no resolution, so the marker must already have one that their bounds
    // refer to. Number, color, width and ShowMarkerNum also keep their present values.
    if (resolution == 0)
        throw Exception(QStringLiteral("Cannot assign V1 marker before the resolution is set"));
    low = v1.flowbound;
    high = v1.fhighbound;
    yPos = v1.fyops;
    ApplyToOverlay = v1.fapplytohist;
    showme = v1.fshowme;
    MarkerName = v1.Desc;
}

void Tmarkerv2::SaveToStream(QIODevice &stream)
{
    TMarkerV2Wrapper wrapper;
    wrapper.SetMarker(*this);
    WriteObjectStream(stream, wrapper);
}

void Tmarkerv2::LoadFromStream(QIODevice &stream)
{
    // The stream is read into a separate object and copied over at the end, so an exception during
    // the read leaves this marker unchanged. The cast below relies on the registry holding just
    // the wrapper class.
    std::unique_ptr<IStreamPersistent> read = ReadObjectStream(stream, WrapperClasses());
    Assign(static_cast<TMarkerV2Wrapper &>(*read).Marker);
}

void Tmarkerv2::WriteProperties(TWriter &w)
{
    w.WriteStringProperty(QStringLiteral("MarkerName"), MarkerName);
    w.WriteIntegerProperty(QStringLiteral("Number"), m_number);
    w.WriteIntegerProperty(QStringLiteral("ApplyToOverlay"), ApplyToOverlay);
    w.WriteBooleanProperty(QStringLiteral("showme"), showme);
    w.WriteIntegerProperty(QStringLiteral("color"), color);
    w.WriteIntegerProperty(QStringLiteral("width"), width);
    w.WriteBooleanProperty(QStringLiteral("ShowMarkerNum"), ShowMarkerNum);
}

// Returns false for a name it does not know, without having read a value from r.
bool Tmarkerv2::ReadProperty(const QString &name, TReader &r)
{
    if (name == QLatin1String("MarkerName"))
        MarkerName = r.ReadString();
    else if (name == QLatin1String("Number"))
        m_number = r.ReadInt32(); // the field itself: a stored name stays as stored
    else if (name == QLatin1String("ApplyToOverlay"))
        ApplyToOverlay = r.ReadInt32();
    else if (name == QLatin1String("showme"))
        showme = r.ReadBoolean();
    else if (name == QLatin1String("color"))
        color = r.ReadInt32();
    else if (name == QLatin1String("width"))
        width = r.ReadInt32();
    else if (name == QLatin1String("ShowMarkerNum"))
        ShowMarkerNum = r.ReadBoolean();
    else
        return false;
    return true;
}

void Tmarkerv2::DefineProperties(TFiler &f)
{
    // The four values have no names in the stream, so reader and writer must keep the same order
    // and types: one integer, then three floats. Changing one side alone would shift every value
    // after it.
    f.DefineProperty(
        QStringLiteral("markerPoints"),
        [this](TReader &r) {
            resolution = r.ReadInt32();
            low = r.ReadFloat();
            high = r.ReadFloat();
            yPos = r.ReadFloat();
        },
        [this](TWriter &w) {
            w.WriteInteger(resolution);
            w.WriteFloat(low);
            w.WriteFloat(high);
            w.WriteFloat(yPos);
        },
        true);
}

// Accepts low <= x < resolution. With low 100 and resolution 1024, 100 and 1023 pass, while 99 and
// 1024 are refused. The message is written only on refusal.
bool CheckHigh(const Tmarkerv2 &marker, double x, QString &message)
{
    if (x < marker.low) {
        message = QStringLiteral("High marker bound cannot be less than low marker bound");
        return false;
    }
    if (x >= marker.resolution) {
        message = QStringLiteral("High marker bound cannot be greater than %1").arg(marker.resolution - 1);
        return false;
    }
    return true;
}

// Accepts 0 <= x <= high, so a marker may shrink to a single point where both bounds are equal.
bool CheckLow(const Tmarkerv2 &marker, double x, QString &message)
{
    if (x > marker.high) {
        message = QStringLiteral("Low marker bound cannot be greater than high marker bound");
        return false;
    }
    if (x < 0) {
        message = QStringLiteral("Low marker bound cannot be less than 0");
        return false;
    }
    return true;
}

// ---- TMarkerV2Wrapper --------------------------------------------------------------------

void TMarkerV2Wrapper::WriteProperties(TWriter &w)
{
    control_wrapper::WriteUnplacedBounds(w);
    WriteOwnedProperties(w, QStringLiteral("Marker"), Marker);
}

bool TMarkerV2Wrapper::ReadProperty(const QString &name, TReader &r)
{
    return control_wrapper::ReadUnplacedBound(name, r);
}

// Hands out the member itself, so nested properties read from a stream land directly in Marker;
// other names give nullptr.
IStreamPersistent *TMarkerV2Wrapper::OwnedPersistent(const QString &propertyName)
{
    return propertyName == QLatin1String("Marker") ? &Marker : nullptr;
}

// ---- tmarkerV2Collection -----------------------------------------------------------------

TMarkerItem *tmarkerV2Collection::AddItem()
{
    // Items are held by pointer, so the returned address stays valid when the vector grows, until
    // the item is removed.
    m_items.push_back(std::make_unique<TMarkerItem>());
    return m_items.back().get();
}

int tmarkerV2Collection::IndexOfMarker(const Tmarkerv2 *marker) const
{
    // Compares addresses, not contents: an equal copy of a marker is not found and gives -1.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (&m_items[i]->Marker() == marker)
            return int(i);
    return -1;
}

Tmarkerv2 *tmarkerV2Collection::FindByNumber(int32_t n) const
{
    // Numbers are not kept unique here; among duplicates the first in list order wins.
    for (const auto &item : m_items)
        if (item->Marker().Number() == n)
            return &item->Marker();
    return nullptr;
}

void tmarkerV2Collection::Assign(const tmarkerV2Collection &source)
{
    // Without this test, assigning a collection to itself would clear the very items it is about
    // to copy.
    if (&source == this)
        return;
    Clear();
    for (const auto &item : source.m_items)
        AddItem()->Marker().Assign(item->Marker());
}

void tmarkerV2Collection::WriteCollection(TWriter &w, const QString &propertyName)
{
    QList<IStreamPersistent *> items;
    for (const auto &item : m_items)
        items << item.get();
    ::WriteCollection(w, propertyName, items);
}

void tmarkerV2Collection::ReadCollection(TReader &r)
{
    // Clearing first makes the stream's items replace the present ones. Each element then gets a
    // new item from the callback and is read into it.
    Clear();
    ::ReadCollection(r, [this]() -> IStreamPersistent & { return *AddItem(); });
}

// ---- TMarkerPropertyEditor ---------------------------------------------------------------

void TMarkerPropertyEditor::AddMarker(Tmarkerv2 *marker)
{
    // A marker already in the list is not added twice, yet OnChange still fires for it.
    if (!m_markers.contains(marker))
        m_markers.append(marker);
    if (m_notify && OnChange)
        OnChange(marker);
}

void TMarkerPropertyEditor::ClearMarkers()
{
    // An already empty selection fires no event.
    if (m_markers.isEmpty())
        return;
    m_markers.clear();
    if (m_notify && OnChange)
        OnChange(nullptr);
}

void TMarkerPropertyEditor::EndUpdate()
{
    // Notification is switched back on before the event, which fires once with nullptr in place of
    // a particular marker, whether or not anything changed meanwhile.
    m_notify = true;
    if (OnChange)
        OnChange(nullptr);
}

// The first marker's value is the result, and same is only ever set to false, so the caller must
// start it as true. Widths 2, 2 and 5 return 2 with same false. An empty selection returns the
// fallback and leaves same alone, and doubles are compared exactly.
template <class T, class Get>
T TMarkerPropertyEditor::Common(bool &same, T fallback, Get get) const
{
    if (m_markers.isEmpty())
        return fallback;
    const T first = get(*m_markers.first());
    for (const Tmarkerv2 *m : m_markers)
        if (get(*m) != first)
            same = false;
    return first;
}

int32_t TMarkerPropertyEditor::GetCommonApplyToOverlay(bool &same) const
{
    return Common<int32_t>(same, -1, [](const Tmarkerv2 &m) { return m.ApplyToOverlay; });
}

bool TMarkerPropertyEditor::GetCommonShowme(bool &same) const
{
    return Common<bool>(same, false, [](const Tmarkerv2 &m) { return m.showme; });
}

TColor TMarkerPropertyEditor::GetCommonColor(bool &same) const
{
    return Common<TColor>(same, kNoColor, [](const Tmarkerv2 &m) { return m.color; });
}

int32_t TMarkerPropertyEditor::GetCommonWidth(bool &same) const
{
    return Common<int32_t>(same, -1, [](const Tmarkerv2 &m) { return m.width; });
}

int32_t TMarkerPropertyEditor::GetCommonResolution(bool &same) const
{
    // Called just for its effect on same; the value returned is the smallest resolution, not the
    // first. Resolutions 1024 and 256 give 256 with same false, and a bound below 256 is within
    // the resolution of both.
    Common<int32_t>(same, -1, [](const Tmarkerv2 &m) { return m.resolution; });
    if (m_markers.isEmpty())
        return -1;
    int32_t smallest = m_markers.first()->resolution;
    for (const Tmarkerv2 *m : m_markers)
        smallest = std::min(smallest, m->resolution);
    return smallest;
}

QString TMarkerPropertyEditor::GetCommonName(bool &same) const
{
    return Common<QString>(same, QString(), [](const Tmarkerv2 &m) { return m.MarkerName; });
}

double TMarkerPropertyEditor::GetCommonLow(bool &same) const
{
    return Common<double>(same, -1.0, [](const Tmarkerv2 &m) { return m.low; });
}

double TMarkerPropertyEditor::GetCommonHigh(bool &same) const
{
    return Common<double>(same, -1.0, [](const Tmarkerv2 &m) { return m.high; });
}

bool TMarkerPropertyEditor::ValidateHigh(double x, QString &message) const
{
    // Stops at the first marker that refuses x. The number in the message is the marker's place in
    // the selection, counted from 1, not its own Number.
    for (int i = 0; i < m_markers.size(); ++i) {
        QString why;
        if (!CheckHigh(*m_markers[i], x, why)) {
            message = QStringLiteral("Marker %1:").arg(i + 1) + why;
            return false;
        }
    }
    return true;
}

bool TMarkerPropertyEditor::ValidateLow(double x, QString &message) const
{
    for (int i = 0; i < m_markers.size(); ++i) {
        QString why;
        if (!CheckLow(*m_markers[i], x, why)) {
            message = QStringLiteral("Marker %1: ").arg(i + 1) + why;
            return false;
        }
    }
    return true;
}

void TMarkerPropertyEditor::SetLow(double x)
{
    QString unused;
    for (Tmarkerv2 *m : m_markers)
        if (CheckLow(*m, x, unused))
            m->low = x;
}

void TMarkerPropertyEditor::SetHigh(double x)
{
    QString unused;
    for (Tmarkerv2 *m : m_markers)
        if (CheckHigh(*m, x, unused))
            m->high = x;
}

// A name set here survives a later SetNumber unless it is empty or matches M plus the marker's
// current number.
void TMarkerPropertyEditor::SetName(const QString &name)
{
    ForEach([&](Tmarkerv2 &m) { m.MarkerName = name; });
}

void TMarkerPropertyEditor::SetApplyToOverlay(int32_t n)
{
    ForEach([&](Tmarkerv2 &m) { m.ApplyToOverlay = n; });
}

void TMarkerPropertyEditor::SetShowme(bool b)
{
    ForEach([&](Tmarkerv2 &m) { m.showme = b; });
}

void TMarkerPropertyEditor::SetColor(TColor c)
{
    ForEach([&](Tmarkerv2 &m) { m.color = c; });
}

void TMarkerPropertyEditor::SetWidth(int32_t w)
{
    // Taken without a range check, like the overlay, showme and color values; only the bounds can
    // be refused.
    ForEach([&](Tmarkerv2 &m) { m.width = w; });
}
