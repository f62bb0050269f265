#pragma once

#include "platform/nntp/nntp_reply.h"

#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

class QTcpSocket;

namespace nntp {

// A server address: "name" (port 119), "name:port" or "[v6]:port".
struct HostAddress
{
    QString name;
    quint16 port = 119;
};
// Fails with E_Nntp for an empty name, a bad port, or white space and control characters.
HostAddress ParseHost(const QString &spec);
// Fails with E_Nntp when a group name holds white space or control characters.
void CheckGroupName(const QString &name);

struct GroupInfo
{
    qint64 count = 0;
    qint64 low = 0;
    qint64 high = 0;
};

struct OutgoingArticle
{
    QString from;
    QString newsgroups;
    QString subject;
    QString references; // empty for a new thread
    QStringList body;
};

// The bytes the client sends after POST's 340: header lines, an empty line and the body
// with CR LF line ends, dots stuffed, long lines broken; the terminating "." included.
QByteArray EncodeArticle(const OutgoingArticle &article);

// A blocking NNTP client for worker threads: every wait has a time-out and checks the
// cancel flag, after which the operation fails like a network error.
class Client
{
public:
    explicit Client(const QString &hostSpec, const std::atomic_bool *cancel = nullptr);
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    int connectTimeoutMs = 10000;
    int replyTimeoutMs = 30000;

    // Connects, waits for the greeting and switches to reader mode. A name ending in
    // ".invalid" fails at once as an unknown host.
    void Connect();
    GroupInfo Group(const QString &name);
    // Overview lines of the range; 420 and 423 give none. Lines outside the range, out of
    // order or repeated are dropped.
    std::vector<OverviewEntry> Xover(qint64 from, qint64 to);
    // The article's lines (headers, empty line, body).
    QList<QByteArray> Article(qint64 number);
    void Post(const OutgoingArticle &article);
    // Sends QUIT (ignoring its answer) and closes.
    void Quit();

private:
    StatusLine Command(const QByteArray &line);
    StatusLine ReadStatus();
    QByteArray ReadLine(qsizetype maxLength);
    QList<QByteArray> ReadBlock();
    void Send(const QByteArray &bytes);
    [[noreturn]] void Fail(const QString &message);

    HostAddress m_host;
    const std::atomic_bool *m_cancel;
    std::unique_ptr<QTcpSocket> m_socket;
    LineReader m_reader;
};

} // namespace nntp
