// Redefined keys as a player lives with them: the real binary run headless through the
// intro, the main menu and the keyboard setup, twelve new keys given and QUIT chosen; the
// keys stand in tq.cfg, and the next start steers the worm with them, on every plane type
// and in both control types, while the arrows they replaced no longer turn it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/rhf.h"
#include "art.h"
#include "screens/keyboard_setup.h"
#include "support/bitmap_text.h"
#include "support/dirs.h"
#include "support/files.h"
#include "support/menu_keys.h"
#include "support/png_read.h"
#include "video/key_slot.h"

namespace {

namespace fs = std::filesystem;
using test_files::read_file;
using test_files::shell_quote;

constexpr size_t key_bytes = 404;      // where key_table stands in tq.cfg
constexpr size_t control_bytes = 400;  // the 4-byte control type, 0 for RELATIVE

// The keys given to the twelve steps, in the order the steps ask for them: none of them an
// arrow or a key that play keeps for itself (T, P, A, Z, the grey + and -), most of them
// on the keypad (End, Home, PgDn, Ins, Del, 5), two past the old keyboard's last code.
struct GivenKey {
  const char* name;  // as the script names it
  uint8_t scan;
};
const GivenKey given[key_slot_count] = {
    {"W", 0x11},    {"S", 0x1F},    {"0x56", 0x56}, {"0x4F", 0x4F}, {"0x47", 0x47}, {"0x51", 0x51},
    {"0x52", 0x52}, {"0x53", 0x53}, {"0x4C", 0x4C}, {"F11", 0x57},  {"0x54", 0x54}, {"Space", 0x39},
};
// The arrows, the keys every direction had before: up, right, down, left.
const char* const arrow_names[4] = {"Up", "Right", "Down", "Left"};

// The script's name of the key that the pass gave to key_table entry `index`.
const char* given_name(int index) {
  for (int i = 0; i < key_slot_count; i++)
    if (key_slot[i].key_index == index) return given[i].name;
  return nullptr;
}

// From the start of the game to the main menu: the logo, the story, the fade.
const char* const to_menu = "wait 10\nkey Enter\nwait 150\nkey Enter\nwait 150\n";
// From START GAME down to QUIT, then the farewell's whole time.
const std::string quit = test_menu::quit_script() + "wait 700\n";

// Six scenes, each one plane of 16 by 16 cells with the worm in its middle: for each plane
// type (xy, yz, xz) one start heading right and one heading up.
const char* const levels =
    "scene\nname \"XY RIGHT\"\ntime 100\nplane xy 0 0 0 16 16\nstart 6 7 1\n"
    "scene\nname \"XY UP\"\ntime 100\nplane xy 0 0 0 16 16\nstart 6 7 0\n"
    "scene\nname \"YZ RIGHT\"\ntime 100\nplane yz 0 0 0 16 16\nstart 6 7 1\n"
    "scene\nname \"YZ UP\"\ntime 100\nplane yz 0 0 0 16 16\nstart 6 7 0\n"
    "scene\nname \"XZ RIGHT\"\ntime 100\nplane xz 0 0 0 16 16\nstart 6 7 1\n"
    "scene\nname \"XZ UP\"\ntime 100\nplane xz 0 0 0 16 16\nstart 6 7 0\n";
constexpr int dir_up = 0, dir_right = 1;
int scene_of(int type, int heading) {
  return 1 + 2 * type + (heading == dir_up ? 1 : 0);
}

// The screen step of one cell in a direction on a plane type. A lattice step along x is 8
// pixels right and 4 down, along y 8 down, along z 8 right and 4 up; xy planes run their
// columns along x and rows along y, yz along z and y, xz along z and x.
struct Step {
  int dx, dy;
};
Step cell_step(int type, int dir) {
  const Step x = {8, 4}, y = {0, 8}, z = {8, -4};
  const Step column[3] = {x, z, z}, row[3] = {y, y, x};
  switch (dir) {
    case 0: return {-row[type].dx, -row[type].dy};
    case 1: return column[type];
    case 2: return row[type];
    default: return {-column[type].dx, -column[type].dy};
  }
}

struct Spot {
  int x = -1, y = -1;
};

// Where the worm's head sprite for this plane type and direction stands on the screen:
// every place where all its opaque pixels show; the head stands at exactly one.
std::vector<Spot> find_head(const test_png::Indexed& png, int type, int dir) {
  static const char* const prefix[3] = {"LS", "RS", "TS"};
  const std::string name = std::string(prefix[type]) + "_WH" + std::to_string(dir) + ".HPX";
  std::vector<Spot> found;
  const RhfEntry* e = rhf_entry(name.c_str());
  Image head;
  if (!e || !hpx_decode(rhf_find(name.c_str()), e->size, &head)) {
    ADD_FAILURE() << name << " is not in the archive";
    return found;
  }
  std::vector<std::pair<int, int>> opaque;
  for (int y = 0; y < head.h; y++)
    for (int x = 0; x < head.w; x++)
      if (head.at(x, y) != transparent) opaque.push_back({x, y});
  for (int y = 0; y + head.h <= png.h; y++)
    for (int x = 0; x + head.w <= png.w; x++) {
      bool all = true;
      for (auto [hx, hy] : opaque)
        if (png.at(x + hx, y + hy) != head.at(hx, hy)) {
          all = false;
          break;
        }
      if (all) found.push_back({x, y});
    }
  return found;
}

// How many pixels two shots differ in; every one when their sizes differ.
size_t differing(const test_png::Indexed& a, const test_png::Indexed& b) {
  if (a.px.size() != b.px.size()) return std::max(a.px.size(), b.px.size());
  size_t n = 0;
  for (size_t i = 0; i < a.px.size(); i++) n += a.px[i] != b.px[i];
  return n;
}

struct Shots {
  test_png::Indexed start;  // waiting for the first key
  test_png::Indexed play;   // 31 ticks into play
};

class RedefineRun : public testing::Test {
 protected:
  // The settings files the game itself writes, made once for all the tests here: after a
  // plain QUIT, after the redefinition pass and QUIT, and after a later start from that
  // file that switches the control type to RELATIVE and quits.
  static void SetUpTestSuite() {
    dir_ = test_files::temp_folder("tq_redefine_");
    fs::copy_file(test_dirs::build("tq.rhf"), dir_ / "tq.rhf");
    std::ofstream(dir_ / "levels.txt") << levels;

    plain_status_ = run_game("", std::string(to_menu) + quit);
    plain_cfg_ = read_file((dir_ / "tq.cfg").string());
    fs::remove(dir_ / "tq.cfg");

    // KEYBOARD SETUP, REDEFINE KEYS, the twelve keys, Enter at the prompt; then BACK (the
    // selection is back on CONTROL TYPE) and QUIT.
    std::string pass =
        std::string(to_menu) + "key Down Down Enter\nwait 20\nkey Down Enter\nwait 20\n";
    pass += "key";
    for (const GivenKey& k : given) pass += std::string(" ") + k.name;
    pass += "\nwait 20\nshot pass.png\nkey Enter\nwait 20\nkey Down Down Enter\nwait 20\n";
    pass_status_ = run_game("", pass + quit);
    redefined_cfg_ = read_file((dir_ / "tq.cfg").string());

    // The next start: KEYBOARD SETUP, Enter on CONTROL TYPE, BACK, QUIT.
    relative_status_ = run_game("", std::string(to_menu) +
                                        "key Down Down Enter\nwait 20\nkey Enter\nwait 20\n"
                                        "key Down Down Enter\nwait 20\n" +
                                        quit);
    relative_cfg_ = read_file((dir_ / "tq.cfg").string());
    fs::remove(dir_ / "tq.cfg");

    ASSERT_TRUE(rhf_open((dir_ / "tq.rhf").string().c_str()));
    ASSERT_EQ(rhf_load(), 0u);
    rhf_close();
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  // Runs the game in the test folder on a script, its settings in the folder's tq.cfg;
  // returns its exit status.
  static int run_game(const std::string& options, const std::string& script) {
    std::ofstream(dir_ / "script.txt") << script;
    std::string cmd = test_files::in_folder(dir_.string()) + shell_quote(test_dirs::program("tq")) +
                      " -headless -config tq.cfg -seed 7 " + options +
                      " -script script.txt >stdout.txt 2>stderr.txt";
    return test_files::run_command(cmd);
  }

  static test_png::Indexed shot(const char* name) {
    test_png::Indexed png;
    EXPECT_TRUE(test_png::read_indexed((dir_ / name).string().c_str(), &png)) << name;
    return png;
  }

  // A game started at a scene with this settings file ("" for none): the brief, the wait
  // for the first key, then KEY pressed 10 ticks into play (nullptr: nothing pressed).
  // Closing the window at the end saves the settings, which play leaves as they were: the
  // file given, or the defaults where there was none.
  static Shots play(const std::string& cfg, int scene, const char* key) {
    fs::remove(dir_ / "tq.cfg");
    if (!cfg.empty()) std::ofstream(dir_ / "tq.cfg", std::ios::binary) << cfg;
    std::string script = "wait 80\nkey Enter\nwait 100\nshot start.png\nkey Space\nwait 10\n";
    script += key ? std::string("key ") + key + "\n" : std::string("wait 1\n");
    script += "wait 30\nshot play.png\n";
    const std::string options = "-warp " + std::to_string(scene) + " -file levels.txt";
    EXPECT_EQ(run_game(options, script), 0) << read_file((dir_ / "stderr.txt").string());
    EXPECT_EQ(read_file((dir_ / "tq.cfg").string()), cfg.empty() ? plain_cfg_ : cfg)
        << "the settings saved on closing the window";
    return {shot("start.png"), shot("play.png")};
  }

  // For every key_table entry: the start where its key turns the worm (right for up and down,
  // up for right and left), the key the pass gave it, the arrow it replaced, and nothing.
  // The given key steers exactly as the arrow did with the default keys, and puts the head
  // on the cell its turn leads to; the arrow now does nothing at all.
  static void expect_steering(const std::string& cfg, const std::string& reference_cfg,
                              bool relative) {
    ASSERT_EQ(cfg.size(), 421u);
    ASSERT_EQ(reference_cfg.size(), 421u);
    for (int type = 0; type < 3; type++) {
      for (int heading : {dir_right, dir_up}) {
        const int scene = scene_of(type, heading);
        const Shots still = play(cfg, scene, nullptr);
        // The head before play and after the steps made without a turn.
        const std::vector<Spot> start = find_head(still.start, type, heading);
        const std::vector<Spot> straight = find_head(still.play, type, heading);
        ASSERT_EQ(start.size(), 1u) << "scene " << scene;
        ASSERT_EQ(straight.size(), 1u) << "scene " << scene;
        const Step ahead = cell_step(type, heading);
        const int steps = ahead.dx ? (straight[0].x - start[0].x) / ahead.dx
                                   : (straight[0].y - start[0].y) / ahead.dy;
        ASSERT_GT(steps, 1);
        ASSERT_EQ(straight[0].x, start[0].x + steps * ahead.dx);
        ASSERT_EQ(straight[0].y, start[0].y + steps * ahead.dy);

        for (int dir = 0; dir < 4; dir++) {
          if (dir == heading || dir == (heading + 2) % 4) continue;
          const int index = type * 4 + dir;
          SCOPED_TRACE("key_table entry " + std::to_string(index) + ", scene " +
                       std::to_string(scene) + (relative ? ", RELATIVE" : ", ABSOLUTE"));
          const Shots turned = play(cfg, scene, given_name(index));
          const Shots old = play(cfg, scene, arrow_names[dir]);
          const Shots reference = play(reference_cfg, scene, arrow_names[dir]);

          EXPECT_GT(differing(turned.play, still.play), 0) << "the given key turns the worm";
          EXPECT_EQ(differing(turned.play, reference.play), 0) << "just as the arrow did before";
          EXPECT_EQ(differing(old.play, still.play), 0)
              << "the arrow it replaced no longer turns it";

          // RELATIVE: up and right turn to the right, down and left to the left.
          const int now = relative ? (heading + (dir < 2 ? 1 : 3)) % 4 : dir;
          const std::vector<Spot> head = find_head(turned.play, type, now);
          if (head.size() != 1) {
            ADD_FAILURE() << "the head facing direction " << now << " stands at " << head.size()
                          << " places, not at one";
            continue;
          }
          // Some steps ahead, then the rest in the new direction.
          const Step side = cell_step(type, now);
          bool on_path = false;
          for (int k = 0; k < steps; k++)
            on_path |= head[0].x == start[0].x + k * ahead.dx + (steps - k) * side.dx &&
                       head[0].y == start[0].y + k * ahead.dy + (steps - k) * side.dy;
          EXPECT_TRUE(on_path) << "head at " << head[0].x << "," << head[0].y << ", started at "
                               << start[0].x << "," << start[0].y << ", " << steps << " steps";
        }
      }
    }
  }

  static inline fs::path dir_;
  static inline int plain_status_ = -1, pass_status_ = -1, relative_status_ = -1;
  static inline std::string plain_cfg_, redefined_cfg_, relative_cfg_;
};

TEST_F(RedefineRun, QuitSavesTheTwelveKeysGivenAndNothingElseChanges) {
  EXPECT_EQ(plain_status_, 0);
  EXPECT_EQ(pass_status_, 0);
  ASSERT_EQ(plain_cfg_.size(), 421u) << "a plain QUIT writes tq.cfg";
  ASSERT_EQ(redefined_cfg_.size(), 421u) << "QUIT after the pass writes tq.cfg";
  EXPECT_EQ(plain_cfg_.substr(key_bytes, 12), "HMPKHMPKHMPK");

  // Each step's key at its own entry of key_table.
  for (int i = 0; i < key_slot_count; i++)
    EXPECT_EQ(static_cast<uint8_t>(redefined_cfg_[key_bytes + key_slot[i].key_index]),
              given[i].scan)
        << key_slot[i].caption;
  // Every other byte as the plain QUIT wrote it.
  for (size_t at = 0; at < 421; at++) {
    if (at >= key_bytes && at < key_bytes + 12) continue;
    EXPECT_EQ(redefined_cfg_[at], plain_cfg_[at]) << "byte " << at;
  }

  // The pass showed each key by its name after its caption, in 166.
  test_png::Indexed pass = shot("pass.png");
  ASSERT_EQ(pass.w, 640);
  auto pixel = [&pass](int x, int y) { return pass.at(x, y); };
  for (int i = 0; i < key_slot_count; i++) {
    SCOPED_TRACE(key_slot[i].caption);
    const int x = 456 + 8 * static_cast<int>(std::strlen(key_slot[i].caption));
    EXPECT_GT(
        test_text::expect_bitmap_text(pixel, x, 220 + 16 * i, 0, key_name(given[i].scan), 166), 5);
  }
}

TEST_F(RedefineRun, ALaterStartKeepsTheKeysWhenTheControlTypeChanges) {
  EXPECT_EQ(relative_status_, 0);
  ASSERT_EQ(redefined_cfg_.size(), 421u);
  ASSERT_EQ(relative_cfg_.size(), 421u);
  EXPECT_NE(redefined_cfg_.substr(control_bytes, 4), std::string(4, '\0')) << "ABSOLUTE";
  EXPECT_EQ(relative_cfg_.substr(control_bytes, 4), std::string(4, '\0')) << "RELATIVE";
  for (size_t at = 0; at < 421; at++) {
    if (at >= control_bytes && at < control_bytes + 4) continue;
    EXPECT_EQ(relative_cfg_[at], redefined_cfg_[at]) << "byte " << at;
  }
}

TEST_F(RedefineRun, TheNextStartSteersWithTheGivenKeysAbsolute) {
  // The arrows' reference: the file a plain QUIT wrote, the defaults.
  expect_steering(redefined_cfg_, plain_cfg_, false);
}

TEST_F(RedefineRun, TheNextStartSteersWithTheGivenKeysRelative) {
  // The arrows' reference: the defaults with RELATIVE steering.
  std::string defaults = plain_cfg_;
  if (defaults.size() == 421) defaults.replace(control_bytes, 4, std::string(4, '\0'));
  expect_steering(relative_cfg_, defaults, true);
}

}  // namespace
