// The level editor's document: a script cut at its scenes and put together again byte for
// byte where nothing changed, the tidy text of a changed scene read back by the game's own
// reader, files the reader refuses kept whole, and the file on the disk opened, watched and
// saved without ever losing what it held.
#ifndef _WIN32  // pipes, modes and a child without root's rights: POSIX's alone
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "editor/level_doc.h"
#include "support/dirs.h"
#include "support/files.h"
#include "world/level.h"
#include "world/level_fixture.h"

// Failures show a scene as its tidy text.
static void PrintTo(const DocScene& s, std::ostream* os) {
  *os << "\n" << doc_scene_text(s);
}

namespace {

using namespace std::string_literals;
using test_files::read_file;

// Joins N copies of S; an N of zero or less gives the empty string. The tests use it to build runs
// of scene lines and over-long comment lines.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

// The shipped campaign script, read from the source tree, so the tests see the same bytes the game
// loads.
std::string campaign_path() {
  return test_dirs::source("assets/levels.txt");
}

// Each test gets its own temporary folder, and TearDown removes it with everything made in it, so
// no test sees another's files.
class LevelDocTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    dir_ = test_files::temp_folder("level_doc_test_");
  }
  void TearDown() override {
    // Errors go into an error_code and are dropped, so a failed cleanup cannot throw out of
    // TearDown. The owner's rights on the folder are given back first, since a folder without
    // write rights cannot be emptied.
    std::error_code ignored;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(dir_, ignored);
    LevelTest::TearDown();
  }

  // A path inside this test's own temporary folder.
  std::string file(const std::string& name) const { return dir_ + "/" + name; }
  static void write(const std::string& path, const std::string& bytes) {
    // Binary mode keeps CR LF pairs and zero bytes as given. The temporary stream closes at the
    // end of the statement, so the bytes are on the disk before the test's next line reads them.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static LevelDoc read(const std::string& text, const std::string& name = "test.txt") {
    LevelDoc doc;
    doc_read_text(name, text, &doc);
    return doc;
  }

  // The pieces of a document as read, in the order they came from the file.
  static std::string pieces(const LevelDoc& doc) {
    // Head, each original's lead and body, and the tail, joined, must give back the input exactly.
    // Comparing this with the input shows, apart from doc_text, that the cut dropped or doubled no
    // byte.
    std::string s = doc.head;
    for (const DocOriginal& o : doc.originals) s += o.lead + o.body;
    return s + doc.tail;
  }

  static std::vector<DocScene> scenes_of(const LevelDoc& doc) {
    // Drops each entry's link to its original piece, so two documents can be compared by their
    // scene values alone.
    std::vector<DocScene> scenes;
    for (const DocEntry& e : doc.scenes) scenes.push_back(e.scene);
    return scenes;
  }

  // The scenes TEXT holds as the game's reader takes it, with the places of its keywords
  // kept (so an unknown plane type is noted, not waited for).
  static std::vector<DocScene> reader_scenes(const std::string& text, bool* refused,
                                             std::vector<std::string>* notes) {
    // Resetting first keeps the scenes of an earlier parse out of the result.
    level_reset();
    LevelTextMarks marks;
    // The marks hook is a global pointer. It is set only for this one parse and cleared straight
    // after, so no later parse writes into this local once it is gone.
    level_text_marks = &marks;
    *refused = level_parse_text_memory("tidy", text) == parse_failed;
    level_text_marks = nullptr;
    *notes = marks.notes;
    std::vector<DocScene> scenes;
    for (int i = 0; i < level.scene_count; i++)
      scenes.push_back(doc_scene_from(level.scene_table[i]));
    // Resetting again leaves the level table empty for whatever the test does next.
    level_reset();
    return scenes;
  }

  static void expect_reads_back(const DocScene& scene) {
    // The check every saved scene must pass: its tidy text ends in a line feed, every line fits
    // the reader's 127-byte buffer, and the game's reader takes it back as exactly this one scene,
    // with no refusal and no note.
    const std::string text = doc_scene_text(scene);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // Because the text ends in '\n', each search finds an end, and the loop stops on the byte
    // after the final line feed.
    for (size_t from = 0; from < text.size();) {
      const size_t end = text.find('\n', from);
      EXPECT_LE(end - from, 127u) << "a line the reader would take as two: "
                                  << text.substr(from, end - from);
      from = end + 1;
    }
    bool refused = false;
    std::vector<std::string> notes;
    const std::vector<DocScene> back = reader_scenes(text, &refused, &notes);
    EXPECT_FALSE(refused) << text;
    EXPECT_TRUE(notes.empty()) << text;
    ASSERT_EQ(back.size(), 1u) << text;
    EXPECT_EQ(back[0], scene) << text;
  }

#ifndef _WIN32
  // Runs FN in a child that has given up root's rights (when the test runs as root, which
  // reads and writes past any mode): its exit status, or -1 when it could not be run so.
  static int as_nobody(int (*fn)(const std::string&), const std::string& arg) {
    // fork copies the test process. Only the child drops its rights, so the parent goes on as
    // before.
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
      // Only a root process changes its ids here. The group goes first because once the user id is
      // given up, setgid is no longer allowed. A failure of either call gives exit 100.
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
      // _exit leaves without running atexit handlers or flushing the copied stdio buffers, so the
      // child adds nothing to the parent's output.
      _exit(fn(arg));
    }
    int status = 0;
    // A failed wait, or a child killed by a signal, counts as a child that could not run.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    // Exit 100 is read as rights that could not be dropped, so FN must not return 100 itself.
    // Other statuses, 0 to 255, pass through unchanged.
    return WEXITSTATUS(status) == 100 ? -1 : WEXITSTATUS(status);
  }
#endif

 private:
  std::string dir_;
};

// Three names for the same fixture. They only group the tests as reading, writing, and files on
// the disk.
class LevelDocRead : public LevelDocTest {};
class LevelDocWrite : public LevelDocTest {};
class LevelDocFile : public LevelDocTest {};

// ---------------------------------------------------------------------------------------
// The campaign

