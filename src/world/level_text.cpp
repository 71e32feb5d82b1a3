// The level script's text form: lines of keywords and their arguments, words split by the
// same reader as the command line.
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/keyboard.h"
#include "shell/log.h"
#include "shell/words.h"
#include "world/level.h"

namespace {

constexpr size_t line_capacity = 128;  // a longer line is read as several

// The usual decimal conversion: optional sign, digits up to the first other character, 0
// without digits. Counted modulo 2^32, so any number of digits is harmless; the caller
// keeps the low bits its field holds.
uint32_t number(const char* s) {
  bool negative = false;
  if (*s == '-' || *s == '+') negative = *s++ == '-';
  uint32_t v = 0;
  while (*s >= '0' && *s <= '9') v = v * 10 + static_cast<uint32_t>(*s++ - '0');
  return negative ? 0u - v : v;
}

// The next argument. At the end of the line there is none and the previous word is taken
// again (a missing number is then usually 0), as the script has always been read.
const char* argument(TokenReader* r) {
  next_token(r);
  return r->token;
}

uint8_t plane_type(const char* word, unsigned line) {
  if (word[0] == 'x' && word[1] == 'y') return plane_xy;
  if (word[0] == 'y' && word[1] == 'z') return plane_yz;
  if (word[0] == 'x' && word[1] == 'z') return plane_xz;
  if (level_text_marks) {
    // A reader of the layout goes on without a key: the note tells it.
    level_text_marks->notes.push_back("line " + std::to_string(line) +
                                      ": unknown plane type, read as xy");
    return plane_xy;
  }
  std::printf("unknown plane type\n");
  std::fflush(stdout);
  wait_key();
  return plane_xy;  // the plane goes on as a left side
}

// Reads a keyword's arguments from the rest of line LINE.
LevelArgs arguments(uint8_t code, TokenReader* r, char* text, unsigned line) {
  LevelArgs a;
  a.text = text;
  switch (code) {
    case code_name:
    case code_brief:
    case code_music: std::strcpy(text, argument(r)); break;
    case code_time:
    case code_growth:
    case code_charges: a.n[0] = number(argument(r)); break;
    case code_plane:
      a.n[0] = plane_type(argument(r), line);
      for (int i = 1; i < 6; i++) a.n[i] = number(argument(r));
      break;
    case code_teleport:
      a.id = argument(r)[0];
      a.n[0] = number(argument(r));
      a.n[1] = number(argument(r));
      a.target = argument(r)[0];
      a.n[2] = number(argument(r));
      break;
    case code_start:
      for (int i = 0; i < 3; i++) a.n[i] = number(argument(r));
      break;
    case code_vis:
      for (int i = 0; i < 2; i++) a.n[i] = number(argument(r));
      break;
    default: break;
  }
  return a;
}

uint8_t refuse(const char* path, unsigned line, const char* why) {
  char message[token_capacity + 320];
  // Left open: the fatal message that follows begins with its own line feed.
  std::snprintf(message, sizeof message, "\n! %s, line %u: %s", path, line, why);
  log_print(message);
  if (level_text_marks) level_text_marks->failure = message + 3;
  return parse_failed;
}

// The script's bytes, handed over in the chunks fgets would hand over: up to one less than
// the buffer's size, through the first line feed. Zero bytes are taken as any other, so a
// chunk may hold more than its strlen.
struct TextSource {
  const char* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  bool next(char* out, size_t capacity) {
    if (pos >= size) return false;
    size_t n = 0;
    while (n + 1 < capacity && pos < size) {
      const char c = data[pos++];
      out[n++] = c;
      if (c == '\n') break;
    }
    out[n] = 0;
    return true;
  }
};

// Where the lines of a file lie, kept for level_text_marks: the reader's own count of
// lines passes over a line feed behind a zero byte, so the chunks are measured by the
// source's position instead.
struct Layout {
  size_t chunk_start = 0;  // the offset of the chunk in hand
  size_t chunk_end = 0;    // and of the byte after it
  unsigned line = 0;       // its line, from 1
  bool at_line_start = true;
  // Takes the chunk just read from S.
  void next(const TextSource& s, const char* chunk) {
    if (at_line_start) line++;
    chunk_start = chunk_end;
    chunk_end = s.pos;
    const size_t length = chunk_end - chunk_start;
    at_line_start = length > 0 && chunk[length - 1] == '\n';
  }
  LevelTextMark mark(uint8_t code, const char* chunk, const char* at) const {
    return {code, line, chunk_start + static_cast<size_t>(at - chunk)};
  }
};

}  // namespace

LevelTextMarks* level_text_marks = nullptr;

namespace {

// The script in SOURCE, named PATH in the messages.
uint8_t parse_source(TextSource source, const char* path) {
  level.current_scene = nullptr;  // keywords act only on scenes of this script
  LevelTextMarks* marks = level_text_marks;
  Layout layout;
  char line[line_capacity];
  char text[token_capacity];
  char unknown[token_capacity] = {};
  TokenReader r;
  uint8_t last = 0;
  unsigned line_number = 0;
  bool at_line_start = true;
  while (source.next(line, sizeof line)) {
    if (at_line_start) line_number++;
    const size_t length = std::strlen(line);
    at_line_start = length > 0 && line[length - 1] == '\n';
    if (marks) layout.next(source, line);
    r.p = line;
    uint8_t line_code = 0;
    const char* unknown_at = line;
    for (const char* word_at = line; next_token(&r); word_at = r.p) {
      if (r.token[0] == '#') break;  // a comment to the end of the line
      const int code = level_keyword_code(r.token);
      if (code < 0) {
        // Skipped when a keyword follows on the line; fatal when it ends the line.
        line_code = parse_failed;
        std::strcpy(unknown, r.token);
        unknown_at = word_at;
        continue;
      }
      LevelArgs a = arguments(static_cast<uint8_t>(code), &r, text, line_number);
      if (const char* why = level_keyword(static_cast<uint8_t>(code), a)) {
        if (marks) marks->failed = layout.mark(static_cast<uint8_t>(code), line, word_at);
        return refuse(path, line_number, why);
      }
      line_code = last = static_cast<uint8_t>(code);
      if (marks) marks->keywords.push_back(layout.mark(last, line, word_at));
    }
    if (line_code == parse_failed) {
      char why[token_capacity + 32];
      std::snprintf(why, sizeof why, "'%s' is no keyword", unknown);
      if (marks) marks->failed = layout.mark(parse_failed, line, unknown_at);
      return refuse(path, line_number, why);
    }
  }
  return last;
}

}  // namespace

uint8_t level_parse_text(const char* path) {
  if (level_text_marks) *level_text_marks = LevelTextMarks{};
  // Read whole, as bytes: a script written on Windows reads the same everywhere (its
  // carriage returns are the reader's blanks), and a demo that carries it, byte for byte.
  FILE* f = std::fopen(path, "rb");
  if (!f) return parse_failed;
  std::string text;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  // A read that failed (a folder, a device error) is no script, like a file not found.
  const bool unreadable = std::ferror(f) != 0;
  std::fclose(f);
  if (unreadable) return parse_failed;
  return parse_source(TextSource{text.data(), text.size(), 0}, path);
}

uint8_t level_parse_text_memory(const char* name, const std::string& text) {
  level.current_scene = nullptr;
  if (level_text_marks) *level_text_marks = LevelTextMarks{};
  return parse_source(TextSource{text.data(), text.size(), 0}, name);
}
