// The module player: loading NRM images (and refusing or skipping what does not fit), the
// song's clock, the rows and their commands, the tick updates.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "module_writer.h"
#include "sound/mixer.h"
#include "sound/player.h"
#include "sound_fixture.h"

namespace {

using namespace sound_test;

constexpr uint16_t c4_period = 1712;  // note 0x40
// Divided by a period, this gives a voice's step: 8363 * 54784 / 5512 = 83120, and 83120 / 1712 =
// 48 for C4.
constexpr uint32_t c4_factor = 8363u * 54784u / 5512u;

// Byte i holds i modulo 256.
Bytes ramp(uint32_t n) {
  Bytes b(n);
  for (uint32_t i = 0; i < n; i++) b[i] = static_cast<uint8_t>(i);
  return b;
}

class PlayerTest : public SoundTest {
 protected:
  // The images stay alive for the whole test: the player reads them in place.
  bool load(const Bytes& image) {
    // A list, not a vector: adding an image never moves the earlier ones, whose bytes the player
    // may still point into.
    images_.push_back(image);
    return mod_load(images_.back().data(), static_cast<uint32_t>(images_.back().size()));
  }
  const uint8_t* image() const { return images_.back().data(); }

  // Slot 0: a 1000-byte ramp at C4 rate 8363, volume 50; then the given patterns, played
  // in the order given (or in their own order).
  static ModuleWriter song(const std::vector<Bytes>& patterns, std::vector<uint8_t> order = {}) {
    ModuleWriter m;
    InstrumentRecord r;
    r.length = 1000;
    r.volume = 50;
    m.instrument(0, r, ramp(1000));
    if (order.empty())
      for (size_t i = 0; i < patterns.size(); i++) order.push_back(static_cast<uint8_t>(i));
    // Without a given order, pattern i is played at position i.
    m.order(Bytes(order.begin(), order.end()), static_cast<uint8_t>(order.size()));
    for (size_t i = 0; i < patterns.size(); i++) m.pattern(static_cast<uint8_t>(i), patterns[i]);
    return m;  // more chunks may follow; the caller writes the end word
  }
  // Loads and starts a song whose first pattern is `rows`; nothing of it is read yet.
  void start(const PatternWriter& rows, std::vector<Bytes> more = {}) {
    // The given rows become pattern 0, the extra patterns 1 and up.
    more.insert(more.begin(), rows.bytes());
    ASSERT_TRUE(load(song(more).end().b));
    mod_start();
  }

