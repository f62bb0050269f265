/*
 * Talks to a news server over one blocking TCP socket: a command goes out as a line, and a status
 * line comes back, sometimes with a block of lines after it. Connect must come first, since it
 * creates the socket and reads the greeting, which would otherwise pass for the reply to the first
 * command. Xover and Article drain the block that follows their status line, because leftover
 * lines would be taken for the next reply. Network errors, time-outs and cancelling end in Fail,
 * which aborts the socket and throws E_Nntp.
 */
#include "platform/nntp/nntp_client.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace nntp {

namespace {

// The send and read loops wait in slices of this length and look at the cancel flag and the
// deadline in between.
constexpr int kWaitSliceMs = 50;
constexpr qsizetype kMaxOutgoingLine = 998;

bool HasControlOrSpace(const QString &s)
{
    for (const QChar c : s)
        if (c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

// Keeps a header value on one line: "a\r\nB: c" becomes "aB: c" instead of starting a header of
// its own.
QString OneLine(QString s)
{
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

} // namespace

HostAddress ParseHost(const QString &spec)
{
    const QString s = spec.trimmed();
    HostAddress h;
    QString portText;
    if (s.startsWith(QLatin1Char('['))) {
        const qsizetype close = s.indexOf(QLatin1Char(']'));
        if (close < 0)
            throw E_Nntp(QStringLiteral("Invalid news server address: %1").arg(s));
        h.name = s.mid(1, close - 1);
        const QString rest = s.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                throw E_Nntp(QStringLiteral("Invalid news server address: %1").arg(s));
            portText = rest.mid(1);
        }
    } else {
        const qsizetype colon = s.lastIndexOf(QLatin1Char(':'));
        // First and last colon coincide when there is exactly one. With two or more, the whole
        // text is taken as a bare IPv6 address and the default port stays.
        if (colon >= 0 && s.indexOf(QLatin1Char(':')) == colon) {
            h.name = s.left(colon);
            portText = s.mid(colon + 1);
        } else {
            h.name = s;
        }
    }
    // Testing the whole text besides the name catches white space inside the port part.
    if (h.name.isEmpty() || HasControlOrSpace(h.name) || HasControlOrSpace(spec.trimmed()))
        throw E_Nntp(QStringLiteral("Invalid news server address: %1").arg(s));
    if (!portText.isNull()) {
        bool ok = false;
        const uint port = portText.toUInt(&ok);
        if (!ok || port == 0 || port > 65535)
            throw E_Nntp(QStringLiteral("Invalid news server address: %1").arg(s));
        h.port = quint16(port);
    }
    return h;
}

void CheckGroupName(const QString &name)
{
    if (name.isEmpty() || HasControlOrSpace(name))
        throw E_Nntp(QStringLiteral("Invalid newsgroup name: %1").arg(OneLine(name)));
}

QByteArray EncodeArticle(const OutgoingArticle &a)
{
    QByteArray out;
    const auto header = [&out](const char *name, const QString &value) {
        out += name;
        out += ": ";
        out += OneLine(value).toUtf8();
        out += "\r\n";
    };
    header("From", a.from);
    header("Newsgroups", a.newsgroups);
    header("Subject", a.subject);
    if (!a.references.trimmed().isEmpty())
        header("References", a.references.trimmed());
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "\r\n";
    for (const QString &text : a.body) {
        // A line of the body may itself hold line feeds.
        for (QString l : text.split(QLatin1Char('\n'))) {
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
            QByteArray bytes = l.toUtf8();
            do {
                qsizetype cut = std::min(bytes.size(), kMaxOutgoingLine - 1);
                // Never cut inside a UTF-8 sequence.
                while (cut < bytes.size() && cut > 0 && (uchar(bytes[cut]) & 0xC0) == 0x80)
                    --cut;
                QByteArray piece = bytes.left(cut);
                bytes.remove(0, cut);
                // Done for each piece, since a cut can leave a dot at the start of a line. A line
                // of one unstuffed dot would end the article early.
                if (piece.startsWith('.'))
                    piece.prepend('.');
                out += piece;
                out += "\r\n";
            } while (!bytes.isEmpty());
        }
    }
    out += ".\r\n";
    return out;
}

Client::Client(const QString &hostSpec, const std::atomic_bool *cancel)
    : m_host(ParseHost(hostSpec)), m_cancel(cancel)
{
}

Client::~Client()
{
    if (m_socket)
        m_socket->abort();
}

void Client::Fail(const QString &message)
{
    // The socket object stays but is no longer connected, so a later Send fails too until Connect
    // makes a new one.
    if (m_socket)
        m_socket->abort();
    throw E_Nntp(message);
}

void Client::Connect()
{
    if (m_host.name.endsWith(QLatin1String(".invalid"), Qt::CaseInsensitive))
        throw E_Nntp(QStringLiteral("Host not found: %1").arg(m_host.name));
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(m_host.name, m_host.port);
    QDeadlineTimer deadline(connectTimeoutMs);
    while (m_socket->state() != QAbstractSocket::ConnectedState) {
        if (m_cancel && m_cancel->load())
            Fail(QStringLiteral("Cancelled"));
        if (deadline.hasExpired())
            Fail(QStringLiteral("Timed out connecting to %1").arg(m_host.name));
        if (m_socket->waitForConnected(kWaitSliceMs))
            break;
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            Fail(m_socket->errorString());
    }
    const StatusLine greeting = ReadStatus();
    if (greeting.code != 200 && greeting.code != 201)
        Fail(greeting.text);
    Command("MODE READER"); // older servers answer 500; the greeting already let us read
}

GroupInfo Client::Group(const QString &name)
{
    // A line break in the name would end the command and start a second one, so the check comes
    // before sending.
    CheckGroupName(name);
    const StatusLine s = Command("GROUP " + name.toUtf8());
    if (s.code != 211)
        Fail(s.text);
    // The text still begins with the code: "211 10 5 14 some.group" gives count 10, low 5 and high
    // 14 from fields 1 to 3. With fewer than four fields the flags stay false and the reply is
    // refused.
    const QStringList f = s.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    GroupInfo g;
    bool ok1 = false, ok2 = false, ok3 = false;
    if (f.size() >= 4) {
        g.count = f[1].toLongLong(&ok1);
        g.low = f[2].toLongLong(&ok2);
        g.high = f[3].toLongLong(&ok3);
    }
    if (!ok1 || !ok2 || !ok3 || g.low < 0 || g.high < 0)
        Fail(QStringLiteral("The news server sent a malformed reply (GROUP)"));
    return g;
}

std::vector<OverviewEntry> Client::Xover(qint64 from, qint64 to)
{
    const StatusLine s = Command("XOVER " + QByteArray::number(from) + '-' + QByteArray::number(to));
    if (s.code == 420 || s.code == 423)
        return {};
    if (s.code != 224)
        Fail(s.text);
    std::vector<OverviewEntry> entries;
    // Lets a first number equal to from pass. With the range 5 to 9, the numbers 5, 7, 7, 6, 12
    // leave 5 and 7.
    qint64 last = from - 1;
    for (const QByteArray &line : ReadBlock()) {
        auto e = ParseOverviewLine(line);
        if (!e || e->number < from || e->number > to || e->number <= last)
            continue;
        last = e->number;
        entries.push_back(std::move(*e));
    }
    return entries;
}

QList<QByteArray> Client::Article(qint64 number)
{
    const StatusLine s = Command("ARTICLE " + QByteArray::number(number));
    if (s.code != 220)
        Fail(s.text);
    return ReadBlock();
}

void Client::Post(const OutgoingArticle &article)
{
    // Checked before POST, so a bad name does not leave the server waiting for an article. A list
    // "a,b" passes, "a, b" does not.
    CheckGroupName(article.newsgroups);
    const StatusLine s = Command("POST");
    if (s.code != 340)
        Fail(s.text);
    Send(EncodeArticle(article));
    const StatusLine done = ReadStatus();
    if (done.code != 240)
        Fail(done.text);
}

void Client::Quit()
{
    if (!m_socket)
        return;
    // Send and ReadStatus may throw on a lost or silent connection. The error is dropped so that
    // the socket is still closed and released below.
    try {
        if (m_socket->state() == QAbstractSocket::ConnectedState) {
            Send("QUIT\r\n");
            ReadStatus();
        }
    } catch (const E_Nntp &) {
    }
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
}

StatusLine Client::Command(const QByteArray &line)
{
    Send(line + "\r\n");
    return ReadStatus();
}

void Client::Send(const QByteArray &bytes)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        Fail(QStringLiteral("Connection closed by the news server"));
    m_socket->write(bytes);
    QDeadlineTimer deadline(replyTimeoutMs);
    // The write above may only queue the bytes; without an event loop, these waits push them out.
    while (m_socket->bytesToWrite() > 0) {
        if (m_cancel && m_cancel->load())
            Fail(QStringLiteral("Cancelled"));
        if (deadline.hasExpired())
            Fail(QStringLiteral("Timed out sending to the news server"));
        if (!m_socket->waitForBytesWritten(kWaitSliceMs) && m_socket->state() != QAbstractSocket::ConnectedState)
            Fail(QStringLiteral("Connection closed by the news server"));
    }
}

StatusLine Client::ReadStatus()
{
    return ParseStatusLine(ReadLine(kMaxStatusLine));
}

QByteArray Client::ReadLine(qsizetype maxLength)
{
    // The deadline starts anew with each line, so a long block may take longer in total than
    // replyTimeoutMs.
    QDeadlineTimer deadline(replyTimeoutMs);
    for (;;) {
        // Buffered lines are served before the socket is touched, as one read may bring several. A
        // reader error goes through Fail so that the socket is aborted as well.
        try {
            if (auto line = m_reader.TakeLine(maxLength))
                return *line;
        } catch (const E_Nntp &e) {
            Fail(e.Message());
        }
        if (m_cancel && m_cancel->load())
            Fail(QStringLiteral("Cancelled"));
        if (deadline.hasExpired())
            Fail(QStringLiteral("Timed out waiting for the news server"));
        // Bytes already received are read without waiting, since waitForReadyRead waits for new
        // data. A closed connection is an error only once nothing is left to read.
        if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(kWaitSliceMs)) {
            if (m_socket->state() != QAbstractSocket::ConnectedState && m_socket->bytesAvailable() == 0)
                Fail(QStringLiteral("Connection closed by the news server"));
            continue;
        }
        m_reader.Feed(m_socket->readAll());
    }
}

QList<QByteArray> Client::ReadBlock()
{
    QList<QByteArray> lines;
    qsizetype total = 0;
    for (;;) {
        const auto line = UnstuffBlockLine(ReadLine(kMaxDataLine));
        if (!line)
            return lines;
        // The extra 1 stands for the line end, so a run of empty lines also counts towards the
        // limit.
        total += line->size() + 1;
        if (total > kMaxArticle)
            Fail(QStringLiteral("The news server sent a reply that is too long"));
        lines.append(*line);
    }
}

} // namespace nntp
