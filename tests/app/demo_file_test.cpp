// The demo file: written and read back whole, and every way a file can be wrong refused
// with a reason that names it.
#include "app/demo_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

DemoFile sample() {
  DemoFile d;
  d.game = "TORQUAN WORM DIMENSION V1.10";
  d.seed = 0xDEADBEEF;
  d.warp = 3;
  d.game_line = "-file \"my levels.txt\" -nosound";
  d.settings.assign(421, 0);
  for (size_t i = 0; i < d.settings.size(); i++) d.settings[i] = static_cast<uint8_t>(i * 7);
  d.level = DemoLevel::Text;
  d.level_digest = 0x0123456789ABCDEFull;
  d.level_name = "my levels.txt";
  d.level_text = std::string("scene\nname \"A\"\n") + '\0' + "\xff";
  d.checkpoint_every = 10;
  // Steps far apart and close together, every kind of event, the largest step there is.
  d.events = {{0, {HostEventKind::KeyDown, 0x1C}},     {0, {HostEventKind::Char, 13}},
              {127, {HostEventKind::KeyUp, 0x1C}},     {128, {HostEventKind::Focus, 0}},
              {20000, {HostEventKind::PadDown, 11}},   {20000, {HostEventKind::PadUp, 11}},
              {4000000000u, {HostEventKind::Close, 0}}};
  d.checkpoints = {1, 0xFFFFFFFF, 42};
  d.end = {4000000100u, 26, 123456, 7, 0xFEDCBA9876543210ull};
  return d;
}

// The bytes with their length and checksum made true again, as a file mended by hand or by
// a faulty writer would have them.
std::vector<uint8_t> sealed(std::vector<uint8_t> b) {
  const uint32_t length = static_cast<uint32_t>(b.size());
  for (int i = 0; i < 4; i++) b[12 + i] = static_cast<uint8_t>(length >> (8 * i));
  const uint32_t crc = static_cast<uint32_t>(crc32(0L, b.data(), static_cast<uInt>(b.size() - 4)));
  for (int i = 0; i < 4; i++) b[b.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
  return b;
}

TEST(DemoFile, WhatIsWrittenReadsBackWhole) {
  const DemoFile d = sample();
  const std::vector<uint8_t> bytes = demo_encode(d);
  DemoFile back;
  std::string why;
  ASSERT_TRUE(demo_decode(bytes.data(), bytes.size(), &back, &why)) << why;
  EXPECT_EQ(back.game, d.game);
  EXPECT_EQ(back.seed, d.seed);
  EXPECT_EQ(back.warp, d.warp);
  EXPECT_EQ(back.game_line, d.game_line);
  EXPECT_EQ(back.settings, d.settings);
  EXPECT_EQ(back.level, d.level);
  EXPECT_EQ(back.level_digest, d.level_digest);
  EXPECT_EQ(back.level_name, d.level_name);
  EXPECT_EQ(back.level_text, d.level_text);
  EXPECT_EQ(back.checkpoint_every, d.checkpoint_every);
  ASSERT_EQ(back.events.size(), d.events.size());
  for (size_t i = 0; i < d.events.size(); i++) {
    EXPECT_EQ(back.events[i].step, d.events[i].step) << i;
    EXPECT_EQ(back.events[i].event.kind, d.events[i].event.kind) << i;
    EXPECT_EQ(back.events[i].event.code, d.events[i].event.code) << i;
  }
  EXPECT_EQ(back.checkpoints, d.checkpoints);
  EXPECT_EQ(back.end, d.end);
  // Written again, byte for byte the same: the format has one way to say each thing.
  EXPECT_EQ(demo_encode(back), bytes);
}

TEST(DemoFile, TheEndLine) {
  EXPECT_EQ(demo_end_line({949, 2, 40, 8, 0x5d1c0c533c39cfdcull}),
            "demo: ticks 949, scene 2, score 40, lives 8, state 5d1c0c533c39cfdc");
  EXPECT_EQ(demo_end_line({0, 0, 0, 0, 1}),
            "demo: ticks 0, scene 0, score 0, lives 0, state 0000000000000001");
}

TEST(DemoFile, EveryWrongFileIsRefusedWithItsReason) {
  const std::vector<uint8_t> good = demo_encode(sample());
  // From the back: the checksum, the end (24 bytes), three checkpoints and their count.
  const size_t checkpoint_count_at = good.size() - 4 - 24 - 3 * 4 - 4;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;  // the start of the reason
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "truncated"});
  cases.push_back({"a text file", {'s', 'c', 'e', 'n', 'e', '\n', 'x', 'y', 'z'}, "not a demo"});
  cases.push_back({"cut in its mark", {good.begin(), good.begin() + 5}, "truncated"});
  cases.push_back({"cut in its header", {good.begin(), good.begin() + 12}, "truncated"});
  for (size_t cut : {size_t{16}, good.size() / 2, good.size() - 1})
    cases.push_back(
        {"cut short", {good.begin(), good.begin() + static_cast<long>(cut)}, "truncated"});
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  cases.push_back({"a byte too many", longer, "corrupt"});
  std::vector<uint8_t> flipped = good;
  flipped[good.size() / 2] ^= 0x10;
  cases.push_back({"a byte changed", flipped, "corrupt: its checksum"});
  std::vector<uint8_t> format = good;
  format[8] = 2;
  cases.push_back({"another format", format, "made by another version"});
  std::vector<uint8_t> kind = good;
  kind[checkpoint_count_at - 2] = 9;  // the last event's kind
  cases.push_back({"an unknown event", sealed(kind), "corrupt: an unknown kind of event"});
  std::vector<uint8_t> level = good;
  level[16 + 2 + 28 + 4 + 4 + 2 + 30 + 2 + 421] = 7;  // the level kind
  cases.push_back({"an unknown level kind", sealed(level), "corrupt: an unknown kind of level"});
  std::vector<uint8_t> count = good;
  count[checkpoint_count_at] = 0xFF;
  cases.push_back({"a count past the end", sealed(count), "corrupt"});

  for (const Case& c : cases) {
    DemoFile d;
    std::string why;
    EXPECT_FALSE(demo_decode(c.bytes.data(), c.bytes.size(), &d, &why)) << c.what;
    EXPECT_EQ(why.rfind(c.reason, 0), 0u) << c.what << ": " << why;
  }
}

}  // namespace
