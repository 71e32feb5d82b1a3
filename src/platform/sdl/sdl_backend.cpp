// The SDL2 backend: the window "TQ", its keys and text, the mouse when it is taken, focus
// and close, and presenting the picture. Presenting happens from the idle function, at most
// at the display's rate and only when something changed; only the changed rows are
// converted and uploaded.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/audio.h"
#include "platform/cp1251.h"
#include "platform/frame_convert.h"
#include "platform/host_internal.h"
#include "platform/key_events.h"
#include "platform/key_usage.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_pad.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/surface_present.h"
#include "platform/sdl/timer_thread.h"
#include "platform/step_pace.h"
#include "platform/timer.h"
#include "platform/window_icon.h"

namespace {

using Clock = std::chrono::steady_clock;

struct SdlState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  // none: the picture goes through the window's surface
  SDL_Texture* texture = nullptr;
  SDL_Surface* surface = nullptr;  // the window's surface as last presented into
  int surface_w = 0, surface_h = 0;
  bool fullscreen = false;
  bool repaint = true;  // the whole window must be presented again (exposed, resized)
  Clock::duration frame_interval = std::chrono::microseconds(16667);
  Clock::time_point last_present{};
  Clock::time_point step_due{};  // when the idle function's next step is due
  bool showing_frame = false;    // the texture holds the game's frame, not the client area
  bool window_lost = false;      // destroyed from outside: nothing more is drawn
  uint32_t lut[256] = {};
  uint32_t rgb[client_width * client_height];
};

// SDL's scan codes are the keys' USB usages.
constexpr bool same_key(SDL_Scancode sc, KeyUsage usage) {
  return static_cast<int>(sc) == static_cast<int>(usage);
}
static_assert(same_key(SDL_SCANCODE_A, usage_a) && same_key(SDL_SCANCODE_RETURN, usage_return) &&
              same_key(SDL_SCANCODE_F1, usage_f1) &&
              same_key(SDL_SCANCODE_KP_ENTER, usage_kp_enter) &&
              same_key(SDL_SCANCODE_LCTRL, usage_lctrl) && same_key(SDL_SCANCODE_RGUI, usage_rgui));
static_assert(display_width == client_width && display_height == client_height,
              "the log and the game share one texture");

SdlState sdl;

void push(HostEventKind kind, uint8_t code) {
  host.pending.push_back({kind, code});
}

