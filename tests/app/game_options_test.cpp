/*
 * Checks that cmdline_read turns a game command line into fields of the global proc and lines on
 * standard output. run resets proc, calls log_init with sys_font, captures standard output around
 * the read and returns both the text and a copy of proc, so each case starts fresh and sees only
 * its own messages. The cases cover a -file given twice (the count grows, the last name stays),
 * quoted names, a name that looks like an option, and words dropped without a message.
 */
#include "app/game_options.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/log.h"
#include "shell/process.h"
#include "video/sys_font.h"

namespace {

struct CmdlineRun {
  std::string log;
  ProcessState state;
};

CmdlineRun run(const char* line) {
  proc = ProcessState{};
  log_init(sys_font);
  testing::internal::CaptureStdout();
  cmdline_read(line);
  return {testing::internal::GetCapturedStdout(), proc};
}

}  // namespace

TEST(Cmdline, Options) {
  CmdlineRun r = run("-nosound");
  EXPECT_EQ(r.log, "* sound is disabled\n");
  EXPECT_EQ(r.state.sound_off, 1);

  r = run("-file levels.txt");
  EXPECT_EQ(r.log, "* using external file: levels.txt\n");
  EXPECT_EQ(r.state.ext_file_count, 1);
  EXPECT_STREQ(r.state.ext_level_file, "levels.txt");

  // A later -file replaces the name; every -file counts.
  r = run("-file a.txt -nosound -file b.txt");
  EXPECT_EQ(r.log,
            "* using external file: a.txt\n* sound is disabled\n* using external file: b.txt\n");
  EXPECT_EQ(r.state.ext_file_count, 2);
  EXPECT_STREQ(r.state.ext_level_file, "b.txt");
}

TEST(Cmdline, QuotedNamesAndNamesThatLookLikeOptions) {
  CmdlineRun r = run("-file \"my levels.txt\"");
  EXPECT_STREQ(r.state.ext_level_file, "my levels.txt");
  // The word taken as the name is not examined as an option.
  r = run("-file -nosound");
  EXPECT_STREQ(r.state.ext_level_file, "-nosound");
  EXPECT_EQ(r.state.sound_off, 0);
}

TEST(Cmdline, UnknownCapitalisedAndDanglingWordsAreIgnoredSilently) {
  CmdlineRun r = run("-NOSOUND -File x.txt hello -nosoundx -file");
  EXPECT_EQ(r.log, "");
  EXPECT_EQ(r.state.sound_off, 0);
  EXPECT_EQ(r.state.ext_file_count, 0);
}

TEST(Cmdline, LongNamesAreKeptWhole) {
  std::string name = "levels/a-rather-long-name-for-a-level-script.txt";
  CmdlineRun r = run(("-file " + name).c_str());
  EXPECT_EQ(std::string(r.state.ext_level_file), name);
}
