// The demo file (.tqd): what a run needs to be played again exactly, and how it ended.
// Little-endian throughout; docs/demos.md describes it byte by byte.
//   magic "TQDEMO\x1a\n", u16 format, u16 0, u32 the file's length in bytes,
//   str game (the game's name and version), u32 seed, u32 warp, str game options,
//   blob16 settings (the 421 bytes of tq.cfg as the run took them; empty: never read),
//   u8 level kind, u64 level digest, str level name, blob32 level text,
//   u16 checkpoint interval, u32 events, each: varint steps since the last, u8 kind, u8 code,
//   u32 checkpoints, each u32, then the end: u32 ticks, u32 scene, u32 score, u32 lives,
//   u64 state, and last u32 the CRC-32 of every byte before it.
// (str: u16 length and the bytes; blob16 / blob32: a u16 / u32 length and the bytes.)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/demo_input.h"

constexpr uint16_t demo_format = 1;

enum class DemoLevel : uint8_t {
  None = 0,      // the run ended before its level script was read
  Campaign = 1,  // the archive's LEVELS.DAT, known by its digest
  Text = 2,      // a script given with -file, held whole
};

// How a run ended: the demo's end line, "demo: ticks T, scene S, score X, lives L, state H".
struct DemoEnd {
  uint32_t ticks = 0;  // steps of the run
  uint32_t scene = 0;  // the scene of the last game played (1 the first; 0: none played)
  uint32_t score = 0;
  uint32_t lives = 0;
  uint64_t state = 0;  // digest of the game's state
  bool operator==(const DemoEnd&) const = default;
};

struct DemoFile {
  std::string game;  // the game's name and version
  uint32_t seed = 0;
  uint32_t warp = 0;
  std::string game_line;  // the game's own options (-file NAME, -nosound)
  std::vector<uint8_t> settings;
  DemoLevel level = DemoLevel::None;
  uint64_t level_digest = 0;
  std::string level_name;
  std::string level_text;
  uint32_t checkpoint_every = 10;
  std::vector<DemoEvent> events;
  std::vector<uint32_t> checkpoints;
  DemoEnd end;
};

std::vector<uint8_t> demo_encode(const DemoFile& demo);
// False with a reason that names what is wrong ("truncated: ...", "corrupt: ...", "made by
// another version ...") when DATA is no demo this game can play.
bool demo_decode(const uint8_t* data, size_t size, DemoFile* demo, std::string* why);

// The end line, without its line feed.
std::string demo_end_line(const DemoEnd& end);
