// The TCP client against a server in the test, on 127.0.0.1 and a port the system picks: events
// through the pump, echo, refusal, the peer's close, sends to a dead peer and back-pressure.
#include "private_network.h"
#include "socket.h"
#include "test_folder.h"

#include "sys_time.h"
#include "sys_window.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <thread>

namespace {

// A listening socket on a free loopback port.
class TestServer {
public:
    explicit TestServer(bool listening = true, uint32_t address = htonl(INADDR_LOOPBACK)) {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = address;
        bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        if (listening) listen(m_listen, 4);
    }
    ~TestServer() {
        if (m_peer >= 0) close(m_peer);
        close(m_listen);
    }
    int Port() const { return m_port; }
    int Accept(int timeoutMs = 5000) {
        pollfd p = {m_listen, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return -1;
        m_peer = accept(m_listen, nullptr, nullptr);
        return m_peer;
    }
    int Peer() const { return m_peer; }
    void SendAll(const std::string& data) {
        size_t done = 0;
        while (done < data.size()) {
            ssize_t n = send(m_peer, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += (size_t)n;
        }
    }
    // Reads until count bytes came or nothing arrived for a while.
    std::string Read(size_t count, int idleMs = 2000) {
        std::string got;
        char buf[65536];
        while (got.size() < count) {
            pollfd p = {m_peer, POLLIN, 0};
            if (poll(&p, 1, idleMs) <= 0) break;
            ssize_t n = recv(m_peer, buf, sizeof buf, 0);
            if (n <= 0) break;
            got.append(buf, (size_t)n);
        }
        return got;
    }
    void ClosePeer(bool reset = false) {
        if (reset) {
            linger l = {1, 0};
            setsockopt(m_peer, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        }
        close(m_peer);
        m_peer = -1;
    }

private:
    int m_listen = -1;
    int m_peer = -1;
    int m_port = 0;
};

bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    unsigned start = SysGetTicks();
    while ((int)(SysGetTicks() - start) < timeoutMs) {
        SysPumpEvents();
        if (done()) return true;
        usleep(1000);
    }
    return false;
}

std::string ErrorLog() { return ReadWholeFile("socket.err"); }

uint32_t Loopback() {
    uint32_t a = 0;
    inet_pton(AF_INET, "127.0.0.1", &a);
    return a;
}

// Connects a fresh socket to the server and waits for the connect event.
void ConnectTo(CSocket& s, TestServer& server) {
    ASSERT_EQ(s.Init(0x0101), 1);
    uint32_t address = 0;
    ASSERT_EQ(s.ResolveHost("127.0.0.1", &address), 1);
    EXPECT_EQ(address, Loopback());
    ASSERT_EQ(s.Connect(address, server.Port()), 1);
    ASSERT_GE(server.Accept(), 0);
    ASSERT_TRUE(PumpUntil([] { return IsSocketConnected() && IsSocketWritable(); }));
}

// Reads whatever arrives, as the lobby does each frame, until count bytes came.
std::string ReceiveAll(CSocket& s, size_t count) {
    std::string got;
    char buffer[1024];
    PumpUntil([&] {
        if (IsSocketConnected() && IsSocketReadable()) {
            int count = 0;
            EXPECT_EQ(s.Receive(buffer, sizeof buffer, &count), 1);
            EXPECT_LE(count, 1023);
            got.append(buffer, (size_t)count);
        }
        return got.size() >= count;
    });
    return got;
}

// The monotonic clock, and how much of it the calling thread has spent waiting for a processor as
// the scheduler counts it (0 where the kernel keeps no count), in nanoseconds. The count is read
// before the clock's start and after its end, so that a slice lost between the reads is left out.
long long MonotonicNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}
long long ThreadQueuedNs() {
    FILE* f = fopen("/proc/thread-self/schedstat", "r");
    unsigned long long running = 0, queued = 0;
    if (f && fscanf(f, "%llu %llu", &running, &queued) != 2) queued = 0;
    if (f) fclose(f);
    return (long long)queued;
}

std::string Pattern(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = (char)('A' + (i * 7 + seed + i / 251) % 26);
    return s;
}

}  // namespace

TEST(Socket, ConnectsAndEchoesManySmallChunksAndOneLarge) {
    CTestFolder folder;
    WriteWholeFile("socket.err", "old\n");
    TestServer server;
    CSocket s;
    EXPECT_EQ(ErrorLog(), "");  // emptied by the constructor
    ConnectTo(s, server);
    EXPECT_EQ(ErrorLog(), "FD_CONNECT\n");

    std::string sent;
    for (int i = 0; i < 300; ++i) {
        // A zero byte in every chunk: sends go by length, so nothing behind it is lost.
        std::string chunk = ">m" + std::to_string(i) + std::string(1, '\0') + ";";
        ASSERT_EQ(s.Send(chunk.data(), (int)chunk.size()), 1);
        sent += chunk;
    }
    std::string large = Pattern(300000, 3);
    ASSERT_EQ(s.Send(large.data(), (int)large.size()), 1);
    sent += large;
    // The server echoes as it reads; the client pumps and receives meanwhile.
    std::thread echo([&] { server.SendAll(server.Read(sent.size())); });
    std::string back = ReceiveAll(s, sent.size());
    echo.join();
    EXPECT_EQ(back.size(), sent.size());
    EXPECT_TRUE(back == sent);
}

TEST(Socket, ReceiveFillsAtMostTheBufferLessOneAndNothingIsEmpty) {
    CTestFolder folder;
    TestServer server;
    CSocket s;
    ConnectTo(s, server);
    char buffer[1024];
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(s.Receive(buffer, sizeof buffer), 1);  // nothing waits
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(IsSocketReadable(), 0);

    server.SendAll(Pattern(5000, 1));
    ASSERT_TRUE(PumpUntil([] { return IsSocketReadable() != 0; }));
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(s.Receive(buffer, sizeof buffer), 1);
    EXPECT_EQ(strlen(buffer), 1023u);
    EXPECT_EQ(IsSocketReadable(), 0);
    // The rest raises the read event again at the next pump.
    ASSERT_TRUE(PumpUntil([] { return IsSocketReadable() != 0; }));
    char tiny[4];
    int count = -1;
    EXPECT_EQ(s.Receive(tiny, sizeof tiny, &count), 1);
    EXPECT_EQ(strlen(tiny), 3u);
    EXPECT_EQ(count, 3);

    // A zero byte in the stream: the count still covers everything behind it.
    while (PumpUntil([] { return IsSocketReadable() != 0; }, 200)) s.Receive(buffer, sizeof buffer);
    server.SendAll(std::string(">ma\0b>mc", 9));
    ASSERT_TRUE(PumpUntil([] { return IsSocketReadable() != 0; }));
    EXPECT_EQ(s.Receive(buffer, sizeof buffer, &count), 1);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(std::string(buffer, 9), std::string(">ma\0b>mc", 9));
}

TEST(Socket, RefusedConnectReportsSuccessThenTheErrorEvent) {
    CTestFolder folder;
    TestServer closedPort(false);  // bound, not listening: connections are refused
    CSocket s;
    ASSERT_EQ(s.Init(0x0101), 1);
    EXPECT_EQ(s.Connect(Loopback(), closedPort.Port()), 1);
    ASSERT_TRUE(PumpUntil([] { return ErrorLog() == "WSAGETSELECTERROR\n"; })) << ErrorLog();
    EXPECT_EQ(IsSocketConnected(), 0);
    EXPECT_EQ(IsSocketWritable(), 0);
    // The event closed the socket: sends now fail and are logged, nothing crashes.
    EXPECT_EQ(s.Send("x", 1), 0);
    s.Close();
    s.Close();
    EXPECT_EQ(ErrorLog(), "WSAGETSELECTERROR\nsend\n");
}

TEST(Socket, PeerCloseComesAfterItsLastDataAndClearsTheFlags) {
    CTestFolder folder;
    TestServer server;
    CSocket s;
    ConnectTo(s, server);
    server.SendAll("bye");
    server.ClosePeer();
    std::string got;
    char buffer[64];
    ASSERT_TRUE(PumpUntil([&] {
        if (IsSocketReadable()) {
            s.Receive(buffer, sizeof buffer);
            got += buffer;
        }
        return ErrorLog().find("FD_CLOSE\n") != std::string::npos;
    }));
    EXPECT_EQ(got, "bye");
    EXPECT_EQ(IsSocketConnected(), 0);
    EXPECT_EQ(IsSocketReadable(), 0);
    EXPECT_EQ(IsSocketWritable(), 0);

    // The descriptor number may now belong to someone else: Close must leave it alone.
    int other = open("/dev/null", O_RDONLY);
    ASSERT_GE(other, 0);
    s.Close();
    EXPECT_NE(fcntl(other, F_GETFD), -1);
    close(other);
}

TEST(Socket, SendingToADeadPeerFailsQuietly) {
    CTestFolder folder;
    TestServer server;
    CSocket s;
    ConnectTo(s, server);
    server.ClosePeer(true);  // reset: later sends hit a dead connection
    std::string chunk(4096, 'z');
    int failures = 0;
    // No SIGPIPE may end the process; the failure shows as a 0 result or the close event.
    PumpUntil([&] {
        if (IsSocketConnected() && !s.Send(chunk.data(), (int)chunk.size())) ++failures;
        return !IsSocketConnected();
    });
    EXPECT_EQ(IsSocketConnected(), 0);
    std::string log = ErrorLog();
    EXPECT_TRUE(log.find("FD_CLOSE\n") != std::string::npos || log.find("WSAGETSELECTERROR\n") != std::string::npos ||
                failures > 0)
        << log;
}

TEST(Socket, LargeSendUnderBackPressureArrivesWholeAndInOrder) {
    CTestFolder folder;
    TestServer server;
    CSocket s;
    ConnectTo(s, server);
    // Far more than the socket buffers hold while the server is not reading.
    std::string sent;
    for (int i = 0; i < 256; ++i) {
        std::string chunk = Pattern(65536, (unsigned)i);
        ASSERT_EQ(s.Send(chunk.data(), (int)chunk.size()), 1);
        sent += chunk;
    }
    std::string got;
    std::atomic<bool> read{false};  // the reader's string is looked at only once it is done
    std::thread reader([&] {
        got = server.Read(sent.size());
        read = true;
    });
    PumpUntil([&] { return read.load(); }, 20000);
    reader.join();
    EXPECT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent);
}

