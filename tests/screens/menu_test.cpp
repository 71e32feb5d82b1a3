// The menu engine and the main menu, credits and music test, run by the game's own loop on
// a headless display with the real tq.rhf and checked on the screen.
#include "screens/menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "screens/menu_fixture.h"
#include "screens/menu_texts.h"
#include "sound/mixer.h"
#include "sound/player.h"
#include "support/bitmap_text.h"
#include "support/dirs.h"
#include "support/files.h"
#include "support/menu_keys.h"
#include "video/scope.h"

namespace {

using menu_test::MenuTest;
using menu_test::snaps;
using test_menu::Keys;
using test_menu::quit_keys;
using test_text::expect_bitmap_text;
using test_menu::operator+;

class Menus : public MenuTest {};

// The items of main_menu, by index in the table.
constexpr int start_game = 1, sound_setup = 2, help = 4, high_scores = 5, credits = 6, quit = 7;

// With no keys, start() sets a single snapshot time and a give-up tick, so menu_draw here draws
// once on a display the fixture has cleared. The loop checks every seventh column from 400 on,
// where only the stripes are drawn, and column 318, which stays black outside rows 94 to 380.
TEST_F(Menus, TheBackgroundIsStripedOnTheRightWithTheTextsInTheArchiveFont) {
  start({});
  menu_draw();
  for (uint32_t y = 0; y < 480; y++) {
    EXPECT_EQ(background_at(639, y), 0) << "column 639 stays black, row " << y;
    if (y < 94 || y > 380) {
      EXPECT_EQ(background_at(318, y), 0) << "left of the stripes " << y;
    }
    // No text reaches this far right: the stripes stand alone.
    for (uint32_t x = 400; x < 639; x += 7)
      ASSERT_EQ(background_at(x, y), (y % 2 == 0 && y <= 476) ? 98 : 0) << x << "," << y;
  }
  // The stripes cover the even rows from 0 to 476, starting at column 319. Row 478 is even but
  // lies past 476, so it stays black.
  EXPECT_EQ(background_at(319, 0), 98);
  EXPECT_EQ(background_at(638, 476), 98);
  EXPECT_EQ(background_at(319, 478), 0);
  // The screen is the background with the corner square on it.
  for (uint32_t y = 0; y < 480; y++)
    for (uint32_t x = 0; x < 640; x++) {
      // The 16 by 16 corner square is the only thing drawn over the background, apart from the 40
      // by 16 box at 348,104. That box holds "V1.10": five glyphs, 8 pixels wide and 16 rows high,
      // the same area shows_version reads.
      if (x < 16 && y < 16) {
        ASSERT_EQ(at(x, y), menu_mark_color) << x << "," << y;
      } else if (!(x >= 348 && x < 388 && y >= 104 && y < 120)) {
        ASSERT_EQ(at(x, y), background_at(x, y)) << x << "," << y;
      }
    }
  // shows_menu draws each text of the table alone into a zeroed buffer. It then requires every
  // inked pixel to match this frame.
  EXPECT_TRUE(
      shows_menu(menu_test::Frame(video.v_surface, video.v_surface + video.v_size), main_menu));
}

// Each table is made current and redrawn over the previous one, so each drawing must both show its
// own texts and hide or show the version on its own.
TEST_F(Menus, TheVersionStandsOnTheMainMenuOnly) {
  start({});
  const MenuItem* tables[] = {main_menu,  credits_menu, music_menu,
                              sound_menu, sfx_menu,     keyboard_menu};
  for (const MenuItem* table : tables) {
    menu_current = table;
    menu_draw();
    menu_test::Frame f(video.v_surface, video.v_surface + video.v_size);
    EXPECT_EQ(shows_version(f), table == main_menu) << table[0].text;
    EXPECT_TRUE(shows_menu(f, table)) << table[0].text;
  }
}

TEST_F(Menus, TheMarkBracketsTheTextLinesToTheEdgeAndShowsTheNoteEndingAt630) {
  start({});
  // START GAME, a code without a widget, and CREDITS, whose note is plain ASCII.
  for (int index : {start_game, credits}) {
    // Redrawing first clears the mark left by the previous item, so each item's mark is measured
    // on a fresh screen.
    menu_draw();
    const MenuItem& item = main_menu[index];
    const uint32_t x = item.x, y = item.y;
    menu_mark(&item);
    // The mark is a tick 4 pixels long at row y+11, starting 12 pixels left of the text. A bracket
    // 22 rows high stands at x-8, with 4-pixel arms on its top and bottom rows.
    for (uint32_t i = 0; i < 4; i++) {
      EXPECT_EQ(at(x - 12 + i, y + 11), menu_mark_color);
      EXPECT_EQ(at(x - 8 + i, y), menu_mark_color);
      EXPECT_EQ(at(x - 8 + i, y + 21), menu_mark_color);
    }
    EXPECT_NE(at(x - 13, y + 11), menu_mark_color);
    for (uint32_t r = 0; r < 22; r++) EXPECT_EQ(at(x - 8, y + r), menu_mark_color) << r;
    EXPECT_NE(at(x - 8, y + 22), menu_mark_color);

    // The right bracket's arms start 10 pixels past the left bracket plus the text width. Its
    // upright is at right+3, and from there a one-pixel line runs along row y+11 to column 639.
    const uint32_t right = x - 8 + 10 + v_sprite_text_width(item.text);
    for (uint32_t i = 0; i < 4; i++) {
      EXPECT_EQ(at(right + i, y), menu_mark_color);
      EXPECT_EQ(at(right + i, y + 21), menu_mark_color);
    }
    EXPECT_NE(at(right - 1, y + 21), menu_mark_color);
    for (uint32_t r = 0; r < 22; r++) EXPECT_EQ(at(right + 3, y + r), menu_mark_color) << r;
    for (uint32_t c = right + 3; c < 640; c++) ASSERT_EQ(at(c, y + 11), menu_mark_color) << c;
    EXPECT_NE(at(right + 4, y + 10), menu_mark_color);

    // The note is right-aligned in 8-pixel glyphs. A 5-character note starts at 630 - 40 = 590 and
    // ends at 630.
    const uint32_t left = 630 - 8 * static_cast<uint32_t>(std::strlen(item.note));
    auto screen = [](int px, int py) { return at(px, py); };
    EXPECT_GT(expect_bitmap_text(screen, left, y + 13, 0, item.note, menu_mark_color), 20);
    // Columns 631 to 639 across the note's 16 rows must stay background, so no glyph column spills
    // past 630.
    for (uint32_t r = y + 13; r < y + 29; r++)
      for (uint32_t c = 631; c < 640; c++)
        EXPECT_EQ(at(c, r), background_at(c, r)) << "nothing right of 630: " << c << "," << r;

    // Removing the mark repairs the whole band, note and scope included.
    v_scope(0, static_cast<uint16_t>(y + 4));
    // A scope drawn in the band just before must vanish too. Only the corner square and the
    // version may then differ from the background.
    menu_unmark(&item);
    for (uint32_t r = 0; r < 480; r++) {
      for (uint32_t c = 0; c < 640; c++) {
        if (!(c < 16 && r < 16) && !(c >= 348 && c < 388 && r >= 104 && r < 120)) {
          ASSERT_EQ(at(c, r), background_at(c, r)) << c << "," << r;
        }
      }
    }
  }
}

TEST_F(Menus, UpOnTheFirstItemAndDownOnTheLastKeepTheSelection) {
  // start() takes one snapshot before each key and one after the last. The ten expected here are
  // for Up, Down and the keys of quit_keys.
  start(Keys{"Up", "Down"} + quit_keys());
  menu_run();
  settle();
  ASSERT_EQ(snaps.size(), 10u);
  EXPECT_EQ(selected(snaps[0], main_menu), start_game);
  EXPECT_EQ(selected(snaps[1], main_menu), start_game) << "Up on the first item";
  EXPECT_EQ(selected(snaps[2], main_menu), sound_setup);
  EXPECT_EQ(selected(snaps[7], main_menu), quit);
  EXPECT_EQ(selected(snaps[8], main_menu), quit) << "Down on the last item";
  // Choosing QUIT sets the process flag and clears menu_current before menu_run returns.
  EXPECT_EQ(proc.quit_requested, 1);
  EXPECT_EQ(menu_current, nullptr);
}

TEST_F(Menus, MovingTheSelectionRemovesTheOldMarkAndItsNote) {
  start(Keys{"Down", "Up"} + quit_keys());
  menu_run();
  const MenuItem& item = main_menu[start_game];
  const menu_test::Frame& moved = snaps[1];
  // snaps[1] follows the Down. The 28 rows of START GAME, from column 16 to the edge, must be
  // plain background again.
  for (uint32_t r = item.y; r < item.y + 28u; r++)
    for (uint32_t c = 16; c < 640; c++)
      ASSERT_EQ(menu_test::MenuTest::frame_at(moved, c, r), background_at(c, r)) << c << "," << r;
  EXPECT_EQ(selected(snaps[2], main_menu), start_game);
}

// The end-to-end runs walk to QUIT with a figure of their own: it must be the menu's.
TEST(MenuKeys, TheEndToEndRunsWalkToQuitAsTheMenuTableDoes) {
  // downs_to_quit counts from START GAME, so the table must open there.
  ASSERT_EQ(main_menu[1].code, item_start_game) << "the menu opens on START GAME";
  const std::string lib = test_files::read_file(test_dirs::source("tests/e2e/lib.bash"));
  const std::string setting = "\nquit_downs=";
  // The leading newline matches quit_downs= only at the start of a line. atoi then reads the
  // number that follows it.
  const size_t at = lib.find(setting);
  ASSERT_NE(at, std::string::npos) << "tests/e2e/lib.bash sets no quit_downs";
  EXPECT_EQ(std::atoi(lib.c_str() + at + setting.size()), test_menu::downs_to_quit());
}

TEST_F(Menus, QuitSetsTheFlagAndReturns) {
  start(quit_keys());
  game.lives = 3;
  menu_run();
  EXPECT_EQ(proc.quit_requested, 1);
  EXPECT_EQ(menu_current, nullptr);
  EXPECT_EQ(game.lives, 3) << "no game is prepared";
  // Each key comes key_gap ticks after the one before and takes one tick of its own, so the
  // seventh key falls near tick 77. Returning before 79 means menu_run left at that Enter, not at
  // the end of the script's long wait.
  EXPECT_LT(host_virtual_time(), 7 * (menu_test::key_gap + 1) + 2) << "it returns at the Enter";
}

TEST_F(Menus, StartGamePreparesAGameAtTheFirstScene) {
  // Four scenes are created. The test counts the last one as help, leaving three playable.
  for (int i = 0; i < 4; i++) ASSERT_NE(scene_new(0, 0), nullptr);  // three scenes and help
  start({"Enter"});
  // These values are set to stale ones so the checks below show that START GAME resets each of
  // them.
  game.score = 777;
  game.lives = 1;
  game.straight_steps = 12;
  game.next_life_score = 1;
  level.current_scene = &level.scene_table[3];
  menu_run();
  EXPECT_EQ(menu_current, nullptr);
  EXPECT_EQ(proc.quit_requested, 0);
  EXPECT_EQ(game.lives, 10);
  EXPECT_EQ(game.score, 0u);
  EXPECT_EQ(game.straight_steps, 0);
  EXPECT_EQ(game.next_life_score, 5000u);
  EXPECT_EQ(level.current_scene, &level.scene_table[0]);
  // Play starts at the first scene, and the test expects two scenes still to come.
  EXPECT_EQ(game.scenes_left, 2);
}

TEST_F(Menus, StartGameWithoutAPlayableSceneKeepsTheMenu) {
  ASSERT_NE(scene_new(0, 0), nullptr);  // the help scene alone
  // With only the help scene, Enter must keep the menu up. The quit keys that follow then leave it
  // as usual.
  start(Keys{"Enter"} + quit_keys());
  menu_run();
  EXPECT_EQ(proc.quit_requested, 1);
  // SetUp cleared GameState, so zero lives shows that no game was prepared.
  EXPECT_EQ(game.lives, 0);
  EXPECT_TRUE(shows_menu(snaps[1], main_menu));
  EXPECT_EQ(selected(snaps[1], main_menu), start_game);
}

TEST_F(Menus, CreditsVisitTheInformationLinesAndOnlyBackLeaves) {
  start(Keys{"Down", "Down", "Down", "Down", "Down", "Enter",  // CREDITS
             "Enter", "Down", "Enter", "Down", "Down", "Down", "Down", "Enter"} +
        quit_keys());
  menu_run();
  EXPECT_EQ(proc.quit_requested, 1);
  // Five Downs and Enter open CREDITS, so snaps[6] is the first frame of the credits menu, with
  // its first line selected.
  EXPECT_TRUE(shows_menu(snaps[6], credits_menu));
  EXPECT_FALSE(shows_version(snaps[6]));
  EXPECT_EQ(selected(snaps[6], credits_menu), 1);
  EXPECT_EQ(selected(snaps[7], credits_menu), 1) << "Enter on a line does nothing";
  EXPECT_TRUE(shows_menu(snaps[7], credits_menu));
  EXPECT_EQ(selected(snaps[8], credits_menu), 2);
  EXPECT_EQ(selected(snaps[9], credits_menu), 2);
  // Three more Downs reach item 5, BACK. The next Down is clamped there, and its Enter returns to
  // the main menu.
  EXPECT_EQ(selected(snaps[12], credits_menu), 5);  // BACK
  EXPECT_EQ(selected(snaps[13], credits_menu), 5) << "Down on BACK stays";
  EXPECT_TRUE(shows_menu(snaps[14], main_menu));
  EXPECT_TRUE(shows_version(snaps[14]));
  EXPECT_EQ(selected(snaps[14], main_menu), start_game);
}

TEST_F(Menus, TheCreditLinesFitBesideTheirItems) {
  for (const MenuItem* table : {credits_menu, music_menu}) {
    for (const MenuItem* p = table + 1; p->text; p++) {
      // The 8 pixels after each text must still fall left of where its right-aligned note starts,
      // at 630 - 8 * length.
      const uint32_t text_end = p->x + v_sprite_text_width(p->text) + 8;
      EXPECT_LT(text_end, 630 - 8 * std::strlen(p->note)) << p->text;
    }
  }
}

TEST_F(Menus, HelpAndHighScoresComeBackToTheMainMenuWithStartGameSelected) {
  start(Keys{"Down", "Down", "Down", "Enter", "Space",            // HELP and back
             "Down", "Down", "Down", "Down", "Enter", "Space"} +  // HIGH SCORES and back
        quit_keys());
  menu_run();
  EXPECT_EQ(proc.quit_requested, 1);
  // Three Downs select HELP. Enter shows the help screen, and Space returns to the main menu with
  // the selection reset to START GAME.
  EXPECT_EQ(selected(snaps[3], main_menu), help);
  EXPECT_FALSE(shows_menu(snaps[4], main_menu)) << "the help screen is up";
  EXPECT_TRUE(shows_menu(snaps[5], main_menu));
  EXPECT_EQ(selected(snaps[5], main_menu), start_game);
  // Four Downs from START GAME reach HIGH SCORES. The same Enter and Space pair opens the hall of
  // fame and leaves it.
  EXPECT_EQ(selected(snaps[9], main_menu), high_scores);
  EXPECT_FALSE(shows_menu(snaps[10], main_menu)) << "the hall of fame is up";
  EXPECT_TRUE(shows_menu(snaps[11], main_menu));
  EXPECT_EQ(selected(snaps[11], main_menu), start_game);
}

TEST_F(Menus, TheMusicTestPlaysBySongCodeAndKeepsTheSelection) {
  // Rows do not follow codes: ELECTRONIC GARDEN is 18, INTERCEPTOR 17.
  const struct {
    const char* text;
    uint16_t code;
    const char* song;
  } songs[] = {
      {"ACID WORM", 16, "TQ_ACID"},           {"ELECTRONIC GARDEN", 18, "TQ_WALTZ"},
      {"INTERCEPTOR", 17, "TQ_TECH"},         {"TORQUAN BLUES", 19, "TQ_BLUES"},
      {"TQ THEME", 20, "TQ_THEME"},           {"MOBILUM TORQUANUS", 21, "TQ_MOBIL"},
      {"TORQUAN RAVE", 22, "TQ_RAVE"},        {"RAIN WORM", 23, "TQ_RAIN"},
      {"NETWORM PROCESSING", 24, "TQ_SHOGO"}, {"EVERYTHING ENDS", 25, "TQ_END"},
  };
  // Song rows lie 30 pixels apart from y 89. Codes outside 16 to 25 map to no song, as checked
  // just below.
  for (int i = 0; i < 10; i++) {
    EXPECT_STREQ(music_menu[i + 1].text, songs[i].text);
    EXPECT_EQ(music_menu[i + 1].code, songs[i].code);
    EXPECT_EQ(music_menu[i + 1].y, 89 + 30 * i);
    EXPECT_STREQ(music_test_song(songs[i].code), songs[i].song);
  }
  EXPECT_EQ(music_test_song(15), nullptr);
  EXPECT_EQ(music_test_song(26), nullptr);

  // SOUND SETUP, TEST MUSIC, down to TORQUAN RAVE, Enter: the screen stays as it was.
  start(Keys{"Down", "Enter", "Down", "Down", "Down", "Enter"} +
        Keys{"Down", "Down", "Down", "Down", "Down", "Down", "Enter"} +
        Keys{"Down", "Down", "Down", "Down", "Enter",            // BACK
             "Down", "Down", "Down", "Down", "Down", "Enter"} +  // BACK
        quit_keys());
  // The mixer is set up before the run so that choosing a song has a player to load it into.
  mix_init(44100);
  menu_run();
  EXPECT_EQ(proc.quit_requested, 1);
  // The song playing is TQ_RAVE's: its patterns are read from that entry of the archive.
  // (An archive made without songs has nothing to play, and the music stays silent.)
  if (const RhfEntry* rave = rhf_entry("TQ_RAVE.NRM")) {
    const uint8_t* image = rhf_find("TQ_RAVE.NRM");
    bool from_rave = false;
    // A pattern counts as TQ_RAVE's when its data pointer lies within that archive entry's bytes.
    for (const Pattern& p : player.pattern_table)
      if (p.data && p.data >= image && p.data < image + rave->size) from_rave = true;
    EXPECT_TRUE(from_rave);
  }
  // Down and Enter open SOUND SETUP, and three Downs and Enter open TEST MUSIC, so snaps[6] is the
  // music menu. Six more Downs select row 7, TORQUAN RAVE.
  EXPECT_TRUE(shows_menu(snaps[6], music_menu));
  EXPECT_EQ(selected(snaps[12], music_menu), 7);
  EXPECT_EQ(selected(snaps[13], music_menu), 7) << "Enter on a song keeps the selection";
  // The frames before and after the Enter are compared byte for byte, so choosing a song must draw
  // nothing.
  EXPECT_TRUE(snaps[12] == snaps[13]) << "and the menu is not drawn again";
  // Four Downs select BACK, which returns to the sound menu. Five Downs there reach its BACK,
  // which returns to the main menu.
  EXPECT_TRUE(shows_menu(snaps[18], sound_menu)) << "BACK leads to the sound setup";
  EXPECT_TRUE(shows_menu(snaps[24], main_menu));
}

}  // namespace
