// Console keys and ending signals through one poll, so "q", a signal and a failure all leave
// through the same exit path in main, with the terminal restored. Console lines go out through
// a thread of their own, so a console that stops reading holds up nothing else.
#include "console.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// How often a relay that is not its terminal's foreground job looks whether it has become it:
// `fg` of a running job sends no signal.
constexpr int kForegroundCheckMs = 500;

int g_signalFd = -1;
int g_inputEnded = 0;
// The terminal refused a read (the relay runs in the background): keys wait for the front.
int g_inputPaused = 0;
int g_terminalSaved = 0;
termios g_savedTerminal;
termios g_rawTerminal;

int OwnsTerminal() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

// 1 while the terminal holds exactly the mode the relay set, so nobody else changed it since.
int HoldsRawMode() {
    termios now;
    if (tcgetattr(STDIN_FILENO, &now) != 0) return 0;
    return now.c_iflag == g_rawTerminal.c_iflag && now.c_oflag == g_rawTerminal.c_oflag &&
           now.c_cflag == g_rawTerminal.c_cflag && now.c_lflag == g_rawTerminal.c_lflag &&
           now.c_cc[VMIN] == g_rawTerminal.c_cc[VMIN] && now.c_cc[VTIME] == g_rawTerminal.c_cc[VTIME];
}

// Single keys without echo, only while the relay is the terminal's foreground job: from the
// background the change would disturb the job in front.
void TakeTerminal() {
    if (!g_terminalSaved || !OwnsTerminal()) return;
    g_inputPaused = 0;
    if (!HoldsRawMode()) tcsetattr(STDIN_FILENO, TCSANOW, &g_rawTerminal);
}

// Waits for a key byte, the end of input or a signal.
int NextEvent() {
    for (;;) {
        pollfd fds[2];
        int count = 0;
        if (g_signalFd >= 0) fds[count++] = {g_signalFd, POLLIN, 0};
        const int watchInput = !g_inputEnded && !g_inputPaused;
        if (watchInput) fds[count++] = {STDIN_FILENO, POLLIN, 0};
        const int timeout = g_terminalSaved && !g_inputEnded ? kForegroundCheckMs : -1;
        if (count == 0 && timeout < 0) {
            pause();  // only a signal's default action can end this wait
            continue;
        }
        int ready = poll(fds, count, timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return kConsoleQuit;
        }
        if (ready == 0) {
            TakeTerminal();
            continue;
        }
        if (g_signalFd >= 0 && fds[0].revents) {
            signalfd_siginfo info;
            if (read(g_signalFd, &info, sizeof info) > 0) {
                if (info.ssi_signo != SIGCONT) return kConsoleQuit;
                TakeTerminal();  // back from a stop: the shell has put its own mode back
                continue;
            }
        }
        if (watchInput && fds[count - 1].revents) {
            unsigned char key;
            ssize_t n = read(STDIN_FILENO, &key, 1);
            if (n == 1) return key;
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n < 0 && errno == EIO && g_terminalSaved && !OwnsTerminal()) {
                g_inputPaused = 1;
                return kConsoleEnd;
            }
            g_inputEnded = 1;  // end of input must not spin the poll
            return kConsoleEnd;
        }
    }
}

// Console output. Lines wait in a bounded queue for the writer thread; when the console takes
// nothing for long, the queue fills and later lines are dropped and counted until the console has
// taken all before them, and then the count is said where they went missing.
// Some seconds of a busy match's lines, beside what the terminal itself holds.
constexpr int kOutputQueueBytes = 64 * 1024;
// The longest line: a host name of the list and its address.
constexpr int kOutputLineBytes = 1200;
// How long the way out waits for the queued lines, "shutdown..." among them, to be taken: a
// console that takes nothing must not keep the relay from ending.
constexpr int kOutputFlushSeconds = 2;

pthread_mutex_t g_outputLock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t g_outputQueued;   // lines or a count for the writer
pthread_cond_t g_outputTaken;    // the writer has written a batch
int g_writerStarted = 0;         // set before any other thread starts; else lines go out directly
char g_outputQueue[kOutputQueueBytes];
int g_outputBytes = 0;
unsigned long g_droppedLines = 0;
int g_writing = 0;

// Writes all n bytes to standard output; gives up on a console that is gone.
void WriteOut(const char* data, int n) {
    while (n > 0) {
        ssize_t w = write(STDOUT_FILENO, data, (size_t)n);
        if (w > 0) {
            data += w;
            n -= (int)w;
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EAGAIN) {  // another program made the console non-blocking
            pollfd p = {STDOUT_FILENO, POLLOUT, 0};
            poll(&p, 1, -1);
            continue;
        }
        return;
    }
}

