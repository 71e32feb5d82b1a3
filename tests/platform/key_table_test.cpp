// The one table of keys (key_usage.h) and what is read off it or held to it: the window's
// keys (SDL's scan codes are the usages), the script's key names and the README's list of
// them; and the one rule of what a key means to the host, which the headless script's keys
// go by as the window's do.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/host_internal.h"
#include "platform/key_events.h"
#include "platform/key_usage.h"
#include "platform/scan_codes.h"
#include "support/dirs.h"
#include "support/files.h"

namespace {

bool single_letter_or_digit(const std::string& name) {
  return name.size() == 1 &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'));
}

bool function_key(const std::string& name) {
  return name.size() >= 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9';
}

}  // namespace

TEST(KeyTable, EachUsageOnceAndEachAKeyOfSdlsGivingItsCode) {
  std::set<uint16_t> seen;
  for (int i = 0; i < key_code_count; i++) {
    const KeyCode& k = key_codes[i];
    EXPECT_TRUE(seen.insert(k.usage).second) << "usage " << k.usage << " twice";
    EXPECT_NE(k.scan, 0) << "usage " << k.usage;
    EXPECT_EQ(key_usage_to_set1(k.usage), k.scan) << "usage " << k.usage;
    // The window passes SDL's scan code on as the usage: SDL must know it by that number.
    const auto sdl = static_cast<SDL_Scancode>(k.usage);
    const char* sdl_name = SDL_GetScancodeName(sdl);
    if (sdl == SDL_SCANCODE_NONUSBACKSLASH) {
      EXPECT_STREQ(sdl_name, "");  // the one key SDL leaves without a name
    } else {
      ASSERT_STRNE(sdl_name, "") << "usage " << k.usage << " is no key of SDL's";
      EXPECT_EQ(SDL_GetScancodeFromName(sdl_name), sdl) << sdl_name;
    }
    // What the window sends on its own for the key is the table's control character.
    EXPECT_EQ(key_usage_control_char(k.usage), k.ch < ' ' ? k.ch : 0) << sdl_name;
  }
  // No key of the table: no code, no character.
  for (uint16_t usage : {0, 1, 3, 102, 200, 255, 256, 1000}) {
    EXPECT_EQ(key_usage_to_set1(usage), 0) << usage;
    EXPECT_EQ(key_usage_control_char(usage), 0) << usage;
  }
}

TEST(KeyTable, TheScriptNamesItsKeysAndTheReadmeListsThem) {
  std::set<std::string> named;
  for (int i = 0; i < key_code_count; i++) {
    const KeyCode& k = key_codes[i];
    if (!k.name) continue;
    EXPECT_TRUE(named.insert(k.name).second) << k.name << " twice";
    uint8_t ch = 0xEE;
    EXPECT_EQ(script_key_code(k.name, &ch), k.scan) << k.name;
    EXPECT_EQ(ch, k.ch) << k.name;
  }
  // The README's list: the keys by name in one quoted run, then F1..F12, letters and digits,
  // and Other.
  const std::string readme = test_files::read_file(test_dirs::source("README.md"));
  const size_t at = readme.find("Key names: `");
  ASSERT_NE(at, std::string::npos) << "README.md has no list of the script's key names";
  const size_t start = at + 12;
  const size_t end = readme.find('`', start);
  ASSERT_NE(end, std::string::npos);
  std::istringstream words(readme.substr(start, end - start));
  std::set<std::string> listed;
  for (std::string w; words >> w;) listed.insert(w);
  std::set<std::string> want;
  for (const std::string& n : named)
    if (!single_letter_or_digit(n) && !function_key(n)) want.insert(n);
  EXPECT_EQ(listed, want);
  const std::string after = readme.substr(end, 80);
  EXPECT_NE(after.find("`F1`..`F12`, letters and digits, `Other`"), std::string::npos) << after;
  for (int n = 1; n <= 12; n++) EXPECT_TRUE(named.count("F" + std::to_string(n))) << n;
  uint8_t ch = 0;
  EXPECT_EQ(script_key_code("Other", &ch), 0);
}

TEST(KeyRoles, OneRuleForEveryHost) {
  struct Case {
    uint8_t scan;
    bool down, alt;
    KeyRole role;
  } cases[] = {
      {scan_z, true, false, KeyRole::Game},      {scan_z, false, false, KeyRole::Game},
      {scan_enter, true, false, KeyRole::Game},  {scan_enter, true, true, KeyRole::Fullscreen},
      {scan_alt, true, false, KeyRole::System},  {scan_alt, false, false, KeyRole::Game},
      {scan_f10, true, false, KeyRole::System},  {scan_f10, false, false, KeyRole::Game},
      {scan_f12, true, false, KeyRole::Shot},    {scan_f12, true, true, KeyRole::System},
      {scan_f11, true, false, KeyRole::Game},    {scan_z, true, true, KeyRole::System},
      {scan_lshift, false, true, KeyRole::Game}, {0, true, false, KeyRole::Game},
  };
  for (const Case& c : cases)
    EXPECT_EQ(key_role(c.scan, c.down, c.alt), c.role)
        << "scan " << int(c.scan) << (c.down ? " down" : " up") << (c.alt ? " with Alt" : "");
}

namespace {

class HeadlessKeys : public testing::Test {
 protected:
  void TearDown() override {
    host.initialised = false;
    host.options.mode = HostMode::Window;
    host.pending.clear();
    host.due.clear();
    host_set_shot_folder("");
  }
};

}  // namespace

TEST_F(HeadlessKeys, GoByTheWindowsRule) {
  const std::string folder = testing::TempDir() + "/tq_headless_keys";
  std::filesystem::remove_all(folder);
  host_set_shot_folder(folder.c_str());
  HostOptions options;
  options.mode = HostMode::Headless;
  options.script_text = "key F10 F12\ndown LAlt\nkey Enter x\nup LAlt\nkey z\nwait 1000\n";
  ASSERT_TRUE(host_init(options));
  std::vector<HostEvent> got;
  for (int step = 0; step < 12; step++) {
    HostEvent e;
    while (host_next_event(&e)) got.push_back(e);
    host_idle();
  }
  // F10 and F12 go down to the host (F12 takes its picture); with Alt held nothing goes down
  // to the game and nothing is typed; releases all come.
  const std::vector<std::pair<HostEventKind, uint8_t>> want = {
      {HostEventKind::KeyUp, scan_f10},   {HostEventKind::KeyUp, scan_f12},
      {HostEventKind::KeyUp, scan_enter}, {HostEventKind::KeyUp, letter_scan['X' - 'A']},
      {HostEventKind::KeyUp, scan_alt},   {HostEventKind::KeyDown, scan_z},
      {HostEventKind::Char, 'z'},         {HostEventKind::KeyUp, scan_z},
  };
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) {
    EXPECT_EQ(got[i].kind, want[i].first) << i;
    EXPECT_EQ(got[i].code, want[i].second) << i;
  }
  EXPECT_TRUE(std::filesystem::exists(folder + "/tq0000.png"));
  std::filesystem::remove_all(folder);
}
