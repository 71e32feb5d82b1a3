// The level author's tools: the compiled form written from a parsed script reads back into
// the same scenes, and level-check finds what a scene's author must fix.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "level_tools.h"
#include "shell/log.h"
#include "support/dirs.h"
#include "support/files.h"
#include "video/sys_font.h"
#include "world/level.h"

namespace {

// Everything a scene holds that play or drawing reads, as one comparable text.
std::string snapshot() {
  // Each scene gives one summary line and one brief line, then one line per plane and per object,
  // so any difference between two loads shows up as a text difference that gtest can print.
  std::string out;
  char buf[256];
  for (int i = 0; i < level.scene_count; i++) {
    const Scene& s = level.scene_table[i];
    // Plane pointers are written as indexes into the scene's own planes array (the pointer minus
    // s.planes), with -1 for none, so two loads that place planes at different addresses still
    // give equal text.
    snprintf(buf, sizeof buf,
             "scene '%s' start %d,%d,%d plane %d time %d growth %d charges %d "
             "music %s\n",
             s.name, s.start_column, s.start_row, s.start_direction,
             s.start_plane ? int(s.start_plane - s.planes) : -1, s.time, s.growth, s.charges,
             s.music);
    out += buf;
    // A null brief prints as (none) and an empty one as nothing between the brackets, so the two
    // stay distinguishable.
    out += std::string("brief [") + (s.brief ? s.brief : "(none)") + "]\n";
    for (int p = 0; p < s.plane_count; p++) {
      const Plane& pl = s.planes[p];
      snprintf(buf, sizeof buf, "  plane %d %d %d %d %d %d\n", pl.type, pl.x, pl.y, pl.z, pl.w,
               pl.h);
      out += buf;
    }
    for (int o = 0; o < s.object_count; o++) {
      const SceneObject& ob = s.objects[o];
      snprintf(buf, sizeof buf,
               "  object kind %d on %d at %d,%d id %d target %d frames %d "
               "delay %d screen %u,%u\n",
               ob.kind, ob.plane ? int(ob.plane - s.planes) : -1, ob.column, ob.row, ob.id,
               ob.target, ob.frame_count, ob.frame_delay, ob.screen_x, ob.next_tick_or_y);
      out += buf;
    }
  }
  return out;
}

// Every test starts from a reset level and a fresh temporary folder; TearDown resets again and
// deletes the folder, so no scene or file outlives its test.
class LevelTools : public testing::Test {
 protected:
  void SetUp() override {
    log_init(sys_font);
    level_reset();
    dir_ = test_files::temp_folder("tq_level_");
  }
  void TearDown() override {
    level_reset();
    std::filesystem::remove_all(dir_);
  }
  // Parses TEXT as a level script in its text form.
  void parse(const std::string& text) {
    std::string path = dir_ + "/in.txt";
    std::ofstream(path) << text;
    // The script always goes to the same in.txt, overwritten on each call; because this ASSERT
    // sits in a void helper, a failed parse ends only the helper, not the calling test.
    ASSERT_NE(level_parse_text(path.c_str()), parse_failed) << text;
  }
  std::vector<LevelProblem> check() {
    // Scenes are numbered from 1 for level_check_scene, and the problems of all scenes collect in
    // one vector in scene order.
    std::vector<LevelProblem> problems;
    for (int i = 0; i < level.scene_count; i++)
      level_check_scene(level.scene_table[i], i + 1, &problems);
    return problems;
  }
  std::string dir_;
};

TEST_F(LevelTools, CompiledFormReadsBackIntoTheSameScenes) {
  // Three scenes: a full one with a quoted two-word name, three settings on one comma-separated
  // line, briefs including an empty one and one holding a comma, and teleports, one with an empty
  // quoted destination; then an empty scene and one with a single plane.
  parse(
      "scene\nvis 10 20\nname \"TWO WORDS\"\ntime 77, growth 3, charges 4\nmusic TQ_ACID\n"
      "brief \"FIRST LINE\"\nbrief \"\"\nbrief \"THIRD, WITH A COMMA\"\n"
      "vis 300 400\n"
      "plane xz 0 0 0 4 4\nteleport a 1 1 b 1\nvis 1 2\nteleport b 2 2 a 0\n"
      "plane xy 0 0 0 4 4\nstart 2 3 0\nteleport c 0 0 \"\" 0\n"
      "plane yz 4 0 0 4 4\n"
      "scene\n"
      "scene\nplane xy 0 0 0 1 1\n");
  std::string first = snapshot();
  std::vector<uint8_t> compiled = level_compile();
  ASSERT_EQ(compiled.back(), code_end);
  // Clearing the level before reading back means the second snapshot can only come from the
  // compiled bytes; compiling again must then give the very same bytes.
  level_reset();
  ASSERT_TRUE(level_parse_compiled(compiled.data(), compiled.size()));
  EXPECT_EQ(snapshot(), first);
  EXPECT_EQ(level_compile(), compiled);
}

TEST_F(LevelTools, CheckFindsWhatAnAuthorMustFix) {
  struct Case {
    const char* script;
    const char* problem;  // "" for a clean scene
  };
  const Case cases[] = {
      {"scene\nname A\nplane xz 0 0 0 4 4\nplane xy 0 0 0 4 4\nplane yz 4 0 0 4 4\n", ""},
      {"scene\nname A\nplane xy 0 0 0 90 4\n", "leaves the screen"},
      {"scene\nname A\nplane xz 0 0 0 36 36\n", "under the status panel"},
      {"scene\nname A\nplane xy 0 0 0 4 4\nteleport a 1 1 b 1\n", "which the scene does not hold"},
      {"scene\nname A\nplane xy 0 0 0 4 4\nteleport a 1 1 \"\" 1\n", "has no destination"},
      {"scene\nname A\nplane xy 0 0 0 4 4\nplane xy 0 0 9 2 2\n", "plane 2 cannot be reached"},
      {"scene\nname A\nplane xy 0 0 0 4 4\nteleport a 0 0 b 1\nplane xy 0 0 9 2 2\n"
       "teleport b 1 1 a 1\n",
       ""},
      {"scene\nname A\nmusic TQ_DEATH\nplane xy 0 0 0 4 4\n", "unknown music"},
      // Two walls, one two steps behind the other: the front one must come last.
      {"scene\nname A\nplane xy 0 0 0 4 4\nplane xy 0 0 2 4 4\n", "listed before it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Each case is parsed into an emptied level, so scenes from the previous case are not checked
    // again.
    level_reset();
    parse(c.script);
    std::string all;
    // Only problems flagged as errors count; the others are left out of the joined text.
    for (const LevelProblem& p : check())
      if (p.error) all += p.text + "\n";
    if (c.problem[0])
      EXPECT_NE(all.find(c.problem), std::string::npos) << all;
    else
      EXPECT_EQ(all, "");
  }
}

// Thirty objects leave play its two places for the charge and the exit; a 31st is refused
// by the game's parser, so level-check refuses it as the game would.
TEST_F(LevelTools, ThirtyObjectsAreTakenAndAThirtyFirstIsRefused) {
  std::string script = "scene\nname A\nplane xy 0 0 0 8 8\n";
  // Each vis line adds one object here, as the count of 30 below shows.
  for (int i = 0; i < 30; i++) script += "vis 0 0\n";
  parse(script);
  EXPECT_EQ(level.scene_table[0].object_count, 30);
  for (const LevelProblem& p : check()) EXPECT_EQ(p.text.find("objects"), std::string::npos);

  // A 31st object cannot go through parse(), which asserts success, so the tool itself is run as a
  // shell command with its standard output and error captured in out.txt.
  const std::string path = dir_ + "/in.txt";
  std::ofstream(path) << script + "vis 0 0\n";
  const std::string cmd = test_files::shell_quote(test_dirs::program("tqtool")) + " level-check " +
                          test_files::shell_quote(path) + " >" +
                          test_files::shell_quote(dir_ + "/out.txt") + " 2>&1";
  const int status = test_files::run_command(cmd);
  std::ifstream out(dir_ + "/out.txt");
  const std::string said((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  std::remove((dir_ + "/out.txt").c_str());
  EXPECT_NE(status, 0);
  EXPECT_NE(said.find("more than 30 objects in a scene"), std::string::npos) << said;
  EXPECT_NE(said.find("line 34"), std::string::npos) << said;
}

}  // namespace
