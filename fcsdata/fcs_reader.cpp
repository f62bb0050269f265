// Reading FCS 1.0, 2.0 and 3.0 files into a Tfcs, step by step: version, HEADER, TEXT,
// the keywords that describe the data, then the data segment.

#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_reader_internal.h"

#include "foundation/bits_stream.h"
#include "foundation/file_routines.h"
#include "foundation/text_routines.h"
#include "platform/notify/notifier.h"
#include "platform/storage/mapping_guard.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <limits>
#include <memory>
#include <new>
#include <unistd.h>

using namespace fcsreader;

namespace {

constexpr qint64 kHeaderSize = 58; // version (10 bytes) + 6 offsets of 8 bytes

std::atomic<qint64> g_loadMemoryLimit{0};

qint64 PhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::numeric_limits<qint64>::max();
    return qint64(pages) * qint64(pageSize);
}

QString VersionText(const char *bytes, qint64 count)
{
    QString text = QString::fromLatin1(bytes, qsizetype(std::min<qint64>(count, 10))).toUpper();
    // Trim blanks and control characters (a NUL-padded version field included).
    qsizetype from = 0, to = text.size();
    while (from < to && text[from].unicode() <= ' ')
        ++from;
    while (to > from && text[to - 1].unicode() <= ' ')
        --to;
    return text.mid(from, to - from);
}

// Why the first bytes of a file name no version this program reads.
QString UnknownVersionReason(const QByteArray &first, bool cut)
{
    if (cut)
        return QStringLiteral("Not an FCS file: it is too short to hold an FCS version");
    QString version = VersionText(first.constData(), first.size());
    if (!version.startsWith(QLatin1String("FCS")))
        return QStringLiteral("Not an FCS file: it does not begin with FCS1.0, FCS2.0 or FCS3.0");
    for (QChar &c : version)
        if (c.unicode() < ' ' || c.unicode() > '~')
            c = QLatin1Char('?');
    return QStringLiteral("FCS version \"%1\" cannot be read (only FCS 1.0, 2.0 and 3.0)").arg(version);
}

} // namespace

int FcsVersionOfHeader(const char *bytes, qint64 count)
{
    const QString text = VersionText(bytes, count);
    if (text == QLatin1String("FCS3.0"))
        return 2;
    if (text == QLatin1String("FCS2.0"))
        return 1;
    if (text == QLatin1String("FCS 1.0") || text == QLatin1String("FCS1.0"))
        return 0;
    return 3;
}

void Tfcs::SetLoadMemoryLimit(qint64 bytes)
{
    g_loadMemoryLimit = bytes;
}

qint64 Tfcs::LoadMemoryLimit()
{
    const qint64 limit = g_loadMemoryLimit;
    return limit > 0 ? limit : PhysicalMemory();
}

int Tfcs::GetFcsVersion(QIODevice &stream)
{
    const qint64 position = stream.pos();
    const QByteArray first = stream.read(10);
    if (!stream.isSequential())
        stream.seek(position);
    return FcsVersionOfHeader(first.constData(), first.size());
}

int Tfcs::TestFile(const QString &path)
{
    // Only regular files: opening a FIFO or a device would wait for a writer that never comes.
    const QFileInfo info(path);
    if (!info.isFile())
        return 3;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 3;
    return GetFcsVersion(file);
}

namespace fcsreader {

void CheckFileHolds(const QFile &file, qint64 end)
{
    if (file.size() < end)
        throw E_FcsLoad(QStringLiteral("%1 changed while it was read: it was %2 bytes long and now is %3")
                            .arg(QFileInfo(file.fileName()).fileName())
                            .arg(end)
                            .arg(file.size()));
}

uchar *MapFileChecked(QFile &file, qint64 offset, qint64 size)
{
    if (offset < 0 || size <= 0)
        return nullptr;
    // Pages past the end of a file fault (SIGBUS) when touched: only what the file holds now
    // is mapped, and it must still hold it once mapped.
    CheckFileHolds(file, offset + size);
    uchar *mapped = file.map(offset, size);
    if (!mapped)
        return nullptr;
    try {
        CheckFileHolds(file, offset + size);
    } catch (...) {
        file.unmap(mapped);
        throw;
    }
    return mapped;
}

} // namespace fcsreader

