// Starting the relay as a hosting game does: a real Vashtelo in a private folder with its own
// port and lock namespace, with no desktop, so it runs detached. It must listen, outlive the
// process that started it in a session of its own and with none of its descriptors, stay single,
// and end on SIGTERM by the id it was started with. On a desktop, the options a terminal is given.
// Whatever a test here started ends with the test, however the test ends.
#include "process_keeper.h"
#include "relay_harness.h"
#include "test_folder.h"

#include "sys_process.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A backstop for a relay that makes no progress at all; a busy machine starts and ends it slowly.
constexpr int kRelayStuckMs = 60000;

bool Alive(int pid) { return pid > 0 && kill(pid, 0) == 0; }

// A process that is not ours is reaped by the system, so it is gone once kill finds nothing.
bool WaitGone(int pid, int timeoutMs) {
    for (long long end = MonotonicMs() + timeoutMs; MonotonicMs() < end; usleep(20000)) {
        if (!Alive(pid)) return true;
    }
    return !Alive(pid);
}

bool ConnectsWithin(int port, int timeoutMs) {
    for (long long end = MonotonicMs() + timeoutMs; MonotonicMs() < end; usleep(50000)) {
        RelayClient client(port);
        if (client.Connected()) return true;
    }
    return false;
}

// Whether any descriptor of the process is open on the file.
bool HoldsFile(int pid, const std::string& file) {
    char real[PATH_MAX];
    if (!realpath(file.c_str(), real)) return false;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = opendir(fds.c_str());
    if (!dir) return false;
    bool held = false;
    while (dirent* entry = readdir(dir)) {
        char target[PATH_MAX];
        const ssize_t n = readlink((fds + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        target[n] = '\0';
        held = held || strcmp(target, real) == 0;
    }
    closedir(dir);
    return held;
}

int ParentOf(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    char state = 0;
    int parent = -1;
    if (sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) return -1;
    return parent;
}

class RelayStartTest : public ::testing::Test {
protected:
    CTestFolder folder;
    // After the folder: the relays end before their folder goes.
    CStartedProcessGuard started;
    int port = 0;

    void SetUp() override {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("ZAUMOLTA_LOCK_NS", UniqueLockNamespace().c_str(), 1);
        ASSERT_EQ(symlink(VashteloPath(), "Vashtelo"), 0);
        port = FreeTcpPort();
        WriteWholeFile("ap.ini", "[NET]\r\nHostPort=" + std::to_string(port) + "\r\n");
    }
};

TEST_F(RelayStartTest, RelayListensOutlivesItsStarterStaysSingleAndEndsOnSigterm) {
    // The starter is a process of its own that ends at once, as a game that quits. It holds a
    // file open as the game holds its one-copy lock and its log: below the descriptors the
    // start makes for itself, and far above them.
    WriteWholeFile("held", "");
    int ids[2];
    ASSERT_EQ(pipe(ids), 0);
    const pid_t starter = fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        const int held = open("held", O_RDONLY);
        if (held < 0 || dup2(held, 900) != 900) _exit(1);
        const int pid = SysStartProgram("./Vashtelo");
        (void)!write(ids[1], &pid, sizeof pid);
        _exit(0);
    }
    close(ids[1]);
    int relay = 0;
    ASSERT_EQ(read(ids[0], &relay, sizeof relay), (ssize_t)sizeof relay);
    close(ids[0]);
    int status = 0;
    ASSERT_EQ(waitpid(starter, &status, 0), starter);
    ASSERT_GT(relay, 0);

    EXPECT_TRUE(ConnectsWithin(port, kRelayStuckMs));
    EXPECT_TRUE(Alive(relay));
    EXPECT_NE(ParentOf(relay), getpid());
    EXPECT_NE(ParentOf(relay), (int)starter);
    EXPECT_NE(getsid(relay), getsid(0));
    EXPECT_FALSE(HoldsFile(relay, "held"));

    // A second host's start: that copy finds the mark and ends; the first one keeps serving.
    const int second = SysStartProgram("./Vashtelo");
    ASSERT_GT(second, 0);
    EXPECT_NE(second, relay);
    EXPECT_TRUE(WaitGone(second, kRelayStuckMs));
    EXPECT_TRUE(Alive(relay));
    EXPECT_TRUE(ConnectsWithin(port, 1000));

    ASSERT_EQ(kill(relay, SIGTERM), 0);
    EXPECT_TRUE(WaitGone(relay, kRelayStuckMs));
    if (Alive(relay)) kill(relay, SIGKILL);
}

// On a desktop the program runs in x-terminal-emulator, a link to the terminal the system chose.
// "-iconic" goes only to the terminals that know it, by the name of the program the link
// resolves to: lxterminal, whose name holds "xterm", prints its usage for it and starts nothing.
// Each stand-in terminal writes down the arguments it got. A detached start passes the terminal
// by, on a desktop too.
TEST_F(RelayStartTest, TerminalGetsIconicOnlyByItsOwnNameAndDetachedStartsNeedNone) {
    const struct {
        const char* name;
        bool iconic;
    } terminals[] = {{"xterm", true}, {"urxvt", true}, {"lxterminal", false}, {"mate-terminal", false}};
    char real[PATH_MAX];
    ASSERT_NE(realpath("Vashtelo", real), nullptr);
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (folder.File("bin") + ":" + path).c_str(), 1);
    setenv("DISPLAY", ":97", 1);
    ASSERT_EQ(mkdir("bin", 0755), 0);
    for (const auto& t : terminals) {
        SCOPED_TRACE(t.name);
        const std::string terminal = std::string("bin/") + t.name;
        WriteWholeFile(terminal, "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.tmp\nmv args.tmp args\n");
        ASSERT_EQ(chmod(terminal.c_str(), 0755), 0);
        unlink("bin/x-terminal-emulator");
        ASSERT_EQ(symlink(t.name, "bin/x-terminal-emulator"), 0);
        unlink("args");
        std::string name;
        EXPECT_GT(SysStartProgram("./Vashtelo", &name), 0);
        EXPECT_EQ(name, t.name);
        for (long long end = MonotonicMs() + kRelayStuckMs; access("args", F_OK) != 0 && MonotonicMs() < end;)
            usleep(10000);
        EXPECT_EQ(ReadWholeFile("args"), std::string(t.iconic ? "-iconic\n" : "") + "-e\n" + real + "\n");
    }
    unlink("args");
    const int relay = SysStartProgramDetached("./Vashtelo");
    ASSERT_GT(relay, 0);
    EXPECT_TRUE(ConnectsWithin(port, kRelayStuckMs));
    EXPECT_NE(access("args", F_OK), 0);
    ASSERT_EQ(kill(relay, SIGTERM), 0);
    EXPECT_TRUE(WaitGone(relay, kRelayStuckMs));
    unsetenv("DISPLAY");
    setenv("PATH", path.c_str(), 1);
}

