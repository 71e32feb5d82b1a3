// Every song of assets/music: it compiles, it is in the game's archive, every track and
// pattern it writes is played, no looped note is forgotten in a pattern that gives its voice
// nothing, and played through the game's own mixer it keeps its headroom, never falls silent
// for long and runs a minute before it repeats (the game-over lament may be shorter, but
// must go round). How loud the songs sound next to each other is measured from outside, by
// tests/e2e/songs_sox.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../../tools/music/library.h"
#include "../../tools/music/render.h"
#include "../../tools/music/song.h"
#include "archive/rhf.h"
#include "support/dirs.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> song_files() {
  std::vector<fs::path> songs;
  for (const fs::directory_entry& e : fs::directory_iterator(test_dirs::source("assets/music")))
    if (e.path().extension() == ".txt") songs.push_back(e.path());
  std::sort(songs.begin(), songs.end());
  return songs;
}

// A song file read as the compiler reads it.
bool read_song(const fs::path& path, Song* song, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return song_parse(text, path.string(), path.stem().string(), song, error);
}

// What a voice plays on a row of a pattern (a short track repeats).
const SongCell& cell_at(const Song& song, const SongVoice& voice, int row) {
  const SongTrack& t = song.tracks[voice.track];
  return t.rows[row % t.rows.size()];
}

// The rows of a pattern that play: up to and including the first row that breaks it off.
// (The songs do not jump.)
int played_rows(const Song& song, const SongPattern& p) {
  for (int row = 0; row < nrm_rows; row++)
    for (const SongVoice& v : p.voices)
      if (v.track >= 0 && cell_at(song, v, row).command == 3) return row + 1;
  return nrm_rows;
}

// A voice as far as a forgotten note goes: the instrument it plays and how loud.
struct VoiceState {
  int slot = -1;
  int volume = 0;
  bool sounds() const {
    if (slot < 0 || volume <= 0) return false;
    const NrmInstrument& r = music_library()[slot].record;
    return r.loop_end >= r.loop_start + 3;  // a sample without a loop ends by itself
  }
};

// One row of a track on a voice. A volume slide is taken as meant to go all the way: down
// it fades the note out, up it brings a silent one in.
void play_cell(const Song& song, const SongTrack& track, const SongCell& c, VoiceState* v) {
  if (c.cut) v->volume = 0;
  int slot = c.instrument >= 0 ? c.instrument : track.instrument;
  if (c.note >= 0 && !c.glide && slot >= 0) {
    v->slot = slot;
    v->volume = track.volume >= 0 ? track.volume : 64;
    for (const SongUse& u : song.uses)
      if (u.slot == slot && track.volume < 0) v->volume = u.record.volume;
  }
  if (c.volume >= 0) v->volume = c.volume;
  if (c.command == 4) {
    int x = c.parameter >> 4, y = c.parameter & 15;
    int slide = c.parameter > 0xF0 ? -y : (y == 15 && x) ? x : x - y;
    if (slide < 0) v->volume = 0;
    if (slide > 0) v->volume = std::max(v->volume, 1);
  }
}

TEST(Songs, EverySongCompiles) {
  std::vector<fs::path> songs = song_files();
  ASSERT_FALSE(songs.empty());
  for (const fs::path& path : songs) {
    std::vector<uint8_t> module;
    std::string error;
    EXPECT_TRUE(song_compile_file(path.string(), &module, &error)) << error;
  }
}

TEST(Songs, EveryTrackAndPatternIsPlayed) {
  for (const fs::path& path : song_files()) {
    SCOPED_TRACE(path.filename().string());
    Song song;
    std::string error;
    ASSERT_TRUE(read_song(path, &song, &error)) << error;
    std::vector<bool> used(song.tracks.size());
    for (const SongPattern& p : song.patterns)
      for (const SongVoice& v : p.voices)
        if (v.track >= 0) used[v.track] = true;
    for (size_t t = 0; t < song.tracks.size(); t++)
      EXPECT_TRUE(used[t]) << "track '" << song.tracks[t].name << "' (line " << song.tracks[t].line
                           << ") is in no pattern";
    for (size_t p = 0; p < song.patterns.size(); p++)
      EXPECT_NE(std::count(song.order.begin(), song.order.end(), p), 0)
          << "pattern '" << song.patterns[p].name << "' (line " << song.patterns[p].line
          << ") is not in the order";
  }
}

