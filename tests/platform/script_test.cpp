/*
 * Checks script_parse, which turns a headless script's text into a timed list of actions, each a
 * host event or a screenshot's file name, and script_key_code, which reads one key name. The acts
 * and points helpers flatten Script::actions into comparable records, without and with the mouse's
 * place, so a whole expected timeline is checked by one equality. The timelines show the timing: a
 * key, a pad button, a typed character, a click or a mouse move take one tick each, a drag ten,
 * wait adds its count, and down, up, paddown, padup, focus, hide, show, shot and close take none.
 * Each script ends in a Close at the tick reached, and each error is matched as its whole message
 * with its line.
 */
#include "platform/headless/script.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/pad_buttons.h"

namespace {

// The shot field defaults to empty, so the expected event actions need not spell it out.
struct Act {
  uint32_t time;
  HostEventKind kind;
  uint8_t code;
  std::string shot = {};  // a screenshot instead of an event
  bool operator==(const Act&) const = default;
};

// Each event's x and y are dropped here; a shot action shows as kind {} with code 0 and its file
// name.
std::vector<Act> acts(const Script& s) {
  std::vector<Act> out;
  for (const ScriptAction& a : s.actions)
    out.push_back({a.time, a.event.kind, a.event.code, a.shot});
  return out;
}

// The mouse's actions with where they happen.
struct Point {
  uint32_t time;
  HostEventKind kind;
  uint8_t code;
  int x, y;
  bool operator==(const Point&) const = default;
};

// The code is printed as int, since a uint8_t would go to the stream as a character.
std::ostream& operator<<(std::ostream& os, const Point& p) {
  return os << "{t" << p.time << " kind " << static_cast<int>(p.kind) << " code "
            << static_cast<int>(p.code) << " at " << p.x << "," << p.y << "}";
}

// Unlike acts it keeps the place and drops the shot name, so a shot would look like an event at
// 0,0.
std::vector<Point> points(const Script& s) {
  std::vector<Point> out;
  for (const ScriptAction& a : s.actions)
    out.push_back({a.time, a.event.kind, a.event.code, a.event.x, a.event.y});
  return out;
}

using K = HostEventKind;

}  // namespace

// Esc comes at 5 after wait 5, a at 6, and wait 2 counts from 7 to 9. The close command takes no
// tick, so it and the closing Close both fall at 9. Blank lines, whole-line comments and a
// trailing # comment are skipped.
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

// LShift goes down and the Up key is pressed both at 0, since down takes no tick. H is typed as
// its key with no Shift around it, the # inside the quotes is text rather than a comment, and Ж
// and у come only as Char with their code page bytes, a tick each.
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
      {1, {}, 0, "out.png"}, {1, K::KeyDown, 0x23}, {1, K::Char, 'H'},     {1, K::KeyUp, 0x23},
      {2, K::KeyDown, 0x17}, {2, K::Char, 'i'},     {2, K::KeyUp, 0x17},   {3, K::KeyDown, 0x39},
      {3, K::Char, ' '},     {3, K::KeyUp, 0x39},   {4, K::KeyDown, 0x04}, {4, K::Char, '#'},
      {4, K::KeyUp, 0x04},   {5, K::KeyDown, 0x02}, {5, K::Char, '1'},     {5, K::KeyUp, 0x02},
      {6, K::KeyDown, 0x39}, {6, K::Char, ' '},     {6, K::KeyUp, 0x39},   {7, K::Char, 0xC6},
      {8, K::Char, 0xF3},    {9, K::Close, 0},
  };
  EXPECT_EQ(acts(s), want);
}

// pad a dpleft presses two buttons, a tick each; paddown at 2 takes none, so wait 2 reaches 4,
// where padup and start both fall.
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

// Names are matched to buttons by their place in the list, so the list must stay in the order of
// the pad button numbers.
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

