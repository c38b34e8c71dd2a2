/*
 * Drives the HTTP reply reader and the client socket against scripted peers. ReadHTTPResponse gets
 * its bytes over a socketpair fed by a writer thread, or over a loopback TCP connection that is
 * reset on purpose; IPClientSocket talks to a ScriptedHttpServer, or to a bare listener that
 * accepts nothing. The helpers return what they saw by value, so the tests compare results only
 * after the helper's threads and sockets are gone. Timing tests compare a steady clock with a
 * bound well above the deadline, so a call that ignores the deadline fails there.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/IPClientSocket.h"
#include "common/Logger.h"
#include "tests/common/ScriptedHttpServer.h"

namespace {

struct Read {
    bool ok = false;
    std::string status;
    std::string body;
    VEKCOMMON::HeaderMap headers;
};

// Feeds the pieces with pauses between them, so they arrive in separate
// receives, then closes its end.
Read readFrom(const std::vector<std::string>& pieces) {
    int pair[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // The writer needs its own thread because the reader blocks in its receive while the next
    // piece is still to come. Capturing by reference holds only because the join below comes
    // before pair and pieces go out of scope.
    std::thread writer([&] {
        for (const std::string& piece : pieces) {
            EXPECT_EQ(::send(pair[1], piece.data(), piece.size(), MSG_NOSIGNAL), static_cast<ssize_t>(piece.size()));
            // Without the pause the kernel may hand several sends to the reader in one receive,
            // and the split cases would no longer test a split.
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        ::close(pair[1]);
    });
    Read r;
    r.ok = VEKCOMMON::ReadHTTPResponse(pair[0], r.status, r.headers, r.body);
    // A refused reply can make the reader return while pieces are still being sent. Joining before
    // pair[0] is closed keeps those sends from failing the writer's expectation.
    writer.join();
    ::close(pair[0]);
    return r;
}

// Status and body are compared only where the read should succeed, so what a failed read leaves in
// them is not fixed by this test.
TEST(ReadHTTPResponse, CannedStreams) {
    // The status line of every case that should succeed, which is why the loop can compare with
    // one fixed status.
    const std::string ok = "HTTP/1.0 200 OK\r\n";
    const std::string big(20000, 'b');
    std::vector<std::string> bigPieces = {ok + "Content-Length: 20000\r\n\r\n"};
    // 20000 bytes in steps of 3000 make seven pieces: six full ones and, from offset 18000, a last
    // one of 2000, since substr stops at the end of the string.
    for (std::size_t at = 0; at < big.size(); at += 3000)
        bigPieces.push_back(big.substr(at, 3000));
    // Two sizes sit just past a bound: 67108865 is 64 * 1024 * 1024 plus one, and 8200 filler
    // bytes exceed 8192 even before the status line is counted.
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        bool ok;
        std::string body;
    } cases[] = {
        {"two-byte body", {ok + "Content-Length: 2\r\n\r\n{}"}, true, "{}"},
        {"head split over receives", {"HTTP/1.0 200 OK\r\nConte", "nt-Length: 5\r\n", "\r\nhel", "lo"}, true, "hello"},
        {"blank line in its own receive", {ok + "Content-Length: 1\r\n", "\r\n", "x"}, true, "x"},
        {"no Content-Length", {ok + "Server: test\r\n\r\nignored"}, true, ""},
        {"status line only", {ok + "\r\n"}, true, ""},
        {"length without a blank", {ok + "Content-Length:7\r\n\r\n1234567"}, true, "1234567"},
        {"bytes past the length are left", {ok + "Content-Length: 3\r\n\r\nabcdef"}, true, "abc"},
        {"header name is exact", {ok + "content-length: 3\r\n\r\nabc"}, true, ""},
        {"20000-byte body in pieces", bigPieces, true, big},
        {"negative length", {ok + "Content-Length: -1\r\n\r\n"}, false, ""},
        {"length that does not fit", {ok + "Content-Length: 99999999999999999999999\r\n\r\n"}, false, ""},
        {"length over the limit", {ok + "Content-Length: 67108865\r\n\r\n"}, false, ""},
        {"closed before the body ends", {ok + "Content-Length: 10\r\n\r\nabc"}, false, ""},
        {"closed before the head ends", {ok + "Content-Length: 10\r\n"}, false, ""},
        {"nothing at all", {}, false, ""},
        {"begins with a carriage return", {"\r\n\r\n"}, false, ""},
        {"bare carriage return in the status line", {"HTTP/1.0 200\rOK\r\n\r\n"}, false, ""},
        {"head over 8192 bytes", {ok + "X-Filler: " + std::string(8200, 'f') + "\r\n\r\n"}, false, ""},
    };
    for (const Case& c : cases) {
        const Read r = readFrom(c.pieces);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(r.status, "HTTP/1.0 200 OK") << c.name;
            EXPECT_EQ(r.body, c.body) << c.name;
        }
    }
}

// Joins all logged output into one string, so a search finds a message however the logger splits
// it into calls.
class LogLines : public Common::OutputStream {
public:
    void Accept(const char* data, const unsigned int& length) override { text.append(data, length); }
    std::string text;
};

// A receive that fails is logged while the body is read, not while the head
// is: a server that resets the connection after sending `sent`.
TEST(ReadHTTPResponse, OnlyAFailedBodyReceiveIsLogged) {
    struct Case {
        const char* name;
        std::string sent;
        // The read must fail in all three cases; only whether the failure is logged differs.
        bool logged;
    } cases[] = {
        {"reset before the head", "", false},
        {"reset within the head", "HTTP/1.0 200 OK\r\nContent-Le", false},
        {"reset within the body", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc", true},
    };
    for (const Case& c : cases) {
        // The reset made below is TCP behaviour, so this test builds a real loopback connection
        // instead of using readFrom's socketpair.
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays zero, which lets bind choose a free one; getsockname then writes the
        // chosen port back into address for connect.
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
        ASSERT_EQ(::listen(listener, 1), 0);
        ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
        const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The kernel completes the handshake from the listen backlog, so connect returns before
        // accept is called and one thread can do both.
        ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), size), 0);
        const int server = ::accept(listener, nullptr, nullptr);
        ASSERT_GE(server, 0);
        std::thread resetter([&] {
            if (!c.sent.empty())
                ::send(server, c.sent.data(), c.sent.size(), MSG_NOSIGNAL);
            // Gives the reader time to take in what was sent and to wait in its next receive, so
            // that the reset is what ends that receive.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Lingering switched on with a time of zero makes close send a reset instead of an
            // orderly end. The reader's receive then fails rather than returning 0.
            const struct linger reset = {1, 0};
            ::setsockopt(server, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            ::close(server);
        });
        // The logger's shared pointer owns the stream. The raw pointer is good only until the
        // streams are unregistered, so the text is checked before that.
        LogLines* log = new LogLines();
        VEKCOMMON::Logger::RegisterOutputStream(Common::shared_ptr<Common::OutputStream>(log));
        std::string status, body;
        VEKCOMMON::HeaderMap headers;
        EXPECT_FALSE(VEKCOMMON::ReadHTTPResponse(client, status, headers, body)) << c.name;
        EXPECT_EQ(log->text.find("Error Receiving from Server. Code: ") != std::string::npos, c.logged)
            << c.name << ": " << log->text;
        // Unregistering in each round keeps a later case from writing into this stream, whose text
        // has already been judged.
        VEKCOMMON::Logger::UnRegisterAllOutputStreams();
        resetter.join();
        ::close(client);
        ::close(listener);
    }
}

// Four header lines leave two entries: a line without a colon and a value of nothing but blanks
// are both dropped. The name ends at the first colon, so "X-Two:a:b" gives "a:b". A 404 still
// counts as a reply that was read.
TEST(ReadHTTPResponse, HeadersKeepTheirNamesAndSkipBlanksBeforeValues) {
    const Read r = readFrom({"HTTP/1.0 404 Not Found\r\nX-One:   spaced value\r\nNo colon here\r\nX-Empty: \r\n"
                             "X-Two:a:b\r\n\r\n"});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.status, "HTTP/1.0 404 Not Found");
    VEKCOMMON::HeaderMap expected;
    expected["X-One"] = "spaced value";
    expected["X-Two"] = "a:b";
    // The loop below only looks up expected names, so this size check is what catches an extra
    // entry such as X-Empty.
    ASSERT_EQ(r.headers.size(), expected.size());
    for (const auto& h : expected) {
        ASSERT_NE(r.headers.find(h.first), r.headers.end()) << h.first;
        EXPECT_EQ(r.headers.find(h.first)->second, h.second);
    }
}

// Leading white space and one sign are taken, then digits up to the first other character. Text
// without digits there gives 0, so " +-3" is 0, and values outside int stop at its limits:
// "2147483648" gives 2147483647.
TEST(ToNumber, ReadsLeadingDecimalDigits) {
    struct Case {
        const char* text;
        // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not
        // fit an int before the minus is applied.
        int value;
    } cases[] = {{"6", 6},          {"  42", 42},          {"\t\n-17", -17},       {"+8", 8},
                 {"12abc", 12},     {"abc", 0},            {"", 0},                {"-", 0},
                 {"\"6\"", 0},      {" +-3", 0},           {"2147483647", 2147483647},
                 {"2147483648", 2147483647}, {"-2147483648", -2147483647 - 1},
                 {"-99999999999999999999999", -2147483647 - 1}};
    for (const Case& c : cases)
        EXPECT_EQ(VEKCOMMON::toNumber<int>(c.text), c.value) << '"' << c.text << '"';
}

// One request through Transact against a loopback server.
struct Sent {
    // Transact's result, which tells that the request went out; replyRead tells separately whether
    // an answer came back.
    bool ok;
    bool replyRead;
    std::string body;
    std::string request;
};

// portAbove is added to the server's port, as a user may write it.
Sent transact(const std::string& bind, const std::string& host, const std::string& method, const std::string& body,
              const std::string& reply, int portAbove = 0) {
    VEKTEST::ScriptedHttpServer server(bind, {reply}, 10);
    // With portAbove 65536 a server on port 40000 is addressed as 105536, whose low 16 bits are
    // 40000 again.
    VEKCOMMON::IPClientSocket socket(-1, host, server.port() + portAbove);
    socket.Connect();
    // A fatal ASSERT cannot be used here, since it returns without a value and this function
    // returns a Sent.
    EXPECT_TRUE(socket.IsConnected()) << host;
    std::string status;
    VEKCOMMON::HeaderMap headers;
    Common::OutputStreamToBuffer out;
    Sent s;
    s.ok = socket.Transact(method, "/Path.json", body, status, headers, out);
    s.replyRead = socket.ReplyRead();
    socket.Disconnect();
    s.body = *out.buffer();
    // The server may have recorded nothing, so the first element is taken only when there is one.
    s.request = server.requests().empty() ? "" : server.requests()[0];
    return s;
}

// A GET carries neither body nor Content-Length, even when a body is passed in, while a POST
// states its length even when that is 0. The host "127.1" is the short form of 127.0.0.1.
TEST(IPClientSocket, SendsOneRequestAndReadsItsReply) {
    const std::string reply = VEKTEST::httpReply("{\"a\":\"b\"}");
    const std::string large(20000, 'q');
    struct Case {
        const char* bind;
        const char* host;
        const char* method;
        std::string body;
        std::string request;
        int portAbove;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1", "GET", "", "GET /Path.json HTTP/1.0\r\n\r\n", 0},
        // Past 16 bits the port is cut to its low 16 bits.
        {"127.0.0.1", "127.0.0.1", "GET", "", "GET /Path.json HTTP/1.0\r\n\r\n", 65536},
        {"127.0.0.1", "localhost", "GET", "ignored", "GET /Path.json HTTP/1.0\r\n\r\n", 0},
        {"127.0.0.1", "127.0.0.1", "POST", "", "POST /Path.json HTTP/1.0\r\nContent-Length: 0\r\n\r\n", 0},
        {"127.0.0.1", "127.1", "POST", "a=b", "POST /Path.json HTTP/1.0\r\nContent-Length: 3\r\n\r\na=b", 0},
        {"127.0.0.1", "127.0.0.1", "POST", large,
         "POST /Path.json HTTP/1.0\r\nContent-Length: 20000\r\n\r\n" + large, 0},
    };
    for (const Case& c : cases) {
        const Sent s = transact(c.bind, c.host, c.method, c.body, reply, c.portAbove);
        EXPECT_TRUE(s.ok) << c.host;
        EXPECT_TRUE(s.replyRead) << c.host;
        EXPECT_EQ(s.body, "{\"a\":\"b\"}") << c.host;
        EXPECT_EQ(s.request, c.request) << c.host;
    }
}

// A request that was sent is a success even when no reply can be read: the
// caller finds nothing in out. Only a request that could not be sent fails.
TEST(IPClientSocket, FailsWithoutAConnectionAndSucceedsWithNothingReadWhenNoReplyComes) {
    const Sent silent = transact("127.0.0.1", "127.0.0.1", "GET", "", "");
    EXPECT_TRUE(silent.ok);
    EXPECT_FALSE(silent.replyRead);
    EXPECT_EQ(silent.body, "");

    // A port nobody listens on, and hosts that are neither a name nor a
    // dotted IPv4 address, though a server listens there.
    int closedPort;
    {
        // Binds a port just to learn its number; the server is gone at the end of the block, so
        // nothing listens there when the loop connects.
        VEKTEST::ScriptedHttpServer gone("127.0.0.1", {}, 1);
        closedPort = gone.port();
    }
    // This server really listens on ::1, so the two IPv6 targets fail because of how the host text
    // is handled and not for want of a listener.
    VEKTEST::ScriptedHttpServer v6("::1", {VEKTEST::httpReply("{}"), VEKTEST::httpReply("{}")}, 1);
    const std::vector<std::pair<std::string, int> > unreachable = {
        {"127.0.0.1", closedPort}, {"::1", v6.port()}, {"[::1]", v6.port()}, {"", closedPort}};
    for (const auto& target : unreachable) {
        VEKCOMMON::IPClientSocket socket(-1, target.first, target.second);
        socket.Connect();
        EXPECT_FALSE(socket.IsConnected()) << target.first;
        // Old values are put in beforehand to show that a failing Transact empties status and
        // headers instead of leaving the caller with a former reply.
        std::string status = "stale";
        VEKCOMMON::HeaderMap headers;
        headers["stale"] = "x";
        Common::OutputStreamToBuffer out;
        EXPECT_FALSE(socket.Transact("GET", "/", "", status, headers, out)) << target.first;
        EXPECT_EQ(status, "");
        EXPECT_TRUE(headers.empty());
    }
}

// The deadline bounds the whole exchange, not each wait alone: a server that
// trickles its reply, says nothing, or never takes the request.
TEST(IPClientSocket, TheDeadlineEndsASlowOrSilentServer) {
    const std::string reply = VEKTEST::httpReply("{\"a\":\"b\"}");
    struct Case {
        const char* name;
        // Handed to the server as its pace: the milliseconds between bytes, or kSilent for no
        // answer at all.
        int pace;
        std::string body;
    } cases[] = {
        {"a byte every 100 ms", 100, ""},
        {"never answers", VEKTEST::ScriptedHttpServer::kSilent, ""},
    };
    for (const Case& c : cases) {
        VEKTEST::ScriptedHttpServer server("127.0.0.1", {reply}, 10, {c.pace});
        VEKCOMMON::IPClientSocket socket(-1, "127.0.0.1", server.port());
        const auto start = std::chrono::steady_clock::now();
        // The deadline is a point in time set before Connect. At 100 ms a byte about ten bytes
        // arrive in the second allowed, fewer than the reply holds, yet no single wait is long, so
        // a limit on each wait would not end it.
        socket.SetDeadline(start + std::chrono::seconds(1));
        socket.Connect();
        std::string status;
        VEKCOMMON::HeaderMap headers;
        Common::OutputStreamToBuffer out;
        // The request did go out, so the result is true; the reply cut off by the deadline shows
        // only in ReplyRead, and none of its bytes reach out.
        EXPECT_TRUE(socket.Transact("POST", "/Path.json", c.body, status, headers, out)) << c.name;
        EXPECT_FALSE(socket.ReplyRead()) << c.name;
        EXPECT_EQ(*out.buffer(), "") << c.name;
        socket.Disconnect();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << c.name;
    }

    // Listening, but never accepting: a large body fills the buffers.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    // getsockname gives the port in network byte order, so it is turned round before it is passed
    // as a number.
    VEKCOMMON::IPClientSocket socket(-1, "127.0.0.1", ntohs(address.sin_port));
    const auto start = std::chrono::steady_clock::now();
    socket.SetDeadline(start + std::chrono::seconds(1));
    socket.Connect();
    ASSERT_TRUE(socket.IsConnected());
    std::string status;
    VEKCOMMON::HeaderMap headers;
    Common::OutputStreamToBuffer out;
    // 32 << 20 is 33554432 bytes. Nobody reads them, so sending stalls once the socket buffers are
    // full, and the deadline finds the request only partly sent. That is a failure, unlike the
    // cases above.
    EXPECT_FALSE(socket.Transact("POST", "/Path.json", std::string(32 << 20, 'x'), status, headers, out));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    ::close(listener);
}

// A request whose reply is not read is sent whole and waits on no reply.
TEST(IPClientSocket, SendRequestSendsWithoutWaitingForAReply) {
    // The server keeps silent, so a SendRequest that waited for an answer would show up in the
    // elapsed time checked below.
    VEKTEST::ScriptedHttpServer server("127.0.0.1", {VEKTEST::httpReply("{}")}, 10,
                                       {VEKTEST::ScriptedHttpServer::kSilent});
    VEKCOMMON::IPClientSocket socket(-1, "127.0.0.1", server.port());
    const auto start = std::chrono::steady_clock::now();
    socket.Connect();
    EXPECT_TRUE(socket.SendRequest("POST", "/Bye.json", "a=b"));
    socket.Disconnect();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "POST /Bye.json HTTP/1.0\r\nContent-Length: 3\r\n\r\na=b");

    // Connect is not called on this socket, so there is nothing to send on and the call must
    // report failure.
    VEKCOMMON::IPClientSocket unconnected(-1, "127.0.0.1", server.port());
    EXPECT_FALSE(unconnected.SendRequest("POST", "/Bye.json", ""));
}

} // namespace

// Unlike the int form, which stops at its limits, this one wraps modulo 2^64: "-1" gives
// 18446744073709551615 and "18446744073709551616" gives 0. A blank after the sign ends the number,
// so "- 1" is 0.
TEST(ToNumber, SixtyFourBitFormWrapsLikeTheDecimalParse) {
    const std::pair<const char*, unsigned long long> cases[] = {
        {"  42", 42}, {"+7", 7}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"- 1", 0},
        {"-1", 18446744073709551615ull}, {"18446744073709551616", 0}, {"18446744073709551615", 18446744073709551615ull},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VEKCOMMON::toNumber<unsigned long long>(c.first), c.second) << '"' << c.first << '"';
}
