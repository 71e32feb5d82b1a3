// The browser's backend: the page's canvas, its keys, Web Audio and the page's storage,
// behind the same host as the desktop's window. The page has no threads for us: every wait
// of the game yields to the browser (web_wait, an Asyncify sleep) until the step is due or
// an event comes, and the sound's ticks run from the audio callback, between the game's
// steps, never beside them.
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/cp1251.h"
#include "platform/files/file_write.h"
#include "platform/frame_convert.h"
#include "platform/host_internal.h"
#include "platform/key_events.h"
#include "platform/step_pace.h"
#include "platform/timer.h"
#include "platform/web/dom_key_codes.h"
#include "platform/web/web_host.h"

// The page's side (web_host.js).
extern "C" {
void web_page_init(uint32_t* pixels, int width, int height);
// Sleeps MS (yielding to the browser); with WAKE_ON_EVENT, less when an event comes.
void web_wait(int ms, int wake_on_event);
void web_present(int top, int bottom);
int web_audio_open(uint32_t rate, uint32_t samples);
void web_audio_close();
void web_file_written(const char* path);
int web_full_speed();
}

namespace {

using Clock = std::chrono::steady_clock;

struct WebState {
  uint32_t lut[256] = {};
  uint32_t client_lut[2] = {};
  alignas(16) uint32_t rgba[display_width * display_height];
  bool showing_frame = false;
  bool repaint = true;
  bool full_speed = false;  // a demo shown as fast as it goes
  Clock::duration frame_interval = std::chrono::microseconds(16667);
  Clock::time_point last_present{};
  Clock::time_point last_yield{};
  Clock::time_point step_due{};
  // The sound's half of the timer: its ticks to absolute deadlines.
  void (*sound_tick)() = nullptr;
  Clock::duration sound_period = std::chrono::milliseconds(10);
  Clock::time_point sound_due{};
  int16_t audio_out[16384];
};

WebState web;

constexpr int max_spans = 8;

void present() {
  web.last_present = Clock::now();
  RowSpan spans[max_spans];
  int n;
  if (display.open) {
    const bool all = display.palette_changed || !web.showing_frame || web.repaint;
    if (display.palette_changed) frame_palette_lut_rgba(display.palette, web.lut);
    n = frame_convert(display.frame, display.shown, display_width, display_height, display_pitch,
                      web.lut, web.rgba, all, spans, max_spans);
    display.palette_changed = false;
    web.showing_frame = true;
  } else {
    n = client_convert(web.client_lut, web.rgba, web.repaint || web.showing_frame, spans);
    web.showing_frame = false;
  }
  web.repaint = false;
  if (n == 0) return;
  web_present(spans[0].top, spans[n - 1].bottom);
}

int ms_until(Clock::time_point when) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

bool web_init(const HostOptions&) {
  // The log's two colours as the canvas takes them.
  uint8_t client_palette[256][3] = {};
  for (int i = 0; i < 2; i++)
    for (int c = 0; c < 3; c++) client_palette[i][c] = client_rgb[i][c];
  uint32_t lut[256];
  frame_palette_lut_rgba(client_palette, lut);
  web.client_lut[0] = lut[0];
  web.client_lut[1] = lut[1];
  web.full_speed = web_full_speed() != 0;
  web_page_init(web.rgba, display_width, display_height);
  file_write_set_hook([](const std::string& path) { web_file_written(path.c_str()); });
  web.repaint = true;
  present();
  web.step_due = web.last_yield = Clock::now();
  return true;
}

bool web_next_event(HostEvent*) {
  return false;
}

uint32_t web_idle(IdleWake wake) {
  Clock::time_point now = Clock::now();
  // The look at the frame as in the desktop's window (sdl_backend.cpp).
  const IdleLook look = idle_look(wake, web.repaint, now >= web.last_present + web.frame_interval);
  if (look.look) present();
  const bool settled = look.settled;
  if (web.full_speed && host.one_step_at_a_time) {
    // A show at full speed: every step at once, the browser given its turn (to draw, to
    // play the sound) once a frame.
    if (now - web.last_yield >= web.frame_interval) {
      present();
      web_wait(0, 0);
      web.last_yield = Clock::now();
    }
    return 1;
  }
  const Clock::duration period = std::chrono::milliseconds(host_timer_period_ms());
  // A settled wait for a key sleeps until one comes (a second at most: nothing else can
  // end it, and the page wakes it for every event); the steps it slept through are taken
  // together (step_pace.h).
  bool yielded = false;
  if (settled && host.pending.empty() && !host.one_step_at_a_time) {
    web_wait(1000, 1);
    yielded = true;
  }
  // Then until the step is due; what comes meanwhile is the step's. A game behind takes
  // its steps at once, but still gives the browser its turn once a frame: a page that never
  // yields is a page that hangs.
  for (int left = ms_until(web.step_due); left > 0; left = ms_until(web.step_due)) {
    web_wait(left, 0);
    yielded = true;
  }
  if (!yielded && Clock::now() - web.last_yield >= web.frame_interval) {
    web_wait(0, 0);
    yielded = true;
  }
  now = Clock::now();
  if (yielded) web.last_yield = now;
  if (now < web.step_due) now = web.step_due;
  const StepPace pace = step_pace(now, web.step_due, period, settled && !host.one_step_at_a_time);
  web.step_due = pace.due;
  return pace.steps;
}

void web_host_done() {
  present();
}

void web_show_cursor(bool) {}

// The page does not read the mouse: while it is taken no event of it comes.
void web_take_mouse(bool) {}

void web_display_opened() {
  web.repaint = true;
}

void web_display_closed() {}

bool web_host_audio_open(uint32_t rate, uint32_t samples, std::string* why) {
  if (!web_audio_open(rate, samples)) {
    *why = "this browser has no Web Audio";
    return false;
  }
  return true;
}

void web_host_audio_close() {
  web_audio_close();
}

void web_audio_watch() {}

void web_sound_timer_start(uint32_t period_ms, void (*tick)()) {
  web.sound_tick = tick;
  web.sound_period = std::chrono::milliseconds(period_ms);
  web.sound_due = Clock::now() + web.sound_period;
  // No timer of the page's own: the ticks are the sound's, and the sound device runs those
  // due before each buffer it takes (web_audio_fill), a few milliseconds apart. While no
  // device plays (before the player's first key or click, or without Web Audio) there is
  // nothing for them to do, and the page sleeps.
}

void web_sound_timer_stop() {
  web.sound_tick = nullptr;
}

}  // namespace

