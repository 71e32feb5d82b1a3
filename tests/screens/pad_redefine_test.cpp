// The keyboard setup with a gamepad in hand: the pass defines keys of the keyboard, so a
// pad button is never stored by accident; the d-pad comes as the arrow keys and is taken
// as those; A and B answer the final prompt as Enter and Esc.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screens/keyboard_setup.h"
#include "screens/menu_fixture.h"
#include "video/key_slot.h"

namespace {

class PadRedefine : public menu_test::MenuTest {
 protected:
  void run(const std::string& script) {
    menu_test::snap_times.clear();
    menu_test::snaps.clear();
    menu_test::give_up_at = 2000;  // the pass must end long before
    start_host(script + "wait 1000000\n");
    start_clock();
    tick_hook.store(menu_test::snap_tick);
    std::memcpy(cfg.key_table, "ABCDEFGHIJKL", 12);
    key_redefine();
  }
};

TEST_F(PadRedefine, OnlyTheDpadIsTakenAndAOrBAnswerThePrompt) {
  // Every other button before the first step's key and between two later ones; each step
  // then gets the d-pad's opposite of the direction it asks for.
  const std::string others = "pad a b x y back start leftshoulder rightshoulder\n";
  std::string script = "wait 5\n" + others;
  const char* opposite[4] = {"dpdown", "dpleft", "dpup", "dpright"};  // of up, right, ...
  for (int i = 0; i < key_slot_count; i++) {
    script += std::string("wait 5\npad ") + opposite[key_slot[i].key_index % 4] + "\n";
    if (i == 6) script += others;
  }
  struct Case {
    const char* answer;
    const char* keys;
  } cases[] = {
      {"pad a", "PKHMPKHMPKHM"},  // down, left, up, right arrows: the pass's keys kept
      {"pad b", "HMPKHMPKHMPK"},  // the defaults back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    run(script + "wait 5\n" + c.answer + "\n");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cfg.key_table), 12), c.keys);
  }
}

}  // namespace
