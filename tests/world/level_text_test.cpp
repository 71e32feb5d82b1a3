// The level script's text form: how lines split into keywords and arguments, what each
// keyword sets, and the scripts that are refused with the line that broke them.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "level_fixture.h"
#include "video/objects.h"

namespace {

using level_test::LevelTest;

class LevelText : public LevelTest {};

// n copies of s joined, for scripts that run up against a limit.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

TEST_F(LevelText, AWholeSceneWithEveryKeyword) {
  // Several keywords may share a line, as in "time 90 growth 3 charges 5".
  const uint8_t result = parse_text(
      "scene\n"
      "name \"TWIN TOWERS\"\n"
      "time 90 growth 3 charges 5\n"
      "music TQ_ACID\n"
      "brief \"Two towers.\"\n"
      "plane xz 1 2 3 4 5\n"
      "plane yz 6 7 8 9 10\n"
      "teleport A 1 2 B 1\n"
      "start 2 3 1\n"
      "vis 100 200\n");
  EXPECT_EQ(result, code_vis) << "the code of the last keyword";
  ASSERT_EQ(level.scene_count, 1);
  const Scene& s = scene(0);
  EXPECT_STREQ(s.name, "TWIN TOWERS");
  EXPECT_EQ(s.time, 90);
  EXPECT_EQ(s.growth, 3);
  EXPECT_EQ(s.charges, 5);
  EXPECT_STREQ(s.music, "TQ_ACID");
  EXPECT_STREQ(s.brief, "Two towers.\n");
  ASSERT_EQ(s.plane_count, 2);
  const Plane& p0 = s.planes[0];
  EXPECT_EQ(p0.type, plane_xz);
  EXPECT_EQ(p0.x, 1);
  EXPECT_EQ(p0.y, 2);
  EXPECT_EQ(p0.z, 3);
  EXPECT_EQ(p0.w, 4);
  EXPECT_EQ(p0.h, 5);
  EXPECT_EQ(s.planes[1].type, plane_yz);
  // start takes the plane added last as the start plane.
  EXPECT_EQ(s.start_plane, &s.planes[1]);
  EXPECT_EQ(s.start_column, 2);
  EXPECT_EQ(s.start_row, 3);
  EXPECT_EQ(s.start_direction, 1);
  ASSERT_EQ(s.object_count, 2);
  const SceneObject& t = s.objects[0];
  EXPECT_EQ(t.plane, &s.planes[1]) << "on the plane added last";
  EXPECT_EQ(t.kind, kind_teleport);
  EXPECT_EQ(t.column, 1);
  EXPECT_EQ(t.row, 2);
  EXPECT_EQ(t.id, 'A');
  EXPECT_EQ(t.target, 'B');
  EXPECT_EQ(t.frame_delay, 16);
  EXPECT_EQ(t.frame_count, 8);
  EXPECT_EQ(t.frames, obj.teleport_tiles);
  const SceneObject& v = s.objects[1];
  // vis adds an object of kind_scope with no plane and no frames; its two numbers go into screen_x
  // and next_tick_or_y.
  EXPECT_EQ(v.kind, kind_scope);
  EXPECT_EQ(v.plane, nullptr);
  EXPECT_EQ(v.frame_count, 0);
  EXPECT_EQ(v.screen_x, 100u);
  EXPECT_EQ(v.next_tick_or_y, 200u);
  EXPECT_EQ(level.current_scene, &s);
  EXPECT_EQ(level.current_plane, &s.planes[1]);
}

// The values a new scene has until a keyword sets them: time 128, growth 1, charges 2 and music
// TQ_MOBIL.
TEST_F(LevelText, DefaultsStayWhereNoKeywordSetsThem) {
  EXPECT_EQ(parse_text("scene\n"), code_scene);
  const Scene& s = scene(0);
  EXPECT_STREQ(s.name, "");
  EXPECT_EQ(s.time, 128);
  EXPECT_EQ(s.growth, 1);
  EXPECT_EQ(s.charges, 2);
  EXPECT_STREQ(s.music, "TQ_MOBIL");
  EXPECT_EQ(s.brief, nullptr);
  EXPECT_EQ(s.start_plane, nullptr);
  EXPECT_EQ(s.plane_count, 0);
  EXPECT_EQ(s.object_count, 0);
}

TEST_F(LevelText, CommentAndBlankLinesChangeNothing) {
  // A "#" word ends its line, whether it opens the line or follows a keyword's arguments. Lines of
  // blanks, tabs, a carriage return or only commas hold no keyword.
  EXPECT_EQ(parse_text("# a scene follows\n\n   \t \r\nscene # the first\n#time 5\n, ,\n"
                       "time 7 # growth 9\n"),
            code_time);
  ASSERT_EQ(level.scene_count, 1);
  EXPECT_EQ(scene(0).time, 7);
  EXPECT_EQ(scene(0).growth, 1) << "a word beginning with # ends the line";
  EXPECT_EQ(parse_text(""), 0) << "no keyword at all";
}

TEST_F(LevelText, QuotedNamesKeepSpacesAndCommas) {
  ASSERT_EQ(parse_text("scene\nname \"THE BIG, RED #1\"\n"), code_name);
  EXPECT_STREQ(scene(0).name, "THE BIG, RED #1");
}

TEST_F(LevelText, AnUnquotedTwoWordNameFailsOnItsSecondWord) {
  EXPECT_EQ(parse_text("scene\nname TWO WORDS\ntime 5\n"), parse_failed);
  EXPECT_STREQ(scene(0).name, "TWO") << "the first word was taken as the name";
  EXPECT_EQ(scene(0).time, 128) << "the parse stopped at the end of that line";
  EXPECT_NE(output().find("line 2: 'WORDS' is no keyword"), std::string::npos) << output();
}

TEST_F(LevelText, AWordFollowedByAKeywordOnItsLineIsSkipped) {
  // An unknown word is passed over when a keyword follows it on the same line; only a trailing
  // unknown word, as in the test above, fails the parse.
  EXPECT_EQ(parse_text("scene\nstray time 40 junk growth 2\n"), code_growth);
  EXPECT_EQ(scene(0).time, 40);
  EXPECT_EQ(scene(0).growth, 2);
}

TEST_F(LevelText, CommasSeparateLikeBlanks) {
  ASSERT_EQ(parse_text("scene\ntime 60,growth 4\nplane,xy,1,2,3,4,5\n"), code_plane);
  EXPECT_EQ(scene(0).time, 60);
  EXPECT_EQ(scene(0).growth, 4);
  EXPECT_EQ(scene(0).planes[0].h, 5);
}

// Only the first two characters are compared, so "xyz" is xy and "xz_top" is xz.
TEST_F(LevelText, PlaneTypesAreKnownByTheirFirstTwoCharacters) {
  struct Case {
    const char* word;
    uint8_t type;
  } cases[] = {{"xy", plane_xy},  {"xyz", plane_xy}, {"yz", plane_yz},
               {"yzq", plane_yz}, {"xz", plane_xz},  {"xz_top", plane_xz}};
  std::string text = "scene\n";
  for (const Case& c : cases) text += std::string("plane ") + c.word + " 0 0 0 1 1\n";
  ASSERT_EQ(parse_text(text), code_plane);
  ASSERT_EQ(scene(0).plane_count, std::size(cases));
  for (size_t i = 0; i < std::size(cases); i++)
    EXPECT_EQ(scene(0).planes[i].type, cases[i].type) << cases[i].word;
  EXPECT_EQ(keys_taken(), 0u) << "no wait for a known type";
}

TEST_F(LevelText, AnUnknownPlaneTypeIsToldWaitsAndMakesALeftSide) {
  // "zz" and the one-character "x" are both unknown. Each prints a line and takes one key, the
  // plane becomes xy, and its five numbers are still read.
  ASSERT_EQ(parse_text("scene\nplane zz 1 2 3 4 5\nplane x 0 0 0 1 1\n"), code_plane);
  EXPECT_EQ(keys_taken(), 2u) << "a key for each unknown type";
  EXPECT_EQ(output(), "unknown plane type\nunknown plane type\n");
  const Plane& p = scene(0).planes[0];
  EXPECT_EQ(p.type, plane_xy);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.h, 5) << "the numbers are read on after the message";
}

