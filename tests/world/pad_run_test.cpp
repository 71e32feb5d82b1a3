// A whole game with the gamepad only, as a player with a pad in hand meets it: past the
// logo and the story, START GAME, the brief, a scene steered, boosted and sped up, back
// to the menu and QUIT, with keys of the player's own for steering. The same run on the
// keyboard, with the default keys, shows the very same screens.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "shell/settings.h"
#include "support/game_run.h"
#include "support/menu_keys.h"

namespace {

// The run, with the player's input left open: {name} stands for one line of input.
constexpr const char* run_template =
    "wait 100\n{A}\nwait 150\n{A}\n"          // the logo, the story
    "wait 150\n{A}\n"                         // START GAME
    "wait 150\n{A}\nwait 100\n{A}\n"          // the brief, the scene's first key
    "wait 10\n{DOWN}\nwait 15\n{BOOST_ON}\n"  // play: a turn, then the boost held
    "wait 20\n{BOOST_OFF}\n{X}\n{X}\n{Y}\n"   // faster twice, slower once
    "wait 10\n{RIGHT}\nwait 10\nshot play.png\n"
    "{B}\nwait 200\nshot menu.png\n"  // left: the menu again
    "{QUIT}\nwait 300\n";

std::string fill(std::string text, const std::map<std::string, std::string>& input) {
  for (const auto& [name, line] : input) {
    const std::string mark = "{" + name + "}";
    for (size_t at; (at = text.find(mark)) != std::string::npos;)
      text.replace(at, mark.size(), line);
  }
  return text;
}

class PadRun : public test_run::GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    std::ofstream(dir_ / "levels.txt") << "scene\n"
                                          "name \"FIELD\"\n"
                                          "brief \"A WIDE FLOOR\"\n"
                                          "time 100\n"
                                          "charges 3\n"
                                          "plane xz 0 0 0 20 20\n"
                                          "start 0 0 1\n";
  }
  // Runs the game with the input, from the default settings with the given steering keys
  // (none: the defaults); keeps its two screens under the given prefix.
  void play(const std::map<std::string, std::string>& input, const std::string& prefix,
            const char* keys = nullptr) {
    std::filesystem::remove(dir_ / "tq.cfg");  // the run before saved its own at QUIT
    if (keys) {
      cfg_set_defaults();
      std::memcpy(cfg.key_table, keys, key_table_size);
      ASSERT_TRUE(cfg_save((dir_ / "tq.cfg").string().c_str()));
      cfg_set_defaults();
    }
    ASSERT_EQ(run("-seed 7 -file levels.txt", fill(run_template, input)), 0)
        << prefix << ": " << file("stderr.txt");
    std::filesystem::rename(dir_ / "play.png", dir_ / (prefix + "_play.png"));
    std::filesystem::rename(dir_ / "menu.png", dir_ / (prefix + "_menu.png"));
  }
};

TEST_F(PadRun, ThePadAlonePlaysAsTheKeyboardDoes) {
  std::string pad_quit = "pad";
  for (int i = 0; i < test_menu::downs_to_quit(); i++) pad_quit += " dpdown";
  play({{"A", "pad a"},
        {"DOWN", "pad dpdown"},
        {"BOOST_ON", "paddown rightshoulder"},
        {"BOOST_OFF", "padup rightshoulder"},
        {"X", "pad x"},
        {"Y", "pad y"},
        {"RIGHT", "pad dpright"},
        {"B", "pad b"},
        {"QUIT", pad_quit + " a"}},
       "pad", "WDSAIJKLQEZC");  // no arrow among the steering keys
  play({{"A", "key Enter"},
        {"DOWN", "key Down"},
        {"BOOST_ON", "down RShift"},
        {"BOOST_OFF", "up RShift"},
        {"X", "key A"},
        {"Y", "key Z"},
        {"RIGHT", "key Right"},
        {"B", "key Esc"},
        {"QUIT", test_menu::quit_script()}},
       "keys");
  // The same keys at the same ticks without the steering, the boost and the speed.
  play({{"A", "key Enter"},
        {"DOWN", "wait 1"},
        {"BOOST_ON", ""},
        {"BOOST_OFF", ""},
        {"X", "wait 1"},
        {"Y", "wait 1"},
        {"RIGHT", "wait 1"},
        {"B", "key Esc"},
        {"QUIT", test_menu::quit_script()}},
       "still");
  if (HasFatalFailure()) return;
  const test_png::Indexed pad = shot("pad_play.png"), keys = shot("keys_play.png"),
                          still = shot("still_play.png");
  ASSERT_EQ(pad.px.size(), 640u * 480u);
  EXPECT_TRUE(pad.px == keys.px) << "the scene played with the pad as with the keys";
  EXPECT_FALSE(pad.px == still.px) << "and the pad's input changed the play";
  EXPECT_TRUE(shot("pad_menu.png").px == shot("keys_menu.png").px) << "B left for the menu";
}

}  // namespace
