// The mark is an environment entry of a name no other process uses, so it survives every exec
// and fork below the test and needs nothing from the programs started. It is read back from
// /proc/<pid>/environ, which holds the environment a program was started with: this process's
// own entry, set after its start, is not among its own, nor among its keeper's.
//
// The keeper is a fork of a test process that may run threads, so after the fork it makes only
// system calls. It watches the test through a pidfd rather than a pipe: a child the test forked
// without exec would hold a pipe's end open past the test.
#include "process_keeper.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// "\0NAME=1\0": a whole entry, whether first in the file or not (the reader puts a NUL before
// the file's first byte).
constexpr size_t kNeedleMax = 96;
char g_needle[kNeedleMax];
size_t g_needleLength = 0;

// Generous: only a process that cannot be killed at all makes the wait run out.
constexpr long long kEndLimitMs = 60000;
// Scans in a row that must find nothing: a marked program may just be starting another one.
constexpr int kQuietScans = 3;

long long NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

void SleepMs(long ms) {
    timespec t = {ms / 1000, (ms % 1000) * 1000000};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

bool HoldsMark(int proc, const char* pid) {
    char path[32];
    size_t n = 0;
    while (pid[n] && n < 20) {
        path[n] = pid[n];
        ++n;
    }
    memcpy(path + n, "/environ", 9);
    const int fd = openat(proc, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[4096 + kNeedleMax];
    size_t have = 1;
    buffer[0] = '\0';
    bool found = false;
    for (;;) {
        const ssize_t r = read(fd, buffer + have, 4096);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        have += (size_t)r;
        if (memmem(buffer, have, g_needle, g_needleLength)) {
            found = true;
            break;
        }
        const size_t keep = have < g_needleLength ? have : g_needleLength - 1;
        memmove(buffer, buffer + have - keep, keep);
        have = keep;
    }
    close(fd);
    return found;
}

// Sends SIGKILL to every marked process but `spare`; how many it found. A process that has
// ended shows an empty environment, so an unreaped one is not found again.
int KillMarked(pid_t spare) {
    const int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return 0;
    alignas(8) char entries[16384];
    int found = 0;
    for (;;) {
        const ssize_t n = getdents64(proc, entries, sizeof entries);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const dirent64* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            pid_t pid = 0;
            const char* c = entry->d_name;
            for (; *c >= '0' && *c <= '9' && pid < 100000000; ++c) pid = pid * 10 + (*c - '0');
            if (*c != '\0' || pid <= 0 || pid == spare || !HoldsMark(proc, entry->d_name)) continue;
            kill(pid, SIGKILL);
            ++found;
        }
    }
    close(proc);
    return found;
}

void EndMarked(pid_t spare) {
    const long long end = NowMs() + kEndLimitMs;
    for (int quiet = 0; quiet < kQuietScans && NowMs() < end; SleepMs(5)) quiet = KillMarked(spare) > 0 ? 0 : quiet + 1;
}

// Waits for the test to end, however it ends, then ends what it left.
[[noreturn]] void RunKeeper(pid_t test, int readyFd) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    prctl(PR_SET_NAME, "test keeper");
    int watch = (int)syscall(SYS_pidfd_open, test, 0);
    const char ready = 1;
    if (write(readyFd, &ready, 1) != 1) _exit(1);
    // Nothing of the test stays open here: its output pipe would keep ctest waiting, and a
    // listening socket or a terminal would outlive it. Nor does the keeper stay in the test's
    // folder, where a test looks for the processes it started.
    if (chdir("/") != 0) _exit(1);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0)
        for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
    if (watch >= 0 && watch != 3) watch = dup2(watch, 3);
    syscall(SYS_close_range, watch >= 0 ? 4u : 3u, ~0u, 0u);
    if (watch >= 0) {
        pollfd p = {watch, POLLIN, 0};
        while (poll(&p, 1, -1) < 0 && errno == EINTR) {
        }
    } else {
        while (kill(test, 0) == 0) SleepMs(50);
    }
    EndMarked(getpid());
    _exit(0);
}

bool StartKeeper() {
    const pid_t test = getpid();
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return false;
    // Twice forked, in a session of its own: neither a kill of the test's process group nor
    // one of its tree of children reaches the keeper.
    const pid_t middle = fork();
    if (middle == 0) {
        close(ready[0]);
        setsid();
        const pid_t keeper = fork();
        if (keeper == 0) RunKeeper(test, ready[1]);
        _exit(keeper > 0 ? 0 : 1);
    }
    close(ready[1]);
    char started = 0;
    if (middle > 0) {
        while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
        }
        while (read(ready[0], &started, 1) < 0 && errno == EINTR) {
        }
    }
    close(ready[0]);
    return started == 1;
}

}  // namespace

bool KeepStartedProcesses() {
    static std::mutex lock;
    static int kept = 0;  // 1 with a keeper, -1 marked without one
    std::lock_guard<std::mutex> hold(lock);
    if (kept != 0) return kept > 0;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::string name = "ZAUMOLTA_TEST_MARK_" + std::to_string(getpid()) + "_" + std::to_string(now.tv_sec) +
                             "_" + std::to_string(now.tv_nsec);
    setenv(name.c_str(), "1", 1);
    const std::string needle = std::string(1, '\0') + name + "=1" + std::string(1, '\0');
    memcpy(g_needle, needle.data(), needle.size());
    g_needleLength = needle.size();
    kept = StartKeeper() ? 1 : -1;
    return kept > 0;
}

void EndStartedProcesses() {
    if (g_needleLength > 0) EndMarked(getpid());
}
