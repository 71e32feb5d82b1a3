// The editor's loop: the author's keys and mouse in, the changed scene out, until the author
// leaves with the work saved or let go on purpose.
#include <cstdio>

#include "editor/editor.h"
#include "editor/editor_edit.h"
#include "editor/editor_keys.h"
#include "platform/files/file_write.h"
#include "platform/host.h"
#include "platform/scan_codes.h"
#include "shell/keyboard.h"
#include "sound/music.h"
#include "world/level.h"
#include "world/panel.h"
#include "world/play.h"
#include "world/scene_draw.h"

EditorState editor;

namespace {

uint8_t letter(char c) {
  return letter_scan[c - 'a'];
}

void restore(const EditSnapshot& s) {
  editor.doc.scenes = s.scenes;
  editor.scene = s.scene;
  editor.plane = s.plane;
  editor.scope = -1;
  editor_refresh();
}

// One step back (undo) or forth (redo): the place left goes onto the other list.
bool travel(std::vector<EditSnapshot>* from, std::vector<EditSnapshot>* to, const char* said) {
  if (from->empty()) return false;
  to->push_back(edit_snapshot());
  restore(from->back());
  from->pop_back();
  edit_say(said);
  return true;
}

// The window's close button (or a signal): the editor asks first when work is unsaved.
void editor_close() {
  editor.close_asked = true;
}

// A close that did not come from the author's keys: the session may be ending, or the
// window be gone. The work is put beside the file first; then the author is asked, if
// anyone can be.
void close_requested() {
  if (!editor_dirty()) {
    editor.quit = true;
    return;
  }
  editor.kept_path = editor_keep_unsaved();
  if (host_window_gone()) {
    std::fprintf(
        stderr, "tq: the window is gone; the unsaved work is kept in %s\n",
        editor.kept_path.empty() ? "nothing (it could not be written)" : editor.kept_path.c_str());
    editor.quit = true;
    return;
  }
  editor_leave();
}

// The question answered: the copy kept for a close is not needed any more.
void drop_kept_copy() {
  if (!editor.kept_path.empty()) std::remove(editor.kept_path.c_str());
  editor.kept_path.clear();
}

// The keys while a question waits for its answer.
void answer_key(uint8_t scan) {
  const EditAsk ask = editor.ask;
  if (ask == EditAsk::SaveOnQuit || ask == EditAsk::Overwrite) {
    if (ask == EditAsk::SaveOnQuit &&
        (scan == scan_esc || scan == letter('y') || scan == letter('n')))
      drop_kept_copy();
    if (scan == scan_esc) {
      editor.ask = EditAsk::None;
      edit_say(ask == EditAsk::Overwrite ? "not saved: the file on the disk is kept" : "");
    } else if (scan == letter('y')) {
      editor.ask = EditAsk::None;
      edit_save(ask == EditAsk::Overwrite);
      if (ask == EditAsk::SaveOnQuit && !editor_dirty()) editor.quit = true;
    } else if (scan == letter('n') && ask == EditAsk::SaveOnQuit) {
      editor.ask = EditAsk::None;
      editor.quit = true;
    }
    editor.redraw = true;
    return;
  }
  if (ask == EditAsk::TeleportId || ask == EditAsk::TeleportTarget) {
    if (scan == scan_esc) editor.ask = EditAsk::None;
    editor.redraw = true;
    return;  // the character comes as a Char
  }
  if (scan == scan_esc) {
    editor.ask = EditAsk::None;
  } else if (scan == scan_enter && (ask != EditAsk::Brief || editor.ctrl)) {
    edit_answer_done();
  } else if (scan == scan_backspace && !editor.answer.empty()) {
    editor.answer.pop_back();
  }
  editor.redraw = true;
}

}  // namespace

std::string editor_keep_unsaved() {
  if (editor.doc.path.empty() || !editor_dirty()) return {};
  const std::string kept = editor.doc.path + ".unsaved";
  const std::string text = doc_text(editor.doc);
  return file_write_atomic(kept, text.data(), text.size()) ? kept : std::string();
}

bool editor_dirty() {
  return editor.doc.scenes != editor.saved;
}

EditSnapshot edit_snapshot() {
  return {editor.doc.scenes, editor.scene, editor.plane};
}

void edit_remember(const EditSnapshot& before) {
  editor.undo.push_back(before);
  editor.redo.clear();
}

void edit_begin() {
  edit_remember(edit_snapshot());
}

void edit_refused(const char* why) {
  editor.message = why;
  editor.message_error = true;
  editor.redraw = true;
}

void edit_say(const std::string& text) {
  editor.message = text;
  editor.message_error = false;
  editor.redraw = true;
}

bool edit_undo() {
  return travel(&editor.undo, &editor.redo, "undone");
}

bool edit_redo() {
  return travel(&editor.redo, &editor.undo, "redone");
}

void edit_save(bool overwrite_changed) {
  if (!overwrite_changed && doc_changed_on_disk(editor.doc)) {
    editor.ask = EditAsk::Overwrite;
    editor.redraw = true;
    return;
  }
  std::string error;
  const bool saved = doc_save(&editor.doc, &error);
  // The save reads its text back through the level reader: the table is the editor's again.
  editor_refresh();
  if (!saved) {
    edit_refused((error + " - the work is kept here").c_str());
    return;
  }
  editor.saved = editor.doc.scenes;
  edit_say("saved " + editor.doc.path);
}

