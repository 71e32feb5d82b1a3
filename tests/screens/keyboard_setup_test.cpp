// The keyboard setup: the framed control type, its toggles, and the redefinition pass with
// its blinking arrows, key names and final prompt.
#include "screens/keyboard_setup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/key_usage.h"
#include "screens/menu.h"
#include "screens/menu_fixture.h"
#include "support/bitmap_text.h"
#include "video/key_slot.h"

namespace {

using menu_test::Frame;
using menu_test::MenuTest;
using menu_test::snaps;
using test_menu::Keys;
using test_menu::quit_keys;
using test_menu::operator+;
using test_text::expect_bitmap_text;

class KeyboardSetup : public MenuTest {
 protected:
  // The pixels an image sets when drawn alone at (x, y) all show it in the frame.
  static bool shows_image(const Frame& f, const uint8_t* image, uint32_t x, uint32_t y) {
    std::vector<uint8_t> a(video.v_size, 0), b(video.v_size, 0xFF);
    v_state.x = x;
    v_state.y = y;
    v_sprite_to(image, a.data());
    v_state.x = x;
    v_state.y = y;
    v_sprite_to(image, b.data());
    int drawn = 0;
    for (uint32_t i = 0; i < video.v_size; i++)
      if (a[i] == b[i]) {
        drawn++;
        if (f[i] != a[i]) return false;
      }
    return drawn > 0;
  }
  // The twelve keys of a pass, as script names, and their scan codes.
  static std::vector<std::string> pass_keys() {
    return {"Esc", "Enter", "A", "Z", "Q", "Q", "0x56", "F11", "Space", "KP+", "1", "Right"};
  }
  static constexpr uint8_t pass_codes[12] = {0x01, 0x1C, 0x1E, 0x2C, 0x10, 0x10,
                                             0x56, 0x57, 0x39, 0x4E, 0x02, 0x4D};
};

TEST_F(KeyboardSetup, KeyNamesCoverEveryScanCodeAndFitTheLine) {
  const struct {
    uint8_t scan;
    const char* name;
  } known[] = {
      {0x00, "<none>"}, {0x01, "[esc]"},   {0x0E, "[bs]"},    {0x1C, "[enter]"}, {0x2A, "[lshift]"},
      {0x2B, "\\"},     {0x37, "[prscr]"}, {0x39, "[space]"}, {0x4A, "- grey"},  {0x4C, "5 num"},
      {0x50, "[down]"}, {0x51, "[pgdn]"},  {0x52, "[ins]"},   {0x53, "[del]"},
  };
  for (const auto& k : known) EXPECT_STREQ(key_name(k.scan), k.name) << int(k.scan);
  EXPECT_STREQ(key_name(0x57), "F11");
  EXPECT_STREQ(key_name(0x58), "F12");
  // The longest caption ends at 456 + 8 * 15 = 576: a name has 8 characters of room.
  for (int scan = 0; scan < 256; scan++) {
    const char* name = key_name(static_cast<uint8_t>(scan));
    ASSERT_NE(name, nullptr) << scan;
    EXPECT_GT(std::strlen(name), 0u) << scan;
    EXPECT_LE(std::strlen(name), 8u) << scan;
  }
  EXPECT_STRNE(key_name(0x54), key_name(0x55)) << "keys past the table are told apart";
}

// Every key the hosts pass on (the one table of keys) has a name of its own on the cube's
// captions, never the fallback of a code; the letters, digits and F-keys by the name the
// script knows them by.
TEST_F(KeyboardSetup, EveryKeyOfTheTableHasItsName) {
  for (int i = 0; i < key_code_count; i++) {
    const KeyCode& k = key_codes[i];
    char fallback[16];
    std::snprintf(fallback, sizeof fallback, "[key%02X]", k.scan);
    EXPECT_STRNE(key_name(k.scan), fallback) << "usage " << k.usage;
    const std::string script_name = k.name ? k.name : "";
    const bool same_name =
        (script_name.size() == 1) || (script_name.size() >= 2 && script_name[0] == 'F' &&
                                      script_name[1] >= '1' && script_name[1] <= '9');
    if (same_name) {
      EXPECT_EQ(key_name(k.scan), script_name) << "usage " << k.usage;
    }
  }
}

TEST_F(KeyboardSetup, ControlTypeStandsFramedBesideItsItem) {
  start({});
  for (ControlType type : {ABSOLUTE, RELATIVE}) {
    cfg.control_type = type;
    menu_current = keyboard_menu;
    menu_draw();
    const MenuItem& item = keyboard_menu[1];
    const uint32_t y = item.y;
    menu_mark(&item);
    const char* text = type == ABSOLUTE ? "ABSOLUTE" : "RELATIVE";
    EXPECT_STREQ(control_type_text(), text);
    auto screen = [](int x, int py) { return at(x, py); };
    EXPECT_GT(expect_bitmap_text(screen, 354, y + 5, 0, text, menu_mark_color), 50);
    const uint32_t pen = item.x - 8 + 10 + v_sprite_text_width(item.text) + 3;
    for (uint32_t c = pen; c < 352; c++) EXPECT_EQ(at(c, y + 11), menu_mark_color) << c;
    for (uint32_t r = y + 3; r < y + 19; r++) {
      EXPECT_EQ(at(352, r), menu_mark_color) << r;
      EXPECT_EQ(at(420, r), menu_mark_color) << r;
    }
    for (uint32_t r : {y + 3, y + 19}) {
      EXPECT_EQ(at(353, r), menu_mark_color);
      EXPECT_EQ(at(419, r), menu_mark_color);
    }
    for (uint32_t c = 420; c < 640; c++) EXPECT_EQ(at(c, y + 11), menu_mark_color) << c;
  }
  cfg.control_type = static_cast<ControlType>(7);  // any nonzero value of tq.cfg
  EXPECT_STREQ(control_type_text(), "ABSOLUTE");
  control_type_toggle();
  EXPECT_EQ(cfg.control_type, RELATIVE);
  control_type_toggle();
  EXPECT_EQ(cfg.control_type, ABSOLUTE);
}

TEST_F(KeyboardSetup, LeftAndRightToggleAtOnceAndEnterDrawsTheMenuAgain) {
  // KEYBOARD SETUP, Left, Right, Down, Up, Enter, then BACK and QUIT.
  start(Keys{"Down", "Down", "Enter", "Left", "Right", "Left", "Enter", "Down", "Down", "Enter"} +
        quit_keys());
  cfg.control_type = RELATIVE;
  menu_run();
  EXPECT_EQ(proc.quit_requested, 1);
  const uint32_t y = keyboard_menu[1].y;
  const char* expected[] = {"RELATIVE", "ABSOLUTE", "RELATIVE", "ABSOLUTE", "RELATIVE"};
  for (int i = 0; i < 5; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(selected(snaps[3 + i], keyboard_menu), 1);
    EXPECT_GT(expect_bitmap_text(pixels(3 + i), 354, y + 5, 0, expected[i], menu_mark_color), 50);
  }
  EXPECT_TRUE(shows_menu(snaps[10], main_menu));
  EXPECT_EQ(cfg.control_type, RELATIVE);
}

TEST_F(KeyboardSetup, ARedefinitionPassTakesEveryKeyAndEnterKeepsThem) {
  start(Keys{"Down", "Down", "Enter", "Down", "Enter"} + pass_keys() +
        Keys{"Enter", "Down", "Down", "Enter"} +  // the prompt, BACK
        quit_keys());
  menu_run();
  EXPECT_EQ(proc.quit_requested, 1);
  for (int i = 0; i < 12; i++)
    EXPECT_EQ(cfg.key_table[key_slot[i].key_index], pass_codes[i]) << key_slot[i].caption;

  // The screen before the prompt's key: cube, arrows, captions and names over the menu.
  const Frame& done = snaps[17];
  const uint8_t* cube = obj_image("BIGCUBE.HPX");
  ASSERT_NE(cube, nullptr);
  for (int i = 0; i < 12; i++) {
    SCOPED_TRACE(key_slot[i].caption);
    const uint32_t row = 220 + 16 * i;
    EXPECT_GT(expect_bitmap_text(pixels(17), 456, row, 0, key_slot[i].caption, 163), 30);
    const uint32_t name_x = 456 + 8 * static_cast<uint32_t>(std::strlen(key_slot[i].caption));
    EXPECT_GT(expect_bitmap_text(pixels(17), name_x, row, 0, key_name(pass_codes[i]), 166), 5);
    EXPECT_TRUE(shows_image(done, obj.key_arrow_a[i], 224 + key_slot[i].x, 256 + key_slot[i].y))
        << "the finished arrow stays as image A";
  }
  EXPECT_GT(expect_bitmap_text(pixels(17), 432, 440, 0, "[enter]: OK  [esc]: reset", 163), 100);
  // The menu stays behind: its title is untouched.
  EXPECT_EQ(frame_at(done, 0, 0), menu_mark_color);
  // Before the first key: the cube, and the first caption alone.
  EXPECT_TRUE(shows_image(snaps[5], obj.key_arrow_a[0], 224 + 32, 256 + 72));
  EXPECT_GT(expect_bitmap_text(pixels(5), 456, 220, 0, key_slot[0].caption, 163), 30);
  for (uint32_t r = 236; r < 252; r++)
    for (uint32_t c = 456; c < 640; c++)
      ASSERT_NE(frame_at(snaps[5], c, r), 163) << "no second caption yet: " << c << "," << r;
  // After it, the keyboard menu again.
  EXPECT_TRUE(shows_menu(snaps[18], keyboard_menu));
  EXPECT_EQ(selected(snaps[18], keyboard_menu), 1);
}

TEST_F(KeyboardSetup, TheArrowBlinksBetweenItsTwoImagesEvery36Ticks) {
  // A pass called on its own: the first step waits 100 ticks for its key.
  std::vector<std::string> keys = {"wait 100"};
  for (const std::string& k : pass_keys()) keys.push_back(k);
  keys.push_back("Enter");
  start(keys);
  menu_test::snap_times = {1, 30, 37, 70, 73, 100};
  key_redefine();
  settle();
  ASSERT_EQ(snaps.size(), 6u);
  const KeySlot& s = key_slot[0];
  const uint8_t* a = obj.key_arrow_a[0];
  const uint8_t* b = obj.key_arrow_b[0];
  const uint32_t x = 224 + s.x, y = 256 + s.y;
  EXPECT_TRUE(shows_image(snaps[0], a, x, y));
  EXPECT_TRUE(shows_image(snaps[1], a, x, y));
  EXPECT_TRUE(shows_image(snaps[2], b, x, y));
  EXPECT_TRUE(shows_image(snaps[3], b, x, y));
  EXPECT_TRUE(shows_image(snaps[4], a, x, y));
  EXPECT_FALSE(snaps[1] == snaps[2]) << "the two images differ on the screen";
}

TEST_F(KeyboardSetup, EscAtThePromptPutsTheDefaultKeysBack) {
  std::vector<std::string> keys = pass_keys();
  keys.push_back("Esc");
  start(keys);
  std::memcpy(cfg.key_table, "ABCDEFGHIJKL", 12);
  key_redefine();
  EXPECT_EQ(std::memcmp(cfg.key_table, "HMPKHMPKHMPK", 12), 0);

  keys.back() = "Space";
  start(keys);
  std::memcpy(cfg.key_table, "ABCDEFGHIJKL", 12);
  key_redefine();
  for (int i = 0; i < 12; i++) EXPECT_EQ(cfg.key_table[key_slot[i].key_index], pass_codes[i]);
}

}  // namespace