// Leaving the lobby or reconnecting closes the socket on the frame; a peer that never reads must
// not hold that frame up. What the system took before the close still arrives, then the end.
// The frame is held by the time the close works or waits for the peer; the time a busy machine
// keeps the thread from a processor is left out, so that a wait on the peer, which spends no
// processor time, still counts and one stolen slice does not.
TEST(Socket, CloseWithAPeerThatNeverReadsReturnsWithinAFrame) {
    CTestFolder folder;
    TestServer server;
    CSocket s;
    ConnectTo(s, server);
    std::string sent;
    for (int i = 0; i < 256; ++i) {  // more than the system buffers on both ends
        std::string chunk = Pattern(65536, (unsigned)i);
        ASSERT_EQ(s.Send(chunk.data(), (int)chunk.size()), 1);
        sent += chunk;
    }
    SysPumpEvents();
    const long long queuedBefore = ThreadQueuedNs(), start = MonotonicNs();
    s.Close();
    const long long end = MonotonicNs();
    EXPECT_LT((end - start - (ThreadQueuedNs() - queuedBefore)) / 1000000, 50);
    EXPECT_FALSE(IsSocketConnected());
    EXPECT_FALSE(IsSocketWritable());

    std::string got = server.Read(sent.size());
    EXPECT_GT(got.size(), 0u);
    EXPECT_LT(got.size(), sent.size()) << "the system cannot have taken 16 MB unread";
    EXPECT_TRUE(sent.compare(0, got.size(), got) == 0) << "what arrives is the start, in order";
}

