// The gamepad's buttons as the window procedure hands them to the game: each one is the
// key it stands for, so every screen that waits for or reads keys works with the pad.
#include <gtest/gtest.h>

#include <string>

#include "platform/host_internal.h"
#include "platform/pad_buttons.h"
#include "shell/keyboard.h"
#include "shell/process.h"
#include "support/headless_host.h"

namespace {

class PadKeys : public testing::Test {
 protected:
  void SetUp() override {
    key_state = KeyState{};
    proc = ProcessState{};
  }
  void start(const std::string& text) { test_host::feed_script(text + "\nwait 100000\n"); }
  void TearDown() override { host.options.mode = HostMode::Window; }
  static void pad(HostEventKind kind, uint8_t button) { window_proc({kind, button}); }
};

TEST_F(PadKeys, EachButtonGoesDownAsItsKey) {
  struct Case {
    uint8_t button;
    uint8_t scan;  // 0: a key with no code of its own, which only counts as any key
    uint8_t ch;    // the control character of Enter and Esc; no button types a letter
    uint8_t shift;
  } cases[] = {
      {pad_a, scan_enter, 13, 0},
      {pad_b, scan_esc, 27, 0},
      {pad_x, scan_a, 0, 0},
      {pad_y, scan_z, 0, 0},
      {pad_back, 0, 0, 0},
      {pad_start, scan_p, 0, 0},
      {pad_left_shoulder, 0, 0, 0},
      {pad_right_shoulder, scan_rshift, 0, 1},
      {pad_dpad_up, scan_up, 0, 0},
      {pad_dpad_down, scan_down, 0, 0},
      {pad_dpad_left, scan_left, 0, 0},
      {pad_dpad_right, scan_right, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(pad_button_names[c.button]);
    key_state = KeyState{};
    key_state.last_scan = 0x77;
    pad(HostEventKind::PadDown, c.button);
    EXPECT_EQ(key_state.key_downs, 1);
    EXPECT_EQ(key_state.last_scan, c.scan);
    EXPECT_EQ(key_state.last_char, c.ch);
    EXPECT_EQ(key_state.last_pad, c.button);
    EXPECT_EQ(key_state.shift_held, c.shift);
    pad(HostEventKind::PadUp, c.button);
    EXPECT_EQ(key_state.key_downs, 1) << "a release is no key";
    EXPECT_EQ(key_state.shift_held, 0);
  }
}

TEST_F(PadKeys, TheRightShoulderHoldsTheBoostUntilItIsReleased) {
  pad(HostEventKind::PadDown, pad_right_shoulder);
  pad(HostEventKind::PadDown, pad_dpad_up);
  pad(HostEventKind::PadUp, pad_dpad_up);
  EXPECT_EQ(key_state.shift_held, 1) << "other buttons leave the boost alone";
  pad(HostEventKind::PadUp, pad_right_shoulder);
  EXPECT_EQ(key_state.shift_held, 0);
  // Released as Shift is: the keyboard's Shift held meanwhile is let go with it, as the
  // release of either Shift key does.
  window_proc({HostEventKind::KeyDown, scan_lshift});
  pad(HostEventKind::PadDown, pad_right_shoulder);
  pad(HostEventKind::PadUp, pad_right_shoulder);
  EXPECT_EQ(key_state.shift_held, 0);
}

TEST_F(PadKeys, AKeyOfTheKeyboardIsNoLongerThePads) {
  pad(HostEventKind::PadDown, pad_dpad_left);
  window_proc({HostEventKind::KeyDown, scan_left});
  EXPECT_EQ(key_state.last_scan, scan_left);
  EXPECT_EQ(key_state.last_pad, pad_none) << "the same code, but from the keyboard";
  window_proc({HostEventKind::KeyDown, 0x10});
  pad(HostEventKind::PadDown, pad_dpad_right);
  EXPECT_EQ(key_state.last_pad, pad_dpad_right);
  // A release of the pad's own button changes nothing of what went down last.
  window_proc({HostEventKind::KeyDown, scan_up});
  pad(HostEventKind::PadUp, pad_dpad_right);
  EXPECT_EQ(key_state.last_pad, pad_none);
  EXPECT_EQ(key_state.key_downs, 5);
}

TEST_F(PadKeys, AButtonThatIsNoneOfOursIsPassedOver) {
  key_state.last_scan = 0x10;
  for (uint8_t code : {uint8_t{pad_button_count}, uint8_t{0x80}, uint8_t{pad_none}}) {
    pad(HostEventKind::PadDown, code);
    pad(HostEventKind::PadUp, code);
  }
  EXPECT_EQ(key_state.key_downs, 0);
  EXPECT_EQ(key_state.last_scan, 0x10);
  EXPECT_EQ(key_state.last_pad, pad_none);
}

// Through the headless host: every wait for a key ends on any button, even one that is
// no key of the game's, and the wait starts from a state with no pad button in it.
TEST_F(PadKeys, AnyButtonEndsAWaitForAKey) {
  start("wait 3\npad back\nwait 3\npad leftshoulder\nwait 3\nkey Space");
  EXPECT_EQ(wait_key(), 1);
  EXPECT_EQ(host_virtual_time(), 3u);
  EXPECT_EQ(key_state.last_scan, 0);
  EXPECT_EQ(key_state.last_pad, pad_back);
  EXPECT_EQ(press_any_key(), 1);
  EXPECT_EQ(key_state.last_pad, pad_left_shoulder);
  EXPECT_EQ(wait_key(), 1);
  EXPECT_EQ(key_state.last_scan, scan_space);
  EXPECT_EQ(key_state.last_pad, pad_none);
}

TEST_F(PadKeys, TheKeyLogNamesPadEvents) {
  start("");
  proc.key_log = true;
  testing::internal::CaptureStderr();
  pad(HostEventKind::PadDown, pad_start);
  pad(HostEventKind::PadUp, pad_start);
  const std::string log = testing::internal::GetCapturedStderr();
  proc.key_log = false;
  EXPECT_EQ(log, "paddown 05\npadup 05\n");
}

}  // namespace