// Names of more than one letter must be written exactly, so esc, Ctrl and PageUp fail, but a
// single letter reads in either case and types the lower one. A 0x name gives its raw code from
// 0x01 to 0x7F with no character, and left and right Ctrl or Alt share one code. -1 means the name
// is refused; Other is accepted as code 0.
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
      {"LCtrl", 0x1D, 0}, {"RCtrl", 0x1D, 0},  {"LAlt", 0x38, 0},    {"RAlt", 0x38, 0},
      {"Home", 0x47, 0},  {"End", 0x4F, 0},    {"PgUp", 0x49, 0},    {"PgDn", 0x51, 0},
      {"Ins", 0x52, 0},   {"Del", 0x53, 0},    {"Ctrl", -1, 0},      {"lctrl", -1, 0},
      {"PageUp", -1, 0},  {"Insert", -1, 0},   {"Delete", -1, 0},    {"DEL", -1, 0},
  };
  for (const Case& c : cases) {
    uint8_t ch = 0xEE;
    EXPECT_EQ(script_key_code(c.name, &ch), c.scan) << c.name;
    // ch starts at 0xEE and is checked only for accepted names, so each of them must write ch, 0
    // when the key types nothing.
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
      {"mouse\n", "line 1: mouse needs X 0..639 and Y 0..479"},
      {"mouse 10\n", "line 1: mouse needs X 0..639 and Y 0..479"},
      {"mouse 10 20 30\n", "line 1: mouse needs X 0..639 and Y 0..479"},
      {"mouse 640 0\n", "line 1: mouse needs X 0..639 and Y 0..479"},
      {"mouse 0 480\n", "line 1: mouse needs X 0..639 and Y 0..479"},
      {"mouse -1 5\n", "line 1: mouse needs X 0..639 and Y 0..479"},
      {"mouse 5 -1\n", "line 1: mouse needs X 0..639 and Y 0..479"},
      {"mouse 1.5 5\n", "line 1: mouse needs X 0..639 and Y 0..479"},
      {"mouse x y\n", "line 1: mouse needs X 0..639 and Y 0..479"},
      {"mouse 99999999999 5\n", "line 1: mouse needs X 0..639 and Y 0..479"},
      {"wait 1\nclick\n", "line 2: click needs X 0..639 and Y 0..479, and may end in right"},
      {"click 5\n", "line 1: click needs X 0..639 and Y 0..479, and may end in right"},
      {"click 640 5\n", "line 1: click needs X 0..639 and Y 0..479, and may end in right"},
      {"click 5 5 right 1\n", "line 1: click needs X 0..639 and Y 0..479, and may end in right"},
      {"click 5 5 left\n", "line 1: click takes right or nothing after X Y, not 'left'"},
      {"click 5 5 Right\n", "line 1: click takes right or nothing after X Y, not 'Right'"},
      {"click 5 5 2\n", "line 1: click takes right or nothing after X Y, not '2'"},
      {"drag 1 2 3\n", "line 1: drag needs X1 Y1 X2 Y2, each X 0..639 and Y 0..479"},
      {"drag 1 2 3 4 5\n", "line 1: drag needs X1 Y1 X2 Y2, each X 0..639 and Y 0..479"},
      {"drag 1 2 640 4\n", "line 1: drag needs X1 Y1 X2 Y2, each X 0..639 and Y 0..479"},
      {"drag 1 480 3 4\n", "line 1: drag needs X1 Y1 X2 Y2, each X 0..639 and Y 0..479"},
      {"drag 1 2 3 y\n", "line 1: drag needs X1 Y1 X2 Y2, each X 0..639 and Y 0..479"},
  };
  for (const Case& c : cases) {
    Script s;
    std::string error;
    EXPECT_FALSE(script_parse(c.text, &s, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Holding Ctrl does not stop z typing its Char; Del types none with or without RAlt held.
TEST(Script, ControlHeldAroundAKey) {
  Script s;
  std::string error;
  ASSERT_TRUE(
      script_parse("down LCtrl\nkey z\nup LCtrl\ndown RAlt\nkey Del\nup RAlt\n", &s, &error))
      << error;
  std::vector<Act> want = {
      {0, K::KeyDown, 0x1D}, {0, K::KeyDown, 0x2C}, {0, K::Char, 'z'},     {0, K::KeyUp, 0x2C},
      {1, K::KeyUp, 0x1D},   {1, K::KeyDown, 0x38}, {1, K::KeyDown, 0x53}, {1, K::KeyUp, 0x53},
      {2, K::KeyUp, 0x38},   {2, K::Close, 0},
  };
  EXPECT_EQ(acts(s), want);
}

// A click is a move, a press and a release in one tick, right choosing mouse_right. The drag from
// 100,50 to 20,90 starts at 5 after wait 2 and moves by -10 and +5 each tick to 13; its release is
// at 14, and Esc at 15.
TEST(Script, MouseMovesClicksAndDragsTakeTheirTicks) {
  Script s;
  std::string error;
  ASSERT_TRUE(
      script_parse("mouse 0 0\nclick 639 479\nclick 10 20 right\nwait 2\n"
                   "drag 100 50 20 90\nkey Esc\n",
                   &s, &error))
      << error;
  // A drag: the press at its start, eight even steps (rounded to the nearest pixel) one a
  // tick, and the release at its end a tick after the last step.
  std::vector<Point> want = {
      {0, K::MouseMove, 0, 0, 0},
      {1, K::MouseMove, 0, 639, 479},
      {1, K::MouseDown, mouse_left, 639, 479},
      {1, K::MouseUp, mouse_left, 639, 479},
      {2, K::MouseMove, 0, 10, 20},
      {2, K::MouseDown, mouse_right, 10, 20},
      {2, K::MouseUp, mouse_right, 10, 20},
      {5, K::MouseMove, 0, 100, 50},
      {5, K::MouseDown, mouse_left, 100, 50},
      {6, K::MouseMove, 0, 90, 55},
      {7, K::MouseMove, 0, 80, 60},
      {8, K::MouseMove, 0, 70, 65},
      {9, K::MouseMove, 0, 60, 70},
      {10, K::MouseMove, 0, 50, 75},
      {11, K::MouseMove, 0, 40, 80},
      {12, K::MouseMove, 0, 30, 85},
      {13, K::MouseMove, 0, 20, 90},
      {14, K::MouseUp, mouse_left, 20, 90},
      {15, K::KeyDown, 0x01, 0, 0},
      {15, K::Char, 27, 0, 0},
      {15, K::KeyUp, 0x01, 0, 0},
      {16, K::Close, 0, 0, 0},
  };
  EXPECT_EQ(points(s), want);
}

// Step i of eight sits at start plus (end minus start) times i/8, a half rounded away from the
// start: from 0 to 3 step 1 is 0.375, giving 0, and step 4 is 1.5, giving 2. From 639,479 step 4
// is 319.5,239.5, giving 319,239, and step 5 is 239.625,179.625, giving 240,180.
TEST(Script, DragStepsRoundToTheNearestPixelEitherWay) {
  struct Case {
    int x1, y1, x2, y2;
    std::vector<std::pair<int, int>> steps;  // the eight moves after the press
  } cases[] = {
      // 3 pixels in 8 steps: 0.375 a step, halves rounded away from the start.
      {0, 0, 3, 0, {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 0}, {3, 0}, {3, 0}}},
      // The same way back, mirrored.
      {3, 0, 0, 0, {{3, 0}, {2, 0}, {2, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 0}}},
      // Across the whole frame, corner to corner; halfway is a half on both axes.
      {639,
       479,
       0,
       0,
       {{559, 419}, {479, 359}, {399, 299}, {319, 239}, {240, 180}, {160, 120}, {80, 60}, {0, 0}}},
      // Standing still is still a drag of ten ticks.
      {7, 7, 7, 7, {{7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}}},
  };
  for (const Case& c : cases) {
    const std::string text = "drag " + std::to_string(c.x1) + " " + std::to_string(c.y1) + " " +
                             std::to_string(c.x2) + " " + std::to_string(c.y2);
    Script s;
    std::string error;
    ASSERT_TRUE(script_parse(text, &s, &error)) << error;
    const std::vector<Point> got = points(s);
    // The move and press fall at 0, the eight moves at 1 to 8, the release at 9 and the Close at
    // 10.
    ASSERT_EQ(got.size(), 12u) << text;  // move, press, eight moves, release, the close
    for (int i = 0; i < 8; i++) {
      const Point& p = got[2 + i];
      EXPECT_EQ(p.kind, K::MouseMove) << text;
      EXPECT_EQ(p.time, static_cast<uint32_t>(1 + i)) << text;
      EXPECT_EQ(std::make_pair(p.x, p.y), c.steps[i]) << text << ", step " << i + 1;
    }
    EXPECT_EQ(got[10], (Point{9, K::MouseUp, mouse_left, c.x2, c.y2})) << text;
    EXPECT_EQ(got[11], (Point{10, K::Close, 0, 0, 0})) << text;
  }
}
