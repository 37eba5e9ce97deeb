// The connection set-up screens under the scene driver: the connection type menu's results,
// the three text fields (Enter takes the text, Escape keeps the old value and the game goes on,
// an address of this machine uses the host port), the quit flag on every screen, a relay
// program that is not there, starts late or ends without listening, whatever terminal starts it,
// and a host name whose resolver never answers.
#include "lobby_fixture.h"

#include "engine.h"
#include "input.h"
#include "process_keeper.h"
#include "relay_harness.h"
#include "socket_link.h"

#include "sys_process.h"
#include "sys_socket.h"
#include "sys_tcp_exchange.h"
#include "sys_text_input.h"
#include "sys_time.h"

#include <condition_variable>
#include <mutex>

#include <dirent.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

constexpr int kKeyA = 30;

// As a desktop types: a key goes down and its character arrives in the same frame.
void TypeText(CSceneDriver& driver, const std::string& text) {
    for (char c : text) {
        const std::string one(1, c);
        driver.Do([one] { SysInjectText(one.c_str()); }).Press(kKeyA);
    }
}

// A resolver that never answers while a test holds it. It lets go by itself after a while, so
// that a caller which waits for it whole fails its test instead of hanging it.
std::mutex g_stuckLock;
std::condition_variable g_stuckFreed;
bool g_stuckHeld = false;
long long g_stuckFirstMs = 0;  // when the first stuck look-up began
int g_stuckAnswered = 0;       // stuck look-ups that have ended
constexpr int kStuckGiveUpMs = 3 * kHostLookupMs;

int StuckLookUp(const char*, unsigned int*) {
    std::unique_lock<std::mutex> hold(g_stuckLock);
    if (!g_stuckFirstMs) g_stuckFirstMs = SysTcpClockMs();
    g_stuckFreed.wait_for(hold, std::chrono::milliseconds(kStuckGiveUpMs), [] { return !g_stuckHeld; });
    ++g_stuckAnswered;
    return 0;
}

int KnownLookUp(const char*, unsigned int* address) {
    *address = 0x0100007f;
    return 1;
}

// Holds the resolver for a test's life; at its end every stuck look-up is let go and has ended.
class StuckResolver {
public:
    StuckResolver() {
        std::lock_guard<std::mutex> hold(g_stuckLock);
        g_stuckHeld = true;
        g_stuckFirstMs = 0;
        g_stuckAnswered = 0;
        SysSetNameLookup(StuckLookUp);
    }
    ~StuckResolver() {
        {
            std::lock_guard<std::mutex> hold(g_stuckLock);
            g_stuckHeld = false;
        }
        g_stuckFreed.notify_all();
        SysSetNameLookup(KnownLookUp);
        unsigned int address = 0;
        for (long long end = SysTcpClockMs() + kStuckGiveUpMs; SysTcpClockMs() < end; usleep(10000))
            if (SysTcpResolve("relay.test", &address, 1000) == 1) break;
        SysSetNameLookup(nullptr);
    }
    StuckResolver(const StuckResolver&) = delete;
    StuckResolver& operator=(const StuckResolver&) = delete;
};

TEST_F(LobbyTest, ConnectionTypeMenuReturnsTheLine) {
    const int cases[][2] = {{0, 1}, {1, 2}, {2, 3}, {5, 3}, {-1, 0}};
    for (const auto& c : cases) {
        CTestLink link;
        CLobby lobby(&link);
        driver.Wait(2);
        if (c[0] < 0) driver.Press(kKeyUp);
        for (int i = 0; i < c[0]; ++i) driver.Press(kKeyDown);
        driver.Press(kKeyEnter);
        EXPECT_EQ(lobby.ConnectTypeMenu(), c[1]) << c[0];
        EXPECT_TRUE(link.m_sent.empty());  // no service before the connection
    }
}

