/*
 * Reads the parts of a version 1 layout: named entries, a text header and streamed windows and
 * components. The stream readers strip an optional resource header and fill a TLegacyComponent,
 * with LayoutV1Classes supplying the classes of its children. Property values land in a table
 * keyed by lower-case name, and typed getters read them back later, mostly with a fallback for
 * absent or mistyped values. Broken stream framing raises E_LayoutFile, while header lines that
 * make no sense are skipped. Two free functions translate old window rectangles into pages and
 * split the names of embedded data files.
 */
#include "document/layout_v1.h"

#include "document/core_form.h"
#include "document/layout_file.h"
#include "foundation/options/printer_options.h"
#include "foundation/options/save_layout_options.h"
#include "platform/storage/zip_archive.h"

#include <QBuffer>
#include <QtEndian>
#include <cmath>
#include <limits>

// ---- entries -----------------------------------------------------------------------------

QByteArray TLayoutV1Entries::Required(const QString &name) const
{
    // The test comes first so that an absent entry is reported by its name, whatever Read would do
    // with it.
    if (!Has(name))
        throw E_LayoutFile(QStringLiteral("The layout has no entry \"%1\"").arg(name));
    return Read(name);
}

TLayoutV1ArchiveEntries::TLayoutV1ArchiveEntries(const QString &path)
    : m_archive(std::make_unique<ZipArchive>(path, ZipArchive::Mode::OpenOrCreate))
{
}

// Defined here, where ZipArchive is a complete type, because unique_ptr needs that to delete it.
TLayoutV1ArchiveEntries::~TLayoutV1ArchiveEntries() = default;

// FindEntry gives an index, so 0 is a valid hit and only a negative result means absent.
bool TLayoutV1ArchiveEntries::Has(const QString &name) const { return m_archive->FindEntry(name) >= 0; }

QByteArray TLayoutV1ArchiveEntries::Read(const QString &name) const { return m_archive->Read(name); }

// ---- header ------------------------------------------------------------------------------

namespace
{
// Anything but a positive int becomes 0: " 12 " gives 12, while "-3", "abc" and "99999999999" give
// 0. Callers can therefore treat 0 as "none or unreadable".
int32_t CountOf(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value > 0 ? value : 0;
}
} // namespace

TLayoutV1Header TLayoutV1Header::Parse(const QByteArray &text)
{
    TLayoutV1Header header;
    // Latin-1 maps each byte to one character, so decoding cannot fail whatever the header holds.
    const QStringList lines = QString::fromLatin1(text).split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Splitting at the line feed leaves the carriage return of a CRLF line on the value, where
        // it would defeat comparisons such as value == "1".
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype at = line.indexOf(QLatin1Char('='));
        // Skips lines without an equals sign and lines with an empty name. Only the first sign
        // separates, so "a=b=c" yields the name "a" and the value "b=c".
        if (at <= 0)
            continue;
        const QString name = line.left(at);
        const QString value = line.mid(at + 1);
        // Names match exactly, including case, and unknown ones are ignored. If one of the
        // single-valued names is repeated, the later line wins.
        if (name == QLatin1String("dotplotnum"))
            header.dotplotnum = CountOf(value);
        else if (name == QLatin1String("histNum"))
            header.histNum = CountOf(value);
        else if (name == QLatin1String("statsNum"))
            header.statsNum = CountOf(value);
        else if (name == QLatin1String("textboxes"))
            header.textboxes = CountOf(value);
        else if (name == QLatin1String("linkmode"))
            header.linkMode = value == QLatin1String("link")    ? fst_link
                              : value == QLatin1String("embed") ? fst_Embed
                                                                : fst_NoFiles;
        else if (name == QLatin1String("region"))
            header.region = value == QLatin1String("1");
        else if (name == QLatin1String("label"))
            header.label = value == QLatin1String("1");
        else if (name == QLatin1String("relative"))
            header.relative = value == QLatin1String("1");
        else if (name.startsWith(QLatin1String("dpstat")) || name.startsWith(QLatin1String("histStat"))) {
            const bool dot = name.startsWith(QLatin1String("dpstat"));
            // The number follows the prefix, which is 6 characters long for "dpstat" and 8 for
            // "histStat". The line "dpstat3=2" gives n = 3 and m = 2 and stores 3 -> 2 in dpstat;
            // a zero or unreadable number on either side drops the line.
            const int32_t n = CountOf(name.mid(dot ? 6 : 8));
            const int32_t m = CountOf(value);
            if (n > 0 && m > 0)
                (dot ? header.dpstat : header.histStat).insert(n, m);
        }
    }
    return header;
}