TEST_F(LevelDocRead, TheCampaignComesBackByteForByte) {
  const std::string bytes = read_file(campaign_path());
  ASSERT_FALSE(bytes.empty());
  const LevelDoc doc = read(bytes, "levels.txt");
  // The message calls front() only when the expectation fails, that is, only when problems holds
  // an entry.
  EXPECT_TRUE(doc.problems.empty()) << doc.problems.front();
  // whole stays false when each scene starts on a line of its own. The shared-line cases further
  // down set it.
  EXPECT_FALSE(doc.whole);
  ASSERT_EQ(doc.scenes.size(), 26u);
  EXPECT_EQ(doc.scenes[0].scene.name, "FIRST LIGHT");
  EXPECT_EQ(doc_text(doc), bytes);
  EXPECT_EQ(pieces(doc), bytes);
  // Reading a document leaves the game's level table empty.
  EXPECT_EQ(level.scene_count, 0) << "the level table is left reset";
  EXPECT_TRUE(doc.head.starts_with("# TORQUAN WORM DIMENSION - the campaign\n"));
  EXPECT_TRUE(doc.head.ends_with(
      "# D 13.3 steps: 3 legs x (13.3 / 14.4 + 1.5) s x 4.0 + 40 s = 69.1 s -> 70 s\n"));
  // The text before the first scene belongs to the head, so the first original's lead is empty.
  // Later leads carry the blank line and rule comment that stand between scenes.
  EXPECT_EQ(doc.originals[0].lead, "");
  EXPECT_TRUE(doc.originals[1].lead.starts_with("\n# ------")) << doc.originals[1].lead;
  EXPECT_TRUE(doc.originals[1].body.starts_with("scene\nname \"THE WALL\"\n"));
  EXPECT_TRUE(doc.originals[1].body.ends_with("start 2 8 1\n"));
  for (const DocEntry& e : doc.scenes) {
    SCOPED_TRACE(e.scene.name);
    expect_reads_back(e.scene);
  }
}

// The values the document holds are the values the game plays: the scenes of the game's
// own reading of the file, and the level table the document fills.
TEST_F(LevelDocRead, TheCampaignsScenesAreTheGamesOwn) {
  const LevelDoc doc = read(read_file(campaign_path()), "levels.txt");
  // The game's own reader, run on the file itself, gives the scenes the document is measured
  // against.
  ASSERT_NE(level_parse_text(campaign_path().c_str()), parse_failed);
  ASSERT_EQ(level.scene_count, 26);
  for (int i = 0; i < 26; i++)
    EXPECT_EQ(doc_scene_from(level.scene_table[i]), doc.scenes[i].scene) << i;

  // doc_to_level adds one scene after the script's own. Here 26 scenes give a count of 27, with
  // the help scene last at index 26.
  ASSERT_TRUE(doc_to_level(doc));
  ASSERT_EQ(level.scene_count, 27);
  EXPECT_EQ(level.help_scene, &level.scene_table[26]);
  for (int i = 0; i < 26; i++)
    EXPECT_EQ(doc_scene_from(level.scene_table[i]), doc.scenes[i].scene) << i;
}

TEST_F(LevelDocWrite, AChangedSceneIsRewrittenTidilyAndNothingElseMoves) {
  const std::string bytes = read_file(campaign_path());
  LevelDoc doc = read(bytes, "levels.txt");
  ASSERT_EQ(doc.scenes.size(), 26u);
  ASSERT_EQ(doc.scenes[2].scene.name, "THE FOLD");
  // 85 is the value read from the file; it is set back further down.
  doc.scenes[2].scene.time = 90;

  const std::string body = doc.originals[2].body;
  // Finds where this scene's body sits in the file. The expected output is then everything before
  // it, the tidy text, and everything after it.
  const size_t at = bytes.find(body);
  ASSERT_NE(at, std::string::npos);
  ASSERT_TRUE(body.find("plane xy 10 88 28 18 12     # back wall, left side\n") !=
              std::string::npos);
  // The tidy form drops the comments inside the body, such as the one on the back wall's plane
  // line, and writes one keyword per line in a fixed order.
  const std::string tidy =
      "scene\n"
      "name \"THE FOLD\"\n"
      "brief \"Where a floor meets a wall\"\n"
      "brief \"the worm climbs on by itself.\"\n"
      "music TQ_BLUES\n"
      "time 90\n"
      "charges 3\n"
      "growth 1\n"
      "plane xy 10 88 28 18 12\n"
      "plane xz 10 100 10 18 18\n"
      "start 2 12 1\n";
  EXPECT_EQ(doc_scene_text(doc.scenes[2].scene), tidy);
  EXPECT_EQ(doc_text(doc), bytes.substr(0, at) + tidy + bytes.substr(at + body.size()))
      << "the scene's comments before it and every other scene stay as they were";

  // doc_text judges a scene by its values against what was read, not by whether it was ever
  // edited, so the old value brings back the old bytes.
  doc.scenes[2].scene.time = 85;  // back as read: the file's own bytes again
  EXPECT_EQ(doc_text(doc), bytes);
}

// ---------------------------------------------------------------------------------------
// The tidy form

TEST_F(LevelDocWrite, TheTidyFormIsTheCampaignsLayout) {
  // Three planes with the start on the middle one show where the start and the teleports fall
  // among the planes.
  DocScene s;
  s.name = "TWIN";
  s.brief = {"Two towers.", "Mind the gap"};
  s.music = "TQ_ACID";
  s.time = 90;
  s.charges = 5;
  s.growth = 3;
  s.planes = {{plane_xz, 1, 2, 3, 4, 5}, {plane_yz, 6, 7, 8, 9, 10}, {plane_xy, 0, 0, 0, 2, 2}};
  s.teleports = {{1, 1, 2, 'A', 'B', true}, {1, 3, 3, 'B', 0, false}};
  s.scopes = {{256, 408}};
  s.start_plane = 1;
  s.start_column = 2;
  s.start_row = 3;
  s.start_direction = 0;
  // A teleport is written after the plane whose index it holds. {1, 1, 2, 'A', 'B', true} sits on
  // plane 1 (yz) and becomes "teleport A 1 2 B 1"; a zero target becomes "" and false becomes 0.
  // The start line comes after plane 1's teleports and before the later xy plane. Scopes end the
  // scene as vis lines.
  EXPECT_EQ(doc_scene_text(s),
            "scene\n"
            "name \"TWIN\"\n"
            "brief \"Two towers.\"\n"
            "brief \"Mind the gap\"\n"
            "music TQ_ACID\n"
            "time 90\n"
            "charges 5\n"
            "growth 3\n"
            "plane xz 1 2 3 4 5\n"
            "plane yz 6 7 8 9 10\n"
            "teleport A 1 2 B 1\n"
            "teleport B 3 3 \"\" 0\n"
            "start 2 3 0\n"
            "plane xy 0 0 0 2 2\n"
            "vis 256 408\n");
}

