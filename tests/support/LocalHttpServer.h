#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

// A tiny HTTP server on 127.0.0.1 for tests: answers every request with one fixed status and body,
// then closes the connection. Runs on its own thread from construction to destruction.
class LocalHttpServer
{
public:
    // Serves body with the HTTP status code (200 "OK", anything else "Error").
    explicit LocalHttpServer(QByteArray body, int status = 200);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // http://127.0.0.1:<port>/ followed by path.
    QString url(const QString& path) const;
    // Number of requests received in full so far, each counted before its answer is sent.
    int requests() const { return m_requests; }

    // A URL on 127.0.0.1 where nothing listens while the returned holder lives (connections are refused).
    class ClosedPort
    {
    public:
        ClosedPort();
        ~ClosedPort();
        ClosedPort(const ClosedPort&) = delete;
        ClosedPort& operator=(const ClosedPort&) = delete;
        QString url(const QString& path) const;

    private:
        int m_socket = -1;
        int m_port = 0;
    };

private:
    void serve();
    void answer(int connection);

    QByteArray m_response;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};
