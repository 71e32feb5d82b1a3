// Reading the song notation: statements, tracks with their row tokens and repeats,
// patterns and the order list. Names of tracks, patterns and instruments are resolved
// once the whole file is read, so they may be used before they are defined; every
// mistake is reported with the file and line it stands on.
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "library.h"
#include "platform/printf_format.h"
#include "song.h"

namespace {

// Notes count semitones up from C0 as octave * 12 + semitone, the scale note_of builds, so C#0 is
// 1 and B8 is 8 * 12 + 11 = 107; row_token rejects any note outside 1..107.
constexpr int lowest_note = 1;             // C#0: the note byte 0 means "no note"
constexpr int highest_note = 8 * 12 + 11;  // B8
// sequence calls itself once for each '[', so this limit also caps how deep that recursion goes.
constexpr int max_depth = 16;              // repeats inside repeats

// A word of a line, split at whitespace, kept with its line number so that errors and names
// resolved later can point back at it.
struct Word {
  std::string text;
  int line;
};

// A piece of a track: a row token, a bar line, or the start or end of a repeat.
struct Item {
  // The text of an open item is "["; the text of a close item is the whole "]*N", which error
  // messages quote.
  enum Kind { row, open, close } kind;
  std::string text;
  int count = 0;  // for close
  int line = 0;
};

// Holds references to the path, song and error string of one song_parse call. run splits the text
// into lines and sends each unindented line to statement, while indented lines go to the block
// that is open. Names of tracks and instruments are only recorded while reading and are checked in
// resolve once every line has been read.
struct Parser {
  const std::string& path;
  Song& song;
  std::string& error;

  // Tells which statement the indented lines that follow belong to; end_block closes it at the
  // next unindented line and at the end of the text.
  enum Block { no_block, track_block, pattern_block } block = no_block;
  // Gathered across all indented lines of the track and parsed only when the block ends, so a
  // repeat may open on one line and close on another.
  std::vector<Word> track_words;  // the tokens of the track being read
  struct TrackRef {
    int pattern, voice;
    std::string name;
    int line;
  };
  // The track name of each pattern voice, turned into a track index by resolve, so a pattern may
  // name a track that is defined further down.
  std::vector<TrackRef> track_refs;
  // Entries of every order line, appended in file order.
  std::vector<Word> order_words;
  struct InstrumentRef {
    int slot;
    std::string name;
    int line;
  };
  // Every instrument named by a track line or an /i modifier; resolve requires a use line for each
  // one, wherever that line stands.
  std::vector<InstrumentRef> instrument_refs;
  // Line numbers of the song, tempo and speed lines. Lines count from 1, so 0 means the line has
  // not been seen yet.
  int song_line = 0, tempo_line = 0, speed_line = 0;

  Parser(const std::string& file, Song& s, std::string& e) : path(file), song(s), error(e) {}

  // Writes "path:line: message" into error, cutting the message at 511 characters. It always
  // returns false, so callers can write `return fail(...)`.
  TQ_PRINTF_FORMAT(3, 4) bool fail(int line, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    error = path + ":" + std::to_string(line) + ": " + text;
    return false;
  }

  // A whole decimal number, optionally signed when `sign` allows it.
  static bool number(const std::string& s, bool sign, int* value) {
    size_t i = 0;
    bool negative = false;
    if (sign && !s.empty() && (s[0] == '+' || s[0] == '-')) {
      negative = s[0] == '-';
      i = 1;
    }
    // Rejects an empty string or a lone sign. The cap of six digits keeps v at 999999 or less, so
    // the int never overflows.
    if (i >= s.size() || s.size() - i > 6) return false;
    int v = 0;
    for (; i < s.size(); i++) {
      if (!isdigit(static_cast<unsigned char>(s[i]))) return false;
      v = v * 10 + (s[i] - '0');
    }
    *value = negative ? -v : v;
    return true;
  }

  // Parses w as in number, then checks low..high inclusive; the error names `what` and the bounds.
  bool ranged(const Word& w, const char* what, int low, int high, bool sign, int* value) {
    if (!number(w.text, sign, value))
      return fail(w.line, "%s must be a number, not '%s'", what, w.text.c_str());
    if (*value < low || *value > high)
      return fail(w.line, "%s %d is outside %d..%d", what, *value, low, high);
    return true;
  }