// A looped instrument sounds until it is cut. A pattern that gives a voice no track leaves
// whatever the voice held before sounding on; that must be meant, so the voice must have
// fallen silent by then (a cut, volume 0, a fade). The order is followed twice, so the end
// of the song leads into its start as it does when the song goes round.
TEST(Songs, NoLoopedNoteRunsOnIntoAPatternWithoutItsVoice) {
  for (const fs::path& path : song_files()) {
    SCOPED_TRACE(path.filename().string());
    Song song;
    std::string error;
    ASSERT_TRUE(read_song(path, &song, &error)) << error;
    VoiceState voices[nrm_music_voices];
    std::string last_pattern[nrm_music_voices];
    std::set<std::string> faults;
    for (int pass = 0; pass < 2; pass++) {
      for (uint8_t number : song.order) {
        const SongPattern& p = song.patterns[number];
        int rows = played_rows(song, p);
        for (int v = 0; v < nrm_music_voices; v++) {
          const SongVoice& sv = p.voices[v];
          if (sv.track < 0) {
            if (voices[v].sounds())
              faults.insert("voice " + std::to_string(v) + " holds a " +
                            music_library()[voices[v].slot].record.name + " note from pattern '" +
                            last_pattern[v] + "' on through pattern '" + p.name + "' (line " +
                            std::to_string(p.line) + "): cut it (^) or fade it out");
            continue;
          }
          for (int row = 0; row < rows; row++)
            play_cell(song, song.tracks[sv.track], cell_at(song, sv, row), &voices[v]);
          last_pattern[v] = p.name;
        }
      }
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
  }
}

TEST(Songs, TheArchiveHoldsTheLibraryAndEverySong) {
  rhf_reset();
  ASSERT_GT(rhf_open(test_dirs::build("tq.rhf").c_str()), 0);
  EXPECT_NE(rhf_entry("TQ_NOISE.NRM"), nullptr);
  for (const fs::path& path : song_files())
    EXPECT_NE(rhf_entry((path.stem().string() + ".NRM").c_str()), nullptr) << path;
  rhf_close();
  rhf_reset();
}

TEST(Songs, PlayedByTheGameTheyKeepHeadroomAndRunAMinute) {
  const std::vector<uint8_t> library = music_library_module();
  for (const fs::path& path : song_files()) {
    SCOPED_TRACE(path.filename().string());
    std::vector<uint8_t> module;
    std::string error;
    ASSERT_TRUE(song_compile_file(path.string(), &module, &error)) << error;
    MusicRender r;
    // At the loudest music volume the sound setup allows.
    ASSERT_TRUE(music_render_modules(library, module, 62, 64, &r, &error)) << error;
    int clipped = 0, quiet = 0, longest_quiet = 0;
    for (size_t i = 0; i < r.samples.size(); i++) {
      uint8_t s = r.samples[i];
      clipped += s == 0 || s == 255;
      quiet = std::abs(s - 127) <= 1 ? quiet + 1 : 0;
      if (i > 44100) longest_quiet = std::max(longest_quiet, quiet);
    }
    EXPECT_LE(clipped, 441) << "more than 10 ms of clipping";
    EXPECT_LE(longest_quiet, 44100) << "a silence of more than a second";
    if (path.stem() == "TQ_DEATH") {
      EXPECT_GT(r.loop_seconds, 20) << "the lament goes round, after a while";
    } else {
      EXPECT_LT(r.loop_seconds, 0) << "it repeats after " << r.loop_seconds << " s";
    }
  }
}

}  // namespace