TEST_F(LevelDocWrite, AwkwardScenesReadBackThroughTheReader) {
  // Every test plane stands at 10, 20, 30; only its type and size vary.
  auto plane = [](uint8_t type, uint8_t w, uint8_t h) { return DocPlane{type, 10, 20, 30, w, h}; };
  struct Case {
    const char* what;
    DocScene scene;
  };
  std::vector<Case> cases;
  cases.push_back({"a new scene", DocScene{}});
  {
    DocScene s;
    // Blanks, commas, tabs, hashes and quotes are what the reader would take as separators,
    // comments or string ends. The tidy text must carry them so they read back unchanged.
    s.name = "THE BIG, RED #1";
    s.brief = {"", "a, b\tc", "# no comment", "say\"hi\"", "x\"", "#", "  spaced  "};
    cases.push_back({"commas, tabs, hashes, quotes", s});
  }
  {
    DocScene s;
    s.name = "SAY\"GO\"";  // the reader gives a double quote only inside a bare word
    s.music = "";
    s.brief.clear();
    cases.push_back({"a quote in the name, no music, no brief", s});
  }
  {
    DocScene s;
    s.name = "";
    s.music = "TQ A";
    cases.push_back({"empty name, music of two words", s});
  }
  {
    DocScene s;
    s.name = std::string(31, 'N');
    // Against the 127-byte limit: "brief " plus two quotes plus 119 characters is 127 bytes, so
    // the first line just fits quoted, and the second, one longer, cannot close its quote. The
    // bare 121-character word gives "brief " plus 121, again 127.
    s.brief = {std::string(117, 'q') + " x",  // the longest the line holds with both quotes
               std::string(118, 'q') + " y",  // one too long for the closing quote
               std::string(121, 'w'),         // bare: the longest word the reader gives
               std::string(60, 'w') + "\"" + std::string(60, 'w')};
    cases.push_back({"the longest name and brief lines", s});
  }
  {
    DocScene s;
    s.time = -5;
    s.growth = -32768;
    s.charges = 32767;
    cases.push_back({"numbers past the sensible", s});
  }
  {
    DocScene s;
    // The third plane is 255 wide and 1 high, at 255, 255, 255, the largest values its uint8_t
    // fields hold.
    s.planes = {plane(plane_xy, 4, 4), plane(plane_yz, 4, 4), plane(plane_xz, 255, 1)};
    s.planes[2].x = s.planes[2].y = s.planes[2].z = 255;
    // The ids take in a blank, a comma, a hash, a tab, a control byte, high bytes and a single
    // quote. Each teleport's target is the id at the mirrored index, and the flag alternates.
    const char ids[] = {' ', ',', '#', '\t', '\x01', '\x7f', '\x80', '\xff', '\'', 'z'};
    // The first five go on plane 0 and the rest on plane 1, at column i % 4 and row i / 4. All ten
    // stay inside the 4 by 4 planes, and the plane indices never go down.
    for (size_t i = 0; i < sizeof ids; i++)
      s.teleports.push_back({static_cast<uint16_t>(i < 5 ? 0 : 1), static_cast<uint8_t>(i % 4),
                             static_cast<uint8_t>(i / 4), ids[i], ids[sizeof ids - 1 - i],
                             i % 2 == 0});
    // Column 254 is the last on the 255-wide plane. This teleport has a zero id and a zero target;
    // the next has an id with no target and a false flag.
    s.teleports.push_back({2, 254, 0, 0, 0, true});
    s.teleports.push_back({2, 3, 0, 'Q', 0, false});
    cases.push_back({"teleports of every sort, with no id or no target", s});
  }
  {
    DocScene s;
    s.planes = {plane(plane_xz, 3, 3), plane(plane_xy, 3, 3), plane(plane_yz, 5, 6)};
    // The start stands on the 5 by 6 plane at its last cell, column 4, row 5, facing 3.
    s.start_plane = 2;
    s.start_column = 4;
    s.start_row = 5;
    s.start_direction = 3;
    // Scopes at zero and at the largest 32-bit unsigned value.
    s.scopes = {{0, 0}, {4294967295u, 12}, {639, 479}};
    cases.push_back({"scopes, and the start on a later plane", s});
  }
  {
    DocScene s;
    // Plane i stands at i, 2i, 255 - i, and its type cycles through the three by i % 3.
    for (int i = 0; i < max_planes; i++)
      s.planes.push_back({static_cast<uint8_t>(i % 3), static_cast<uint8_t>(i),
                          static_cast<uint8_t>(2 * i), static_cast<uint8_t>(255 - i), 2, 2});
    s.start_plane = max_planes - 1;
    s.start_column = 1;
    cases.push_back({"128 planes, the start on the last", s});
  }
  {
    DocScene s;
    s.planes = {plane(plane_xz, 6, 5), plane(plane_xy, 6, 5)};
    // i / 15 puts the first 15 teleports on plane 0 and the rest on plane 1. Columns i % 6 and
    // rows i / 6 % 5 keep each one inside the 6 by 5 planes.
    for (int i = 0; i < max_script_objects - 1; i++)
      s.teleports.push_back({static_cast<uint16_t>(i / 15), static_cast<uint8_t>(i % 6),
                             static_cast<uint8_t>(i / 6 % 5), static_cast<char>('A' + i),
                             static_cast<char>('a' + i), true});
    s.scopes = {{100, 100}};
    cases.push_back({"30 objects", s});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_reads_back(c.scene);
  }
}