TEST_F(LobbyTest, TextFieldsTakeEnterAndKeepTheValueOnEscape) {
    enum Screen { kName, kMessage, kAddress };
    struct Case {
        Screen screen;
        std::string start;
        int backspaces;
        std::string typed;
        int endKey;
        std::string value;
        int gestPort;
    } cases[] = {
        {kName, "TESTER", 0, "X", kKeyEnter, "TESTERX", 6002},
        {kName, "TESTER", 6, "a>b", kKeyEnter, "a＞b", 6002},     // ">" cannot start a message
        {kName, "TESTER", 0, "X", kKeyEscape, "TESTER", 6002},
        {kName, "ABCDEFGHIJKLMNOPQRSTUV", 0, "", kKeyEnter, "ABCDEFGHIJKLMNOPQRSTUV", 6002},  // kept whole
        {kMessage, "hello", 5, "come>in", kKeyEnter, "come＞in", 6002},
        {kMessage, "hello", 0, "!", kKeyEscape, "hello", 6002},
        {kAddress, "10.0.0.7", 8, "127.0.0.1", kKeyEnter, "127.0.0.1", 6001},
        {kAddress, "10.0.0.7", 1, "8", kKeyEnter, "10.0.0.8", 6002},
        {kAddress, "10.0.0.7", 8, "127.0.0.1", kKeyEscape, "10.0.0.7", 6002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CTestLink link;
        CLobby lobby(&link);
        std::string* member = c.screen == kName ? &lobby.m_name : c.screen == kMessage ? &lobby.m_msg : &lobby.m_ip;
        *member = c.start;
        lobby.m_gestPort = 6002;  // an earlier case's lobby saved its own
        driver.Wait(2);
        for (int i = 0; i < c.backspaces; ++i) driver.Press(kKeyBackspace);
        TypeText(driver, c.typed);
        driver.Press(c.endKey);
        if (c.screen == kName) lobby.InputName();
        if (c.screen == kMessage) lobby.InputMessage();
        if (c.screen == kAddress) lobby.InputIp();
        EXPECT_EQ(*member, c.value);
        EXPECT_EQ(lobby.m_gestPort, c.gestPort);
        EXPECT_EQ(g_quit, 0);
        EXPECT_EQ(GetQuitKey(), kKeyEscape);
        EXPECT_TRUE(driver.ScriptDone());
    }
}

TEST_F(LobbyTest, QuitEndsEveryConnectionScreen) {
    CTestLink link;
    CLobby lobby(&link);
    const int pumps = driver.Pumps();
    g_quit = 1;
    EXPECT_EQ(lobby.ConnectTypeMenu(), -1);
    lobby.InputName();
    lobby.InputMessage();
    lobby.InputIp();
    EXPECT_EQ(lobby.m_name, "TESTER");
    EXPECT_EQ(lobby.m_msg, "hello");
    EXPECT_EQ(lobby.m_ip, "10.0.0.7");
    EXPECT_EQ(driver.Pumps(), pumps);  // none of them ran a frame
    g_quit = 0;
    // A quit while the field is open keeps the value too.
    TypeText(driver, "ZZ");
    driver.Quit();
    lobby.InputName();
    EXPECT_EQ(lobby.m_name, "TESTER");
    EXPECT_EQ(GetQuitKey(), kKeyEscape);
    EXPECT_EQ(lobby.ConnectTypeMenu(), -1);
}

TEST_F(LobbyTest, RelayThatIsNotThereIsLoggedAndTheFlowGoesOn) {
    CTestLink link;
    CLobby lobby(&link);
    lobby.LaunchRelayServer();
    EXPECT_EQ(lobby.m_relayPid, 0);
    EXPECT_NE(driver.Log().find("relay: cannot start ./Vashtelo"), std::string::npos);
}

// The processes other than this one that run in the folder: the stand-in terminals, their
// relays and whatever they left behind. None of them is a child of this process.
std::vector<int> ProcessesIn(const std::string& folder) {
    std::vector<int> found;
    char real[PATH_MAX];
    if (!realpath(folder.c_str(), real)) return found;
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    while (dirent* entry = readdir(proc)) {
        const int pid = atoi(entry->d_name);
        if (pid <= 0 || pid == getpid()) continue;
        char cwd[PATH_MAX];
        const std::string link = "/proc/" + std::string(entry->d_name) + "/cwd";
        const ssize_t n = readlink(link.c_str(), cwd, sizeof cwd - 1);
        if (n <= 0) continue;
        cwd[n] = '\0';
        if (strcmp(cwd, real) == 0 && SysProgramRunning(pid)) found.push_back(pid);
    }
    closedir(proc);
    return found;
}

// Whether something listens on the port, read from the kernel's table: a probe connection
// would take a relay slot.
bool Listening(int port) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        unsigned localPort = 0, state = 0;
        if (sscanf(line.c_str(), " %*d: %*x:%x %*x:%*x %x", &localPort, &state) == 2 && (int)localPort == port &&
            state == 0x0A)
            return true;
    }
    return false;
}

void EndProcessesIn(const std::string& folder) {
    for (int pid : ProcessesIn(folder)) kill(pid, SIGTERM);
    for (long long end = MonotonicMs() + 60000; !ProcessesIn(folder).empty() && MonotonicMs() < end;) usleep(20000);
}

