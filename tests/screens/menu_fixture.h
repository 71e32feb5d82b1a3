// What the menu tests share: the real tq.rhf, the display with its buffers, a headless host
// fed with keys ten ticks apart, and the screen as it stood before each key and after the
// last one, taken from the tick hook while the game's own loop runs.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host_internal.h"
#include "screens/menu.h"
#include "shell/clock.h"
#include "shell/keyboard.h"
#include "shell/process.h"
#include "shell/settings.h"
#include "support/headless_host.h"
#include "support/menu_keys.h"
#include "video/display.h"
#include "video/draw.h"
#include "video/objects.h"
#include "video/sys_font.h"
#include "video/text.h"
#include "world/level.h"
#include "world/play.h"

namespace menu_test {

constexpr uint32_t key_gap = 10;  // ticks before every key: the menu is waiting again

using Frame = std::vector<uint8_t>;

// The run's bookkeeping, reached from the tick hook.
inline std::vector<uint32_t> snap_times;  // virtual times to take the screen at
inline std::vector<Frame> snaps;
inline uint32_t give_up_at = 0;

inline void snap_tick() {
  const uint32_t t = host_virtual_time();
  for (uint32_t s : snap_times)
    if (s == t) snaps.emplace_back(video.v_surface, video.v_surface + video.v_size);
  if (t > give_up_at) {
    // The loop under test did not come back: nothing can unwind through the host, and the
    // script's end would close the window and end the run as a success.
    std::fprintf(stderr, "menu test: the menu loop did not return by tick %u\n", give_up_at);
    std::abort();
  }
}

class MenuTest : public test_host::HeadlessTest {
 protected:
  void SetUp() override {
    level_reset();
    cfg_set_defaults();
    game = GameState{};
    menu_current = main_menu;
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    level_reset();
    menu_current = nullptr;
  }

  // A fresh headless host that presses KEYS (script key names; "wait N" lines pass as they
  // are), each after key_gap ticks, and keeps the screen just before each key and key_gap
  // ticks after the last: snaps[i] is the screen after i keys. The display starts cleared.
  void start(const std::vector<std::string>& keys) {
    std::string script;
    uint32_t t = 0;
    snap_times.clear();
    snaps.clear();
    for (const std::string& k : keys) {
      if (k.rfind("wait ", 0) == 0) {
        script += k + "\n";
        t += static_cast<uint32_t>(std::stoul(k.substr(5)));
        continue;
      }
      t += key_gap;
      snap_times.push_back(t - 1);
      script += "wait " + std::to_string(key_gap) + "\nkey " + k + "\n";
      t += 1;
    }
    snap_times.push_back(t + key_gap);
    give_up_at = t + 2000;
    start_host(script + "wait 1000000\n");
    start_clock();
    tick_hook.store(snap_tick);
  }
  // Lets the last snapshot's ticks pass after a loop under test returned.
  static void settle() {
    while (host_virtual_time() <= snap_times.back()) poll_keys();
  }

  static uint8_t at(uint32_t x, uint32_t y) { return video.v_surface[y * video.v_pitch + x]; }
  static uint8_t background_at(uint32_t x, uint32_t y) {
    return video.background_image[y * video.v_pitch + x];
  }
  static uint8_t frame_at(const Frame& f, uint32_t x, uint32_t y) {
    return f[y * video.v_pitch + x];
  }
  // The screen of the i-th snapshot as a pixel reader.
  static auto pixels(size_t i) {
    return [i](int x, int y) {
      return frame_at(snaps.at(i), static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    };
  }

  // The item's selection tick left of its left bracket stands in the frame.
  static bool marked(const Frame& f, const MenuItem& item) {
    return frame_at(f, item.x - 12, item.y + 11) == menu_mark_color &&
           frame_at(f, item.x - 8, item.y) == menu_mark_color;
  }
  // Which item of TABLE the frame shows selected: its index in the table, -1 for none,
  // -2 for more than one.
  static int selected(const Frame& f, const MenuItem* table) {
    int found = -1;
    for (int i = 1; table[i].text; i++)
      if (marked(f, table[i])) found = found == -1 ? i : -2;
    return found;
  }
  // The frame shows TABLE: each of its texts drawn in the archive font where it belongs.
  static bool shows_menu(const Frame& f, const MenuItem* table) {
    std::vector<uint8_t> alone(video.v_size, 0);
    uint8_t* saved = video.background_image;
    video.background_image = alone.data();
    for (const MenuItem* p = table; p->text; p++) v_sprite_text_to(p->x, p->y, 26, p->text);
    video.background_image = saved;
    int differ = 0, drawn = 0;
    for (uint32_t i = 0; i < video.v_size; i++)
      if (alone[i]) {
        drawn++;
        if (f[i] != alone[i]) differ++;
      }
    return drawn > 0 && differ == 0;
  }
  // The pixels of "V1.10" at its place on the main menu.
  static bool shows_version(const Frame& f) {
    int ink = 0, hits = 0;
    const char* text = "V1.10";
    for (int i = 0; text[i]; i++) {
      const uint8_t c = static_cast<uint8_t>(text[i]);
      const uint32_t off = sys_font[4 + c * 4] | sys_font[5 + c * 4] << 8;
      for (uint32_t row = 0; row < 16; row++)
        for (int b = 0; b < 8; b++)
          if (sys_font[off + 1 + row] & (0x80 >> b)) {
            ink++;
            if (frame_at(f, 348 + 8 * i + 1 + b, 104 + row) == menu_mark_color) hits++;
          }
    }
    return ink > 0 && hits == ink;
  }
};

}  // namespace menu_test