// What no text can carry is refused by the save's check, and the file keeps its bytes.
TEST_F(LevelDocWrite, AValueTheTextCannotCarryIsNeverSaved) {
  const std::string path = file("levels.txt");
  // The file's own comment line must survive every refused save. The two 3 by 3 planes give the
  // changes below planes to stand on and to break.
  const std::string bytes = "# mine\nscene\nname A\nplane xy 0 0 0 3 3\nplane xz 0 0 0 3 3\n";
  struct Case {
    const char* what;
    void (*change)(DocScene*);
  } cases[] = {
      {"a name over 31 characters", [](DocScene* s) { s->name = std::string(32, 'N'); }},
      {"a line feed in a brief line", [](DocScene* s) { s->brief = {"one\ntwo"}; }},
      {"a name with a quote and a blank", [](DocScene* s) { s->name = "A \"B\""; }},
      {"a music name over 15", [](DocScene* s) { s->music = std::string(16, 'M'); }},
      {"a plane type past xz", [](DocScene* s) { s->planes[0].type = 3; }},
      {"a double quote as a teleport id",
       [](DocScene* s) {
         s->teleports = {{0, 1, 1, '"', 'B', true}};
       }},
      {"a teleport off its plane",
       [](DocScene* s) {
         s->teleports = {{0, 3, 0, 'A', 'B', true}};
       }},
      {"a teleport on no plane",
       [](DocScene* s) {
         s->teleports = {{2, 0, 0, 'A', 'B', true}};
       }},
      {"teleports out of the planes' order",
       [](DocScene* s) {
         // Teleports must be sorted by plane, and here plane 1's comes before plane 0's.
         s->teleports = {{1, 0, 0, 'A', 'B', true}, {0, 0, 0, 'B', 'A', true}};
       }},
      {"a start on no plane", [](DocScene* s) { s->start_plane = 2; }},
      {"a brief line too long for any form",
       [](DocScene* s) { s->brief = {std::string(121, ' ')}; }},
      {"a brief line that is a double quote", [](DocScene* s) { s->brief = {"\""}; }},
  };
  // Each case opens the file afresh, so its change is the only difference from what the file
  // holds.
  for (const Case& c : cases) {
    fresh_start();
    SCOPED_TRACE(c.what);
    write(path, bytes);
    LevelDoc doc;
    std::string error;
    ASSERT_TRUE(doc_open(path, &doc, &error)) << error;
    c.change(&doc.scenes[0].scene);
    // The save makes the text and writes nothing unless it reads back as the scenes shown. The
    // file, and doc.disk with its bytes, stay as they were.
    EXPECT_FALSE(doc_save(&doc, &error));
    EXPECT_EQ(error, "the text made for " + path +
                         " does not read back as the scenes shown; nothing was written");
    EXPECT_EQ(read_file(path), bytes);
    EXPECT_EQ(doc.disk, bytes);
    EXPECT_EQ(keys_taken(), 0u) << "no key awaited for an unknown plane type";
    EXPECT_EQ(output().find("unknown plane type\n"), std::string::npos);
  }
}

TEST_F(LevelDocWrite, AStartWithoutItsPlaneIsNoChangeToTheText) {
  const std::string path = file("levels.txt");
  LevelDoc doc;
  std::string error;
  // The path does not exist yet, so the document opens as one new scene.
  ASSERT_TRUE(doc_open(path, &doc, &error));
  doc.scenes[0].scene.planes = {{plane_xz, 0, 0, 0, 4, 4}};
  doc.scenes[0].scene.start_column = 3;  // left behind when the start was taken away
  // The save's read-back check passes even with the stray column set, and the file gets no start
  // line at all.
  EXPECT_TRUE(doc_save(&doc, &error)) << error;
  EXPECT_EQ(read_file(path).find("start"), std::string::npos);
}

// ---------------------------------------------------------------------------------------
// Reading and writing back

