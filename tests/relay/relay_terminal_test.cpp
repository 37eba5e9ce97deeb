// The console on a terminal: single keys without echo while the relay is the terminal's
// foreground job, the terminal put back on every way out, a relay started in the background
// neither stopped by its terminal nor changing it, and a console that takes no output (stopped
// by a key, or not read at all) holding up no game nor the relay's end, and saying what it
// dropped where the lines went missing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "process_keeper.h"
#include "relay_harness.h"

#include <gtest/gtest.h>

namespace {

// A relay whose standard input is the slave of a fresh pseudo-terminal, in a session of its
// own: as the session's foreground job, or in a background process group of that session.
class TerminalRelay {
public:
    static constexpr const char* kOutputFile = "console.txt";

    ~TerminalRelay() {
        if (relay_ > 0) kill(relay_, SIGKILL);
        if (session_ > 0) waitpid(session_, nullptr, 0);
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
    }

    // consoleOnTerminal: the relay prints to the terminal, as in a terminal window, instead of
    // into its output file.
    bool Start(const TempFolder& folder, bool background, bool consoleOnTerminal = false) {
        KeepStartedProcesses();  // the relay is in a session of its own: a crash here would leave it
        port_ = FreeTcpPort();
        folder.WriteFile("ap.ini", "[NET]\nHostPort=" + std::to_string(port_) + "\n");
        folder_ = &folder;
        const std::string outputPath = folder.Path() + "/" + kOutputFile;
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
        std::string slavePath = ptsname(master_);
        slave_ = open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);  // the test's view of the modes
        if (slave_ < 0 || tcgetattr(slave_, &initial_) != 0) return false;

        std::string ns = "ZAUMOLTA_LOCK_NS=" + UniqueLockNamespace();
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            if (strncmp(*e, "ZAUMOLTA_LOCK_NS=", 17) != 0) env.push_back(*e);
        env.push_back(ns.data());
        env.push_back(nullptr);
        char* argv[] = {(char*)VashteloPath(), nullptr};
        int pidPipe[2];
        if (pipe2(pidPipe, O_CLOEXEC) != 0) return false;

        // Only async-signal-safe calls between fork and exec.
        session_ = fork();
        if (session_ == 0) {
            setsid();
            int tty = open(slavePath.c_str(), O_RDWR);  // the session's controlling terminal
            int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (tty < 0 || out < 0 || chdir(folder.Path().c_str()) != 0) _exit(120);
            pid_t relay = background ? fork() : 0;
            if (relay == 0) {
                if (background) setpgid(0, 0);
                dup2(tty, STDIN_FILENO);
                dup2(consoleOnTerminal ? tty : out, STDOUT_FILENO);
                dup2(out, STDERR_FILENO);
                execve(argv[0], argv, env.data());
                _exit(121);
            }
            if (write(pidPipe[1], &relay, sizeof relay) != sizeof relay) _exit(122);
            int status = 0;
            waitpid(relay, &status, 0);
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        }
        close(pidPipe[1]);
        if (session_ < 0) return false;
        relay_ = session_;
        if (background && read(pidPipe[0], &relay_, sizeof relay_) != sizeof relay_) relay_ = -1;
        close(pidPipe[0]);
        return relay_ > 0;
    }

