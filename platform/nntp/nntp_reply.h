#pragma once

#include "platform/error.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Reading what a news server sends. Everything here treats the server's bytes as untrusted:
// lengths are bounded, NUL is refused, and a reply that does not parse fails with E_Nntp.

CQ_DECLARE_EXCEPTION(E_Nntp, Exception);

namespace nntp {

constexpr qsizetype kMaxStatusLine = 512;
constexpr qsizetype kMaxDataLine = 64 * 1024;
constexpr qsizetype kMaxArticle = 4 * 1024 * 1024;

struct StatusLine
{
    int code = 0;
    QString text; // the whole line as received, for messages
};

// A status line without its line end: three digits, then a blank and text (or nothing).
StatusLine ParseStatusLine(const QByteArray &line);

// Splits a byte stream into lines ending in LF or CR LF. Lines longer than the limit and
// lines holding NUL fail; a multi-line block is read with TakeBlockLine.
class LineReader
{
public:
    void Feed(const QByteArray &bytes) { m_buffer.append(bytes); }
    // The next whole line without its end, or none while it has not arrived. Fails when
    // the buffered part already exceeds maxLength.
    std::optional<QByteArray> TakeLine(qsizetype maxLength);
    qsizetype Buffered() const { return m_buffer.size(); }

private:
    QByteArray m_buffer;
};

// One line of a multi-line block: none for the terminating ".", else the line with a
// leading doubled dot reduced to one.
std::optional<QByteArray> UnstuffBlockLine(const QByteArray &line);

struct OverviewEntry
{
    qint32 number = 0;
    QString subject;
    QString from;
    double date = 0; // days since 1899-12-30, 0 when the date does not parse
    QString messageId; // without its angle brackets
    QString references;
};

// One overview line (tab-separated number, subject, from, date, message-id, references,
// bytes, lines, ...); none when the number is missing or not a number.
std::optional<OverviewEntry> ParseOverviewLine(const QByteArray &line);

// RFC 2047 encoded words ("=?charset?B|Q?text?=") decoded; other text read as UTF-8.
QString DecodeHeaderText(const QByteArray &raw);
// An RFC 2822 date as days since 1899-12-30 (UTC); 0 when invalid.
double ParseNewsDate(const QString &text);
// A day count of ParseNewsDate back to a date-time (UTC).
QDateTime DateFromDays(double days);
// The id with its angle brackets removed, only when both are there; trimmed of blanks.
QString StripMessageId(const QString &id);

// The lines of the first text part of an article (header lines, an empty line, the body):
// base64 and quoted-printable decoded, the charset honoured. No text part gives no lines.
QStringList ArticleTextLines(const QList<QByteArray> &articleLines);

} // namespace nntp
