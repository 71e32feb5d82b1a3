// The music of the data build: the library always, a module for every song of the folder
// given, a clear stop at a broken song; and render-music's way from tq.rhf to the mixer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../../tools/music/render.h"
#include "art.h"
#include "nrm_reader.h"
#include "support/dirs.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

const char* const good_song =
    "song TQ_GOOD\ntempo 125\nspeed 6\nuse kick\ntrack t kick\n  C4 . . .\n"
    "pattern p\n  0 t\norder p\n";

class MusicData : public testing::Test {
 protected:
  void SetUp() override {
    // One folder per test and process: ctest runs tests side by side.
    dir_ = test_files::temp_folder("music_data_");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Writes TEXT byte for byte into the test's folder; a file that will not open fails the helper.
  void write(const std::string& name, const std::string& text) {
    FILE* f = fopen((dir_ / name).string().c_str(), "wb");
    ASSERT_TRUE(f);
    fputs(text.c_str(), f);
    fclose(f);
  }
  fs::path dir_;
};

TEST_F(MusicData, WithoutAFolderOnlyTheLibrary) {
  // With no music_dir set, art_music produces the instrument library as its only entry.
  DataSet set;
  ASSERT_TRUE(art_music(set)) << set.error;
  ASSERT_EQ(set.entries.size(), 1u);
  EXPECT_EQ(set.entries[0].name, "TQ_NOISE.NRM");
  EXPECT_TRUE(nrm_test::read_module(set.entries[0].data).ok);
}

TEST_F(MusicData, EverySongOfTheFolderBecomesAModule) {
  // NOTES.md is skipped, so only the .txt song becomes a module, placed after the library and
  // named after its file with .NRM; its chunks are tempo, speed, one F record for kick, order and
  // pattern.
  write("TQ_GOOD.txt", good_song);
  write("NOTES.md", "not a song");
  DataSet set;
  set.music_dir = dir_.string();
  ASSERT_TRUE(art_music(set)) << set.error;
  ASSERT_EQ(set.entries.size(), 2u);
  EXPECT_EQ(set.entries[1].name, "TQ_GOOD.NRM");
  nrm_test::Module mod = nrm_test::read_module(set.entries[1].data);
  EXPECT_TRUE(mod.ok);
  EXPECT_EQ(mod.kinds, "BSFOP");
}

TEST_F(MusicData, ABrokenSongStopsTheBuildWithItsLine) {
  write("TQ_GOOD.txt", good_song);
  write("TQ_BAD.txt", "song TQ_BAD\ntempo 125\nspeed 6\nuse kazoo\n");
  DataSet set;
  set.music_dir = dir_.string();
  EXPECT_FALSE(art_music(set));
  // The use kazoo line is the fourth of TQ_BAD.txt, hence :4 in the message.
  EXPECT_NE(set.error.find("TQ_BAD.txt:4: unknown instrument 'kazoo'"), std::string::npos)
      << set.error;
  set.music_dir = (dir_ / "nowhere").string();
  // The old message is cleared so the next search can only match the new error about the missing
  // folder.
  set.error.clear();
  EXPECT_FALSE(art_music(set));
  EXPECT_NE(set.error.find("nowhere"), std::string::npos) << set.error;
}

TEST(MusicRenderFromArchive, PlaysASongOfTqRhf) {
  MusicRender r;
  std::string error;
  ASSERT_TRUE(music_render(test_dirs::build("tq.rhf"), "TQ_THEME", 3.0, 64, &r, &error)) << error;
  // Three seconds at 44100 samples a second is 132300 samples.
  ASSERT_EQ(r.samples.size(), 3u * 44100);
  int loud = 0;
  // Past the first second, a sample counts as loud when it lies more than 8 from the centre value
  // 127; more than 4410 of them must be.
  for (size_t i = 44100; i < r.samples.size(); i++) loud += std::abs(r.samples[i] - 127) > 8;
  EXPECT_GT(loud, 44100 / 10) << "the song is heard";
  EXPECT_FALSE(music_render(test_dirs::build("tq.rhf"), "TQ_NOTHING", 1.0, 64, &r, &error));
  EXPECT_NE(error.find("TQ_NOTHING.NRM is not in the archive"), std::string::npos) << error;
  EXPECT_FALSE(music_render(test_dirs::build("no.rhf"), "TQ_THEME", 1.0, 64, &r, &error));
  EXPECT_NE(error.find("not a readable archive"), std::string::npos) << error;
}

}  // namespace
