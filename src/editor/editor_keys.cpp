// The editor's keys and F1's page, from one table.
#include "editor/editor_keys.h"

#include <iterator>

#include "editor/editor.h"
#include "editor/editor_edit.h"
#include "platform/scan_codes.h"
#include "shell/keyboard.h"
#include "world/level.h"

namespace {

// Scan code of a lower-case letter from letter_scan, indexed from 'a', so only 'a' to 'z' may be
// passed.
constexpr uint8_t letter(char c) {
  return letter_scan[c - 'a'];
}

bool shift_held() {
  return key_state.shift_held != 0;
}

// An arrow as a step along the columns (Left, Right) and the rows (Up, Down).
int step_x(uint8_t scan) {
  // Any key other than the arrows gives 0, so one handler serves all four arrows.
  return scan == scan_left ? -1 : scan == scan_right ? 1 : 0;
}

int step_y(uint8_t scan) {
  return scan == scan_up ? -1 : scan == scan_down ? 1 : 0;
}

void cursor(uint8_t scan) {
  edit_cursor(step_x(scan), step_y(scan));
}

void resize(uint8_t scan) {
  edit_resize_plane(step_x(scan), step_y(scan));
}

void next_plane(uint8_t) {
  edit_next_plane(1);
}

void previous_plane(uint8_t) {
  edit_next_plane(-1);
}

// The selected scope strip by 8 pixels (1 with Shift); without one, the plane along x and y.
void ctrl_arrow(uint8_t scan) {
  if (editor.scope >= 0) {
    // A step of 8 pixels, or 1 with Shift held.
    const int step = shift_held() ? 1 : 8;
    edit_move_scope(step_x(scan) * step, step_y(scan) * step);
  } else {
    edit_move_plane(step_x(scan), step_y(scan), 0);
  }
}

void along_z(uint8_t scan) {
  // Home moves the plane one step up z, End one step down.
  edit_move_plane(0, 0, scan == scan_home ? 1 : -1);
}

// The selected scope strip, or else the selected plane.
void delete_selected(uint8_t) {
  if (editor.scope >= 0)
    edit_delete_scope();
  else
    edit_delete_plane();
}

// 1, 2 and 3 for the three types; Ins for a top.
void add_plane(uint8_t scan) {
  // Counted from digit_scan(1): 1 gives type 0 and 3 gives type 2.
  edit_add_plane(scan == scan_ins ? plane_xz : static_cast<uint8_t>(scan - digit_scan(1)));
}

void teleport(uint8_t) {
  edit_toggle_teleport();
}

// I asks for the teleport's name, O for the one it leads to.
void ask_teleport(uint8_t scan) {
  // The question opens only when a teleport is on the cursor cell; otherwise edit_teleport_here
  // has already said there is none. The answer starts empty.
  if (edit_teleport_here() >= 0) {
    editor.ask = scan == letter('i') ? EditAsk::TeleportId : EditAsk::TeleportTarget;
    editor.answer.clear();
  }
}

void animation(uint8_t) {
  edit_teleport_animation();
}

void start_here(uint8_t) {
  edit_start_here();
}

void start_turn(uint8_t) {
  edit_start_turn();
}

void add_scope(uint8_t) {
  edit_add_scope();
}

void let_go_scope(uint8_t) {
  // Lets go of the strip, so Ctrl+arrows and Del act on the plane again.
  editor.scope = -1;
}

void song(uint8_t) {
  // Shift+M steps back through the songs.
  edit_song(shift_held() ? -1 : 1);
}

// The scene's values, a question each.
void ask_scene(uint8_t scan) {
  // Only G reaches this function without being N, B, E or C, so Growth takes the rest.
  edit_ask(scan == letter('n')   ? EditAsk::Name
           : scan == letter('b') ? EditAsk::Brief
           : scan == letter('e') ? EditAsk::Time
           : scan == letter('c') ? EditAsk::Charges
                                 : EditAsk::Growth);
}

void go_scene(uint8_t scan) {
  edit_go_scene(scan == scan_pgup ? -1 : 1);
}

void move_scene(uint8_t scan) {
  edit_move_scene(scan == scan_pgup ? -1 : 1);
}

void new_scene(uint8_t) {
  edit_new_scene(false);
}

void copy_scene(uint8_t) {
  edit_new_scene(true);
}

void delete_scene(uint8_t) {
  edit_delete_scene();
}

void undo_redo(uint8_t scan) {
  // Ctrl+Z undoes; the only other key on this row is Y, which redoes.
  if (scan == letter('z')) {
    if (!edit_undo()) edit_say("nothing to undo");
  } else if (!edit_redo()) {
    edit_say("nothing to redo");
  }
}

void save(uint8_t) {
  edit_save(false);
}

void quit(uint8_t) {
  editor_leave();
}

void play(uint8_t) {
  editor_play();
}

void side_panel(uint8_t) {
  editor.panel = !editor.panel;
}

void help(uint8_t) {
  editor.help = true;
}

// Up to four scan codes; 0 marks an empty place, which editor_key_find skips.
constexpr KeyScans keys(uint8_t a, uint8_t b = 0, uint8_t c = 0, uint8_t d = 0) {
  return {{a, b, c, d}};
}

// A row with no keys and no action is only a line on F1's page.
constexpr KeyScans no_keys{};
constexpr KeyScans arrows = keys(scan_left, scan_right, scan_up, scan_down);

}  // namespace

