/*
 * Turns raw server bytes into status lines, overview entries and readable article text. LineReader
 * holds the one buffer that lasts between calls; the other functions work on a complete line or on
 * the list of an article's lines. For an article, SplitEntity parts headers from body,
 * FirstTextPart descends into multipart bodies by running both again on their parts, and
 * DecodeCharset makes the text, reading an unknown charset as UTF-8. A broken status line or line
 * framing throws E_Nntp, while a bad overview line or a missing text part gives an empty result.
 */
#include "platform/nntp/nntp_reply.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimeZone>

#include <cctype>
#include <cmath>

namespace nntp {

namespace {

E_Nntp Broken(const char *what)
{
    return E_Nntp(QStringLiteral("The news server sent a malformed reply (%1)").arg(QLatin1String(what)));
}

QString DecodeCharset(const QByteArray &bytes, const QByteArray &charset)
{
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

QByteArray DecodeQuotedPrintable(const QByteArray &in, bool underscoreIsSpace)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '_' && underscoreIsSpace) {
            out.append(' ');
        } else if (c == '=' && i + 2 < in.size()) {
            // "=41" gives the byte 0x41 and skips its two digits. An "=" whose next two characters
            // do not parse as hex is kept as it stands.
            bool ok = false;
            const int v = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(v));
                i += 2;
            } else {
                out.append(c);
            }
        } else {
            out.append(c);
        }
    }
    return out;
}

struct MimeEntity
{
    QList<QPair<QByteArray, QByteArray>> headers; // lower-cased name, value
    QList<QByteArray> body;

    // Names are stored in lower case, so ask in lower case. The first of repeated headers wins,
    // and a missing header looks the same as an empty one.
    QByteArray Header(const QByteArray &name) const
    {
        for (const auto &h : headers)
            if (h.first == name)
                return h.second;
        return {};
    }
};