// A hosting game's relay as the desktop's terminals start it, modelled on the real ones: the
// xterm family runs it and knows "-iconic"; lxterminal prints its usage for that option and
// starts nothing; mate-terminal and its like hand it to their server and end at once, the relay
// following later; a terminal server's first start makes it late; a terminal can fail. Without
// a desktop it runs detached. The game keeps its start screen up and connects again, five times
// a second, until the relay listens, and is on line in slot 0; a terminal that ended with
// nothing listening gets a detached start beside it, its allowance counted from its end. A relay
// that never listens, or is not there, is told as a failed connect: at once when every relay
// the game started has ended. Each relay listens where the game's clock says it does: a "go"
// file lets it start, and the frames wait while a started relay has not listened yet.
TEST_F(LobbyTest, HostWaitsForItsRelayWhateverTheTerminalAndIsToldWhenNoneListens) {
    // The terminals and relays are no children of this process: a case that fails before its
    // end would leave them running.
    const CStartedProcessGuard started;
    const std::string relay = VashteloPath();
    const std::string untilGo = "until [ -e go ]; do sleep 0.02; done\n";
    const std::string ends = "#!/bin/sh\nexit 0\n";
    const struct {
        const char* name;  // the terminal's program name; "" without a desktop
        std::string script;  // the terminal, or without a desktop ./Vashtelo ("" none)
        unsigned goMs;       // on the game's clock after the launch
        bool online;
        const char* logged;
        int detachedStarts;  // by the game, after the terminal ended
        unsigned doneMs[2];  // on the game's clock: when the game is on line, or told it is not
        bool relayEnds;      // on a desktop, ./Vashtelo ends without listening
    } cases[] = {
        {"xterm", "#!/bin/sh\n[ \"$1\" = -iconic ] || exit 2\nshift\n[ \"$1\" = -e ] || exit 2\nshift\nexec \"$@\"\n", 0,
         true, "relay: ./Vashtelo started in the terminal xterm\n", 0, {0, 350}, false},
        {"lxterminal",
         "#!/bin/sh\nif [ \"$1\" != -e ]; then echo 'Usage:'; echo '  lxterminal [Options...]'; exit 0; fi\nshift\n"
         "exec \"$@\"\n",
         0, true, "relay: ./Vashtelo started in the terminal lxterminal\n", 0, {0, 350}, false},
        {"mate-terminal",
         "#!/bin/sh\n[ \"$1\" = -e ] || exit 2\nshift\n(" + untilGo + "exec \"$@\") </dev/null >/dev/null 2>&1 &\n",
         1500, true, "relay: mate-terminal ended after ", 0, {1500, 1850}, false},
        {"gnome-terminal", "#!/bin/sh\n[ \"$1\" = -e ] || exit 2\nshift\n" + untilGo + "exec \"$@\"\n", 7500, true,
         "relay: ./Vashtelo started in the terminal gnome-terminal\n", 0, {7500, 7850}, false},
        {"broken-terminal", "#!/bin/sh\necho 'cannot open display' >&2\nexit 1\n", 0, true,
         "relay: broken-terminal ended after ", 1, {3000, 3800}, false},
        {"late-broken-terminal", "#!/bin/sh\n" + untilGo + "exit 1\n", 2000, false,
         " ms of ./Vashtelo in late-broken-terminal, which ended after ", 1, {5000, 6000}, true},
        {"", "#!/bin/sh\n" + untilGo + "exec '" + relay + "'\n", 2000, true, "relay: ./Vashtelo started detached\n", 0,
         {2000, 2350}, false},
        {"", ends, 0, false, " ms of the detached start of ./Vashtelo, which ended after ", 0, {0, 1000}, false},
        {"", "", 0, false, "relay: nothing listens, and no relay was started\n", 0, {0, 350}, false},
    };
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (folder.File("bin") + ":" + path).c_str(), 1);
    setenv("ZAUMOLTA_LOCK_NS", UniqueLockNamespace().c_str(), 1);
    ASSERT_EQ(mkdir("bin", 0755), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.name ? c.name : c.script.empty() ? "missing" : c.online ? "late" : "ends");
        const bool desktop = *c.name != '\0';
        const int port = FreeTcpPort();
        WriteWholeFile("ap.ini", "[NET]\r\nHostPort=" + std::to_string(port) + "\r\n");
        unlink("go");
        unlink("Vashtelo");
        unlink("bin/x-terminal-emulator");
        if (desktop) {
            setenv("DISPLAY", ":97", 1);
            const std::string terminal = std::string("bin/") + c.name;
            WriteWholeFile(terminal, c.script);
            ASSERT_EQ(chmod(terminal.c_str(), 0755), 0);
            ASSERT_EQ(symlink(c.name, "bin/x-terminal-emulator"), 0);
            if (c.relayEnds) {
                WriteWholeFile("Vashtelo", ends);
                ASSERT_EQ(chmod("Vashtelo", 0755), 0);
            } else {
                ASSERT_EQ(symlink(relay.c_str(), "Vashtelo"), 0);
            }
        } else {
            unsetenv("DISPLAY");
            if (!c.script.empty()) {
                WriteWholeFile("Vashtelo", c.script);
                ASSERT_EQ(chmod("Vashtelo", 0755), 0);
            }
        }
        const std::string boxes = driver.MessageBoxes();
        const size_t logStart = driver.Log().size();
        CLobby lobby;
        const unsigned launch = SysGetTicks();
        bool go = false;
        driver.OnEachPump([&] {
            if (!go && SysGetTicks() - launch >= c.goMs) {
                WriteWholeFile("go", "");
                go = true;
            }
            for (long long end = MonotonicMs() + 60000;
                 go && !Listening(port) && !ProcessesIn(folder.Path()).empty() && MonotonicMs() < end;)
                usleep(5000);
        });
        lobby.LaunchRelayServer();
        lobby.m_ip = "127.0.0.1";
        lobby.m_gestPort = lobby.m_hostPort;
        lobby.m_announce = 1;
        lobby.ConnectToHost();
        const unsigned doneMs = SysGetTicks() - launch;
        driver.OnEachPump(nullptr);
        const std::string log = driver.Log().substr(logStart);
        EXPECT_GE(doneMs, c.doneMs[0]) << log;
        EXPECT_LE(doneMs, c.doneMs[1]) << log;
        EXPECT_EQ(lobby.m_link->IsConnected(), c.online ? 1 : 0) << log;
        EXPECT_EQ(driver.MessageBoxes(), c.online ? boxes : boxes + "|接続失敗\n");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(CountOf(log, "; started ./Vashtelo detached\n"), c.detachedStarts) << log;
        // Counted in frames; the clock only backs them up for a relay that answers nothing.
        const long long deadline = MonotonicMs() + 60000;
        for (int frame = 0; c.online && lobby.m_ownId != 0 && frame < 5000 && MonotonicMs() < deadline; ++frame) {
            PumpMessages();
            if (frame % 10 == 0) lobby.QueueRequest(kRequestId);
            lobby.ReceiveNet();
            lobby.SendNet();
            lobby.DispatchNet();
            usleep(2000);
        }
        EXPECT_EQ(lobby.m_ownId, c.online ? 0 : -1);
        EndProcessesIn(folder.Path());
    }
    unsetenv("DISPLAY");
    setenv("PATH", path.c_str(), 1);
}

