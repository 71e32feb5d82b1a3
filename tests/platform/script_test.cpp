#include "platform/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pad_buttons.h"

namespace {

struct Act {
  uint32_t time;
  ScriptActionKind kind;
  uint8_t code;
  bool operator==(const Act&) const = default;
};

std::vector<Act> acts(const Script& s) {
  std::vector<Act> out;
  for (const ScriptAction& a : s.actions) out.push_back({a.time, a.kind, a.code});
  return out;
}

using K = ScriptActionKind;

}  // namespace

TEST(Script, KeysTakeATickEachAndTheEndClosesTheWindow) {
  Script s;
  std::string error;
  ASSERT_TRUE(script_parse("# start\nwait 5\nkey Esc a\n\nwait 2 # comment\nclose\n", &s, &error))
      << error;
  std::vector<Act> want = {
      {5, K::KeyDown, 0x01}, {5, K::Char, 27},    {5, K::KeyUp, 0x01}, {6, K::KeyDown, 0x1E},
      {6, K::Char, 'a'},     {6, K::KeyUp, 0x1E}, {9, K::Close, 0},    {9, K::Close, 0},
  };
  EXPECT_EQ(acts(s), want);
}

TEST(Script, HoldFocusShotAndType) {
  Script s;
  std::string error;
  ASSERT_TRUE(
      script_parse("down LShift\nkey Up\nup LShift\nfocus off\nfocus on\nhide\nshow\n"
                   "shot out.png\ntype \"Hi #1 Жу\"\n",
                   &s, &error))
      << error;
  std::vector<Act> want = {
      {0, K::KeyDown, 0x2A}, {0, K::KeyDown, 0x48}, {0, K::KeyUp, 0x48},   {1, K::KeyUp, 0x2A},
      {1, K::Focus, 0},      {1, K::Focus, 1},      {1, K::Activate, 0},   {1, K::Activate, 1},
      {1, K::Shot, 0},       {1, K::KeyDown, 0x23}, {1, K::Char, 'H'},     {1, K::KeyUp, 0x23},
      {2, K::KeyDown, 0x17}, {2, K::Char, 'i'},     {2, K::KeyUp, 0x17},   {3, K::KeyDown, 0x39},
      {3, K::Char, ' '},     {3, K::KeyUp, 0x39},   {4, K::KeyDown, 0x04}, {4, K::Char, '#'},
      {4, K::KeyUp, 0x04},   {5, K::KeyDown, 0x02}, {5, K::Char, '1'},     {5, K::KeyUp, 0x02},
      {6, K::KeyDown, 0x39}, {6, K::Char, ' '},     {6, K::KeyUp, 0x39},   {7, K::Char, 0xC6},
      {8, K::Char, 0xF3},    {9, K::Close, 0},
  };
  EXPECT_EQ(acts(s), want);
  EXPECT_EQ(s.actions[8].path, "out.png");
}

TEST(Script, PadButtonsTakeATickEachAsKeysDo) {
  Script s;
  std::string error;
  ASSERT_TRUE(
      script_parse("pad a dpleft\npaddown rightshoulder\nwait 2\npadup rightshoulder\n"
                   "pad start\n",
                   &s, &error))
      << error;
  std::vector<Act> want = {
      {0, K::PadDown, pad_a},
      {0, K::PadUp, pad_a},
      {1, K::PadDown, pad_dpad_left},
      {1, K::PadUp, pad_dpad_left},
      {2, K::PadDown, pad_right_shoulder},
      {4, K::PadUp, pad_right_shoulder},
      {4, K::PadDown, pad_start},
      {4, K::PadUp, pad_start},
      {5, K::Close, 0},
  };
  EXPECT_EQ(acts(s), want);
}

TEST(Script, PadButtonNamesAreSdlsAndReachTheirButton) {
  const char* names[pad_button_count] = {
      "a",    "b",      "x",      "y",       "back", "start", "leftshoulder", "rightshoulder",
      "dpup", "dpdown", "dpleft", "dpright",
  };
  for (int b = 0; b < pad_button_count; b++) {
    Script s;
    std::string error;
    ASSERT_TRUE(script_parse(std::string("paddown ") + names[b], &s, &error)) << error;
    EXPECT_EQ(acts(s)[0], (Act{0, K::PadDown, static_cast<uint8_t>(b)})) << names[b];
  }
}

TEST(Script, KeyNames) {
  struct Case {
    const char* name;
    int scan;
    uint8_t ch;
  } cases[] = {
      {"Esc", 0x01, 27},  {"Enter", 0x1C, 13}, {"Space", 0x39, ' '}, {"Backspace", 0x0E, 8},
      {"Tab", 0x0F, 9},   {"LShift", 0x2A, 0}, {"RShift", 0x36, 0},  {"Up", 0x48, 0},
      {"Down", 0x50, 0},  {"Left", 0x4B, 0},   {"Right", 0x4D, 0},   {"KP+", 0x4E, '+'},
      {"KP-", 0x4A, '-'}, {"F1", 0x3B, 0},     {"F10", 0x44, 0},     {"F11", 0x57, 0},
      {"F12", 0x58, 0},   {"T", 0x14, 't'},    {"p", 0x19, 'p'},     {"Z", 0x2C, 'z'},
      {"0", 0x0B, '0'},   {"9", 0x0A, '9'},    {"0x2C", 0x2C, 0},    {"0x7f", 0x7F, 0},
      {"esc", -1, 0},     {"F13", -1, 0},      {"0x80", -1, 0},      {"0x", -1, 0},
      {"AB", -1, 0},      {"0x00", -1, 0},     {"Other", 0, 0},      {"other", -1, 0},
  };
  for (const Case& c : cases) {
    uint8_t ch = 0xEE;
    EXPECT_EQ(script_key_code(c.name, &ch), c.scan) << c.name;
    if (c.scan >= 0) {
      EXPECT_EQ(ch, c.ch) << c.name;
    }
  }
}

TEST(Script, ErrorsNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"wait 1\njump\n", "line 2: unknown command 'jump'"},
      {"\n\nkey Up Foo\n", "line 3: unknown key name 'Foo'"},
      {"wait\n", "line 1: wait needs one number of ticks"},
      {"wait -3\n", "line 1: wait needs one number of ticks"},
      {"down\n", "line 1: down needs one key name"},
      {"focus maybe\n", "line 1: focus takes on or off"},
      {"type hello\n", "line 1: type needs a quoted text"},
      {"type \"€\"x\n", "line 1: type takes one quoted text"},
      {"type \"日本\"\n", "line 1: type text has a character without a CP1251 code"},
      {"shot\n", "line 1: shot needs one file name"},
      {"close now\n", "line 1: close takes no argument"},
      {"pad\n", "line 1: pad needs at least one button name"},
      {"wait 1\npad a select\n", "line 2: unknown pad button 'select'"},
      {"pad A\n", "line 1: unknown pad button 'A'"},
      {"paddown\n", "line 1: paddown needs one button name"},
      {"padup a b\n", "line 1: padup needs one button name"},
      {"\n\n\npaddown guide\n", "line 4: unknown pad button 'guide'"},
      {"padup Enter\n", "line 1: unknown pad button 'Enter'"},
      {"wait 999999999\nwait 999999999\nwait 999999999\n",
       "line 3: the script runs past its limit of ticks"},
  };
  for (const Case& c : cases) {
    Script s;
    std::string error;
    EXPECT_FALSE(script_parse(c.text, &s, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}
