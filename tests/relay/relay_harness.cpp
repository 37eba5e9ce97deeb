// Processes are started with posix_spawn into their own folder; output goes to a file, so a
// relay that prints thousands of lines never blocks on a pipe nobody reads.
#include "relay_harness.h"

#include "process_keeper.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ftw.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

// Spawn copies this list, minus any lock-namespace entry, as the relay's environment.
extern char** environ;

namespace {

// With FTW_DEPTH, nftw calls this for a folder's entries before the folder itself, so remove()
// always meets an empty folder.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

}  // namespace

// The monotonic clock is not moved by changes to the wall clock, so the deadlines below keep their
// length. Example: 2 s and 500000000 ns give 2500.
long long MonotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// mkdtemp rewrites the six X's in place, so it needs a writable, zero-terminated copy of the
// pattern. If it fails, path_ stays empty and the destructor removes nothing.
TempFolder::TempFolder() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/relay-test-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    if (mkdtemp(buf.data())) path_ = buf.data();
}

TempFolder::~TempFolder() {
    // FTW_PHYS removes symbolic links themselves instead of following them. 16 is the most
    // descriptors nftw may hold open at once.
    if (!path_.empty()) nftw(path_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void TempFolder::WriteFile(const std::string& name, const std::string& content) const {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete when the call returns. Any earlier content is replaced.
    std::ofstream(path_ + "/" + name, std::ios::binary) << content;
}

// A missing file reads as an empty string.
std::string TempFolder::ReadFile(const std::string& name) const {
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* VashteloPath() { return VASHTELO_PATH; }

// Binding to port 0 lets the kernel choose a free port. The socket is then closed so the relay can
// bind that port. Returns 0 if bind or getsockname fails.
int FreeTcpPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, (sockaddr*)&addr, sizeof addr) == 0 && getsockname(fd, (sockaddr*)&addr, &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

// The atomic counter keeps names distinct across threads, and the pid keeps them distinct across
// test processes.
std::string UniqueLockNamespace() {
    static std::atomic<int> counter{0};
    return "relay-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// Killing and then reaping leaves neither a running relay nor a zombie behind after a failed
// assertion.
RelayProcess::~RelayProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (input_ >= 0) close(input_);
}

bool RelayProcess::Spawn(const std::string& folder, const std::string& lockNamespace,
                         const std::string& outputFile) {
    // The destructor ends the relay on a failed assertion; the keeper on a crash or a cut.
    KeepStartedProcesses();
    // O_CLOEXEC keeps both pipe ends out of the relay. The dup2 onto stdin gives it a copy without
    // that flag, so the relay sees end of file once input_ is closed.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    outputPath_ = folder + "/" + outputFile;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    // STDOUT is opened before it is duplicated onto STDERR, so both streams go to one file.
    // O_TRUNC drops any earlier run's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The relay starts inside the folder, so it reads that folder's ap.ini.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    std::string nsEntry = "ZAUMOLTA_LOCK_NS=" + lockNamespace;
    std::vector<char*> env;
    // 17 is the length of "ZAUMOLTA_LOCK_NS=". Dropping any inherited entry leaves exactly one
    // namespace entry.
    for (char** e = environ; *e; ++e)
        if (strncmp(*e, "ZAUMOLTA_LOCK_NS=", 17) != 0) env.push_back(*e);
    env.push_back(nsEntry.data());
    env.push_back(nullptr);

    char* argv[] = {(char*)VASHTELO_PATH, nullptr};
    int rc = posix_spawn(&pid_, VASHTELO_PATH, &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The read end now belongs to the child, so the parent closes it whether or not the spawn
    // worked.
    close(pipeFds[0]);
    if (rc != 0) {
        pid_ = -1;
        close(pipeFds[1]);
        return false;
    }
    input_ = pipeFds[1];
    return true;
}

// The chosen port can be taken between FreeTcpPort and the relay's bind, so there are up to five
// attempts. Each attempt waits up to 10 s for the menu lines; a bind error, or silence until the
// deadline, kills the relay and tries a new port. A failed spawn ends at once.
bool RelayProcess::StartListening(const std::string& folder, const std::string& lockNamespace) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreeTcpPort();
        // ap.ini is rewritten on each attempt with that attempt's port.
        std::ofstream(folder + "/ap.ini") << "[NET]\nHostPort= " << port_ << "\n";
        if (!Spawn(folder, lockNamespace)) return false;
        long long deadline = MonotonicMs() + 10000;
        while (MonotonicMs() < deadline) {
            std::string out = Output();
            if (out.find("q : quit\nl : list\n") != std::string::npos) return true;
            if (out.find(" : bind\n") != std::string::npos) break;
            usleep(5000);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        close(input_);
        input_ = -1;
    }
    return false;
}

std::string RelayProcess::Output() const {
    std::ifstream in(outputPath_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int RelayProcess::CountInOutput(const std::string& text) const {
    std::string out = Output();
    int count = 0;
    // The search resumes after each match, so matches never overlap. Example: "aa" is counted
    // twice in "aaaa".
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + text.size())) ++count;
    return count;
}

bool RelayProcess::WaitForOutput(const std::string& text, int count, int timeoutMs) const {
    long long deadline = MonotonicMs() + timeoutMs;
    for (;;) {
        // The count is checked before the deadline, so a zero timeout still checks once.
        if (CountInOutput(text) >= count) return true;
        if (MonotonicMs() >= deadline) return false;
        usleep(5000);
    }
}

void RelayProcess::Type(const std::string& keys) {
    if (input_ >= 0 && write(input_, keys.data(), keys.size()) < 0) {
        // the relay has gone; the test notices through its output or exit code
    }
}

void RelayProcess::CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
}

void RelayProcess::Signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
}

// Returns the exit code, 128 plus the signal if the relay was killed, or -1 on timeout or when no
// process runs. Clearing pid_ keeps the destructor from killing a reaped pid.
int RelayProcess::WaitExit(int timeoutMs) {
    if (pid_ <= 0) return -1;
    long long deadline = MonotonicMs() + timeoutMs;
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            return 128 + WTERMSIG(status);
        }
        if (MonotonicMs() >= deadline) return -1;
        usleep(5000);
    }
}

