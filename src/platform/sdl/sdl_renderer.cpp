#include "platform/sdl/sdl_renderer.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr unsigned gl_renderer = 0x1F01;  // GL_RENDERER

// The GL_RENDERER string of the context an OpenGL renderer has just made current.
const char* current_gl_renderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return nullptr;
  if (std::strncmp(info.name, "opengl", 6) != 0) return nullptr;  // opengl, opengles2
  using GetString = const unsigned char* (*)(unsigned);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  return get_string ? reinterpret_cast<const char*>(get_string(gl_renderer)) : nullptr;
}

}  // namespace

bool sdl_renderer_is_software(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
         std::strcmp(info.name, "software") == 0;
}

bool gl_renderer_is_software(const char* name) {
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (std::strstr(name, soft)) return true;
  return false;
}

SDL_Renderer* sdl_renderer_create(SDL_Window* window) {
  // The software renderer draws into the window's framebuffer itself, not through yet
  // another (GL) renderer behind the window surface.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (renderer && !(chosen && *chosen) && gl_renderer_is_software(current_gl_renderer(renderer))) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}