void toggle_fullscreen() {
  sdl.fullscreen = !sdl.fullscreen;
  SDL_SetWindowFullscreen(sdl.window, sdl.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  sdl.repaint = true;
}

void translate_key(const SDL_KeyboardEvent& k, bool down) {
  const bool alt_held = (k.keysym.mod & KMOD_ALT) != 0;
  switch (key_event(static_cast<uint16_t>(k.keysym.scancode), down, alt_held)) {
    case KeyRole::Fullscreen:
      if (!k.repeat) toggle_fullscreen();
      break;
    case KeyRole::Shot:
      if (!k.repeat) host_shot_next();
      break;
    case KeyRole::Game:
    case KeyRole::System: break;
  }
}

void translate_text(const char* utf8) {
  if (SDL_GetModState() & KMOD_LALT) return;
  std::string s(utf8);
  size_t pos = 0;
  while (pos < s.size()) {
    uint32_t cp = utf8_next(s, &pos);
    if (cp == 0xFFFFFFFF) continue;
    if (uint8_t c = cp1251_from_unicode(cp)) push(HostEventKind::Char, c);
  }
}

// The window's pixels the picture is placed in: the renderer's output, or the window's
// surface (as big as the window).
void picture_area(int* w, int* h) {
  if (sdl.renderer && SDL_GetRendererOutputSize(sdl.renderer, w, h) == 0) return;
#if SDL_VERSION_ATLEAST(2, 26, 0)
  SDL_GetWindowSizeInPixels(sdl.window, w, h);
#else
  SDL_GetWindowSize(sdl.window, w, h);
#endif
}

SurfaceLayout picture_layout() {
  int w = 0, h = 0;
  picture_area(&w, &h);
  return surface_layout(w, h, display_width, display_height);
}

// The mouse's events come in the window's own coordinates, which may count fewer units than
// its pixels (a desktop that scales windows up).
void translate_mouse(HostEventKind kind, uint8_t button, int x, int y) {
  int win_w = 0, win_h = 0, pix_w = 0, pix_h = 0;
  SDL_GetWindowSize(sdl.window, &win_w, &win_h);
  picture_area(&pix_w, &pix_h);
  if (win_w > 0 && win_h > 0 && (win_w != pix_w || win_h != pix_h)) {
    x = static_cast<int>(std::floor(static_cast<double>(x) * pix_w / win_w));
    y = static_cast<int>(std::floor(static_cast<double>(y) * pix_h / win_h));
  }
  const PicturePoint p = surface_point(picture_layout(), x, y);
  HostEvent event;
  if (host_mouse_event(kind, button, p.x, p.y, &event)) host.pending.push_back(event);
}

uint8_t mouse_button(uint8_t sdl_button) {
  return sdl_button == SDL_BUTTON_LEFT    ? mouse_left
         : sdl_button == SDL_BUTTON_RIGHT ? mouse_right
                                          : 0;
}

void translate(const SDL_Event& e) {
  if (sdl_pad_event(e)) return;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      translate_mouse(HostEventKind::MouseMove, 0, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      translate_mouse(
          e.type == SDL_MOUSEBUTTONDOWN ? HostEventKind::MouseDown : HostEventKind::MouseUp,
          mouse_button(e.button.button), e.button.x, e.button.y);
      break;
    case SDL_KEYDOWN: translate_key(e.key, true); break;
    case SDL_KEYUP: translate_key(e.key, false); break;
    case SDL_TEXTINPUT: translate_text(e.text.text); break;
    case SDL_QUIT: push(HostEventKind::Close, 0); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // Another window taking the keyboard pauses play and nothing more; only a window
        // that is minimised or hidden stops being drawn.
        case SDL_WINDOWEVENT_FOCUS_GAINED: push(HostEventKind::Focus, 1); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: push(HostEventKind::Focus, 0); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: push(HostEventKind::Activate, 0); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          push(HostEventKind::Activate, 1);
          sdl.repaint = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: sdl.repaint = true; break;
        default: break;
      }
      break;
    default: break;
  }
}

// The mouse's events are read only while the mouse is taken; the cursor is left alone.
void sdl_take_mouse(bool take) {
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
    SDL_EventState(type, take ? SDL_ENABLE : SDL_IGNORE);
}

constexpr int max_spans = 8;

// The game's frame: only the parts of rows that differ from what the window shows are
// converted; a new palette converts them all. Returns the changed spans.
int convert_frame(RowSpan* spans) {
  bool all = display.palette_changed || !sdl.showing_frame;
  if (display.palette_changed) frame_palette_lut(display.palette, sdl.lut);
  int n = frame_convert(display.frame, display.shown, display_width, display_height, display_pitch,
                        sdl.lut, sdl.rgb, all, spans, max_spans);
  display.palette_changed = false;
  sdl.showing_frame = true;
  return n;
}

int convert_client_area(RowSpan* spans) {
  static const uint32_t lut[2] = {
      0xFF000000u | client_rgb[0][0] << 16 | client_rgb[0][1] << 8 | client_rgb[0][2],
      0xFF000000u | client_rgb[1][0] << 16 | client_rgb[1][1] << 8 | client_rgb[1][2]};
  const int n = client_convert(lut, sdl.rgb, sdl.repaint || sdl.showing_frame, spans);
  sdl.showing_frame = false;
  return n;
}

// Through the renderer: the changed rows uploaded, the texture drawn where the layout places
// it (as the window's surface would have it, and as the mouse is read), the rest black.
void present_texture(const RowSpan* spans, int n) {
  for (int i = 0; i < n; i++) {
    SDL_Rect rows{0, spans[i].top, client_width, spans[i].bottom - spans[i].top};
    SDL_UpdateTexture(sdl.texture, &rows, sdl.rgb + spans[i].top * client_width,
                      client_width * static_cast<int>(sizeof(uint32_t)));
  }
  SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
  SDL_RenderClear(sdl.renderer);
  const SurfaceLayout l = picture_layout();
  const SDL_Rect to{l.x, l.y, client_width * l.scale, client_height * l.scale};
  SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, &to);
  SDL_RenderPresent(sdl.renderer);
}

