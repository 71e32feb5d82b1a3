// A scene as values and back: the values of a scene of the level table, and the tidy text
// of a scene, written so that the level reader gives back every word exactly.
#include <cstring>
#include <initializer_list>
#include <string>

#include "editor/level_doc.h"
#include "world/level.h"

namespace {

// The longest line the reader takes whole: its line buffer holds 127 characters and the
// zero. A line of exactly 127 leaves its line feed alone in the next read, which is harmless.
constexpr size_t longest_line = 127;

bool separator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r';
}

// A word the reader takes bare as it stands: not empty, no separator in it and no double
// quote at its start.
bool plain(const std::string& s) {
  if (s.empty() || s[0] == '"') return false;
  for (char c : s)
    if (separator(c)) return false;
  return true;
}

// A text argument (name, brief line), quoted when that reads back: a quoted word runs to
// the next double quote, so a text holding one is written bare (the reader can only have
// taken it from a bare word). ROOM is what the line leaves for the word. A text too long
// for its closing quote goes bare when it can, else without the quote: the line feed ends
// the quoted word as well.
std::string text_word(const std::string& s, size_t room) {
  if (s.find('"') != std::string::npos) return s;
  if (s.size() + 2 <= room) return '"' + s + '"';
  if (plain(s) && s.size() <= room) return s;
  if (s.size() + 1 <= room) return '"' + s;
  return '"' + s + '"';  // too long for any form: the read-back check refuses it
}

// The music's name: bare, as the campaign writes it, unless it is no plain word.
std::string name_word(const std::string& s) {
  if (plain(s) || s.find('"') != std::string::npos) return s;
  return '"' + s + '"';
}

// A teleport's id or target: one character. Bare when it is a printable character that
// cannot be taken for anything else; quoted otherwise; "" for none.
std::string char_word(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (c == 0) return "\"\"";
  if (u > ' ' && u < 127 && c != '"' && c != '#' && c != ',') return std::string(1, c);
  return std::string("\"") + c + '"';
}

const char* type_word(uint8_t type) {
  switch (type) {
    case plane_xy: return "xy";
    case plane_yz: return "yz";
    case plane_xz: return "xz";
    default: return "??";  // no such type: read back as xy, which the save check refuses
  }
}

void line(std::string* out, const char* keyword, const std::string& rest) {
  *out += keyword;
  *out += ' ';
  *out += rest;
  *out += '\n';
}

std::string numbers(std::initializer_list<long long> values) {
  std::string s;
  for (long long v : values) {
    if (!s.empty()) s += ' ';
    s += std::to_string(v);
  }
  return s;
}

// The room a keyword's line leaves for its one argument.
size_t room(const char* keyword) {
  return longest_line - std::strlen(keyword) - 1;
}

// The index of P among the scene's planes, or the count when it is none of them.
size_t plane_index(const Scene& s, const Plane* p) {
  for (size_t i = 0; i < s.plane_count; i++)
    if (p == &s.planes[i]) return i;
  return s.plane_count;
}

}  // namespace

std::vector<std::string> doc_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (;;) {
    const size_t end = text.find('\n', from);
    lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) return lines;
    from = end + 1;
  }
}

std::string doc_scene_text(const DocScene& s) {
  std::string out = "scene\n";
  line(&out, "name", text_word(s.name, room("name")));
  for (const std::string& b : s.brief) line(&out, "brief", text_word(b, room("brief")));
  line(&out, "music", name_word(s.music));
  line(&out, "time", numbers({s.time}));
  line(&out, "charges", numbers({s.charges}));
  line(&out, "growth", numbers({s.growth}));
  for (size_t p = 0; p < s.planes.size(); p++) {
    const DocPlane& pl = s.planes[p];
    line(&out, "plane",
         std::string(type_word(pl.type)) + ' ' + numbers({pl.x, pl.y, pl.z, pl.w, pl.h}));
    for (const DocTeleport& t : s.teleports) {
      if (t.plane != p) continue;
      line(&out, "teleport",
           char_word(t.id) + ' ' + numbers({t.column, t.row}) + ' ' + char_word(t.target) + ' ' +
               (t.animated ? '1' : '0'));
    }
    if (s.start_plane >= 0 && static_cast<size_t>(s.start_plane) == p)
      line(&out, "start", numbers({s.start_column, s.start_row, s.start_direction}));
  }
  for (const DocScope& v : s.scopes) line(&out, "vis", numbers({v.x, v.y}));
  return out;
}

DocScene doc_scene_from(const Scene& s) {
  DocScene d;
  d.name.assign(s.name, strnlen(s.name, sizeof s.name));
  if (s.brief) {
    d.brief = doc_lines(std::string(s.brief, strnlen(s.brief, brief_size)));
    if (d.brief.back().empty()) d.brief.pop_back();  // a line feed ends the last line
  }
  d.time = s.time;
  d.growth = s.growth;
  d.charges = s.charges;
  d.music.assign(s.music, strnlen(s.music, sizeof s.music));
  for (int i = 0; i < s.plane_count; i++) {
    const Plane& p = s.planes[i];
    d.planes.push_back({p.type, p.x, p.y, p.z, p.w, p.h});
  }
  for (int i = 0; i < s.object_count; i++) {
    const SceneObject& o = s.objects[i];
    if (o.kind == kind_teleport) {
      DocTeleport t;
      t.plane = static_cast<uint16_t>(plane_index(s, o.plane));
      t.column = o.column;
      t.row = o.row;
      t.id = o.id;
      t.target = o.target;
      t.animated = o.frame_count != 0;
      d.teleports.push_back(t);
    } else if (o.kind == kind_scope) {
      d.scopes.push_back({o.screen_x, o.next_tick_or_y});
    }
    // A charge or an exit is play's, never the script's.
  }
  const size_t start = plane_index(s, s.start_plane);
  if (s.start_plane && start < s.plane_count) {
    d.start_plane = static_cast<int>(start);
    d.start_column = s.start_column;
    d.start_row = s.start_row;
    d.start_direction = s.start_direction;
  }
  return d;
}