TEST_F(LevelDocRead, OddFilesComeBackByteForByte) {
  // "time 5", 200 blanks and "growth 3" make a line far past the reader's 127-byte buffer.
  const std::string long_line = "time 5" + std::string(200, ' ') + "growth 3\n";
  // whole is true only where a scene begins on a line that another scene's keywords also use,
  // either as written or because an over-long line is read in two parts. Such a file cannot be cut
  // between its scenes.
  struct Case {
    const char* what;
    std::string text;
    size_t scenes;
    bool whole;
  } cases[] = {
      {"nothing at all", "", 0, false},
      {"comments only, no final line feed", "# one\n\n# two", 0, false},
      {"no final line feed", "scene\nname A\n\nscene\nname B", 2, false},
      {"no final line feed after a comment", "scene\nname A # the end", 1, false},
      {"CRLF lines", "# c\r\nscene\r\nname A\r\ntime 5\r\n\r\n# b\r\nscene\r\nname B\r\n# t\r\n", 2,
       false},
      {"a line longer than the reader's buffer",
       "scene\n" + long_line + repeat("#", 300) + "\nscene\n" + long_line, 2, false},
      {"a scene sharing a line", "# h\nscene name A time 5 scene name B\n# t\n", 2, true},
      {"a scene sharing a line cut by the buffer",
       "scene\n" + std::string(120, ' ') + "time 5 scene\nname B\n", 2, true},
      {"a zero byte", "scene\nname A\0 junk\ntime 5\n\0\nscene\n"s, 2, false},
      {"commas and tabs", "scene,name,A\n\t,time\t7,\nscene\n", 2, false},
      {"keywords, comments and blanks between", "scene\n\n# x\ntime 4\n   \nname C # c\n\n\n", 1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The s suffix on the zero-byte case's text keeps the bytes after each zero, where a plain C
    // string would end.
    const LevelDoc doc = read(c.text);
    EXPECT_TRUE(doc.problems.empty()) << doc.problems.front();
    EXPECT_EQ(doc.scenes.size(), c.scenes);
    EXPECT_EQ(doc.whole, c.whole);
    EXPECT_EQ(doc_text(doc), c.text);
    EXPECT_EQ(pieces(doc), c.text);
    // Each file must read with no problem, give the listed scene count, come back byte for byte
    // from both doc_text and the pieces, and yield scenes whose tidy form passes the reader.
    for (const DocEntry& e : doc.scenes) expect_reads_back(e.scene);
  }
}

TEST_F(LevelDocRead, AFileIsCutAtItsScenesLines) {
  // A scene's body runs from its scene line through the last line holding one of its keywords. So
  // "# inside" stays in A's body, the blank and "# about B" after it become B's lead, and the
  // comment after B becomes the tail.
  const LevelDoc doc = read(
      "# head\n\n"
      "scene # first\nname A\n# inside\ntime 5 # last\n"
      "\n# about B\n"
      "scene\nname B\n"
      "# trailing\n");
  ASSERT_EQ(doc.originals.size(), 2u);
  EXPECT_EQ(doc.head, "# head\n\n");
  EXPECT_EQ(doc.originals[0].lead, "");
  EXPECT_EQ(doc.originals[0].body, "scene # first\nname A\n# inside\ntime 5 # last\n");
  EXPECT_EQ(doc.originals[1].lead, "\n# about B\n");
  EXPECT_EQ(doc.originals[1].body, "scene\nname B\n");
  EXPECT_EQ(doc.tail, "# trailing\n");
  // original is each entry's index into originals, which is how doc_text finds the bytes to reuse.
  EXPECT_EQ(doc.scenes[0].original, 0);
  EXPECT_EQ(doc.scenes[1].original, 1);
  EXPECT_EQ(doc.scenes[0].scene.time, 5);
}

class LevelDocEdit : public LevelDocTest {
 protected:
  // Two scenes, each with a comment before it. The pieces below, joined, give the text back
  // exactly, as the test asserts.
  const std::string text =
      "# head\n"
      "\n# about A\nscene\nname A\ntime 5\n"
      "\n# about B\nscene\nname B\n"
      "# trailing\n";
  // What stands before the first scene is the file's head, and stays first.
  const std::string head = "# head\n\n# about A\n";
  // A's body alone, since "# about A" has already gone to the head.
  const std::string a = "scene\nname A\ntime 5\n";
  const std::string b = "\n# about B\nscene\nname B\n";
  const std::string tail = "# trailing\n";
};

TEST_F(LevelDocEdit, ScenesMovedTakenOutOrAddedTakeTheirComments) {
  LevelDoc doc = read(text);
  ASSERT_EQ(doc.scenes.size(), 2u);
  ASSERT_EQ(head + a + b + tail, text);
  // Copies of the entries, each carrying its link to the original bytes.
  const DocEntry A = doc.scenes[0], B = doc.scenes[1];
  DocEntry fresh;
  fresh.scene.name = "NEW";
  DocEntry changed = A;
  changed.scene.time = 6;
  // The tidy texts of the new scene and of the changed A, used to build the expected outputs.
  const std::string new_text = doc_scene_text(fresh.scene);
  const std::string a_tidy = doc_scene_text(changed.scene);
  struct Case {
    const char* what;
    std::vector<DocEntry> scenes;
    std::string expected;
  } cases[] = {
      {"swapped", {B, A}, head + b + a + tail},
      {"the first taken out", {B}, head + b + tail},
      {"the last taken out", {A}, head + a + tail},
      {"all taken out", {}, head + tail},
      {"one added at the end", {A, B, fresh}, head + a + b + "\n" + new_text + tail},
      {"one added first", {fresh, A, B}, head + "\n" + new_text + a + b + tail},
      {"one added between", {A, fresh, B}, head + a + "\n" + new_text + b + tail},
      {"one copied", {A, B, A}, head + a + b + a + tail},
      {"one changed and moved", {B, changed}, head + b + a_tidy + tail},
  };
  // An unchanged entry brings its lead and body wherever it goes, even twice over. A new one is
  // set off by a blank line. A changed one is written tidy in its body's place. Reading the output
  // back must give the same scenes in the same order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.scenes = c.scenes;
    const std::string out = doc_text(doc);
    EXPECT_EQ(out, c.expected);
    const LevelDoc back = read(out);
    ASSERT_EQ(back.scenes.size(), c.scenes.size());
    for (size_t i = 0; i < c.scenes.size(); i++) EXPECT_EQ(back.scenes[i].scene, c.scenes[i].scene);
  }
  LevelDoc empty = read("");
  empty.scenes = {fresh};
  EXPECT_EQ(doc_text(empty), new_text) << "no blank line before a scene that starts the file";
}

TEST_F(LevelDocEdit, ASceneThatEndedTheFileWithoutALineFeedGetsOne) {
  // The last scene ends without a line feed, and B's lead is the blank line before it.
  LevelDoc doc = read("scene\nname A\n\nscene\nname B");
  ASSERT_EQ(doc.scenes.size(), 2u);
  std::swap(doc.scenes[0], doc.scenes[1]);
  // Moved ahead, B's bytes get the missing line feed so that A's scene line still starts a line:
  // "\n", then "scene\nname B", then "\n", then A's body.
  EXPECT_EQ(doc_text(doc), "\nscene\nname B\nscene\nname A\n");
  DocEntry fresh;
  doc.scenes.push_back(fresh);
  doc.scenes.erase(doc.scenes.begin() + 1);
  // The new scene after B is set off by a blank line as usual, once B's line feed has been added.
  EXPECT_EQ(doc_text(doc), "\nscene\nname B\n\n" + doc_scene_text(fresh.scene));
}

TEST_F(LevelDocEdit, ScenesSharingLinesAreAllRewrittenOnAChange) {
  // The first line holds two scenes, so the whole document must be rewritten on any change.
  const std::string shared =
      "# h\nscene name A time 5 scene name B\n\n# between\nscene\nname C\n# t\n";
  LevelDoc doc = read(shared);
  ASSERT_EQ(doc.scenes.size(), 3u);
  EXPECT_TRUE(doc.whole);
  EXPECT_EQ(doc.head, "# h\n");
  EXPECT_EQ(doc.tail, "# t\n");
  EXPECT_EQ(doc_text(doc), shared);
  // In a whole document one change writes every scene tidy, each after a blank line except the
  // first. "# between" is lost; only the head and tail stay.
  doc.scenes[2].scene.time = 1;
  const std::string expected = "# h\n" + doc_scene_text(doc.scenes[0].scene) + "\n" +
                               doc_scene_text(doc.scenes[1].scene) + "\n" +
                               doc_scene_text(doc.scenes[2].scene) + "# t\n";
  EXPECT_EQ(doc_text(doc), expected);
  doc.scenes[2].scene.time = 128;
  // After the swap the first scene in the text is B, tidy with its name quoted, so the new order
  // alone triggers the rewrite.
  std::swap(doc.scenes[0], doc.scenes[1]);
  EXPECT_TRUE(doc_text(doc).starts_with("# h\nscene\nname \"B\"\n")) << "a new order is a change";
}

