#include "platform/headless/script.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/cp1251.h"
#include "platform/host.h"
#include "platform/key_usage.h"
#include "platform/pad_buttons.h"
#include "platform/scan_codes.h"

namespace {

// About eight months of play: far more than any run needs, far from the clock's wrap.
constexpr uint32_t max_script_ticks = 0x7FFFFFFF;

// The shifted characters of the main block and the keys that type them (the keys' own
// characters are in the table of keys, key_usage.h).
constexpr uint8_t shifted_scan[][2] = {
    {'!', 0x02},          {'@', 0x03},           {'#', 0x04},           {'$', 0x05},
    {'%', 0x06},          {'^', 0x07},           {'&', 0x08},           {'*', 0x09},
    {'(', 0x0A},          {')', 0x0B},           {'_', scan_minus},     {'+', scan_equals},
    {'{', scan_lbracket}, {'}', scan_rbracket},  {':', scan_semicolon}, {'"', scan_apostrophe},
    {'~', scan_grave},    {'|', scan_backslash}, {'<', scan_comma},     {'>', scan_period},
    {'?', scan_slash},
};

// A key of the table by its script name; a single letter goes by either case.
const KeyCode* named_key(const std::string& name) {
  std::string wanted = name;
  if (wanted.size() == 1 && wanted[0] >= 'a' && wanted[0] <= 'z')
    wanted[0] = static_cast<char>(wanted[0] - 'a' + 'A');
  for (int i = 0; i < key_code_count; i++)
    if (key_codes[i].name && wanted == key_codes[i].name) return &key_codes[i];
  return nullptr;
}

std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) i++;
    if (i >= line.size()) break;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') j++;
    words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

bool parse_count(const std::string& word, uint32_t* value) {
  if (word.empty() || word.size() > 9) return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  *value = static_cast<uint32_t>(std::strtoul(word.c_str(), nullptr, 10));
  return true;
}

// A position of the mouse: X and Y of the frame, whole numbers.
bool parse_point(const std::string& x_word, const std::string& y_word, int16_t* x, int16_t* y) {
  uint32_t vx = 0, vy = 0;
  if (!parse_count(x_word, &vx) || !parse_count(y_word, &vy)) return false;
  if (vx >= static_cast<uint32_t>(display_width) || vy >= static_cast<uint32_t>(display_height))
    return false;
  *x = static_cast<int16_t>(vx);
  *y = static_cast<int16_t>(vy);
  return true;
}

// Step I of N on the way from A to B, rounded to the nearest pixel (halves away from A).
int16_t step_between(int16_t a, int16_t b, int i, int n) {
  const int d = (b - a) * i;
  return static_cast<int16_t>(a + (d >= 0 ? (2 * d + n) / (2 * n) : -((-2 * d + n) / (2 * n))));
}

}  // namespace

int script_key_code(const std::string& name, uint8_t* ch) {
  *ch = 0;
  if (name == "Other") return 0;  // a key the game has no scan code for: it goes down as 0
  if (const KeyCode* key = named_key(name)) {
    *ch = key->ch;  // a letter pressed alone types lower case
    return key->scan;
  }
  if (name.size() >= 3 && name.size() <= 4 && name[0] == '0' &&
      (name[1] == 'x' || name[1] == 'X')) {
    char* end = nullptr;
    long v = std::strtol(name.c_str() + 2, &end, 16);
    if (*end == 0 && v >= 1 && v <= 0x7F) return static_cast<int>(v);
  }
  return -1;
}

uint8_t script_char_key(uint8_t ch) {
  if (ch >= 'A' && ch <= 'Z') return letter_scan[ch - 'A'];
  // The main block's keys: the shifted ones, then those that type their own character
  // (the table holds the main block before the keypad, so '-' and Enter are the main ones).
  for (const auto& p : shifted_scan)
    if (p[0] == ch) return p[1];
  for (int i = 0; i < key_code_count; i++)
    if (key_codes[i].ch == ch && ch != 0) return key_codes[i].scan;
  return 0;  // Cyrillic letters and other characters arrive as text only
}

