// The SDL2 backend: the window "TQ" on the desktop.
#pragma once
#include "platform/host_internal.h"

extern const HostBackend sdl_backend;

bool sdl_init(const HostOptions& options);
void sdl_pump();  // moves SDL's events into host.pending
uint32_t sdl_idle(IdleWake wake);
void sdl_done();
struct SDL_Window;
SDL_Window* sdl_window();  // the window, or nullptr before sdl_init and after sdl_done
