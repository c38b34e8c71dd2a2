#ifndef VEK_TESTS_SCRIPTEDHTTPSERVER_H
#define VEK_TESTS_SCRIPTEDHTTPSERVER_H

// A loopback HTTP server for tests: answers one connection per scripted
// reply, in order, records each request's bytes, and stops by itself after
// the last reply or when its time runs out.

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace VEKTEST {

// A reply with a body and its Content-Length.
inline std::string httpReply(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class ScriptedHttpServer {
public:
    // address: "127.0.0.1" or "::1". An empty reply closes the connection
    // after reading the request, without answering. paceMs, per reply: a
    // pause after each byte sent, or kSilent to hold the connection without
    // answering until the time runs out. A non-empty lastRequest stops the
    // server once it has answered a request of exactly those bytes.
    ScriptedHttpServer(const std::string& address, std::vector<std::string> replies, int seconds = 20,
                       std::vector<int> paceMs = {}, std::string lastRequest = "")
        : m_replies(std::move(replies)), m_pace(std::move(paceMs)), m_lastRequest(std::move(lastRequest)),
          m_deadline(std::chrono::steady_clock::now() + std::chrono::seconds(seconds)) {
        const bool v6 = address.find(':') != std::string::npos;
        m_listen = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_storage storage = {};
        socklen_t size;
        if (v6) {
            sockaddr_in6* a = reinterpret_cast<sockaddr_in6*>(&storage);
            a->sin6_family = AF_INET6;
            ::inet_pton(AF_INET6, address.c_str(), &a->sin6_addr);
            size = sizeof *a;
        } else {
            sockaddr_in* a = reinterpret_cast<sockaddr_in*>(&storage);
            a->sin_family = AF_INET;
            ::inet_pton(AF_INET, address.c_str(), &a->sin_addr);
            size = sizeof *a;
        }
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&storage), size);
        ::listen(m_listen, 8);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&storage), &size);
        m_port = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                          : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    ~ScriptedHttpServer() { finish(); }

    static const int kSilent = -1;

    int port() const { return m_port; }

    // Waits until the server has stopped; the requests it received, in order.
    const std::vector<std::string>& requests() {
        finish();
        return m_requests;
    }

private:
    void finish() {
        if (m_thread.joinable())
            m_thread.join();
    }

    int remainingMs() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline -
                                                                                std::chrono::steady_clock::now());
        return left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }

    bool readable(int fd) const {
        pollfd p = {fd, POLLIN, 0};
        return ::poll(&p, 1, remainingMs()) == 1;
    }

    // The head up to its empty line, then as many body bytes as announced.
    std::string readRequest(int fd) const {
        std::string request;
        char buffer[4096];
        for (;;) {
            const std::string::size_type end = request.find("\r\n\r\n");
            if (end != std::string::npos) {
                const std::string::size_type at = request.find("Content-Length: ");
                const std::size_t body = at != std::string::npos && at < end ? std::stoul(request.substr(at + 16)) : 0;
                if (request.size() >= end + 4 + body)
                    return request;
            }
            if (!readable(fd))
                return request;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return request;
            request.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // Closes the listening socket when done, so later connections are refused.
    void serve() {
        answerAll();
        ::close(m_listen);
    }

    void answerAll() {
        for (std::size_t i = 0; i < m_replies.size(); ++i) {
            const std::string& reply = m_replies[i];
            const int pace = i < m_pace.size() ? m_pace[i] : 0;
            if (!readable(m_listen))
                return;
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            m_requests.push_back(readRequest(fd));
            // Silent: waits for the client to give up (or the time to run out).
            char drop[256];
            while (pace == kSilent && readable(fd) && ::recv(fd, drop, sizeof drop, 0) > 0) {
            }
            for (std::size_t sent = 0; pace != kSilent && sent < reply.size() && remainingMs() > 0;) {
                const std::size_t piece = pace > 0 ? 1 : reply.size() - sent;
                const ssize_t n = ::send(fd, reply.data() + sent, piece, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
                if (pace > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(pace));
            }
            ::close(fd);
            if (!m_lastRequest.empty() && m_requests.back() == m_lastRequest)
                return;
        }
    }

    std::vector<std::string> m_replies;
    std::vector<int> m_pace;
    std::string m_lastRequest;
    std::chrono::steady_clock::time_point m_deadline;
    std::vector<std::string> m_requests;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace VEKTEST

#endif