bool script_parse(const std::string& text, Script* script, std::string* error) {
  script->actions.clear();
  uint32_t t = 0;
  auto add = [&](HostEventKind kind, uint8_t code) {
    script->actions.push_back({t, {kind, code}, {}});
  };
  auto add_mouse = [&](HostEventKind kind, uint8_t button, int16_t x, int16_t y) {
    script->actions.push_back({t, {kind, button, x, y}, {}});
  };
  // A key goes down, types its character and comes up; `type` presses no key for a
  // character without one, while `key Other` is a key with no code of its own.
  auto press = [&](uint8_t scan, uint8_t ch, bool has_key) {
    if (has_key) add(HostEventKind::KeyDown, scan);
    if (ch) add(HostEventKind::Char, ch);
    if (has_key) add(HostEventKind::KeyUp, scan);
    t++;
  };
  std::istringstream in(text);
  std::string line;
  int line_no = 0;
  auto fail = [&](const std::string& what) {
    *error = "line " + std::to_string(line_no) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    line_no++;
    // A '#' starts a comment, except inside the quoted text of `type`.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); i++) {
      if (line[i] == '"') quoted = !quoted;
      if (line[i] == '#' && !quoted) {
        line.resize(i);
        break;
      }
    }
    std::vector<std::string> words = split_words(line);
    if (words.empty()) continue;
    const std::string& cmd = words[0];
    if (cmd == "wait") {
      uint32_t n = 0;
      if (words.size() != 2 || !parse_count(words[1], &n))
        return fail("wait needs one number of ticks");
      if (n > max_script_ticks - t) return fail("the script runs past its limit of ticks");
      t += n;
    } else if (cmd == "key") {
      if (words.size() < 2) return fail("key needs at least one key name");
      for (size_t i = 1; i < words.size(); i++) {
        uint8_t ch = 0;
        int scan = script_key_code(words[i], &ch);
        if (scan < 0) return fail("unknown key name '" + words[i] + "'");
        press(static_cast<uint8_t>(scan), ch, true);
      }
    } else if (cmd == "down" || cmd == "up") {
      if (words.size() != 2) return fail(cmd + " needs one key name");
      uint8_t ch = 0;
      int scan = script_key_code(words[1], &ch);
      if (scan < 0) return fail("unknown key name '" + words[1] + "'");
      add(cmd == "down" ? HostEventKind::KeyDown : HostEventKind::KeyUp,
          static_cast<uint8_t>(scan));
      if (cmd == "down" && ch) add(HostEventKind::Char, ch);
    } else if (cmd == "type") {
      size_t open = line.find('"');
      size_t close = open == std::string::npos ? open : line.find('"', open + 1);
      if (close == std::string::npos) return fail("type needs a quoted text");
      std::string rest = line.substr(close + 1);
      if (!split_words(rest).empty()) return fail("type takes one quoted text");
      std::string cp;
      if (!utf8_to_cp1251(line.substr(open + 1, close - open - 1), &cp))
        return fail("type text has a character without a CP1251 code");
      for (unsigned char c : cp) press(script_char_key(c), c, script_char_key(c) != 0);
    } else if (cmd == "shot") {
      if (words.size() != 2) return fail("shot needs one file name");
      script->actions.push_back({t, {}, words[1]});
    } else if (cmd == "focus") {
      if (words.size() != 2 || (words[1] != "on" && words[1] != "off"))
        return fail("focus takes on or off");
      add(HostEventKind::Focus, words[1] == "on" ? 1 : 0);
    } else if (cmd == "hide" || cmd == "show") {
      if (words.size() != 1) return fail(cmd + " takes no argument");
      add(HostEventKind::Activate, cmd == "show" ? 1 : 0);
    } else if (cmd == "close") {
      if (words.size() != 1) return fail("close takes no argument");
      add(HostEventKind::Close, 0);
    } else if (cmd == "pad") {
      if (words.size() < 2) return fail("pad needs at least one button name");
      for (size_t i = 1; i < words.size(); i++) {
        const int button = pad_button_from_name(words[i].c_str());
        if (button < 0) return fail("unknown pad button '" + words[i] + "'");
        add(HostEventKind::PadDown, static_cast<uint8_t>(button));
        add(HostEventKind::PadUp, static_cast<uint8_t>(button));
        t++;
      }
    } else if (cmd == "paddown" || cmd == "padup") {
      if (words.size() != 2) return fail(cmd + " needs one button name");
      const int button = pad_button_from_name(words[1].c_str());
      if (button < 0) return fail("unknown pad button '" + words[1] + "'");
      add(cmd == "paddown" ? HostEventKind::PadDown : HostEventKind::PadUp,
          static_cast<uint8_t>(button));
    } else if (cmd == "mouse") {
      int16_t x = 0, y = 0;
      if (words.size() != 3 || !parse_point(words[1], words[2], &x, &y))
        return fail("mouse needs X 0..639 and Y 0..479");
      add_mouse(HostEventKind::MouseMove, 0, x, y);
      t++;
    } else if (cmd == "click") {
      int16_t x = 0, y = 0;
      if ((words.size() != 3 && words.size() != 4) || !parse_point(words[1], words[2], &x, &y))
        return fail("click needs X 0..639 and Y 0..479, and may end in right");
      if (words.size() == 4 && words[3] != "right")
        return fail("click takes right or nothing after X Y, not '" + words[3] + "'");
      const uint8_t button = words.size() == 4 ? mouse_right : mouse_left;
      add_mouse(HostEventKind::MouseMove, 0, x, y);
      add_mouse(HostEventKind::MouseDown, button, x, y);
      add_mouse(HostEventKind::MouseUp, button, x, y);
      t++;
    } else if (cmd == "drag") {
      int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (words.size() != 5 || !parse_point(words[1], words[2], &x1, &y1) ||
          !parse_point(words[3], words[4], &x2, &y2))
        return fail("drag needs X1 Y1 X2 Y2, each X 0..639 and Y 0..479");
      add_mouse(HostEventKind::MouseMove, 0, x1, y1);
      add_mouse(HostEventKind::MouseDown, mouse_left, x1, y1);
      t++;
      constexpr int drag_steps = 8;
      for (int i = 1; i <= drag_steps; i++) {
        add_mouse(HostEventKind::MouseMove, 0, step_between(x1, x2, i, drag_steps),
                  step_between(y1, y2, i, drag_steps));
        t++;
      }
      add_mouse(HostEventKind::MouseUp, mouse_left, x2, y2);
      t++;
    } else {
      return fail("unknown command '" + cmd + "'");
    }
  }
  // When the script ends, the window is closed.
  add(HostEventKind::Close, 0);
  return true;
}

bool script_load(const char* path, Script* script, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    *error = std::string(path) + ": cannot be read";
    return false;
  }
  std::ostringstream ss;
  ss << f.rdbuf();
  if (!script_parse(ss.str(), script, error)) {
    *error = std::string(path) + ": " + *error;
    return false;
  }
  return true;
}