  // Finds the library slot of the name and records the reference, so resolve can later demand a
  // use line for it.
  bool instrument(const Word& w, int* slot) {
    *slot = music_instrument_slot(w.text);
    if (*slot < 0) return fail(w.line, "unknown instrument '%s'", w.text.c_str());
    instrument_refs.push_back({*slot, w.text, w.line});
    return true;
  }

  // --- statements ---

  bool statement(const std::vector<Word>& words) {
    // run never passes an empty word list, so words[0] always exists.
    const std::string& key = words[0].text;
    int line = words[0].line;
    if (key == "song") return song_line_(words);
    if (key == "tempo" || key == "speed") {
      bool tempo = key == "tempo";
      if (words.size() != 2) return fail(line, "write '%s N'", key.c_str());
      int* target = tempo ? &song.tempo : &song.speed;
      int* seen = tempo ? &tempo_line : &speed_line;
      // The pointer into tempo_line or speed_line serves both as the "already seen" test and as
      // the first line quoted in the error.
      if (*seen) return fail(line, "a second '%s' line (the first is line %d)", key.c_str(), *seen);
      *seen = line;
      // Tempo must lie in 32..255 and speed in 1..31; neither may carry a sign.
      return tempo ? ranged(words[1], "tempo", 32, 255, false, target)
                   : ranged(words[1], "speed", 1, 31, false, target);
    }
    if (key == "use") return use_line(words);
    if (key == "track") return track_line(words);
    if (key == "pattern") return pattern_line(words);
    if (key == "order") {
      if (words.size() < 2) return fail(line, "an order line names at least one pattern");
      // Several order lines join into one list, in the order they appear.
      order_words.insert(order_words.end(), words.begin() + 1, words.end());
      return true;
    }
    return fail(line, "unknown statement '%s' (song, tempo, speed, use, track, pattern, order)",
                key.c_str());
  }

  // Records the song's name once; a second song line fails and quotes the line of the first.
  bool song_line_(const std::vector<Word>& words) {
    int line = words[0].line;
    if (words.size() != 2) return fail(line, "write 'song NAME'");
    if (song_line) return fail(line, "a second 'song' line (the first is line %d)", song_line);
    song_line = line;
    song.name = words[1].text;
    return true;
  }

  // Copies the instrument's library record, then applies volume, tune and fine. These come as
  // name-value pairs in any order, and each may be given at most once.
  bool use_line(const std::vector<Word>& words) {
    int line = words[0].line;
    if (words.size() < 2) return fail(line, "write 'use INSTRUMENT [volume V] [tune S] [fine C]'");
    int slot = music_instrument_slot(words[1].text);
    if (slot < 0) return fail(words[1].line, "unknown instrument '%s'", words[1].text.c_str());
    for (const SongUse& u : song.uses)
      if (u.slot == slot)
        return fail(line, "instrument '%s' is already in use (line %d)", words[1].text.c_str(),
                    u.line);
    SongUse use;
    use.slot = slot;
    use.record = music_library()[slot].record;
    use.line = line;
    int tune = 0, fine = 0;
    bool seen[3] = {false, false, false};
    // Options are read as pairs starting at the third word, so i always points at an option name.
    for (size_t i = 2; i < words.size(); i += 2) {
      static const char* const options[] = {"volume", "tune", "fine"};
      int k = 0;
      while (k < 3 && words[i].text != options[k]) k++;
      if (k == 3)
        return fail(words[i].line, "unknown option '%s' of use (volume, tune, fine)",
                    words[i].text.c_str());
      if (seen[k]) return fail(words[i].line, "'%s' given twice", options[k]);
      seen[k] = true;
      if (i + 1 >= words.size()) return fail(words[i].line, "'%s' needs a value", options[k]);
      const Word& v = words[i + 1];
      int value = 0;
      if (k == 0 && !ranged(v, "volume", 0, 64, false, &value)) return false;
      if (k == 1 && !ranged(v, "tune", -48, 48, true, &tune)) return false;
      if (k == 2 && !ranged(v, "fine", -100, 100, true, &fine)) return false;
      // The record's own volume stays unless a volume option is given; tune and fine stay 0 when
      // absent, which leaves c4_rate unchanged.
      if (k == 0) use.record.volume = static_cast<uint8_t>(value);
    }
    // tune counts semitones and fine counts cents, so the rate is scaled by 2^(cents / 1200). For
    // example, c4_rate 10000 with tune -1 gives 10000 * 2^(-100/1200) ≈ 9438.7, which rounds to
    // 9439.
    double rate = use.record.c4_rate * std::exp2((tune * 100 + fine) / 1200.0);
    long c4 = std::lround(rate);
    // The new rate must be nonzero and must fit the record's 16-bit c4_rate.
    if (c4 < 1 || c4 > 65535)
      return fail(line,
                  "tune %d fine %d takes the c4_rate of '%s' from %u to %ld, outside 1..65535; "
                  "write its notes higher or lower instead",
                  tune, fine, words[1].text.c_str(), use.record.c4_rate, c4);
    use.record.c4_rate = static_cast<uint16_t>(c4);
    song.uses.push_back(use);
    return true;
  }

