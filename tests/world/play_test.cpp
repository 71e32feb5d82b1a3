// The play loop driven the way a player drives it: scripted keys on a headless host, small
// scenes built here, the game's own code from the brief screen to the outcome. A probe on
// the tick hook watches the screen and the counters while the game runs.
#include "world/play.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "play_fixture.h"
#include "support/bitmap_text.h"
#include "world/placed.h"
#include "world/play_texts.h"

namespace {

using play_test::brief_key;
using play_test::PlayTest;
using play_test::probe;
using play_test::probe_ticks;
using play_test::start_key;

// Adds two readers that probes and checks use while or after play() runs: a copy of the visible
// frame and a count of the key presses the game has taken from the script.
class Play : public PlayTest {
 protected:
  // The frame is copied because later drawing overwrites the target buffer. Callers index the copy
  // as y * v_pitch + x.
  static std::vector<uint8_t> screen() {
    return std::vector<uint8_t>(video.v_target, video.v_target + video.v_size);
  }
  // Only actions before script_next have been consumed, and of those only KeyDown events count. A
  // script can therefore hold more start keys than the game ever reaches, and those extra keys are
  // not counted.
  static uint32_t keys_taken() {
    uint32_t n = 0;
    for (size_t i = 0; i < headless.script_next; i++)
      n += headless.script.actions[i].event.kind == HostEventKind::KeyDown;
    return n;
  }
};

TEST(PlayTexts, RussianTextsAreTheWindows1251BytesOfTheirPlainLetters) {
  // Code points below 0x80 pass through unchanged and every other code point goes through
  // cp1251_from_unicode, so each stored text must match that conversion byte for byte.
  auto to_cp1251 = [](const std::string& utf8) {
    std::string out;
    size_t pos = 0;
    while (pos < utf8.size()) {
      uint32_t cp = utf8_next(utf8, &pos);
      out += cp < 0x80 ? static_cast<char>(cp) : static_cast<char>(cp1251_from_unicode(cp));
    }
    return out;
  };
  EXPECT_EQ(time_over_russian, to_cp1251("время истекло"));
  EXPECT_EQ(secret_russian, to_cp1251("Итак, тебе известен секрет телепортов.\n"
                                      "Ты считаешь, что смог обхитрить меня.\n"
                                      "Сейчас я позволю тебе доказать это..."));
}

// Three playable fields are followed by the help scene. The score is set to 77 beforehand so the
// check shows game_prepare clears it.
TEST_F(Play, GamePrepareStartsAtTheFirstSceneAndNeverPlaysTheHelpScene) {
  field();
  field();
  field();
  scene_new(0, 0);  // the help scene
  game.score = 77;
  ASSERT_TRUE(game_prepare());
  EXPECT_EQ(game.lives, 10);
  EXPECT_EQ(game.score, 0u);
  EXPECT_EQ(game.next_life_score, 5000u);
  EXPECT_EQ(game.straight_steps, 0);
  EXPECT_EQ(level.current_scene, &level.scene_table[0]);
  // scenes_left counts the playable scenes after the starting one. Starting at index 0 of three
  // leaves 2; starting at index 2 leaves 0; index 3 is the help scene and is refused.
  EXPECT_EQ(game.scenes_left, 2);
  ASSERT_TRUE(game_prepare(2));
  EXPECT_EQ(game.scenes_left, 0);
  EXPECT_FALSE(game_prepare(3)) << "the help scene";

  // After a reset the level holds only the help scene, so there is no playable scene to start.
  level_reset();
  scene_new(0, 0);
  EXPECT_FALSE(game_prepare()) << "only the help scene: nothing to play";
}

TEST_F(Play, EscWhileWaitingForTheFirstKeyLeaves) {
  start(std::string(brief_key) + "wait 30\nkey Esc");
  field();
  EXPECT_EQ(play(), PlayOutcome::Left);
  EXPECT_EQ(game.lives, 10);
  // The palette holds three bytes per entry, so entry 250 starts at byte 750.
  const uint8_t* entry = video.v_palette + 250 * 3;
  EXPECT_EQ(entry[0], 16);
  EXPECT_EQ(entry[1], 24);
  EXPECT_EQ(entry[2], 20);
}

TEST_F(Play, TheBriefScreenShowsTheNameALineAndTheBrief) {
  start(std::string(brief_key) + start_key + "wait 5\nkey Esc");
  Scene* s = field();
  std::strcpy(s->name, "FIRST LIGHT");
  // The brief gets its own zeroed buffer of brief_size bytes, so the copied text is followed by
  // zeros.
  s->brief = static_cast<char*>(std::calloc(brief_size, 1));
  std::strcpy(s->brief, "one\ntwo\n");
  std::vector<uint8_t> brief;
  probe = [&] {
    // The later checks count 80 ticks for the brief key and 30 for the start key. Tick 75
    // therefore falls while the brief is still showing.
    if (probe_ticks == 75) brief = screen();
  };
  EXPECT_EQ(play(), PlayOutcome::Left);
  ASSERT_FALSE(brief.empty());
  auto brief_at = [&](int x, int y) { return brief[y * video.v_pitch + x]; };
  // The line in colour 163 runs from x 256 to the screen's right edge at 639, and the pixel just
  // left of it stays 0.
  for (int x = 256; x < 640; x++) ASSERT_EQ(brief_at(x, 158), 163) << x;
  EXPECT_EQ(brief_at(255, 158), 0);
  EXPECT_GT(test_text::expect_bitmap_text(brief_at, 256, 164, 18, "one\ntwo\n", 163), 40);
  int name_pixels = 0;
  for (int y = 128; y < 156; y++)
    for (int x = 256; x < 640; x++) name_pixels += brief_at(x, y) != 0;
  EXPECT_GT(name_pixels, 100) << "the name in the archive font";
}

TEST_F(Play, TheTimeLineCountsTheChargeAndTheSecondsOf101Ticks) {
  start(std::string(brief_key) + start_key + "wait 1200\nkey Esc");
  field(128, 120);
  cfg.move_delay = 20;  // slow enough to stay on the plane for twelve seconds
  std::vector<std::pair<uint32_t, std::string>> seen;  // each new TIME text, with its tick
  probe = [&] {
    // Row 88 of the panel holds the TIME text, written as charge_timer:time_left.
    const std::string text = panel_text(88);
    if (!text.empty() && (seen.empty() || seen.back().second != text))
      seen.push_back({probe_ticks, text});
  };
  EXPECT_EQ(play(), PlayOutcome::Left);
  // The countdown below assumes no charge was taken; a taken charge would reset the timer and
  // break the expected sequence.
  ASSERT_EQ(game.charges_left, 2) << "this seed must keep the charge off the worm's way";
  // After the first key the charge timer starts at 5. Each second both numbers fall by one, and
  // after 1 the timer returns to 5: "1:124" is followed by "5:123".
  const std::vector<std::string> want = {"0:128", "5:128", "4:127", "3:126", "2:125", "1:124",
                                         "5:123", "4:122", "3:121", "2:120", "1:119", "5:118"};
  ASSERT_GE(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) {
    EXPECT_EQ(seen[i].second, want[i]) << i;
    // Only the gaps from the third text on are required to be exactly 101 ticks; the first two
    // changes come with the start of play.
    if (i >= 2) {
      EXPECT_EQ(seen[i].first - seen[i - 1].first, 101u) << want[i];
    }
  }
}

TEST_F(Play, AChargeTakenGrowsTheWormAndThenTheExitEndsTheSceneWithItsBonus) {
  start(std::string(brief_key) + start_key);
  ring(1, 1);
  EXPECT_EQ(play(), PlayOutcome::Finished);
  // One step's point, then the exit: twice the length (3 after growing), the charge timer
  // (5 at the start and 5 more for the charge taken) and the 128 seconds left.
  EXPECT_EQ(game.score, 1u + 2 * 3 + 10 + 128);
  EXPECT_EQ(worm.worm_length, 0) << "the worm shrank away";
  EXPECT_EQ(game.lives, 10);
}

TEST_F(Play, AnExitLeadsToTheNextSceneAndItsBriefAndTheLastOneFinishes) {
  start(std::string(brief_key) + start_key + "wait 120\nkey Space\n" + start_key);
  Scene* first = ring(1, 1);
  Scene* second = ring(1, 1);
  std::vector<std::pair<Scene*, uint16_t>> scenes;
  // A pair is recorded whenever the current scene changes, so each scene appears once along with
  // the scenes_left it started with.
  probe = [&] {
    if (scenes.empty() || scenes.back().first != level.current_scene)
      scenes.push_back({level.current_scene, game.scenes_left});
  };
  EXPECT_EQ(play(), PlayOutcome::Finished);
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0], std::pair(first, uint16_t{1}));
  EXPECT_EQ(scenes[1], std::pair(second, uint16_t{0}));
  // Each ring scene scores the 145 traced in the previous test.
  EXPECT_EQ(game.score, 2u * 145);
  // The four taken keys are: the brief key, the start key, Space on the second scene's brief, and
  // its start key.
  EXPECT_EQ(keys_taken(), 4u) << "each scene has its brief";
}

