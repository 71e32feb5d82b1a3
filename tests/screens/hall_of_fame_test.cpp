// The hall of fame as the player meets it: a score that beats an entry takes its rank and
// pushes the rest down, the name is typed (in any layout) on the entry screen, the table
// shows every record; a table read from a damaged file still draws safely.
#include "screens/hall_of_fame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "world/play_fixture.h"

namespace {

using play_test::PlayTest;
using play_test::probe;

struct Record {
  std::string name;
  uint16_t level;
  uint32_t score;
};

std::string cp1251(const std::string& utf8) {
  std::string out;
  EXPECT_TRUE(utf8_to_cp1251(utf8, &out)) << utf8;
  return out;
}

class HallOfFame : public PlayTest {
 protected:
  // Input from SCRIPT, an empty name, an empty table, a campaign of five scenes (and the
  // help scene) with a game prepared on its first one.
  void begin(const std::string& script) {
    start(script);
    v_set_palette(video.v_palette);
    player_name[0] = 0;
    for (int i = 0; i < 6; i++) ASSERT_NE(scene_new(1, 1), nullptr);
    ASSERT_TRUE(game_prepare(0));
  }
  static uint8_t* slot(int i) { return cfg.hof_table + i * hof_record_size; }
  static void put(int i, const Record& r) {
    std::memset(slot(i), 0, hof_name_size);
    std::memcpy(slot(i), r.name.data(), std::min<size_t>(r.name.size(), hof_name_size));
    slot(i)[32] = static_cast<uint8_t>(r.level);
    slot(i)[33] = static_cast<uint8_t>(r.level >> 8);
    for (int b = 0; b < 4; b++) slot(i)[36 + b] = static_cast<uint8_t>(r.score >> (8 * b));
  }
  static Record get(int i) {
    const uint8_t* p = slot(i);
    Record r;
    r.name.assign(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), 32));
    r.level = static_cast<uint16_t>(p[32] | p[33] << 8);
    r.score = p[36] | p[37] << 8 | p[38] << 16 | static_cast<uint32_t>(p[39]) << 24;
    return r;
  }
  // Ten records named A..J with scores 1000, 900, ..., 100 and levels 10..1.
  static void fill_table() {
    for (int i = 0; i < 10; i++)
      put(i, {std::string(1, static_cast<char>('A' + i)), static_cast<uint16_t>(10 - i),
              static_cast<uint32_t>(1000 - 100 * i)});
  }
  // A copy of the screen as it stands when the virtual clock reaches tick t.
  void snapshot_at(uint32_t t, std::vector<uint8_t>* into) {
    probe = [t, into] {
      if (host_virtual_time() == t) into->assign(video.v_target, video.v_target + video.v_size);
    };
  }

  // The text stands at (x, y) in the built-in font, every glyph whole in colour 163 (a
  // space: no ink of that colour in its cell), and unless `more` the cell after it is empty.
  static void expect_text(const std::string& text, int x, uint32_t y, bool more = false) {
    int tx = x;
    for (unsigned char c : text) {
      if (c == ' ') {
        expect_no_ink(tx, y);
      } else {
        uint8_t color = 0;
        EXPECT_TRUE(glyph_at(c, tx, y, &color)) << "character " << int(c) << " at " << tx;
        EXPECT_EQ(color, 163) << "character " << int(c) << " at " << tx;
      }
      tx += 8;
    }
    if (!more) expect_no_ink(tx, y);
  }
  static void expect_no_ink(int tx, uint32_t y) {
    for (uint32_t row = y; row < y + 16; row++)
      for (int col = tx + 1; col <= tx + 8 && col < 640; col++)
        EXPECT_NE(at(static_cast<uint32_t>(col), row), 163) << "no ink at " << col << "," << row;
  }
  // The name field's cursor after `length` characters: even rows 163, odd rows 98.
  static void expect_cursor(uint32_t length) {
    for (uint32_t row = 264; row < 280; row++)
      for (uint32_t col = 257 + 8 * length; col < 265 + 8 * length; col++)
        ASSERT_EQ(at(col, row), (row & 1) ? 98 : 163) << col << "," << row;
  }
  // The table screen's line of record i.
  static void expect_line(int i, const std::string& name, const std::string& level,
                          const std::string& score) {
    SCOPED_TRACE("line " + std::to_string(i));
    const uint32_t y = 102 + 34 * i;
    expect_text(name, 72, y);
    expect_text(level, 360, y);
    expect_text(score, 568 - 8 * static_cast<int>(score.size()), y);
  }
};

