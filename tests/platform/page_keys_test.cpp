// How the keys of a browser page reach the game: by their physical key's name, as the same
// scan codes and characters as the window's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host_internal.h"
#include "platform/key_events.h"
#include "platform/key_usage.h"
#include "platform/web/dom_key_codes.h"

namespace {

std::vector<HostEvent> take_pending() {
  std::vector<HostEvent> events(host.pending.begin(), host.pending.end());
  host.pending.clear();
  return events;
}

}  // namespace

// ArrowUp and Numpad8, the other arrow and numpad digit pairs, Enter and NumpadEnter, and Insert
// and Numpad0 must each come out as one scan code. Each name passes through dom_code_usage to a
// usage number and then key_usage_to_set1, so a wrong entry in either table fails here under the
// key's name.
TEST(PageKeys, EveryNamedKeyGivesTheWindowsScanCode) {
  struct Case {
    const char* code;
    uint8_t scan;
  } cases[] = {
      {"ArrowUp", 0x48},      {"Numpad8", 0x48},
      {"ArrowRight", 0x4D},   {"Numpad6", 0x4D},
      {"ArrowDown", 0x50},    {"Numpad2", 0x50},
      {"ArrowLeft", 0x4B},    {"Numpad4", 0x4B},
      {"NumpadAdd", 0x4E},    {"NumpadSubtract", 0x4A},
      {"Escape", 0x01},       {"KeyT", 0x14},
      {"KeyP", 0x19},         {"KeyA", 0x1E},
      {"KeyZ", 0x2C},         {"ShiftLeft", 0x2A},
      {"ShiftRight", 0x36},   {"Enter", 0x1C},
      {"NumpadEnter", 0x1C},  {"Digit1", 0x02},
      {"Digit0", 0x0B},       {"F1", 0x3B},
      {"F11", 0x57},          {"Space", 0x39},
      {"Insert", 0x52},       {"Numpad0", 0x52},
      {"Backquote", 0x29},    {"IntlBackslash", 0x56},
      {"ControlRight", 0x1D}, {"MetaLeft", 0x5B},
      {"Quote", 0x28},        {"Slash", 0x35},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(key_usage_to_set1(dom_code_usage(c.code)), c.scan) << c.code;
  }
  // Names the game has no key for, and no name at all.
  for (const char* code : {"", "Keya", "KeyAA", "Fn", "MediaPlayPause", "F13", "Lang1"})
    EXPECT_EQ(dom_code_usage(code), 0) << code;
  // A null name is checked apart from the empty one: dom_code_usage must test the pointer before
  // reading it, and then gives 0 as it does for an unknown name.
  EXPECT_EQ(dom_code_usage(nullptr), 0);
}

// key_event returns whose key it is, and only the Game role queues anything, in order: for Enter,
// Escape and Tab a press queues the KeyDown and then a Char with the control character, e.g. Enter
// gives 0x1C then 13. Alt with Enter is Fullscreen and Alt with any other pressed key is System,
// both queueing nothing, but a release with Alt held still reaches the game. An unknown key's
// press comes as KeyDown 0, and its release queues nothing.
TEST(PageKeys, PressesAndReleasesBecomeTheGamesEventsOrTheHostsOwn) {
  // The cases share host.pending, so what other tests left there is cleared first.
  host.pending.clear();
  struct Case {
    const char* code;
    bool down, alt;
    KeyRole role;
    std::vector<HostEvent> events;
  } cases[] = {
      {"Enter",
       true,
       false,
       KeyRole::Game,
       {{HostEventKind::KeyDown, 0x1C}, {HostEventKind::Char, 13}}},
      {"Escape",
       true,
       false,
       KeyRole::Game,
       {{HostEventKind::KeyDown, 0x01}, {HostEventKind::Char, 27}}},
      {"Tab",
       true,
       false,
       KeyRole::Game,
       {{HostEventKind::KeyDown, 0x0F}, {HostEventKind::Char, 9}}},
      {"KeyW", true, false, KeyRole::Game, {{HostEventKind::KeyDown, 0x11}}},
      {"ShiftLeft", false, false, KeyRole::Game, {{HostEventKind::KeyUp, 0x2A}}},
      // A key the game has no code for still counts where any key will do.
      {"MediaPlayPause", true, false, KeyRole::Game, {{HostEventKind::KeyDown, 0}}},
      {"MediaPlayPause", false, false, KeyRole::Game, {}},
      {"Enter", true, true, KeyRole::Fullscreen, {}},
      {"NumpadEnter", true, true, KeyRole::Fullscreen, {}},
      {"F12", true, false, KeyRole::Shot, {}},
      {"F10", true, false, KeyRole::System, {}},
      {"AltLeft", true, false, KeyRole::System, {}},
      {"KeyX", true, true, KeyRole::System, {}},
      // Releases go through with Alt held, so Shift never sticks.
      {"ShiftRight", false, true, KeyRole::Game, {{HostEventKind::KeyUp, 0x36}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(key_event(dom_code_usage(c.code), c.down, c.alt), c.role) << c.code;
    const std::vector<HostEvent> got = take_pending();
    // The count is asserted before the loop indexes both vectors, and the message says press or
    // release because MediaPlayPause is checked both ways.
    ASSERT_EQ(got.size(), c.events.size()) << c.code << (c.down ? " down" : " up");
    for (size_t i = 0; i < got.size(); i++) {
      EXPECT_EQ(got[i].kind, c.events[i].kind) << c.code;
      EXPECT_EQ(got[i].code, c.events[i].code) << c.code;
    }
  }
}