// Through the window's surface: only the changed rectangles, scaled, reach the window
// system; the whole window when it was exposed, resized or its surface is new.
void present_surface(const RowSpan* spans, int n, bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(sdl.window);
  if (!surface) return;
  if (surface != sdl.surface || surface->w != sdl.surface_w || surface->h != sdl.surface_h) {
    sdl.surface = surface;
    sdl.surface_w = surface->w;
    sdl.surface_h = surface->h;
    whole = true;
  }
  const SurfaceLayout layout = surface_layout(surface->w, surface->h, client_width, client_height);
  if (whole) {
    surface_blit_all(sdl.rgb, client_width, client_height, surface, layout);
    SDL_UpdateWindowSurface(sdl.window);
    return;
  }
  SDL_Rect rects[max_spans];
  const int k =
      surface_blit_spans(sdl.rgb, client_width, client_height, surface, layout, spans, n, rects);
  if (k > 0) SDL_UpdateWindowSurfaceRects(sdl.window, rects, k);
}

// Converts what changed since the last look and shows it; nothing reaches the window when
// nothing changed. Either way it counts as a look: the next is a frame later.
void present() {
  sdl.last_present = Clock::now();
  if (sdl.window_lost) return;
  const bool whole = sdl.repaint;
  RowSpan spans[max_spans];
  const int n = display.open ? convert_frame(spans) : convert_client_area(spans);
  sdl.repaint = false;
  if (n == 0 && !whole) return;
  if (sdl.renderer)
    present_texture(spans, n);
  else
    present_surface(spans, n, whole);
}

// The window's scale: the one asked for, or the largest whole factor whose window fits the
// desktop's usable area (leaving room for the frame the window manager adds).
int choose_scale(const HostOptions& options) {
  if (options.scale > 0) return options.scale;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int by_w = usable.w / client_width;
  int by_h = (usable.h - 48) / client_height;
  int scale = by_w < by_h ? by_w : by_h;
  return scale < 1 ? 1 : scale;
}

}  // namespace

bool sdl_init(const HostOptions& options) {
  // The game catches the signals to end itself (host_catch_close_signals).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl_system_prepare();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "tq: cannot start SDL: %s\n", SDL_GetError());
    return false;
  }
  int scale = choose_scale(options);
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.window_mode == WindowMode::Fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl.fullscreen = true;
  }
  sdl.window = SDL_CreateWindow("TQ", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                client_width * scale, client_height * scale, flags);
  if (!sdl.window) {
    std::fprintf(stderr, "tq: cannot create the window: %s\n", SDL_GetError());
    SDL_Quit();
    return false;
  }
  // The icon in the title bar and the task bar: the game's own, drawn by the build.
  if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
          const_cast<uint32_t*>(window_icon_argb), window_icon_size, window_icon_size, 32,
          window_icon_size * 4, SDL_PIXELFORMAT_ARGB8888)) {
    SDL_SetWindowIcon(sdl.window, icon);
    SDL_FreeSurface(icon);
  }
  sdl.renderer = sdl_renderer_create(sdl.window);
  // SDL's software renderer would copy the whole window at every present: the window's own
  // surface takes only what changed.
  if (sdl.renderer && sdl_renderer_is_software(sdl.renderer)) {
    SDL_DestroyRenderer(sdl.renderer);
    sdl.renderer = nullptr;
  }
  // No logical size for the renderer: SDL would then move the mouse's events into it by
  // its own rounding. The picture is placed by hand (present_texture).
  if (sdl.renderer) {
    sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, client_width, client_height);
  }
  const bool drawable =
      sdl.renderer ? sdl.texture != nullptr : SDL_GetWindowSurface(sdl.window) != nullptr;
  if (!drawable) {
    std::fprintf(stderr, "tq: cannot draw into the window: %s\n", SDL_GetError());
    sdl_done();
    return false;
  }
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(sdl.window, &mode) == 0 && mode.refresh_rate > 0)
    sdl.frame_interval = std::chrono::microseconds(1000000 / mode.refresh_rate);
  SDL_StartTextInput();
  // The game has no use for the mouse; its events would only wake the idle wait. The
  // editor takes it (host_take_mouse), and its wheel stays unused.
  SDL_EventState(SDL_MOUSEWHEEL, SDL_IGNORE);
  sdl_take_mouse(host.mouse_taken);
  sdl_pad_init();  // without pads the game plays on the keyboard
  window_guard_install(sdl.window);
  sdl.repaint = true;
  present();
  sdl.step_due = Clock::now();
  return true;
}