RelayClient::RelayClient(int port, int receiveBuffer) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // SO_RCVBUF is set before connect so that the connection is set up with it. TCP_NODELAY sends
    // small messages at once instead of holding them back.
    if (receiveBuffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons((unsigned short)port);
    if (connect(fd, (sockaddr*)&addr, sizeof addr) != 0) {
        close(fd);
        return;
    }
    fd_ = fd;
}

RelayClient::~RelayClient() { Close(); }

void RelayClient::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

bool RelayClient::Send(const std::string& bytes) { return Send(bytes.data(), bytes.size()); }

bool RelayClient::Send(const void* data, size_t n) {
    const char* p = (const char*)data;
    while (n > 0) {
        // With MSG_NOSIGNAL, a closed peer gives an error instead of SIGPIPE. The loop resends
        // whatever a partial send left.
        ssize_t r = send(fd_, p, n, MSG_NOSIGNAL);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= (size_t)r;
    }
    return true;
}

// Stops at n bytes, at the deadline, or when the peer closes, and returns what arrived; callers
// compare it whole.
std::string RelayClient::Receive(size_t n, int timeoutMs) {
    std::string got;
    long long deadline = MonotonicMs() + timeoutMs;
    char buf[4096];
    while (got.size() < n) {
        long long left = deadline - MonotonicMs();
        if (left <= 0) break;
        pollfd p = {fd_, POLLIN, 0};
        if (poll(&p, 1, (int)left) <= 0) continue;
        // Capping each read at the bytes still wanted leaves later data for the next Receive.
        size_t want = n - got.size() < sizeof buf ? n - got.size() : sizeof buf;
        ssize_t r = recv(fd_, buf, want, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got.append(buf, (size_t)r);
    }
    return got;
}

std::string RelayClient::ReceiveUntilQuiet(int quietMs) {
    std::string got;
    char buf[4096];
    for (;;) {
        pollfd p = {fd_, POLLIN, 0};
        // Ends once nothing arrives for quietMs, or when the peer closes.
        if (poll(&p, 1, quietMs) <= 0) return got;
        ssize_t r = recv(fd_, buf, sizeof buf, 0);
        if (r <= 0) return got;
        got.append(buf, (size_t)r);
    }
}

bool RelayClient::WaitClosed(int timeoutMs) {
    long long deadline = MonotonicMs() + timeoutMs;
    char buf[4096];
    for (;;) {
        long long left = deadline - MonotonicMs();
        if (left <= 0) return false;
        pollfd p = {fd_, POLLIN, 0};
        if (poll(&p, 1, (int)left) <= 0) continue;
        ssize_t r = recv(fd_, buf, sizeof buf, 0);
        // Data that arrives first is read and discarded. An orderly close (0) or a real error such
        // as a reset counts as closed; EINTR and EAGAIN keep waiting.
        if (r == 0 || (r < 0 && errno != EINTR && errno != EAGAIN)) return true;
    }
}