// Only the link mode, regions and labels come from the header. Autosave is switched on with fixed
// values, and the save items are replaced as a whole, so whatever options held there before is
// lost.
void TLayoutV1Header::SaveOptionsInto(tSaveLayoutOptions &options) const
{
    options.FcsStreamType = linkMode;
    options.DoAutoSave = true;
    options.AutoSaveTime = 5;
    tsaveitems items;
    if (region)
        items.Include(si_Regions);
    if (label)
        items.Include(si_Labels);
    options.SaveItems = items;
}

namespace
{
// The span of the stream behind a resource header at the start of bytes: where it begins and
// how long it is.
void ResourceHeaderSpan(const QByteArray &bytes, qsizetype &begin, qsizetype &size)
{
    const auto fail = [] { throw E_LayoutFile(QStringLiteral("A window stream of the layout has a damaged header")); };
    // Starts behind the 0xFF marker, which both callers have already tested.
    qsizetype at = 1;
    // Checked in order are the word 10, a zero-terminated name, two bytes of flags and a 32-bit
    // length. Each size test comes before the read it protects. With a five-letter name the stream
    // begins at 1 + 2 + 6 + 2 + 4 = 15.
    if (bytes.size() < at + 2 || qFromLittleEndian<quint16>(bytes.constData() + at) != 10)
        fail();
    at += 2;
    const qsizetype end = bytes.indexOf('\0', at);
    if (end < 0)
        fail();
    at = end + 1;
    if (bytes.size() < at + 6)
        fail();
    at += 2; // flags
    const qint32 length = qFromLittleEndian<qint32>(bytes.constData() + at);
    at += 4;
    // Subtracting at from the size, rather than adding it to the length, keeps a huge length from
    // overflowing the comparison.
    if (length < 0 || length > bytes.size() - at)
        fail();
    begin = at;
    size = length;
}
} // namespace

QByteArray SkipV1ResourceHeader(const QByteArray &stream)
{
    // Without the marker the bytes are already the bare stream. The cast matters because a plain
    // char may be signed, and 0xFF would then compare as -1. The empty test must come first, since
    // stream[0] needs a byte to exist.
    if (stream.isEmpty() || quint8(stream[0]) != 0xFF)
        return stream;
    qsizetype begin = 0, size = 0;
    ResourceHeaderSpan(stream, begin, size);
    // Bytes after the stated length are dropped; ReadV1SequenceInto is the one that goes on to
    // them.
    return stream.mid(begin, size);
}

// ---- legacy components ---------------------------------------------------------------------

// Properties of an owned object ("textFont.Name") land in the owner's table.
class TLegacyComponent::TOwned final : public IStreamPersistent
{
public:
    // The reference to the owner stays valid because the owner itself holds this object in
    // m_owned.
    TOwned(TLegacyComponent &owner, QString prefix) : m_owner(owner), m_prefix(std::move(prefix)) {}
    QString ClassName() const override { return QStringLiteral("TPersistent"); }
    bool ReadProperty(const QString &name, TReader &r) override { return m_owner.ReadProperty(m_prefix + name, r); }
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override
    {
        // Deeper nesting is passed to the owner as well, so all these objects sit flat in one
        // list, each with its full dotted prefix.
        return m_owner.OwnedPersistent(m_prefix + propertyName);
    }
    const QString &Prefix() const { return m_prefix; }

private:
    TLegacyComponent &m_owner;
    QString m_prefix;
};

TLegacyComponent::TLegacyComponent(QString className) : m_className(std::move(className)) {}

// Defined here because m_owned holds TOwned objects, and that class is complete only in this file.
TLegacyComponent::~TLegacyComponent() = default;

