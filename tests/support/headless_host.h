// What the in-process tests of the game's screens share: the real tq.rhf loaded once per
// suite, and for each run a fresh headless host fed from a script, with the display
// started and cleared, the archive's objects resolved and the tick clock running, as
// start-up leaves them. The game's own loops then run on the virtual clock.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "archive/rhf.h"
#include "platform/headless/headless.h"
#include "platform/host_internal.h"
#include "shell/clock.h"
#include "shell/keyboard.h"
#include "shell/process.h"
#include "support/dirs.h"
#include "video/display.h"
#include "video/objects.h"

namespace test_host {

// The headless host's input from SCRIPT, read as the -script option reads a file, from the
// virtual time 0.
inline void feed_script(const std::string& script) {
  host.options.mode = HostMode::Headless;
  host.virtual_time = 0;
  headless.script_next = 0;
  headless.alt_held = false;
  std::string error;
  ASSERT_TRUE(script_parse(script, &headless.script, &error)) << error;
}

class HeadlessTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(rhf_open(test_dirs::build("tq.rhf").c_str()));
    ASSERT_EQ(rhf_load(), 0u);
    rhf_close();
  }
  // The host's input from SCRIPT, read as the headless -script option reads a file.
  static void start_host(const std::string& script) {
    timer_stop();
    feed_script(script);
    key_state = KeyState{};
    proc = ProcessState{};
    ASSERT_NE(v_init(), 0u);
    ASSERT_TRUE(v_alloc_buffers());
    ASSERT_TRUE(obj_patch());
    ASSERT_TRUE(v_find_palette());
    v_clear();
  }
  static void start_clock() { timer_start(32, 10); }
  void TearDown() override {
    timer_stop();
    host.options.mode = HostMode::Window;
    activate_handler = nullptr;
  }
};

}  // namespace test_host