// Where a score enters: the first record whose score is lower; an equal one goes below.
TEST_F(HallOfFame, AQualifyingScoreTakesItsRankAndPushesTheRestDown) {
  struct Case {
    uint32_t score;
    int rank;
  } cases[] = {{5000, 0}, {1000, 1}, {801, 2}, {800, 3}, {101, 9}, {150, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    begin("wait 10\ntype \"Zed\"\nkey Enter\nwait 5\nkey Space");
    fill_table();
    game.score = c.score;
    game.scenes_left = 2;  // two scenes finished: the third was reached
    hof_show();
    EXPECT_EQ(game.score, 0u) << "the pending score is used up";
    for (int i = 0; i < 10; i++) {
      const int old = i < c.rank ? i : i - 1;
      const Record r = get(i);
      if (i == c.rank) {
        EXPECT_EQ(r.name, "Zed");
        EXPECT_EQ(r.level, 3);
        EXPECT_EQ(r.score, c.score);
      } else {
        EXPECT_EQ(r.name, std::string(1, static_cast<char>('A' + old))) << i;
        EXPECT_EQ(r.score, 1000u - 100u * old) << i;
        EXPECT_EQ(r.level, 10 - old) << i;
      }
    }
    EXPECT_EQ(hof_rank(0), -1);
  }
}

TEST_F(HallOfFame, ScoresThatEnterNowhereShowTheTableAtOnce) {
  struct Case {
    bool filled;
    uint32_t score;
  } cases[] = {{true, 99}, {true, 100}, {true, 0}, {false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    begin("wait 20\nkey A\nwait 5\nkey Space");
    if (c.filled) fill_table();
    std::vector<uint8_t> before(cfg.hof_table, cfg.hof_table + hof_table_size);
    game.score = c.score;
    hof_show();
    EXPECT_EQ(host_virtual_time(), 20u) << "the first key leaves the table";
    EXPECT_EQ(game.score, 0u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), cfg.hof_table)) << "table unchanged";
    EXPECT_EQ(player_name[0], 0) << "no name was asked for";
  }
}

TEST_F(HallOfFame, TheTableShowsEveryRecordInItsColumns) {
  begin("wait 20\nkey Space");
  fill_table();
  put(0, {cp1251("Иван Грозный"), 27, 4294967295u});
  hof_show();

  // The title, the heads and the line under the title.
  for (uint32_t x = 64; x < 640; x++) EXPECT_EQ(at(x, 48), 163) << x;
  EXPECT_EQ(at(63, 48), 0);
  expect_line(0, cp1251("Иван Грозный"), "27", "4294967295");
  for (int i = 1; i < 10; i++)
    expect_line(i, std::string(1, static_cast<char>('A' + i)), std::to_string(10 - i),
                std::to_string(1000 - 100 * i));
  // The stripes behind each line: fourteen rows of 98 from y - 6, two apart, 512 wide.
  for (int i = 0; i < 10; i++) {
    const uint32_t y = 102 + 34 * i;
    EXPECT_EQ(at(64, y - 6), 98);
    EXPECT_EQ(at(575, y + 20), 98);
    EXPECT_EQ(at(576, y + 20), 0);
    EXPECT_EQ(at(63, y - 6), 0);
    EXPECT_EQ(at(64, y - 5), 0);
  }
  // Some ink of the archive font's title and column heads.
  int title_ink = 0, head_ink = 0;
  for (uint32_t y = 8; y < 40; y++)
    for (uint32_t x = 64; x < 400; x++) title_ink += at(x, y) != 0;
  for (uint32_t y = 68; y < 90; y++)
    for (uint32_t x = 528; x < 640; x++) head_ink += at(x, y) != 0;
  EXPECT_GT(title_ink, 200);
  EXPECT_GT(head_ink, 50);
}

