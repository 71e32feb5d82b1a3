// The mouse as the game receives it: only while it is taken, its presses inside the frame,
// its releases paired with them, and never in a demo. Driven through the headless host
// from a script, as a -script run is.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/demo_input.h"
#include "platform/host_internal.h"
#include "shell/keyboard.h"
#include "shell/process.h"

namespace {

struct Got {
  uint32_t step;
  HostEventKind kind;
  int code, x, y;
  bool operator==(const Got&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Got& g) {
  return os << "{step " << g.step << " kind " << static_cast<int>(g.kind) << " code " << g.code
            << " at " << g.x << "," << g.y << "}";
}

constexpr HostEventKind move = HostEventKind::MouseMove;
constexpr HostEventKind down = HostEventKind::MouseDown;
constexpr HostEventKind up = HostEventKind::MouseUp;
constexpr HostEventKind key_down = HostEventKind::KeyDown;

class Mouse : public testing::Test {
 protected:
  void start(const std::string& script) {
    HostOptions options;
    options.mode = HostMode::Headless;
    options.script_text = script + "\nwait 1000\n";
    ASSERT_TRUE(host_init(options));
  }
  void TearDown() override {
    host_take_mouse(false);
    demo_input = DemoInput{};
    host.initialised = false;
    host.options.mode = HostMode::Window;
    host.pending.clear();
    host.due.clear();
    proc = ProcessState{};
  }
  // What the game is handed at each of the next N steps, the mouse's events and the keys
  // going down; the rest is passed over.
  static std::vector<Got> run(int steps) {
    std::vector<Got> out;
    for (int i = 0; i < steps; i++) {
      HostEvent e;
      while (host_next_event(&e))
        if (host_event_is_mouse(e.kind) || e.kind == key_down)
          out.push_back({host_virtual_time(), e.kind, e.code, e.x, e.y});
      host_idle();
    }
    return out;
  }
};

TEST_F(Mouse, ScriptedEventsArriveOnlyWhileTheMouseIsTaken) {
  start("click 5 6\nkey a\nclick 7 8 right\nmouse 9 10\ndrag 0 0 16 8\nkey b\n");
  // Not taken: the clicks go by and the key is the only event.
  EXPECT_EQ(run(2), (std::vector<Got>{{1, key_down, 0x1E, 0, 0}}));
  host_take_mouse(true);
  const std::vector<Got> want = {
      {2, move, 0, 7, 8},
      {2, down, mouse_right, 7, 8},
      {2, up, mouse_right, 7, 8},
      {3, move, 0, 9, 10},
      {4, move, 0, 0, 0},
      {4, down, mouse_left, 0, 0},
      // A move has the buttons held as its code.
      {5, move, mouse_left, 2, 1},
      {6, move, mouse_left, 4, 2},
      {7, move, mouse_left, 6, 3},
      {8, move, mouse_left, 8, 4},
      {9, move, mouse_left, 10, 5},
      {10, move, mouse_left, 12, 6},
      {11, move, mouse_left, 14, 7},
      {12, move, mouse_left, 16, 8},
      {13, up, mouse_left, 16, 8},
      {14, key_down, 0x30, 0, 0},
  };
  EXPECT_EQ(run(13), want);
}

TEST_F(Mouse, ADragWhosePressWasNotTakenHasNoReleaseEither) {
  start("drag 10 10 50 10\nclick 1 2\n");
  run(3);  // the press and two steps pass untaken
  host_take_mouse(true);
  const std::vector<Got> want = {
      {3, move, 0, 25, 10}, {4, move, 0, 30, 10},         {5, move, 0, 35, 10},
      {6, move, 0, 40, 10}, {7, move, 0, 45, 10},         {8, move, 0, 50, 10},
      {10, move, 0, 1, 2},  {10, down, mouse_left, 1, 2}, {10, up, mouse_left, 1, 2},
  };
  EXPECT_EQ(run(8), want);
}

TEST_F(Mouse, TakingItBackDropsWhatWaitsAndForgetsTheButtonsHeld) {
  host.mouse_taken = true;
  HostEvent e;
  ASSERT_TRUE(host_mouse_event(down, mouse_left, 3, 4, &e));
  host.pending.push_back(e);
  host.due.push_back(e);
  host.due.push_back({HostEventKind::Char, 'x'});
  host.pending.push_back({move, 1, 5, 5});
  host_take_mouse(false);
  ASSERT_EQ(host.due.size(), 1u);
  EXPECT_EQ(host.due.front().kind, HostEventKind::Char);
  EXPECT_TRUE(host.pending.empty());
  EXPECT_FALSE(host_mouse_event(move, 0, 3, 4, &e));
  host_take_mouse(true);
  EXPECT_FALSE(host_mouse_event(up, mouse_left, 3, 4, &e)) << "its press was forgotten";
  ASSERT_TRUE(host_mouse_event(move, 0, 3, 4, &e));
  EXPECT_EQ(e.code, 0);
}

TEST_F(Mouse, TheRulesForEachEvent) {
  struct Case {
    HostEventKind kind;
    uint8_t button;
    int x, y;
    bool comes;
    int code, fx, fy;
    uint8_t held_after;
  } cases[] = {
      {move, 0, -5, 700, true, 0, 0, 479, 0},          // a move outside: held to the edge
      {move, 0, 100000, -100000, true, 0, 639, 0, 0},  // far outside, no overflow
      {down, mouse_left, 640, 10, false, 0, 0, 0, 0},  // a press outside: none
      {down, mouse_left, 10, -1, false, 0, 0, 0, 0},
      {down, 3, 10, 10, false, 0, 0, 0, 0},         // no button of ours
      {up, mouse_left, 10, 10, false, 0, 0, 0, 0},  // a release without its press
      {down, mouse_left, 639, 479, true, mouse_left, 639, 479, mouse_left},
      {down, mouse_right, 0, 0, true, mouse_right, 0, 0, mouse_left | mouse_right},
      {move, mouse_right, 1, 1, true, mouse_left | mouse_right, 1, 1, mouse_left | mouse_right},
      {up, mouse_left, -9, 9999, true, mouse_left, 0, 479, mouse_right},  // outside: at the edge
      {up, mouse_left, 5, 5, false, 0, 0, 0, mouse_right},                // released already
      {move, 0, 2, 2, true, mouse_right, 2, 2, mouse_right},
      {up, mouse_right, 2, 2, true, mouse_right, 2, 2, 0},
  };
  host.mouse_taken = true;
  host.mouse_held = 0;
  int i = 0;
  for (const Case& c : cases) {
    HostEvent e{HostEventKind::Close, 0xEE, -1, -1};
    const bool comes = host_mouse_event(c.kind, c.button, c.x, c.y, &e);
    EXPECT_EQ(comes, c.comes) << "case " << i;
    if (comes && c.comes) {
      EXPECT_EQ(e.kind, c.kind) << "case " << i;
      EXPECT_EQ(e.code, c.code) << "case " << i;
      EXPECT_EQ(e.x, c.fx) << "case " << i;
      EXPECT_EQ(e.y, c.fy) << "case " << i;
    }
    EXPECT_EQ(host.mouse_held, c.held_after) << "case " << i;
    i++;
  }
}

TEST_F(Mouse, ADemoRecordsNoMouseEventButTheGameStillGetsThem) {
  start("click 5 6\nkey a\nmouse 1 1\n");
  host_take_mouse(true);
  demo_input_record(10);
  const std::vector<Got> got = run(4);
  EXPECT_EQ(got.size(), 5u) << "the click's three, the key and the move";
  ASSERT_EQ(demo_input.events.size(), 3u);
  for (const DemoEvent& d : demo_input.events)
    EXPECT_FALSE(host_event_is_mouse(d.event.kind)) << static_cast<int>(d.event.kind);
}

TEST_F(Mouse, TheKeyLogNamesTheMouseWithItsPlaceAndTheGameIgnoresIt) {
  key_state = KeyState{};
  proc.key_log = true;
  testing::internal::CaptureStderr();
  window_proc({move, mouse_left, 639, 0});
  window_proc({down, mouse_right, 12, 345});
  window_proc({up, mouse_right, 0, 479});
  window_proc({key_down, 0x1D});
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log, "mousemove 01 639,0\nmousedown 02 12,345\nmouseup 02 0,479\nkeydown 1D\n");
  EXPECT_EQ(key_state.key_downs, 1) << "only the key counts as one";
  EXPECT_EQ(key_state.last_scan, 0x1D);
}

}  // namespace
