// The song compiler: a song in the text notation of assets/music/NOTATION.md becomes an
// NRM module that names the library's instruments ('F' chunks) and carries its patterns.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "nrm.h"

// One row of a track as written.
struct SongCell {
  int note = -1;       // semitones above C0 (octave * 12 + semitone), -1 none
  bool cut = false;    // ^
  bool glide = false;  // /g: pitch only, no instrument byte
  int volume = -1;     // /v, -1 none
  int command = -1;    // /xC.PP, -1 none
  int parameter = 0;
  int instrument = -1;  // /i: a slot other than the track's, -1 none
  int line = 0;
};

struct SongTrack {
  std::string name;
  int instrument = -1;  // slot, -1 when the track names none
  int volume = -1;      // given to every note that starts its sample, -1 none
  std::vector<SongCell> rows;
  int line = 0;
};

struct SongVoice {
  int track = -1;  // index into tracks, -1: silent in this pattern
  int transpose = 0;
  int line = 0;
};

struct SongPattern {
  std::string name;
  std::array<SongVoice, nrm_music_voices> voices;
  int line = 0;
};

struct SongUse {
  int slot = 0;
  NrmInstrument record;  // the library's, with the song's volume and tuning
  int line = 0;
};

struct Song {
  std::string name;
  int tempo = -1, speed = -1;
  std::vector<SongUse> uses;
  std::vector<SongTrack> tracks;
  std::vector<SongPattern> patterns;
  std::vector<uint8_t> order;  // pattern numbers
};

// Reads a song. `path` names the file in messages ("path:line: what"); `expected_name`,
// when not empty, is the name the `song` line must give. False with `error` set on the
// first mistake.
bool song_parse(const std::string& text, const std::string& path, const std::string& expected_name,
                Song* song, std::string* error);
// The packed data of one pattern: 64 rows of entries, each row ended by a zero byte.
// False with `error` set when a transposed note leaves the playable range.
bool song_pack_pattern(const Song& song, int pattern, const std::string& path,
                       std::vector<uint8_t>* packed, std::string* error);
// The whole module: 'B', 'S', an 'F' chunk per instrument used, 'O', the patterns, the end.
bool song_module(const Song& song, const std::string& path, std::vector<uint8_t>* module,
                 std::string* error);

// Text to module in one go; the song's name is not checked.
bool song_compile(const std::string& text, const std::string& path, std::vector<uint8_t>* module,
                  std::string* error);
// A song file to module: its `song` line must give the file's base name (NAME.txt).
bool song_compile_file(const std::string& path, std::vector<uint8_t>* module, std::string* error);

// The name of a note for messages ("C#4"), from semitones above C0.
std::string song_note_name(int note);