TEST_F(HallOfFame, TheEntryScreenShowsThePromptTheFieldTheNameAndTheCursor) {
  begin("wait 10\ntype \"Bob\"\nwait 10\nkey Enter\nwait 10\nkey Space");
  game.score = 10;
  std::vector<uint8_t> entry;
  snapshot_at(18, &entry);
  hof_show();
  probe = nullptr;
  ASSERT_EQ(entry.size(), video.v_size);
  std::vector<uint8_t> table(video.v_target, video.v_target + video.v_size);

  std::copy(entry.begin(), entry.end(), video.v_target);
  expect_text("Bob", 256, 264, true);
  expect_cursor(3);
  // The field's stripes: rows 263 to 279, odd only, 256 wide, where no glyph stands.
  for (uint32_t row = 263; row <= 279; row += 2) {
    EXPECT_EQ(at(256, row), 98) << row;
    EXPECT_EQ(at(511, row), 98) << row;
    EXPECT_EQ(at(512, row), 0) << row;
  }
  EXPECT_EQ(at(511, 264), 0);
  // The prompt above in the archive font: ink from (256, 192) on, nothing above the prompt.
  int ink = 0;
  for (uint32_t y = 192; y < 220; y++)
    for (uint32_t x = 256; x < 500; x++) ink += at(x, y) != 0;
  EXPECT_GT(ink, 100);
  for (uint32_t y = 0; y < 190; y++)
    for (uint32_t x = 0; x < 640; x++) ASSERT_EQ(at(x, y), 0) << x << "," << y;

  std::copy(table.begin(), table.end(), video.v_target);
  expect_line(0, "Bob", "1", "10");
}

