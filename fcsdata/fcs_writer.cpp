// Saving a data file as an FCS list-mode file: the keywords as written, the TEXT whose
// length and data offsets depend on each other, the HEADER and the data segment.

#include "fcsdata/fcs_writer.h"
#include "fcsdata/fcs_writer_internal.h"
#include "fcsdata/large_buffer.h"

#include "platform/format/number_format.h"
#include "platform/notify/notifier.h"
#include "platform/storage/atomic_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

using namespace fcswriter;

namespace {

constexpr qint64 kHeaderSize = 58;

// Keyword lines of the written file, set by name (any case).
class WrittenKeywords
{
public:
    explicit WrittenKeywords(const QStringList &lines) { m_index.Assign(m_lines, lines); }

    // Replaces the first line of that name, or appends one.
    void Set(const QString &name, const QString &value)
    {
        const qsizetype at = m_index.FirstNamed(m_lines, name);
        if (at < 0)
            m_index.Append(m_lines, name + QLatin1Char('=') + value);
        else
            m_index.Replace(m_lines, at,
                            m_lines[at].left(TKeywordNameIndex::NameLength(m_lines[at])) + QLatin1Char('=') + value);
    }
    void SetIfPresent(const QString &name, const QString &value)
    {
        if (m_index.FirstNamed(m_lines, name) >= 0)
            Set(name, value);
    }
    void Remove(const QString &name)
    {
        for (qsizetype at = m_index.FirstNamed(m_lines, name); at >= 0; at = m_index.FirstNamed(m_lines, name))
            m_index.RemoveAt(m_lines, at);
    }
    const QStringList &Lines() const { return m_lines; }

private:
    QStringList m_lines;
    TKeywordNameIndex m_index;
};

// Bits that the values of parameter n need: its $PnB, and at least the exponent of its $PnR
// (a file that states fewer bits than its range cannot be read back).
qint64 NeededBits(const Tfcs &fcs, qint32 n)
{
    qint64 bits = KeywordInteger(fcs, QStringLiteral("$P%1B").arg(n));
    bool ok = false;
    const qint64 range = fcs.GetKeywordValue(QStringLiteral("$P%1R").arg(n)).trimmed().toLongLong(&ok);
    if (ok && range > 1) {
        qint32 k = 0;
        while (k < 32 && (qint64(1) << k) < range)
            ++k;
        bits = std::max<qint64>(bits, k);
    }
    return bits;
}

struct FileLayout
{
    std::vector<DatumKind> kinds;
    qint64 eventBytes = 0; // bytes of one event in the data segment
    qint64 dataBytes = 0;
    QByteArray text;
    THeaderFields fields;
};

void PlanData(const Tfcs &fcs, bool isFloat, FileLayout &layout, WrittenKeywords &keywords)
{
    for (qint32 n = 1; n <= fcs.ParamCount; ++n) {
        const qint64 stated = KeywordInteger(fcs, QStringLiteral("$P%1B").arg(n));
        const qint64 bits = NeededBits(fcs, n);
        const DatumKind kind = isFloat ? DatumKind::F32
                               : bits <= 8 ? DatumKind::U8
                               : bits <= 16 ? DatumKind::U16
                                            : DatumKind::U32;
        layout.kinds.push_back(kind);
        layout.eventBytes += DatumBytes(kind);
        if (stated != DatumBytes(kind) * 8)
            keywords.Set(QStringLiteral("$P%1B").arg(n), QString::number(DatumBytes(kind) * 8));
    }
    layout.dataBytes = layout.eventBytes * fcs.EventCount;
}

const QStringList kSegmentKeywords = {QStringLiteral("$BEGINANALYSIS"), QStringLiteral("$ENDANALYSIS"),
                                      QStringLiteral("$BEGINSTEXT"),    QStringLiteral("$ENDSTEXT"),
                                      QStringLiteral("$BEGINDATA"),     QStringLiteral("$ENDDATA")};

// The TEXT depends on the data offsets that FCS 3.0 states in it, and they on its length:
// written again with the offsets found until its length no longer changes. Lengths only
// grow with the offsets, so this ends after a few rounds.
void PlanText(uint8_t version, FileLayout &layout, WrittenKeywords &keywords)
{
    if (version < 2) {
        // Not keywords of these versions; whatever a source held would be stale.
        for (const QString &name : kSegmentKeywords)
            keywords.Remove(name);
    } else {
        for (const QString &name : kSegmentKeywords.mid(0, 4))
            keywords.Set(name, QStringLiteral("0"));
    }
    qint64 guess = -1;
    for (;;) {
        if (version >= 2) {
            const qint64 dataStart = std::max<qint64>(guess, 0);
            keywords.Set(QStringLiteral("$BEGINDATA"), QString::number(dataStart));
            keywords.Set(QStringLiteral("$ENDDATA"), QString::number(dataStart + layout.dataBytes - 1));
        }
        layout.text = BuildTextSegment(keywords.Lines());
        const qint64 dataStart = kHeaderSize + layout.text.size();
        if (version < 2 || dataStart == guess)
            break;
        guess = dataStart;
    }
    layout.fields = PlaceSegments(version, layout.text.size(), layout.dataBytes);
}

QString DisplayName(const Tfcs &fcs)
{
    return fcs.FileName.isEmpty() ? QStringLiteral("The data file") : QFileInfo(fcs.FileName).fileName();
}

// The whole file in memory; false (after telling the user) when it cannot be saved.
// A whole file in memory. Large files get storage that the kernel backs with huge pages:
// touching a fresh 64 MB buffer page by page is most of a save's time otherwise.
struct FileBytes
{
    LargeArray<char> bytes;
    qint64 size = 0;
    qint64 dataAt = 0;     // where the data segment begins
    qint64 eventBytes = 0; // bytes of one event in it
};

bool BuildFcsFile(Tfcs &fcs, FileBytes &out)
{
    if (fcs.GetKeywordValue(QStringLiteral("$MODE")) != QLatin1String("L")) {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Cytoquill currently can only save listmode files"));
        return false;
    }
    fcs.SetKeywordValue(QStringLiteral("$BYTEORD"), QStringLiteral("1,2,3,4"));
    fcs.SetKeywordValue(QStringLiteral("$PAR"), QString::number(fcs.ParamCount));

    const QString type = fcs.GetKeywordValue(QStringLiteral("$DATATYPE"));
    const QChar letter = type.isEmpty() ? QChar() : type[0].toUpper();
    if (letter != QLatin1Char('I') && letter != QLatin1Char('F'))
        throw Exception(QStringLiteral("I can only handle FCS files with data type I or F"));
    // A file read for its keywords alone has no parameters yet: saving it would lose its events.
    if (fcs.EventCount < 0 || fcs.ParamCount < 0 || fcs.Parameters.Count() < fcs.ParamCount ||
        fcs.Values.Events() < fcs.EventCount ||
        (fcs.EventCount > 0 && fcs.Values.Params() < fcs.ParamCount))
        throw Exception(QStringLiteral("The events of %1 are not in memory; it cannot be saved").arg(DisplayName(fcs)));

    FileLayout layout;
    WrittenKeywords keywords(fcs.Keywords);
    // The data segment holds EventCount events whatever $TOT said.
    keywords.Set(QStringLiteral("$TOT"), QString::number(fcs.EventCount));
    keywords.Set(QStringLiteral("$NEXTDATA"), QStringLiteral("0"));
    PlanData(fcs, letter == QLatin1Char('F'), layout, keywords);
    PlanText(fcs.Version, layout, keywords);
    if (!layout.fields.fits) {
        Notifier().Error(QStringLiteral("Error"),
                         QStringLiteral("%1 is too large for an FCS %2 file (more than 99,999,999 bytes). "
                                        "Only FCS 3.0 files can be that large.")
                             .arg(DisplayName(fcs), fcs.Version == 0 ? QStringLiteral("1.0") : QStringLiteral("2.0")));
        return false;
    }

    const QByteArray header = HeaderBytes(fcs.Version, layout.fields);
    const qint64 dataAt = header.size() + layout.text.size();
    out.size = dataAt + layout.dataBytes;
    out.dataAt = dataAt;
    out.eventBytes = layout.eventBytes;
    out.bytes = MakeLargeArray<char>(std::size_t(out.size));
    std::memcpy(out.bytes.get(), header.constData(), std::size_t(header.size()));
    std::memcpy(out.bytes.get() + header.size(), layout.text.constData(), std::size_t(layout.text.size()));
    if (fcs.EventCount > 0)
        EncodeListData(fcs.Values, fcs.EventCount, layout.kinds, out.bytes.get() + dataAt);
    return true;
}

bool BuildFcsFileReportingMemory(Tfcs &fcs, FileBytes &out)
{
    try {
        return BuildFcsFile(fcs, out);
    } catch (const std::bad_alloc &) {
        out = FileBytes();
        throw Exception(QStringLiteral("Not enough memory to save ") + DisplayName(fcs));
    }
}

void WriteAll(QIODevice &device, const char *bytes, qint64 size, const QString &what)
{
    if (device.write(bytes, size) != size)
        throw EInOutError(QStringLiteral("Cannot write %1: %2").arg(what, device.errorString()));
}

} // namespace