void editor_refresh() {
  const int n = static_cast<int>(editor.doc.scenes.size());
  if (editor.scene >= n) editor.scene = n - 1;
  if (editor.scene < 0) editor.scene = 0;
  const DocScene& s = edit_scene();
  const int planes = static_cast<int>(s.planes.size());
  if (editor.plane >= planes) editor.plane = planes - 1;
  if (editor.plane < 0 && planes > 0) editor.plane = 0;
  if (editor.scope >= static_cast<int>(s.scopes.size())) editor.scope = -1;
  if (const DocPlane* p = edit_plane()) {
    if (editor.column >= p->w) editor.column = static_cast<uint8_t>(p->w ? p->w - 1 : 0);
    if (editor.row >= p->h) editor.row = static_cast<uint8_t>(p->h ? p->h - 1 : 0);
  }
  editor.problems.clear();
  editor.level_ok = doc_to_level(editor.doc);
  if (editor.level_ok && editor.scene < level.scene_count) {
    level.current_scene = &level.scene_table[editor.scene];
    // The checks build the scene's world: the picture and the mouse use it as it is.
    level_check_scene(*level.current_scene, editor.scene + 1, &editor.problems);
  } else {
    level.current_scene = nullptr;
    editor.level_ok = false;
  }
  editor.redraw = true;
}

void editor_key(uint8_t scan) {
  if (scan == scan_ctrl) {
    editor.ctrl = true;
    return;
  }
  if (editor.ask != EditAsk::None) return answer_key(scan);
  if (editor.help) {
    // Any key puts the help away; it does nothing else.
    if (scan != scan_lshift && scan != scan_rshift) editor.help = false;
    editor.redraw = true;
    return;
  }
  const bool shift = key_state.shift_held != 0;
  if (editor.ctrl) {
    if (const EditorKey* k = editor_key_find(scan, true, shift)) k->act(scan);
    return;
  }
  editor.message.clear();
  editor.redraw = true;
  if (const EditorKey* k = editor_key_find(scan, false, shift)) k->act(scan);
}

void editor_leave() {
  if (!editor_dirty()) {
    editor.quit = true;
    return;
  }
  editor.ask = EditAsk::SaveOnQuit;
  editor.redraw = true;
}

void editor_char(uint8_t ch) {
  switch (editor.ask) {
    case EditAsk::TeleportId:
    case EditAsk::TeleportTarget: {
      if (ch == 27 || ch == 13 || ch == 8) return;  // the keys say what these do
      const bool target = editor.ask == EditAsk::TeleportTarget;
      editor.ask = EditAsk::None;
      edit_teleport_char(target, ch);
      return;
    }
    case EditAsk::Name:
    case EditAsk::Time:
    case EditAsk::Charges:
    case EditAsk::Growth:
      if (ch == 13 || ch == 27 || ch == 8) return;
      [[fallthrough]];
    case EditAsk::Brief:
      if (ch == 27 || ch == 8 || (ch == 13 && editor.ctrl)) return;
      if (edit_answer_char(ch)) editor.redraw = true;
      return;
    default: return;
  }
}

bool editor_run(const char* path) {
  std::string error;
  if (!doc_open(path, &editor.doc, &error)) {
    std::fprintf(stderr, "tq: %s\n", error.c_str());
    return false;
  }
  // A file without a scene the reader could take starts with one new scene.
  if (editor.doc.scenes.empty()) editor.doc.scenes.push_back(DocEntry{});
  editor.saved = editor.doc.scenes;
  if (!editor.doc.problems.empty()) {
    editor.message = editor.doc.problems.front();
    editor.message_error = true;
  }
  // The close handler of whoever opened the editor comes back when it is left.
  void (*const found_close)() = close_handler;
  close_handler = editor_close;
  host_take_mouse(true);
  host_show_cursor(true);
  scene_panel_frame = panel_frame;
  game.lives = start_lives;
  game.score = 0;
  editor_refresh();
  while (!editor.quit) {
    HostEvent e;
    while (!editor.quit && host_next_event(&e)) {
      window_proc(e);
      switch (e.kind) {
        case HostEventKind::KeyDown: {
          // A question opened by a key does not take that key's own character.
          const EditAsk before = editor.ask;
          editor.skip_char = false;
          editor_key(e.code);
          if (before == EditAsk::None && editor.ask != EditAsk::None) editor.skip_char = true;
          break;
        }
        case HostEventKind::KeyUp:
          if (e.code == scan_ctrl) editor.ctrl = false;
          break;
        case HostEventKind::Char:
          if (editor.skip_char)
            editor.skip_char = false;
          else
            editor_char(e.code);
          break;
        case HostEventKind::Focus:
          if (e.code == 0) editor.ctrl = false;  // its release goes to the other window
          break;
        case HostEventKind::MouseMove:
        case HostEventKind::MouseDown:
        case HostEventKind::MouseUp: editor_mouse(e.kind, e.code, e.x, e.y); break;
        default: break;
      }
      if (editor.close_asked) {
        editor.close_asked = false;
        close_requested();
      }
    }
    if (editor.quit) break;
    if (editor.redraw) {
      editor.redraw = false;
      editor_draw();
    }
    host_idle(IdleWake::Event);
  }
  music_play(nullptr);
  host_take_mouse(false);
  close_handler = found_close;
  // Nothing of this visit is left for the next one.
  editor = EditorState{};
  return true;
}
