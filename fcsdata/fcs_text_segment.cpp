#include "fcsdata/fcs_reader_internal.h"

#include <QUtf8StringView>

#include <algorithm>
#include <cstring>

namespace fcsreader {

QByteArray ByteCursor::Take(qint64 count)
{
    QByteArray out(count, '\0');
    const qint64 available = std::clamp<qint64>(m_size - m_pos, 0, count);
    if (available > 0)
        std::memcpy(out.data(), m_data + m_pos, std::size_t(available));
    if (available < count)
        m_failed = true;
    m_pos += count;
    return out;
}

qint32 ParseInt(const QString &text)
{
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

namespace {
// Header fields are blank-padded ASCII numbers.
qint64 HeaderField(const QByteArray &field, bool *blank)
{
    const QString text = QString::fromLatin1(field).trimmed();
    if (blank)
        *blank = text.isEmpty();
    if (text.isEmpty() && blank)
        return 0;
    return ParseInt(text);
}

// FCS 3.0 declares TEXT as UTF-8; older instruments wrote their own code page. Valid UTF-8
// is read as such, anything else byte for byte.
QString DecodeText(const char *bytes, qsizetype count)
{
    if (QUtf8StringView(bytes, count).isValidUtf8())
        return QString::fromUtf8(bytes, count);
    return QString::fromLatin1(bytes, count);
}
}

HeaderOffsets ParseHeader(const QByteArray &header)
{
    HeaderOffsets h;
    h.textStart = HeaderField(header.mid(0, 8), nullptr);
    h.textEnd = HeaderField(header.mid(8, 8), nullptr);
    h.dataStart = HeaderField(header.mid(16, 8), &h.dataStartBlank);
    h.dataEnd = HeaderField(header.mid(24, 8), &h.dataEndBlank);
    return h;
}

namespace {

bool IsAscii(const QByteArray &text)
{
    unsigned char any = 0;
    for (const char c : text)
        any |= uchar(c);
    return any < 0x80;
}

bool IsAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// ParseTextSegment for a segment of ASCII bytes (nearly every file): the same lines, each
// built in one string straight from the bytes.
QStringList ParseAsciiTextSegment(const QByteArray &text)
{
    QStringList lines;
    const char *const bytes = text.constData();
    const qsizetype last = text.size() - 1;
    const char delimiter = bytes[0];
    QByteArray value;
    qsizetype pos = 1;
    while (pos <= last) {
        // The name runs to the next delimiter; it never takes the segment's last byte.
        const qsizetype nameStart = pos;
        const void *end = pos < last ? std::memchr(bytes + pos, delimiter, std::size_t(last - pos)) : nullptr;
        pos = end ? static_cast<const char *>(end) - bytes : last;
        const qsizetype nameEnd = pos;
        ++pos;
        if (pos > last)
            break; // a name without a value at the very end is dropped
        if (std::all_of(bytes + nameStart, bytes + nameEnd, IsAsciiSpace))
            continue;
        // The value runs to a delimiter that is not doubled; a doubled one stands for itself.
        value.resize(0);
        while (pos <= last) {
            const void *at = std::memchr(bytes + pos, delimiter, std::size_t(last - pos + 1));
            const qsizetype stop = at ? static_cast<const char *>(at) - bytes : last + 1;
            value.append(bytes + pos, stop - pos);
            pos = stop;
            if (pos >= last || bytes[pos + 1] != delimiter)
                break;
            value.append(delimiter);
            pos += 2;
        }
        ++pos;
        qsizetype from = 0, to = value.size();
        while (from < to && IsAsciiSpace(value[from]))
            ++from;
        while (to > from && IsAsciiSpace(value[to - 1]))
            --to;
        const qsizetype nameLength = nameEnd - nameStart;
        QString line(nameLength + 1 + (to - from), Qt::Uninitialized);
        QChar *out = line.data();
        for (qsizetype i = 0; i < nameLength; ++i) {
            const char c = bytes[nameStart + i];
            out[i] = QLatin1Char(c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c);
        }
        out[nameLength] = QLatin1Char('=');
        for (qsizetype i = from; i < to; ++i)
            out[nameLength + 1 + (i - from)] = QLatin1Char(value[i]);
        lines.append(std::move(line));
    }
    return lines;
}

} // namespace

QStringList ParseTextSegment(const QByteArray &text)
{
    if (!text.isEmpty() && IsAscii(text))
        return ParseAsciiTextSegment(text);
    return ParseAnyTextSegment(text);
}

QStringList ParseAnyTextSegment(const QByteArray &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    if (n == 0)
        return lines;
    const char delimiter = text[0];
    const qsizetype last = n - 1;
    QByteArray value;
    qsizetype pos = 1;
    while (pos <= last) {
        // The name runs to the next delimiter; it never takes the segment's last byte.
        const qsizetype nameStart = pos;
        while (pos < last && text[pos] != delimiter)
            ++pos;
        const qsizetype nameEnd = pos;
        ++pos;
        if (pos > last)
            break; // a name without a value at the very end is dropped
        const QString name = DecodeText(text.constData() + nameStart, nameEnd - nameStart);
        if (name.trimmed().isEmpty())
            continue;
        // The value runs to a delimiter that is not doubled; a doubled one stands for itself.
        // A segment that ends without its closing delimiter ends its last value with its last
        // byte.
        value.clear();
        while (pos <= last) {
            if (text[pos] == delimiter) {
                if (pos == last || text[pos + 1] != delimiter)
                    break;
                value.append(delimiter);
                pos += 2;
                continue;
            }
            value.append(text[pos]);
            ++pos;
        }
        ++pos;
        lines.append(name.toUpper() + QLatin1Char('=') + DecodeText(value.constData(), value.size()).trimmed());
    }
    return lines;
}

} // namespace fcsreader