const HostBackend web_backend = {
    .init = web_init,
    .next_event = web_next_event,
    .idle = web_idle,
    .done = web_host_done,
    .show_cursor = web_show_cursor,
    .take_mouse = web_take_mouse,
    .display_opened = web_display_opened,
    .display_closed = web_display_closed,
    .audio_open = web_host_audio_open,
    .audio_close = web_host_audio_close,
    .audio_watch = web_audio_watch,
    .sound_timer_start = web_sound_timer_start,
    .sound_timer_stop = web_sound_timer_stop,
};

extern "C" {

// The page's events, taken as they come; they become the game's at the next step.
EMSCRIPTEN_KEEPALIVE void web_key(int down, const char* code, int alt_held) {
  key_event(dom_code_usage(code), down != 0, alt_held != 0);
}

EMSCRIPTEN_KEEPALIVE void web_char(uint32_t code_point) {
  if (uint8_t c = cp1251_from_unicode(code_point)) host.pending.push_back({HostEventKind::Char, c});
}

// kind: 0 focus, 1 shown or hidden, 2 closed.
EMSCRIPTEN_KEEPALIVE void web_window_event(int kind, int on) {
  if (kind == 0) host.pending.push_back({HostEventKind::Focus, static_cast<uint8_t>(on != 0)});
  if (kind == 1) {
    host.pending.push_back({HostEventKind::Activate, static_cast<uint8_t>(on != 0)});
    if (on) web.repaint = true;
  }
  if (kind == 2) host.pending.push_back({HostEventKind::Close, 0});
}

// The sound's ticks due by now, to absolute deadlines; a page held up for long (a tab in
// the background) does not race through the time it lost.
void web_sound_ticks() {
  if (!web.sound_tick) return;
  const Clock::time_point now = Clock::now();
  if (now - web.sound_due > 10 * web.sound_period) web.sound_due = now;
  while (now >= web.sound_due) {
    web.sound_tick();
    web.sound_due += web.sound_period;
  }
}

// The audio callback: N samples (at most 16384) of the ring as 16-bit values.
EMSCRIPTEN_KEEPALIVE const int16_t* web_audio_fill(uint32_t n) {
  if (n > sizeof web.audio_out / sizeof web.audio_out[0]) n = 16384;
  web_sound_ticks();
  audio_consume(web.audio_out, n);
  return web.audio_out;
}

EMSCRIPTEN_KEEPALIVE uint32_t web_steps() {
  return host_virtual_time();
}

}  // extern "C"

namespace {

void (*save_when_lost)() = nullptr;

}  // namespace

// The page going away (its tab closed, another address opened) is the display lost: what
// a close would save is saved, and the page keeps it.
void host_on_display_lost(void (*save)()) {
  save_when_lost = save;
}

extern "C" EMSCRIPTEN_KEEPALIVE void web_page_leaving() {
  if (void (*save)() = save_when_lost) {
    save_when_lost = nullptr;
    save();
  }
}

// F12 in the page downloads the screen as a PNG into the browser's downloads: the page has
// no screenshot folder of its own.
void host_set_shot_folder(const char*) {}
