// Writing a read song as an NRM module. Each pattern row lists the entries of its voices
// in voice order, except that an entry with a pattern break (command 3) goes last: the
// player ends the row at a break, and the voices after it would be lost.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "song.h"

namespace {

// Notes 1..107, that is C#0..B8, the range given in the error message.
constexpr int lowest_note = 1;
constexpr int highest_note = 8 * 12 + 11;

// Builds one voice's entry. The first byte is the voice number ORed with the flags of the parts
// that follow. The order is note and instrument, then volume, then command and parameter. An entry
// with none of these parts is returned empty.
std::vector<uint8_t> entry(const SongTrack& track, const SongCell& c, int voice, int transpose) {
  std::vector<uint8_t> e(1, static_cast<uint8_t>(voice));
  int volume = c.volume;
  if (c.note >= 0 || c.cut) {
    e[0] |= nrm_has_note;
    if (c.cut) {
      // A cut carries instrument byte 0.
      e.push_back(nrm_note_cut);
      e.push_back(0);
    } else {
      int n = c.note + transpose;
      // The octave goes in the high nibble and the semitone in the low one. Example: note 50 is
      // octave 4, semitone 2, which gives 0x42.
      e.push_back(static_cast<uint8_t>((n / 12) << 4 | n % 12));
      int slot = c.glide ? -1 : c.instrument >= 0 ? c.instrument : track.instrument;
      // Slots are written as slot + 1, so a glide (slot -1) writes 0.
      e.push_back(static_cast<uint8_t>(slot + 1));
      // The track volume applies only to notes that start a sample, and only when the cell gives
      // no volume of its own.
      if (!c.glide && volume < 0) volume = track.volume;
    }
  }
  if (volume >= 0) {
    e[0] |= nrm_has_volume;
    e.push_back(static_cast<uint8_t>(volume));
  }
  if (c.command >= 0) {
    e[0] |= nrm_has_command;
    e.push_back(static_cast<uint8_t>(c.command));
    e.push_back(static_cast<uint8_t>(c.parameter));
  }
  if (e.size() == 1) e.clear();  // nothing on this row
  return e;
}

}  // namespace

bool song_pack_pattern(const Song& song, int pattern, const std::string& path,
                       std::vector<uint8_t>* packed, std::string* error) {
  // Every note of every voiced track is range-checked before anything is written, so `packed` is
  // unchanged when this returns false.
  const SongPattern& p = song.patterns[pattern];
  for (int v = 0; v < nrm_music_voices; v++) {
    const SongVoice& sv = p.voices[v];
    if (sv.track < 0) continue;
    const SongTrack& t = song.tracks[sv.track];
    for (const SongCell& c : t.rows) {
      int n = c.note + sv.transpose;
      if (c.note >= 0 && (n < lowest_note || n > highest_note)) {
        *error = path + ":" + std::to_string(sv.line) + ": transposing track '" + t.name + "' by " +
                 std::to_string(sv.transpose) + " takes its note " + song_note_name(c.note) +
                 " (line " + std::to_string(c.line) + ") outside C#0..B8";
        return false;
      }
    }
  }
  packed->clear();
  for (int row = 0; row < nrm_rows; row++) {
    std::vector<uint8_t> last;  // the entry with a pattern break, written after the others
    for (int v = 0; v < nrm_music_voices; v++) {
      const SongVoice& sv = p.voices[v];
      if (sv.track < 0) continue;
      const SongTrack& t = song.tracks[sv.track];
      // Shorter tracks repeat: a 16-row track plays four times across the 64 rows.
      const SongCell& c = t.rows[row % t.rows.size()];
      std::vector<uint8_t> e = entry(t, c, v, sv.transpose);
      // Only the first break of a row is held back; any further breaks are written in place.
      if (c.command == 3 && last.empty())
        last = e;
      else
        packed->insert(packed->end(), e.begin(), e.end());
    }
    packed->insert(packed->end(), last.begin(), last.end());
    // A zero byte ends each row, including rows with no entries.
    packed->push_back(0);
  }
  return true;
}

bool song_module(const Song& song, const std::string& path, std::vector<uint8_t>* module,
                 std::string* error) {
  std::vector<uint8_t>& m = *module;
  m.clear();
  nrm_begin(m);
  nrm_chunk(m, 'B', static_cast<uint8_t>(song.tempo));
  nrm_chunk(m, 'S', static_cast<uint8_t>(song.speed));
  // The sort works on a copy, so `song` stays const and the 'F' chunks come out in slot order.
  std::vector<SongUse> uses = song.uses;
  std::sort(uses.begin(), uses.end(),
            [](const SongUse& a, const SongUse& b) { return a.slot < b.slot; });
  for (const SongUse& u : uses) nrm_instrument_chunk(m, u.slot, u.record, nullptr);
  nrm_order_chunk(m, song.order);
  for (int p = 0; p < int(song.patterns.size()); p++) {
    std::vector<uint8_t> packed;
    if (!song_pack_pattern(song, p, path, &packed, error)) return false;
    // Each pattern is numbered by its index in `song.patterns`.
    nrm_pattern_chunk(m, p, packed);
  }
  nrm_end(m);
  return true;
}

bool song_compile(const std::string& text, const std::string& path, std::vector<uint8_t>* module,
                  std::string* error) {
  Song song;
  // Because of the short-circuit, no module is built when parsing fails.
  return song_parse(text, path, "", &song, error) && song_module(song, path, module, error);
}

bool song_compile_file(const std::string& path, std::vector<uint8_t>* module, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Song song;
  // The expected song name is the file's base name without its extension.
  std::string name = std::filesystem::path(path).stem().string();
  return song_parse(text, path, name, &song, error) && song_module(song, path, module, error);
}
