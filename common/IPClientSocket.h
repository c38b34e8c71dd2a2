#ifndef VEK_COMMON_IPCLIENTSOCKET_H
#define VEK_COMMON_IPCLIENTSOCKET_H

// A minimal HTTP/1.0 client: one TCP connection, one request, one reply
// with its headers and body, then closed. No keep-alive, redirects,
// chunked bodies, TLS or retries.

#include <chrono>
#include <string>
#include <sys/time.h>

#include "foundation/Map.h"
#include "foundation/OutputStream.h"

namespace VEKCOMMON {

typedef Common::map<std::string, std::string> HeaderMap;

// Longest wait for the server to answer, in seconds.
const int kServerWaitSeconds = 1800;
// Longest wait for a connection to be made, in seconds.
const int kConnectWaitSeconds = 30;
// The status line and every header must lie within these first bytes.
const unsigned int kHeadLimit = 8192;
// Largest body a reply may announce.
const unsigned long long kBodyLimit = 64ull * 1024 * 1024;

typedef std::chrono::steady_clock::time_point Deadline;
// No deadline beyond each wait's own bound.
inline Deadline NoDeadline() { return Deadline::max(); }

class ClientSocket {
public:
    explicit ClientSocket(int descriptor = -1) : m_socket(descriptor) {}
    virtual ~ClientSocket();
    ClientSocket(const ClientSocket&) = delete;
    ClientSocket& operator=(const ClientSocket&) = delete;

    // Shuts a connection down both ways and closes it.
    virtual void Disconnect();
    bool IsConnected() const { return m_socket != -1; }

protected:
    int m_socket;
};

class IPClientSocket : public ClientSocket {
public:
    // Host: a name when it begins with a letter, else a dotted IPv4 address.
    IPClientSocket(int descriptor, const std::string& host, int port)
        : ClientSocket(descriptor), m_host(host), m_port(port) {}

    // Every wait of this socket also ends at the deadline: connecting,
    // sending and the whole reply must be done by then.
    void SetDeadline(Deadline deadline) { m_deadline = deadline; }

    // Connects to the name's first IPv4 address, or to the dotted address;
    // stays disconnected when that cannot be reached.
    void Connect();
    // Sends the request and reads the reply into statusLine, headers and out.
    // False when nothing could be sent; a reply that could not be read still
    // returns true, with nothing in out (ReplyRead tells it apart).
    bool Transact(const std::string& method, const std::string& path, const std::string& body,
                  std::string& statusLine, HeaderMap& headers, Common::OutputStreamToBuffer& out);
    // Whether the last Transact read a well-formed reply.
    bool ReplyRead() const { return m_replyRead; }
    // Sends the request alone, for a reply that is not read; false when it
    // could not be sent (the socket is then disconnected).
    bool SendRequest(const std::string& method, const std::string& path, const std::string& body);

private:
    std::string m_host;
    int m_port;
    Deadline m_deadline = NoDeadline();
    bool m_replyRead = false;
};

// Reads one reply: the head (arriving in any number of receives, within the
// first kHeadLimit bytes) and a body of the announced Content-Length, all of
// it before the deadline.
bool ReadHTTPResponse(int socket, std::string& statusLine, HeaderMap& headers, std::string& body,
                      Deadline deadline = NoDeadline());

// True when the socket is readable within the timeout; ok is false on an
// error of the wait itself.
bool TestSocketReady(int socket, const struct timeval& timeout, bool& ok);

// Leading white space, an optional sign, decimal digits up to the first
// non-digit; no digits give 0. An int is clamped to its range; an unsigned
// long long wraps modulo 2^64 and "-" negates it (so "-1" is the largest).
template <class T>
T toNumber(const std::string& text);

} // namespace VEKCOMMON

#endif