bool TLegacyComponent::ReadProperty(const QString &name, TReader &r)
{
    QVariant value;
    // Integers of every width go through ReadInteger and all floats through ReadFloat, so a getter
    // has few variant types to tell apart. Identifiers are kept like text, which is why an
    // enumeration value such as poLandscape is read back with Str.
    switch (r.NextValue()) {
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64: value = r.ReadInteger(); break;
    case TValueType::vaExtended:
    case TValueType::vaSingle:
    case TValueType::vaDouble: value = r.ReadFloat(); break;
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaUTF8String:
    case TValueType::vaWString: value = r.ReadString(); break;
    case TValueType::vaFalse:
    case TValueType::vaTrue: value = r.ReadBoolean(); break;
    case TValueType::vaIdent: value = r.ReadIdent(); break;
    case TValueType::vaSet: value = r.ReadSet(); break;
    // Nothing has been read from the value at this point; false tells the reader that the property
    // was not taken.
    default: return false;
    }
    // Lower-casing the key makes names from the stream independent of case. A property that occurs
    // again replaces the earlier value.
    m_values.insert(name.toLower(), value);
    return true;
}

// Asking again for the same property returns the same object. The component keeps ownership, and
// since the list stores pointers, a returned object stays where it is when the list grows.
IStreamPersistent *TLegacyComponent::OwnedPersistent(const QString &propertyName)
{
    const QString prefix = propertyName + QLatin1Char('.');
    for (const auto &owned : m_owned)
        if (owned->Prefix() == prefix)
            return owned.get();
    m_owned.push_back(std::make_unique<TOwned>(*this, prefix));
    return m_owned.back().get();
}

void TLegacyComponent::InsertChild(std::unique_ptr<IStreamPersistent> child)
{
    auto *legacy = dynamic_cast<TLegacyComponent *>(child.get());
    // The check precedes the release, so a refused child is still owned by the unique_ptr, which
    // keeps it alive for the message and then frees it.
    if (!legacy)
        throw EReadError(QStringLiteral("A child of class \"%1\" is not allowed here").arg(child->ClassName()));
    child.release();
    m_children.emplace_back(legacy);
}

// No conversion takes place: a value stored as a float, a boolean or text gives the fallback.
qint64 TLegacyComponent::Int(const QString &name, qint64 fallback) const
{
    const QVariant v = Value(name);
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    return fallback;
}

// Integers are accepted too, so a whole number stored as 3 reads as 3.0.
double TLegacyComponent::Float(const QString &name, double fallback) const
{
    const QVariant v = Value(name);
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)
        return v.toDouble();
    return fallback;
}

bool TLegacyComponent::Bool(const QString &name, bool fallback) const
{
    const QVariant v = Value(name);
    return v.typeId() == QMetaType::Bool ? v.toBool() : fallback;
}

QString TLegacyComponent::Str(const QString &name, const QString &fallback) const
{
    const QVariant v = Value(name);
    return v.typeId() == QMetaType::QString ? v.toString() : fallback;
}

// A colour may be stored as a number or as a name. A number outside 32 bits is an error, whereas
// an unknown name or any other type gives the fallback.
TColor TLegacyComponent::Color(const QString &name, TColor fallback) const
{
    const QVariant v = Value(name);
    if (v.typeId() == QMetaType::LongLong) {
        const qint64 value = v.toLongLong();
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            throw E_LayoutFile(QStringLiteral("The layout's colour %1 is out of range").arg(name));
        return TColor(value);
    }
    if (v.typeId() != QMetaType::QString)
        return fallback;
    // Red is in the low byte and blue in the high one: clred is 0x0000FF and clblue is 0xFF0000.
    // The keys are lower-case because the name is lowered before the lookup.
    static const QHash<QString, TColor> named = {
        {QStringLiteral("clblack"), 0x000000},   {QStringLiteral("clmaroon"), 0x000080},
        {QStringLiteral("clgreen"), 0x008000},   {QStringLiteral("clolive"), 0x008080},
        {QStringLiteral("clnavy"), 0x800000},    {QStringLiteral("clpurple"), 0x800080},
        {QStringLiteral("clteal"), 0x808000},    {QStringLiteral("clgray"), 0x808080},
        {QStringLiteral("clsilver"), 0xC0C0C0},  {QStringLiteral("clred"), 0x0000FF},
        {QStringLiteral("cllime"), 0x00FF00},    {QStringLiteral("clyellow"), 0x00FFFF},
        {QStringLiteral("clblue"), 0xFF0000},    {QStringLiteral("clfuchsia"), 0xFF00FF},
        {QStringLiteral("claqua"), 0xFFFF00},    {QStringLiteral("clwhite"), 0xFFFFFF},
        {QStringLiteral("clwindowtext"), 0x000000}, {QStringLiteral("clwindow"), 0xFFFFFF},
    };
    return named.value(v.toString().toLower(), fallback);
}

