// The headless backend: no window, no audio device, a virtual clock. Each call of the idle
// function lets one tick pass, so a run is deterministic and as fast as the processor allows.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/audio.h"
#include "platform/demo_input.h"
#include "platform/headless.h"
#include "platform/host_internal.h"

namespace {

// A run that has used up its script and still goes on is stuck somewhere: end it rather
// than spin for ever (about three hours of virtual time after the last scripted action).
constexpr uint32_t stuck_after_ticks = 1000000;

// The null device plays 44,100 samples a second: 441 per tick.
constexpr uint32_t samples_per_tick = 441;

void take_due_shots() {
  while (host.script_next < host.script.actions.size()) {
    const ScriptAction& a = host.script.actions[host.script_next];
    if (a.kind != ScriptActionKind::Shot || a.time > host.virtual_time) return;
    host_write_shot(a.path.c_str());
    host.script_next++;
  }
}

bool headless_init(const HostOptions& options) {
  host.virtual_time = 0;
  host.script_next = 0;
  host.script.actions.clear();
  if (!options.script_path.empty()) {
    std::string error;
    if (!script_load(options.script_path.c_str(), &host.script, &error)) {
      std::fprintf(stderr, "tq: script error: %s\n", error.c_str());
      std::exit(2);
    }
  } else {
    // No file: the script given as text, or none (then the window closes at once).
    std::string error;
    if (!script_parse(options.script_text, &host.script, &error)) {
      std::fprintf(stderr, "tq: script error: %s\n", error.c_str());
      std::exit(2);
    }
  }
  // A show plays to the recording's end: the close a script ends with is not the viewer's.
  // A `close` of the script's own still stops it.
  if (demo_input.mode == DemoMode::Play && !host.script.actions.empty())
    host.script.actions.pop_back();
  audio_null_set_capture(options.wav_path.c_str());
  return true;
}

HostEventKind mouse_kind(ScriptActionKind kind) {
  return kind == ScriptActionKind::MouseMove   ? HostEventKind::MouseMove
         : kind == ScriptActionKind::MouseDown ? HostEventKind::MouseDown
                                               : HostEventKind::MouseUp;
}

// The script's next action due as the game's event; false when it gives the game none.
bool translate(const ScriptAction& a, HostEvent* event) {
  switch (a.kind) {
    case ScriptActionKind::KeyDown: *event = {HostEventKind::KeyDown, a.code}; break;
    case ScriptActionKind::KeyUp: *event = {HostEventKind::KeyUp, a.code}; break;
    case ScriptActionKind::Char: *event = {HostEventKind::Char, a.code}; break;
    case ScriptActionKind::Activate: *event = {HostEventKind::Activate, a.code}; break;
    case ScriptActionKind::Focus: *event = {HostEventKind::Focus, a.code}; break;
    case ScriptActionKind::Close: *event = {HostEventKind::Close, 0}; break;
    case ScriptActionKind::PadDown: *event = {HostEventKind::PadDown, a.code}; break;
    case ScriptActionKind::PadUp: *event = {HostEventKind::PadUp, a.code}; break;
    case ScriptActionKind::MouseMove:
    case ScriptActionKind::MouseDown:
    case ScriptActionKind::MouseUp:
      // As from the window: nothing while the game has not taken the mouse.
      return host_mouse_event(mouse_kind(a.kind), a.code, a.x, a.y, event);
    case ScriptActionKind::Shot: return false;  // taken by take_due_shots
  }
  // F10 is a system key and F12 the camera: neither reaches the game, as with the real
  // window.
  const bool key = a.kind == ScriptActionKind::KeyDown || a.kind == ScriptActionKind::KeyUp;
  if (key && (a.code == 0x44 || a.code == 0x58)) {
    if (a.kind == ScriptActionKind::KeyDown && a.code == 0x58) host_shot_next();
    return false;
  }
  return true;
}

bool headless_next_event(HostEvent* event) {
  for (;;) {
    take_due_shots();
    if (host.script_next >= host.script.actions.size()) return false;
    const ScriptAction& a = host.script.actions[host.script_next];
    if (a.time > host.virtual_time) return false;
    host.script_next++;
    if (translate(a, event)) return true;
  }
}

uint32_t headless_idle(IdleWake) {
  take_due_shots();
  if (host.script_next >= host.script.actions.size() && demo_input.mode != DemoMode::Play) {
    uint32_t last = host.script.actions.empty() ? 0 : host.script.actions.back().time;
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
