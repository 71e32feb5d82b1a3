// The sound setup and the effect test: the volume bars, the Left and Right rules heard by
// the sound at once, and the effects played from the list.
#include "screens/sound_setup.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/audio.h"
#include "screens/menu.h"
#include "screens/menu_fixture.h"
#include "sound/mixer.h"

namespace {

using menu_test::MenuTest;
using menu_test::snaps;
using test_menu::Keys;
using test_menu::quit_keys;
using test_menu::operator+;

// Adds to MenuTest two readers of a volume item's drawn bar: cells counts its filled cells, and
// expect_frame checks the brackets and the lines leading to and from them.
class SoundSetup : public MenuTest {
 protected:
  // The cells a bar of an item at row y shows: the filled cell columns from 354 on.
  static int cells(uint32_t y) {
    // Cells stand 3 columns apart from column 354. A cell counts only while both of its first two
    // columns on row y+10 carry the mark colour, and the count ends at the first cell that fails.
    int n = 0;
    for (uint32_t c = 354; c < 640; c += 3) {
      if (at(c, y + 10) != menu_mark_color || at(c + 1, y + 10) != menu_mark_color) break;
      n++;
    }
    return n;
  }
  // Both brackets of a bar of capacity cells at row y, and the lines on either side.
  static void expect_frame(uint32_t pen, uint32_t y, uint32_t capacity) {
    // The right bracket's column: capacity 15 gives 354 + 45 = 399, and 16 gives 402.
    const uint32_t end = 354 + 3 * capacity;
    // The line from the pen up to the left bracket at 352 runs on row y+11.
    for (uint32_t c = pen; c < 352; c++) EXPECT_EQ(at(c, y + 11), menu_mark_color) << c;
    // Both brackets span rows y+3 to y+18, and the two checks after the loop prove they stop
    // there.
    for (uint32_t r = y + 3; r < y + 19; r++) {
      EXPECT_EQ(at(352, r), menu_mark_color) << r;
      EXPECT_EQ(at(end, r), menu_mark_color) << r;
    }
    EXPECT_NE(at(352, y + 2), menu_mark_color);
    EXPECT_NE(at(352, y + 19), menu_mark_color);
    // The top and bottom rows of each bracket turn one column inward, to 353 on the left and end-1
    // on the right.
    for (uint32_t r : {y + 3, y + 18}) {
      EXPECT_EQ(at(353, r), menu_mark_color) << r;
      EXPECT_EQ(at(end - 1, r), menu_mark_color) << r;
    }
    // The line goes on from the right bracket to the screen's last column, 639.
    for (uint32_t c = end; c < 640; c++) EXPECT_EQ(at(c, y + 11), menu_mark_color) << c;
    // Nothing between the last possible cell and the right bracket.
    EXPECT_NE(at(end - 1, y + 10), menu_mark_color);
  }
};

TEST_F(SoundSetup, BarsShowOneCellAStepInAFrameAsWideAsTheRange) {
  start({});
  // Items 1 to 3 are MASTER, MUSIC and SOUND FX VOLUME. Master shows one cell a step in a frame of
  // 15, and music and effects one cell for each 4 in a frame of 16, so 48 gives 12 cells. A value
  // off the steps, 50, gives 13, and any value past the top stops at the frame's capacity.
  const struct {
    int item;  // in sound_menu
    uint8_t value;
    int cells;
    uint32_t capacity;
  } cases[] = {
      {1, 8, 8, 15},
      {1, 15, 15, 15},
      {1, 0, 0, 15},
      {2, 48, 12, 16},
      {2, 64, 16, 16},
      {2, 0, 0, 16},
      {3, 4, 1, 16},
      {3, 64, 16, 16},
      // Off the steps or out of range (a hand-made tq.cfg): never past the frame.
      {2, 50, 13, 16},
      {3, 255, 16, 16},
      {1, 200, 15, 15},
  };
  for (const auto& c : cases) {
    // All three volumes get the same value, so whichever item is checked shows c.value.
    cfg.master_volume = cfg.music_volume = cfg.sfx_volume = c.value;
    menu_current = sound_menu;
    menu_draw();
    const MenuItem& item = sound_menu[c.item];
    // Marking draws the item, bar included, in menu_mark_color, the colour cells and expect_frame
    // look for.
    menu_mark(&item);
    SCOPED_TRACE(std::string(item.text) + " " + std::to_string(c.value));
    EXPECT_EQ(cells(item.y), c.cells);
    const uint32_t y = item.y;
    // Each cell is two columns of mark colour over rows y+5 to y+16, and its third column must
    // show the background.
    for (uint32_t k = 0; k < static_cast<uint32_t>(c.cells); k++)
      for (uint32_t r = y + 5; r < y + 17; r++) {
        EXPECT_EQ(at(354 + 3 * k, r), menu_mark_color);
        EXPECT_EQ(at(356 + 3 * k, r), background_at(356 + 3 * k, r)) << "the gap after a cell";
      }
    // The line starts 3 pixels past the item's text, which begins at item.x + 2.
    const uint32_t pen = item.x - 8 + 10 + v_sprite_text_width(item.text) + 3;
    expect_frame(pen, item.y, c.capacity);
  }
}

// Master moves by 1 within 0 to 15, and music and effects move by 4 within 0 to 64. Off-step
// values stop at the ends: 62 rises only to 64 and 2 falls only to 0. A stored 100 cannot rise but
// still falls by 4, to 96.
TEST_F(SoundSetup, LeftAndRightKeepTheVolumesInTheirRangesAndSteps) {
  start({});
  const struct {
    uint16_t code;
    uint8_t before;
    bool up;
    uint8_t after;
  } cases[] = {
      {item_master_volume, 8, true, 9},
      {item_master_volume, 15, true, 15},
      {item_master_volume, 0, false, 0},
      {item_master_volume, 1, false, 0},
      {item_music_volume, 48, true, 52},
      {item_music_volume, 64, true, 64},
      {item_music_volume, 0, false, 0},
      {item_music_volume, 4, false, 0},
      {item_sfx_volume, 60, true, 64},
      {item_sfx_volume, 64, false, 60},
      // Off the steps: stopped at the ends instead of running past them.
      {item_music_volume, 62, true, 64},
      {item_sfx_volume, 2, false, 0},
      {item_music_volume, 100, true, 100},
      {item_music_volume, 100, false, 96},
  };
  for (const auto& c : cases) {
    // Each case starts from the defaults (8, 48 and 64), so one case's change never leaks into the
    // next.
    cfg_set_defaults();
    uint8_t* v = c.code == item_master_volume  ? &cfg.master_volume
                 : c.code == item_music_volume ? &cfg.music_volume
                                               : &cfg.sfx_volume;
    *v = c.before;
    sound_volume_change(c.code, c.up);
    EXPECT_EQ(*v, c.after) << c.code << " from " << int(c.before) << (c.up ? " right" : " left");
  }
  // Other items hold no volume.
  cfg_set_defaults();
  // Item codes that are not volumes must leave all three at their defaults.
  sound_volume_change(item_music_menu, true);
  sound_volume_change(item_control_type, false);
  EXPECT_EQ(cfg.master_volume, 8);
  EXPECT_EQ(cfg.music_volume, 48);
  EXPECT_EQ(cfg.sfx_volume, 64);
}

TEST_F(SoundSetup, TheSoundHearsAChangeAtOnce) {
  start({});
  mix_init(44100);
  cfg.master_volume = 15;
  // The device volume is zeroed first, so the check below shows the call set it again even though
  // the setting stayed at 15.
  audio_set_volume(0);
  sound_volume_change(item_master_volume, true);
  EXPECT_EQ(cfg.master_volume, 15);
  EXPECT_EQ(audio_get_volume(), 0xF000F000u) << "set again at 15: 61440 in each half";
  sound_volume_change(item_master_volume, false);
  EXPECT_EQ(cfg.master_volume, 14) << "the player's change is the setting";
  EXPECT_EQ(audio_get_volume(), 0xE000E000u) << "and the device's volume";

  cfg.music_volume = 48;
  sound_volume_change(item_music_volume, false);
  // Lowering music from 48 to 44 reaches the mixer's own field at once, and the effects volume
  // below does the same.
  EXPECT_EQ(mix.music_volume, 44);
  cfg.sfx_volume = 64;
  sound_volume_change(item_sfx_volume, false);
  EXPECT_EQ(mix.sfx_volume, 60);
}

TEST_F(SoundSetup, RightOnMasterVolumeRedrawsTheBarOnlyAndEnterOnAVolumeDoesNothing) {
  // SOUND SETUP, three Rights on MASTER VOLUME, Down twice, Enter on SOUND FX VOLUME,
  // then BACK and QUIT.
  start(Keys{"Down", "Enter", "Right", "Right", "Right", "Down", "Down", "Enter", "Down", "Down",
             "Down", "Enter"} +
        quit_keys());
  // Master starts at 8, so three Rights end at 11.
  cfg.master_volume = 8;
  menu_run();
  settle();
  EXPECT_EQ(proc.quit_requested, 1);
  EXPECT_EQ(cfg.master_volume, 11);
  const uint32_t y = sound_menu[1].y;
  // From the screen right after entering SOUND SETUP (snaps[2]) to the one after the third Right
  // (snaps[5]), the bar gains one cell per key while MASTER VOLUME stays selected.
  for (int i = 2; i <= 5; i++) {
    auto screen = pixels(i);
    int n = 0;
    while (screen(354 + 3 * n, y + 10) == menu_mark_color) n++;
    EXPECT_EQ(n, 8 + (i - 2)) << "after " << i - 2 << " Rights";
    EXPECT_EQ(selected(snaps[i], sound_menu), 1);
  }
  EXPECT_EQ(selected(snaps[7], sound_menu), 3);
  EXPECT_EQ(selected(snaps[8], sound_menu), 3) << "Enter on SOUND FX VOLUME";
  // Enter on a volume item leaves the screen exactly as it was.
  EXPECT_TRUE(snaps[7] == snaps[8]);
  EXPECT_TRUE(shows_menu(snaps[12], main_menu)) << "BACK leads to the main menu";
}

TEST_F(SoundSetup, TheEffectTestPlaysEachEffectOnTheMainEffectVoice) {
  start({});
  mix_init(44100);
  const struct {
    int item;
    const char* text;
    int effect;  // in the effect table
    uint32_t length;
  } cases[] = {
      {1, "CHARGE", 0, 22100},     {2, "ALARM TICK", 1, 2205},  {3, "SCENE EXIT", 2, 11025},
      {4, "WORM DEATH", 4, 11438}, {5, "EXTRA LIFE", 3, 11025},
  };
  for (const auto& c : cases) {
    const MenuItem& item = sfx_menu[c.item];
    EXPECT_STREQ(item.text, c.text);
    // Channel 15 is emptied before each play, so an earlier effect cannot pass the check.
    mix.snd_channel[15] = SndChannel{};
    sfx_test_play(item.code);
    const SfxEntry& e = obj.sfx_table[c.effect];
    EXPECT_EQ(mix.snd_channel[15].data, e.data) << c.text;
    // The voice plays at most the case's length, cut to the effect's size when that is shorter.
    // Item order differs from table order: WORM DEATH is effect 4 and EXTRA LIFE is effect 3.
    EXPECT_EQ(mix.snd_channel[15].length, std::min(c.length, e.size)) << c.text;
    // Only channel 15 is used, and channel 14 stays empty.
    EXPECT_EQ(mix.snd_channel[14].data, nullptr) << c.text;
  }
}

TEST_F(SoundSetup, EnterOnAnEffectKeepsTheMenuAndBackLeadsToTheSoundSetup) {
  // SOUND SETUP, TEST SOUND FX, ALARM TICK, Enter twice, BACK, BACK, QUIT.
  start(Keys{"Down",  "Enter", "Down",  "Down", "Down", "Down", "Enter",
             "Down",  "Enter", "Enter", "Down", "Down", "Down", "Down",
             "Enter", "Down",  "Down",  "Down", "Down", "Down", "Enter"} +
        quit_keys());
  // The mixer is set up before the menu runs, so the Enters on ALARM TICK have voices to play on.
  mix_init(44100);
  menu_run();
  EXPECT_EQ(proc.quit_requested, 1);
  EXPECT_TRUE(shows_menu(snaps[7], sfx_menu));
  EXPECT_EQ(selected(snaps[8], sfx_menu), 2);
  EXPECT_EQ(selected(snaps[10], sfx_menu), 2);
  // Two Enters on ALARM TICK play the effect but leave three identical screens.
  EXPECT_TRUE(snaps[8] == snaps[9] && snaps[9] == snaps[10]) << "the menu is not drawn again";
  EXPECT_EQ(mix.snd_channel[15].data, obj.sfx_table[1].data);
  EXPECT_TRUE(shows_menu(snaps[15], sound_menu));
  EXPECT_TRUE(shows_menu(snaps[21], main_menu));
}

}  // namespace