// Starts from the fallback and replaces only what the table holds in usable form, so a partly
// stored font is completed by the fallback.
TFont TLegacyComponent::Font(const QString &name, const TFont &fallback) const
{
    TFont font = fallback;
    const QString prefix = name + QLatin1Char('.');
    // An out-of-range value is ignored rather than clamped: a Charset of 300 keeps the current
    // one.
    const auto int32 = [this, &prefix](const char *property, qint32 current, qint64 low, qint64 high) {
        const qint64 v = Int(prefix + QLatin1String(property), current);
        return v >= low && v <= high ? qint32(v) : current;
    };
    font.Charset = int32("Charset", font.Charset, 0, 255);
    font.Color = Color(prefix + QStringLiteral("Color"), font.Color);
    // Height takes precedence over Size by being present, even if its value is then rejected as
    // out of range.
    if (Has(prefix + QStringLiteral("Height")))
        font.Height = int32("Height", font.Height, -1000, 1000);
    else if (Has(prefix + QStringLiteral("Size")))
        font.SetSize(int32("Size", font.Size(), 1, 1000));
    font.Name = Str(prefix + QStringLiteral("Name"), font.Name);
    if (font.Name.isEmpty())
        font.Name = fallback.Name;
    const QVariant style = Value(prefix + QStringLiteral("Style"));
    if (style.typeId() == QMetaType::QStringList) {
        // A stored style replaces the fallback's completely, so an empty set means a plain font.
        // The fallback's style survives only when no set is stored.
        font.Style = 0;
        const QStringList members = style.toStringList();
        const struct
        {
            const char *name;
            TFontStyle style;
        } styles[] = {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};
        for (const auto &s : styles)
            if (members.contains(QLatin1String(s.name), Qt::CaseInsensitive))
                font.SetStyle(s.style, true);
    }
    return font;
}

// Searches depth first, testing each child before its descendants, and returns the first match;
// the component itself is not tested. The tree keeps ownership of the result.
const TLegacyComponent *TLegacyComponent::FindComponent(const QString &name) const
{
    for (const auto &child : m_children) {
        if (child->ObjectName().compare(name, Qt::CaseInsensitive) == 0)
            return child.get();
        if (const TLegacyComponent *found = child->FindComponent(name))
            return found;
    }
    return nullptr;
}

TFCSForm::TFCSForm(const QString &className) : TLegacyComponent(className) {}

Tplotform::Tplotform(const QString &className) : TFCSForm(className)
{
    // Set at construction so that a stream naming the property overrides it. The cast to qint64 is
    // needed because Int and Color accept a number only as a LongLong variant.
    SetValue(QStringLiteral("pbackgroundcolor"), qint64(0xFFFFFF));
}

void Tplotform::DefineProperties(TFiler &filer)
{
    filer.DefineProperty(
        QStringLiteral("pdflttitlelist"),
        [this](TReader &r) {
            // The member is cleared first and assigned only after the whole list is read, so a
            // read that breaks off leaves it empty rather than half filled.
            m_titleList.clear();
            QList<int> codes;
            while (!r.EndOfList()) {
                // -1 marks an item as not yet understood. A one-character string and a number are
                // equivalent, so "A" and 65 both give 65; longer text, codes above 255 and other
                // types leave -1 and end in the failure below.
                int code = -1;
                switch (r.NextValue()) {
                case TValueType::vaString:
                case TValueType::vaLString:
                case TValueType::vaUTF8String:
                case TValueType::vaWString: {
                    const QString text = r.ReadString();
                    if (text.size() == 1 && text[0].unicode() < 256)
                        code = text[0].unicode();
                    break;
                }
                case TValueType::vaInt8:
                case TValueType::vaInt16:
                case TValueType::vaInt32:
                case TValueType::vaInt64: {
                    const qint64 v = r.ReadInteger();
                    if (v >= 0 && v <= 255)
                        code = int(v);
                    break;
                }
                // The value is consumed even though it is unusable, so the reader stands behind it
                // when the failure is raised.
                default: r.SkipValue(); break;
                }
                if (code < 0)
                    r.Fail(QStringLiteral("\"pdflttitlelist\" holds a value that is not a character"));
                // Duplicates are dropped here and the codes sorted after the loop, so m_titleList
                // is ascending and free of repeats whatever the order in the stream.
                if (!codes.contains(code))
                    codes.append(code);
            }
            std::sort(codes.begin(), codes.end());
            m_titleList = codes;
        },
        [](TWriter &) {}, false);
}

