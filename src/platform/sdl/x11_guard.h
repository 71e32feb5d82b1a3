// The X connection's ways of failing. Xlib's own handlers end the process from inside a
// library call (exit(1) while the timer thread still runs, which aborts), so the SDL host
// takes them over when it draws through X11:
// - a request that finds the game's window gone (another client destroyed it, as
//   `xdotool windowclose` does) is noted, and the pump closes the game as the close button
//   does; further errors of the kind are passed over;
// - the connection itself lost (the X server ended) cannot be gone on from: the handler
//   saves what host_on_display_lost asked for and ends the process with status 1.
#pragma once
#include <SDL.h>

// Installs the handlers when the window is an X11 one; nothing otherwise.
void x11_guard_install(SDL_Window* window);
// True once the window is known to be gone (then nothing more is drawn into it).
bool x11_window_lost();
