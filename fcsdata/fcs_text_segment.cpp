#include "fcsdata/fcs_reader_internal.h"

#include <QUtf8StringView>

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

QStringList ParseTextSegment(const QByteArray &text)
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
