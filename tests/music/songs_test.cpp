// Every song of assets/music: it compiles, it is in the game's archive, and played through
// the game's own mixer it keeps its headroom, never falls silent for long and runs a
// minute before it repeats (the game-over lament may be shorter, but must go round).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../../tools/music/library.h"
#include "../../tools/music/render.h"
#include "../../tools/music/song.h"
#include "archive/rhf.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> song_files() {
  std::vector<fs::path> songs;
  for (const fs::directory_entry& e : fs::directory_iterator(TQ_SOURCE_DIR "/assets/music"))
    if (e.path().extension() == ".txt") songs.push_back(e.path());
  std::sort(songs.begin(), songs.end());
  return songs;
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

TEST(Songs, TheArchiveHoldsTheLibraryAndEverySong) {
  rhf_reset();
  ASSERT_GT(rhf_open(TQ_BINARY_DIR "/tq.rhf"), 0);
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
