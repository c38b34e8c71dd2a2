#include "common/IPClientSocket.h"

#include "foundation/Conversion.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/Logger.h"
#include "foundation/Conversion.h"

namespace VEKCOMMON {

namespace {

const std::size_t kSendPiece = 8192;
const std::size_t kReceivePiece = 65536;
const char* const kHeadEnd = "\r\n\r\n";

// A decimal number as toNumber reads it; overflow is set when the digits
// exceed what an unsigned long long holds.
struct Decimal {
    bool negative = false;
    bool overflow = false;
    unsigned long long magnitude = 0;
};

Decimal scanDecimal(const std::string& text) {
    Decimal d;
    std::string::size_type i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        d.negative = text[i++] == '-';
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (d.magnitude > (ULLONG_MAX - digit) / 10)
            d.overflow = true;
        else
            d.magnitude = d.magnitude * 10 + digit;
    }
    return d;
}

int pollMilliseconds(const struct timeval& timeout) {
    const long long ms = static_cast<long long>(timeout.tv_sec) * 1000 + timeout.tv_usec / 1000;
    return static_cast<int>(std::min<long long>(std::max<long long>(ms, 0), INT_MAX));
}

// A wait of at most `seconds`, shortened to what is left before the deadline.
struct timeval waitWithin(int seconds, Deadline deadline) {
    const Deadline now = std::chrono::steady_clock::now();
    long long left = static_cast<long long>(seconds) * 1000000;
    if (deadline != NoDeadline())
        left = std::min<long long>(
            left, std::max<long long>(
                      0, std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count()));
    struct timeval wait = {static_cast<time_t>(left / 1000000), static_cast<suseconds_t>(left % 1000000)};
    return wait;
}

bool expired(Deadline deadline) { return deadline != NoDeadline() && std::chrono::steady_clock::now() >= deadline; }

bool writable(int socket, Deadline deadline) {
    if (expired(deadline))
        return false;
    struct pollfd p = {socket, POLLOUT, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, pollMilliseconds(waitWithin(kServerWaitSeconds, deadline)));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// Sends every byte, continuing after short sends, each once the server takes
// it; 0 or the error number.
int sendAll(int socket, const char* data, std::size_t size, Deadline deadline) {
    while (size > 0) {
        if (!writable(socket, deadline))
            return ETIMEDOUT;
        const ssize_t sent = ::send(socket, data, std::min(size, kSendPiece), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (sent <= 0)
            return sent < 0 ? errno : EPIPE;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return 0;
}

// One receive of at most `most` bytes appended to `into`, after waiting for
// the server; false on a timeout, an error or a closed connection. Errors
// are logged only where the body is read.
bool receiveSome(int socket, std::string& into, std::size_t most, Deadline deadline, bool logErrors) {
    bool ok = true;
    if (expired(deadline) || !TestSocketReady(socket, waitWithin(kServerWaitSeconds, deadline), ok))
        return false;
    char buffer[kReceivePiece];
    ssize_t got;
    do {
        got = ::recv(socket, buffer, std::min(most, sizeof buffer), 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0 && logErrors)
        Logger::Log(0, "Error Receiving from Server. Code: %d", errno);
    if (got <= 0)
        return false;
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
}

// Non-blocking connect bounded by kConnectWaitSeconds and the deadline.
bool connectWithin(int socket, const struct sockaddr* address, socklen_t length, Deadline deadline) {
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) < 0)
        return false;
    bool connected = ::connect(socket, address, length) == 0;
    if (!connected && errno == EINPROGRESS) {
        struct pollfd p = {socket, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        connected = ::poll(&p, 1, pollMilliseconds(waitWithin(kConnectWaitSeconds, deadline))) == 1 &&
                    ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    return connected && ::fcntl(socket, F_SETFL, flags) == 0;
}

// The head's lines after the status line: "name: value" pairs.
void parseHeaders(const std::string& lines, HeaderMap& headers) {
    for (std::string::size_type start = 0; start < lines.size();) {
        std::string::size_type end = lines.find("\r\n", start);
        if (end == std::string::npos)
            end = lines.size();
        const std::string line = lines.substr(start, end - start);
        start = end + 2;
        const std::string::size_type colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string::size_type value = line.find_first_not_of(" \t", colon + 1);
        if (value != std::string::npos)
            headers[line.substr(0, colon)] = line.substr(value);
    }
}

} // namespace

template <>
int toNumber<int>(const std::string& text) {
    const Decimal d = scanDecimal(text);
    const unsigned long long limit =
        d.negative ? static_cast<unsigned long long>(INT_MAX) + 1 : static_cast<unsigned long long>(INT_MAX);
    const unsigned long long magnitude = d.overflow ? limit : std::min(d.magnitude, limit);
    return d.negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
}

// Unlike the int form, the 64-bit form wraps as the decimal parse does.
template <>
unsigned long long toNumber<unsigned long long>(const std::string& text) {
    return Conversion::toNumber<unsigned long long>(text);
}

ClientSocket::~ClientSocket() { ClientSocket::Disconnect(); }

void ClientSocket::Disconnect() {
    if (m_socket == -1)
        return;
    ::shutdown(m_socket, SHUT_RDWR);
    ::close(m_socket);
    m_socket = -1;
}

void IPClientSocket::Connect() {
    Disconnect();
    struct sockaddr_in address = {};
    address.sin_family = AF_INET;
    // In network byte order the port keeps its low 16 bits.
    address.sin_port = htons(static_cast<std::uint16_t>(m_port));
    if (!m_host.empty() && std::isalpha(static_cast<unsigned char>(m_host[0]))) {
        // A name: its first IPv4 address, as the socket is an IPv4 one.
        struct addrinfo hints = {};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        struct addrinfo* found = nullptr;
        if (::getaddrinfo(m_host.c_str(), nullptr, &hints, &found) != 0 || !found)
            return;
        address.sin_addr = reinterpret_cast<const struct sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    } else if (::inet_aton(m_host.c_str(), &address.sin_addr) == 0) {
        // Anything else is a dotted IPv4 address, or nothing to connect to.
        return;
    }
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return;
    if (connectWithin(s, reinterpret_cast<const struct sockaddr*>(&address), sizeof address, m_deadline))
        m_socket = s;
    else
        ::close(s);
}

bool IPClientSocket::Transact(const std::string& method, const std::string& path, const std::string& body,
                              std::string& statusLine, HeaderMap& headers, Common::OutputStreamToBuffer& out) {
    statusLine.clear();
    headers.clear();
    m_replyRead = false;
    if (!SendRequest(method, path, body))
        return false;
    std::string reply;
    m_replyRead = ReadHTTPResponse(m_socket, statusLine, headers, reply, m_deadline);
    if (m_replyRead && !reply.empty())
        out.Accept(reply.data(), static_cast<unsigned int>(reply.size()));
    return true;
}

bool IPClientSocket::SendRequest(const std::string& method, const std::string& path, const std::string& body) {
    if (m_socket == -1)
        return false;
    const bool post = method == "POST";
    std::string head = method + " " + path + " HTTP/1.0\r\n";
    if (post)
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    head += "\r\n";
    if (sendAll(m_socket, head.data(), head.size(), m_deadline) != 0) {
        Disconnect();
        return false;
    }
    if (post && !body.empty()) {
        const int error = sendAll(m_socket, body.data(), body.size(), m_deadline);
        if (error != 0) {
            Logger::Log(0, "Error Sending to Server. Code: %d", error);
            Disconnect();
            return false;
        }
    }
    return true;
}

bool ReadHTTPResponse(int socket, std::string& statusLine, HeaderMap& headers, std::string& body,
                      Deadline deadline) {
    statusLine.clear();
    headers.clear();
    body.clear();
    std::string received;
    std::string::size_type headEnd;
    while ((headEnd = received.find(kHeadEnd)) == std::string::npos) {
        if (received.size() >= kHeadLimit ||
            !receiveSome(socket, received, kHeadLimit - received.size(), deadline, false))
            return false;
    }
    const std::string::size_type lineEnd = received.find('\r');
    if (lineEnd == 0 || received.compare(lineEnd, 2, "\r\n") != 0)
        return false;
    statusLine = received.substr(0, lineEnd);
    parseHeaders(received.substr(lineEnd + 2, headEnd + 2 - (lineEnd + 2)), headers);
    HeaderMap::iterator announced = headers.find("Content-Length");
    if (announced == headers.end())
        return true;
    const Decimal length = scanDecimal(announced->second);
    if (length.overflow || (length.negative && length.magnitude != 0) || length.magnitude > kBodyLimit)
        return false;
    const std::size_t size = static_cast<std::size_t>(length.magnitude);
    body = received.substr(headEnd + 4, size);
    body.reserve(size);
    while (body.size() < size)
        if (!receiveSome(socket, body, size - body.size(), deadline, true))
            return false;
    return true;
}

bool TestSocketReady(int socket, const struct timeval& timeout, bool& ok) {
    ok = true;
    struct pollfd p = {socket, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, pollMilliseconds(timeout));
    } while (ready < 0 && errno == EINTR);
    if (ready < 0)
        ok = false;
    return ready > 0;
}

} // namespace VEKCOMMON
