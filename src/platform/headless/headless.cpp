// The headless backend: no window, no audio device, a virtual clock. Each call of the idle
// function lets one tick pass, so a run is deterministic and as fast as the processor allows.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/audio.h"
#include "platform/demo_input.h"
#include "platform/headless/headless.h"
#include "platform/host_internal.h"
#include "platform/key_events.h"
#include "platform/scan_codes.h"

HeadlessState headless;

namespace {

// A run that has used up its script and still goes on is stuck somewhere: end it rather
// than spin for ever (about three hours of virtual time after the last scripted action).
constexpr uint32_t stuck_after_ticks = 1000000;

// The null device plays 44,100 samples a second: 441 per tick.
constexpr uint32_t samples_per_tick = 441;

void take_due_shots() {
  while (headless.script_next < headless.script.actions.size()) {
    const ScriptAction& a = headless.script.actions[headless.script_next];
    if (a.shot.empty() || a.time > host.virtual_time) return;
    host_write_shot(a.shot.c_str());
    headless.script_next++;
  }
}

bool headless_init(const HostOptions& options) {
  host.virtual_time = 0;
  headless.script_next = 0;
  headless.alt_held = false;
  headless.script.actions.clear();
  if (!options.script_path.empty()) {
    std::string error;
    if (!script_load(options.script_path.c_str(), &headless.script, &error)) {
      std::fprintf(stderr, "tq: script error: %s\n", error.c_str());
      std::exit(2);
    }
  } else {
    // No file: the script given as text, or none (then the window closes at once).
    std::string error;
    if (!script_parse(options.script_text, &headless.script, &error)) {
      std::fprintf(stderr, "tq: script error: %s\n", error.c_str());
      std::exit(2);
    }
  }
  // A show plays to the recording's end: the close a script ends with is not the viewer's.
  // A `close` of the script's own still stops it.
  if (demo_input.mode == DemoMode::Play && !headless.script.actions.empty())
    headless.script.actions.pop_back();
  audio_null_set_capture(options.wav_path.c_str());
  return true;
}

// The script's action due as the game's event, as the window would hand it over; false
// when the game gets none.
bool translate(const ScriptAction& a, HostEvent* event) {
  if (!a.shot.empty()) return false;  // taken by take_due_shots
  const HostEvent& e = a.event;
  switch (e.kind) {
    case HostEventKind::MouseMove:
    case HostEventKind::MouseDown:
    case HostEventKind::MouseUp:
      // As from the window: nothing while the game has not taken the mouse.
      return host_mouse_event(e.kind, e.code, e.x, e.y, event);
    case HostEventKind::KeyDown:
    case HostEventKind::KeyUp: {
      // The keys the host keeps from the game (Alt, F10, F12 the camera) by the rule the
      // window's keys go by.
      const bool down = e.kind == HostEventKind::KeyDown;
      const KeyRole role = key_role(e.code, down, headless.alt_held);
      if (e.code == scan_alt) headless.alt_held = down;
      if (role == KeyRole::Shot) host_shot_next();
      if (role != KeyRole::Game) return false;
      break;
    }
    case HostEventKind::Char:
      // As the window's: what a key types with Alt held is not text.
      if (headless.alt_held) return false;
      break;
    default: break;
  }
  *event = e;
  return true;
}

bool headless_next_event(HostEvent* event) {
  for (;;) {
    take_due_shots();
    if (headless.script_next >= headless.script.actions.size()) return false;
    const ScriptAction& a = headless.script.actions[headless.script_next];
    if (a.time > host.virtual_time) return false;
    headless.script_next++;
    if (translate(a, event)) return true;
  }
}

uint32_t headless_idle(IdleWake) {
  take_due_shots();
  if (headless.script_next >= headless.script.actions.size() && demo_input.mode != DemoMode::Play) {
    uint32_t last = headless.script.actions.empty() ? 0 : headless.script.actions.back().time;
    if (host.virtual_time + 1 - last > stuck_after_ticks) {
      std::fprintf(stderr, "tq: the headless run did not end after its script\n");
      host_exit(3);
    }
  }
  audio_null_advance(samples_per_tick);
  return 1;
}

void nothing() {}
void nothing_with(bool) {}
void no_sound_timer(uint32_t, void (*)()) {}

}  // namespace

const HostBackend headless_backend = {
    .init = headless_init,
    .next_event = headless_next_event,
    .idle = headless_idle,
    .done = audio_null_finish,  // the capture completed
    .show_cursor = nothing_with,
    .take_mouse = nothing_with,
    .display_opened = nothing,
    .display_closed = nothing,
    .audio_open = audio_null_open,
    .audio_close = audio_null_close,
    .audio_watch = nothing,
    .sound_timer_start = no_sound_timer,  // the steps run the sound's ticks
    .sound_timer_stop = nothing,
};
