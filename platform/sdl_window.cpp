// SDL2 main window and event pump.
#include "sdl_local.h"
#include "sys_text.h"
#include "sys_window.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int kMaxListeners = 8;   // input, text input, graphics, tests
constexpr int kMaxPumpHooks = 8;
constexpr int kMaxWatchedFds = 16; // the game holds at most a few sockets at once

SDL_Window* g_window = nullptr;
SysWindowHandler g_handler = {};
// Set by SysPostQuit and cleared only by SysClearQuit. While it is set, SysPumpEvents returns 1
// and SysWaitEvent returns at once.
bool g_quitPosted = false;
void (*g_listeners[kMaxListeners])(const SDL_Event&) = {};
void (*g_pumpHooks[kMaxPumpHooks])() = {};
// Holds g_watchedCount packed entries; SysWatchFd drops any descriptor past kMaxWatchedFds without
// reporting it.
struct Watched {
    int fd;
    int wantWrite;
} g_watched[kMaxWatchedFds];
int g_watchedCount = 0;
void (*g_messageBoxSink)(const char*, const char*) = nullptr;

// Registration in a fixed table of callbacks: once each, into the first free slot (dropped
// when the table is full); removal frees every slot holding it.
template <typename Fn, int N>
void AddOnce(Fn* (&slots)[N], Fn* fn) {
    // This first pass makes registering the same callback twice a no-op, so no listener runs twice
    // for one event.
    for (Fn*& s : slots)
        if (s == fn) return;
    for (Fn*& s : slots)
        if (!s) {
            s = fn;
            return;
        }
}

template <typename Fn, int N>
void RemoveAll(Fn* (&slots)[N], Fn* fn) {
    // Clearing every match covers any slot; removing a callback that was never added does nothing.
    for (Fn*& s : slots)
        if (s == fn) s = nullptr;
}

void OnDisplayLost(const char* why) {
    if (g_handler.onDisplayLost) g_handler.onDisplayLost(why);
}

// Listeners run before the window's own handling. On a focus change, the input backend has
// therefore already released every key before onActivate is called.
void Dispatch(const SDL_Event& e) {
    for (auto* l : g_listeners)
        if (l) l(e);
    switch (e.type) {
        // An SDL quit request and a window close both go through SysCloseWindow. The handler's
        // onClose decides what happens; only without one is a quit posted.
        case SDL_QUIT:
            SysCloseWindow();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    SysCloseWindow();
                    break;
                // The screen saver and monitor power-down are refused while the player is at
                // the game; once another window has the focus the desktop may blank as usual.
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SDL_DisableScreenSaver();
                    if (g_handler.onActivate) g_handler.onActivate(1);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SDL_EnableScreenSaver();
                    if (g_handler.onActivate) g_handler.onActivate(0);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (g_handler.onSize) g_handler.onSize(e.window.data1, e.window.data2);
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    if (g_handler.onMove) g_handler.onMove();
                    break;
                default:
                    break;
            }
            break;
        case SDL_DISPLAYEVENT:
            if (g_handler.onDisplayChange) g_handler.onDisplayChange();
            break;
        default:
            break;
    }
}

// The zero timeout makes poll only check and never block. Any descriptor with pending events
// counts, including error or hang-up conditions.
bool WatchedReady() {
    if (g_watchedCount == 0) return false;
    pollfd fds[kMaxWatchedFds];
    for (int i = 0; i < g_watchedCount; ++i) {
        fds[i].fd = g_watched[i].fd;
        fds[i].events = (short)(POLLIN | (g_watched[i].wantWrite ? POLLOUT : 0));
        fds[i].revents = 0;
    }
    return poll(fds, (nfds_t)g_watchedCount, 0) > 0;
}

}  // namespace

int SdlInitSubsystem(Uint32 flags) {
    // If every requested subsystem is already running, this succeeds without calling SDL again.
    if (SDL_WasInit(flags) == flags) return 1;
    // The display watch starts only on the first video start, before SDL's video is up, so SDL's
    // error handler chains to it.
    if ((flags & SDL_INIT_VIDEO) && !SDL_WasInit(SDL_INIT_VIDEO)) X11WatchDisplay(OnDisplayLost);
    return SDL_InitSubSystem(flags) == 0 ? 1 : 0;
}

SDL_Window* SdlGetWindow() { return g_window; }

void SdlAddEventListener(void (*listener)(const SDL_Event&)) { AddOnce(g_listeners, listener); }
void SdlRemoveEventListener(void (*listener)(const SDL_Event&)) { RemoveAll(g_listeners, listener); }

void SysSetWindowHandler(const SysWindowHandler* handler) { g_handler = handler ? *handler : SysWindowHandler{}; }

