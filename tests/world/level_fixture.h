// What the level and world tests share: an empty scene table, the start-up log set up with
// standard output captured (the log echoes every line there), and a headless host whose
// scripted keys answer the parsers' waits; the script ends far beyond any test, so the
// window never closes under one.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/headless/headless.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "shell/keyboard.h"
#include "shell/log.h"
#include "video/sys_font.h"
#include "world/level.h"
#include "world/world.h"

namespace level_test {

class LevelTest : public testing::Test {
 protected:
  void SetUp() override {
    host.options.mode = HostMode::Headless;
    std::string error;
    // One key every ten ticks: each wait takes the next.
    std::string keys;
    for (int i = 0; i < 20; i++) keys += "wait 9\nkey A\n";
    ASSERT_TRUE(script_parse(keys + "wait 100000\n", &headless.script, &error)) << error;
    fresh_start();
  }
  // Everything as at the start of a test: for tests that go through a table of cases.
  void fresh_start() {
    if (capturing_) testing::internal::GetCapturedStdout();
    out_.clear();
    level_reset();
    host.virtual_time = 0;
    headless.script_next = 0;
    key_state = KeyState{};
    client_reset();
    log_init(sys_font);
    testing::internal::CaptureStdout();
    capturing_ = true;
  }
  void TearDown() override {
    // The failure messages went to the captured output too: shown again where they can be read.
    if (HasFailure()) std::fputs(output().c_str(), stderr);
    output();
    level_reset();
    host.options.mode = HostMode::Window;
  }

  // What went to standard output since the test began (the log and the parsers' own line).
  const std::string& output() {
    if (capturing_) {
      out_ += testing::internal::GetCapturedStdout();
      capturing_ = false;
    }
    return out_;
  }
  // Keys the parsers waited for so far.
  static uint32_t keys_taken() {
    uint32_t n = 0;
    for (size_t i = 0; i < headless.script_next; i++)
      if (headless.script.actions[i].event.kind == HostEventKind::KeyDown) n++;
    return n;
  }

  // The text as a script file, parsed.
  uint8_t parse_text(const std::string& text) {
    const std::string path =
        testing::TempDir() + "level_text_test_" + std::to_string(getpid()) + ".txt";
    std::ofstream(path, std::ios::binary) << text;
    const uint8_t result = level_parse_text(path.c_str());
    std::remove(path.c_str());
    return result;
  }

  static Scene& scene(int i) { return level.scene_table[i]; }

 private:
  bool capturing_ = false;
  std::string out_;
};

}  // namespace level_test
