// A song rendered offline through the game's own mixer and module player, as the game
// would play it at the given music volume: 44,100 samples a second, unsigned 8-bit mono.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct MusicRender {
  std::vector<uint8_t> samples;
  double loop_seconds = -1;  // when the order list first went back (a repeat), -1: never
};

// Loads the library module and then the song module into the player, starts the song as
// the game does and mixes `seconds` of it. False with `error` set when either is refused.
bool music_render_modules(const std::vector<uint8_t>& library, const std::vector<uint8_t>& song,
                          double seconds, uint8_t music_volume, MusicRender* out,
                          std::string* error);
// Loads TQ_NOISE.NRM and then NAME.NRM from the archive image at `rhf_path`, starts the
// song as the game does and mixes `seconds` of it. False with `error` set when the
// archive, the library or the song cannot be had.
bool music_render(const std::string& rhf_path, const std::string& name, double seconds,
                  uint8_t music_volume, MusicRender* out, std::string* error);
