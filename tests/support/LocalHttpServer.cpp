/*
 * Runs a one-thread HTTP server on the loopback address. The constructor builds the whole response
 * once, binds a kernel-chosen port and starts serve() on its own thread. serve() waits on both the
 * listening socket and a wake pipe, and handles one connection at a time through answer(). The
 * destructor writes to the pipe to end the loop, and joins the thread before it closes any
 * descriptor the thread uses. ClosedPort binds a port without listening on it.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace
{

// Binds a TCP socket to a free port of 127.0.0.1; returns the socket (or -1) and sets port.
int bindLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, and getsockname then reads back which one it chose.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

QString loopbackUrl(int port, const QString& path)
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(path);
}

} // namespace

LocalHttpServer::LocalHttpServer(QByteArray body, int status)
{
    // The response is fixed at construction, so every request gets identical bytes. Example: the
    // body "abc" with status 404 gives "HTTP/1.1 404 Error" and Content-Length 3.
    m_response =
        "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") +
        "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(body.size()) +
        "\r\nConnection: close\r\n\r\n" + body;
    m_listener = bindLoopback(m_port);
    EXPECT_GE(m_listener, 0) << "cannot bind 127.0.0.1";
    EXPECT_EQ(::listen(m_listener, 8), 0);
    // Nothing is ever read from this pipe. It exists only so that poll() in serve() wakes up when
    // the destructor writes to it.
    EXPECT_EQ(::pipe(m_wake), 0);
    // The thread starts last, after every field it reads has been set.
    m_thread = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer()
{
    const char stop = 1;
    if (::write(m_wake[1], &stop, 1) != 1)
        ADD_FAILURE() << "cannot stop the test server";
    // The thread is joined before the close calls below, so serve() never polls a closed
    // descriptor.
    m_thread.join();
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

QString LocalHttpServer::url(const QString& path) const
{
    return loopbackUrl(m_port, path);
}

void LocalHttpServer::serve()
{
    for (;;) {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // A failed poll is simply retried.
        if (::poll(fds, 2, -1) < 0)
            continue;
        // The wake pipe is checked first, so a stop request wins even when a connection is also
        // waiting.
        if (fds[1].revents != 0)
            return;
        if (fds[0].revents != 0) {
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                // Connections are served one after another, so a slow client delays every later
                // one.
                answer(connection);
                ::close(connection);
            }
        }
    }
}

void LocalHttpServer::answer(int connection)
{
    // Read the request head (bounded by a timeout), then send the canned response.
    QByteArray request;
    char buffer[4096];
    // Only the request head is read. Any body is ignored and is never checked.
    while (!request.contains("\r\n\r\n")) {
        pollfd fd = {connection, POLLIN, 0};
        // A client that stays silent for 5 seconds is dropped without an answer, and its request
        // is not counted.
        if (::poll(&fd, 1, 5000) <= 0)
            return;
        const ssize_t n = ::read(connection, buffer, sizeof buffer);
        if (n <= 0)
            return;
        request.append(buffer, static_cast<int>(n));
    }
    // Counted before the answer goes out: the client may be done with it before this thread runs again.
    ++m_requests;
    const char* p = m_response.constData();
    qsizetype left = m_response.size();
    while (left > 0) {
        // MSG_NOSIGNAL makes a peer that has gone away produce an error return rather than a
        // SIGPIPE that would kill the test process.
        const ssize_t n = ::send(connection, p, static_cast<size_t>(left), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        p += n;
        left -= n;
    }
    ::shutdown(connection, SHUT_WR);
}

LocalHttpServer::ClosedPort::ClosedPort()
{
    // The socket is bound but never listens, so connections to the port are refused. Holding the
    // socket keeps other tests from getting the same port.
    m_socket = bindLoopback(m_port);
    EXPECT_GE(m_socket, 0) << "cannot bind 127.0.0.1";
}

LocalHttpServer::ClosedPort::~ClosedPort()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

QString LocalHttpServer::ClosedPort::url(const QString& path) const
{
    return loopbackUrl(m_port, path);
}