TEST_F(RelayStartTest, MissingOrUnrunnableProgramGivesNoProcess) {
    EXPECT_EQ(SysStartProgram("./NoSuchRelay"), 0);
    WriteWholeFile("NotAProgram", "plain text");
    EXPECT_EQ(SysStartProgram("./NotAProgram"), 0);  // not executable
    WriteWholeFile("Broken", "#!/no/such/interpreter\n");
    chmod("Broken", 0755);
    EXPECT_EQ(SysStartProgram("./Broken"), 0);  // executable, but its exec fails
    EXPECT_EQ(SysStartProgram(nullptr), 0);
    EXPECT_EQ(SysStartProgramDetached("./NoSuchRelay"), 0);
}

// Set in the copy of the test below: how it ends, and the file where it tells its relay's id and
// port and its folder.
constexpr const char* kEndingVariable = "ZAUMOLTA_RELAY_START_TEST_ENDING";
constexpr const char* kReportVariable = "ZAUMOLTA_RELAY_START_TEST_REPORT";

bool GoneWithin(int relay, int timeoutMs) {
    bool running = true;
    for (long long end = MonotonicMs() + timeoutMs; running && MonotonicMs() < end; usleep(20000))
        running = SysProgramRunning(relay);
    return !running;
}

// The copy's part: it starts a detached relay and, once it listens, ends as it is told. Told to end
// normally, it runs twice in one process: the first run passes with its relay listening, and the
// second, as any later test of the same program, must find that relay gone.
void EndWhileTheRelayListens(const char* ending, const char* report, const CTestFolder& folder, int port) {
    static int runs = 0;
    if (strcmp(ending, "normal") == 0 && ++runs == 2) {
        int relay = 0;
        ASSERT_EQ(sscanf(ReadWholeFile(report).c_str(), "%d", &relay), 1);
        EXPECT_TRUE(GoneWithin(relay, kRelayStuckMs)) << "relay " << relay << " outlived the test that started it";
        return;
    }
    const int relay = SysStartProgramDetached("./Vashtelo");
    ASSERT_GT(relay, 0);
    ASSERT_TRUE(ConnectsWithin(port, kRelayStuckMs));
    const std::string part = std::string(report) + ".part";
    WriteWholeFile(part, std::to_string(relay) + " " + std::to_string(port) + " " + folder.Path() + "\n");
    ASSERT_EQ(rename(part.c_str(), report), 0);
    if (strcmp(ending, "crash") == 0) {
        prctl(PR_SET_DUMPABLE, 0);  // no core file of it
        abort();
    }
    if (strcmp(ending, "normal") == 0) return;
    if (strcmp(ending, "cut") == 0 || strcmp(ending, "group_cut") == 0)
        for (;;) pause();
    FAIL() << "on purpose, while the relay listens";
}