// Each row gives the keys as F1 shows them, what they do, the column each text starts at, the
// modifiers, up to four scan codes and the action. Order counts twice: editor_key_find takes the
// first row that matches, and on F1's page a row at column 0 starts a new line while any other
// joins the line before.
const EditorKey editor_keys[] = {
    {"", "- THE LEVEL EDITOR'S KEYS (ANY KEY PUTS THIS AWAY)", 0, 0, KeyHold::Any, no_keys,
     nullptr},
    {"Arrows", "the cursor cell", 0, 12, KeyHold::Bare, arrows, cursor},
    {"Shift+arrows", "the plane narrower/wider", 33, 47, KeyHold::Shift, arrows, resize},
    {"Tab", "the next plane", 0, 12, KeyHold::Bare, keys(scan_tab), next_plane},
    {"Shift+Tab", "the one before", 33, 47, KeyHold::Shift, keys(scan_tab), previous_plane},
    {"Ctrl+arrows", "the plane along x (left/right) and y (up/down)", 0, 12, KeyHold::Ctrl, arrows,
     ctrl_arrow},
    {"Home, End", "the plane along z", 0, 12, KeyHold::Any, keys(scan_home, scan_end), along_z},
    {"Del", "delete the plane", 33, 47, KeyHold::Any, keys(scan_del), delete_selected},
    {"1, 2, 3", "add a plane: xy (left side), yz (right side), xz (top)", 0, 12, KeyHold::Any,
     keys(digit_scan(1), digit_scan(2), digit_scan(3)), add_plane},
    {"T", "teleport on the cursor cell, or take it away", 0, 12, KeyHold::Any, keys(letter('t')),
     teleport},
    {"I, O", "its name, the name it leads to", 0, 12, KeyHold::Any, keys(letter('i'), letter('o')),
     ask_teleport},
    {"A", "animated or still", 46, 49, KeyHold::Any, keys(letter('a')), animation},
    {"S", "the start on the cursor cell", 0, 12, KeyHold::Any, keys(letter('s')), start_here},
    {"D", "turn the start", 46, 49, KeyHold::Any, keys(letter('d')), start_turn},
    {"V", "a scope strip at the pointer", 0, 12, KeyHold::Any, keys(letter('v')), add_scope},
    // Ctrl+arrows answer above; said again beside the strip they also move.
    {"Ctrl+arrows", "move it", 46, 58, KeyHold::Ctrl, no_keys, nullptr},
    {"N, B", "the scene's name, its brief", 0, 12, KeyHold::Any, keys(letter('n'), letter('b')),
     ask_scene},
    {"M, Shift+M", "the song", 46, 58, KeyHold::Any, keys(letter('m')), song},
    {"E, C, G", "its time, charges and growth", 0, 12, KeyHold::Any,
     keys(letter('e'), letter('c'), letter('g')), ask_scene},
    {"PgUp, PgDn", "the scene before, after", 0, 12, KeyHold::Any, keys(scan_pgup, scan_pgdn),
     go_scene},
    {"Ctrl+PgUp/PgDn", "move the scene", 38, 54, KeyHold::Ctrl, keys(scan_pgup, scan_pgdn),
     move_scene},
    {"Ctrl+N", "a new scene after this", 0, 12, KeyHold::Ctrl, keys(letter('n')), new_scene},
    {"Ctrl+D", "a copy of this scene", 37, 45, KeyHold::Ctrl, keys(letter('d')), copy_scene},
    {"Ctrl+Del", "delete the scene", 0, 12, KeyHold::Ctrl, keys(scan_del), delete_scene},
    {"", "- THE MOUSE", 0, 0, KeyHold::Any, no_keys, nullptr},
    {"Left click", "pick the plane and cell (or a scope strip); drag moves it", 0, 12, KeyHold::Any,
     no_keys, nullptr},
    {"Right click", "the plane beneath the selected one", 0, 12, KeyHold::Any, no_keys, nullptr},
    {"", "- THE WORK", 0, 0, KeyHold::Any, no_keys, nullptr},
    {"Ctrl+Z, Ctrl+Y", "undo, redo", 0, 16, KeyHold::Ctrl, keys(letter('z'), letter('y')),
     undo_redo},
    {"Ctrl+S", "save", 33, 41, KeyHold::Ctrl, keys(letter('s')), save},
    {"Ctrl+Q", "quit", 51, 59, KeyHold::Ctrl, keys(letter('q')), quit},
    {"F5", "play the scene from its start; Esc comes back", 0, 12, KeyHold::Any, keys(scan_f5),
     play},
    {"F3", "the side panel on or off", 0, 12, KeyHold::Any, keys(scan_f3), side_panel},
    {"", "- MARKS", 0, 0, KeyHold::Any, no_keys, nullptr},
    {"", "yellow: the selected plane, white: the cursor cell, green: the start", 0, 0, KeyHold::Any,
     no_keys, nullptr},
    {"", "red: a plane with a problem, blue lines: where the teleports lead", 0, 0, KeyHold::Any,
     no_keys, nullptr},
    // Keys the page leaves out: F1, which puts it up, Ins beside 1, 2, 3, and Esc for a
    // strip. The README lists them.
    {"F1", "these keys", off_page, 0, KeyHold::Any, keys(scan_f1), help},
    {"Ins", "add a top", off_page, 0, KeyHold::Any, keys(scan_ins), add_plane},
    {"Esc", "let go of the selected scope strip", off_page, 0, KeyHold::Any, keys(scan_esc),
     let_go_scope},
};

