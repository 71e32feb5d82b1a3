// The level editor: a level script's scenes built and changed on the game's own picture of
// them, checked as the author goes, tried at once in real play, saved in the text form.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/level_doc.h"
#include "platform/host.h"
#include "world/level_check.h"

// What the editor asks while it waits for the author's answer.
enum class EditAsk : uint8_t {
  None,
  Name,   // the scene's name
  Brief,  // the brief, several lines
  Time,   // a number each
  Charges,
  Growth,
  TeleportId,      // one character
  TeleportTarget,  // one character, Space for none
  SaveOnQuit,      // Y save and quit, N quit without saving, Esc stay
  Overwrite,       // the file changed on the disk: Y overwrite, Esc keep it
};

// One step of the history: the scenes and where the author was.
struct EditSnapshot {
  std::vector<DocEntry> scenes;
  int scene = 0;
  int plane = 0;
};

struct EditorState {
  LevelDoc doc;
  std::vector<DocEntry> saved;  // the scenes as the file holds them
  std::vector<EditSnapshot> undo, redo;
  int scene = 0;                       // the scene shown, an index into doc.scenes
  int plane = 0;                       // the selected plane of it; -1 when it has none
  int scope = -1;                      // the selected scope strip, -1 when none
  uint8_t column = 0, row = 0;         // the cursor cell on the selected plane
  std::vector<LevelProblem> problems;  // what level-check says of the scene shown
  bool level_ok = false;               // the level table holds the document
  std::string message;                 // the last word to the author
  bool message_error = false;
  bool help = false;  // F1's keys over the view
  bool panel = true;  // the side panel shown
  EditAsk ask = EditAsk::None;
  std::string answer;  // what has been typed for the question
  bool ctrl = false;
  bool skip_char = false;  // the character of the key that opened the question is not the answer
  int song = -1;           // the song last chosen with M
  // The mouse: a left press on the selected plane drags it by whole lattice steps.
  int mouse_x = 0, mouse_y = 0;
  bool dragging = false;
  int drag_x = 0, drag_y = 0;  // where the drag started
  DocPlane drag_plane{};       // the plane as it was then
  bool quit = false;           // the editor ends after this pass
  bool close_asked = false;    // the window was closed: ask first
  std::string kept_path;       // the copy of the unsaved work written at a close, until answered
  bool redraw = true;
};

extern EditorState editor;

// Opens PATH and runs the editor until the author leaves. False, with the reason on
// standard error, when the file cannot be read. It may be run again: on its way out it puts
// back the close handler it found and leaves `editor` as new.
bool editor_run(const char* path);

// Pieces open to the tests and to each other.
DocScene& edit_scene();
DocPlane* edit_plane();  // nullptr when the scene has none
bool editor_dirty();     // changes not saved
// Writes the unsaved work (the whole text a save would write) to FILE.unsaved beside the
// file, never over the file itself. Returns its path; empty when there is nothing unsaved
// or it could not be written. For the ways out that cannot ask.
std::string editor_keep_unsaved();
EditSnapshot edit_snapshot();  // the scenes and where the author is, now
// A change was made since BEFORE: BEFORE goes into the history, and what was undone is gone.
void edit_remember(const EditSnapshot& before);
void edit_begin();  // a change is about to be made: history kept
void edit_refused(const char* why);
void edit_say(const std::string& text);
void editor_refresh();  // level table, world and problems from the document
void editor_draw();     // the whole picture
bool edit_undo();
bool edit_redo();
void edit_save(bool overwrite_changed);
void editor_leave();            // Ctrl+Q: the editor ends, asking first when work is unsaved
void editor_key(uint8_t scan);  // a key that went down
void editor_char(uint8_t ch);   // a character typed
void editor_mouse(HostEventKind kind, uint8_t button, int x, int y);
void editor_play();  // F5
// The plane and cell under the screen point: the topmost, or the next one below the
// selected plane when `below` is set. False when no cell lies there.
bool editor_pick(int x, int y, bool below, int* plane, uint8_t* column, uint8_t* row);