void sdl_pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) translate(e);
  audio_watch_device();
  // A window destroyed from outside closes the game as its close button does.
  if (!sdl.window_lost && window_guard_lost()) {
    sdl.window_lost = true;
    host.window_gone = true;
    std::fputs("tq: the window was destroyed from outside; closing\n", stderr);
    push(HostEventKind::Close, 0);
  }
}

uint32_t sdl_idle(IdleWake wake) {
  Clock::time_point now = Clock::now();
  // The frame is looked at once a frame at most: the look and the present are one pass over
  // the rows. A wait for an event alone changes nothing on the screen between its steps, so
  // once it has looked it looks again only after an event went to the game.
  const IdleLook look = idle_look(wake, sdl.repaint, now >= sdl.last_present + sdl.frame_interval);
  if (look.look) present();
  const bool settled = look.settled;
  const Clock::duration period = std::chrono::milliseconds(host_timer_period_ms());
  // A settled wait for an event sleeps until one comes (a quarter of a second at most, to
  // look round): the steps it sleeps through change nothing but the clock, so they are
  // taken together when it wakes. A show takes its steps one by one, its events being due
  // at steps of their own.
  if (settled && host.pending.empty() && !host.one_step_at_a_time) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 250)) {
      translate(e);
      sdl_pump();
    }
  }
  // Sleep until the step is due, translating what comes meanwhile; the events become the
  // game's at the step (host_idle), never in between.
  for (;;) {
    now = Clock::now();
    if (now >= sdl.step_due) break;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(sdl.step_due - now).count();
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(left < 1 ? 1 : left))) {
      translate(e);
      sdl_pump();
    }
  }
  // What the window said up to the step is the step's, also when the step was due at once.
  sdl_pump();
  // A late step comes at once, so the game catches up tick by tick; a game held up for long
  // does not race through the time it lost (step_pace.h).
  const StepPace pace = step_pace(now, sdl.step_due, period, settled && !host.one_step_at_a_time);
  sdl.step_due = pace.due;
  const uint32_t steps = pace.steps;
  return steps;
}

namespace {

void sdl_show_cursor(bool show) {
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace

void sdl_done() {
  // A window destroyed from outside leaves nothing to take down that the end of the process
  // does not; SDL's own teardown would only stumble over the missing window.
  if (sdl.window_lost) return;
  if (sdl.texture) SDL_DestroyTexture(sdl.texture);
  if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
  if (sdl.window) SDL_DestroyWindow(sdl.window);
  sdl.texture = nullptr;
  sdl.renderer = nullptr;
  sdl.window = nullptr;
  sdl_pad_done();
  SDL_Quit();
}

SDL_Window* sdl_window() {
  return sdl.window;
}

namespace {

void sdl_display_opened() {
  sdl.repaint = true;
}

// The display is released on the way out; the last picture stays until the window goes.
void sdl_display_closed() {}

// The window's events are released at the steps; none of its own beyond them.
bool sdl_next_event(HostEvent*) {
  return false;
}

}  // namespace

const HostBackend sdl_backend = {
    .init = sdl_init,
    .next_event = sdl_next_event,
    .idle = sdl_idle,
    .done = sdl_done,
    .show_cursor = sdl_show_cursor,
    .take_mouse = sdl_take_mouse,
    .display_opened = sdl_display_opened,
    .display_closed = sdl_display_closed,
    .audio_open = sdl_audio_open,
    .audio_close = sdl_audio_close,
    .audio_watch = sdl_audio_watch,
    .sound_timer_start = timer_thread_start,
    .sound_timer_stop = timer_thread_stop,
};
