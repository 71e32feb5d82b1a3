// Songs by name from the archive: a song replaces what plays; one that is missing or
// broken leaves the music silent (the effects play on) until the next song.
#include "sound/music.h"

#include <gtest/gtest.h>

#include <vector>

#include "archive/rhf.h"
#include "module_writer.h"
#include "sound/mixer.h"
#include "sound/player.h"
#include "sound/sfx.h"
#include "sound_archive.h"
#include "sound_fixture.h"

namespace {

using namespace sound_test;

// Loads an archive of three songs: a playable one, one that fails on an unknown 'X' chunk, and one
// cut 40 bytes short (its end word, its speed chunk and 36 bytes of pattern data), so its pattern
// runs past the image's end.
class MusicTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    PatternWriter rows;
    // One note on every even row, the voice cycling through 0..13 (row 16 goes to voice 2), so
    // music voices keep being started while the song plays.
    for (int r = 0; r < 64; r += 2) rows.at(r, {.voice = r % 14, .note = 0x40, .inst = 1});
    InstrumentRecord r;
    r.length = 500;
    r.loop_start = 100;
    r.loop_end = 500;
    std::vector<uint8_t> sample(500);
    for (int i = 0; i < 500; i++) sample[i] = static_cast<uint8_t>(i * 5);
    ModuleWriter song;
    // The order list names pattern 0 twice, and the speed chunk follows the pattern.
    song.instrument(0, r, sample).order({0, 0}).pattern(0, rows.bytes()).speed(2).end();
    ModuleWriter broken;
    broken.order({0}).pattern(0, rows.bytes()).chunk('X', 0).end();
    ASSERT_TRUE(load_archive({{"SONG.NRM", song.b},
                              {"BROKEN.NRM", broken.b},
                              {"CUT.NRM", Bytes(song.b.begin(), song.b.end() - 40)}}));
  }
  void TearDown() override {
    SoundTest::TearDown();
    rhf_reset();
  }
  // True if any music voice had sample data after any of the mixed blocks; voices from
  // music_voice_count up are not looked at, so an effect voice does not count as music.
  static bool music_sounds(int blocks) {
    bool loud = false;
    for (int b = 0; b < blocks; b++) {
      mix_block();
      for (int v = 0; v < music_voice_count; v++) loud |= mix.snd_channel[v].data != nullptr;
    }
    return loud;
  }
};

TEST_F(MusicTest, ASongStartsFromItsFirstOrderPosition) {
  music_play("SONG");
  EXPECT_EQ(player.speed, 2);
  EXPECT_EQ(player.order_list[0], 0);
  // Entries past the two the song gives stay at the 0xFF filler.
  EXPECT_EQ(player.order_list[2], 0xFF);
  EXPECT_NE(player.pattern_cursor, nullptr);
  EXPECT_TRUE(music_sounds(10));
}

TEST_F(MusicTest, AMissingOrBrokenSongSilencesTheMusicButNotTheEffects) {
  std::vector<uint8_t> effect(30000, 255);
  // A null name is tried along with a missing song and the two broken ones.
  for (const char* name : {"NOPE", "BROKEN", "CUT", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(name ? name : "no name");
    music_play("SONG");
    ASSERT_TRUE(music_sounds(10));
    sfx_play(effect.data(), 15, 30000);
    music_play(name);
    EXPECT_EQ(player.pattern_cursor, nullptr);
    for (int i = 0; i < order_list_size; i++) ASSERT_EQ(player.order_list[i], 0xFF);
    EXPECT_FALSE(music_sounds(40)) << "silent until the next song";
    EXPECT_EQ(mix.snd_channel[15].data, effect.data());
    // 40 blocks advance the effect by 40 * 512 = 20480 of its 30000 bytes, so it is still running:
    // the song change neither stopped nor restarted it.
    EXPECT_EQ(mix.snd_channel[15].pos, 40u * 512) << "the effect played on";
  }
  music_play("SONG");
  EXPECT_TRUE(music_sounds(10));
}

}  // namespace
