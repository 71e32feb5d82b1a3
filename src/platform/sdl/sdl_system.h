// What the SDL host does differently on each system, in a folder beneath this one: x11/
// on Linux, win32/ on Windows. Chiefly, what the window's system may do to the game behind
// SDL's back, taken over.
//
// X11: Xlib's own handlers end the process from inside a library call (exit(1) while the
// timer thread still runs, which aborts), so the guard takes them over when the window is
// an X11 one:
// - a request that finds the game's window gone (another client destroyed it, as
//   `xdotool windowclose` does) is noted, and the pump closes the game as the close button
//   does; further errors of the kind are passed over;
// - the connection itself lost (the X server ended) cannot be gone on from: the handler
//   saves what host_on_display_lost asked for and ends the process with status 1.
//
// Windows: the session ending (log off, shut down) ends the process once the window has
// answered WM_ENDSESSION, before any later step could save; the guard saves what
// host_on_display_lost asked for in that answer, and then ends the game.
#pragma once
#include <SDL.h>

// Before SDL starts: what the system's drivers need chosen (Windows: the sound driver).
void sdl_system_prepare();

// Installs the guard for WINDOW where its system needs one; nothing otherwise.
void window_guard_install(SDL_Window* window);
// True once the window is known to be gone (then nothing more is drawn into it).
bool window_guard_lost();