// The rest of the stream read into memory: a device whose bytes cannot be had in place.
static LargeArray<char> ReadWhole(QIODevice &stream, qint64 &size)
{
    if (stream.isSequential()) {
        // A pipe has no size to check beforehand: read it piecewise up to the load limit.
        QByteArray all;
        for (;;) {
            const QByteArray piece = stream.read(1 << 20);
            if (piece.isEmpty())
                break;
            if (all.size() + piece.size() > Tfcs::LoadMemoryLimit())
                throw std::bad_alloc();
            all += piece;
        }
        size = all.size();
        LargeArray<char> copy = MakeLargeArray<char>(std::size_t(size));
        std::memcpy(copy.get(), all.constData(), std::size_t(size));
        return copy;
    }
    const qint64 expected = std::max<qint64>(0, stream.size() - stream.pos());
    if (expected > Tfcs::LoadMemoryLimit())
        throw std::bad_alloc();
    LargeArray<char> buffer = MakeLargeArray<char>(std::size_t(expected));
    size = std::max<qint64>(0, stream.read(buffer.get(), expected));
    return buffer;
}

// The bytes of a stream from its position on, without a copy where they can be had in place:
// a file is mapped, a QBuffer's array is read where it is. Anything else is read into memory.
class TStreamBytes
{
public:
    explicit TStreamBytes(QIODevice &stream)
    {
        // A device opened as text is read as text, whose line ends a read translates.
        if (auto *buffer = qobject_cast<QBuffer *>(&stream);
            buffer && buffer->isReadable() && !buffer->isTextModeEnabled()) {
            const qint64 at = std::clamp<qint64>(buffer->pos(), 0, buffer->data().size());
            m_data = buffer->data().constData() + at;
            m_size = buffer->data().size() - at;
            buffer->seek(at + m_size); // where a read of the rest leaves the device
            return;
        }
        if (auto *file = qobject_cast<QFile *>(&stream);
            file && !file->isSequential() && file->isReadable() && !file->isTextModeEnabled()) {
            const qint64 at = file->pos();
            const qint64 size = file->size() - at;
            if (uchar *mapped = MapFileChecked(*file, at, size)) {
                // Another program may cut the file while it is read.
                m_guard = std::make_unique<TMappingGuard>(mapped, size);
                if (m_guard->Active()) {
                    m_file = file;
                    m_mapped = mapped;
                    m_mappedFrom = at;
                    m_data = reinterpret_cast<const char *>(mapped);
                    m_size = size;
                    file->seek(at + size);
                    return;
                }
                m_guard.reset();
                file->unmap(mapped);
            }
        }
        m_owned = ReadWhole(stream, m_size);
        m_data = m_owned.get();
    }
    ~TStreamBytes()
    {
        m_guard.reset();
        if (m_mapped)
            m_file->unmap(m_mapped);
    }
    TStreamBytes(const TStreamBytes &) = delete;
    TStreamBytes &operator=(const TStreamBytes &) = delete;

    const char *Data() const { return m_data; }
    qint64 Size() const { return m_size; }
    // Raises when a mapped file no longer holds what was mapped: what was read of it may
    // belong to another state of the file.
    void CheckUnchanged() const
    {
        if (!m_mapped)
            return;
        CheckFileHolds(*m_file, m_mappedFrom + m_size);
        if (m_guard->Faulted())
            throw E_FcsLoad(QStringLiteral("%1 changed while it was read: it became shorter")
                                .arg(QFileInfo(m_file->fileName()).fileName()));
    }

private:
    std::unique_ptr<TMappingGuard> m_guard;
    QFile *m_file = nullptr;
    uchar *m_mapped = nullptr;
    qint64 m_mappedFrom = 0;
    LargeArray<char> m_owned;
    const char *m_data = nullptr;
    qint64 m_size = 0;
};