TEST_F(LevelText, TeleportTokens) {
  ASSERT_EQ(parse_text("scene\nplane xy 0 0 0 4 4\n"
                       "teleport AB 1 2 CD 1\n"
                       "teleport X 3 3 \"\" 0\n"
                       "teleport \"\" 0 0 Y 2\n"),
            code_teleport);
  const Scene& s = scene(0);
  ASSERT_EQ(s.object_count, 3);
  // id and target keep only their first character; an empty quoted word gives 0. An animated value
  // of 0 leaves frame_count at 0, so the teleport is drawn still.
  EXPECT_EQ(s.objects[0].id, 'A') << "only the first character";
  EXPECT_EQ(s.objects[0].target, 'C');
  EXPECT_EQ(s.objects[0].frame_count, 8) << "animated 1 keeps the animation";
  EXPECT_EQ(s.objects[1].target, 0) << "an empty target: no destination";
  EXPECT_EQ(s.objects[1].frame_count, 0) << "animated 0: drawn still";
  EXPECT_EQ(s.objects[2].id, 0);
  EXPECT_EQ(s.objects[2].frame_count, 8);
}

TEST_F(LevelText, BriefLinesMakeAMultiLineBrief) {
  ASSERT_EQ(parse_text("scene\nbrief \"FIRST LINE\"\nbrief second\nbrief \"\"\n"), code_brief);
  EXPECT_STREQ(scene(0).brief, "FIRST LINE\nsecond\n\n");
}

