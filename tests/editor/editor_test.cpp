// The editor's changes without a window: the limits refused with a message and nothing
// changed, the history undone and redone whole, a save that cannot be made or would write
// over a file changed meanwhile, and the mouse picking the cell under the pointer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/editor.h"
#include "editor/editor_edit.h"
#include "platform/host.h"
#include "shell/keyboard.h"
#include "shell/log.h"
#include "shell/process.h"
#include "support/files.h"
#include "support/headless_host.h"
#include "video/draw.h"
#include "video/sys_font.h"
#include "world/level.h"
#include "world/world.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class Editor : public testing::Test {
 protected:
  void SetUp() override {
    proc.sound_off = 1;  // M plays the song: no sound here
    log_init(sys_font);  // the reader tells a refused line in the log
    dir = test_files::temp_folder("tq_editor_");
    path = dir + "/level.txt";
  }
  void TearDown() override {
    editor = EditorState{};
    level_reset();
    world_reset();
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    ASSERT_FALSE(error) << error.message();
  }
  // Opens TEXT as the file, as editor_run does before its loop.
  void open(const std::string& text) {
    write_file(path, text);
    open_path(path);
  }
  void open_path(const std::string& p) {
    editor = EditorState{};
    std::string error;
    ASSERT_TRUE(doc_open(p, &editor.doc, &error)) << error;
    if (editor.doc.scenes.empty()) editor.doc.scenes.push_back(DocEntry{});
    editor.saved = editor.doc.scenes;
    editor_refresh();
  }
  std::string dir, path;
};

const char* const one_floor = "scene\nname \"FLOOR\"\nplane xz 10 100 10 10 10\n";

TEST_F(Editor, WhatTheScriptOrTheGameCannotHoldIsRefusedWithAMessageAndChangesNothing) {
  open(one_floor);
  const std::vector<DocEntry> before = editor.doc.scenes;
  struct Case {
    const char* what;
    void (*change)();
    const char* says;
  } cases[] = {
      {"a plane moved past x 255", [] { edit_move_plane(250, 0, 0); }, "inside the world"},
      {"a plane moved below y 0", [] { edit_move_plane(0, -101, 0); }, "inside the world"},
      {"a plane made 0 cells wide", [] { edit_resize_plane(-10, 0); }, "at least one cell"},
      {"a plane made wider than the world", [] { edit_resize_plane(250, 0); }, "inside the world"},
      {"the only scene deleted", [] { edit_delete_scene(); }, "at least one scene"},
      {"a teleport named by a space",
       [] {
         edit_toggle_teleport();
         editor.undo.clear();
         edit_teleport_char(false, ' ');
       },
       "one letter"},
  };
  for (const Case& c : cases) {
    editor.doc.scenes = before;
    editor.message.clear();
    c.change();
    if (std::string(c.what).rfind("a teleport", 0) == 0) {
      // The teleport itself was placed; the name was refused.
      EXPECT_EQ(edit_scene().teleports.size(), 1u) << c.what;
      EXPECT_EQ(edit_scene().teleports[0].id, 'A') << c.what;
    } else {
      EXPECT_EQ(editor.doc.scenes, before) << c.what;
    }
    EXPECT_TRUE(editor.message_error) << c.what;
    EXPECT_NE(editor.message.find(c.says), std::string::npos) << c.what << ": " << editor.message;
  }
}

TEST_F(Editor, TheScenesPlanesAndObjectsStopAtTheLimitsOfTheLevelScript) {
  open(one_floor);
  for (int i = 1; i < max_planes; i++) edit_add_plane(plane_xz);
  EXPECT_EQ(edit_scene().planes.size(), 128u) << editor.message;
  edit_add_plane(plane_xy);
  EXPECT_EQ(edit_scene().planes.size(), 128u);
  EXPECT_NE(editor.message.find("128 planes"), std::string::npos) << editor.message;

  open(one_floor);
  // As many teleports and scope strips as a scene holds: a teleport on every cell of the
  // first rows, and ten scope strips.
  const size_t objects = max_script_objects;
  for (int i = 0; i < max_script_objects - 10; i++) {
    edit_select_plane(0, static_cast<uint8_t>(i % 10), static_cast<uint8_t>(i / 10));
    edit_toggle_teleport();
  }
  for (int i = 0; i < 10; i++) edit_add_scope();
  EXPECT_EQ(edit_scene().teleports.size() + edit_scene().scopes.size(), objects);
  EXPECT_TRUE(editor.level_ok) << "the reader takes a scene at the limit";
  const std::string at_most = "at most " + std::to_string(max_script_objects) + " ";
  edit_select_plane(0, 5, 9);
  edit_toggle_teleport();
  EXPECT_NE(editor.message.find(at_most), std::string::npos) << editor.message;
  editor.message.clear();
  edit_add_scope();
  EXPECT_NE(editor.message.find(at_most), std::string::npos) << editor.message;
  EXPECT_EQ(edit_scene().teleports.size() + edit_scene().scopes.size(), objects);
  // The reader refuses one more, naming the same figure.
  LevelDoc more;
  doc_read_text("more.txt", doc_scene_text(edit_scene()) + "vis 0 0\n", &more);
  ASSERT_EQ(more.problems.size(), 1u);
  EXPECT_NE(more.problems[0].find("more than " + std::to_string(max_script_objects) + " objects"),
            std::string::npos)
      << more.problems[0];

  open(one_floor);
  for (int i = 1; i < max_script_scenes; i++) edit_new_scene(false);
  EXPECT_EQ(editor.doc.scenes.size(), 63u);
  edit_new_scene(true);
  EXPECT_EQ(editor.doc.scenes.size(), 63u);
  EXPECT_NE(editor.message.find("63 scenes"), std::string::npos) << editor.message;
}