// The steps of one load; holds what they pass on to each other.
class TFcsLoader
{
public:
    TFcsLoader(Tfcs &fcs, const QString &displayName) : m_fcs(fcs), m_displayName(displayName) {}

    void Load(QIODevice &stream, bool headerOnly);

private:
    void ReadVersionAndHeader(ByteCursor &cursor);
    void CheckTextPlacement(qint64 fileSize) const;
    void ReadKeywords(const QByteArray &text);
    void ReadParamCount();
    bool DecideBigEndian() const;
    void ReadMode();
    void ReadWidthsAndRanges();
    void ReadEventCountAndType();
    qint64 DataStart() const;
    void CheckDataPlacement(qint64 start) const;
    void CheckMemory(qint64 valueBytes, qint64 byteBytes) const;
    qint32 PresentEvents(bool packed, qint64 size) const;
    void ReadListMode(const char *data, qint64 size, bool bigEndian);
    void ReadUncorrelated(const char *data, qint64 size, bool bigEndian);
    void ReportMissingData() const;
    void ReadData(const char *file, qint64 fileSize);
    QString Keyword(const QString &name) const { return m_fcs.GetKeywordValue(name); }
    qint32 IntKeyword(const QString &name) const { return ParseInt(Keyword(name)); }

    Tfcs &m_fcs;
    QString m_displayName;
    HeaderOffsets m_offsets;
    std::vector<qint32> m_bits;
    std::vector<qint32> m_rangeBits;
    std::vector<qint32> m_ranges;
    int m_maxRangeBits = 0;
    qint32 m_totalEvents = 0;
    bool m_float = false;
    // What the keywords claim and what the data segment holds: events in list mode, channel
    // counts in an uncorrelated file.
    qint64 m_claimed = 0;
    qint64 m_present = 0;
    bool m_counts = false;
};

void TFcsLoader::ReadVersionAndHeader(ByteCursor &cursor)
{
    const QByteArray first = cursor.Take(10);
    const int version = FcsVersionOfHeader(first.constData(), first.size());
    if (version == 3)
        throw e_invalidFcsFile(UnknownVersionReason(first, cursor.Failed()));
    m_fcs.Version = uint8_t(version);
    const QByteArray offsets = cursor.Take(32);
    if (cursor.Failed()) // a file that ends inside its HEADER has blank offsets
        ParseInt(QString());
    m_offsets = ParseHeader(offsets);
}

void TFcsLoader::CheckTextPlacement(qint64 fileSize) const
{
    const HeaderOffsets &o = m_offsets;
    if (o.textStart < 0 || o.textEnd < o.textStart || o.textEnd >= fileSize)
        throw E_FcsLoad(QStringLiteral("The TEXT segment of %1 does not lie in the file (bytes %2 to %3 of %4)")
                            .arg(m_displayName)
                            .arg(o.textStart)
                            .arg(o.textEnd)
                            .arg(fileSize));
}

void TFcsLoader::ReadKeywords(const QByteArray &text)
{
    m_fcs.SetKeywords(ParseTextSegment(text));
}

void TFcsLoader::ReadParamCount()
{
    const QString par = Keyword(QStringLiteral("$PAR"));
    if (!par.isEmpty()) {
        m_fcs.ParamCount = ParseInt(par);
        if (m_fcs.ParamCount < 0)
            throw E_FcsLoad(QStringLiteral("Invalid parameter count $PAR=%1").arg(par));
        return;
    }
    if (m_fcs.Version != 0)
        throw Exception(QStringLiteral("Missing required PAR keyword in FCS header"));
    qint32 count = 0;
    while (!Keyword(QStringLiteral("$P%1B").arg(count + 1)).isEmpty())
        ++count;
    m_fcs.ParamCount = count;
    m_fcs.AppendKeyword(QStringLiteral("$PAR=%1").arg(count));
}

