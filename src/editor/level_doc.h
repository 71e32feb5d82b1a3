// A level script open in the editor: its scenes as plain values the editor changes, and
// the text they came from, so that a save writes back byte for byte what did not change,
// rewrites a changed scene in the tidy form below, and keeps the comments of the rest.
//
// The tidy form of a scene, the campaign's own layout:
//   scene
//   name "FIRST LIGHT"
//   brief "Steer the worm with the arrow keys."      (one line each, none when empty)
//   music TQ_WALTZ
//   time 70
//   charges 2
//   growth 1
//   plane xz 10 100 10 20 20                          (every plane in order, each followed
//   teleport A 6 6 B 1                                 by the teleports on it and by the
//   start 1 10 1                                       start when it lies on it)
//   vis 256 408                                       (the scope strips last)
// Every word is written so that the level reader gives it back exactly: a name or a brief
// line quoted (bare when it holds a double quote, which only a bare word can), the music
// bare (quoted when it is empty or holds a separator), a teleport's id or target bare when
// it is a printable character that cannot be taken for anything else, "" for none.
// A value no word can carry (a name over 31 characters, a line feed in a brief line) is
// written as near as it goes: doc_save's check refuses it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Scene;

struct DocPlane {
  uint8_t type = 2;  // plane_xy, plane_yz or plane_xz
  uint8_t x = 0, y = 0, z = 0, w = 1, h = 1;
  bool operator==(const DocPlane&) const = default;
};

struct DocTeleport {
  uint16_t plane = 0;  // index into DocScene::planes
  uint8_t column = 0, row = 0;
  char id = 0, target = 0;  // 0: none
  bool animated = true;
  bool operator==(const DocTeleport&) const = default;
};

struct DocScope {
  uint32_t x = 0, y = 0;  // the strip's top-left corner on the screen
  bool operator==(const DocScope&) const = default;
};

struct DocScene {
  std::string name;
  std::vector<std::string> brief;  // its lines, without line feeds
  int16_t time = 128, growth = 1, charges = 2;
  std::string music = "TQ_MOBIL";
  std::vector<DocPlane> planes;
  std::vector<DocTeleport> teleports;  // in the order they are written (by plane)
  std::vector<DocScope> scopes;
  // -1: the default start (column 0, row 0 of the first plane, heading right); the
  // fields below are then not written and read back as their defaults.
  int start_plane = -1;
  uint8_t start_column = 0, start_row = 0, start_direction = 1;
  bool operator==(const DocScene&) const = default;
};

// A scene of the file as it was read: never changed while the file is open.
struct DocOriginal {
  DocScene scene;
  std::string lead;  // the comments and blank lines between the previous scene and this one
  std::string body;  // from its `scene` line through the line of its last keyword
};

// A scene of the document: its values now, and the scene of the file it came from.
struct DocEntry {
  DocScene scene;
  int original = -1;  // index into LevelDoc::originals; -1: made in the editor
  bool operator==(const DocEntry&) const = default;
};

struct LevelDoc {
  std::string path;
  std::string head;  // the text before the first scene's `scene` line (or, without one, all of it)
  std::string tail;  // after the last scene's last keyword; then the text the reader could not take
  std::vector<DocOriginal> originals;
  std::vector<DocEntry> scenes;  // what the editor shows and changes
  // The file could not be cut at its scenes (a `scene` shares a line with the keywords of
  // the scene before): a change then rewrites every scene in the tidy form.
  bool whole = false;
  // What reading the file met: the reader's own message with its line, or nothing.
  std::vector<std::string> problems;
  std::string disk;     // the bytes the file held when last read or written
  bool exists = false;  // the file existed when last read or written
};

// TEXT cut at its line feeds, which the lines lose: "" is one empty line, and a text that
// ends with a line feed ends with an empty line.
std::vector<std::string> doc_lines(const std::string& text);
// The tidy form of one scene, ending with a line feed.
std::string doc_scene_text(const DocScene& scene);
// A scene of the level table as values.
DocScene doc_scene_from(const Scene& scene);

// Takes TEXT, the file NAME (used in messages), as the document: every scene the level
// reader takes becomes an entry; from the line where the reader stopped on, the text is
// kept in `tail` untouched and the reader's message goes into `problems`. Never fails;
// leaves the level table reset. Sets every field but path, disk and exists.
void doc_read_text(const std::string& name, const std::string& text, LevelDoc* doc);
// Opens PATH: a file that does not exist is a document of one new scene. False with a
// message when the file exists but cannot be read (DOC is then left as it was). Leaves the
// level table reset either way.
bool doc_open(const std::string& path, LevelDoc* doc, std::string* error);
// The text a save writes: the text as read where nothing changed.
std::string doc_text(const LevelDoc& doc);
// Fills the level table with the document's scenes through the level reader, then the
// help scene. False when the reader refuses the text or reads a plane type it does not
// know (a fault of the document: never for one the editor made with its checks).
bool doc_to_level(const LevelDoc& doc);
// The file changed on the disk since it was last read or written (or it appeared or went).
bool doc_changed_on_disk(const LevelDoc& doc);
// Writes doc_text atomically to the path, after checking that the level reader reads it
// back as the document's scenes. False with a message when it could not (the file is then
// as it was); true makes the written text the document's own. Leaves the level table
// reset (the check reads through it): doc_to_level fills it again.
bool doc_save(LevelDoc* doc, std::string* error);
