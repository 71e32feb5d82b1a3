// What the panel, worm and play tests share: the real tq.rhf, a headless host fed from a
// script, the display with its buffers, the tick clock, an empty scene table, and small
// scenes built by hand. A probe on the tick hook lets a test look at the game while its
// own code runs (every tick of a headless run passes through the hook on the main thread).
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host_internal.h"
#include "shell/clock.h"
#include "shell/keyboard.h"
#include "shell/process.h"
#include "shell/rnd.h"
#include "shell/settings.h"
#include "support/headless_host.h"
#include "video/display.h"
#include "video/draw.h"
#include "video/objects.h"
#include "video/sys_font.h"
#include "world/level.h"
#include "world/panel.h"
#include "world/play.h"
#include "world/scene_draw.h"
#include "world/world.h"
#include "world/worm.h"

namespace play_test {

// Keys go down at these ticks: the brief screen is up after the 63-tick fade, and the
// scene waits for its first key a few ticks after the brief's key.
constexpr const char* brief_key = "wait 80\nkey Space\n";
constexpr const char* start_key = "wait 30\nkey Space\n";

// Called at every tick while set; `probe_ticks` counts the ticks since start().
inline std::function<void()> probe;
inline uint32_t probe_ticks = 0;
inline void probe_tick() {
  probe_ticks++;
  if (probe) probe();
}

class PlayTest : public test_host::HeadlessTest {
 protected:
  void SetUp() override { start(""); }
  // Everything fresh, the host's input from SCRIPT (whose end lies far beyond any test).
  void start(const std::string& script) {
    timer_stop();
    level_reset();
    start_host(script + "\nwait 1000000\n");
    cfg_set_defaults();
    game = GameState{};
    worm = WormState{};
    panel = PanelState{};
    rnd_seed = 1;
    scene_panel_frame = panel_frame;
    probe = nullptr;
    probe_ticks = 0;
    start_clock();
    tick_hook.store(probe_tick);
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    probe = nullptr;
    level_reset();
  }

  // A scene of the given planes, made current; the world is not built yet.
  static Scene* make_scene(std::initializer_list<Plane> planes) {
    Scene* s = scene_new(0, 0);
    EXPECT_NE(s, nullptr);
    level.current_scene = s;
    for (const Plane& p : planes) {
      Plane* slot = plane_new();
      *slot = p;
      level.current_plane = slot;
    }
    return s;
  }
  static Plane plane(uint8_t type, uint8_t x, uint8_t y, uint8_t z, uint8_t w, uint8_t h) {
    return Plane{type, x, y, z, w, h, 0, 0};
  }
  // A teleport on plane p of the current scene.
  static SceneObject* teleport(int p, uint8_t column, uint8_t row, char id, char target) {
    level.current_plane = &level.current_scene->planes[p];
    SceneObject* o = object_from_template(teleport_template);
    EXPECT_NE(o, nullptr);
    o->column = column;
    o->row = row;
    o->id = id;
    o->target = target;
    return o;
  }
  // A strip of five cells whose ends are joined by teleports: a ring of three cells
  // (columns 1 to 3) that the worm runs round to the right from column 1. With the worm on
  // two cells, one cell is free, so the charge and the exit land where this test knows.
  static Scene* ring(int16_t charges, int16_t growth) {
    Scene* s = make_scene({plane(plane_xy, 0, 0, 0, 5, 1)});
    s->charges = charges;
    s->growth = growth;
    teleport(0, 4, 0, 'a', 'b');
    teleport(0, 0, 0, 'b', 0);
    s->start_plane = &s->planes[0];
    s->start_column = 1;
    s->start_row = 0;
    s->start_direction = dir_right;
    return s;
  }
  // A wide plane; the worm starts by default: first plane, cell 0,0, going right.
  static Scene* field(int16_t time = 128, uint8_t width = 60) {
    Scene* s = make_scene({plane(plane_xy, 0, 0, 0, width, 30)});
    s->time = time;
    return s;
  }
  // Two cells and a wall: the worm fills them, finds no room for a charge and dies at its
  // first step.
  static Scene* dead_end() { return make_scene({plane(plane_xy, 0, 0, 0, 2, 1)}); }