TEST_F(Play, TrainingShowsItsMarkAndAnExitInTrainingRepeatsTheSceneWithoutScore) {
  start(std::string(brief_key) + "wait 30\nkey T\nwait 10\nkey Space\nwait 60\nkey Esc");
  ring(1, 1);
  std::vector<uint8_t> waiting;  // the screen between T and the start key
  int starts = 0;
  uint16_t last_length = 0;
  probe = [&] {
    // The T key falls at tick 110 (80 + 30) and Space at tick 120, so tick 115 shows the waiting
    // screen with the mark.
    if (probe_ticks == 115) waiting = screen();
    // A start is counted whenever the worm's length jumps from 0 to 2. last_length starts at 0, so
    // the first start also counts.
    if (worm.worm_length == 2 && last_length == 0) starts++;
    last_length = worm.worm_length;
  };
  EXPECT_EQ(play(), PlayOutcome::Left);
  EXPECT_EQ(game.score, 0u);
  EXPECT_EQ(game.normal_play, 0) << "training lasts over the repeat";
  EXPECT_GE(starts, 2) << "the scene started again after its exit";
  ASSERT_FALSE(waiting.empty());
  EXPECT_EQ(waiting[0], 61) << "the mark's corner";
  EXPECT_EQ(waiting[2 * video.v_pitch + 2], 61);
  // at() reads the live screen after play() has returned.
  EXPECT_EQ(at(2, 2), 61) << "the mark stays until the scene is drawn anew";
}