// ---------------------------------------------------------------------------------------
// Files the reader refuses

TEST_F(LevelDocFile, ABrokenThirdSceneKeepsTheFirstTwoAndTheRestVerbatim) {
  const std::string head = "# campaign\n";
  const std::string one = "scene\nname ONE\nplane xz 0 0 0 4 4\n";
  const std::string two = "\n# two\nscene\nname TWO\n";
  const std::string rest =
      "\n# three\nscene\nname THREE\nbogus\ntime 5\n\nscene\nname FOUR\nplane xy 0 0 0 1 1\n";
  const std::string path = file("broken.txt");
  write(path, head + one + two + rest);

  LevelDoc doc;
  std::string error;
  ASSERT_TRUE(doc_open(path, &doc, &error)) << error;
  ASSERT_EQ(doc.scenes.size(), 2u);
  EXPECT_EQ(doc.scenes[0].scene.name, "ONE");
  EXPECT_EQ(doc.scenes[1].scene.name, "TWO");
  ASSERT_EQ(doc.problems.size(), 1u);
  EXPECT_EQ(doc.problems[0], path + ", line 13: 'bogus' is no keyword");
  EXPECT_EQ(doc.head, head);
  // The refused scene's lead and everything after it go into the tail, untouched.
  EXPECT_EQ(doc.tail, rest);
  EXPECT_EQ(doc_text(doc), head + one + two + rest);
  EXPECT_NE(output().find(path + ", line 13: 'bogus' is no keyword"), std::string::npos)
      << "the log tells it as before";

  doc.scenes[0].scene.time = 33;
  DocEntry fresh;
  fresh.scene.name = "FIVE";
  doc.scenes.push_back(fresh);
  ASSERT_TRUE(doc_save(&doc, &error)) << error;
  // Only the changed first scene is tidy. TWO keeps its bytes, the new scene follows it after a
  // blank line, and the tail comes after all of them.
  const std::string saved =
      head + doc_scene_text(doc.scenes[0].scene) + two + "\n" + doc_scene_text(fresh.scene) + rest;
  EXPECT_EQ(read_file(path), saved);
  EXPECT_EQ(doc.disk, saved);

  LevelDoc again;
  ASSERT_TRUE(doc_open(path, &again, &error)) << error;
  ASSERT_EQ(again.scenes.size(), 3u);
  EXPECT_EQ(again.scenes[0].scene.time, 33);
  EXPECT_EQ(again.scenes[2].scene.name, "FIVE");
  // Reopened, the tail starts at the same place and gives the same problem again.
  EXPECT_EQ(again.tail, rest);
  ASSERT_EQ(again.problems.size(), 1u);
  EXPECT_NE(again.problems[0].find("'bogus' is no keyword"), std::string::npos);
}