MimeEntity SplitEntity(const QList<QByteArray> &lines)
{
    MimeEntity e;
    qsizetype i = 0;
    for (; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (line.isEmpty()) {
            ++i;
            break;
        }
        // A folded header: the line continues the previous value, joined by one space whatever its
        // indent was.
        if ((line[0] == ' ' || line[0] == '\t') && !e.headers.isEmpty()) {
            e.headers.last().second += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        e.headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    e.body = lines.mid(i);
    return e;
}

// The value of a parameter of a structured header ("boundary", "charset").
QByteArray Parameter(const QByteArray &header, const QByteArray &name)
{
    const QList<QByteArray> parts = header.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray p = parts[i].trimmed();
        const qsizetype eq = p.indexOf('=');
        if (eq <= 0 || p.left(eq).trimmed().toLower() != name)
            continue;
        QByteArray v = p.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return {};
}

QByteArray MediaType(const MimeEntity &e)
{
    const QByteArray ct = e.Header("content-type");
    if (ct.isEmpty())
        return "text/plain";
    return ct.split(';').first().trimmed().toLower();
}

std::optional<QStringList> FirstTextPart(const MimeEntity &e, int depth)
{
    const QByteArray type = MediaType(e);
    if (type.startsWith("multipart/")) {
        const QByteArray boundary = Parameter(e.Header("content-type"), "boundary");
        // The depth limit bounds the recursion: multiparts at levels 0 to 8 are opened, one at
        // level 9 gives nothing.
        if (boundary.isEmpty() || depth > 8)
            return std::nullopt;
        const QByteArray open = "--" + boundary;
        const QByteArray close = open + "--";
        QList<QList<QByteArray>> parts;
        bool inPart = false;
        for (const QByteArray &line : e.body) {
            const QByteArray t = line.trimmed();
            if (t == close)
                break;
            if (t == open) {
                parts.append(QList<QByteArray>());
                inPart = true;
                continue;
            }
            // Lines before the first boundary belong to no part. The boundary lines of a nested
            // multipart differ from this one, so they stay in the part for the recursive call to
            // split.
            if (inPart)
                parts.last().append(line);
        }
        // Depth first, so the first text part in article order wins. A text part that is empty
        // still counts as found, unlike nullopt.
        for (const auto &p : parts)
            if (auto text = FirstTextPart(SplitEntity(p), depth + 1))
                return text;
        return std::nullopt;
    }
    if (!type.startsWith("text/"))
        return std::nullopt;
    const QByteArray encoding = e.Header("content-transfer-encoding").trimmed().toLower();
    QByteArray raw;
    if (encoding == "base64") {
        raw = QByteArray::fromBase64(e.body.join(QByteArray()));
    } else if (encoding == "quoted-printable") {
        for (const QByteArray &line : e.body) {
            // A final "=" is a soft line break: "ab=" followed by "cd" gives "abcd" on one line.
            if (line.endsWith('='))
                raw += DecodeQuotedPrintable(line.left(line.size() - 1), false);
            else
                raw += DecodeQuotedPrintable(line, false) + '\n';
        }
    } else {
        raw = e.body.join('\n');
    }
    QString text = DecodeCharset(raw, Parameter(e.Header("content-type"), "charset"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The quoted-printable loop puts a line feed after the last line too, and base64 text often
    // ends in one, so splitting "a\nb\n" leaves an empty third element to remove. Unencoded bodies
    // were joined without a final line feed, so an empty last line there is real.
    if (encoding != "" && encoding != "7bit" && encoding != "8bit" && encoding != "binary" && !lines.isEmpty() &&
        lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

StatusLine ParseStatusLine(const QByteArray &line)
{
    if (line.size() > kMaxStatusLine)
        throw Broken("status line too long");
    // The length is tested before the indexing. "211" alone passes, "2115 x" does not.
    if (line.size() < 3 || !std::isdigit(uchar(line[0])) || !std::isdigit(uchar(line[1])) ||
        !std::isdigit(uchar(line[2])) || (line.size() > 3 && line[3] != ' '))
        throw Broken("status line");
    StatusLine s;
    s.code = line.left(3).toInt();
    s.text = QString::fromUtf8(line);
    return s;
}

std::optional<QByteArray> LineReader::TakeLine(qsizetype maxLength)
{
    const qsizetype lf = m_buffer.indexOf('\n');
    if (lf < 0) {
        // The extra byte leaves room for a carriage return whose line feed has not arrived: with a
        // limit of 512, 513 buffered bytes may still become a line that fits.
        if (m_buffer.size() > maxLength + 1)
            throw Broken("line too long");
        return std::nullopt;
    }
    qsizetype end = lf;
    if (end > 0 && m_buffer[end - 1] == '\r')
        --end;
    if (end > maxLength)
        throw Broken("line too long");
    QByteArray line = m_buffer.left(end);
    m_buffer.remove(0, lf + 1);
    if (line.contains('\0'))
        throw Broken("NUL in a line");
    return line;
}

std::optional<QByteArray> UnstuffBlockLine(const QByteArray &line)
{
    // Tested before unstuffing, so a stuffed ".." comes out as a text line of one dot and does not
    // end the block.
    if (line == ".")
        return std::nullopt;
    if (line.startsWith('.'))
        return line.mid(1);
    return line;
}

std::optional<OverviewEntry> ParseOverviewLine(const QByteArray &line)
{
    const QList<QByteArray> f = line.split('\t');
    if (f.size() < 5)
        return std::nullopt;
    bool ok = false;
    OverviewEntry e;
    e.number = f[0].trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    e.subject = DecodeHeaderText(f[1]);
    e.from = DecodeHeaderText(f[2]);
    e.date = ParseNewsDate(QString::fromUtf8(f[3]).trimmed());
    e.messageId = StripMessageId(QString::fromUtf8(f[4]));
    e.references = f.size() > 5 ? QString::fromUtf8(f[5]) : QString();
    return e;
}

QString DecodeHeaderText(const QByteArray &raw)
{
    // The groups are charset, encoding letter and payload. "=?utf-8?Q?a_b?= =?utf-8?Q?c?=" decodes
    // to "a bc".
    static const QRegularExpression word(QStringLiteral("=\\?([^?\\s]+)\\?([bBqQ])\\?([^?\\s]*)\\?="));
    const QString in = QString::fromUtf8(raw);
    QString out;
    qsizetype pos = 0;
    bool lastWasWord = false;
    auto it = word.globalMatch(in);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString between = in.mid(pos, m.capturedStart() - pos);
        // White space between two encoded words is dropped.
        if (!(lastWasWord && between.trimmed().isEmpty()))
            out += between;
        QByteArray charset = m.captured(1).toLatin1();
        // A language tag may follow the charset: "utf-8*en" is cut to "utf-8".
        if (const qsizetype star = charset.indexOf('*'); star >= 0)
            charset.truncate(star);
        const QByteArray payload = m.captured(3).toLatin1();
        const QByteArray bytes = m.captured(2).toUpper() == QLatin1String("B")
                                     ? QByteArray::fromBase64(payload)
                                     : DecodeQuotedPrintable(payload, true);
        out += DecodeCharset(bytes, charset);
        pos = m.capturedEnd();
        lastWasWord = true;
    }
    out += in.mid(pos);
    return out;
}

double ParseNewsDate(const QString &text)
{
    QDateTime dt = QDateTime::fromString(text, Qt::RFC2822Date);
    if (!dt.isValid())
        return 0;
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    // The zone offset in the text is taken into account. 1900-01-01 12:00 UTC gives 2.5, two and a
    // half days after the epoch.
    return double(epoch.msecsTo(dt)) / 86400000.0;
}

QDateTime DateFromDays(double days)
{
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    // Rounded, not truncated, because a day fraction held in a double may fall just below the
    // whole millisecond it stands for.
    return epoch.addMSecs(qint64(std::llround(days * 86400000.0)));
}

QString StripMessageId(const QString &id)
{
    const QString t = id.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('<')) && t.endsWith(QLatin1Char('>')))
        return t.mid(1, t.size() - 2);
    return t;
}

QStringList ArticleTextLines(const QList<QByteArray> &articleLines)
{
    return FirstTextPart(SplitEntity(articleLines), 0).value_or(QStringList());
}

} // namespace nntp