    // What the relay printed: the terminal only carries its input here.
    bool WaitForOutput(const std::string& text, int timeoutMs = 10000) const {
        long long deadline = MonotonicMs() + timeoutMs;
        for (;;) {
            if (Output().find(text) != std::string::npos) return true;
            if (MonotonicMs() >= deadline) return false;
            usleep(5000);
        }
    }
    std::string Output() const { return folder_ ? folder_->ReadFile(kOutputFile) : std::string(); }
    // What the relay printed to the terminal: each call takes what the terminal holds now, or
    // the first `most` bytes of it.
    const std::string& ReadTerminal(size_t most = SIZE_MAX) {
        char buffer[4096];
        for (size_t taken = 0; taken < most;) {
            pollfd p = {master_, POLLIN, 0};
            if (poll(&p, 1, 0) <= 0) break;
            ssize_t n = read(master_, buffer, std::min(sizeof buffer, most - taken));
            if (n <= 0) break;
            taken += (size_t)n;
            for (ssize_t i = 0; i < n; ++i)
                if (buffer[i] != '\r') terminal_ += buffer[i];
        }
        return terminal_;
    }
    int CountOnTerminal(const std::string& text) {
        const std::string& out = ReadTerminal();
        int count = 0;
        for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + text.size())) ++count;
        return count;
    }
    bool WaitForTerminal(const std::string& text, int count = 1, int timeoutMs = 10000) {
        long long deadline = MonotonicMs() + timeoutMs;
        for (;;) {
            if (CountOnTerminal(text) >= count) return true;
            if (MonotonicMs() >= deadline) return false;
            usleep(5000);
        }
    }
    tcflag_t LocalModes() const {
        termios now;
        return tcgetattr(slave_, &now) == 0 ? now.c_lflag : 0;
    }
    tcflag_t InitialLocalModes() const { return initial_.c_lflag; }
    tcflag_t InputModes() const {
        termios now;
        return tcgetattr(slave_, &now) == 0 ? now.c_iflag : 0;
    }
    tcflag_t InitialInputModes() const { return initial_.c_iflag; }
    void Type(const char* keys) { ASSERT_EQ(write(master_, keys, strlen(keys)), (ssize_t)strlen(keys)); }
    void Signal(int sig) { kill(relay_, sig); }
    // The relay's exit code (128 + signal when killed), or -1 while it still runs.
    int WaitExit(int timeoutMs) {
        long long deadline = MonotonicMs() + timeoutMs;
        for (;;) {
            int status = 0;
            if (waitpid(session_, &status, WNOHANG) == session_) {
                session_ = relay_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (MonotonicMs() >= deadline) return -1;
            usleep(5000);
        }
    }
    int Port() const { return port_; }

private:
    int master_ = -1, slave_ = -1, port_ = 0;
    pid_t session_ = -1, relay_ = -1;
    termios initial_ = {};
    const TempFolder* folder_ = nullptr;
    std::string terminal_;
};

constexpr tcflag_t kLineModes = ICANON | ECHO;

class RelayTerminalExitTest : public ::testing::TestWithParam<const char*> {};

// "q", Ctrl-C and Ctrl-\ typed on the terminal: each ends the relay like "q", terminal restored.
TEST_P(RelayTerminalExitTest, SingleKeysWithoutEchoAndTheTerminalPutBack) {
    TempFolder folder;
    TerminalRelay relay;
    ASSERT_TRUE(relay.Start(folder, false));
    ASSERT_TRUE(relay.WaitForOutput("q : quit\nl : list\n")) << relay.Output();
    ASSERT_EQ(relay.InitialLocalModes() & kLineModes, kLineModes);
    EXPECT_EQ(relay.LocalModes() & kLineModes, 0u);
    EXPECT_EQ(relay.LocalModes() & ISIG, ISIG);
    ASSERT_EQ(relay.InitialInputModes() & IXON, (tcflag_t)IXON);
    EXPECT_EQ(relay.InputModes() & IXON, 0u);

    relay.Type("l");  // no Enter
    EXPECT_TRUE(relay.WaitForOutput("list\n0 clients.\n")) << relay.Output();

    relay.Type(GetParam());
    EXPECT_EQ(relay.WaitExit(5000), 0);
    EXPECT_TRUE(relay.WaitForOutput("shutdown...\n", 0));
    EXPECT_EQ(relay.LocalModes(), relay.InitialLocalModes());
    EXPECT_EQ(relay.InputModes(), relay.InitialInputModes());
}

INSTANTIATE_TEST_SUITE_P(WaysOut, RelayTerminalExitTest, ::testing::Values("q", "\x03", "\x1c"));