int SysCreateWindow(const char* caption, int width, int height) {
    if (g_window) return 1;
    if (!SdlInitSubsystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) return 0;
    // A null caption becomes an empty title; otherwise the text passes through SjisToUtf8 before
    // reaching SDL.
    std::string title = SjisToUtf8(caption ? caption : "");
    // The window starts hidden at position 0,0 and appears only when SysShowWindow is called.
    g_window = SDL_CreateWindow(title.c_str(), 0, 0, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!g_window) return 0;
    X11WatchWindow(g_window);
    // SDL keeps the screen saver off from its start; the game refuses it only while focused.
    SDL_EnableScreenSaver();
    return 1;
}

void SysDestroyWindow() {
    if (g_window) {
        // The X watch is dropped first, so destroying the window here is not reported as losing
        // it.
        X11ForgetWindow();
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
        SDL_EnableScreenSaver();
    }
}

// Returns 1 only while video is running and the screen saver is refused, which is while the window
// has the focus.
int SysScreenSaverRefused() { return SDL_WasInit(SDL_INIT_VIDEO) && !SDL_IsScreenSaverEnabled() ? 1 : 0; }

int SysHasWindow() { return g_window ? 1 : 0; }

void SysShowWindow() {
    if (g_window) SDL_ShowWindow(g_window);
}

void SysSetWindowCaption(const char* caption) {
    if (g_window) SDL_SetWindowTitle(g_window, SjisToUtf8(caption ? caption : "").c_str());
}

void SysGetWindowClientSize(int* width, int* height) {
    int w = 0, h = 0;
    if (g_window) SDL_GetWindowSize(g_window, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
}

void SysCloseWindow() {
    if (g_handler.onClose)
        g_handler.onClose();
    else
        SysPostQuit();
}

void SysPostQuit() { g_quitPosted = true; }

void SysClearQuit() { g_quitPosted = false; }

// _exit skips atexit handlers and static destructors, so stdio buffers are flushed by hand first.
void SysEndAtOnce(int status) {
    fflush(nullptr);
    _exit(status);
}

int SysPumpEvents() {
    // Pump hooks run before any events are taken from the queue, on every call.
    for (auto* h : g_pumpHooks)
        if (h) h();
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Dispatch(e);
    }
    return g_quitPosted ? 1 : 0;
}

void SysWaitEvent() {
    if (g_quitPosted) return;
    // SDL cannot wait on descriptors, so wait in short slices and look at the sockets between.
    for (;;) {
        if (WatchedReady()) return;
        if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
        // Passing null waits without removing the event, so the next SysPumpEvents still sees it.
        // Socket readiness is noticed within about 10 ms.
        if (SDL_WaitEventTimeout(nullptr, 10)) return;
    }
}

void SysWatchFd(int fd, int wantWrite) {
    for (int i = 0; i < g_watchedCount; ++i)
        if (g_watched[i].fd == fd) {
            // A descriptor already watched only has its write interest replaced, so it is never
            // listed twice.
            g_watched[i].wantWrite = wantWrite;
            return;
        }
    if (g_watchedCount < kMaxWatchedFds) g_watched[g_watchedCount++] = {fd, wantWrite};
}

void SysUnwatchFd(int fd) {
    for (int i = 0; i < g_watchedCount; ++i)
        if (g_watched[i].fd == fd) {
            // The last entry moves into the freed slot, which keeps the array packed but changes
            // the order.
            g_watched[i] = g_watched[--g_watchedCount];
            return;
        }
}

void SysAddPumpHook(void (*hook)()) { AddOnce(g_pumpHooks, hook); }
void SysRemovePumpHook(void (*hook)()) { RemoveAll(g_pumpHooks, hook); }

void SysSetMessageBoxSink(void (*sink)(const char*, const char*)) { g_messageBoxSink = sink; }

void SysMessageBox(const char* title, const char* text) {
    if (g_messageBoxSink) {
        // With a sink set, no box is shown and nothing is written to stderr.
        g_messageBoxSink(title ? title : "", text ? text : "");
        return;
    }
    std::string t = SjisToUtf8(title ? title : ""), m = SjisToUtf8(text ? text : "");
    fprintf(stderr, "%s: %s\n", t.c_str(), m.c_str());
    // Without a desktop this fails at once instead of blocking.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t.c_str(), m.c_str(), g_window);
}

int SysAskYesNo(const char* title, const char* text) {
    if (g_messageBoxSink) {
        g_messageBoxSink(title ? title : "", text ? text : "");
        // With a sink set, the question is passed on and answered as No.
        return 0;
    }
    std::string t = SjisToUtf8(title ? title : ""), m = SjisToUtf8(text ? text : "");
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, g_window, t.c_str(), m.c_str(), 2, buttons, nullptr};
    int answer = 0;
    // A box that fails to show counts as No. Return picks Yes (1) and Escape picks No (0).
    if (SDL_ShowMessageBox(&box, &answer) != 0) return 0;
    return answer == 1 ? 1 : 0;
}
