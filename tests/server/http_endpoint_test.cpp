// The HTTP front: connections that hold no worker, their bounds, and HTTPS.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "tests/server/server_harness.h"

using namespace ServerHarness;

namespace {

// A connection to the server that sends what it is told and nothing more.
class RawConnection {
  public:
    explicit RawConnection(int port) : _fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        _connected = ::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        timeval guard{30, 0};  // a hang guard only
        ::setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    }
    ~RawConnection() { ::close(_fd); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return _connected; }
    void Send(const std::string& bytes) { (void)::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Whether the server still holds the connection open (nothing to read, no end of stream).
    bool Open() const {
        char byte = 0;
        const ssize_t got = ::recv(_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    // Waits until the server closes the connection; false when it answered something first.
    bool WaitForClose() {
        char buffer[512];
        for (;;) {
            const ssize_t got = ::recv(_fd, buffer, sizeof buffer, 0);
            if (got == 0 || (got < 0 && errno == ECONNRESET)) return true;
            if (got < 0) return false;  // the hang guard ran out
            _received.append(buffer, static_cast<std::size_t>(got));
        }
    }
    const std::string& Received() const { return _received; }

  private:
    int _fd;
    bool _connected = false;
    std::string _received;
};

// Room for this many open files, or a skip where the machine allows fewer.
bool RaiseFileLimit(rlim_t wanted) {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur >= wanted) return true;
    if (limit.rlim_max < wanted) return false;
    limit.rlim_cur = wanted;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

const std::string SlowHeaders = "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n0123456789";

TEST(HttpEndpointTest, SlowAndIdleConnectionsDoNotStopLegitimateRequests) {
    if (!RaiseFileLimit(8192)) GTEST_SKIP() << "the machine allows fewer than 8192 open files";
    TempFolder folder;
    Engine::SystemTimeSource time;
    ServerSetup setup;
    setup.Http.Workers = 2;
    setup.Http.MaxConnectionsPerAddress = 5000;  // every connection here comes from one address
    setup.Http.KeepAliveSeconds = 600;           // held for the whole test, however slow the machine
    setup.Http.RequestDeadlineSeconds = 600;
    Server server(folder.Path() / "db.sqlite", time, setup);

    std::vector<std::unique_ptr<RawConnection>> idle, slow;
    for (int i = 0; i < 2000; ++i) idle.push_back(std::make_unique<RawConnection>(server.Port()));
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server.Port()));
        slow.back()->Send(SlowHeaders);  // a body of 1,000 bytes of which 10 ever come
    }
    for (const auto& c : idle) ASSERT_TRUE(c->Connected());
    for (const auto& c : slow) ASSERT_TRUE(c->Connected());

    Client client(server.Port());
    for (int i = 0; i < 20; ++i) {
        const Exchange answer =
            client.Send(From("legit-" + std::to_string(i),
                             {SetMyScore(i + 1), GetMaxLeaderboardPlace(LeaderboardType::AllTime)}));
        ASSERT_EQ(answer.Status, 200) << i;
        EXPECT_EQ(IntResult(answer, 1), i + 1);
    }
    // They were all still held while the requests above were answered.
    for (const auto& c : idle) EXPECT_TRUE(c->Open());
    for (const auto& c : slow) EXPECT_TRUE(c->Open());
}

TEST(HttpEndpointTest, ConnectionsAreBoundedPerAddressAndInTime) {
    TempFolder folder;
    Engine::SystemTimeSource time;
    ServerSetup setup;
    setup.Http.MaxConnectionsPerAddress = 4;
    setup.Http.RequestDeadlineSeconds = 1;
    setup.Http.KeepAliveSeconds = 1;
    Server server(folder.Path() / "db.sqlite", time, setup);
    {
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawConnection>(server.Port()));
        // The fifth connection of the address is closed at once, without an answer.
        RawConnection fifth(server.Port());
        EXPECT_TRUE(fifth.WaitForClose());
        EXPECT_TRUE(fifth.Received().empty());
    }
    // A body that does not arrive within the deadline, and an idle kept-alive connection, are closed.
    RawConnection slow(server.Port());
    slow.Send(SlowHeaders);
    // One byte at a time, never idle for long: only the deadline of the whole request ends it.
    for (int i = 0; i < 100 && slow.Open(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        slow.Send("x");
    }
    EXPECT_TRUE(slow.WaitForClose());
    EXPECT_EQ(slow.Received().find("200 OK"), std::string::npos);
    RawConnection idle(server.Port());
    EXPECT_TRUE(idle.WaitForClose());

    // The server counts a closed connection against its address until it has cleaned it up, which a
    // loaded machine may do a little later: a refused connection (no answer at all) is tried again.
    Client client(server.Port());
    Exchange answer;
    for (int attempt = 0; attempt < 200; ++attempt) {
        answer = client.Send(From("d", {SetMyScore(5)}));
        if (answer.Status != 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(answer.Status, 200);
}

TEST(HttpEndpointTest, ServesHttpsWithACertificateAndKey) {
    const std::filesystem::path tls = std::filesystem::path(MAIVOR_SOURCE_DIR) / "tests/server/tls";
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    TempFolder folder;
    Engine::SystemTimeSource time;
    ServerSetup setup;
    setup.Http.TlsCertificatePem = read(tls / "localhost-cert.pem");
    setup.Http.TlsKeyPem = read(tls / "localhost-key.pem");
    Server server(folder.Path() / "db.sqlite", time, setup);
    Client secure(server.Port(), tls / "localhost-cert.pem");
    const Exchange answer =
        secure.Send(From("d", {SetMyScore(5), GetMaxLeaderboardPlace(LeaderboardType::AllTime)}));
    ASSERT_EQ(answer.Status, 200);
    EXPECT_EQ(IntResult(answer, 1), 1);
    // Plain HTTP gets no answer from it.
    Client plain(server.Port());
    EXPECT_NE(plain.Send(From("d", {GetMaxLeaderboardPlace(LeaderboardType::AllTime)})).Status, 200);
}

}  // namespace
