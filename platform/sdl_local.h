// Platform-internal: what the SDL backends share. Never included outside platform/.
#pragma once

#include <SDL2/SDL.h>

SDL_Window* SdlGetWindow();
// Backends (input, text input) see every SDL event the pump takes.
void SdlAddEventListener(void (*listener)(const SDL_Event& e));
void SdlRemoveEventListener(void (*listener)(const SDL_Event& e));
// SDL_Init for a subsystem, counted so independent backends can share SDL.
int SdlInitSubsystem(Uint32 flags);

// The main window on X (x11_display.cpp): its loss, or the display's, calls onLost with the
// reason and ends the process (SysEndAtOnce). Watch the display before SDL's video starts, so
// SDL's own error handler passes errors on to this one.
void X11WatchDisplay(void (*onLost)(const char* why));
void X11WatchWindow(SDL_Window* window);  // the window to watch; nothing off X
void X11ForgetWindow();                   // before the game destroys it itself