THistForm::THistForm() : Tplotform(QStringLiteral("THistForm")) {}

TDotPlotForm::TDotPlotForm() : Tplotform(QStringLiteral("TDotPlotForm"))
{
    // These stand until a stream names the same property and overwrites it.
    SetValue(QStringLiteral("pshowxlabel"), true);
    SetValue(QStringLiteral("pshowylabel"), true);
    SetValue(QStringLiteral("pshowtitle"), true);
    SetValue(QStringLiteral("pshowxgrid"), false);
    SetValue(QStringLiteral("pshowygrid"), false);
    SetValue(QStringLiteral("pcalibxaxis"), true);
    SetValue(QStringLiteral("pcalibyaxis"), true);
}

// The text holds one character per gate, counted from 0. With "101", gates 0 and 2 are shown, gate
// 1 is not, and any index past the end or below 0 is not.
bool TDotPlotForm::GateShown(int i) const
{
    const QString text = Str(QStringLiteral("pgateshow"));
    return i >= 0 && i < text.size() && text[i] == QLatin1Char('1');
}

tdotoverlay::tdotoverlay() : TLegacyComponent(QStringLiteral("tdotoverlay"))
{
    // An overlay whose stream does not mention fshowme therefore counts as shown.
    SetValue(QStringLiteral("fshowme"), true);
}

// Copies the listed properties that the source has; those it lacks keep their present value here,
// so this is a merge and not a reset. A property added to overlays must join the list to be
// copied.
void tdotoverlay::Assign(const TLegacyComponent &source)
{
    if (!dynamic_cast<const tdotoverlay *>(&source))
        throw E_LayoutFile(QStringLiteral("Assignment error: can only assign a tdotoverlay to a tdotoverlay"));
    for (const char *name : {"pbegcell", "pendcell", "fxname", "fyname", "fshowme", "ffilename", "foverlaycolor",
                                "fgatestr", "fxparm", "fyparm", "fdatafilenum", "fislinked"})
        if (source.Has(QLatin1String(name)))
            SetValue(QLatin1String(name), source.Value(QLatin1String(name)));
}

// The fallback covers an absent menu or an absent item. An item that is found but has no stored
// Checked counts as unchecked, not as the fallback. Only the menu's direct items are looked at.
bool TStatsForm::MenuItemChecked(const QString &menu, const QString &caption, bool fallback) const
{
    const TLegacyComponent *popup = FindComponent(menu);
    if (!popup)
        return fallback;
    for (const auto &item : popup->Children()) {
        QString text = item->Str(QStringLiteral("Caption"));
        // The ampersand marks the shortcut letter in a caption, so "&Mean" has to match "Mean".
        text.remove(QLatin1Char('&'));
        if (text == caption)
            return item->Bool(QStringLiteral("Checked"), false);
    }
    return fallback;
}

QStringList TTextForm::MemoLines() const
{
    // The memo is found by name at any depth. Without a memo, or with one that stored no lines,
    // the list is empty.
    const TLegacyComponent *memo = FindComponent(QStringLiteral("textmemo"));
    return memo ? memo->Value(QStringLiteral("Lines.Strings")).toStringList() : QStringList();
}

namespace
{
// The memo: its lines come as the extra "Lines.Strings", a list of strings.
class TLegacyMemo final : public TLegacyComponent
{
public:
    TLegacyMemo() : TLegacyComponent(QStringLiteral("TMemo")) {}
    void DefineProperties(TFiler &filer) override
    {
        // ReadProperty has no case for a list and would turn it down, so the lines need a reader
        // of their own.
        filer.DefineProperty(
            QStringLiteral("Lines.Strings"),
            [this](TReader &r) {
                QStringList lines;
                while (!r.EndOfList())
                    lines.append(r.ReadString());
                // Stored in the common table, under the name by which MemoLines fetches them.
                SetValue(QStringLiteral("Lines.Strings"), lines);
            },
            [](TWriter &) {}, false);
    }
};

// For classes that need nothing beyond their name and the property table, such as menus and their
// items.
class TLegacyNamed final : public TLegacyComponent
{
public:
    explicit TLegacyNamed(const QString &className) : TLegacyComponent(className) {}
};
} // namespace