  // After the name come an optional instrument and an optional volume, in either order. Any word
  // other than "volume" is taken as the instrument if none is set yet; a value of 0 or more counts
  // as already given.
  bool track_line(const std::vector<Word>& words) {
    int line = words[0].line;
    if (words.size() < 2) return fail(line, "write 'track NAME [INSTRUMENT] [volume V]'");
    for (const SongTrack& t : song.tracks)
      if (t.name == words[1].text)
        return fail(line, "track '%s' is already defined (line %d)", t.name.c_str(), t.line);
    SongTrack track;
    track.name = words[1].text;
    track.line = line;
    for (size_t i = 2; i < words.size(); i++) {
      if (words[i].text == "volume") {
        if (track.volume >= 0) return fail(words[i].line, "'volume' given twice");
        if (i + 1 >= words.size()) return fail(words[i].line, "'volume' needs a value");
        if (!ranged(words[++i], "volume", 0, 64, false, &track.volume)) return false;
      } else if (track.instrument < 0) {
        if (!instrument(words[i], &track.instrument)) return false;
      } else {
        return fail(words[i].line,
                    "unexpected '%s': write 'track NAME [INSTRUMENT] [volume V]' "
                    "and the rows on the indented lines below it",
                    words[i].text.c_str());
      }
    }
    song.tracks.push_back(track);
    // Opens the track block with no tokens; the rows are parsed by finish_track when the block
    // ends.
    block = track_block;
    track_words.clear();
    return true;
  }

  bool pattern_line(const std::vector<Word>& words) {
    int line = words[0].line;
    if (words.size() != 2) return fail(line, "write 'pattern NAME'");
    for (const SongPattern& p : song.patterns)
      if (p.name == words[1].text)
        return fail(line, "pattern '%s' is already defined (line %d)", p.name.c_str(), p.line);
    // Pattern count is capped at nrm_max_patterns.
    if (int(song.patterns.size()) >= nrm_max_patterns)
      return fail(line, "more than %d patterns", nrm_max_patterns);
    SongPattern p;
    p.name = words[1].text;
    p.line = line;
    song.patterns.push_back(p);
    block = pattern_block;
    return true;
  }

  // An indented line of a pattern: VOICE TRACK [+/-SEMITONES].
  bool pattern_voice(const std::vector<Word>& words) {
    int line = words[0].line;
    if (words.size() < 2 || words.size() > 3)
      return fail(line, "write 'VOICE TRACK [+/-SEMITONES]' in a pattern");
    int voice = 0, transpose = 0;
    // Parsed without a sign, so only the upper bound needs checking.
    if (!number(words[0].text, false, &voice))
      return fail(line, "voice must be a number, not '%s'", words[0].text.c_str());
    if (voice > nrm_music_voices - 1)
      return fail(line, "voice %d is above %d (voices 14 and 15 belong to the sound effects)",
                  voice, nrm_music_voices - 1);
    if (words.size() == 3 && !ranged(words[2], "transposition", -96, 96, true, &transpose))
      return false;
    SongPattern& p = song.patterns.back();
    // A nonzero line marks a voice that already has a track in this pattern.
    if (p.voices[voice].line)
      return fail(line, "voice %d is already given a track on line %d", voice,
                  p.voices[voice].line);
    p.voices[voice].transpose = transpose;
    p.voices[voice].line = line;
    // The track name is only recorded here; resolve turns it into an index.
    track_refs.push_back({int(song.patterns.size()) - 1, voice, words[1].text, line});
    return true;
  }

  // --- tracks ---

