#pragma once

// A news server for tests on 127.0.0.1 (an ephemeral port) in its own thread: it records
// every command line it receives and answers through a script. Link Qt6::Network.

#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

class FakeNntpServer
{
public:
    struct Reply
    {
        QByteArray bytes;
        bool close = false; // close the connection after sending
    };
    using Script = std::function<Reply(const QByteArray &command)>;

    explicit FakeNntpServer(Script script, QByteArray greetingLine = "200 fake news server ready\r\n")
        : greeting(std::move(greetingLine)), m_script(std::move(script))
    {
        // Event loops need an application object; tests without one get a core one.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test";
            static char *argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
        // The server lives in its own thread; its port comes back through a promise and its
        // records are kept under a standard mutex, hand-offs a thread checker can follow.
        std::promise<quint16> port;
        std::future<quint16> listening = port.get_future();
        m_thread.reset(QThread::create([this, &port] {
            QObject context;
            m_context = &context;
            Run();
            port.set_value(m_port);
            QEventLoop loop;
            loop.exec(); // until the thread is asked to quit
            m_context = nullptr;
        }));
        m_thread->start();
        m_port = listening.get();
    }
    ~FakeNntpServer()
    {
        m_thread->quit();
        m_thread->wait();
    }

    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QStringList Commands() const
    {
        const std::lock_guard lock(m_mutex);
        return m_commands;
    }
    QByteArray PostedBytes() const
    {
        const std::lock_guard lock(m_mutex);
        return m_posted;
    }
    int Connections() const
    {
        const std::lock_guard lock(m_mutex);
        return m_connections;
    }

    const QByteArray greeting;
    QByteArray postDoneReply = "240 article posted\r\n";

private:
    void Run()
    {
        auto *server = new QTcpServer(m_context);
        server->listen(QHostAddress::LocalHost, 0);
        m_port = server->serverPort(); // read by others only after the promise
        QObject::connect(server, &QTcpServer::newConnection, server, [this, server] {
            while (QTcpSocket *s = server->nextPendingConnection()) {
                s->setParent(m_context);
                Serve(s);
            }
        });
    }

    void Serve(QTcpSocket *s)
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_connections;
        }
        auto buffer = std::make_shared<QByteArray>();
        auto posting = std::make_shared<bool>(false);
        s->write(greeting);
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer, posting] {
            buffer->append(s->readAll());
            qsizetype lf;
            while ((lf = buffer->indexOf('\n')) >= 0) {
                QByteArray raw = buffer->left(lf + 1);
                buffer->remove(0, lf + 1);
                if (*posting) {
                    std::unique_lock lock(m_mutex);
                    m_posted += raw;
                    if (raw == ".\r\n") {
                        *posting = false;
                        lock.unlock();
                        s->write(postDoneReply);
                    }
                    continue;
                }
                QByteArray line = raw.trimmed();
                {
                    const std::lock_guard lock(m_mutex);
                    m_commands << QString::fromUtf8(line);
                }
                Reply r = m_script(line);
                if (r.bytes.startsWith("340"))
                    *posting = true;
                s->write(r.bytes);
                if (r.close || line == "QUIT") {
                    s->flush();
                    s->disconnectFromHost();
                    return;
                }
            }
        });
    }

    Script m_script;
    std::unique_ptr<QThread> m_thread;
    QObject *m_context = nullptr; // lives in the server thread; owns the server and sockets
    quint16 m_port = 0;
    mutable std::mutex m_mutex;
    QStringList m_commands;
    QByteArray m_posted;
    int m_connections = 0;
};

// A script for a group "cq.test" with articles low..high whose overview lines come from
// `overview` (number -> line); commands it does not know get 500.
struct FakeGroupScript
{
    FakeGroupScript(qint64 lowNumber = 0, qint64 highNumber = 0) : low(lowNumber), high(highNumber) {}

    qint64 low = 0;
    qint64 high = 0;
    std::function<QByteArray(qint64 from, qint64 to)> xover; // block body without the "."
    std::function<FakeNntpServer::Reply(qint64 number)> article;

    FakeNntpServer::Reply operator()(const QByteArray &c) const
    {
        if (c == "MODE READER")
            return {"200 reader mode\r\n"};
        if (c.startsWith("GROUP "))
            return {"211 " + QByteArray::number(high - low + 1) + ' ' + QByteArray::number(low) + ' ' +
                    QByteArray::number(high) + ' ' + c.mid(6) + "\r\n"};
        if (c.startsWith("XOVER ")) {
            const QList<QByteArray> r = c.mid(6).split('-');
            const qint64 from = r.value(0).toLongLong(), to = r.value(1).toLongLong();
            if (xover)
                return {xover(from, to)};
            QByteArray out = "224 overview follows\r\n";
            for (qint64 n = from; n <= to; ++n)
                if (n >= low && n <= high)
                    out += OverviewLine(n) + "\r\n";
            return {out + ".\r\n"};
        }
        if (c.startsWith("ARTICLE ") && article)
            return article(c.mid(8).toLongLong());
        if (c == "POST")
            return {"340 send article\r\n"};
        if (c == "QUIT")
            return {"205 bye\r\n"};
        return {"500 unknown\r\n"};
    }

    static QByteArray OverviewLine(qint64 n)
    {
        return QByteArray::number(n) + "\tSubject " + QByteArray::number(n) + "\tuser" + QByteArray::number(n) +
               "@example.org\tWed, 30 Dec 2026 10:00:00 +0000\t<m" + QByteArray::number(n) +
               "@example.org>\t\t100\t5";
    }
};
