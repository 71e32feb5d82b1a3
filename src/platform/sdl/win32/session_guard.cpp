// The SDL host's Windows side: the sound driver's choice, and the session's end.
#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/audio.h"
#include "platform/host_internal.h"
#include "platform/sdl/sdl_system.h"

namespace {

struct SessionGuard {
  HWND window = nullptr;
  WNDPROC sdl_proc = nullptr;  // SDL's own window procedure, which gets everything else
  void (*save)() = nullptr;
};

SessionGuard guard;

// Log off or shut down: once this message is answered the system may end the process at
// any moment, so the settings are saved here, in the answer, and the game ends.
LRESULT CALLBACK session_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_ENDSESSION && wparam) {
    std::fputs("tq: the session ends; closing\n", stderr);
    if (guard.save) guard.save();
    if (host.options.audio_stats) audio_print_stats();
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(0);
  }
  return CallWindowProcW(guard.sdl_proc, window, message, wparam, lparam);
}

bool windows_driver(const char* name) {
  for (const char* known : {"wasapi", "directsound", "winmm", "disk", "dummy"})
    if (SDL_strcasecmp(name, known) == 0) return true;
  return false;
}

// Whether Wine runs us: its ntdll has an export Windows' has not.
bool under_wine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

// The sound driver: the player's SDL_AUDIODRIVER when it names one of Windows' drivers. A
// program under Wine inherits the Linux environment, whose value (pulseaudio, alsa) names
// none here: it is passed over. Then, on Windows, SDL's own order (WASAPI first); under
// Wine DirectSound, whose stream Wine keeps fed evenly where its WASAPI may crackle.
void sdl_system_prepare() {
  const char* asked = std::getenv("SDL_AUDIODRIVER");
  if (asked && *asked) {
    if (windows_driver(asked)) return;
    std::fprintf(stderr, "tq: SDL_AUDIODRIVER=%s names no sound driver of Windows; passed over\n",
                 asked);
  }
  const char* choice = under_wine() ? "directsound" : "";
  _putenv_s("SDL_AUDIODRIVER", choice);  // "" takes the variable away
  SetEnvironmentVariableW(L"SDL_AUDIODRIVER", *choice ? L"directsound" : nullptr);
}

void window_guard_install(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
  guard.window = info.info.win.window;
  guard.sdl_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(guard.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(session_proc)));
}

// A window of Windows is not destroyed from outside the way an X11 one may be: the close
// button and WM_CLOSE come as SDL's close.
bool window_guard_lost() {
  return false;
}

void host_on_display_lost(void (*save)()) {
  guard.save = save;
}