TEST_F(LevelText, AHashInAnArgumentPositionIsTheArgument) {
  ASSERT_EQ(parse_text("scene\ntime #40\nname #1\nmusic #\n"), code_music);
  // A "#" in an argument's place is taken literally. As a number, "#40" has no leading digits and
  // reads 0.
  EXPECT_EQ(scene(0).time, 0) << "a number without digits reads as 0";
  EXPECT_STREQ(scene(0).name, "#1");
  EXPECT_STREQ(scene(0).music, "#");
}

TEST_F(LevelText, AMissingArgumentReadsTheLastWordAgain) {
  // A missing argument reads the last word again. "time" alone reads "time", which is 0. "teleport
  // Q 2" gives row 2, target '2' and a nonzero animated value, so it keeps its 8 frames.
  ASSERT_EQ(parse_text("scene\ntime 77\ntime\nplane xy 1 2 3 4 5\nteleport Q 2\n"), code_teleport);
  EXPECT_EQ(scene(0).time, 0) << "\"time\" again: no digits";
  const SceneObject& t = scene(0).objects[0];
  EXPECT_EQ(t.column, 2);
  EXPECT_EQ(t.row, 2) << "row, target and animated all read \"2\" again";
  EXPECT_EQ(t.target, '2');
  EXPECT_EQ(t.frame_count, 8);
}

// Numbers take an optional sign and stop at the first non-digit ("+12x" is 12). Fields keep the
// low bits: 65537 leaves 1 in charges, 256 and 257 give x 0 and y 1, -1 gives z 255, and vis -1
// becomes 0xFFFFFFFF.
TEST_F(LevelText, NumbersAreDecimalWithASignAndKeepTheFieldsLowBits) {
  ASSERT_EQ(parse_text("scene\ntime -5\ngrowth +12x\ncharges 65537\n"
                       "plane xy 256 257 -1 99999999999999999999 3\nvis -1 70000\n"),
            code_vis);
  const Scene& s = scene(0);
  EXPECT_EQ(s.time, -5);
  EXPECT_EQ(s.growth, 12);
  EXPECT_EQ(s.charges, 1);
  EXPECT_EQ(s.planes[0].x, 0);
  EXPECT_EQ(s.planes[0].y, 1);
  EXPECT_EQ(s.planes[0].z, 255);
  EXPECT_EQ(s.objects[0].screen_x, 0xFFFFFFFFu);
  EXPECT_EQ(s.objects[0].next_tick_or_y, 70000u);
}

TEST_F(LevelText, ALongLineIsReadAsSeveral) {
  // The first 127 characters are one line, the rest another.
  const std::string line = "time 5" + std::string(121, ' ') + "growth 3\n";
  ASSERT_EQ(parse_text("scene\n" + line), code_growth);
  EXPECT_EQ(scene(0).time, 5);
  EXPECT_EQ(scene(0).growth, 3);
  // Cut inside a keyword's arguments: "time" loses its number and " 5" is no keyword.
  EXPECT_EQ(parse_text("scene\n" + std::string(123, ' ') + "time 5\n"), parse_failed);
  EXPECT_NE(output().find("line 2: '5' is no keyword"), std::string::npos) << output();
}

TEST_F(LevelText, NamesAreCutTo31Characters) {
  // Longer names are cut, not refused, in the text form; the compiled form refuses them.
  ASSERT_EQ(parse_text("scene\nname " + std::string(40, 'N') + "\n"), code_name);
  EXPECT_EQ(std::string(scene(0).name), std::string(31, 'N'));
}

TEST_F(LevelText, AFileThatCannotBeReadFails) {
  // A path that cannot be opened, or a folder, returns parse_failed without writing to the log.
  EXPECT_EQ(level_parse_text("/nonexistent/levels.txt"), parse_failed);
  EXPECT_EQ(level_parse_text(testing::TempDir().c_str()), parse_failed) << "a folder";
  EXPECT_EQ(output(), "") << "the caller tells the syntax error";
}