namespace fcswriter {

qint32 Log2Trunc(qint64 value)
{
    qint32 k = 0;
    while (value > 1) {
        value >>= 1;
        ++k;
    }
    return k;
}

qint64 KeywordInteger(const Tfcs &fcs, const QString &name)
{
    const QString text = fcs.GetKeywordValue(name);
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

THeaderFields PlaceSegments(uint8_t version, qint64 textLength, qint64 dataBytes)
{
    THeaderFields f;
    f.textEnd = kHeaderSize - 1 + textLength;
    f.dataStart = f.textEnd + 1;
    f.dataEnd = f.textEnd + dataBytes;
    // FCS 3.0 places a data segment that the fields cannot hold by $BEGINDATA/$ENDDATA
    // alone; the TEXT itself must always lie within their reach.
    f.dataInHeader = f.dataEnd <= kMaxHeaderOffset;
    f.fits = f.textEnd <= kMaxHeaderOffset && (f.dataInHeader || version >= 2);
    return f;
}

QByteArray HeaderBytes(uint8_t version, const THeaderFields &f)
{
    static const char *const kVersions[] = {"FCS1.0    ", "FCS2.0    ", "FCS3.0    "};
    QByteArray header(kVersions[std::min<int>(version, 2)]);
    char fields[6 * 20 + 1];
    std::snprintf(fields, sizeof fields, "%8lld%8lld%8lld%8lld%8d%8d", static_cast<long long>(kHeaderSize),
                  static_cast<long long>(f.textEnd), static_cast<long long>(f.dataInHeader ? f.dataStart : 0),
                  static_cast<long long>(f.dataInHeader ? f.dataEnd : 0), 0, 0);
    header += fields;
    return header;
}

char ChooseTextDelimiter(const std::vector<std::pair<QByteArray, QByteArray>> &entries)
{
    // "/" is what most files use. Other readers differ on a value that begins or ends with
    // the delimiter even when it is doubled (FCS 3.1 forbids it), so a file whose keywords
    // hold a "/" is written with a delimiter that none of them holds.
    static constexpr char kCandidates[] = "/\\|!#~^`@%&*+;:?<>\"'";
    for (const char candidate : std::string_view(kCandidates)) {
        const bool used = std::any_of(entries.begin(), entries.end(), [&](const auto &entry) {
            return entry.first.contains(candidate) || entry.second.contains(candidate);
        });
        if (!used)
            return candidate;
    }
    return '/'; // every candidate occurs: doubling keeps the values readable here
}

QByteArray BuildTextSegment(const QStringList &keywords)
{
    std::vector<std::pair<QByteArray, QByteArray>> entries;
    for (const QString &line : keywords) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? line : line.left(eq);
        if (name.isEmpty())
            continue;
        entries.emplace_back(name.toUtf8(), eq < 0 ? QByteArray() : line.mid(eq + 1).toUtf8());
    }
    const char delimiter = ChooseTextDelimiter(entries);
    const QByteArray single(1, delimiter), doubled(2, delimiter);
    QByteArray text = single;
    for (auto &[name, value] : entries) {
        value.replace(single, doubled);
        if (value.isEmpty())
            value = " ";
        text += name;
        text += delimiter;
        text += value;
        text += delimiter;
    }
    return text;
}

} // namespace fcswriter

