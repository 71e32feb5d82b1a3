// The desktop build's hosts: SDL2's window for play, headless for tests and scripted runs.
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_backend.h"

const HostBackend* host_backend_for(HostMode mode) {
  switch (mode) {
    case HostMode::Window: return &sdl_backend;
    case HostMode::Headless: return &headless_backend;
  }
  return nullptr;
}