TEST(RelayTerminalTest, RelayInTheBackgroundKeepsRelayingAndLeavesTheTerminalAlone) {
    TempFolder folder;
    TerminalRelay relay;
    ASSERT_TRUE(relay.Start(folder, true));
    ASSERT_TRUE(relay.WaitForOutput("q : quit\nl : list\n")) << "stopped by its terminal? " << relay.Output();
    EXPECT_EQ(relay.LocalModes(), relay.InitialLocalModes());

    relay.Type("l\n");  // meant for the job in front: the relay's read fails, it does not stop
    usleep(100 * 1000);
    RelayClient game(relay.Port());
    ASSERT_TRUE(game.Connected());
    ASSERT_TRUE(relay.WaitForOutput("client[0] : 127.0.0.1\n"));
    ASSERT_TRUE(game.Send(">I-"));
    EXPECT_EQ(game.Receive(3), ">i0");
    EXPECT_EQ(relay.Output().find(" clients.\n"), std::string::npos);

    relay.Signal(SIGTERM);
    EXPECT_EQ(relay.WaitExit(5000), 0);
    EXPECT_TRUE(relay.WaitForOutput("shutdown...\n", 0));
    EXPECT_EQ(relay.LocalModes(), relay.InitialLocalModes());
}

// Far more console output than the terminal and the relay's queue hold together: two games'
// messages, each one relayed before the next is sent, some 40 bytes of lines each.
constexpr int kStallMessages = 8000;
// Sent once the test has begun to read a console it left unread, taking at most kLateReadBytes
// after each: the console catches up over many messages, its lines coming in all the while.
constexpr int kLateMessages = 2000;
constexpr size_t kLateReadBytes = 1024;
constexpr int kNeverRead = -1;
// The message lengths run through this many values, so that the lines of one message differ
// from those of the messages near it.
constexpr int kStallLengths = 240;

struct ConsoleStall {
    const char* name;
    bool ctrlS;      // Ctrl-S typed in the relay's terminal, which the test goes on reading
    int readFrom;    // the message from which on the test reads the terminal, or kNeverRead
    int quitSignal;  // a console never read: the relay is ended by this signal, or by "q" when 0
};

void PrintTo(const ConsoleStall& stall, std::ostream* out) { *out << stall.name; }

int StallMessages(const ConsoleStall& stall) {
    return stall.readFrom > 0 ? stall.readFrom + kLateMessages : kStallMessages;
}

std::string StallMessage(int i) {
    std::string message = ">m" + std::to_string(100000 + i);
    return message + std::string(i % kStallLengths, '.');
}

// The relay's lines for the messages, in the order it prints them: its receive from slot 0 and
// its sends to slots 0 and 1, each with the message's length.
std::string StallLine(long index) {
    static const char* const kKinds[] = {"0 > recv(", "0 < send(", "1 < send("};
    return kKinds[index % 3] + std::to_string(StallMessage((int)(index / 3)).size()) + ")";
}

// The first of the relay's message lines on the terminal that does not follow the one before it,
// but for the lines a "lines dropped" notice right before it counts; "" when each follows and
// every line is on the terminal or counted. The notices' sum goes to *dropped.
std::string FirstLineOutOfPlace(const std::string& terminal, int messages, long* dropped) {
    std::istringstream lines(terminal);
    std::string line, previous = "(the start)";
    long next = 0;
    *dropped = 0;
    while (std::getline(lines, line)) {
        unsigned long count = 0;
        if (sscanf(line.c_str(), "console : %lu lines dropped", &count) == 1) {
            next += (long)count;
            *dropped += (long)count;
        } else if (line.find(" > recv(") != std::string::npos || line.find(" < send(") != std::string::npos) {
            if (next >= 3L * messages || line != StallLine(next))
                return "\"" + line + "\" after \"" + previous + "\", where line " + std::to_string(next) + " \"" +
                       StallLine(next) + "\" belongs";
            ++next;
        } else {
            continue;
        }
        previous = line;
    }
    if (next != 3L * messages)
        return std::to_string(next) + " lines shown or counted of " + std::to_string(3L * messages);
    return "";
}