bool TFcsLoader::DecideBigEndian() const
{
    QString order = Keyword(QStringLiteral("$BYTEORD"));
    if (order.isEmpty() && m_fcs.Version == 0) {
        // FCS 1.0 often left the byte order out; it follows from the instrument.
        const QString sys = m_fcs.GetKeywordValue(QStringLiteral("$SYS"));
        bool big = sys.left(23) == QLatin1String("H.P. PASCAL version 3.1");
        for (const QString &line : m_fcs.Keywords) {
            if (line.startsWith(QLatin1String("SYS="), Qt::CaseInsensitive) &&
                (line.contains(QLatin1String("HP Pascal")) || line.contains(QLatin1String("FACScan"))))
                big = true;
        }
        return big;
    }
    static const QStringList accepted = {QStringLiteral("1,2"), QStringLiteral("1234"), QStringLiteral("1,2,3,4"),
                                         QStringLiteral("4,3,2,1"), QStringLiteral("12")};
    if (!accepted.contains(order))
        throw E_InvalidByteOrder(order);
    return order == QLatin1String("4,3,2,1");
}

void TFcsLoader::ReadMode()
{
    const QString mode = Keyword(QStringLiteral("$MODE"));
    if (mode.startsWith(QLatin1Char('C'))) {
        if (m_fcs.ParamCount != 2)
            throw Exception(QStringLiteral("Can only read correlated histogram files with two parameters"));
        m_fcs.Mode = fm_Correlated;
    } else if (mode.startsWith(QLatin1Char('L'))) {
        m_fcs.Mode = fm_List;
    } else if (mode.startsWith(QLatin1Char('U'))) {
        m_fcs.Mode = fm_Uncorrelated;
    }
}

void TFcsLoader::ReadWidthsAndRanges()
{
    // Grown one keyword at a time: a $PAR far above the keywords present fails at the first
    // missing $PnB instead of sizing arrays from the claim.
    for (qint32 n = 1; n <= m_fcs.ParamCount; ++n) {
        const qint32 bits = IntKeyword(QStringLiteral("$P%1B").arg(n));
        // Every value is decoded through a 32-bit word; a wider one would lose its top bits
        // (or, big-endian, keep only them).
        if (bits > 32)
            throw E_InvalidBitsPerWord(
                QStringLiteral("I cannot read values of %1 bits per word ($P%2B); at most 32 are possible.")
                    .arg(bits)
                    .arg(n));
        const qint32 range = IntKeyword(QStringLiteral("$P%1R").arg(n));
        const int k = PowerOfTwoExponent(range);
        if (k < 0 || k > bits)
            throw Exception(QStringLiteral("Invalid range for P%1R.").arg(n));
        m_bits.push_back(bits);
        m_ranges.push_back(range);
        m_rangeBits.push_back(k);
        m_maxRangeBits = std::max(m_maxRangeBits, k);
    }
}

void TFcsLoader::ReadEventCountAndType()
{
    const QString tot = Keyword(QStringLiteral("$TOT"));
    if (tot.isEmpty())
        throw Exception(QStringLiteral("Missing required keyword $TOT"));
    m_totalEvents = ParseInt(tot);
    if (m_totalEvents == 0)
        throw Exception(QStringLiteral("File contains zero cells"));
    if (m_totalEvents < 0)
        throw E_FcsLoad(QStringLiteral("Invalid event count $TOT=%1").arg(tot));

    QString type = Keyword(QStringLiteral("$DATATYPE"));
    if (type.isEmpty() && m_fcs.Version == 0) {
        type = QStringLiteral("I");
        m_fcs.AppendKeyword(QStringLiteral("$DATATYPE=I"));
    }
    const QChar letter = type.isEmpty() ? QChar() : type[0].toUpper();
    if (letter != QLatin1Char('I') && letter != QLatin1Char('F'))
        throw Exception(QStringLiteral("I can only read FCS files with data type I or F."));
    m_float = letter == QLatin1Char('F');
}

qint64 TFcsLoader::DataStart() const
{
    // FCS 3.0 puts segments beyond 99,999,999 bytes into $BEGINDATA and leaves the HEADER's
    // DATA fields 0 or blank.
    const bool headerSilent = (m_offsets.dataStartBlank || m_offsets.dataStart == 0) &&
                              (m_offsets.dataEndBlank || m_offsets.dataEnd == 0);
    if (m_fcs.Version == 2 && headerSilent)
        return ParseInt(Keyword(QStringLiteral("$BEGINDATA")));
    if (m_offsets.dataStartBlank)
        ParseInt(QString()); // a blank DATA start is a conversion error, as any other field
    return m_offsets.dataStart;
}

