// The raw 4Quor/6Quor and delimited-text exports of chosen parameters and events.

#include "fcsdata/fcs_writer.h"

#include <QSaveFile>
#include <charconv>

namespace {

// Output collected in memory and handed to the temporary file in large pieces; committed
// (renamed over the target) only when everything was written.
class ExportFile
{
public:
    explicit ExportFile(const QString &path) : m_file(path)
    {
        m_file.setDirectWriteFallback(false);
        // Unbuffered: see SaveToFile; every piece written is checked before the commit.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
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

} // namespace

void Tfcs::ExportRaw(const QString &path, const tintlist &params, qint32 firstEvent, qint32 lastEvent,
                     const QString &tag) const
{
    const bool quor4 = tag.toUpper() == QLatin1String("4QUOR");
    const std::vector<qint32> chosen = ChosenParams(params, std::min(ParamCount, Values.Params()));
    const auto [first, end] = EventRange(firstEvent, lastEvent, EventCount, Values.Events());
    ExportFile file(path);
    const qsizetype eventBytes = quor4 ? qsizetype(chosen.size()) + 1 : 2 * qsizetype(chosen.size());
    for (qint32 e = first; e < end; ++e) {
        char *out = file.Grow(eventBytes);
        for (const qint32 p : chosen) {
            const quint32 v = quint32(Values.Get(e, p));
            *out++ = char(v & 0xFF);
            if (!quor4)
                *out++ = char((v >> 8) & 0xFF);
        }
        if (quor4)
            *out = 1;
        file.FlushIfFull();
    }
    file.Commit();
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
void WriteTextLines(ExportFile &file, const std::vector<const T *> &columns, qint32 first, qint32 end, char delimiter)
{
    // At most 11 characters per value and one delimiter, plus CR LF.
    const qsizetype lineMax = qsizetype(columns.size()) * 12 + 2;
    for (qint32 e = first; e < end; ++e) {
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
}

} // namespace

void Tfcs::ExportText(const QString &path, const tintlist &params, qint32 firstEvent, qint32 lastEvent,
                      QChar delimiter) const
{
    const std::vector<qint32> chosen = ChosenParams(params, std::min(ParamCount, Values.Params()));
    const auto [first, end] = EventRange(firstEvent, lastEvent, EventCount, Values.Events());
    ExportFile file(path);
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
        return;
    }
    const char d = delimiterBytes.isEmpty() ? '\0' : delimiterBytes[0];
    switch (StorageWidth()) {
    case sw_8: WriteTextLines(file, ColumnsOf(Values, chosen, &TFcsValueMatrix::Column8), first, end, d); break;
    case sw_16: WriteTextLines(file, ColumnsOf(Values, chosen, &TFcsValueMatrix::Column16), first, end, d); break;
    default: WriteTextLines(file, ColumnsOf(Values, chosen, &TFcsValueMatrix::Column32), first, end, d); break;
    }
    file.Commit();
}