bool Tfcs::SaveToStream(QIODevice &stream)
{
    FileBytes file;
    if (!BuildFcsFileReportingMemory(*this, file))
        return false;
    WriteAll(stream, file.bytes.get(), file.size, QStringLiteral("the data file"));
    return true;
}

bool Tfcs::SaveToFile(const QString &path, bool keepName, const TExportFeedback &feedback)
{
    FileBytes bytes;
    if (!BuildFcsFileReportingMemory(*this, bytes))
        return false;
    QSaveFile file(path);
    if (!OpenForAtomicSave(file))
        throw EInOutError(QStringLiteral("Cannot create %1: %2").arg(path, file.errorString()));
    if (!feedback) {
        WriteAll(file, bytes.bytes.get(), bytes.size, path);
    } else {
        // HEADER and TEXT, then the events a block at a time.
        WriteAll(file, bytes.bytes.get(), bytes.dataAt, path);
        const qint64 blockBytes = std::max<qint64>(bytes.eventBytes, 1) * kExportFeedbackBlock;
        const qint64 dataBytes = bytes.size - bytes.dataAt;
        for (qint64 at = 0; at < dataBytes; at += blockBytes) {
            if (!feedback(double(at) / double(dataBytes))) {
                file.cancelWriting();
                return false;
            }
            WriteAll(file, bytes.bytes.get() + bytes.dataAt + at, std::min(blockBytes, dataBytes - at), path);
        }
    }
    if (!file.commit())
        throw EInOutError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    if (!keepName) {
        FileName = path;
        Modified = false;
    }
    return true;
}

void Tfcs::WriteText(const QString &text, QIODevice &stream)
{
    const QByteArray bytes = text.toUtf8();
    WriteAll(stream, bytes.constData(), bytes.size(), QStringLiteral("the text"));
}