  // The scenes made so far are the game; one more stands for the help scene.
  static PlayOutcome play() {
    scene_new(0, 0);
    EXPECT_TRUE(game_prepare());
    return play_game();
  }
  // The scene built, drawn with its panel and shown, as a scene starts.
  static void build_and_draw() {
    ASSERT_TRUE(world_build(level.current_scene));
    scene_draw(true);
    std::copy(video.background_image, video.background_image + video.v_size, video.v_target);
  }
  // The worm placed on a cell, nothing marked yet.
  static void place_worm(Plane* p, uint8_t column, uint8_t row, uint8_t dir) {
    worm.head = {p, column, row, dir};
    worm.tail = worm.head;
    worm.heading = dir;
    worm.worm_length = 2;
    worm.growth_pending = 0;
  }
  static uint8_t cell(int p, int column, int row) {
    const uint8_t* c = cell_at(&level.current_scene->planes[p], static_cast<uint8_t>(column),
                               static_cast<uint8_t>(row));
    return c ? *c : 0xEE;
  }

  static uint8_t at(uint32_t x, uint32_t y) { return video.v_target[y * video.v_pitch + x]; }
  static uint8_t background_at(uint32_t x, uint32_t y) {
    return video.background_image[y * video.v_pitch + x];
  }

  // The pixels a sprite sets when drawn alone with its top-left corner at (x, y):
  // (offset into the screen, index) pairs.
  static std::vector<std::pair<uint32_t, uint8_t>> sprite_pixels(const uint8_t* sprite, uint32_t x,
                                                                 uint32_t y) {
    // Drawn a second time over a different ground, to tell transparent pixels from index 0.
    const uint32_t size = video.v_size;
    std::vector<uint8_t> alone(size, 0), mark(size, 0xFF);
    v_state.x = x;
    v_state.y = y;
    v_sprite_to(sprite, alone.data());
    v_state.x = x;
    v_state.y = y;
    v_sprite_to(sprite, mark.data());
    std::vector<std::pair<uint32_t, uint8_t>> out;
    for (uint32_t i = 0; i < size; i++)
      if (alone[i] == mark[i]) out.push_back({i, alone[i]});
    return out;
  }
  // True when the sprite's pixels stand on the screen at the cell of plane p.
  static bool cell_shows(const Plane* p, uint8_t column, uint8_t row, const uint8_t* sprite) {
    cell_screen_pos(p, column, row);
    const auto pixels = sprite_pixels(sprite, v_state.x, v_state.y);
    if (pixels.empty()) return false;
    for (auto [offset, index] : pixels)
      if (video.v_target[offset] != index) return false;
    return true;
  }

  // Reads a panel value back from the screen: the bitmap-font characters of `charset`
  // ending at x = 640 on the line whose top row is `top`, in colour *color (any colour
  // when it is 0; set to the colour found).
  static std::string panel_text(uint32_t top, uint8_t* color = nullptr,
                                const char* charset = "0123456789:") {
    std::string text;
    uint8_t found = 0;
    for (int tx = 632; tx >= 0; tx -= 8) {
      char hit = 0;
      for (const char* c = charset; *c && !hit; c++)
        if (glyph_at(static_cast<uint8_t>(*c), tx, top, &found)) hit = *c;
      if (!hit) break;
      text.insert(text.begin(), hit);
    }
    if (color) *color = found;
    return text;
  }
  // The glyph of c drawn at (tx, ty): every set bit in one colour, every other pixel of
  // its box something else.
  static bool glyph_at(uint8_t c, int tx, uint32_t ty, uint8_t* color) {
    const uint32_t off = sys_font[4 + c * 4] | sys_font[5 + c * 4] << 8;
    int ink = -1;
    for (uint32_t row = 0; row < 16; row++)
      for (int b = 0; b < 8; b++) {
        const int x = tx + 1 + b;
        if (x >= 640) continue;
        const bool set = sys_font[off + 1 + row] & (0x80 >> b);
        const uint8_t px = at(static_cast<uint32_t>(x), ty + row);
        if (set) {
          if (ink < 0) ink = px;
          if (px != ink) return false;
        }
      }
    if (ink < 0) return false;
    for (uint32_t row = 0; row < 16; row++)
      for (int b = 0; b < 8; b++) {
        const int x = tx + 1 + b;
        if (x >= 640) continue;
        const bool set = sys_font[off + 1 + row] & (0x80 >> b);
        if (!set && at(static_cast<uint32_t>(x), ty + row) == ink) return false;
      }
    *color = static_cast<uint8_t>(ink);
    return true;
  }
};

}  // namespace play_test