// The result is within 1..255 whatever was stored, and an unusable value means a single page
// across.
int32_t TPrinterOptions::Across() const
{
    const qint64 v = Int(QStringLiteral("fplacross"), 1);
    return v >= 1 && v <= 255 ? int32_t(v) : 1;
}

int32_t TPrinterOptions::Down() const
{
    const qint64 v = Int(QStringLiteral("fpldown"), 1);
    return v >= 1 && v <= 255 ? int32_t(v) : 1;
}

// Values outside 1..500 are not clamped: both 0 and 600 give 100.
int32_t TPrinterOptions::Zoom() const
{
    const qint64 v = Int(QStringLiteral("fzoom"), 100);
    return v >= 1 && v <= 500 ? int32_t(v) : 100;
}

void TPrinterOptions::AssignTo(TPrinterOptionsV2 &target) const
{
    // All work is done on a copy and assigned at the end, so an exception from the checks below
    // leaves target unchanged.
    TPrinterOptionsV2 options;
    options.Assign(target);
    // Unlike the measurements, the orientation does not fall back to the target's: anything other
    // than poLandscape, or nothing stored, gives portrait.
    options.orientation =
        Str(QStringLiteral("porientation")) == QLatin1String("poLandscape") ? poLandscape : poPortrait;
    options.margintop = float(Float(QStringLiteral("fmargintop"), options.margintop));
    options.marginleft = float(Float(QStringLiteral("fmarginleft"), options.marginleft));
    options.marginright = float(Float(QStringLiteral("fmarginright"), options.marginright));
    options.marginbottom = float(Float(QStringLiteral("fmarginbot"), options.marginbottom));
    options.incheswide = float(Float(QStringLiteral("fincheswide"), options.incheswide));
    options.incheshigh = float(Float(QStringLiteral("fincheshigh"), options.incheshigh));
    const float values[] = {options.margintop,   options.marginleft, options.marginright,
                            options.marginbottom, options.incheswide, options.incheshigh};
    for (float v : values)
        if (!std::isfinite(v) || v < 0 || v > 1000)
            throw E_LayoutFile(QStringLiteral("The layout's printer options are damaged"));
    // Each measurement can be in range while the margins together use up the page, so the
    // remaining area is checked as well.
    if (!(options.PrintableWidth() > 0) || !(options.PrintableHeight() > 0))
        throw E_LayoutFile(QStringLiteral("The layout's printer options leave no printable page"));
    target.Assign(options);
}

const TClassRegistry &LayoutV1Classes()
{
    // Built once on first use and kept for the life of the program, so the address handed to the
    // component reader stays valid.
    static const TClassRegistry registry = [] {
        TClassRegistry r;
        r.Register<TLegacyFileListForm>(QStringLiteral("TFileListForm"));
        r.Register<TDotPlotForm>(QStringLiteral("TDotPlotForm"));
        r.Register<TTextForm>(QStringLiteral("TTextForm"));
        r.Register<THistForm>(QStringLiteral("THistForm"));
        r.Register<TStatsForm>(QStringLiteral("TStatsForm"));
        r.Register<TLegacyMemo>(QStringLiteral("TMemo"));
        for (const char *name : {"TPopupMenu", "TMenuItem"}) {
            const QString className = QString::fromLatin1(name);
            // The name is captured by value because the factory runs long after this loop
            // iteration has ended.
            r.Register(className, [className] { return std::unique_ptr<IStreamPersistent>(new TLegacyNamed(className)); });
        }
        return r;
    }();
    return registry;
}

void ReadV1Component(const QByteArray &stream, TLegacyComponent &target)
{
    QByteArray bytes = SkipV1ResourceHeader(stream);
    // QBuffer reads from the array it points to without copying it, so bytes has to outlive the
    // device.
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    ReadComponentStreamInto(device, target, &LayoutV1Classes());
}

void ReadV1Window(const QByteArray &stream, TLegacyComponent &window)
{
    // Children from an earlier read are removed first; otherwise reading a window again would add
    // a second set.
    window.FreeChildren();
    ReadV1Component(stream, window);
    // Set after reading, so these values win over whatever the stream stored: the window counts as
    // a normal, hidden one.
    window.SetValue(QStringLiteral("FormStyle"), QStringLiteral("fsNormal"));
    window.SetValue(QStringLiteral("Visible"), false);
}