// Characters come as the layout types them: Latin and Cyrillic alike; Backspace takes the
// last one back, and nothing but typed characters reaches the name.
TEST_F(HallOfFame, LatinAndCyrillicNamesAreTypedAndBackspaceTakesCharactersBack) {
  struct Case {
    const char* input;  // script lines between the start and Enter
    const char* name;   // the name stored, in UTF-8
  } cases[] = {
      {"type \"Petr\"", "Petr"},
      {"type \"Пётр Ёжиков\"", "Пётр Ёжиков"},
      {"type \"Ann\"\nkey Backspace\nkey Backspace\ntype \"lex\"", "Alex"},
      {"type \"Юля\"\nkey Backspace\ntype \"ия\"", "Юлия"},
      {"key Backspace Backspace\ntype \"x\"", "x"},
      {"type \"a\"\nkey Up Left LShift F1 Tab\ntype \"b\"", "ab"},
      {"type \"No\"\nkey Esc", "No"},
      {"key Enter", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    begin(std::string("wait 10\n") + c.input + "\nkey Enter\nwait 5\nkey Space");
    game.score = 500;
    hof_show();
    EXPECT_EQ(get(0).name, cp1251(c.name));
    EXPECT_EQ(std::string(player_name), cp1251(c.name));
    EXPECT_EQ(get(0).score, 500u);
  }
}

// The name stays on the keyboard: no pad button types into it, and A and B end it as
// Enter and Esc do, so a player with only a pad in hand is never stuck there.
TEST_F(HallOfFame, PadButtonsTypeNothingAndAOrBEndTheName) {
  for (const char* end : {"a", "b"}) {
    SCOPED_TRACE(end);
    // Every other button between the typed letters, then the end at tick 23; an Enter
    // long after it would end a name that the pad could not.
    begin(std::string("wait 10\ntype \"J\"\n"
                      "pad x y back start leftshoulder rightshoulder dpup dpdown dpleft dpright\n"
                      "type \"o\"\npad ") +
          end + "\nwait 40\nkey Enter");
    game.score = 500;
    hof_enter();
    EXPECT_LT(host_virtual_time(), 30u) << "the pad's button ended the name";
    EXPECT_EQ(std::string(player_name), "Jo");
    EXPECT_EQ(get(0).name, "Jo");
  }
}

TEST_F(HallOfFame, TheNameHoldsThirtyOneCharactersAndStaysTerminated) {
  begin("wait 10\ntype \"" + std::string(40, 'W') +
        "\"\nwait 10\nkey Backspace\ntype \"Ж\"\nwait 10\nkey Enter\nwait 5\nkey Space");
  game.score = 1;
  std::vector<uint8_t> full;
  snapshot_at(55, &full);
  std::memset(cfg.hof_table, 'q', hof_table_size);  // no zero anywhere in the table
  put(0, {"", 0, 0});
  std::memset(slot(0), 'q', hof_name_size);
  hof_show();
  probe = nullptr;
  const std::string expected = std::string(30, 'W') + cp1251("Ж");
  EXPECT_EQ(std::string(player_name), expected);
  EXPECT_EQ(std::memcmp(slot(0), expected.c_str(), 32), 0) << "the name and its zero";
  // The entry screen after forty presses: 31 glyphs and the cursor in the last place.
  ASSERT_EQ(full.size(), video.v_size);
  std::copy(full.begin(), full.end(), video.v_target);
  expect_text(std::string(31, 'W'), 256, 264, true);
  expect_cursor(31);
}

TEST_F(HallOfFame, ASecondEntryStartsWithTheFirstName) {
  begin(
      "wait 10\ntype \"Ann\"\nkey Enter\nwait 5\nkey Space\n"
      "wait 20\ntype \"e\"\nkey Enter\nwait 5\nkey Space");
  game.score = 100;
  hof_show();
  ASSERT_EQ(get(0).name, "Ann");
  game.score = 200;
  std::vector<uint8_t> second;
  snapshot_at(30, &second);
  hof_show();
  probe = nullptr;
  ASSERT_EQ(second.size(), video.v_size);
  std::copy(second.begin(), second.end(), video.v_target);
  expect_text("Ann", 256, 264, true);
  expect_cursor(3);
  EXPECT_EQ(get(0).name, "Anne");
  EXPECT_EQ(get(0).score, 200u);
  EXPECT_EQ(get(1).name, "Ann");
}

TEST_F(HallOfFame, TheLevelReachedCountsScenesFromOne) {
  struct Case {
    uint16_t first_scene, scenes_left;
    uint16_t level;
  } cases[] = {{0, 4, 1}, {0, 2, 3}, {0, 0, 5}, {3, 1, 4}};
  for (const Case& c : cases) {
    begin("");
    ASSERT_TRUE(game_prepare(c.first_scene));
    EXPECT_EQ(hof_level_reached(), c.first_scene + 1) << "a game starts on its first scene";
    game.scenes_left = c.scenes_left;
    EXPECT_EQ(hof_level_reached(), c.level);
  }
  // Counters that never came from a game cannot wrap below zero.
  game.scenes_left = 60000;
  EXPECT_EQ(hof_level_reached(), 0);
}

// A table from a damaged or foreign tq.cfg: names without a zero, the largest numbers.
// The screen draws at most 31 characters of a name and every number inside its column.
TEST_F(HallOfFame, ATableOfAnyBytesDrawsSafely) {
  begin("wait 5\nkey Space");
  std::memset(cfg.hof_table, 0xFF, hof_table_size);
  hof_show();
  for (int i = 0; i < 10; i++) expect_line(i, std::string(31, '\xFF'), "65535", "4294967295");

  std::mt19937 gen(7);
  for (int run = 0; run < 20; run++) {
    begin("wait 5\nkey Space");
    for (uint8_t& b : cfg.hof_table) b = static_cast<uint8_t>(gen());
    hof_show();
    for (int i = 0; i < 10; i++) {
      const uint32_t y = 102 + 34 * i;
      for (uint32_t row = y; row < y + 16; row++)
        for (uint32_t x = 72 + 8 * 31 + 1; x < 360; x++) ASSERT_NE(at(x, row), 163) << x;
    }
  }
}

// A score entering a table whose names have no zero: the new name is terminated and the
// bytes behind its zero stay as they were; the records below keep their 32 bytes.
TEST_F(HallOfFame, ANewNameInADamagedTableIsTerminated) {
  begin("wait 10\ntype \"Al\"\nkey Enter\nwait 5\nkey Space");
  for (int i = 0; i < 10; i++) {
    std::memset(slot(i), 'Z', 40);
    put(i, {std::string(32, static_cast<char>('a' + i)), 7, static_cast<uint32_t>(10 - i)});
    slot(i)[34] = 0xAB;
    slot(i)[35] = 0xCD;
  }
  game.score = 100;
  hof_show();
  EXPECT_EQ(std::memcmp(slot(0), "Al\0aaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 32), 0);
  EXPECT_EQ(get(0).level, 1);
  EXPECT_EQ(get(1).name, std::string(32, 'a'));
  EXPECT_EQ(get(9).name, std::string(32, 'i')) << "the old tenth is gone";
  EXPECT_EQ(slot(0)[34], 0xAB) << "bytes 34 and 35 are never written";
  EXPECT_EQ(slot(0)[35], 0xCD);
  EXPECT_EQ(get(9).score, 2u);
}

}  // namespace
