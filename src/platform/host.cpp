#include "platform/host.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/audio.h"
#include "platform/host_internal.h"
#include "platform/timer.h"

HostState host;

bool host_init(const HostOptions& options) {
  host.options = options;
  client_reset();
  audio_set_callback_samples(options.audio_samples);
  bool ok = options.mode == HostMode::Headless ? headless_init(options) : sdl_init(options);
  host.initialised = ok;
  return ok;
}

HostMode host_mode() {
  return host.options.mode;
}

bool host_next_event(HostEvent* event) {
  // SIGTERM, SIGHUP or SIGINT: the same close as the window's button, in either host.
  if (const int sig = host_close_signalled()) {
    const char* name = sig == SIGTERM ? "SIGTERM" : sig == SIGHUP ? "SIGHUP" : "SIGINT";
    std::fprintf(stderr, "tq: %s: closing\n", name);
    *event = {HostEventKind::Close, 0};
    return true;
  }
  if (host.options.mode == HostMode::Headless) return headless_next_event(event);
  if (host.pending.empty()) sdl_pump();
  if (host.pending.empty()) return false;
  *event = host.pending.front();
  host.pending.pop_front();
  return true;
}

void host_idle(IdleWake wake) {
  if (host.options.mode == HostMode::Headless)
    headless_idle();
  else
    sdl_idle(wake);
}

uint32_t host_virtual_time() {
  return host.virtual_time;
}

void host_show_cursor(bool show) {
  if (host.options.mode == HostMode::Sdl && host.initialised) sdl_show_cursor(show);
}

void host_exit(int status) {
  std::fflush(stdout);
  host_timer_stop();
  audio_close();
  if (host.options.mode == HostMode::Headless) audio_null_finish();
  if (host.options.audio_stats) audio_print_stats();
  if (host.options.mode == HostMode::Sdl && host.initialised) sdl_done();
  std::exit(status);
}