void TFcsLoader::CheckDataPlacement(qint64 start) const
{
    if (start < 0)
        throw E_FcsLoad(QStringLiteral("The DATA segment of %1 starts before the file").arg(m_displayName));
    // Read from there, the HEADER's digits or the keywords would become events.
    if (start < kHeaderSize)
        throw E_FcsLoad(QStringLiteral("The DATA segment of %1 begins inside its HEADER (at byte %2)")
                            .arg(m_displayName)
                            .arg(start));
    if (start >= m_offsets.textStart && start <= m_offsets.textEnd)
        throw E_FcsLoad(QStringLiteral("The DATA segment of %1 begins inside its TEXT segment (at byte %2; the TEXT "
                                       "segment is bytes %3 to %4)")
                            .arg(m_displayName)
                            .arg(start)
                            .arg(m_offsets.textStart)
                            .arg(m_offsets.textEnd));
}

void TFcsLoader::CheckMemory(qint64 valueBytes, qint64 byteBytes) const
{
    if (valueBytes < 0 || byteBytes < 0 || valueBytes > Tfcs::LoadMemoryLimit() - byteBytes)
        throw E_FcsLoad(QStringLiteral("Not enough memory to load ") + m_displayName);
}

// The events of which the data segment holds at least one byte; events wholly past its end
// are not there and get no storage, whatever $TOT claims. A partly present last event reads
// 0 for its missing values, except in bit-packed data, where such a cut is an error.
qint32 TFcsLoader::PresentEvents(bool packed, qint64 size) const
{
    if (packed) {
        qint64 eventBits = 0;
        for (const qint32 bits : m_bits)
            eventBits += bits;
        const qint64 dataBits = size * 8;
        const qint64 whole = dataBits / eventBits;
        if (whole >= m_totalEvents)
            return m_totalEvents;
        if (dataBits > whole * eventBits)
            throw E_BitsStream();
        return qint32(whole);
    }
    qint64 eventBytes = 0;
    for (const qint32 bits : m_bits)
        eventBytes += m_float ? 4 : bits / 8;
    if (eventBytes == 0) // no parameters: nothing of any event can be there
        return 0;
    return qint32(std::min<qint64>(m_totalEvents, (size + eventBytes - 1) / eventBytes));
}

void TFcsLoader::ReadListMode(const char *data, qint64 size, bool bigEndian)
{
    const uint8_t width = m_maxRangeBits <= 8 ? sw_8 : m_maxRangeBits <= 16 ? sw_16 : sw_32;
    const bool packed = std::any_of(m_bits.begin(), m_bits.end(), [](qint32 b) { return b != 8 && b != 16 && b != 32; });
    const qint32 events = PresentEvents(packed, size);
    // Without one event present the file is what $TOT 0 declares, and it is refused alike: a
    // file of no events could be saved only as one that no reader opens.
    if (events == 0)
        throw Exception(QStringLiteral("File contains zero cells"));
    m_claimed = m_totalEvents;
    m_present = events;
    m_fcs.EventCount = events;
    // The events present are bounded by the file's bytes; the machine's memory still bounds a
    // file that really is that large.
    const qint64 cells = qint64(events) * m_fcs.ParamCount;
    CheckMemory(cells << width, cells);
    m_fcs.Values.AllocateForOverwrite(events, m_fcs.ParamCount, width);
    m_fcs.GateValues.Allocate(events, m_fcs.ParamCount, false);

    DecodePlan plan;
    plan.bigEndian = bigEndian;
    plan.events = events;
    plan.kind = packed ? DataKind::Packed : m_float ? DataKind::Float : DataKind::Integer;
    for (qint32 n = 1; n <= m_fcs.ParamCount; ++n) {
        const int k = m_rangeBits[n - 1];
        auto parm = std::make_unique<TFCSDataParm>();
        parm->RangeBits = k;
        parm->Bits = m_bits[n - 1];
        parm->Count = events;
        parm->Scale = ScaleFromPnE(Keyword(QStringLiteral("$P%1E").arg(n)));
        m_fcs.Parameters.Add(std::move(parm));

        ParamPlan p;
        p.bits = m_bits[n - 1];
        p.bytes = p.bits / 8;
        p.mask = k >= 32 ? 0xFFFFFFFFu : (quint32(1) << k) - 1;
        p.maxValue = qint32(p.mask);
        p.gate = TGateByteShift(k);
        plan.params.push_back(p);
    }
    DecodeListMode(plan, data, size, m_fcs.Values, m_fcs.GateValues);
}

