// The real program on a real X server (Xvfb) whose display goes away under it: the server ended,
// as a logout does, or the game's window destroyed by another program. At the title and in an
// offline battle, the game ends by itself, not by a signal, with a failure status and the reason
// in its log, frees nothing on the way out and leaves the player's record as it was.
#include "test_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Backstops for a process that makes no progress at all: a busy machine only makes the waits
// longer, and each ends as soon as what it waits for has happened.
constexpr int kProcessStuckMs = 120000;

bool OnPath(const char* program) {
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string file = dirs.substr(start, end - start) + "/" + program;
        if (access(file.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// The exit code, 128 + the signal when killed by one, or -1 while it still runs.
int Reap(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int WaitExit(pid_t pid, int timeoutMs) {
    int code = -1;
    WaitFor([&] { return (code = Reap(pid)) >= 0; }, timeoutMs);
    return code;
}

void Stop(pid_t pid) {
    if (pid <= 0 || Reap(pid) >= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// An Xvfb on a display number no other server uses, ended with the object.
class XServer {
public:
    ~XServer() { Stop(m_pid); }
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1024x768x24"};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv = Pointers(args);
        int rc = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c;
        while (rc == 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (rc != 0 || number.empty()) return false;
        m_display = ":" + number;
        return true;
    }
    const std::string& Display() const { return m_display; }
    void End() { kill(m_pid, SIGTERM); }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// The game in a folder of its own: the program copied, so its "debug.txt" is this test's, the
// assets linked and the player's record copied.
class DesktopGame {
public:
    explicit DesktopGame(const CTestFolder& folder) : m_folder(folder) {
        const std::filesystem::path game = std::filesystem::path(ZAUMOLTA_PATH).parent_path();
        for (const auto& entry : std::filesystem::directory_iterator(game)) {
            const std::string name = entry.path().filename();
            if (name == "data")
                std::filesystem::copy(entry.path(), folder.File(name), std::filesystem::copy_options::recursive);
            else if (entry.is_directory())
                std::filesystem::create_directory_symlink(entry.path(), folder.File(name));
        }
        std::filesystem::copy_file(ZAUMOLTA_PATH, folder.File("zaumolta"));
    }
    ~DesktopGame() { Stop(m_pid); }

    bool Start(const std::string& display) {
        m_display = display;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0 && v.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
                v.rfind("SDL_AUDIODRIVER=", 0) != 0 && v.rfind("ZAUMOLTA_LOCK_NS=", 0) != 0)
                env.push_back(v);
        }
        env.push_back("DISPLAY=" + display);
        env.push_back("SDL_VIDEODRIVER=x11");
        env.push_back("SDL_AUDIODRIVER=dummy");
        env.push_back("ZAUMOLTA_LOCK_NS=display-test-" + std::to_string(getpid()));
        std::vector<std::string> args = {m_folder.File("zaumolta"), "-win", "-dbf"};
        std::vector<char*> argv = Pointers(args), envp = Pointers(env);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_folder.File("stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0;
    }

    std::string Log() const { return ReadWholeFile(m_folder.File("debug.txt")); }
    bool WaitForLog(const std::string& text) const {
        return WaitFor([&] { return Log().find(text) != std::string::npos || Reap(m_pid) >= 0; }, kProcessStuckMs) &&
               Log().find(text) != std::string::npos;
    }
    std::string Record() const { return ReadWholeFile(m_folder.File("data/dt.ini")); }
    int WaitExit(int timeoutMs) { return ::WaitExit(m_pid, timeoutMs); }

    // An xdotool command on the game's display; 1 when it succeeded.
    bool Xdotool(std::vector<std::string> args) const {
        args.insert(args.begin(), "xdotool");
        std::vector<std::string> env = {"DISPLAY=" + m_display, "PATH=" + std::string(getenv("PATH") ? getenv("PATH") : "")};
        std::vector<char*> argv = Pointers(args), envp = Pointers(env);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_folder.File("window.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        int rc = posix_spawnp(&pid, "xdotool", &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return false;
        int code = ::WaitExit(pid, kProcessStuckMs);
        Stop(pid);
        return code == 0;
    }
    // The game's window once shown, given the keyboard.
    std::string FocusWindow() const {
        if (!Xdotool({"search", "--sync", "--onlyvisible", "--name", "ZAU_MOLTA"})) return "";
        std::string id = ReadWholeFile(m_folder.File("window.txt"));
        id = id.substr(0, id.find('\n'));
        return !id.empty() && Xdotool({"windowfocus", "--sync", id}) ? id : "";
    }
    // Taps the confirm keys until `done` holds. A tap lasts until it holds or for a second: a
    // key let go within the frame it went down in would not be seen. The three confirm keys take
    // turns, so a key still down when the next scene starts never keeps that scene's from firing.
    bool ConfirmUntil(const std::function<bool()>& done) {
        static const char* const kConfirmKeys[] = {"Return", "space", "f"};
        for (int waited = 0; !done(); waited += 1300) {
            if (waited > kProcessStuckMs || Reap(m_pid) >= 0) return false;
            const char* key = kConfirmKeys[m_taps++ % 3];
            if (!Xdotool({"keydown", key})) return false;
            WaitFor(done, 1000);
            if (!Xdotool({"keyup", key})) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        return true;
    }

private:
    const CTestFolder& m_folder;
    pid_t m_pid = -1;
    std::string m_display;
    int m_taps = 0;
};

enum class Place { kTitle, kBattle };
enum class Loss { kServerEnded, kWindowDestroyed };

struct DisplayLoss {
    const char* name;
    Place place;
    Loss loss;
};

void PrintTo(const DisplayLoss& loss, std::ostream* out) { *out << loss.name; }

class ZaumoltaDisplayLossTest : public ::testing::TestWithParam<DisplayLoss> {};

TEST_P(ZaumoltaDisplayLossTest, GameEndsByItselfWithTheReasonLogged) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) {
        // scripts/run_tests.sh installs both: in CI their absence is a fault, not a reason to skip.
        if (getenv("CI")) FAIL() << "Xvfb and xdotool are needed (packages xvfb, xdotool)";
        GTEST_SKIP() << "needs Xvfb and xdotool (packages xvfb, xdotool)";
    }
    CTestFolder folder;
    DesktopGame game(folder);
    const std::string record = game.Record();
    XServer server;
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(game.Start(server.Display()));
    ASSERT_TRUE(game.WaitForLog("load(bmp\\titol02.png)")) << "no title: " << game.Log();  // the title's intro
    const std::string window = game.FocusWindow();
    ASSERT_NE(window, "");

    if (GetParam().place == Place::kBattle) {
        // Through the title's intro, its menu ("VS CPU SINGLE", the first item) and the robot
        // select, each done once the next has shown itself: the menu's picture, the loading
        // screen before the robot select and the one before the battle. The battle's frames run
        // once the stage's tune has loaded.
        const auto logHas = [&](const char* text, int times) { return CountOf(game.Log(), text) >= times; };
        ASSERT_TRUE(game.ConfirmUntil([&] { return logHas("load(bmp\\titol03", 1); })) << game.Log();
        ASSERT_TRUE(game.ConfirmUntil([&] { return logHas("load(bmp\\load0", 1); })) << game.Log();
        ASSERT_TRUE(game.ConfirmUntil([&] { return logHas("load(bmp\\load0", 2); })) << game.Log();
        ASSERT_TRUE(game.WaitForLog("load(..\\midi\\")) << "no battle: " << game.Log();
    }

    if (GetParam().loss == Loss::kServerEnded)
        server.End();
    else
        ASSERT_TRUE(game.Xdotool({"windowclose", window}));

    EXPECT_EQ(game.WaitExit(kProcessStuckMs), 1) << ReadWholeFile(folder.File("stderr.txt"));
    const std::string log = game.Log();
    EXPECT_NE(log.find(GetParam().loss == Loss::kServerEnded
                           ? "display lost: the connection to the X server was lost; the game ends at once\n"
                           : "display lost: the window was destroyed by another program; the game ends at once\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("FreeDirectSound"), std::string::npos) << "a teardown beside the running threads";
    EXPECT_EQ(game.Record(), record);
}

INSTANTIATE_TEST_SUITE_P(
    Losses, ZaumoltaDisplayLossTest,
    ::testing::Values(DisplayLoss{"ServerEndedAtTheTitle", Place::kTitle, Loss::kServerEnded},
                      DisplayLoss{"WindowDestroyedAtTheTitle", Place::kTitle, Loss::kWindowDestroyed},
                      DisplayLoss{"ServerEndedInABattle", Place::kBattle, Loss::kServerEnded},
                      DisplayLoss{"WindowDestroyedInABattle", Place::kBattle, Loss::kWindowDestroyed}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