void ReadV1SequenceInto(const QByteArray &entry, const std::function<TLegacyComponent &()> &add, bool asWindows)
{
    QByteArray bytes = entry;
    qsizetype at = 0;
    while (at < bytes.size()) {
        // The caller supplies each target just before its stream is read. A stream that then fails
        // has already had its item added, and an empty entry adds none.
        TLegacyComponent &item = add();
        if (quint8(bytes[at]) == 0xFF) {
            // A resource header: its size says where the next stream begins.
            const QByteArray rest = bytes.mid(at);
            qsizetype begin = 0, size = 0;
            ResourceHeaderSpan(rest, begin, size);
            ReadV1Component(rest.mid(begin, size), item);
            // begin counts from the start of this header, not of the entry. With at = 100, begin =
            // 15 and size = 200, the next stream starts at 315.
            at += begin + size;
        } else {
            // A bare stream does not state its length, so the next one is taken to start where the
            // reader stopped.
            QBuffer device(&bytes);
            device.open(QIODevice::ReadOnly);
            device.seek(at);
            ReadComponentStreamInto(device, item, &LayoutV1Classes());
            // Without progress the loop would read the same place forever.
            if (device.pos() <= at)
                throw E_LayoutFile(QStringLiteral("A component stream of the layout is damaged"));
            at = device.pos();
        }
        if (asWindows) {
            item.SetValue(QStringLiteral("FormStyle"), QStringLiteral("fsNormal"));
            item.SetValue(QStringLiteral("Visible"), false);
        }
    }
}

// ---- placement -----------------------------------------------------------------------------

TV1Placement PlaceV1Window(const TRect &rect, int32_t W, int32_t H, int32_t across, int32_t down)
{
    // Raising these to at least 1 keeps the divisions below valid and the grid at one page or
    // more.
    W = std::max(W, 1);
    H = std::max(H, 1);
    across = std::max(across, 1);
    down = std::max(down, 1);
    TV1Placement placement;
    // The top left corner alone picks the page, even if the window reaches into the next one.
    // Negative coordinates are sorted out first because integer division would round -5 / 800 to 0
    // and put the window on the first column.
    const int64_t column = rect.Left >= 0 ? int64_t(rect.Left) / W : -1;
    const int64_t row = rect.Top >= 0 ? int64_t(rect.Top) / H : -1;
    if (column < 0 || row < 0 || column >= across || row >= down) {
        // A window that starts outside the grid goes to the last page, at fixed fractions from 0.3
        // to 0.5, so it stays reachable.
        placement.page = across * down;
        placement.perc.Top = 0.3f;
        placement.perc.Left = 0.3f;
        placement.perc.Right = 0.5f;
        placement.perc.Bottom = 0.5f;
        return placement;
    }
    // Pages are numbered from 1, row by row. With 800 x 1000 pages, two across and two down, a
    // corner at (900, 1100) is in column 1 and row 1, giving page 1 * 2 + 1 + 1 = 4.
    placement.page = int32_t(row * across + column + 1);
    const int32_t left = int32_t(column * W), top = int32_t(row * H);
    // The fractions are taken relative to that page's own cell, which in the same example starts
    // at (800, 1000).
    placement.perc.SetFromInner(rect, TRect::FromLTRB(left, top, left + W, top + H));
    return placement;
}

bool SplitV1EmbeddedName(const QString &name, QString &entry, QString &storedName)
{
    // An ordinary name returns false and leaves both outputs untouched.
    if (!name.startsWith(QLatin1String("#embed")))
        return false;
    const qsizetype bang = name.indexOf(QLatin1Char('!'));
    if (bang < 0)
        throw E_LayoutFile(QStringLiteral("The embedded data-file name \"%1\" is damaged").arg(name));
    // "#embed3!data.fcs" becomes the entry "~~embed3.tmp" and the stored name "data.fcs". The
    // split is at the first exclamation mark, so later ones remain part of the stored name.
    entry = QStringLiteral("~~") + name.mid(1, bang - 1) + QStringLiteral(".tmp");
    storedName = name.mid(bang + 1);
    return true;
}

// ---- page objects from old windows -----------------------------------------------------------

void Tcoreform::AssignLegacy(const THistForm &) {}