void TFcsLoader::ReadUncorrelated(const char *data, qint64 size, bool bigEndian)
{
    // The histograms follow each other, $PnR counts of $PnB div 8 bytes each. A histogram
    // keeps the counts of which the data hold at least one byte (a partly present count keeps
    // its bytes); the rows are as long as the longest of them, so a histogram longer than
    // $P1R stays inside its row and a claim of more channels than the file holds gets no
    // storage.
    const qint32 params = m_fcs.ParamCount;
    std::vector<qint64> starts(static_cast<std::size_t>(params));
    std::vector<qint32> present(static_cast<std::size_t>(params));
    qint64 pos = 0;
    qint32 rows = 0;
    for (qint32 n = 0; n < params; ++n) {
        const qint32 range = m_ranges[std::size_t(n)];
        const int width = m_bits[std::size_t(n)] / 8;
        const qint64 held = width == 0 ? range : std::clamp<qint64>((size - pos + width - 1) / width, 0, range);
        starts[std::size_t(n)] = pos;
        present[std::size_t(n)] = qint32(held);
        pos += qint64(range) * width;
        rows = std::max(rows, qint32(held));
        m_claimed += range;
        m_present += held;
    }
    m_counts = true;
    CheckMemory(qint64(rows) * params * 4, 0);
    m_fcs.Values.Allocate(rows, params, sw_32);
    for (qint32 n = 1; n <= params; ++n) {
        auto parm = std::make_unique<TFCSDataParm>();
        parm->Count = present[std::size_t(n - 1)];
        parm->RangeBits = m_rangeBits[std::size_t(n - 1)];
        m_fcs.Parameters.Add(std::move(parm));
        const int width = m_bits[std::size_t(n - 1)] / 8;
        qint64 at = starts[std::size_t(n - 1)];
        for (qint32 c = 0; c < present[std::size_t(n - 1)]; ++c, at += width)
            m_fcs.Values.Set(c, n - 1, qint32(LoadPartialInteger(data, size, at, width, bigEndian)));
    }
}

// Once per load: the user learns that the file is shorter than its keywords say.
void TFcsLoader::ReportMissingData() const
{
    if (m_present >= m_claimed)
        return;
    const QString what = m_counts ? QStringLiteral("channel counts") : QStringLiteral("events");
    Notifier().Warning(QStringLiteral("Warning"),
                       QStringLiteral("The data segment of %1 holds %2 of the %3 %4 that its keywords claim; only "
                                      "those present were read.")
                           .arg(m_displayName)
                           .arg(m_present)
                           .arg(m_claimed)
                           .arg(what));
}

void TFcsLoader::ReadData(const char *file, qint64 fileSize)
{
    const bool bigEndian = DecideBigEndian();
    ReadMode();
    ReadWidthsAndRanges();
    ReadEventCountAndType();
    m_fcs.EventCount = m_totalEvents;
    m_fcs.ClearData();
    const qint64 start = DataStart();
    CheckDataPlacement(start);
    // A data segment that ends early (or starts past the end) holds fewer events than $TOT.
    const char *data = file + std::min(start, fileSize);
    const qint64 size = std::max<qint64>(0, fileSize - start);

    if (m_fcs.Mode == fm_Correlated)
        throw E_FcsLoad(QStringLiteral("Correlated histogram files cannot be opened"));
    if (m_fcs.Mode == fm_Uncorrelated)
        ReadUncorrelated(data, size, bigEndian);
    else
        ReadListMode(data, size, bigEndian);
    // The list-mode decoder has filled the byte values in its own pass.
    m_fcs.UpdateRanges();
    m_fcs.UpdateScales();
    ReportMissingData();
}

