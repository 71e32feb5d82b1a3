#include "platform/host.h"

#include <cstdio>
#include <cstdlib>

#include "platform/audio.h"
#include "platform/demo_input.h"
#include "platform/host_internal.h"
#include "platform/timer.h"

HostState host;

bool host_init(const HostOptions& options) {
  host.options = options;
  client_reset();
  audio_set_callback_samples(options.audio_samples);
  const HostBackend* backend = host_backend();
  if (!backend) {
    std::fprintf(stderr, "tq: this build of the game cannot run %s\n",
                 options.mode == HostMode::Headless ? "headless" : "in a window");
    return false;
  }
  bool ok = backend->init(options);
  host.initialised = ok;
  return ok;
}

HostMode host_mode() {
  return host.options.mode;
}

namespace {

// What the backend has for the game: the events of the steps passed, then (headless) the
// script's actions that are due.
bool backend_next_event(HostEvent* event) {
  if (!host.due.empty()) {
    *event = host.due.front();
    host.due.pop_front();
    return true;
  }
  return host_backend()->next_event(event);
}

// The boundary of a step: what came in meanwhile becomes due now, all at once, so the game
// takes it at the same moment of its logic however the events were timed within the step.
void release_events() {
  if (const char* name = host_close_signalled()) {
    // The same close as the window's button, in either host.
    std::fprintf(stderr, "tq: %s: closing\n", name);
    host.pending.push_back({HostEventKind::Close, 0});
  }
  while (!host.pending.empty()) {
    host.due.push_back(host.pending.front());
    host.pending.pop_front();
  }
}

}  // namespace

bool host_next_event(HostEvent* event) {
  HostEvent e;
  while (backend_next_event(&e)) {
    if (!demo_input_pass(e)) continue;  // a show ignores the player
    *event = e;
    host.settled = false;
    return true;
  }
  if (demo_input_next(event)) {
    host.settled = false;
    return true;
  }
  return false;
}

void host_push_event(const HostEvent& event) {
  host.due.push_back(event);
}

void host_set_step_hook(void (*hook)()) {
  host.step_hook = hook;
}

void host_set_exit_hook(int (*hook)(int status)) {
  host.exit_hook = hook;
}

void host_idle(IdleWake wake) {
  demo_input_before_step();
  host.one_step_at_a_time = demo_input.mode == DemoMode::Play;
  const uint32_t steps = host_backend()->idle(wake);
  // Steps taken together are the same steps one by one; only the last finds events.
  for (uint32_t i = 0; i < steps; i++) {
    if (i > 0) demo_input_before_step();
    host.virtual_time++;
    host_timer_step();
    if (i + 1 == steps) release_events();
    if (host.step_hook) host.step_hook();
    demo_input_step();
  }
}

IdleLook idle_look(IdleWake wake, bool repaint, bool frame_due) {
  const bool settled = wake == IdleWake::Event && host.settled && !repaint;
  const bool look = !settled && frame_due;
  if (look)
    host.settled = wake == IdleWake::Event;
  else if (wake == IdleWake::Tick)
    host.settled = false;
  return {settled, look};
}

uint32_t host_virtual_time() {
  return host.virtual_time;
}

bool host_window_gone() {
  return host.window_gone;
}

void host_show_cursor(bool show) {
  if (host.initialised) host_backend()->show_cursor(show);
}

void host_exit(int status) {
  // The program's last word first (a demo's end), once: whatever it does, it ends here.
  if (int (*hook)(int) = host.exit_hook) {
    host.exit_hook = nullptr;
    status = hook(status);
  }
  std::fflush(stdout);
  host_timer_stop();
  audio_close();
  if (host.options.audio_stats) audio_print_stats();
  if (host.initialised) host_backend()->done();
  std::exit(status);
}