TEST_F(Editor, ResizingOrDeletingKeepsTeleportsAndTheStartOnTheirPlanes) {
  open(one_floor);
  edit_select_plane(0, 9, 9);
  edit_toggle_teleport();
  edit_resize_plane(-1, 0);
  EXPECT_EQ(edit_scene().planes[0].w, 10) << "the teleport at column 9 fell off";
  EXPECT_NE(editor.message.find("teleport"), std::string::npos) << editor.message;
  edit_add_plane(plane_xy);
  edit_select_plane(1, 1, 1);
  edit_start_here();
  edit_toggle_teleport();
  ASSERT_EQ(edit_scene().teleports.size(), 2u);
  edit_select_plane(0, 0, 0);
  edit_delete_plane();
  const DocScene& s = edit_scene();
  ASSERT_EQ(s.planes.size(), 1u);
  ASSERT_EQ(s.teleports.size(), 1u) << "the deleted plane's teleport stays";
  EXPECT_EQ(s.teleports[0].plane, 0) << "the teleport of the plane after it keeps its plane";
  EXPECT_EQ(s.start_plane, 0) << "the start keeps its plane";
  EXPECT_TRUE(editor.level_ok);
}

TEST_F(Editor, APlaneWithoutCellsFromAFileTakesNoObjectUntilItIsMadeWider) {
  open("scene\nplane xz 10 100 10 0 4\n");
  edit_cursor(3, 3);
  EXPECT_EQ(editor.column, 0);
  edit_toggle_teleport();
  edit_start_here();
  edit_start_turn();
  EXPECT_TRUE(edit_scene().teleports.empty());
  EXPECT_EQ(edit_scene().start_plane, -1);
  EXPECT_NE(editor.message.find("no cell"), std::string::npos) << editor.message;
  edit_resize_plane(1, 0);
  edit_toggle_teleport();
  EXPECT_EQ(edit_scene().teleports.size(), 1u);
  EXPECT_TRUE(editor.level_ok);
}

TEST_F(Editor, EveryChangeUndoneGivesTheOpenedScenesAndRedoneTheChangedOnes) {
  open(one_floor);
  const std::vector<DocEntry> opened = editor.doc.scenes;
  edit_move_plane(1, -1, 2);
  edit_resize_plane(2, -3);
  edit_add_plane(plane_yz);
  edit_toggle_teleport();
  edit_start_here();
  edit_start_turn();
  edit_add_scope();
  edit_song(1);
  edit_new_scene(true);
  edit_move_scene(-1);
  edit_delete_scene();
  const std::vector<DocEntry> changed = editor.doc.scenes;
  EXPECT_TRUE(editor_dirty());
  int undone = 0;
  while (edit_undo()) undone++;
  EXPECT_EQ(undone, 11);
  EXPECT_EQ(editor.doc.scenes, opened);
  EXPECT_FALSE(editor_dirty());
  while (edit_redo()) {
  }
  EXPECT_EQ(editor.doc.scenes, changed);
  // A new change after an undo forgets what could have been redone.
  edit_undo();
  edit_move_plane(1, 0, 0);
  EXPECT_FALSE(edit_redo());
}

TEST_F(Editor, ASaveThatCannotBeMadeKeepsTheWorkAndOneOverAChangedFileAsksFirst) {
  open(one_floor);
  edit_move_plane(1, 0, 0);
  // The file changed on the disk meanwhile: the editor asks, and writes nothing yet.
  const std::string theirs = std::string(one_floor) + "# changed by someone else\n";
  write_file(path, theirs);
  edit_save(false);
  EXPECT_EQ(editor.ask, EditAsk::Overwrite);
  EXPECT_EQ(read_file(path), theirs);
  EXPECT_TRUE(editor_dirty());
  // Written over when the author says so.
  editor.ask = EditAsk::None;
  edit_save(true);
  EXPECT_FALSE(editor_dirty());
  EXPECT_NE(read_file(path).find("plane xz 11 100 10 10 10"), std::string::npos) << read_file(path);

  // A file in a folder that is not there cannot be written: said, and the work stays.
  open_path(dir + "/missing/level.txt");
  edit_add_plane(plane_xz);
  edit_save(false);
  EXPECT_TRUE(editor.message_error);
  EXPECT_NE(editor.message.find("could not be written"), std::string::npos) << editor.message;
  EXPECT_TRUE(editor_dirty());
  EXPECT_EQ(edit_scene().planes.size(), 1u);
}