  // Splits the words of a track into row tokens, bar lines and repeat brackets.
  bool items_of(const std::vector<Word>& words, std::vector<Item>* items) {
    for (const Word& w : words) {
      std::string s = w.text;
      size_t i = 0;
      while (i < s.size() && s[i] == '[') {
        items->push_back({Item::open, "[", 0, w.line});
        i++;
      }
      size_t close = s.find(']', i);
      std::string token = s.substr(i, close == std::string::npos ? std::string::npos : close - i);
      // A word made only of brackets leaves an empty token, and "|" is a bar line; neither adds a
      // row.
      if (!token.empty() && token != "|") items->push_back({Item::row, token, 0, w.line});
      while (close != std::string::npos) {
        size_t next = s.find(']', close + 1);
        std::string rep =
            s.substr(close, next == std::string::npos ? std::string::npos : next - close);
        int count = 0;
        // A close must read ']', '*', then digits; "]" and "]*" both fail here.
        if (rep.size() < 3 || rep[1] != '*' || !number(rep.substr(2), false, &count))
          return fail(w.line, "bad repeat '%s': close a repeat with ']*N'", s.c_str());
        if (count < 1 || count > 64) return fail(w.line, "repeat count %d is outside 1..64", count);
        items->push_back({Item::close, rep, count, w.line});
        close = next;
      }
    }
    return true;
  }

  bool track_too_long(const SongTrack& t, int line) {
    return fail(line, "track '%s' is longer than %d rows", t.name.c_str(), nrm_rows);
  }

  // Reads items up to the end (top level) or up to the ']*N' that closes a repeat.
  bool sequence(const SongTrack& t, const std::vector<Item>& items, size_t& i, int open_line,
                int depth, std::vector<SongCell>* out, int* count) {
    while (i < items.size()) {
      const Item& it = items[i++];
      if (it.kind == Item::close) {
        // A close at the top level has no '[' to match.
        if (open_line == 0) return fail(it.line, "'%s' without a '[' before it", it.text.c_str());
        *count = it.count;
        return true;
      }
      if (it.kind == Item::open) {
        if (depth >= max_depth) return fail(it.line, "repeats nested more than %d deep", max_depth);
        std::vector<SongCell> inner;
        int n = 0;
        if (!sequence(t, items, i, it.line, depth + 1, &inner, &n)) return false;
        for (int k = 0; k < n; k++) {
          out->insert(out->end(), inner.begin(), inner.end());
          // items[i - 1] is the close item where the inner call stopped, so an over-long repeat is
          // reported on the line of its ']*N'.
          if (int(out->size()) > nrm_rows) return track_too_long(t, items[i - 1].line);
        }
        continue;
      }
      SongCell cell;
      if (!row_token(it, &cell)) return false;
      out->push_back(cell);
      if (int(out->size()) > nrm_rows) return track_too_long(t, it.line);
    }
    // The items ran out while a repeat was still open.
    if (open_line) return fail(open_line, "this '[' is never closed with ']*N'");
    return true;
  }

  // The letter gives the semitone above C, then an optional '#' or 'b', then one octave digit. For
  // example, "F#3" is 5 + 1 + 36 = 42. "Cb4" is 47, the same as B3. "Cb0" gives -1, which
  // row_token's range check rejects.
  static bool note_of(const std::string& s, int* note) {
    static const int letters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.size() < 2 || s.size() > 3 || s[0] < 'A' || s[0] > 'G') return false;
    int n = letters[s[0] - 'A'];
    size_t i = 1;
    if (s.size() == 3) {
      if (s[1] == '#')
        n++;
      else if (s[1] == 'b')
        n--;
      else
        return false;
      i = 2;
    }
    if (s[i] < '0' || s[i] > '9') return false;
    *note = (s[i] - '0') * 12 + n;
    return true;
  }