  std::list<Bytes> images_;
};

// A module that is only magic and end word clears the order list and the pattern table but leaves
// the instruments of the earlier module untouched.
TEST_F(PlayerTest, MagicAndEndWordLoadAndLeaveTheInstrumentsAsTheyWere) {
  ASSERT_TRUE(load(song({PatternWriter().bytes()}).end().b));
  const Instrument before = player.instruments[0];
  ASSERT_TRUE(load(ModuleWriter().end().b));
  EXPECT_EQ(player.instruments[0].data, before.data);
  EXPECT_EQ(player.instruments[0].length, 1000u);
  for (int i = 0; i < order_list_size; i++) ASSERT_EQ(player.order_list[i], 0xFF) << i;
  for (int i = 0; i < pattern_count; i++) ASSERT_EQ(player.pattern_table[i].data, nullptr) << i;
}

TEST_F(PlayerTest, ModulesThatDoNotHoldTogetherAreRefused) {
  // Magic followed by the given bytes, with no end word.
  auto with = [](Bytes tail) { return ModuleWriter().raw(tail).b; };
  InstrumentRecord long_sample;
  // The record claims 100 sample bytes but only 50 follow it.
  long_sample.length = 100;
  struct Case {
    std::string what;
    Bytes image;
  };
  const std::vector<Case> cases = {
      {"three bytes", Bytes{'N', 'R', 'M'}},
      {"wrong magic", Bytes{'N', 'R', 'X', 0, 0, 0}},
      {"no end word", ModuleWriter().tempo(100).b},
      {"half a chunk header", with({'B'})},
      {"unknown chunk kind", ModuleWriter().chunk('X', 1).end().b},
      {"instrument record cut", with({'I', 0, 1, 2, 3})},
      {"sample past the end", ModuleWriter().instrument(0, long_sample, Bytes(50, 128)).b},
      {"order list past the end", with({'O', 10, 0, 1, 2})},
      {"pattern length word cut", with({'P', 0, 10})},
      {"pattern past the end", ModuleWriter().pattern_sized(0, 100, Bytes(10, 0)).b},
  };
  for (const Case& c : cases) EXPECT_FALSE(load(c.image)) << c.what;
  EXPECT_FALSE(mod_load(nullptr, 100)) << "no image";
  // Slot 0 keeps length 0 here because the refused instrument was not stored.
  EXPECT_EQ(player.instruments[0].length, 0u) << "the cut sample was not taken";
}

TEST_F(PlayerTest, ARefusedModuleKeepsWhatWasReadBeforeTheFault) {
  // Tempo and order list are read before the unknown chunk fails the load, and they stay set.
  EXPECT_FALSE(load(ModuleWriter().tempo(99).order({3, 4}).chunk('X', 0).end().b));
  EXPECT_EQ(player.tempo, 99);
  EXPECT_EQ(player.order_list[1], 4);
}

TEST_F(PlayerTest, LoadingHoldsTheMusicVolumeOnlyWhileParsing) {
  mix_set_music_volume(40);
  EXPECT_TRUE(load(ModuleWriter().end().b));
  EXPECT_EQ(mix.music_volume, 40);
  // Fails twice over: an unknown chunk and no end word; the volume is put back even so.
  EXPECT_FALSE(load(ModuleWriter().chunk('X', 0).b));
  EXPECT_EQ(mix.music_volume, 40);
}

// Slots, patterns and order entries that do not exist are skipped; the chunks after them
// are still read.
TEST_F(PlayerTest, OutOfRangeChunksAreSkipped) {
  InstrumentRecord r;
  r.length = 4;
  Bytes long_order(200);
  for (int i = 0; i < 200; i++) long_order[i] = static_cast<uint8_t>(i % 7);
  ModuleWriter m;
  // Slot 64, slot 200 and pattern 128 are all out of range, yet each is read over so the chunks
  // after them still count.
  m.instrument(64, r, Bytes(4, 200)).redefine(200, r).pattern(128, Bytes(64, 0));
  m.order(long_order, 200).tempo(77).end();
  ASSERT_TRUE(load(m.b));
  EXPECT_EQ(player.tempo, 77);
  for (const Instrument& in : player.instruments) ASSERT_EQ(in.length, 0u);
  for (const Pattern& p : player.pattern_table) ASSERT_EQ(p.data, nullptr);
  // Only the first order_list_size of the 200 entries are kept, each i % 7.
  for (int i = 0; i < order_list_size; i++) ASSERT_EQ(player.order_list[i], i % 7) << i;
}

TEST_F(PlayerTest, RedefiningASlotKeepsItsSampleData) {
  InstrumentRecord r;
  r.length = 5000;
  r.volume = 99;  // above 64: taken as 64
  // 'F' chunks carry a record and no sample, so an empty slot stays without data.
  ASSERT_TRUE(load(ModuleWriter().redefine(7, r).redefine(7, r).end().b));
  EXPECT_EQ(player.instruments[7].data, nullptr) << "two F chunks on an empty slot";
  EXPECT_EQ(player.instruments[7].length, 5000u);
  EXPECT_EQ(player.instruments[7].volume, 64);

  ASSERT_TRUE(load(song({PatternWriter().bytes()}).end().b));
  const uint8_t* sample = player.instruments[0].data;
  // The sample sits in the image right after the magic, the 'I' chunk header and the record: it is
  // not copied.
  EXPECT_EQ(sample, image() + 4 + 2 + instrument_record_size);
  // Redefining slot 0 changes its record but keeps the pointer to its sample.
  ASSERT_TRUE(load(ModuleWriter().redefine(0, r).end().b));
  EXPECT_EQ(player.instruments[0].data, sample);

  // A voice never plays more than the slot's real data, nor anything of an empty slot.
  PatternWriter rows;
  // Instrument numbers are slot + 1: inst 1 is slot 0, inst 8 is slot 7, which has a length of
  // 5000 but no data.
  rows.at(0, {.voice = 0, .note = 0x40, .inst = 1}).at(0, {.voice = 1, .note = 0x40, .inst = 8});
  ASSERT_TRUE(load(ModuleWriter().order({0}).pattern(0, rows.bytes()).end().b));
  mod_start();
  mod_next_row();
  // 1000, the sample bytes slot 0 really has, not the 5000 of the redefined record.
  EXPECT_EQ(mix.snd_channel[0].length, 1000u);
  EXPECT_EQ(mix.snd_channel[1].data, nullptr);
  EXPECT_EQ(mix.snd_channel[1].length, 0u);
  // Mixes a few blocks with both voices as set above.
  for (int b = 0; b < 20; b++) mix_block();
}

TEST_F(PlayerTest, InstrumentLoopsAreCutToTheSample) {
  struct Case {
    uint32_t loop_start, loop_end, want_len;
  };
  // Loop 10..60 gives 50; 50..300 has its end cut to the sample's 100, giving 50; an end before
  // the start (80..20) and a start past the sample (200..400) give no loop.
  for (Case c : {Case{10, 60, 50}, Case{50, 300, 50}, Case{80, 20, 0}, Case{200, 400, 0}}) {
    InstrumentRecord r;
    r.length = 100;
    r.loop_start = c.loop_start;
    r.loop_end = c.loop_end;
    PatternWriter rows;
    rows.at(0, {.voice = 0, .note = 0x40, .inst = 1});
    ASSERT_TRUE(load(ModuleWriter()
                         .instrument(0, r, Bytes(100, 140))
                         .order({0})
                         .pattern(0, rows.bytes())
                         .end()
                         .b));
    mod_start();
    mod_next_row();
    EXPECT_EQ(mix.snd_channel[0].loop_len, c.want_len) << c.loop_start << ".." << c.loop_end;
    for (int b = 0; b < 4; b++) mix_block();
  }
}

TEST_F(PlayerTest, SongStartClearsEveryVoiceAndComputesTheRateFactors) {
  ASSERT_TRUE(load(song({PatternWriter().bytes()}).end().b));
  // A rate on a slot with length 0 still gives factor 0.
  player.instruments[5].c4_rate = 22050;  // no length: no factor
  // Voices given stale state, to see that starting the song clears it.
  mix.snd_channel[15].data = image();
  mix.snd_channel[15].length = 3;
  mix.snd_channel[3].volume = 20;
  mod_start();
  EXPECT_EQ(mix.snd_channel[15].data, nullptr);
  EXPECT_EQ(mix.snd_channel[3].volume, 0);
  EXPECT_EQ(player.freq_factor[0], c4_factor);
  EXPECT_EQ(player.freq_factor[5], 0u);
  EXPECT_EQ(player.row_index, 0);
  EXPECT_EQ(player.order_pos, 0);
}

// Tempos 125 and 132 give 882 and 848 at song start, while command 1 with 132 gives 832: the two
// paths do not compute the same value.
TEST_F(PlayerTest, TempoFormulas) {
  ASSERT_TRUE(load(ModuleWriter().tempo(125).end().b));
  mod_start();
  EXPECT_EQ(player.samples_per_tick, 882) << "tempo 125 at song start";
  ASSERT_TRUE(load(ModuleWriter().tempo(132).end().b));
  mod_start();
  EXPECT_EQ(player.samples_per_tick, 848) << "tempo 132 at song start";
  for (uint8_t t : {0, 1, 2}) {
    ASSERT_TRUE(load(ModuleWriter().tempo(t).end().b));
    mod_start();  // no division by zero
    // Tempos 0, 1 and 2 all give 44100 samples per tick.
    EXPECT_EQ(player.samples_per_tick, 44100) << "tempo " << int(t);
  }
  struct Case {
    uint8_t param, speed, tempo;
    uint16_t samples;
  };
  // A parameter below 48 sets the speed (47), one of 48 or more sets the tempo (48 gives 2321
  // samples), and 0 changes neither (6 and 125 stay).
  for (Case c : {Case{132, 6, 132, 832}, Case{47, 47, 125, 882}, Case{48, 6, 48, 2321},
                 Case{0, 6, 125, 882}}) {
    PatternWriter rows;
    rows.at(0, {.voice = 0, .command = 1, .param = c.param});
    // Speed 6 and tempo 125 are set so a parameter that changes nothing shows them unchanged.
    ASSERT_TRUE(load(song({rows.bytes()}).speed(6).tempo(125).end().b));
    mod_start();
    mod_next_row();
    SCOPED_TRACE("command 1 with " + std::to_string(c.param));
    EXPECT_EQ(player.speed, c.speed);
    EXPECT_EQ(player.tempo, c.tempo);
    EXPECT_EQ(player.samples_per_tick, c.samples);
    if (c.param == 47) {
      // The new speed already counts for the row that set it.
      EXPECT_EQ(player.tick_counter, 47) << "this row lasts 47 ticks";
    }
  }
}

TEST_F(PlayerTest, PositionJumpGoesOnePastItsParameter) {
  struct Case {
    uint8_t param, want_pos;
  };
  // Jumps past the order list (and past its end marker) start the song again.
  for (Case c : {Case{3, 4}, Case{0, 1}, Case{5, 0}, Case{127, 0}, Case{200, 0}}) {
    // The jump is on row 1, so the row 0 it may lead back to does not jump again.
    PatternWriter first;
    // The jump and a volume on voice 1 share row 1.
    first.at(1, {.voice = 0, .command = 2, .param = c.param}).at(1, {.voice = 1, .volume = 33});
    std::vector<Bytes> patterns{first.bytes()};
    // Six patterns at positions 0..5: jump 3 goes to 4, and jump 5 reaches position 6, the end
    // marker, so play starts again at 0.
    for (int i = 1; i < 6; i++) patterns.push_back(PatternWriter().bytes());
    ASSERT_TRUE(load(song(patterns).end().b));
    mod_start();
    // First call reads row 0, second reads row 1 with the jump, third reads the first row at the
    // new position, leaving row_index at 1.
    mod_next_row();
    mod_next_row();
    EXPECT_EQ(mix.snd_channel[1].volume, 33) << "the rest of the row is still read";
    mod_next_row();
    EXPECT_EQ(player.order_pos, c.want_pos) << "jump " << int(c.param);
    EXPECT_EQ(player.row_index, 1);
  }
}

TEST_F(PlayerTest, PatternBreakEndsTheRowAndGoesToTheNextPosition) {
  PatternWriter first;
  // Unlike the jump, the break stops the row at once, so the voice 1 entry written after it is
  // never read.
  first.at(0, {.voice = 0, .command = 3}).at(0, {.voice = 1, .volume = 33});
  start(first, {PatternWriter().bytes(), PatternWriter().bytes()});
  mod_next_row();
  EXPECT_EQ(mix.snd_channel[1].volume, 0) << "entries after the break are skipped";
  mod_next_row();
  EXPECT_EQ(player.order_pos, 1);
  EXPECT_EQ(player.row_index, 1);
}

TEST_F(PlayerTest, VolumeSlideForms) {
  struct Case {
    uint8_t param, start, at_row, tick1, tick2;
  };
  // 0x0F takes 15 each tick (40, 25, 10), 0xF0 adds 15; with both nibbles set, 0x2F adds 2 already
  // on the row and again each tick, 0xF3 takes 3; the volume stops at 0 and at 63 (50 + 15 gives
  // 63, not 64).
  const Case cases[] = {
      {0x0F, 40, 40, 25, 10}, {0xF0, 10, 10, 25, 40}, {0x2F, 10, 12, 14, 16},
      {0xF3, 40, 37, 34, 31}, {0x0F, 20, 20, 5, 0},   {0xF0, 50, 50, 63, 63},
      {0x00, 10, 10, 15, 20},  // keeps the slide it had (+5 here)
  };
  for (const Case& c : cases) {
    PatternWriter rows;
    rows.at(0, {.voice = 2, .command = 4, .param = c.param});
    start(rows);
    SndChannel& v = mix.snd_channel[2];
    v.volume = c.start;
    // A slide of +5 set beforehand, which only the 0x00 case keeps.
    v.vol_slide = 5;
    mod_next_row();
    SCOPED_TRACE("slide " + std::to_string(c.param));
    EXPECT_EQ(v.volume, c.at_row);
    // One tick update for voice 2.
    mod_tick(2);
    EXPECT_EQ(v.volume, c.tick1);
    mod_tick(2);
    EXPECT_EQ(v.volume, c.tick2);
  }
}

// Even with nothing to add, a full volume under a slide is brought down to the top of the slide's
// range, 63.
TEST_F(PlayerTest, FullVolumeWithAZeroSlideDropsTo63) {
  SndChannel& v = mix.snd_channel[0];
  v.volume = 64;
  v.fx_flags = fx_vol_slide;
  v.vol_slide = 0;
  mod_tick(0);
  EXPECT_EQ(v.volume, 63);
}

TEST_F(PlayerTest, NotesAndInstruments) {
  PatternWriter rows;
  // The high nibble is the octave and the low nibble the semitone 0..11: 0x40 is C of octave 4.
  rows.at(0, {.voice = 0, .note = 0x40, .inst = 1})
      .at(1, {.voice = 0, .note = 0x4B})          // pitch only
      .at(2, {.voice = 0, .note = 0x4C})          // semitone 12: no such note
      .at(3, {.voice = 0, .note = 0x90})          // not a note
      .at(4, {.voice = 0, .note = 0, .inst = 1})  // restart at the pitch it has
      .at(5, {.voice = 0, .note = 0xFE});         // cut
  start(rows);
  SndChannel& v = mix.snd_channel[0];
  mod_next_row();
  EXPECT_EQ(v.period, c4_period);
  // 83120 / 1712 = 48.
  EXPECT_EQ(v.step, c4_factor / c4_period);
  EXPECT_EQ(v.volume, 50);
  EXPECT_EQ(v.data, player.instruments[0].data);
  // 8363 * 256 / 7876 = 271.
  EXPECT_EQ(v.slide_scale, 8363 * 256 / 7876);
  v.pos = 300;
  mod_next_row();
  EXPECT_EQ(v.period, 906) << "B of octave 4: 14496 >> 4";
  EXPECT_EQ(v.pos, 300u) << "a note without an instrument does not restart";
  // Semitone 12 and 0x90 are ignored, so the pitch stays at 906.
  mod_next_row();
  EXPECT_EQ(v.period, 906);
  mod_next_row();
  EXPECT_EQ(v.period, 906);
  mod_next_row();
  EXPECT_EQ(v.pos, 0u);
  EXPECT_EQ(v.period, 906);
  // 83120 / 906 = 91.
  EXPECT_EQ(v.step, c4_factor / 906);
  mod_next_row();
  // Note 0xFE cuts the voice by setting its volume to 0.
  EXPECT_EQ(v.volume, 0);
}

TEST_F(PlayerTest, BadPatternEntriesAreSkipped) {
  PatternWriter rows;
  rows.at(0, {.voice = 20, .volume = 10})                 // no voice 20
      .at(0, {.voice = 1, .volume = 20})                  // still read
      .at(0, {.voice = 2, .note = 0x40, .inst = 65})      // no slot 64
      .at(0, {.voice = 3, .volume = 65})                  // above 64
      .at(0, {.voice = 4, .volume = 64})                  //
      .at(0, {.voice = 5, .command = 16, .param = 0x20})  // no command 16
      .at(0, {.voice = 6, .note = 0x40, .inst = 1, .volume = 0});
  start(rows);
  mod_next_row();
  EXPECT_EQ(mix.snd_channel[1].volume, 20);
  EXPECT_EQ(mix.snd_channel[2].data, nullptr);
  EXPECT_EQ(mix.snd_channel[2].period, c4_period) << "the note itself still sounds";
  // A volume of 65 is ignored rather than clamped, so the voice stays at 0.
  EXPECT_EQ(mix.snd_channel[3].volume, 0);
  EXPECT_EQ(mix.snd_channel[4].volume, 64);
  EXPECT_EQ(mix.snd_channel[5].fx_flags, 0);
  EXPECT_EQ(mix.snd_channel[6].volume, 0);
  // The entry's volume 0 replaces the instrument's 50 while its sample is still taken.
  EXPECT_NE(mix.snd_channel[6].data, nullptr);
}

// A pattern whose data ends before its 64 rows (even inside an entry) plays empty rows
// from there and never reads the bytes after it.
TEST_F(PlayerTest, APatternNeverReadsPastItsLength) {
  // Voice 1 volume 20 then row end, voice 2 volume 30 then row end, then a voice 3 entry
  // announcing note and volume of which only the note byte is present.
  const Bytes data = {0x40 | 1, 20, 0, 0x40 | 2, 30, 0, 0x60 | 3, 0x40};
  const Bytes after = {0x41, 0, 0x40 | 4, 44, 0};  // would set voice 1 and voice 4
  ModuleWriter m;
  m.order({0}).pattern_sized(0, static_cast<uint16_t>(data.size()), data).raw(after);
  Bytes image = m.b;
  // The bytes after the pattern are not a chunk: load only up to them, as if they were
  // the module's neighbours in memory.
  images_.push_back(image);
  // The bytes after the pattern fail the load, but pattern 0, read before them, stays registered.
  ASSERT_FALSE(mod_load(images_.back().data(), static_cast<uint32_t>(images_.back().size())));
  ASSERT_NE(player.pattern_table[0].data, nullptr);
  mod_start();
  // 70 rows is more than one pass of 64, so the cursor runs past the data's end and on into the
  // next pass.
  for (int r = 0; r < 70; r++) {
    mod_next_row();
    ASSERT_LE(player.pattern_cursor, player.pattern_end);
  }
  EXPECT_EQ(mix.snd_channel[1].volume, 20);
  EXPECT_EQ(mix.snd_channel[2].volume, 30);
  EXPECT_EQ(mix.snd_channel[3].period, 0) << "the entry cut short is not played";
  EXPECT_EQ(mix.snd_channel[4].volume, 0) << "nothing after the pattern is read";
}

TEST_F(PlayerTest, ToneportamentoRemembersItsSpeed) {
  PatternWriter rows;
  // Note 0x30 is C of octave 3, period 2 * 1712 = 3424, the target of the slide.
  rows.at(0, {.voice = 0, .note = 0x40, .inst = 1})
      .at(1, {.voice = 0, .note = 0x30, .inst = 1, .command = 7, .param = 16})
      .at(2, {.voice = 0, .command = 7, .param = 0});
  start(rows);
  SndChannel& v = mix.snd_channel[0];
  mod_next_row();
  v.pos = 77;
  mod_next_row();
  EXPECT_EQ(v.period, c4_period) << "the note only becomes the target";
  EXPECT_EQ(v.porta_target, 2 * c4_period);
  EXPECT_EQ(v.pos, 77u) << "the sample is not restarted";
  // (271 * 16) >> 6 = 67, so one tick moves 1712 to 1779.
  const uint16_t speed = static_cast<uint16_t>((v.slide_scale * 16) >> 6);
  EXPECT_EQ(v.porta_speed, speed);
  mod_tick(0);
  EXPECT_EQ(v.period, c4_period + speed);
  mod_next_row();
  EXPECT_EQ(v.porta_speed, speed) << "parameter 0 keeps the speed";
  // 3424 - 1712 = 1712 needs 26 ticks of 67; 100 ticks would go far past the target without the
  // stop.
  for (int t = 0; t < 100; t++) mod_tick(0);
  EXPECT_EQ(v.period, 2 * c4_period) << "never past the target";
  // 83120 / 3424 = 24.
  EXPECT_EQ(v.step, c4_factor / (2 * c4_period));
}

// Slides keep their way whatever their amount, and stop at the ends: the top at the note
// table's highest note (B of octave 8), never wrapping round into a rumble.
TEST_F(PlayerTest, PortamentoUpAndDownStayInTheirRange) {
  struct Case {
    uint8_t command, param;
    uint16_t from, one_tick;
  };
  // The slide amount is slide_scale * param >> 6: 271 * 10 >> 6 = 42, and 271 * 40 >> 6 = 169.
  const auto amount = [](int param) { return uint16_t((8363 * 256 / 7876 * param) >> 6); };
  ASSERT_GT(amount(40), 127) << "the case of an amount over a signed byte";
  // Up from 27380 is clamped to period_max; down from 60 (60 - 42 = 18) and from 100 (100 - 169 is
  // below zero) stop at period_min, while 350 - 42 = 308 is kept.
  for (Case c :
       {Case{5, 10, c4_period, uint16_t(c4_period + amount(10))}, Case{5, 10, 27380, period_max},
        Case{5, 40, c4_period, uint16_t(c4_period + amount(40))},
        Case{6, 10, c4_period, uint16_t(c4_period - amount(10))},
        Case{6, 10, 350, uint16_t(350 - amount(10))}, Case{6, 10, 60, period_min},
        Case{6, 40, c4_period, uint16_t(c4_period - amount(40))}, Case{6, 40, 100, period_min}}) {
    PatternWriter rows;
    rows.at(0, {.voice = 0, .note = 0x40, .inst = 1, .command = c.command, .param = c.param});
    start(rows);
    mod_next_row();
    SndChannel& v = mix.snd_channel[0];
    v.period = c.from;
    mod_tick(0);
    EXPECT_EQ(v.period, c.one_tick)
        << "command " << int(c.command) << " parameter " << int(c.param) << " from " << c.from;
    EXPECT_EQ(v.step, c4_factor / c.one_tick);
  }
  // The floor is the table's B entry shifted down for octave 8.
  EXPECT_EQ(period_min, period_table[11] >> 8);
}

// Slides before any note: a period of 0 gives no pitch instead of a division by zero.
TEST_F(PlayerTest, NoNoteYetMeansNoPitch) {
  PatternWriter rows;
  // Portamento up with parameter 0, tone portamento with no target, and vibrato, all on voices
  // that never had a note.
  rows.at(0, {.voice = 0, .command = 5, .param = 0})
      .at(0, {.voice = 1, .command = 7, .param = 4})
      .at(0, {.voice = 2, .command = 8, .param = 0x11});
  start(rows);
  mod_next_row();
  for (int t = 0; t < 3; t++)
    for (int v = 0; v < 3; v++) mod_tick(v);
  EXPECT_EQ(mix.snd_channel[0].step, 0);
  EXPECT_EQ(mix.snd_channel[1].step, 0);
  // Mixes a few blocks with these voices.
  for (int b = 0; b < 3; b++) mix_block();
}

TEST_F(PlayerTest, VibratoDipsBelowOnlyWhenItsPositionPasses31) {
  PatternWriter rows;
  rows.at(0, {.voice = 0, .note = 0x40, .inst = 1, .command = 8, .param = 0xCF});
  start(rows);
  mod_next_row();
  SndChannel& v = mix.snd_channel[0];
  // Parameter 0xCF: the high nibble is the speed, the low nibble the depth.
  EXPECT_EQ(v.vib_speed, 12);
  EXPECT_EQ(v.vib_depth, 15);
  // slide_scale 271 >> 6 = 4: d = (sine * 15 >> 7) * 4.
  const int want_offset[] = {108, 84, -44, 116};
  // The position moves by 12 each tick: 12, 24, then 36 passes 31 and comes back as 5, the only
  // tick whose offset is below the note (-44), then 17.
  const int want_pos[] = {12, 24, 5, 17};
  for (int t = 0; t < 4; t++) {
    mod_tick(0);
    // Only vib_period bends; the base period stays, and the step follows vib_period.
    EXPECT_EQ(v.vib_period, c4_period + want_offset[t]) << "tick " << t + 1;
    EXPECT_EQ(v.vib_pos, want_pos[t]) << "tick " << t + 1;
    EXPECT_EQ(v.period, c4_period);
    EXPECT_EQ(v.step, c4_factor / (c4_period + want_offset[t]));
  }
}

// A vibrato on a note above the old floor of 344 (C of octave 7, period 214) bends around
// that note instead of dropping to 344, an octave and more below it.
TEST_F(PlayerTest, VibratoOnAHighNoteStaysAroundIt) {
  PatternWriter rows;
  rows.at(0, {.voice = 0, .note = 0x70, .inst = 1, .command = 8, .param = 0xCF});
  start(rows);
  mod_next_row();
  SndChannel& v = mix.snd_channel[0];
  // 0x70 is C of octave 7: the C entry shifted down by 7, 214 per the comment above.
  const uint16_t note = period_table[0] >> 7;
  ASSERT_EQ(v.period, note);
  // The same offsets as on C of octave 4, added to the high note.
  const int want_offset[] = {108, 84, -44, 116};
  for (int t = 0; t < 4; t++) {
    mod_tick(0);
    EXPECT_EQ(v.vib_period, note + want_offset[t]) << "tick " << t + 1;
  }
}

TEST_F(PlayerTest, SampleOffset) {
  PatternWriter rows;
  rows.at(0, {.voice = 0, .note = 0x40, .inst = 1, .command = 15, .param = 2});
  start(rows);
  mod_next_row();
  // Parameter 2 starts the sample 2 * 256 = 512 bytes in.
  EXPECT_EQ(mix.snd_channel[0].pos, 512u);
}

class OrderTest : public PlayerTest {
 protected:
  // Ends the current pattern and returns the order position the next row comes from.
  static int next_position() {
    // A row index at the pattern's end makes the next row come from the next order position; -1
    // means nothing is left to play.
    player.row_index = pattern_rows;
    mod_next_row();
    return player.pattern_cursor ? player.order_pos : -1;
  }
};

TEST_F(OrderTest, AFullOrderListEndsAfterItsLastEntry) {
  // 128 entries with no end marker: position 0 plays pattern 0, all others pattern 1.
  Bytes order(128, 1);
  order[0] = 0;
  ModuleWriter m;
  m.order(order, 128).pattern(0, PatternWriter().bytes()).pattern(1, PatternWriter().bytes());
  ASSERT_TRUE(load(m.end().b));
  mod_start();
  player.order_pos = 127;
  EXPECT_EQ(next_position(), 0);
}

TEST_F(OrderTest, EntriesNamingNoPatternAreSteppedOver) {
  ModuleWriter m;
  // From 0, entries 200 and 128 name no pattern, so play goes on at 3; then 253 is stepped over
  // and 0xFE ends the list, back to 0, so the final 1 is never reached.
  m.order({0, 200, 128, 1, 253, 0xFE, 1}).pattern(0, PatternWriter().bytes());
  m.pattern(1, PatternWriter().bytes());
  ASSERT_TRUE(load(m.end().b));
  mod_start();
  EXPECT_EQ(player.order_pos, 0);
  EXPECT_EQ(next_position(), 3);
  EXPECT_EQ(next_position(), 0) << "253 stepped over, then the end marker";
}

TEST_F(OrderTest, SongsWithNothingToPlayStaySilent) {
  const std::vector<Bytes> songs = {
      ModuleWriter().end().b,                    // no order list at all
      ModuleWriter().order({0xFE}).end().b,      // ends at once
      ModuleWriter().order({200, 201}).end().b,  // no pattern named
      ModuleWriter().order({5}).end().b,         // pattern 5 never given
      ModuleWriter().order({0}).pattern(1, Bytes(64, 0)).end().b,
  };
  for (size_t i = 0; i < songs.size(); i++) {
    ASSERT_TRUE(load(songs[i])) << i;
    mod_start();
    for (int b = 0; b < 60; b++) mix_block();
    EXPECT_EQ(player.pattern_cursor, nullptr) << i;
    // Every byte of the output block stays at 127, the level these tests read as no sound.
    for (int k = 0; k < 1024; k++) ASSERT_EQ(out_block[k], 127) << "song " << i;
  }
}

TEST_F(OrderTest, ASongPlaysThroughItsOrderAndWrapsToTheStart) {
  PatternWriter a, b;
  for (int r = 0; r < 64; r += 4) {
    // Notes 0x40 to 0x4B, spread over voices 0..13.
    a.at(r, {.voice = static_cast<int>(r / 4 % 14), .note = 0x40 + r % 12, .inst = 1});
    b.at(r, {.voice = 13, .note = 0x30, .inst = 1, .volume = 64});
  }
  // Speed 1 and tempo 255 make rows short enough for 80 blocks to go through both patterns and
  // back.
  ASSERT_TRUE(load(song({a.bytes(), b.bytes()}).speed(1).tempo(255).end().b));
  mod_start();
  std::vector<int> positions;
  bool sounded = false;
  for (int block = 0; block < 80; block++) {
    mix_block();
    // Records each change of order position, so the list reads 0, 1, 0 when the song wraps.
    if (positions.empty() || positions.back() != player.order_pos)
      positions.push_back(player.order_pos);
    for (int k = 0; k < 1024; k++) sounded |= out_block[k] != 127;
  }
  EXPECT_TRUE(sounded);
  ASSERT_GE(positions.size(), 3u);
  EXPECT_EQ(positions[0], 0);
  EXPECT_EQ(positions[1], 1);
  EXPECT_EQ(positions[2], 0) << "after the last entry the song starts again";
}

}  // namespace