// Scripts that would write past a table, or refer to what the scene does not hold: each
// stops the parse with 255 and a log line naming the line and the reason.
TEST_F(LevelText, ScriptsPastTheTablesOrOutOfOrderAreRefused) {
  // Each case gives the line number that must appear in the log with its reason, and each parse
  // returns parse_failed.
  const std::string plane = "plane xy 0 0 0 2 2\n";
  struct Case {
    std::string text;
    int line;
    const char* reason;
  } cases[] = {
      {"# first\ntime 5\n", 2, "'time' before the first scene"},
      {"plane xy 0 0 0 1 1\n", 1, "'plane' before the first scene"},
      {"scene\n" + plane + "scene\nteleport A 0 0 B 1\n", 4,
       "'teleport' before the scene's first plane"},
      {"scene\nstart 0 0 1\n", 2, "'start' before the scene's first plane"},
      {repeat("scene\n", 64), 64, "more than 63 scenes"},
      {"scene\n" + repeat(plane, 129), 130, "more than 128 planes in a scene"},
      {"scene\n" + plane + repeat("teleport A 1 1 B 1\n", 30) + "vis 0 0\n", 33,
       "more than 30 objects in a scene"},
      {"scene\n" + plane + repeat("teleport A 1 1 B 1\n", 31), 33,
       "more than 30 objects in a scene"},
      {"scene\n" + repeat("vis 0 0\n", 31), 32, "more than 30 objects in a scene"},
      {"scene\n" + repeat("brief " + std::string(100, 'b') + "\n", 10) + "brief 123456789012\n" +
           "brief \"\"\n",
       13, "brief longer than 1023 characters"},
      {"scene\nmusic 0123456789ABCDEF\n", 2, "music name longer than 15 characters"},
      {"scene\n" + plane + "teleport A 2 0 B 1\n", 3, "teleport at column 2, row 0 off its 2 by 2"},
      {"scene\n" + plane + "teleport A 0 258 B 1\n", 3,
       "teleport at column 0, row 2 off its 2 by 2"},
      {"scene\n" + plane + "start 1 2 0\n", 3, "start at column 1, row 2 off its 2 by 2"},
      {"scene\n" + plane + "start 1 1 4\n", 3, "start direction other than 0 to 3"},
  };
  for (const Case& c : cases) {
    fresh_start();
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(parse_text(c.text), parse_failed);
    const std::string expected = "line " + std::to_string(c.line) + ": " + c.reason;
    EXPECT_NE(output().find(expected), std::string::npos) << output();
  }
}

TEST_F(LevelText, WhatTheLimitsAllowIsKept) {
  // Each limit is met exactly: 63 scenes, a 15-character music name, 128 planes, 29 teleports plus
  // one vis for 30 objects, a 1023-character brief and start direction 3.
  const std::string text =
      repeat("scene\n", 62) + "scene\nmusic 0123456789ABCDE\n" +
      repeat("plane xy 0 0 0 2 2\n", 128) + repeat("teleport A 1 1 B 1\n", 29) + "vis 0 0\n" +
      repeat("brief " + std::string(100, 'b') + "\n", 10) + "brief 123456789012\nstart 1 1 3\n";
  ASSERT_EQ(parse_text(text), code_start);
  EXPECT_EQ(level.scene_count, max_script_scenes);
  const Scene& s = scene(62);
  EXPECT_STREQ(s.music, "0123456789ABCDE");
  EXPECT_EQ(s.plane_count, max_planes);
  EXPECT_EQ(s.object_count, max_script_objects);
  EXPECT_EQ(std::string(s.brief).size(), 1023u);
  EXPECT_EQ(s.start_plane, &s.planes[127]);
  EXPECT_EQ(s.start_direction, 3);
  EXPECT_NE(help_scene_append(), nullptr) << "the last entry is left for the help scene";
}

TEST_F(LevelText, TheRefusedScenesFirstPartStays) {
  // The refused scene still counts: both scenes stay in the table, and the first keeps the name it
  // was given.
  EXPECT_EQ(parse_text("scene\nname KEPT\nscene\nstart 0 0 0\n"), parse_failed);
  EXPECT_EQ(level.scene_count, 2);
  EXPECT_STREQ(scene(0).name, "KEPT");
}

TEST_F(LevelText, AParseStartsWithoutACurrentScene) {
  ASSERT_EQ(parse_text("scene\n"), code_scene);
  // The table is not cleared between parses, yet "time" finds no current scene, so scene 0 from
  // the parse before keeps its default time.
  EXPECT_EQ(parse_text("time 5\n"), parse_failed) << "no scene of this script yet";
  EXPECT_EQ(scene(0).time, 128);
}

}  // namespace
