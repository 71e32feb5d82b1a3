// The level script's compiled form: records read as the keywords of the same code, the same
// scenes as from the text form, and the ways a stream can stop early.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "level_fixture.h"

namespace {

using level_test::LevelTest;
using Bytes = std::vector<uint8_t>;

// Records written piece by piece.
struct Stream {
  // The bytes in the order they were appended; the tests hand this vector to the parser as the
  // whole script.
  Bytes b;
  // A record starts with a single code byte. The test pairing with the text form reads them as 0
  // scene, 2 name, 3 time, 4 growth, 5 charges, 6 plane, 7 teleport, 8 brief, 9 music, 10 start,
  // 11 vis and 255 end.
  Stream& code(uint8_t c) { return bytes({c}); }
  Stream& bytes(std::initializer_list<uint8_t> v) {
    b.insert(b.end(), v);
    return *this;
  }
  // Little-endian, low byte first: 90 becomes 0x5A 0x00, and 0xFFFF becomes 0xFF 0xFF.
  Stream& u16(uint16_t v) { return bytes({static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}); }
  // The characters followed by a 0 terminator, so an empty string is the single byte 0.
  Stream& str(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return bytes({0});
  }
};

// A scene as plain values, planes by index: two scenes read from the two forms must say the
// same.
std::string describe(const Scene& s) {
  // A null brief prints as "(none)", so a missing brief and an empty one give different
  // descriptions.
  std::string d = std::string(s.name) + "|" + s.music + "|" + (s.brief ? s.brief : "(none)");
  auto num = [&](long v) { d += " " + std::to_string(v); };
  num(s.start_column), num(s.start_row), num(s.start_direction);
  num(s.time), num(s.growth), num(s.charges);
  // Pointers are turned into plane indices, with -1 for none, because the two parses put their
  // planes at different addresses.
  num(s.start_plane ? s.start_plane - s.planes : -1);
  for (int i = 0; i < s.plane_count; i++) {
    const Plane& p = s.planes[i];
    d += " /plane";
    num(p.type), num(p.x), num(p.y), num(p.z), num(p.w), num(p.h);
  }
  for (int i = 0; i < s.object_count; i++) {
    const SceneObject& o = s.objects[i];
    d += " /object";
    num(o.plane ? o.plane - s.planes : -1);
    num(o.kind), num(o.column), num(o.row), num(o.frame_delay), num(o.id), num(o.target);
    num(o.frame_count), num(o.frame), num(o.screen_x), num(o.next_tick_or_y);
    // Only whether a frame table is set is compared, not its address.
    d += o.frames ? " frames" : " no-frames";
  }
  return d;
}

class LevelCompiled : public LevelTest {
 protected:
  bool parse(const Bytes& b) {
    // A copy of exactly that size: reading past it is seen by the address sanitizer.
    std::vector<uint8_t> exact(b);
    return level_parse_compiled(exact.data(), exact.size());
  }
};

TEST_F(LevelCompiled, GivesTheSameScenesAsTheTextForm) {
  Stream s;
  // Plane records are a type byte (0 xy, 1 yz, 2 xz, as the text below shows) then x y z w h.
  // Teleport records are id, column, row, target and animated, where a target of 0 matches the
  // text form's "". Start records are column, row and direction; vis records are two u16 values.
  s.code(0).code(2).str("TWIN TOWERS").code(3).u16(90).code(4).u16(3).code(5).u16(5);
  s.code(9).str("TQ_ACID").code(8).str("Two towers.").code(8).str("Second line.");
  s.code(6).bytes({2, 1, 2, 3, 4, 5}).code(6).bytes({1, 6, 7, 8, 9, 10});
  s.code(7).bytes({'A', 1, 2, 'B', 1}).code(7).bytes({'C', 0, 0, 0, 0});
  s.code(10).bytes({2, 3, 1}).code(11).u16(100).u16(200);
  // A time of 0xFFFF comes back as -1, so the two time bytes are read as a signed value.
  s.code(0).code(3).u16(0xFFFF).code(6).bytes({0, 0, 0, 0, 1, 1}).code(255);
  ASSERT_TRUE(parse(s.b));
  ASSERT_EQ(level.scene_count, 2);
  const std::string compiled[2] = {describe(level.scene_table[0]), describe(level.scene_table[1])};
  EXPECT_EQ(level.scene_table[1].time, -1);

  // Clears the table, so the text parse fills the entries from 0 again and the descriptions line
  // up.
  fresh_start();
  // The text parser returns the code of the last keyword it read, here the final plane.
  ASSERT_EQ(parse_text("scene\nname \"TWIN TOWERS\"\ntime 90\ngrowth 3\ncharges 5\n"
                       "music TQ_ACID\nbrief \"Two towers.\"\nbrief \"Second line.\"\n"
                       "plane xz 1 2 3 4 5\nplane yz 6 7 8 9 10\n"
                       "teleport A 1 2 B 1\nteleport C 0 0 \"\" 0\nstart 2 3 1\nvis 100 200\n"
                       "scene\ntime -1\nplane xy 0 0 0 1 1\n"),
            code_plane);
  ASSERT_EQ(level.scene_count, 2);
  EXPECT_EQ(describe(level.scene_table[0]), compiled[0]);
  EXPECT_EQ(describe(level.scene_table[1]), compiled[1]);
  EXPECT_EQ(output(), "") << "a clean script writes nothing";
}

TEST_F(LevelCompiled, TheEndCodeEndsTheScriptWhateverFollows) {
  // The two scene codes after the end code would add scenes; a count of 1 shows that reading
  // stopped at 255.
  ASSERT_TRUE(parse(Stream().code(0).code(255).code(0).code(0).b));
  EXPECT_EQ(level.scene_count, 1);
  // A lone end code is a valid script with no scenes.
  ASSERT_TRUE(parse(Stream().code(255).b));
}

// After an unknown code the parser prints the following byte as a signed value (0xFE shows as -2)
// and waits for one key. Code 1 is unknown too, so the 255 after it is never reached. A code at
// the very end prints 0.
TEST_F(LevelCompiled, AnUnknownCodeShowsTheNextByteSignedAndWaits) {
  struct Case {
    Bytes b;
    const char* line;
  } cases[] = {
      {Stream().code(0).code(12).bytes({0xFE, 0, 0}).b, "*w=-2\n"},
      {Stream().code(0).code(1).bytes({5}).code(255).b, "*w=5\n"},
      {Stream().code(0).code(254).bytes({0x7F}).b, "*w=127\n"},
      {Stream().code(0).code(128).b, "*w=0\n"},  // nothing follows: 0
  };
  for (const Case& c : cases) {
    fresh_start();
    SCOPED_TRACE(c.line);
    // The scene record before the bad code is kept even though the parse fails.
    EXPECT_FALSE(parse(c.b));
    EXPECT_EQ(level.scene_count, 1) << "the scene read before stays";
    EXPECT_EQ(output(), c.line);
    EXPECT_EQ(keys_taken(), 1u);
  }
}

// Streams that stop early with a reason, waiting for a key; what was read before stays.
TEST_F(LevelCompiled, CutOrRefusedRecordsStopTheParse) {
  // A plane record is 7 bytes: the code plus six values, here an xy plane 2 by 2.
  Stream plane;
  plane.code(6).bytes({0, 0, 0, 0, 2, 2});
  auto many = [](const Bytes& record, int n) {
    Bytes out;
    for (int i = 0; i < n; i++) out.insert(out.end(), record.begin(), record.end());
    return out;
  };
  auto cat = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const Bytes scene = {0};
  struct Case {
    Bytes b;
    // The offset of the code byte of the record that failed, or the stream length when the end
    // code is missing. For example, scene (1 byte) plus plane (7 bytes) puts the next scene at 8
    // and its teleport at 9. The 129th plane sits at 1 + 128 * 7.
    size_t at;
    const char* reason;
    // The number of scenes left in the table after the refusal: the refused scene itself counts,
    // but a 64th scene is not added.
    int scenes;
  } cases[] = {
      {{}, 0, "the script ends without its end code", 0},
      {{0, 0}, 2, "the script ends without its end code", 2},
      {{0, 3, 7}, 1, "a record cut short by the end", 1},
      {{0, 6, 0, 0, 0, 0, 1}, 1, "a record cut short by the end", 1},
      {{0, 11, 1, 0, 2}, 1, "a record cut short by the end", 1},
      {{0, 2, 'A', 'B'}, 1, "a string runs past the end of the script", 1},
      {Stream().code(0).code(2).str(std::string(32, 'N')).code(255).b, 1,
       "scene name longer than 31 characters", 1},
      {Stream().code(0).code(9).str(std::string(16, 'M')).code(255).b, 1,
       "music name longer than 15 characters", 1},
      {{3, 5, 0, 255}, 0, "'time' before the first scene", 0},
      {{0, 6, 3, 0, 0, 0, 1, 1, 255}, 1, "plane type other than xy, yz or xz", 1},
      {cat({scene, plane.b, scene, {7, 'A', 0, 0, 'B', 1}}), 9,
       "'teleport' before the scene's first plane", 2},
      {cat({scene, plane.b, {7, 'A', 0, 2, 'B', 1}}), 8, "teleport at column 0, row 2 off", 1},
      {cat({scene, plane.b, {10, 0, 0, 4}}), 8, "start direction other than 0 to 3", 1},
      {cat({many(scene, 64), {255}}), 63, "more than 63 scenes", 63},
      {cat({scene, many(plane.b, 129), {255}}), 1 + 128 * 7, "more than 128 planes in a scene", 1},
      {cat({scene, many(Stream().code(11).u16(1).u16(2).b, 31), {255}}), 1 + 30 * 5,
       "more than 30 objects in a scene", 1},
  };
  for (const Case& c : cases) {
    fresh_start();
    SCOPED_TRACE(c.reason);
    EXPECT_FALSE(parse(c.b));
    EXPECT_EQ(level.scene_count, c.scenes);
    // The message is a substring of the log output: it starts on a new line with "!" and the file
    // name, then the byte offset and the reason.
    const std::string expected = "\n! LEVELS.DAT, byte " + std::to_string(c.at) + ": " + c.reason;
    EXPECT_NE(output().find(expected), std::string::npos) << output();
    EXPECT_NE(output().find("  press any key to continue...\n"), std::string::npos);
    EXPECT_EQ(keys_taken(), 1u);
  }
}

TEST_F(LevelCompiled, ABriefUpTo1023CharactersFitsAndOneMoreIsRefused) {
  Stream s;
  s.code(0);
  for (int i = 0; i < 10; i++) s.code(8).str(std::string(100, 'b'));
  // Each brief line is stored with a newline: 10 * 101 = 1010, plus 12 + 1 = 1023.
  s.code(8).str(std::string(12, 'c'));  // 1010 + 13: exactly 1023
  // Copies s, so s itself still lacks the end code and can take one more record below.
  ASSERT_TRUE(parse(Stream(s).code(255).b));
  EXPECT_EQ(std::strlen(level.scene_table[0].brief), 1023u);
  fresh_start();
  // An empty line would still add its newline, making 1024, so it is refused and the 1023
  // characters stay.
  EXPECT_FALSE(parse(s.code(8).str("").code(255).b));
  EXPECT_EQ(std::strlen(level.scene_table[0].brief), 1023u) << "the refused line is not added";
  EXPECT_NE(output().find("brief longer than 1023 characters"), std::string::npos);
}

TEST_F(LevelCompiled, NoDataAtAllIsAnEmptyScript) {
  // A null pointer with a nonzero size reads as no bytes at all, failing at byte 0.
  EXPECT_FALSE(level_parse_compiled(nullptr, 100));
  EXPECT_EQ(level.scene_count, 0);
  EXPECT_NE(output().find("byte 0: the script ends without its end code"), std::string::npos);
}

}  // namespace
