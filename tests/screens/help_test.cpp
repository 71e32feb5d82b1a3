// The help screen as the player sees it: the four cubes turning through their frames on
// the left, the labels, captions and controls where they belong, and any key to leave.
#include "screens/help.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "screens/help_texts.h"
#include "support/bitmap_text.h"
#include "world/placed.h"
#include "world/play_fixture.h"

namespace {

using play_test::PlayTest;
using play_test::probe;
using play_test::probe_ticks;

class Help : public PlayTest {
 protected:
  // A fresh help scene, the display showing the game palette, input from SCRIPT.
  void begin(const std::string& script) {
    start(script);
    ASSERT_NE(help_scene_append(), nullptr);
    level.current_scene = &level.scene_table[0];  // as after a game: the screen must switch
    v_set_palette(video.v_palette);
  }
  // The archive font's glyph of c must stand with its top-left at (x, y).
  static void expect_archive_glyph(char c, int x, int y) {
    const uint8_t* font = obj.font;
    const uint32_t off = font[c * 4] | font[c * 4 + 1] << 8 | font[c * 4 + 2] << 16;
    int drawn = 0;
    for (auto [offset, index] : sprite_pixels(font + off, x, y)) {
      EXPECT_EQ(video.v_target[offset], index) << c << " at " << x << "," << y;
      drawn++;
    }
    EXPECT_GT(drawn, 10) << c;
  }
};

TEST_F(Help, LabelsCaptionsAndControlsStandAtTheirPlacesOverTheStripedPanel) {
  begin("wait 30\nkey Space");
  help_show();

  // The title and the four labels, 64 rows apart, at column 124.
  expect_archive_glyph('T', 124, 60);
  expect_archive_glyph('R', 124, 124);
  expect_archive_glyph('C', 124, 188);
  expect_archive_glyph('T', 124, 252);
  expect_archive_glyph('E', 124, 316);
  auto at = [](int x, int y) { return video.v_target[y * video.v_pitch + x]; };
  // Each Russian caption 21 rows under its label, the controls in both languages on the
  // right, all in colour 163.
  EXPECT_GT(test_text::expect_bitmap_text(at, 124, 145, 64, help_captions, 163), 300);
  EXPECT_GT(test_text::expect_bitmap_text(at, 336, 64, 16, help_controls_english, 163), 500);
  EXPECT_GT(test_text::expect_bitmap_text(at, 336, 256, 16, help_controls_russian, 163), 500);

  // The panel's stripes: every even row from column 319 to 638, in the screen and in the
  // background buffer, the odd rows and the rows past 476 untouched.
  for (int x = 300; x < 640; x++) {
    const uint8_t striped = x >= 319 && x <= 638 ? 98 : 0;
    EXPECT_EQ(at(x, 0), striped) << x;
    EXPECT_EQ(at(x, 476), striped) << x;
    EXPECT_EQ(at(x, 478), 0) << x;
    EXPECT_EQ(at(x, 1), 0) << x;
    EXPECT_EQ(video.background_image[476 * video.v_pitch + x], striped) << x;
  }
}

TEST_F(Help, TheHelpSceneIsShownAtItsFixedPlaceAndItsObjectsTurnThroughTheirFrames) {
  begin("wait 300\nkey Space");
  const Scene* scene = level.help_scene;
  ASSERT_EQ(scene->object_count, 9);
  // Every tick: which picture each object shows at its cell. Frames repeat pictures (the
  // pulse out and back), so pictures are counted, not frame numbers.
  std::vector<std::set<const uint8_t*>> seen(scene->object_count);
  // The pixels each picture sets at its object's cell, worked out once the screen has
  // placed the world.
  std::map<std::pair<int, const uint8_t*>, std::vector<std::pair<uint32_t, uint8_t>>> pixels;
  int ticks_with_all_shown = 0;
  probe = [&] {
    if (probe_ticks < 2) return;  // the first pass has not drawn yet
    bool all = true;
    for (int i = 0; i < scene->object_count; i++) {
      const SceneObject& o = scene->objects[i];
      const uint8_t* shown = nullptr;
      for (int k = 0; k < o.frame_count && !shown; k++) {
        const uint8_t* picture = o.frames[o.plane->type * o.frame_count + k];
        auto& set = pixels[{i, picture}];
        if (set.empty()) {
          cell_screen_pos(o.plane, o.column, o.row);
          set = sprite_pixels(picture, v_state.x, v_state.y);
        }
        bool match = true;
        for (auto [offset, index] : set) match = match && video.v_target[offset] == index;
        if (match) shown = picture;
      }
      if (shown)
        seen[i].insert(shown);
      else
        all = false;
    }
    ticks_with_all_shown += all;
  };
  help_show();
  probe = nullptr;

  EXPECT_EQ(world.scene, level.help_scene) << "the help scene's world is built";
  EXPECT_EQ(level.current_scene, level.help_scene);
  EXPECT_EQ(world.origin_x, 64);
  EXPECT_EQ(world.origin_y, 128);
  EXPECT_GT(ticks_with_all_shown, 250) << "every object stands on its cell at every tick";
  for (int i = 0; i < scene->object_count; i++) {
    const SceneObject& o = scene->objects[i];
    const std::set<const uint8_t*> pictures(o.frames + o.plane->type * o.frame_count,
                                            o.frames + (o.plane->type + 1) * o.frame_count);
    EXPECT_GE(pictures.size(), 3u);
    EXPECT_EQ(seen[i], pictures) << "object " << i << " (kind " << int(o.kind)
                                 << ") shows every one of its pictures";
  }
  // The plain cube's faces are where the world places them: the top of cube 0 at (64, 128)
  // plus the projection of its corner cell.
  EXPECT_TRUE(cell_shows(&scene->planes[2], 0, 0, obj.face_tiles[plane_xz]));
  cell_screen_pos(&scene->planes[0], 0, 0);
  EXPECT_EQ(v_state.x, 64u);
}

// Any key leaves, a key without a character too; the keys the screen describes do
// nothing here but leave it.
TEST_F(Help, AnyKeyLeavesAndTheDescribedKeysDoNothingElse) {
  for (const char* key : {"LShift", "Up", "KP+", "A", "Z", "P", "T", "Esc"}) {
    SCOPED_TRACE(key);
    begin(std::string("wait 25\nkey ") + key + "\nwait 5\nkey Space");
    cfg.move_delay = 7;
    game.normal_play = 1;
    help_show();
    EXPECT_EQ(host_virtual_time(), 25u) << "left at the key's own tick";
    EXPECT_EQ(cfg.move_delay, 7u);
    EXPECT_EQ(game.normal_play, 1);
    // The key is used up: nothing is waiting for the menu but the later Space.
    key_state.key_downs = 0;
    pump_messages();
    EXPECT_EQ(key_state.key_downs, 0);
  }
}

// The Russian texts are the ones written in plain letters beside them in the code.
TEST(HelpTexts, RussianTextsAreTheirWindows1251Bytes) {
  auto to_cp1251 = [](const std::string& utf8) {
    std::string out;
    EXPECT_TRUE(utf8_to_cp1251(utf8, &out));
    return out;
  };
  EXPECT_EQ(help_captions, to_cp1251("обычная поверхность\nзаряд\nтелепорт\nвыход"));
  EXPECT_EQ(help_controls_russian,
            to_cp1251("ОСНОВНОЕ УПРАВЛЕНИЕ:\n  стрелки: перемещение\n  [shift]: ускорение\n"
                      "  + или A: повышение скорости\n  - или Z: понижение скорости\n"
                      "  P: пауза (any key: продолжение)\n\nВ НАЧАЛЕ УРОВНЯ:\n"
                      "  T: включение тренировочного режима"));
}

}  // namespace