// A typed host name whose resolver never answers: "ホストに接続" stays no longer than the look-up's
// limit, then "サーバー不見" and the game goes on. Look-ups still stuck past the limit refuse the
// next at once, and the log says so rather than that it waited.
TEST_F(LobbyTest, HostNameThatNeverResolvesGivesWayWithinTheLimit) {
    StuckResolver stuck;
    CLobby lobby;
    lobby.m_ip = "relay.test";
    long long start = SysTcpClockMs();
    lobby.ConnectToHost();
    const long long end = SysTcpClockMs();
    EXPECT_GE(end - start, kHostLookupMs - 50);
    // The game gave way by its own limit, with the resolver still stuck. Timed from the look-up's
    // start, since drawing "ホストに接続" before it may take seconds on a busy machine; what
    // follows the wait is a log line and a message box, well inside the margin.
    {
        std::lock_guard<std::mutex> hold(g_stuckLock);
        EXPECT_EQ(g_stuckAnswered, 0);
        ASSERT_GT(g_stuckFirstMs, 0);
        EXPECT_LT(end - g_stuckFirstMs, kHostLookupMs + 2000);
    }
    const ScreenImage frame = driver.ReadFrame();
    int lit = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 96; ++x) lit += (frame.Pixel(x, y) & 0xffffff) != 0;
    EXPECT_GT(lit, 50) << "ホストに接続 not drawn";
    EXPECT_EQ(driver.MessageBoxes(), "|サーバー不見\n");
    EXPECT_EQ(CountOf(ReadWholeFile("socket.err"), "gethostbyname\n"), 1);
    EXPECT_EQ(CountOf(driver.Log(), "lobby: no answer for the host name within 5000 ms\n"), 1) << driver.Log();

    unsigned int address = 0;
    for (int i = 1; i < kSysTcpMaxLookups; ++i) EXPECT_EQ(SysTcpResolve("relay.test", &address, 1), kSysTcpTimedOut);
    // Refused, not waited for: the log's line below, and no second "within 5000 ms".
    lobby.ConnectToHost();
    EXPECT_EQ(driver.MessageBoxes(), "|サーバー不見\n|サーバー不見\n");
    EXPECT_EQ(CountOf(ReadWholeFile("socket.err"), "gethostbyname\n"), 2);
    EXPECT_EQ(CountOf(driver.Log(), "within 5000 ms"), 1) << driver.Log();
    EXPECT_NE(driver.Log().find("lobby: host name not looked up: 4 earlier look-ups still wait for an answer\n"),
              std::string::npos)
        << driver.Log();
    EXPECT_FALSE(lobby.m_link->IsConnected());
}

}  // namespace
