// The song compiler: what each piece of the notation becomes in the module, and the
// message (with its line) for each kind of mistake.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../../tools/music/library.h"
#include "../../tools/music/song.h"
#include "nrm_reader.h"

namespace {

using nrm_test::Entry;

int slot(const char* name) {
  return music_instrument_slot(name);
}

// Compiles a song of tempo 125, speed 6 using kick, bass (volume 50), lead and piano.
nrm_test::Module compile(const std::string& body) {
  std::string text =
      "song T\ntempo 125\nspeed 6\nuse kick\nuse bass volume 50\nuse lead\nuse piano\n" + body;
  std::vector<uint8_t> m;
  std::string error;
  // EXPECT rather than ASSERT lets a failure still return a Module, whose ok is false when the
  // bytes are empty or do not read back.
  EXPECT_TRUE(song_compile(text, "t.txt", &m, &error)) << error;
  nrm_test::Module mod = nrm_test::read_module(m);
  EXPECT_TRUE(mod.ok) << "the module does not read back";
  return mod;
}

// The rows of pattern 0 of a compiled song.
std::vector<std::vector<Entry>> rows_of(const std::string& body) {
  nrm_test::Module mod = compile(body);
  // operator[] yields an empty pattern when none was written, and decode_pattern returns nothing
  // for bad data; resizing to 64 keeps the tests' row indexing in bounds even then.
  std::vector<std::vector<Entry>> rows = nrm_test::decode_pattern(mod.patterns[0]);
  EXPECT_EQ(rows.size(), 64u);
  rows.resize(64);
  return rows;
}

// The note byte of every row for one voice, 0 where the voice has no note there.
std::vector<int> notes_of(const std::vector<std::vector<Entry>>& rows, int voice) {
  std::vector<int> notes;
  for (const std::vector<Entry>& row : rows) {
    // When a voice has several entries in a row the last note wins; entries without note bytes
    // (note -1) leave 0.
    int n = 0;
    for (const Entry& e : row)
      if (e.voice == voice && e.note >= 0) n = e.note;
    notes.push_back(n);
  }
  return notes;
}

Entry entry(int voice, int note, int instrument, int volume = -1, int command = -1,
            int parameter = -1) {
  // Parameters not given stay -1, matching Entry's defaults for bytes that are absent.
  return {voice, note, instrument, volume, command, parameter};
}

TEST(SongCompile, ModuleHasTempoSpeedAnFChunkPerUseTheOrderAndThePatterns) {
  // Four use lines give four F records; order p p refers to the only pattern, number 0, twice.
  nrm_test::Module mod = compile("track t kick\n  C4\npattern p\n  0 t\norder p p\n");
  EXPECT_EQ(mod.kinds, "BSFFFFOP");  // instruments in slot order, no sample data
  EXPECT_EQ(mod.tempo, 125);
  EXPECT_EQ(mod.speed, 6);
  EXPECT_EQ(mod.order, (std::vector<uint8_t>{0, 0}));
  const std::vector<MusicInstrument>& lib = music_library();
  for (const char* name : {"kick", "bass", "lead", "piano"}) {
    ASSERT_EQ(mod.records.count(slot(name)), 1u) << name;
    const NrmInstrument& r = mod.records[slot(name)];
    const NrmInstrument& l = lib[slot(name)].record;
    EXPECT_EQ(r.name, name);
    EXPECT_EQ(r.length, l.length) << name;
    EXPECT_EQ(r.loop_start, l.loop_start) << name;
    EXPECT_EQ(r.loop_end, l.loop_end) << name;
    EXPECT_EQ(r.c4_rate, l.c4_rate) << name;
    // The use line's volume 50 replaces the library volume for bass only.
    EXPECT_EQ(r.volume, std::string(name) == "bass" ? 50 : l.volume) << name;
  }
}

TEST(SongCompile, RowTokensBecomeEntries) {
  // Note bytes hold the octave in the high nibble and the semitone in the low one: C4 is 0x40, F#3
  // 0x36, Bb2 (octave 2, semitone 10) 0x2A. Instrument bytes are slot + 1, with 0 on a cut and a
  // glide; =/x8.46 is a command with no note.
  auto rows = rows_of(
      "track t bass\n"
      "  C4 ^ =/x8.46 D4/g/x7.20 E4/v40/x4.0F F#3/ipiano . Bb2/v0\n"
      "pattern p\n  3 t\norder p\n");
  const int bass = slot("bass") + 1, piano = slot("piano") + 1;
  EXPECT_EQ(rows[0], std::vector<Entry>{entry(3, 0x40, bass)});
  EXPECT_EQ(rows[1], std::vector<Entry>{entry(3, 0xFE, 0)});  // cut
  EXPECT_EQ(rows[2], std::vector<Entry>{entry(3, -1, -1, -1, 8, 0x46)});
  EXPECT_EQ(rows[3], std::vector<Entry>{entry(3, 0x42, 0, -1, 7, 0x20)});  // glide: no instrument
  EXPECT_EQ(rows[4], std::vector<Entry>{entry(3, 0x44, bass, 40, 4, 0x0F)});
  EXPECT_EQ(rows[5], std::vector<Entry>{entry(3, 0x36, piano)});
  EXPECT_TRUE(rows[6].empty());
  EXPECT_EQ(rows[7], std::vector<Entry>{entry(3, 0x2A, bass, 0)});
  // Eight rows fill the pattern eight times over.
  for (int r = 8; r < 64; r++) EXPECT_EQ(rows[r], rows[r % 8]) << "row " << r;
}

TEST(SongCompile, TrackVolumeGoesWithEveryNoteThatStartsItsSample) {
  auto rows = rows_of("track t bass volume 30\n  C4 D4/v50 E4/g ^\npattern p\n  0 t\norder p\n");
  EXPECT_EQ(rows[0][0].volume, 30);
  EXPECT_EQ(rows[1][0].volume, 50);  // its own volume wins
  EXPECT_EQ(rows[2][0].volume, -1);  // a glide keeps the volume the voice has
  EXPECT_EQ(rows[3][0].volume, -1);  // a cut is a cut
}

TEST(SongCompile, RepeatsNestAndBarsAreIgnored) {
  // Both spellings, with and without spaces inside the brackets, must compile alike. The expansion
  // is C4 . C4 . then D4 D4 . twice, ten rows in all, so row 63 falls at 63 mod 10 = 3.
  for (const char* tokens : {"[ C4 . ]*2 | [ [ D4 ]*2 . ]*2", "[C4 .]*2 | [[D4]*2 .]*2"}) {
    auto rows = rows_of(std::string("track t lead\n  ") + tokens + "\npattern p\n  0 t\norder p\n");
    std::vector<int> notes = notes_of(rows, 0);
    std::vector<int> first(notes.begin(), notes.begin() + 10);
    EXPECT_EQ(first, (std::vector<int>{0x40, 0, 0x40, 0, 0x42, 0x42, 0, 0x42, 0x42, 0})) << tokens;
    EXPECT_EQ(notes[10], 0x40) << tokens;  // ten rows, then the track starts over
    EXPECT_EQ(notes[63], notes[3]) << tokens;
  }
}

TEST(SongCompile, TracksSpreadOverLinesAndShortOnesRepeat) {
  // Four rows, four more, a comment, a blank line and eight empty rows make a 16-row track, so C4
  // sounds at rows 0, 16, 32 and 48.
  auto rows = rows_of(
      "track t kick\n  C4 . . .\n  . . . .   # a comment after the rows\n\n  [ . ]*8\n"
      "pattern p\n  0 t\norder p\n");
  std::vector<int> notes = notes_of(rows, 0);
  for (int r = 0; r < 64; r++) EXPECT_EQ(notes[r], r % 16 == 0 ? 0x40 : 0) << "row " << r;
}

TEST(SongCompile, PatternLinesTransposeTheirTrack) {
  // Transposition is in semitones: +12 turns C4 into C5 (0x50) and F#4 into F#5 (0x56); -13 takes
  // F#4 down to F3 (0x35); voice 2 keeps F#4 (0x46).
  auto rows = rows_of("track t lead\n  C4 F#4\npattern p\n  0 t +12\n  1 t -13\n  2 t\norder p\n");
  EXPECT_EQ(notes_of(rows, 0)[0], 0x50);
  EXPECT_EQ(notes_of(rows, 0)[1], 0x56);
  EXPECT_EQ(notes_of(rows, 1)[0], 0x2B);  // B2
  EXPECT_EQ(notes_of(rows, 1)[1], 0x35);  // F3
  EXPECT_EQ(notes_of(rows, 2)[1], 0x46);
}

TEST(SongCompile, SharpsAndFlatsCrossOctaves) {
  // An accidental may move the note into the neighbouring octave: Cb4 is B3 (0x3B), B#3 is C4
  // (0x40), E#4 is F4 (0x45) and Fb4 is E4 (0x44); C#0 and B8, giving 0x01 and 0x8B, are the ends
  // of the accepted range.
  auto rows = rows_of("track t lead\n  Cb4 B#3 E#4 Fb4 C#0 B8\npattern p\n  0 t\norder p\n");
  std::vector<int> notes = notes_of(rows, 0);
  EXPECT_EQ(std::vector<int>(notes.begin(), notes.begin() + 6),
            (std::vector<int>{0x3B, 0x40, 0x45, 0x44, 0x01, 0x8B}));
}

TEST(SongCompile, APatternBreakIsTheLastEntryOfItsRow) {
  // The player ends a row at a break: the voices after it would never be read.
  auto rows = rows_of(
      "track brk\n  [ . ]*5 =/x3.00 [ . ]*58\ntrack t lead\n  C4\n"
      "pattern p\n  0 brk\n  1 t\n  2 t\norder p\n");
  ASSERT_EQ(rows[5].size(), 3u);
  EXPECT_EQ(rows[5][0].voice, 1);
  EXPECT_EQ(rows[5][1].voice, 2);
  // The break entry has voice 0, no note, instrument or volume, and parameter 0.
  EXPECT_EQ(rows[5][2], entry(0, -1, -1, -1, 3, 0));
  EXPECT_EQ(rows[4][0].voice, 1);  // other rows keep voice order
}

TEST(SongCompile, OrderNamesBecomePatternNumbers) {
  // Patterns are numbered in the order they are defined, a 0, b 1, c 2, and the two order lines
  // join into one list.
  nrm_test::Module mod = compile(
      "track t kick\n  C4\npattern a\n  0 t\npattern b\npattern c\n  5 t\norder c a\norder c b\n");
  EXPECT_EQ(mod.order, (std::vector<uint8_t>{2, 0, 2, 1}));
  ASSERT_EQ(mod.patterns.size(), 3u);
  // A pattern without voices is 64 empty rows.
  EXPECT_EQ(mod.patterns[1], std::vector<uint8_t>(64, 0));
  EXPECT_EQ(nrm_test::decode_pattern(mod.patterns[2])[0][0].voice, 5);
}

TEST(SongCompile, TuneAndFineChangeTheRate) {
  // Each case gives its shift in cents: a tune step is 100 cents, so tune -12 fine 50 is -1200 +
  // 50 = -1150. A volume of -1 marks cases whose volume is not checked.
  const uint16_t lead = music_library()[slot("lead")].record.c4_rate;
  struct Case {
    const char* use;
    double cents;
    int volume;
  };
  const Case cases[] = {
      {"use lead tune 12", 1200, -1},
      {"use lead tune -12 fine 50", -1150, -1},
      {"use lead fine -7 volume 33", -7, 33},
      {"use lead volume 0", 0, 0},
  };
  // Each case is a whole song whose only difference is its use line for lead.
  for (const Case& c : cases) {
    std::string text = std::string("song T\ntempo 125\nspeed 6\n") + c.use +
                       "\ntrack t lead\n  C4\npattern p\n  0 t\norder p\n";
    std::vector<uint8_t> m;
    std::string error;
    ASSERT_TRUE(song_compile(text, "t.txt", &m, &error)) << c.use << ": " << error;
    nrm_test::Module mod = nrm_test::read_module(m);
    // The expected rate scales the library's C4 rate by 2^(cents/1200) and rounds, so tune 12
    // doubles it.
    EXPECT_EQ(mod.records[slot("lead")].c4_rate, std::lround(lead * std::exp2(c.cents / 1200)))
        << c.use;
    if (c.volume >= 0) {
      EXPECT_EQ(mod.records[slot("lead")].volume, c.volume) << c.use;
    }
  }
}

// --- mistakes ------------------------------------------------------------------------------

struct Mistake {
  const char* text;
  // The line number that, after the file name, must open the error message.
  int line;
  const char* says;
};

// A good song to break: song T / tempo / speed / use bass / track / rows / pattern / voice / order.
const Mistake mistakes[] = {
    {"song T\ntempo 125\nspeed 6\nuse kazoo\n", 4, "unknown instrument 'kazoo'"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C4/ilead\npattern p\n  0 t\norder p\n",
     6, "instrument 'lead' has no 'use' line"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t pad\n  C4\npattern p\n  0 t\norder p\n", 5,
     "instrument 'pad' has no 'use' line"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  [ C4 . ]*32\n  D4\npattern p\n  0 t\n"
     "order p\n",
     7, "longer than 64 rows"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  [ C4 . ]*33\npattern p\n  0 t\n"
     "order p\n",
     6, "longer than 64 rows"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C9\n", 6, "outside C#0..B8"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  . C0\n", 6, "note byte of C0"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  B#8\n", 6, "outside C#0..B8"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  H4\n", 6, "not a row token"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C4/q\n", 6, "bad modifier '/q'"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C4/v65\n", 6, "bad modifier '/v65'"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C4/x0.10\n", 6,
     "bad modifier '/x0.10'"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C4/x4.1\n", 6, "bad modifier '/x4.1'"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C4/x4.01/x4.02\n", 6, "two commands"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  ./v20\n", 6, "'.' takes no modifiers"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  ^/g\n", 6, "needs a note"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C4/g/ibass\n", 6, "takes no /i"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t\n  C4\n", 6, "note C4 has no instrument"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  [ C4 .\n  D4\n", 6, "never closed"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C4 ]*2\n", 6, "without a '['"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  [ C4 ]*0\n", 6, "repeat count 0"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  [ C4 ]x2\n", 6, "bad repeat"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  [[[[[[[[[[[[[[[[[ C4 ]*1]*1]*1\n", 6,
     "nested more than 16 deep"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n\ntrack u bass\n", 5, "has no rows"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C4\npattern p\n  0 x\norder p\n", 8,
     "unknown track 'x'"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C4\npattern p\n  0 t\norder p q\n", 9,
     "unknown pattern 'q'"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C4\npattern p\n  14 t\n", 8,
     "voice 14 is above 13"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C4\npattern p\n  0 t\n  0 t\n", 9,
     "voice 0 is already given a track on line 8"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C4 B8\npattern p\n  0 t +1\norder p\n",
     8, "outside C#0..B8"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C#0\npattern p\n  0 t -1\norder p\n", 8,
     "note C#0 (line 6)"},
    {"song T\ntempo 125\nspeed 6\nuse bass tune 12\n", 4, "outside 1..65535"},
    {"song T\ntempo 125\nspeed 6\nuse bass loud 3\n", 4, "unknown option 'loud'"},
    {"song T\ntempo 125\nspeed 6\nuse bass\nuse bass\n", 5, "already in use (line 4)"},
    {"song T\ntempo 300\n", 2, "tempo 300 is outside 32..255"},
    {"song T\ntempo 125\nspeed 0\n", 3, "speed 0 is outside 1..31"},
    {"song T\ntempo 125\nspeed six\n", 3, "speed must be a number"},
    {"song T\nspeed 6\nuse bass\ntrack t bass\n  C4\npattern p\n  0 t\norder p\n", 1,
     "no 'tempo' line"},
    {"tempo 125\nspeed 6\n", 1, "no 'song NAME' line"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C4\npattern p\n  0 t\n", 1,
     "no 'order' line"},
    {"song T\ntempo 125\nspeed 6\n  C4\n", 4, "indented line"},
    {"song T\ntempo 125\nspeed 6\nloop forever\n", 4, "unknown statement 'loop'"},
    {"song T\ntempo 125\nspeed 6\nuse bass\ntrack t bass\n  C4\ntrack t bass\n", 7,
     "track 't' is already defined (line 5)"},
};

TEST(SongCompile, EveryMistakeIsReportedWithItsLine) {
  for (const Mistake& m : mistakes) {
    std::vector<uint8_t> module;
    std::string error;
    EXPECT_FALSE(song_compile(m.text, "bad.txt", &module, &error)) << m.text;
    std::string where = "bad.txt:" + std::to_string(m.line) + ": ";
    // rfind from position 0 can only match at the start, so this checks that the message begins
    // with bad.txt:LINE: .
    EXPECT_EQ(error.rfind(where, 0), 0u) << "expected " << where << " in: " << error;
    EXPECT_NE(error.find(m.says), std::string::npos)
        << "expected \"" << m.says << "\" in: " << error;
  }
}

std::string song_with(int patterns, int orders) {
  // Three header lines, then one line per pattern, then one order line naming p0 ORDERS times; the
  // patterns have no voices.
  std::string text = "song T\ntempo 125\nspeed 6\n";
  for (int i = 0; i < patterns; i++) text += "pattern p" + std::to_string(i) + "\n";
  text += "order";
  for (int i = 0; i < orders; i++) text += " p0";
  return text + "\n";
}

TEST(SongCompile, LimitsOfPatternsAndOrder) {
  std::vector<uint8_t> m;
  std::string error;
  // 128 patterns and 127 order entries are the largest counts accepted.
  EXPECT_TRUE(song_compile(song_with(128, 127), "t.txt", &m, &error)) << error;
  EXPECT_EQ(nrm_test::read_module(m).order.size(), 127u);
  EXPECT_FALSE(song_compile(song_with(129, 1), "t.txt", &m, &error));
  EXPECT_NE(error.find("t.txt:132: more than 128 patterns"), std::string::npos) << error;
  EXPECT_FALSE(song_compile(song_with(1, 128), "t.txt", &m, &error));
  EXPECT_NE(error.find("t.txt:5: more than 127 order entries"), std::string::npos) << error;
}

TEST(SongCompile, AFileMustNameItsOwnSong) {
  std::string dir = testing::TempDir();
  // A folder per process under gtest's temporary directory; the file's name differs from the song
  // it holds.
  std::string path = dir + "/song_" + std::to_string(getpid()) + "/TQ_WRONG.txt";
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = fopen(path.c_str(), "w");
  ASSERT_TRUE(f);
  fputs("# a song\nsong TQ_RIGHT\n", f);
  fclose(f);
  std::vector<uint8_t> m;
  std::string error;
  EXPECT_FALSE(song_compile_file(path, &m, &error));
  EXPECT_NE(error.find(path + ":2: the song is called 'TQ_RIGHT' but its file names it 'TQ_WRONG'"),
            std::string::npos)
      << error;
  // Removing the folder leaves a path that cannot be read, the other failure song_compile_file
  // reports.
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  EXPECT_FALSE(song_compile_file(path, &m, &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
