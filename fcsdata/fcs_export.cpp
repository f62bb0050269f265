// The raw 4Quor/6Quor and delimited-text exports of chosen parameters and events.

#include "fcsdata/fcs_writer.h"
#include "platform/storage/atomic_file.h"

#include <QSaveFile>
#include <algorithm>
#include <charconv>

namespace {

// Output collected in memory and handed to the temporary file in large pieces; committed
// (renamed over the target) only when everything was written.
class ExportFile
{
public:
    explicit ExportFile(const QString &path) : m_file(path)
    {
        // Every piece written is checked before the commit (see OpenForAtomicSave).
        if (!OpenForAtomicSave(m_file))
            throw EInOutError(QStringLiteral("Cannot create %1: %2").arg(path, m_file.errorString()));
        m_buffer.reserve(kFlushAt + 4096);
    }
    char *Grow(qsizetype bytes)
    {
        const qsizetype at = m_buffer.size();
        m_buffer.resize(at + bytes);
        return m_buffer.data() + at;
    }
    void Shrink(qsizetype bytes) { m_buffer.chop(bytes); }
    void Append(const QByteArray &bytes) { m_buffer += bytes; }
    void FlushIfFull()
    {
        if (m_buffer.size() >= kFlushAt)
            Flush();
    }
    // Nothing reaches the target: the temporary file is removed.
    void Cancel() { m_file.cancelWriting(); }
    void Commit()
    {
        Flush();
        if (!m_file.commit())
            throw EInOutError(QStringLiteral("Cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
    }

private:
    static constexpr qsizetype kFlushAt = 1 << 20;
    void Flush()
    {
        if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
            throw EInOutError(QStringLiteral("Cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
        m_buffer.clear();
    }

    QSaveFile m_file;
    QByteArray m_buffer;
};

// The chosen parameters (0-based) in parameter order, whatever the order of the list;
// numbers that are no parameter of the file are left out.
std::vector<qint32> ChosenParams(const tintlist &params, qint32 paramCount)
{
    std::vector<qint32> chosen;
    for (qint32 n = 1; n <= paramCount; ++n)
        if (params.IndexOfInt(n) >= 0)
            chosen.push_back(n - 1);
    return chosen;
}

// Events outside the file are not exported (0-based, end exclusive).
std::pair<qint32, qint32> EventRange(qint32 firstEvent, qint32 lastEvent, qint32 eventCount, qint32 storedEvents)
{
    const qint32 first = std::max<qint32>(firstEvent, 1) - 1;
    const qint32 end = std::min({lastEvent, eventCount, storedEvents});
    return {first, std::max(first, end)};
}

// Calls the feedback before each block of events (first, end 0-based); false when it stopped.
class BlockFeedback
{
public:
    BlockFeedback(const TExportFeedback &feedback, qint32 first, qint32 end)
        : m_feedback(feedback), m_first(first), m_total(std::max(1, end - first))
    {
    }
    bool Continue(qint32 block) const { return !m_feedback || m_feedback(double(block - m_first) / m_total); }

private:
    const TExportFeedback &m_feedback;
    qint32 m_first;
    double m_total;
};

// The end of the block of events that begins at block.
qint32 BlockEnd(qint32 block, qint32 end)
{
    return block + std::min(kExportFeedbackBlock, end - block);
}

} // namespace

bool Tfcs::ExportRaw(const QString &path, const tintlist &params, qint32 firstEvent, qint32 lastEvent,
                     const QString &tag, const TExportFeedback &feedback) const
{
    const bool quor4 = tag.toUpper() == QLatin1String("4QUOR");
    const std::vector<qint32> chosen = ChosenParams(params, std::min(ParamCount, Values.Params()));
    const auto [first, end] = EventRange(firstEvent, lastEvent, EventCount, Values.Events());
    // A value of a parameter with more bits than the format holds is scaled down to it, not
    // cut to its low bits.
    const qint32 formatBits = quor4 ? 8 : 16;
    std::vector<qint32> shifts;
    for (const qint32 p : chosen)
        shifts.push_back(p < Parameters.Count() ? std::clamp(Parameters.Get(p)->RangeBits - formatBits, 0, 31) : 0);
    ExportFile file(path);
    const BlockFeedback progress(feedback, first, end);
    const qsizetype eventBytes = quor4 ? qsizetype(chosen.size()) + 1 : 2 * qsizetype(chosen.size());
    for (qint32 block = first; block < end; block = BlockEnd(block, end)) {
        if (!progress.Continue(block)) {
            file.Cancel();
            return false;
        }
        for (qint32 e = block; e < BlockEnd(block, end); ++e) {
            char *out = file.Grow(eventBytes);
            for (std::size_t c = 0; c < chosen.size(); ++c) {
                const quint32 v = quint32(Values.Get(e, chosen[c])) >> shifts[c];
                *out++ = char(v & 0xFF);
                if (!quor4)
                    *out++ = char((v >> 8) & 0xFF);
            }
            if (quor4)
                *out = 1;
            file.FlushIfFull();
        }
    }
    file.Commit();
    return true;
}

namespace {

template <class T>
std::vector<const T *> ColumnsOf(const TFcsValueMatrix &values, const std::vector<qint32> &chosen,
                                 T *(TFcsValueMatrix::*column)(qint32) const)
{
    std::vector<const T *> columns;
    for (const qint32 p : chosen)
        columns.push_back((values.*column)(p));
    return columns;
}

template <class T>
bool WriteTextLines(ExportFile &file, const std::vector<const T *> &columns, qint32 first, qint32 end, char delimiter,
                    const BlockFeedback &progress)
{
    // At most 11 characters per value and one delimiter, plus CR LF.
    const qsizetype lineMax = qsizetype(columns.size()) * 12 + 2;
    for (qint32 e = first; e < end; ++e) {
        if ((e - first) % kExportFeedbackBlock == 0 && !progress.Continue(e))
            return false;
        char *const start = file.Grow(lineMax);
        char *out = start;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                *out++ = delimiter;
            out = std::to_chars(out, start + lineMax, qint32(columns[c][e])).ptr;
        }
        *out++ = '\r';
        *out++ = '\n';
        file.Shrink(lineMax - (out - start));
        file.FlushIfFull();
    }
    return true;
}

} // namespace

bool Tfcs::ExportText(const QString &path, const tintlist &params, qint32 firstEvent, qint32 lastEvent,
                      QChar delimiter, const TExportFeedback &feedback) const
{
    const std::vector<qint32> chosen = ChosenParams(params, std::min(ParamCount, Values.Params()));
    const auto [first, end] = EventRange(firstEvent, lastEvent, EventCount, Values.Events());
    ExportFile file(path);
    const BlockFeedback progress(feedback, first, end);
    const QByteArray delimiterBytes = QString(delimiter).toUtf8();
    QByteArray names;
    for (std::size_t c = 0; c < chosen.size(); ++c) {
        if (c > 0)
            names += delimiterBytes;
        names += GetKeywordValue(QStringLiteral("$P%1N").arg(chosen[c] + 1)).toUtf8();
    }
    names += "\r\n";
    file.Append(names);
    if (delimiterBytes.size() != 1 && !chosen.empty() && first < end) {
        // A delimiter of more than one byte: the general (slower) path.
        for (qint32 e = first; e < end; ++e) {
            if ((e - first) % kExportFeedbackBlock == 0 && !progress.Continue(e)) {
                file.Cancel();
                return false;
            }
            QByteArray line;
            for (std::size_t c = 0; c < chosen.size(); ++c) {
                if (c > 0)
                    line += delimiterBytes;
                line += QByteArray::number(Values.Get(e, chosen[c]));
            }
            file.Append(line + "\r\n");
            file.FlushIfFull();
        }
        file.Commit();
        return true;
    }
    const char d = delimiterBytes.isEmpty() ? '\0' : delimiterBytes[0];
    bool written = false;
    switch (StorageWidth()) {
    case sw_8:
        written = WriteTextLines(file, ColumnsOf(Values, chosen, &TFcsValueMatrix::Column8), first, end, d, progress);
        break;
    case sw_16:
        written = WriteTextLines(file, ColumnsOf(Values, chosen, &TFcsValueMatrix::Column16), first, end, d, progress);
        break;
    default:
        written = WriteTextLines(file, ColumnsOf(Values, chosen, &TFcsValueMatrix::Column32), first, end, d, progress);
        break;
    }
    if (!written) {
        file.Cancel();
        return false;
    }
    file.Commit();
    return true;
}
