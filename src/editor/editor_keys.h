// The editor's keys: one table says what each key does and where F1's page shows it. The
// loop finds a key's row here, F1's page is built from the rows, and the README's list is
// held to them by a test.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Which modifiers a row's keys go with.
enum class KeyHold : uint8_t {
  Any,    // without Ctrl, Shift or not (the row's action may look at Shift itself)
  Bare,   // without Ctrl or Shift
  Shift,  // with Shift, without Ctrl
  Ctrl,   // with Ctrl, Shift or not
};

constexpr uint8_t off_page = 255;  // a row F1's page leaves out

// The keys a row answers to, 0 after the last.
struct KeyScans {
  uint8_t scan[4];
};

// A row of the table. Rows come in the order of F1's page; a row may be a line of the page
// that is no key (a heading, the mouse, the marks), and a key may be named on the page a
// second time by a row that answers to nothing.
struct EditorKey {
  const char* keys;  // as F1's page names them; "" when the line names none
  const char* does;  // in F1's words; a line that begins with '-' is a heading
  uint8_t at;        // the column of the keys on the page, 0 starting a new line; or off_page
  uint8_t does_at;   // the column of the words
  KeyHold hold;
  KeyScans scans;
  void (*act)(uint8_t scan);  // what they do; nullptr for a row that answers to none
};

extern const EditorKey editor_keys[];
extern const size_t editor_key_rows;

// The row that answers to SCAN with Ctrl and Shift as they are, or nullptr.
const EditorKey* editor_key_find(uint8_t scan, bool ctrl, bool shift);
// F1's page, line by line.
std::vector<std::string> editor_help_page();