TEST_F(Play, ElevenDeathsEndTheGameAndEachTakesALife) {
  std::string script = brief_key;
  // The script holds fourteen start keys, but the game ends after eleven deaths, so only eleven of
  // them are taken.
  for (int i = 0; i < 14; i++) script += start_key;
  start(script);
  dead_end();
  std::vector<uint16_t> lives;
  probe = [&] {
    if (lives.empty() || lives.back() != game.lives) lives.push_back(game.lives);
  };
  EXPECT_EQ(play(), PlayOutcome::GameOver);
  // A value is recorded only when lives changes, so 10 down to 0 gives eleven entries, one per
  // death.
  EXPECT_EQ(lives, (std::vector<uint16_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(keys_taken(), 12u) << "the brief, then eleven starts";
  // Row 114 of the panel shows the lives.
  EXPECT_EQ(panel_text(114), "0");
}

TEST_F(Play, ASceneWithoutPlanesEndsTheGameInsteadOfCrashingIt) {
  std::string script = brief_key;
  // Twelve start keys are one more than the eleven deaths that end the game.
  for (int i = 0; i < 12; i++) script += start_key;
  start(script);
  make_scene({});
  EXPECT_EQ(play(), PlayOutcome::GameOver) << "no cell for the worm: every step is a wall";
}

TEST_F(Play, TrainingNeverCostsALife) {
  std::string script = std::string(brief_key) + "wait 30\nkey T\n";
  // Thirteen deaths in training are more than the ten lives would cover in normal play. The game
  // must therefore still be running when Esc arrives.
  for (int i = 0; i < 13; i++) script += start_key;
  start(script + "wait 30\nkey Esc");
  dead_end();
  EXPECT_EQ(play(), PlayOutcome::Left);
  EXPECT_EQ(game.lives, 10);
  EXPECT_EQ(game.normal_play, 0);
}

TEST_F(Play, TInPlayEndsTrainingAndRestartsTheSceneInNormalPlay) {
  start(std::string(brief_key) + "wait 30\nkey T\nwait 10\nkey Space\nwait 20\nkey T\n" +
        start_key + "wait 30\nkey Esc");
  field();
  std::vector<uint8_t> normal_play;
  probe = [&] {
    if (normal_play.empty() || normal_play.back() != game.normal_play)
      normal_play.push_back(game.normal_play);
  };
  EXPECT_EQ(play(), PlayOutcome::Left);
  // The recorded sequence 1, 0, 1 is: normal play, then training after the first T, then normal
  // play again after the T pressed during play.
  EXPECT_EQ(normal_play, (std::vector<uint8_t>{1, 0, 1}));
  EXPECT_EQ(at(2, 2), 0) << "the mark went with the scene drawn anew";
  EXPECT_GT(game.score, 0u) << "the second start scores";
}

TEST_F(Play, TheTimeOutBoxComesWhenTimeRunsOutAndADeathFollows) {
  start(std::string(brief_key) + start_key + "wait 400\nkey Space\nwait 30\nkey Esc");
  field(1);
  cfg.move_delay = 20;
  std::vector<uint8_t> box;
  uint32_t box_tick = 0, lives_tick = 0;
  probe = [&] {
    // The box is caught on the first tick where time has run out and its top frame row at (193,
    // 165) already has colour 163.
    if (box.empty() && game.time_left == 0 && at(193, 165) == 163) {
      box = screen();
      box_tick = probe_ticks;
    }
    if (!lives_tick && game.lives == 9) lives_tick = probe_ticks;
  };
  EXPECT_EQ(play(), PlayOutcome::Left);
  ASSERT_FALSE(box.empty());
  auto box_at = [&](int x, int y) { return box[y * video.v_pitch + x]; };
  // Rows 165 and 226 are the box's top and bottom frame lines, spanning x 193 to 446. The pixels
  // diagonally outside and inside the top-left corner stay 0.
  for (int x = 193; x < 447; x++) {
    EXPECT_EQ(box_at(x, 165), 163) << x;
    EXPECT_EQ(box_at(x, 226), 163) << x;
  }
  EXPECT_EQ(box_at(192, 164), 0);
  EXPECT_EQ(box_at(194, 166), 0);
  EXPECT_GT(test_text::expect_bitmap_text(box_at, 336, 208, 0, time_over_russian, 163), 100);
  int english = 0;
  for (int y = 174; y < 200; y++)
    for (int x = 200; x < 440; x++) english += box_at(x, y) != 0 && box_at(x, y) != 163;
  EXPECT_GT(english, 50) << "TIME IS OVER in the archive font";
  EXPECT_EQ(game.lives, 9);
  // The life is taken only after the box's 64-tick pause and a key press.
  EXPECT_GT(lives_tick, box_tick + 64) << "the box stays for its pause and a key";
}

TEST_F(Play, AKeyDuringTheTimeOutPauseDoesNotAnswerTheBox) {
  // The box is up about 205 ticks after the start key; a key 10 ticks later falls into
  // the 64-tick pause and is not taken as the answer.
  start(std::string(brief_key) + start_key + "wait 217\nkey Space\nwait 200\nkey Space" +
        "\nwait 30\nkey Esc");
  field(1);
  cfg.move_delay = 20;
  uint32_t box_tick = 0, lives_tick = 0;
  probe = [&] {
    if (!box_tick && game.time_left == 0 && at(193, 165) == 163) box_tick = probe_ticks;
    if (!lives_tick && game.lives == 9) lives_tick = probe_ticks;
  };
  EXPECT_EQ(play(), PlayOutcome::Left);
  ASSERT_GT(box_tick, 0u);
  // Worked timing: the start key lands at tick 110 and the box appears near tick 315. The first
  // Space at tick 327 falls inside the pause that runs to about tick 379, so it is ignored.
  ASSERT_LT(box_tick, 80u + 30 + 217) << "the first key must fall into the pause";
  // The second Space comes 200 ticks later, at tick 527, and only that key answers the box, so the
  // life is lost no earlier than that.
  EXPECT_GE(lives_tick, 80u + 30 + 217 + 200) << "the second key answers the box";
}

TEST_F(Play, TheSecretOfTeleportsAfter4000StepsWithoutATurn) {
  start(std::string(brief_key) + start_key + "wait 4200\nkey Space\nwait 2\nkey Esc");
  // With a step every tick, 4000 straight steps take about 4000 ticks after the start at tick 110.
  ring(0, 0);  // no exit ever, and the worm never grows
  cfg.move_delay = 1;
  std::vector<uint8_t> secret;
  uint32_t secret_tick = 0;
  probe = [&] {
    // The secret sets time_left to 15 and charges_left to 6, and resets the straight count. The
    // snapshot is taken on the first tick where all three hold.
    if (secret.empty() && game.time_left == 15 && game.charges_left == 6 &&
        game.straight_steps == 0) {
      secret = screen();
      secret_tick = probe_ticks;
    }
  };
  EXPECT_EQ(play(), PlayOutcome::Left);
  ASSERT_FALSE(secret.empty());
  EXPECT_GE(secret_tick, 80u + 30 + 4000);
  EXPECT_LT(secret_tick, 80u + 30 + 4020);
  auto secret_at = [&](int x, int y) { return secret[y * video.v_pitch + x]; };
  EXPECT_GT(test_text::expect_bitmap_text(secret_at, 192, 144, 26, secret_russian, 163), 1000);
  EXPECT_EQ(secret_at(620, 300), 0) << "the play screen is cleared under the text";
  // Pixel (620, 300) is cleared while the text shows. The screen restored afterwards has colour 98
  // there again.
  EXPECT_EQ(at(620, 300), 98) << "and comes back afterwards";
  EXPECT_LT(game.straight_steps, 10) << "counted again from 0";
  // Play went on, and the panel shows the new counts over the restored screen.
  EXPECT_EQ(panel_text(36), std::to_string(game.charges_left));
  EXPECT_EQ(panel_text(88),
            std::to_string(game.charge_timer) + ":" + std::to_string(game.time_left));
  EXPECT_LE(game.time_left, 15);
}

TEST_F(Play, InTrainingTheStraightCountStandsStill) {
  start(std::string(brief_key) + "wait 30\nkey T\nwait 10\nkey Space\nwait 4200\nkey Esc");
  ring(0, 0);
  cfg.move_delay = 1;
  EXPECT_EQ(play(), PlayOutcome::Left);
  EXPECT_EQ(game.straight_steps, 0);
  EXPECT_EQ(game.score, 0u);
  // Without the secret, time_left stays above 80 after about 42 seconds of play.
  EXPECT_GT(game.time_left, 80) << "no secret: its 15 seconds were never given";
}

TEST_F(Play, AReverseTurnIsNeverTakenAndAnotherTurnIs) {
  struct Case {
    const char* key;
    uint8_t heading;
  };
  // The worm heads right. Left would reverse it and is dropped; Down is taken; Right matches the
  // heading, so the heading is unchanged.
  for (Case c : {Case{"Left", dir_right}, {"Down", dir_down}, {"Right", dir_right}}) {
    SCOPED_TRACE(c.key);
    start(std::string(brief_key) + start_key + "wait 20\nkey " + c.key + "\nwait 30\nkey Esc");
    field();
    EXPECT_EQ(play(), PlayOutcome::Left);
    EXPECT_EQ(worm.heading, c.heading);
    // The straight count runs from the last turn taken: every step of a worm that went
    // right from column 1, or the steps down since the turn.
    if (c.heading == dir_down) {
      EXPECT_GT(worm.head.row, 0);
      EXPECT_EQ(game.straight_steps, worm.head.row);
      EXPECT_GT(worm.head.column, 2) << "the turn came some steps after the start";
    } else {
      EXPECT_EQ(worm.head.row, 0);
      // The worm starts at column 1 and moves right, so every step so far counts as straight:
      // straight_steps equals column - 1.
      EXPECT_EQ(game.straight_steps, worm.head.column - 1);
    }
  }
}

TEST_F(Play, SpeedKeysChangeTheDelayWithinOneAndTwenty) {
  struct Case {
    uint16_t delay;
    const char* keys;
    uint16_t after;
  };
  // Each A lowers the delay by one and each Z raises it by one, with KP+ and KP- doing the same.
  // Results are held within 1 and 20: 2 with A, KP+, A ends at 1, and 19 with three Z ends at 20.
  for (Case c : {Case{7, "A A A", 4}, {2, "A KP+ A", 1}, {7, "Z KP- Z", 10}, {19, "Z Z Z", 20}}) {
    SCOPED_TRACE(c.keys);
    start(std::string(brief_key) + start_key + "wait 2\nkey " + c.keys + "\nwait 5\nkey Esc");
    field();
    cfg.move_delay = c.delay;
    EXPECT_EQ(play(), PlayOutcome::Left);
    EXPECT_EQ(cfg.move_delay, c.after);
  }
}

TEST_F(Play, APauseStopsTheClockAndCostsAtMostOneSecond) {
  start(std::string(brief_key) + start_key + "wait 50\nkey P\nwait 1000\nkey Space\nwait 5" +
        "\nkey Esc");
  field();
  cfg.move_delay = 20;
  EXPECT_EQ(play(), PlayOutcome::Left);
  // About 60 ticks of play: none or one second, and one more for the pause.
  EXPECT_GE(game.time_left, 126);
  // At 20 ticks a step, about 50 ticks of play move the worm two or three cells from column 1,
  // plus the one step that was overdue.
  EXPECT_LE(worm.head.column, 6) << "no steps during the pause beyond the overdue one";
}

TEST_F(Play, ShiftHeldMakesStepsFaster) {
  start(std::string(brief_key) + start_key + "down LShift\nwait 100\nup LShift\nwait 1\nkey Esc");
  field();
  cfg.move_delay = 20;
  EXPECT_EQ(play(), PlayOutcome::Left);
  // 100 ticks at 12 ticks a step instead of 20.
  EXPECT_GE(worm.head.column, 8);
  // At 12 ticks a step, 100 ticks give about eight steps from column 1, so the head ends between
  // columns 8 and 10.
  EXPECT_LE(worm.head.column, 10);
}

// --- the rules' pieces, with the worm and the queue set by hand --------------------------

class Rules : public PlayTest {
 protected:
  // Two 8 x 8 planes are built: a side (plane_xy) and a top (plane_xz). The worm is placed on the
  // side at 3, 3, heading right.
  void SetUp() override {
    PlayTest::SetUp();
    make_scene({plane(plane_xy, 0, 0, 0, 8, 8), plane(plane_xz, 0, 0, 0, 8, 8)});
    build_and_draw();
    place_worm(&level.current_scene->planes[0], 3, 3, dir_right);
  }
  static std::vector<int> taken() {
    std::vector<int> out;
    // The queue is drained until turn_take returns a negative value, so the queue is empty between
    // checks.
    for (int d; (d = turn_take()) >= 0;) out.push_back(d);
    return out;
  }
  // These are the PC set-1 scan codes for the arrow keys.
  static constexpr uint8_t up = 0x48, right = 0x4D, down = 0x50, left = 0x4B;
};

TEST_F(Rules, AbsoluteKeysQueueTheirDirectionExceptTheHeading) {
  cfg.control_type = ABSOLUTE;
  for (uint8_t key : {up, right, left, down}) turn_key(key);
  // Right matches the heading and is not queued; the other three keys are queued in the order
  // pressed.
  EXPECT_EQ(taken(), (std::vector<int>{dir_up, dir_left, dir_down}));
  turn_key(0x10);  // Q steers nothing
  EXPECT_EQ(taken(), std::vector<int>{});
}

TEST_F(Rules, RelativeKeysTurnFromTheHeadingAtTheTimeOfTheKey) {
  cfg.control_type = RELATIVE;
  // Up and right turn right, down and left turn left; going right, that is down and up.
  for (uint8_t key : {up, right, down}) turn_key(key);
  EXPECT_EQ(taken(), (std::vector<int>{dir_down, dir_down, dir_up}));
  turn_key(left);
  EXPECT_EQ(taken(), std::vector<int>{dir_up});
  // Two right turns before a step both turn from the heading as it stands: not down, then
  // left.
  turn_key(right);
  turn_key(right);
  EXPECT_EQ(taken(), (std::vector<int>{dir_down, dir_down}));
  worm.heading = dir_up;
  turn_key(left);
  turn_key(up);
  EXPECT_EQ(taken(), (std::vector<int>{dir_left, dir_right}));
}

TEST_F(Rules, TheKeysAreThoseOfThePlaneUnderTheHead) {
  cfg.control_type = ABSOLUTE;
  const uint8_t wasd[4] = {0x11, 0x20, 0x1F, 0x1E};
  // A plane type's four key codes sit at key_table[type * 4], in the order up, right, down, left:
  // S, third in the list, steers down.
  std::copy(wasd, wasd + 4, cfg.key_table + plane_xz * 4);
  worm.head.plane = &level.current_scene->planes[1];
  turn_key(down);
  EXPECT_EQ(taken(), std::vector<int>{}) << "the arrows belong to the side";
  turn_key(0x1F);
  EXPECT_EQ(taken(), std::vector<int>{dir_down});
}

TEST_F(Rules, TheQueueHasFourPlacesAndNoOverflowCheck) {
  cfg.control_type = ABSOLUTE;
  const uint8_t keys[5] = {up, down, left, up, down};
  struct Case {
    int requests;
    std::vector<int> taken;
  };
  // The queue has four places and no full check. Four requests bring the writer round to the
  // reader, so the queue looks empty. A fifth request leaves only that fifth key, down, waiting.
  for (const Case& c : {Case{3, {dir_up, dir_down, dir_left}},
                        Case{4, {}},  // the writer has come round to the reader
                        Case{5, {dir_down}}}) {
    SCOPED_TRACE(c.requests);
    for (int i = 0; i < c.requests; i++) turn_key(keys[i]);
    EXPECT_EQ(taken(), c.taken);
    // The read and write positions are reset so each case starts with an empty queue.
    game.turn_read = game.turn_write = 0;
  }
}

TEST_F(Rules, ShiftTakesAGoodThirdOffTheDelay) {
  // With shift held, 7 becomes 4, 20 becomes 12 and 3 becomes 2, while 1 and 2 are unchanged.
  const std::pair<uint16_t, uint32_t> cases[] = {{7, 4}, {20, 12}, {1, 1}, {2, 2}, {3, 2}};
  for (auto [delay, boosted] : cases) {
    cfg.move_delay = delay;
    key_state.shift_held = 0;
    EXPECT_EQ(step_delay(), delay);
    key_state.shift_held = 1;
    EXPECT_EQ(step_delay(), boosted) << delay;
  }
}

TEST_F(Rules, AnExtraLifeComesWhenTheScorePassesTheMarkNotWhenItReachesIt) {
  game.lives = 3;
  game.score = 4999;
  game.next_life_score = 5000;
  score_step();
  EXPECT_EQ(game.score, 5000u);
  EXPECT_EQ(game.lives, 3);
  score_step();
  EXPECT_EQ(game.lives, 4);
  // The life is given only once the score passes 5000, at 5001. The next mark is then set 5000
  // above that score.
  EXPECT_EQ(game.next_life_score, 10001u);
  EXPECT_EQ(panel_text(114), "4");
  EXPECT_EQ(panel_text(10), "5001");
  // A bonus that jumps over several marks still gives one life, at the next step.
  game.score = 27000;
  score_step();
  EXPECT_EQ(game.lives, 5);
  // The jump from 27000 to 27001 passes several marks but still gives one life. The next mark
  // becomes 27001 + 5000.
  EXPECT_EQ(game.next_life_score, 32001u);
  // Training scores nothing.
  game.normal_play = 0;
  score_step();
  EXPECT_EQ(game.score, 27001u);
}

}  // namespace