  // Returns the value of one hex digit in either case, or -1 for any other character.
  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }

  // The text before the first '/' is the base: '^' marks a cut, '=' and '.' set no note, anything
  // else must be a note. Each '/'-separated part after the base is then applied in order.
  bool row_token(const Item& it, SongCell* cell) {
    cell->line = it.line;
    const std::string& s = it.text;
    size_t slash = s.find('/');
    std::string base = s.substr(0, slash);
    if (base == "^") {
      cell->cut = true;
    } else if (base == "=" || base == ".") {
    } else {
      int n = 0;
      if (!note_of(base, &n))
        return fail(it.line, "'%s' is not a row token (., ^, =, or a note like C4, F#3, Bb2)",
                    base.c_str());
      // Note 0 is the "no note" byte, so C0 itself can never be written.
      if (n < lowest_note || n > highest_note)
        return fail(it.line, "note %s is outside C#0..B8 (the note byte of C0 means no note)",
                    base.c_str());
      cell->note = n;
    }
    // A '.' row cannot carry any '/' modifier.
    if (slash != std::string::npos && base == ".")
      return fail(it.line, "'.' takes no modifiers: use '=' for a row with only modifiers");
    // For example, "C4/v40/x1.0A" applies "v40" and then "x1.0A".
    while (slash != std::string::npos) {
      size_t next = s.find('/', slash + 1);
      std::string m =
          s.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
      slash = next;
      if (!modifier(it, m, cell)) return false;
    }
    return true;
  }

  // Each kind of modifier may appear once per row. A volume is v0..v64, and /g needs a note. A
  // command has exactly five characters, x C . P P, where C is a hex digit from 1 to F. /i needs a
  // note, and the instrument name is the rest of the text.
  bool modifier(const Item& it, const std::string& m, SongCell* cell) {
    int line = it.line;
    const char* token = it.text.c_str();
    if (m.empty()) return fail(line, "empty modifier in '%s'", token);
    if (m[0] == 'v') {
      int v = 0;
      if (cell->volume >= 0) return fail(line, "two volumes in '%s'", token);
      if (!number(m.substr(1), false, &v) || v > 64)
        return fail(line, "bad modifier '/%s' in '%s': a volume is /v0 to /v64", m.c_str(), token);
      cell->volume = v;
    } else if (m == "g") {
      if (cell->note < 0) return fail(line, "'/g' in '%s' needs a note", token);
      cell->glide = true;
    } else if (m[0] == 'x') {
      if (cell->command >= 0) return fail(line, "two commands in '%s': a row takes one", token);
      // Any length other than 5 makes c, hi and lo -1, so the check below fails before m[2] is
      // read.
      int c = m.size() == 5 ? hex(m[1]) : -1;
      int hi = m.size() == 5 ? hex(m[3]) : -1, lo = m.size() == 5 ? hex(m[4]) : -1;
      if (c < 1 || m[2] != '.' || hi < 0 || lo < 0)
        return fail(line, "bad modifier '/%s' in '%s': a command is /xC.PP (C 1..F, PP hex)",
                    m.c_str(), token);
      cell->command = c;
      // For example, "/x3.2F" gives command 3 and parameter 2 * 16 + 15 = 47.
      cell->parameter = hi * 16 + lo;
    } else if (m[0] == 'i') {
      if (cell->note < 0) return fail(line, "'/%s' in '%s' needs a note", m.c_str(), token);
      if (cell->instrument >= 0) return fail(line, "two instruments in '%s'", token);
      if (!instrument({m.substr(1), line}, &cell->instrument)) return false;
    } else {
      return fail(line, "bad modifier '/%s' in '%s' (/vNN, /g, /xC.PP, /iNAME)", m.c_str(), token);
    }
    // Checked after every modifier, so "/g/i..." and "/i.../g" both fail.
    if (cell->glide && cell->instrument >= 0)
      return fail(line, "'%s': a glide (/g) sends no instrument, so it takes no /i", token);
    return true;
  }

  // Parses the gathered words of the last track into its rows. The track must have at least one
  // row, and every note that is not a glide needs an instrument, either from its /i or from the
  // track.
  bool finish_track() {
    SongTrack& t = song.tracks.back();
    std::vector<Item> items;
    if (!items_of(track_words, &items)) return false;
    size_t i = 0;
    int count = 0;
    if (!sequence(t, items, i, 0, 0, &t.rows, &count)) return false;
    if (t.rows.empty()) return fail(t.line, "track '%s' has no rows", t.name.c_str());
    for (const SongCell& c : t.rows) {
      if (c.note >= 0 && !c.glide && c.instrument < 0 && t.instrument < 0)
        return fail(c.line, "note %s has no instrument: track '%s' names none, so give it /iNAME",
                    song_note_name(c.note).c_str(), t.name.c_str());
    }
    return true;
  }

  // The block is reset before the track is finished, so a track that fails leaves no block open.
  // Only tracks have parsing left to do; pattern voices are handled as their lines are read.
  bool end_block() {
    Block b = block;
    block = no_block;
    return b == track_block ? finish_track() : true;
  }

  // --- the whole file ---

  bool resolve() {
    if (!song_line) return fail(1, "no 'song NAME' line");
    if (!tempo_line) return fail(song_line, "no 'tempo' line");
    if (!speed_line) return fail(song_line, "no 'speed' line");
    for (const InstrumentRef& r : instrument_refs) {
      bool used = false;
      // Use lines are matched by slot, not by the name that was written.
      for (const SongUse& u : song.uses) used = used || u.slot == r.slot;
      if (!used) return fail(r.line, "instrument '%s' has no 'use' line", r.name.c_str());
    }
    for (const TrackRef& r : track_refs) {
      int found = -1;
      for (int k = 0; k < int(song.tracks.size()); k++)
        if (song.tracks[k].name == r.name) found = k;
      if (found < 0) return fail(r.line, "unknown track '%s'", r.name.c_str());
      song.patterns[r.pattern].voices[r.voice].track = found;
    }
    if (order_words.empty()) return fail(song_line, "no 'order' line");
    // The error points at the first order entry past the limit.
    if (int(order_words.size()) > nrm_max_order)
      return fail(order_words[nrm_max_order].line, "more than %d order entries", nrm_max_order);
    for (const Word& w : order_words) {
      int found = -1;
      for (int k = 0; k < int(song.patterns.size()); k++)
        if (song.patterns[k].name == w.text) found = k;
      if (found < 0) return fail(w.line, "unknown pattern '%s' in the order", w.text.c_str());
      song.order.push_back(static_cast<uint8_t>(found));
    }
    return true;
  }

  // Splits the text at '\n' and numbers the lines from 1. Because the loop runs while at <= size,
  // a last line without a newline is still read; a trailing newline only adds an empty line, which
  // has no words.
  bool run(const std::string& text, const std::string& expected_name) {
    int line = 0;
    size_t at = 0;
    while (at <= text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string s = text.substr(at, end - at);
      at = end + 1;
      line++;
      // A '#' at the start of a word starts a comment; inside a word it is a sharp.
      for (size_t i = 0; i < s.size(); i++) {
        // A '#' starts a comment only at the start of a word, so "F#3" stays whole.
        if (s[i] == '#' && (i == 0 || isspace(static_cast<unsigned char>(s[i - 1])))) {
          s.resize(i);
          break;
        }
      }
      std::vector<Word> words;
      size_t i = 0;
      while (i < s.size()) {
        while (i < s.size() && isspace(static_cast<unsigned char>(s[i]))) i++;
        size_t start = i;
        while (i < s.size() && !isspace(static_cast<unsigned char>(s[i]))) i++;
        if (i > start) words.push_back({s.substr(start, i - start), line});
      }
      if (words.empty()) continue;
      // words is not empty, so s has a first character; indentation is judged on it after the
      // comment has been cut off.
      bool indented = s[0] == ' ' || s[0] == '\t';
      if (indented) {
        if (block == track_block) {
          track_words.insert(track_words.end(), words.begin(), words.end());
        } else if (block == pattern_block) {
          if (!pattern_voice(words)) return false;
        } else {
          return fail(line, "an indented line belongs to a track or a pattern, and none is open");
        }
        continue;
      }
      // The open block is ended before the new statement runs, so the previous track is parsed
      // before another block opens.
      if (!end_block() || !statement(words)) return false;
      // An empty expected_name skips the check; otherwise the song line's name must match it.
      if (words[0].text == "song" && !expected_name.empty() && song.name != expected_name)
        return fail(line, "the song is called '%s' but its file names it '%s'", song.name.c_str(),
                    expected_name.c_str());
    }
    // The end of the text ends the last block before the names are resolved.
    return end_block() && resolve();
  }
};

}  // namespace

// Reverses the note numbering and spells every note with sharps, so 42 gives "F#3" and 47 gives
// "B3"; a negative note gives "?".
std::string song_note_name(int note) {
  static const char* const names[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                        "F#", "G",  "G#", "A",  "A#", "B"};
  if (note < 0) return "?";
  return names[note % 12] + std::to_string(note / 12);
}

// Resets *song first; on failure it is left holding whatever was read before the error, and *error
// holds the message.
bool song_parse(const std::string& text, const std::string& path, const std::string& expected_name,
                Song* song, std::string* error) {
  *song = Song();
  Parser p(path, *song, *error);
  return p.run(text, expected_name);
}
