// The way to QUIT, written once. The main menu opens on its first item; Down steps to QUIT
// and Enter chooses it. The number of Downs comes from the game's own table, so a change
// to the main menu changes every test that quits through it. The end-to-end runs have the
// same walk in tests/e2e/lib.bash.
#pragma once
#include <string>
#include <vector>

#include "screens/menu.h"

namespace test_menu {

using Keys = std::vector<std::string>;

inline Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Downs from the main menu's first item to QUIT: every item in between is a stop.
inline int downs_to_quit() {
  int downs = 0;
  for (const MenuItem* item = main_menu + 2; item->text; item++) {
    if (item->code == item_title) continue;
    downs++;
    if (item->code == item_quit) return downs;
  }
  return -1;  // no QUIT: every walk that needs it fails to quit, and says so
}

// The keys from the main menu's first item to QUIT chosen, as script key names.
inline Keys quit_keys() {
  const int downs = downs_to_quit();
  Keys keys(static_cast<size_t>(downs < 0 ? 0 : downs), "Down");
  keys.push_back("Enter");
  return keys;
}

// The same as one line of a headless script.
inline std::string quit_script() {
  std::string line = "key";
  for (const std::string& k : quit_keys()) line += " " + k;
  return line + "\n";
}

}  // namespace test_menu