TEST_F(Editor, AClickPicksTheTopmostCellUnderThePointerAndADragMovesThePlane) {
  // A floor and a wall in front of part of it.
  open("scene\nplane xz 10 100 10 10 10\nplane xy 16 92 16 2 8\n");
  ASSERT_TRUE(editor.level_ok);
  const Scene& s = *level.current_scene;
  for (int i = 0; i < 2; i++) {
    // The middle of a cell of each plane, from the game's own placement of its sprite.
    cell_screen_pos(&s.planes[i], 1, 2);
    const int x = static_cast<int>(v_state.x) + (i == 0 ? 8 : 4);
    const int y = static_cast<int>(v_state.y) + (i == 0 ? 4 : 6);
    int plane;
    uint8_t column, row;
    ASSERT_TRUE(editor_pick(x, y, false, &plane, &column, &row)) << "plane " << i;
    EXPECT_EQ(plane, i);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 2);
  }
  EXPECT_FALSE(editor_pick(2, 2, false, nullptr, nullptr, nullptr)) << "a corner of nothing";
  // A drag of the floor 16 pixels right and 8 down: two steps along x.
  cell_screen_pos(&s.planes[0], 0, 0);
  const int x = static_cast<int>(v_state.x) + 8, y = static_cast<int>(v_state.y) + 4;
  editor_mouse(HostEventKind::MouseDown, mouse_left, x, y);
  EXPECT_EQ(editor.plane, 0);
  for (int k = 1; k <= 8; k++) editor_mouse(HostEventKind::MouseMove, mouse_left, x + 2 * k, y + k);
  editor_mouse(HostEventKind::MouseUp, mouse_left, x + 16, y + 8);
  EXPECT_EQ(edit_scene().planes[0].x, 12);
  EXPECT_EQ(edit_scene().planes[0].z, 10);
  ASSERT_TRUE(edit_undo());
  EXPECT_EQ(edit_scene().planes[0].x, 10) << "the whole drag is one change";
}

// The whole editor as tq -edit runs it, headless in this process: a menu or a test may open
// it again and again, each visit as the first, and the close handler it found is back once
// it is left.
class EditorRun : public test_host::HeadlessTest {
 protected:
  void SetUp() override {
    dir = test_files::temp_folder("tq_editor_run_");
    path = dir + "/level.txt";
    found_close = close_handler;
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    close_handler = found_close;
    editor = EditorState{};
    level_reset();
    world_reset();
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    ASSERT_FALSE(error) << error.message();
  }
  // A visit to the editor on the file, driven by SCRIPT.
  bool visit(const std::string& script) {
    test_host::feed_script(script);
    return editor_run(path.c_str());
  }
  // The teleports of the file's first scene, by name.
  std::string teleports() {
    LevelDoc doc;
    std::string error;
    EXPECT_TRUE(doc_open(path, &doc, &error)) << error;
    std::string ids;
    if (!doc.scenes.empty())
      for (const DocTeleport& t : doc.scenes[0].scene.teleports) ids += t.id;
    level_reset();
    return ids;
  }
  std::string dir, path;
  void (*found_close)() = nullptr;
};

int menu_closes = 0;
void menu_close() {
  menu_closes++;
}

TEST_F(EditorRun, ASecondVisitInTheSameProcessEditsAsTheFirstAndEachGivesBackTheCloseHandler) {
  write_file(path, one_floor);
  start_host("");
  proc.sound_off = 1;
  start_clock();
  close_handler = menu_close;
  menu_closes = 0;
  // Each visit places a teleport on the cursor cell, saves and leaves: the first with
  // Ctrl+Q, the second by the window's close, which is the editor's own while it runs.
  struct Visit {
    const char* what;
    std::string script;
    const char* teleports;  // in the file afterwards
  } visits[] = {
      {"the first visit", "key t\ndown LCtrl\nkey s\nkey q\nup LCtrl\n", "A"},
      {"the second visit", "key Right\nkey t\ndown LCtrl\nkey s\nup LCtrl\nclose\n", "AB"},
      {"a third visit", "key Right Right\nkey t\ndown LCtrl\nkey s\nkey q\nup LCtrl\n", "ABC"},
  };
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.what);
    ASSERT_TRUE(visit(v.script));
    EXPECT_EQ(teleports(), v.teleports);
    EXPECT_EQ(close_handler, menu_close) << "the handler found at the start is back";
    EXPECT_EQ(menu_closes, 0) << "the close went to the editor";
    // Nothing of the visit is left behind.
    EXPECT_TRUE(editor.doc.path.empty());
    EXPECT_TRUE(editor.doc.scenes.empty());
    EXPECT_TRUE(editor.undo.empty());
    EXPECT_FALSE(editor.quit);
    EXPECT_FALSE(editor.ctrl);
  }
}

}  // namespace