class RelayConsoleStallTest : public ::testing::TestWithParam<ConsoleStall> {};

TEST_P(RelayConsoleStallTest, EveryMessageArrivesWhateverTheConsoleTakes) {
    const ConsoleStall& stall = GetParam();
    TempFolder folder;
    TerminalRelay relay;
    ASSERT_TRUE(relay.Start(folder, false, true));
    ASSERT_TRUE(relay.WaitForTerminal("q : quit\nl : list\n")) << relay.ReadTerminal();
    RelayClient first(relay.Port());
    ASSERT_TRUE(relay.WaitForTerminal("client[0] : 127.0.0.1\n"));
    RelayClient second(relay.Port());
    ASSERT_TRUE(relay.WaitForTerminal("client[1] : 127.0.0.1\n"));
    if (stall.ctrlS) relay.Type("\x13");

    const int messages = StallMessages(stall);
    for (int i = 0; i < messages; ++i) {
        const std::string message = StallMessage(i);
        ASSERT_TRUE(first.Send(message));
        ASSERT_EQ(second.Receive(message.size()), message) << "message " << i;
        ASSERT_EQ(first.Receive(message.size()), message) << "message " << i;
        if (stall.readFrom != kNeverRead && i >= stall.readFrom)
            relay.ReadTerminal(stall.readFrom > 0 ? kLateReadBytes : SIZE_MAX);
    }

    if (stall.readFrom == kNeverRead) {
        // A console that takes nothing, as a hung terminal window: the relay still ends, and its
        // port with it, once it has given the console its while.
        if (stall.quitSignal) relay.Signal(stall.quitSignal);
        else relay.Type("q");
        EXPECT_EQ(relay.WaitExit(30000), 0);  // it gives the console 2 s; the rest is for a busy machine
        EXPECT_EQ(relay.InputModes(), relay.InitialInputModes());
        return;
    }
    // Once read, the console says what it could not take, right where the lines went missing,
    // and the relay answers keys. The key waits for the console to catch up: while lines are
    // being dropped, the list's lines would be dropped too.
    long dropped = 0;
    for (long long deadline = MonotonicMs() + 10000;
         FirstLineOutOfPlace(relay.ReadTerminal(), messages, &dropped) != "" && MonotonicMs() < deadline;)
        usleep(5000);
    relay.Type("l");
    EXPECT_TRUE(relay.WaitForTerminal("2 clients.\n"));
    EXPECT_EQ(FirstLineOutOfPlace(relay.ReadTerminal(), messages, &dropped), "");
    if (stall.readFrom > 0) {
        EXPECT_GT(dropped, 0);
    } else {
        // A console read all along drops lines only while a busy machine holds the relay's writer
        // back, and takes most of them; one that Ctrl-S stopped takes no more than the relay's
        // queue holds, some 4,800 of the 24,000 lines.
        EXPECT_LT(dropped, 3L * messages - dropped) << dropped << " of " << 3L * messages << " lines dropped";
    }
    relay.Type("q");
    EXPECT_EQ(relay.WaitExit(5000), 0);
    EXPECT_TRUE(relay.WaitForTerminal("shutdown...\n", 1, 0));
    EXPECT_EQ(relay.InputModes(), relay.InitialInputModes());
}

INSTANTIATE_TEST_SUITE_P(Consoles, RelayConsoleStallTest,
                         ::testing::Values(ConsoleStall{"CtrlSTyped", true, 0, 0},
                                           ConsoleStall{"ReadLate", false, kStallMessages, 0},
                                           ConsoleStall{"NeverReadQuitKey", false, kNeverRead, 0},
                                           ConsoleStall{"NeverReadSigterm", false, kNeverRead, SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