void TFcsLoader::Load(QIODevice &stream, bool headerOnly)
{
    if (headerOnly) {
        // Only HEADER and TEXT are read: listing the keywords of many large files stays cheap.
        const qint64 origin = stream.pos();
        const QByteArray header = stream.read(kHeaderSize);
        ByteCursor cursor(header.constData(), header.size());
        ReadVersionAndHeader(cursor);
        const qint64 available = stream.isSequential() ? std::numeric_limits<qint64>::max() : stream.size() - origin;
        CheckTextPlacement(available);
        const qint64 textSize = m_offsets.textEnd - m_offsets.textStart + 1;
        QByteArray text;
        if (stream.seek(origin + m_offsets.textStart))
            text = stream.read(textSize);
        if (text.size() != textSize)
            throw E_FcsLoad(QStringLiteral("The TEXT segment of %1 cannot be read").arg(m_displayName));
        ReadKeywords(text);
        ReadParamCount();
        m_fcs.UpdateRanges();
        m_fcs.UpdateScales();
        return;
    }

    const TStreamBytes file(stream);
    const auto checkUnchanged = [&] {
        try {
            file.CheckUnchanged();
        } catch (...) {
            // What was read belongs to no one state of the file: none of it is kept.
            m_fcs.ClearData();
            m_fcs.EventCount = 0;
            throw;
        }
    };
    try {
        const qint64 fileSize = file.Size();
        ByteCursor cursor(file.Data(), fileSize);
        ReadVersionAndHeader(cursor);
        CheckTextPlacement(fileSize);
        ReadKeywords(
            QByteArray::fromRawData(file.Data() + m_offsets.textStart, m_offsets.textEnd - m_offsets.textStart + 1));
        ReadParamCount();
        ReadData(file.Data(), fileSize);
    } catch (...) {
        checkUnchanged(); // a file that changed fails as such, whatever its bytes looked like then
        throw;
    }
    checkUnchanged();
}

void Tfcs::LoadNamed(QIODevice &stream, bool headerOnly, const QString &displayName)
{
    try {
        TFcsLoader(*this, displayName).Load(stream, headerOnly);
    } catch (const std::bad_alloc &) {
        ClearData();
        throw E_FcsLoad(QStringLiteral("Not enough memory to load ") + displayName);
    }
}

void Tfcs::LoadFromStream(QIODevice &stream, bool headerOnly)
{
    const auto *file = qobject_cast<const QFile *>(&stream);
    LoadNamed(stream, headerOnly, file ? QFileInfo(file->fileName()).fileName() : QStringLiteral("the data stream"));
}

bool Tfcs::LoadFromFile(const QString &path, bool headerOnly)
{
    if (!QFileInfo::exists(path))
        throw E_FcsLoad(path + QStringLiteral("\n\rDoes not exists!"));
    if (!IsUsableFileName(path))
        throw Exception(path + QStringLiteral(" is not a valid file name"));
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw E_FcsLoad(QStringLiteral("Cannot open ") + path + QStringLiteral(": ") + file.errorString());
    try {
        LoadNamed(file, headerOnly, name);
    } catch (const E_InvalidByteOrder &e) {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("I cannot recognize this byte order: ") + e.Message() +
                                                      QStringLiteral("Sorry, I can't load ") + name);
        return false;
    } catch (const E_InvalidBitsPerWord &e) {
        Notifier().Error(QStringLiteral("Error"), e.Message() + QStringLiteral(" Sorry, I can't load ") + name);
        return false;
    } catch (const e_invalidFcsFile &) {
        Notifier().Error(QStringLiteral("Error"), path + QStringLiteral(" is not a valid FCS file"));
        return false;
    }
    FileName = path;
    return true;
}