const size_t editor_key_rows = std::size(editor_keys);

// Rows without an action are only text and are skipped. A Ctrl row needs Ctrl down, whatever Shift
// is; every other row needs Ctrl up, a Shift row needs Shift down, a Bare row needs it up, and Any
// takes either. Example: Shift+Tab passes over the Bare Tab row and matches the Shift row after
// it.
const EditorKey* editor_key_find(uint8_t scan, bool ctrl, bool shift) {
  for (const EditorKey& k : editor_keys) {
    if (!k.act) continue;
    const bool held = k.hold == KeyHold::Ctrl ? ctrl
                                              : !ctrl && (k.hold == KeyHold::Any ||
                                                          (k.hold == KeyHold::Shift) == shift);
    if (!held) continue;
    for (const uint8_t s : k.scans.scan)
      if (s && s == scan) return &k;
  }
  return nullptr;
}

// A line already past a column is not cut: the next text follows at once. Example: "Tab" at 0 with
// its words at 12 gets nine spaces before them.
std::vector<std::string> editor_help_page() {
  std::vector<std::string> page;
  for (const EditorKey& k : editor_keys) {
    if (k.at == off_page) continue;
    if (k.at == 0 || page.empty()) page.emplace_back();
    std::string& line = page.back();
    if (line.size() < k.at) line.resize(k.at, ' ');
    line += k.keys;
    if (line.size() < k.does_at) line.resize(k.does_at, ' ');
    line += k.does;
  }
  return page;
}