std::string HowItEnded(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
    return "?";
}

// This test runs a copy of itself in a process of its own, which ends while its detached relay
// listens: by a failed assertion, a crash, a kill of its process as ctest's time-out kills, or a
// kill of its whole process group as CI cuts a step and as timeout and Ctrl+C end a run. The relay
// ends with it, and the port is free. A copy that passes has ended its relay before its next test.
TEST_F(RelayStartTest, RelayEndsWithTheTestThatStartedItHoweverTheTestEnds) {
    if (const char* ending = getenv(kEndingVariable)) {
        EndWhileTheRelayListens(ending, getenv(kReportVariable), folder, port);
        return;
    }
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    const ::testing::TestInfo* me = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + me->test_suite_name() + "." + me->name();
    std::string twice = "--gtest_repeat=2";
    const struct {
        const char* ending;
        std::string ended;
    } endings[] = {{"assertion", "exit 1"},
                   {"crash", HowItEnded(SIGABRT)},
                   {"cut", HowItEnded(SIGKILL)},
                   {"group_cut", HowItEnded(SIGKILL)},
                   {"normal", "exit 0"}};
    for (const auto& e : endings) {
        SCOPED_TRACE(e.ending);
        const std::string report = folder.File(std::string(e.ending) + ".report");
        const std::string output = folder.File(std::string(e.ending) + ".out");
        std::string endingEntry = std::string(kEndingVariable) + "=" + e.ending;
        std::string reportEntry = std::string(kReportVariable) + "=" + report;
        std::vector<char*> env;
        for (char** entry = environ; *entry; ++entry) env.push_back(*entry);
        env.push_back(endingEntry.data());
        env.push_back(reportEntry.data());
        env.push_back(nullptr);
        const bool normal = strcmp(e.ending, "normal") == 0;
        const bool group = strcmp(e.ending, "group_cut") == 0;
        char* argv[] = {self, filter.data(), normal ? twice.data() : nullptr, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        // A group of its own, as timeout gives what it runs: the kill of the group spares this test.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        if (group) {
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
            posix_spawnattr_setpgroup(&attributes, 0);
        }
        pid_t test = 0;
        const int spawned = posix_spawn(&test, self, &actions, &attributes, argv, env.data());
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(spawned, 0);

        int status = 0;
        pid_t ended = 0;
        const long long deadline = MonotonicMs() + kRelayStuckMs;
        while (!ended && access(report.c_str(), F_OK) != 0 && MonotonicMs() < deadline) {
            usleep(10000);
            ended = waitpid(test, &status, WNOHANG);
        }
        if (!ended && strcmp(e.ending, "cut") == 0) kill(test, SIGKILL);
        if (!ended && group) kill(-test, SIGKILL);
        if (!ended) ended = waitpid(test, &status, 0);
        ASSERT_EQ(ended, test);
        EXPECT_EQ(HowItEnded(status), e.ended) << ReadWholeFile(output);
        int relay = 0, relayPort = 0;
        char relayFolder[PATH_MAX] = "";
        ASSERT_EQ(sscanf(ReadWholeFile(report).c_str(), "%d %d %4095s", &relay, &relayPort, relayFolder), 3)
            << ReadWholeFile(output);
        // A relay that has ended holds no port; the port itself is free for any other test to
        // take at once, so whether it answers says nothing of this relay.
        const bool gone = GoneWithin(relay, kRelayStuckMs);
        EXPECT_TRUE(gone) << "relay " << relay << " outlived its test";
        if (!gone) kill(relay, SIGKILL);
        // A test that did not end its own way left its folder.
        std::error_code error;
        if (strncmp(relayFolder, "/tmp/zaumolta-test-", 19) == 0) std::filesystem::remove_all(relayFolder, error);
    }
}

}  // namespace