// The relay's machine vanishes mid-match (power, Wi-Fi): no close, no reset, nothing answers.
// Run in a network namespace of the test's own, the relay reached through a second address on
// the loopback device, which is then deleted. While the game goes on sending its keys the link
// reads as closed within the kernel's liveness time, so the match's "connection lost" ends it.
TEST(Socket, ARelayWhoseMachineVanishesReadsAsClosedWithinHalfAMinute) {
    CTestFolder folder;
    CPrivateNetwork network;
    std::string whyNot;
    if (!network.Enter("10.77.0.2", &whyNot)) GTEST_SKIP() << whyNot;
    uint32_t relay = 0;
    inet_pton(AF_INET, "10.77.0.2", &relay);
    TestServer server(true, relay);
    CSocket s;
    ASSERT_EQ(s.Init(0x0101), 1);
    ASSERT_EQ(s.Connect(relay, server.Port()), 1);
    ASSERT_GE(server.Accept(), 0);
    ASSERT_TRUE(PumpUntil([] { return IsSocketConnected() && IsSocketWritable(); }));
    ASSERT_TRUE(network.CutAddress());

    const unsigned cut = SysGetTicks();
    unsigned lastSend = 0;
    PumpUntil(
        [&] {
            if (IsSocketConnected() && SysGetTicks() - lastSend >= 33) {
                s.Send(">c0000000000000", 15);
                lastSend = SysGetTicks();
            }
            return !IsSocketConnected();
        },
        90000);
    const unsigned gone = SysGetTicks() - cut;
    EXPECT_FALSE(IsSocketConnected()) << "still connected " << gone << " ms after the cut";
    EXPECT_LT(gone, 30000u);
    const std::string log = ErrorLog();
    EXPECT_TRUE(log.find("FD_CLOSE\n") != std::string::npos || log.find("WSAGETSELECTERROR\n") != std::string::npos) << log;
    printf("the link read as closed %.1f s after the relay's address was cut\n", gone / 1000.0);
}

TEST(Socket, FailuresAreLoggedOneWordALine) {
    CTestFolder folder;
    CSocket s;
    uint32_t address = 123;
    EXPECT_EQ(s.ResolveHost("", &address), 0);
    EXPECT_EQ(address, 123u);
    ASSERT_EQ(s.ResolveHost("10.1.2.3", &address), 1);
    EXPECT_EQ(address, htonl(0x0A010203));
    char buffer[16];
    EXPECT_EQ(s.Receive(buffer, sizeof buffer), 0);  // no socket yet
    EXPECT_EQ(s.Init(0), 0);                         // no such version
    ASSERT_EQ(s.Init(0x0101), 1);
    EXPECT_EQ(s.Send("early", 5), 0);                   // not connected
    EXPECT_EQ(s.SelectAsync(), 1);                   // the old window is closed first
    s.DestroyNotifyWindow();
    EXPECT_EQ(ErrorLog(), "gethostbyname\nrecv\nWSAStartup\nsend\nWM_CLOSE\nWM_CLOSE\n");
}
