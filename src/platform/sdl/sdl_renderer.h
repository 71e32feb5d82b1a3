// Choosing how the window is drawn.
#pragma once
#include <SDL.h>

// A renderer for the window, or nullptr with SDL's error set. An accelerated one when the
// machine has real graphics hardware; SDL's software renderer when OpenGL would be
// rasterized by the processor (llvmpipe and its kin, found on machines without a graphics
// card and on virtual displays), where it costs several times as much for the game's
// 640x480 picture: the backend then draws through the window's surface itself. A driver
// named in SDL_RENDER_DRIVER is taken as it is.
SDL_Renderer* sdl_renderer_create(SDL_Window* window);

// Whether the renderer is SDL's software one (the window is then better drawn through its
// own surface).
bool sdl_renderer_is_software(SDL_Renderer* renderer);

// Whether an OpenGL renderer string names a rasterizer that runs on the processor.
bool gl_renderer_is_software(const char* name);
