// Xlib's side of the main window: what happens when the window or the whole X display goes away.
// Xlib's own handlers end the process with exit() from inside the frame's X and GL calls, and the
// teardown that exit() runs frees devices the audio and rasteriser threads are still using. Here
// the window destroyed by another program, or the X server gone, ends the game at once instead.
#include "sdl_local.h"
#include "sys_window.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace {

void (*g_onLost)(const char* why) = nullptr;
Window g_window = 0;  // the main window's X id while it is ours; 0 without one or off X

[[noreturn]] void Lost(const char* why) {
    if (g_onLost) g_onLost(why);
    SysEndAtOnce(kSysDisplayLostStatus);
}

// Only errors about the main window being gone end the game. Others are reported and passed
// over: SDL and the input method also address windows of other programs, which may close at any
// time.
int OnXError(Display*, XErrorEvent* e) {
    if (g_window && e->resourceid == g_window && (e->error_code == BadWindow || e->error_code == BadDrawable))
        Lost("the window was destroyed by another program");
    fprintf(stderr, "X error %d (request %d.%d) on 0x%lx passed over\n", e->error_code, e->request_code,
            e->minor_code, e->resourceid);
    return 0;
}

// Must not return: Xlib would then call exit() itself.
int OnXIoError(Display*) { Lost("the connection to the X server was lost"); }

}  // namespace

void X11WatchDisplay(void (*onLost)(const char* why)) {
    g_onLost = onLost;
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIoError);
}

void X11WatchWindow(SDL_Window* window) {
    g_window = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    g_window = info.info.x11.window;
}

void X11ForgetWindow() { g_window = 0; }