void* WriteConsole(void*) {
    static char batch[kOutputQueueBytes];
    pthread_mutex_lock(&g_outputLock);
    for (;;) {
        while (g_outputBytes == 0 && g_droppedLines == 0) pthread_cond_wait(&g_outputQueued, &g_outputLock);
        int n = g_outputBytes;
        if (n > 0) {
            memcpy(batch, g_outputQueue, (size_t)n);
            g_outputBytes = 0;
        } else {
            n = snprintf(batch, sizeof batch, "console : %lu lines dropped\n", g_droppedLines);
            g_droppedLines = 0;
        }
        g_writing = 1;
        pthread_mutex_unlock(&g_outputLock);
        WriteOut(batch, n);
        pthread_mutex_lock(&g_outputLock);
        g_writing = 0;
        pthread_cond_broadcast(&g_outputTaken);
    }
}

void StartConsoleWriter() {
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&g_outputQueued, &attr);
    pthread_cond_init(&g_outputTaken, &attr);
    pthread_condattr_destroy(&attr);
    pthread_attr_t threadAttr;
    pthread_attr_init(&threadAttr);
    pthread_attr_setdetachstate(&threadAttr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    g_writerStarted = pthread_create(&thread, &threadAttr, WriteConsole, nullptr) == 0;
    pthread_attr_destroy(&threadAttr);
}

}  // namespace

void ConsoleOpen() {
    signal(SIGPIPE, SIG_IGN);
    // A relay in the background uses its terminal without being stopped for it: a stopped
    // relay would stop the match. Its reads then fail until it is in front again.
    signal(SIGTTIN, SIG_IGN);
    signal(SIGTTOU, SIG_IGN);
    sigset_t watched;
    sigemptyset(&watched);
    sigaddset(&watched, SIGINT);
    sigaddset(&watched, SIGTERM);
    sigaddset(&watched, SIGHUP);
    sigaddset(&watched, SIGQUIT);  // Ctrl-\ too must not leave the terminal raw
    sigaddset(&watched, SIGCONT);  // blocked, it still continues the process
    sigprocmask(SIG_BLOCK, &watched, nullptr);
    g_signalFd = signalfd(-1, &watched, SFD_CLOEXEC);
    // Without the descriptor the signals keep their default action rather than being lost.
    if (g_signalFd < 0) sigprocmask(SIG_UNBLOCK, &watched, nullptr);
    StartConsoleWriter();  // after the mask: the writer too leaves the signals to the poll

    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &g_savedTerminal) == 0) {
        g_terminalSaved = 1;
        atexit(ConsoleClose);
        g_rawTerminal = g_savedTerminal;
        g_rawTerminal.c_lflag &= ~(ICANON | ECHO);  // ISIG stays: Ctrl-C still ends the relay
        // Ctrl-S and Ctrl-Q are keys like any other: with flow control on, Ctrl-S in the relay's
        // window (the lobby's key for the chat log) would stop its console.
        g_rawTerminal.c_iflag &= ~IXON;
        g_rawTerminal.c_cc[VMIN] = 1;
        g_rawTerminal.c_cc[VTIME] = 0;
        TakeTerminal();
    }
}

void ConsoleClose() {
    // Put back only the relay's own change: a job in front may have set a mode of its own.
    if (g_terminalSaved && HoldsRawMode()) tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
    g_terminalSaved = 0;
}

int ConsoleReadKey() {
    for (;;) {
        int event = NextEvent();
        if (event != kConsoleEnd) return event;
    }
}

int ConsoleWaitKey() { return g_inputEnded || g_inputPaused ? kConsoleEnd : NextEvent(); }

void ConsolePrintf(const char* format, ...) {
    char line[kOutputLineBytes];
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    if (n <= 0) return;
    if (n >= (int)sizeof line) {  // cut, but still a whole line
        n = (int)sizeof line - 1;
        line[n - 1] = '\n';
    }
    if (!g_writerStarted) {
        WriteOut(line, n);
        return;
    }
    pthread_mutex_lock(&g_outputLock);
    if (g_droppedLines == 0 && g_outputBytes + n <= kOutputQueueBytes) {
        memcpy(g_outputQueue + g_outputBytes, line, (size_t)n);
        g_outputBytes += n;
    } else if (line[n - 1] == '\n') {
        ++g_droppedLines;
    }
    pthread_cond_signal(&g_outputQueued);
    pthread_mutex_unlock(&g_outputLock);
}

void ConsoleFlush() {
    if (!g_writerStarted) return;
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += kOutputFlushSeconds;
    pthread_mutex_lock(&g_outputLock);
    while (g_outputBytes > 0 || g_droppedLines > 0 || g_writing)
        if (pthread_cond_timedwait(&g_outputTaken, &g_outputLock, &deadline) == ETIMEDOUT) break;
    pthread_mutex_unlock(&g_outputLock);
}