TEST_F(LevelDocFile, WhereTheReaderStopsTheTailBegins) {
  // head and tail are where the document was cut. problem is the message after the file name. A
  // start before any plane refuses the first scene itself, so its scene line starts the tail. On a
  // shared line the tail begins mid-line, at the blank before the refused scene keyword.
  struct Case {
    const char* what;
    std::string text;
    size_t scenes;
    std::string head, tail, problem;
    // The refused text reads as it did after the scenes written before it; not so for text
    // that stood before any scene: a scene put before it takes it in (or is refused with
    // it), and the save's check refuses that text.
    bool stands = true;
  } cases[] = {
      {"before any scene", "# c\ntime 5\nscene\n", 0, "# c\n", "time 5\nscene\n",
       "line 2: 'time' before the first scene", false},
      {"a word before any scene", "# c\n\njunk\nscene\n", 0, "# c\n\n", "junk\nscene\n",
       "line 3: 'junk' is no keyword", false},
      {"in the first scene", "# c\nscene\nname A\nstart 0 0 0\n", 0, "# c\n",
       "scene\nname A\nstart 0 0 0\n", "line 4: 'start' before the scene's first plane"},
      {"a 64th scene", repeat("scene\n", 64) + "# after\n", 63, "", "scene\n# after\n",
       "line 64: more than 63 scenes"},
      {"a 64th scene sharing a line", repeat("scene\n", 62) + "scene time 5 scene name X\n", 63, "",
       " scene name X\n", "line 63: more than 63 scenes"},
      {"in a scene begun on a shared line", "scene\nname A time 5 scene bad\n", 1, "",
       " scene bad\n", "line 2: 'bad' is no keyword"},
      {"a keyword refused after others on its line",
       "scene\nname A\n\nscene\nplane xy 0 0 0 1 1 teleport A 5 5 B 1\n", 1, "",
       "\nscene\nplane xy 0 0 0 1 1 teleport A 5 5 B 1\n",
       "line 5: teleport at column 5, row 5 off its 1 by 1 plane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LevelDoc doc = read(c.text, "f");
    EXPECT_EQ(doc.scenes.size(), c.scenes);
    EXPECT_EQ(doc.head, c.head);
    EXPECT_EQ(doc.tail, c.tail);
    ASSERT_EQ(doc.problems.size(), 1u);
    EXPECT_EQ(doc.problems[0], "f, " + c.problem);
    EXPECT_EQ(doc_text(doc), c.text);
    EXPECT_EQ(level.scene_count, 0);

    // Every scene rewritten: the refused text still follows them, whole.
    LevelDoc changed = doc;
    for (DocEntry& e : changed.scenes) e.scene.time = 1;
    changed.scenes.push_back(DocEntry{});
    // Adding an entry to 63 scenes would pass the limit, so the first is dropped to keep the count
    // within max_script_scenes.
    if (changed.scenes.size() > static_cast<size_t>(max_script_scenes))
      changed.scenes.erase(changed.scenes.begin());
    const std::string out = doc_text(changed);
    // The tail is always written last, after every scene.
    EXPECT_TRUE(out.ends_with(c.tail)) << out;
    const LevelDoc back = read(out, "f");
    // Text that stood before any scene is taken into a scene put before it, so reading back gives
    // other scenes; that is the cases where stands is false.
    EXPECT_EQ(scenes_of(back) == scenes_of(changed), c.stands);
    if (c.stands) {
      EXPECT_EQ(back.tail, c.tail);
    }
  }
}

TEST_F(LevelDocFile, AnUnknownPlaneTypeIsAProblemNotAWait) {
  const LevelDoc doc = read("scene\nplane zz 1 2 3 4 5\nplane xz 0 0 0 1 1\n", "odd.txt");
  ASSERT_EQ(doc.scenes.size(), 1u);
  EXPECT_EQ(doc.problems,
            std::vector<std::string>{"odd.txt, line 2: unknown plane type, read as xy"});
  // The unknown type is read as xy with its numbers kept and reported as a problem; no key is
  // awaited and nothing is printed.
  EXPECT_EQ(doc.scenes[0].scene.planes[0], (DocPlane{plane_xy, 1, 2, 3, 4, 5}));
  EXPECT_EQ(keys_taken(), 0u);
  EXPECT_EQ(output(), "");
}

// ---------------------------------------------------------------------------------------
// The file on the disk

TEST_F(LevelDocFile, AMissingFileIsOneNewScene) {
  const std::string path = file("new.txt");
  LevelDoc doc;
  std::string error;
  ASSERT_TRUE(doc_open(path, &doc, &error)) << error;
  EXPECT_EQ(error, "");
  EXPECT_FALSE(doc.exists);
  EXPECT_EQ(doc.path, path);
  ASSERT_EQ(doc.scenes.size(), 1u);
  EXPECT_EQ(doc.scenes[0], DocEntry{});
  EXPECT_TRUE(doc.problems.empty());
  // A new document's text is just the default scene's tidy text, with no head or tail.
  EXPECT_EQ(doc_text(doc), doc_scene_text(DocScene{}));
  EXPECT_TRUE(doc_to_level(doc)) << "an empty scene still makes a level";
  // One scene, plus the help scene.
  EXPECT_EQ(level.scene_count, 2);
  // There was no file at opening and there is none now, so nothing has changed.
  EXPECT_FALSE(doc_changed_on_disk(doc));

  doc.scenes[0].scene.planes = {{plane_xz, 0, 0, 0, 8, 8}};
  ASSERT_TRUE(doc_save(&doc, &error)) << error;
  EXPECT_TRUE(doc.exists);
  EXPECT_EQ(read_file(path), doc_text(doc));
  // The save's check parses through the level table and leaves it reset.
  EXPECT_EQ(level.scene_count, 0) << "the check reads through the level table";
  LevelDoc again;
  ASSERT_TRUE(doc_open(path, &again, &error)) << error;
  ASSERT_EQ(again.scenes.size(), 1u);
  EXPECT_EQ(again.scenes[0].scene, doc.scenes[0].scene);
}

TEST_F(LevelDocFile, AFileThatCannotBeReadIsAnErrorNamingIt) {
  LevelDoc doc;
  // A path set before the failed open shows that the document is left untouched.
  doc.path = "kept";
  std::string error;
  const std::string folder = file("folder.txt");
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(doc_open(folder, &doc, &error));
  EXPECT_EQ(error, folder + " could not be read: Is a directory");
  EXPECT_EQ(doc.path, "kept") << "the document is left as it was";

  // The path runs through a plain file, so the open fails on the folder part.
  const std::string through = file("plain") + "/levels.txt";
  write(file("plain"), "x");
  EXPECT_FALSE(doc_open(through, &doc, &error));
  EXPECT_EQ(error, through + " could not be read: Not a directory");
}

#ifndef _WIN32
// Run in the child by as_nobody. It exits 0 when the open fails with exactly the permission
// message, 1 when the open succeeds, and 2 on any other error.
int open_fails_with_permission(const std::string& path) {
  LevelDoc doc;
  std::string error;
  if (doc_open(path, &doc, &error)) return 1;
  return error == path + " could not be read: Permission denied" ? 0 : 2;
}

TEST_F(LevelDocFile, APipeOrAFileWithoutReadRightsIsAnErrorNamingIt) {
  LevelDoc doc;
  std::string error;
  const std::string fifo = file("pipe.txt");
  // No one writes to this pipe, so an open that waited for a writer would block the test. doc_open
  // reports it as an invalid argument instead.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(doc_open(fifo, &doc, &error)) << "a pipe is never waited on";
  EXPECT_EQ(error, fifo + " could not be read: Invalid argument");

  const std::string locked = file("locked.txt");
  write(locked, "scene\n");
  // Mode 0 leaves only root able to read the file, which is why the open is tried in a child
  // without root's rights.
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  EXPECT_EQ(as_nobody(open_fails_with_permission, locked), 0);
  EXPECT_EQ(read_file(locked), "scene\n");
}
#endif

TEST_F(LevelDocFile, AFileThatCannotBeWrittenIsKeptAsItWas) {
  const std::string path = file("levels.txt");
  const std::string bytes = "scene\nname A\n";
  write(path, bytes);
  LevelDoc doc;
  std::string error;
  ASSERT_TRUE(doc_open(path, &doc, &error));
  doc.scenes[0].scene.name = "B";

  // A folder under the writer's temporary name stops the save before the file is touched.
  std::filesystem::create_directory(path + ".tmp");  // the writer's temporary name taken
  EXPECT_FALSE(doc_save(&doc, &error));
  EXPECT_EQ(error, path + " could not be written: File exists");
  EXPECT_EQ(read_file(path), bytes);
  EXPECT_EQ(doc.disk, bytes);
  // Nothing was written, so the disk still matches doc.disk.
  EXPECT_FALSE(doc_changed_on_disk(doc));
  EXPECT_EQ(doc.scenes[0].scene.name, "B") << "the work stays";

  LevelDoc nowhere;
  const std::string missing = file("missing") + "/levels.txt";
  // A missing file in a missing folder still opens as a new document. Only the save fails, and it
  // makes no folder.
  ASSERT_TRUE(doc_open(missing, &nowhere, &error));
  EXPECT_FALSE(doc_save(&nowhere, &error));
  EXPECT_EQ(error, missing + " could not be written: No such file or directory");
  EXPECT_FALSE(nowhere.exists);
  EXPECT_FALSE(std::filesystem::exists(file("missing")));
}

TEST_F(LevelDocFile, ChangesOnTheDiskAreSeen) {
  const std::string path = file("levels.txt");
  write(path, "scene\n");
  LevelDoc doc;
  std::string error;
  ASSERT_TRUE(doc_open(path, &doc, &error));
  EXPECT_FALSE(doc_changed_on_disk(doc));
  doc.scenes[0].scene.time = 9;
  EXPECT_FALSE(doc_changed_on_disk(doc)) << "a change of the document is none of the disk's";

  write(path, "scene\n\n");
  EXPECT_TRUE(doc_changed_on_disk(doc)) << "other bytes";
  write(path, "scene\n");
  EXPECT_FALSE(doc_changed_on_disk(doc)) << "the same bytes again";
  std::filesystem::remove(path);
  // doc.disk came from an existing file, so a missing file counts as a change.
  EXPECT_TRUE(doc_changed_on_disk(doc)) << "gone";
  std::filesystem::create_directory(path);
  EXPECT_TRUE(doc_changed_on_disk(doc)) << "a folder in its place";
  std::filesystem::remove(path);

  // Saving writes the file again, even though it was removed after opening.
  ASSERT_TRUE(doc_save(&doc, &error)) << error;
  EXPECT_FALSE(doc_changed_on_disk(doc)) << "the saved text is the document's own";

  LevelDoc fresh;
  ASSERT_TRUE(doc_open(file("new.txt"), &fresh, &error));
  EXPECT_FALSE(doc_changed_on_disk(fresh));
  write(file("new.txt"), "");
  // For a document opened on no file, an empty file is a change, so having no file is kept apart
  // from having an empty one.
  EXPECT_TRUE(doc_changed_on_disk(fresh)) << "appeared, even empty";
}

TEST_F(LevelDocFile, TheLevelTableIsFilledOnlyFromWhatTheReaderTakes) {
  LevelDoc doc = read("scene\nname A\nplane xz 0 0 0 2 2\nstart 1 1 2\n");
  ASSERT_TRUE(doc_to_level(doc));
  ASSERT_EQ(level.scene_count, 2);
  EXPECT_EQ(level.help_scene, &level.scene_table[1]);
  EXPECT_EQ(doc_scene_from(level.scene_table[0]), doc.scenes[0].scene);

  // 7 is no plane type the reader takes. The call fails without waiting for a key.
  doc.scenes[0].scene.planes[0].type = 7;
  EXPECT_FALSE(doc_to_level(doc)) << "a plane type the reader does not know";
  EXPECT_EQ(keys_taken(), 0u);

  doc.scenes[0].scene.planes[0].type = plane_xy;
  // max_scenes copies of the scene. The call fails, yet the help scene is still placed right after
  // the max_script_scenes a script may hold.
  doc.scenes.resize(max_scenes, doc.scenes[0]);
  EXPECT_FALSE(doc_to_level(doc)) << "more scenes than a script may hold";
  EXPECT_EQ(level.help_scene, &level.scene_table[max_script_scenes])
      << "the help scene still comes";
}

// ---------------------------------------------------------------------------------------
// The reader's record of where its keywords stood

TEST_F(LevelDocRead, TheReaderMarksItsKeywordsLinesAndPlaces) {
  LevelTextMarks marks;
  level_text_marks = &marks;
  const std::string text = std::string("scene # s\r\n") +                 // line 1 at 0
                           std::string("name A\0time 9\n", 14) +          // line 2 at 11
                           std::string(123, ' ') + "time 5 growth 3\n" +  // line 3 at 25
                           "plane xy 0 0 0 1 1, start 0 0 1\n";           // line 4 at 164
  EXPECT_EQ(level_parse_text_memory("m", text), code_start);
  level_text_marks = nullptr;
  // The third line is read in two: "time" ends the first part, " 5 growth 3" starts the
  // second (127 bytes on).
  const LevelTextMark expected[] = {{code_scene, 1, 0},   {code_name, 2, 11},
                                    {code_time, 3, 25},   {code_growth, 3, 25 + 127 + 2},
                                    {code_plane, 4, 164}, {code_start, 4, 164 + 18}};
  ASSERT_EQ(marks.keywords.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(marks.keywords[i].code, expected[i].code);
    EXPECT_EQ(marks.keywords[i].line, expected[i].line);
    EXPECT_EQ(marks.keywords[i].at, expected[i].at);
  }
  EXPECT_EQ(marks.failed.line, 0u);
  EXPECT_EQ(marks.failure, "");
  EXPECT_EQ(level.scene_table[0].time, 0) << "the words behind the zero byte are not read";
  EXPECT_EQ(level.scene_table[0].growth, 3);

  level_reset();
  level_text_marks = &marks;
  EXPECT_EQ(level_parse_text_memory("m", "scene\nplane qq 0 0 0 2 2\nstart 0 0 9 # x\n"),
            parse_failed);
  level_text_marks = nullptr;
  EXPECT_EQ(marks.keywords.size(), 2u) << "the marks of the parse before are gone";
  // The refused keyword is recorded in failed, not among the keywords.
  EXPECT_EQ(marks.failed.code, code_start);
  EXPECT_EQ(marks.failed.line, 3u);
  EXPECT_EQ(marks.failed.at, 25u);
  EXPECT_EQ(marks.failure, "m, line 3: start direction other than 0 to 3");
  EXPECT_EQ(marks.notes, std::vector<std::string>{"line 2: unknown plane type, read as xy"});
  EXPECT_EQ(keys_taken(), 0u);

  level_text_marks = &marks;
  // Empty text returns 0 and clears the marks left by the refused parse.
  EXPECT_EQ(level_parse_text_memory("m", ""), 0);
  level_text_marks = nullptr;
  EXPECT_TRUE(marks.keywords.empty() && marks.notes.empty() && marks.failure.empty());
}

}  // namespace
