/*
 * Drives the key reader from a scripted headless host with virtual time. wait_key and
 * press_any_key block until a key; poll_keys returns the key downs it found and keeps the last
 * key; flush_keys polls until nothing is pending. Window events such as hide, show, focus and
 * close reach their handlers only as the tests show. Each test's start feeds a script and resets
 * key_state and proc, so no state carries over from an earlier test.
 */
#include "shell/keyboard.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host_internal.h"
#include "shell/process.h"
#include "support/headless_host.h"

namespace {

// A headless host fed from a script; the script's closing action lies far beyond what a
// test reaches, so the window is never closed under it.
class Keys : public testing::Test {
 protected:
  void start(const std::string& text) {
    test_host::feed_script(text + "\nwait 100000\n");
    key_state = KeyState{};
    proc = ProcessState{};
  }
  void TearDown() override { host.options.mode = HostMode::Window; }
};

// Record the last value the activation handler received and how many times it was called.
bool seen_active = false;
int activations = 0;
void record_activation(bool active) {
  seen_active = active;
  activations++;
}

}  // namespace

TEST_F(Keys, WaitKeyClearsTheStateAndEndsOnTheFirstKey) {
  start("wait 5\nkey A B");
  // Stale values are set first, so the checks below prove wait_key replaced them with the first
  // key, A.
  key_state.last_char = 'x';
  key_state.last_scan = 0x10;
  EXPECT_EQ(wait_key(), 1);
  // The wait ends at time 5, on A, without waiting for B.
  EXPECT_EQ(host_virtual_time(), 5u);
  EXPECT_EQ(key_state.last_scan, 0x1E);
  EXPECT_EQ(key_state.last_char, 'a');
}

TEST_F(Keys, ShiftEndsAWaitAndIsHeldUntilReleased) {
  // Shift ends the wait but types no character, and shift_held stays set until the release at time
  // 6, read by polling until time 7.
  start("wait 3\ndown RShift\nwait 3\nup RShift");
  EXPECT_EQ(wait_key(), 1);
  EXPECT_EQ(key_state.last_scan, 0x36);
  EXPECT_EQ(key_state.shift_held, 1);
  EXPECT_EQ(key_state.last_char, 0) << "Shift types nothing";
  while (host_virtual_time() < 7) poll_keys();
  EXPECT_EQ(key_state.shift_held, 0);
}

TEST_F(Keys, F10NeverEndsAWait) {
  start("wait 2\nkey F10\nwait 2\nkey Z");
  // F10 is passed over, so the wait runs on to Z at time 5 or later.
  wait_key();
  EXPECT_EQ(key_state.last_scan, 0x2C);
  EXPECT_GE(host_virtual_time(), 5u);
}

TEST_F(Keys, PollCountsEveryKeyDownAndLeavesTheLastKey) {
  start("wait 1\ndown Up\ndown Up\ndown Up\nup Up\nwait 5");
  key_state.last_scan = 0x77;
  // One poll counts all three downs of Up, and a second poll finds none but keeps last_scan.
  EXPECT_EQ(poll_keys(), 3) << "auto-repeats count";
  EXPECT_EQ(key_state.last_scan, 0x48);
  EXPECT_EQ(poll_keys(), 0);
  EXPECT_EQ(key_state.last_scan, 0x48) << "poll_keys keeps last_scan";
}

TEST_F(Keys, PressAnyKeyIgnoresKeysPressedBeforeThePrompt) {
  start("key A\nwait 10\nkey B");
  // A was down before the prompt, so only B at time 11 answers it.
  EXPECT_EQ(press_any_key(), 1);
  EXPECT_EQ(key_state.last_scan, 0x30);
  EXPECT_EQ(host_virtual_time(), 11u);
}

TEST_F(Keys, FlushKeysReturnsOnceNothingIsPending) {
  start("key A B C\nwait 20\nkey D");
  flush_keys();
  // A and B arrive with the first poll, C with the second, and the third finds nothing.
  EXPECT_EQ(host_virtual_time(), 3u);
}

// The first hide comes while gfx_active is 0 and is passed over; after that, a hide sends false
// and a show sends true.
TEST_F(Keys, ActivationReachesTheDisplayOnlyOnceItHasStarted) {
  start("wait 1\nhide\nwait 1\nhide\nwait 1\nshow");
  activate_handler = record_activation;
  activations = 0;
  poll_keys();
  EXPECT_EQ(activations, 0);
  proc.gfx_active = 1;
  poll_keys();
  EXPECT_EQ(activations, 1);
  EXPECT_FALSE(seen_active);
  poll_keys();
  EXPECT_EQ(activations, 2);
  EXPECT_TRUE(seen_active);
  activate_handler = nullptr;
}

TEST_F(Keys, LosingTheFocusOnlyMarksIt) {
  start("wait 1\nfocus off\nwait 1\nfocus on");
  activate_handler = record_activation;
  activations = 0;
  proc.gfx_active = 1;
  key_state.focus_lost = 0;
  poll_keys();
  EXPECT_EQ(key_state.focus_lost, 1) << "play reads it as the pause key";
  EXPECT_EQ(key_state.key_downs, 0) << "no key went down: no prompt is answered";
  poll_keys();
  EXPECT_EQ(key_state.focus_lost, 1) << "coming back does not clear it: play does";
  EXPECT_EQ(activations, 0) << "the window was never hidden: drawing stays on the screen";
  proc.gfx_active = 0;
  activate_handler = nullptr;
  key_state.focus_lost = 0;
}

// A key with no code still ends the wait, and it overwrites the earlier scan_esc with 0.
TEST_F(Keys, AKeyWithoutACodeEndsAWaitAndIsReadAsNoKey) {
  start("wait 3\nkey Other");
  key_state.last_scan = scan_esc;
  EXPECT_EQ(wait_key(), 1);
  EXPECT_EQ(key_state.last_scan, 0);
}

int closes = 0;
void record_close() {
  closes++;
}

TEST_F(Keys, ClosingTheWindowReachesTheHandlerTheTopInstalled) {
  start("wait 1\nclose\nwait 1\nclose");
  close_handler = nullptr;
  closes = 0;
  poll_keys();
  EXPECT_EQ(closes, 0) << "no handler yet: the close is passed over";
  close_handler = record_close;
  poll_keys();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(key_state.key_downs, 0) << "a close is no key";
  close_handler = nullptr;
}

// Three hundred downs in one poll give 255. A count that wrapped would read 44, and exactly 256
// would read as no key at all.
TEST_F(Keys, KeyDownsHoldAtTheTopInsteadOfWrappingToNoKey) {
  std::string keys;
  for (int i = 0; i < 300; i++) keys += "down A\n";
  start(keys);
  EXPECT_EQ(poll_keys(), 255);
}
