// The changes the author makes: every one checked against the limits of the level script
// and of the game before it is made, kept in the history, and shown at once.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/editor.h"
#include "editor/editor_edit.h"
#include "sound/music.h"
#include "world/level.h"

namespace {

// The largest values a field takes from the editor. The reader takes more, and a file that
// holds more keeps it until the author changes it.
constexpr int max_time = 9999;
constexpr int max_count = 255;  // charges and growth
// One less than scene_name_size; edit_answer_char refuses a name character once the answer has
// reached this length.
constexpr size_t max_name = scene_name_size - 1;
// A brief line as wide as the brief screen shows it: from x 256 to the right edge.
constexpr size_t max_brief_line = 48;
// edit_answer_char tests the answer against this before every character, line feeds included.
constexpr size_t max_brief = brief_size - 1;  // lines and their line feeds
// Width and height in cells of a plane added with 1, 2 or 3; edit_add_plane also lowers a side
// plane's y by this much so the side rises from the cursor corner.
constexpr uint8_t new_plane_size = 4;

// The far corner of a plane along each lattice axis: x, y and z of its last lattice point.
void plane_extent(const DocPlane& p, int* x1, int* y1, int* z1) {
  *x1 = p.x, *y1 = p.y, *z1 = p.z;
  // For xy, w runs along x and h along y; for yz, w along z and h along y; for xz (the default), w
  // along z and h along x. Example: an xz plane at x 10, z 10 with w 4 and h 4 ends at z 14, x 14,
  // with y unchanged.
  switch (p.type) {
    case plane_xy: *x1 += p.w, *y1 += p.h; break;
    case plane_yz: *z1 += p.w, *y1 += p.h; break;
    default: *z1 += p.w, *x1 += p.h; break;
  }
}

// The cursor lies on a cell of the selected plane (a plane of a file may have none).
bool cursor_on_cell() {
  // Column and row are unsigned, so only the upper bounds need testing; on a plane with w or h of
  // 0 the cursor is never on a cell.
  const DocPlane* p = edit_plane();
  return p && editor.column < p->w && editor.row < p->h;
}

// Teleports and scope strips counted together, checked against max_script_objects before either
// kind is added.
int objects_of(const DocScene& s) {
  return static_cast<int>(s.teleports.size() + s.scopes.size());
}

// Teleports and scope strips share the level reader's limit on objects.
void refuse_more_objects() {
  edit_refused(("a scene holds at most " + std::to_string(max_script_objects) +
                " teleports and scope strips")
                   .c_str());
}

}  // namespace

const char* edit_plane_trouble(const DocScene& s, int index, const DocPlane& p) {
  if (p.w < 1 || p.h < 1) return "a plane is at least one cell wide and high";
  int x1, y1, z1;
  plane_extent(p, &x1, &y1, &z1);
  // Computed in int, so a corner plus a width can reach 510 without wrapping; anything past 255 is
  // outside the world.
  if (x1 > 255 || y1 > 255 || z1 > 255)
    return "a plane stays inside the world: 0 to 255 along x, y and z";
  // Only teleports on this plane index are checked; those on other planes are not affected by its
  // size or place.
  for (const DocTeleport& t : s.teleports)
    if (t.plane == index && (t.column >= p.w || t.row >= p.h))
      return "a teleport would fall off the plane: move or remove it first";
  if (s.start_plane == index && (s.start_column >= p.w || s.start_row >= p.h))
    return "the start would fall off the plane: move it first";
  return nullptr;
}

namespace {

// Index of the first teleport on that cell of plane PLANE, or -1. edit_toggle_teleport takes away
// one already there instead of adding a second.
int teleport_at(const DocScene& s, int plane, uint8_t column, uint8_t row) {
  for (size_t i = 0; i < s.teleports.size(); i++) {
    const DocTeleport& t = s.teleports[i];
    if (t.plane == plane && t.column == column && t.row == row) return static_cast<int>(i);
  }
  return -1;
}

// Case-sensitive: 'a' and 'A' are different names.
bool id_used(const DocScene& s, char id) {
  for (const DocTeleport& t : s.teleports)
    if (t.id == id) return true;
  return false;
}

// The scene's teleports in the order the text form writes them: by plane.
void teleports_in_order(DocScene* s) {
  // Stable, so teleports on the same plane keep the order they were added in, and a new one comes
  // last among its plane's.
  std::stable_sort(s->teleports.begin(), s->teleports.end(),
                   [](const DocTeleport& a, const DocTeleport& b) { return a.plane < b.plane; });
}

// A changed scene takes the place of the shown one, in the history.
void put_scene(const DocScene& s) {
  // A copy equal to the shown scene makes no history step. edit_begin comes before the assignment,
  // while the document still holds the old scene.
  if (s == edit_scene()) return;
  edit_begin();
  edit_scene() = s;
  editor_refresh();
}

// Replaces the whole list as one history step, then shows SHOWN with its first plane selected (-1
// when it has none), no strip, and the cursor at the corner.
void put_scenes(const std::vector<DocEntry>& scenes, int shown) {
  edit_begin();
  editor.doc.scenes = scenes;
  editor.scene = shown;
  editor.plane = editor.doc.scenes[shown].scene.planes.empty() ? -1 : 0;
  editor.scope = -1;
  editor.column = editor.row = 0;
  editor_refresh();
}

bool printable(uint8_t ch) {
  // The reader ends a quoted word at a double quote.
  return ch >= 32 && ch != 127 && ch != '"';
}

}  // namespace

// editor.scene must index doc.scenes; edit_delete_scene keeps at least one scene, so there is
// always one to return.
DocScene& edit_scene() {
  return editor.doc.scenes[editor.scene].scene;
}

// Null when plane is -1 or past the end, as after the scene's last plane is deleted.
DocPlane* edit_plane() {
  DocScene& s = edit_scene();
  if (editor.plane < 0 || editor.plane >= static_cast<int>(s.planes.size())) return nullptr;
  return &s.planes[editor.plane];
}

// Moves by DC columns and DR rows, held inside the plane: on a 4 x 4 plane, column 3 plus 1 stays
// 3.
void edit_cursor(int dc, int dr) {
  const DocPlane* p = edit_plane();
  if (!p) return;
  // A file may hold a plane without cells: its cursor stays on its corner.
  editor.column = static_cast<uint8_t>(std::clamp(editor.column + dc, 0, std::max(0, p->w - 1)));
  editor.row = static_cast<uint8_t>(std::clamp(editor.row + dr, 0, std::max(0, p->h - 1)));
  editor.redraw = true;
}

// Selecting a plane lets go of any scope strip, since Ctrl+arrows and Del act on the strip while
// one is selected.
void edit_select_plane(int index, uint8_t column, uint8_t row) {
  editor.plane = index;
  editor.scope = -1;
  editor.column = column;
  editor.row = row;
  editor.redraw = true;
}

void edit_next_plane(int step) {
  const int n = static_cast<int>(edit_scene().planes.size());
  if (n == 0) return edit_say("the scene has no plane: 1, 2 or 3 adds one");
  // Wraps both ways: with 3 planes, plane 0 and step -1 give (0 - 1 + 3) % 3 = 2. With no plane
  // selected, counting starts from plane 0.
  edit_select_plane(((editor.plane < 0 ? 0 : editor.plane) + step + n) % n, 0, 0);
}

void edit_add_plane(uint8_t type) {
  // Works on a copy of the scene: nothing reaches the document until put_scene, so each refusal
  // below leaves it as it was. The other changes follow the same pattern.
  DocScene s = edit_scene();
  if (s.planes.size() >= max_planes) return edit_refused("a scene holds at most 128 planes");
  DocPlane p;
  p.type = type;
  p.w = p.h = new_plane_size;
  if (const DocPlane* at = edit_plane()) {
    // At the corner of the cursor cell; a side rises from there.
    DocPlane q = *at;
    p.x = q.x, p.y = q.y, p.z = q.z;
    // The cursor's column and row are added along the same axes that plane_extent uses for the
    // selected plane's w and h.
    switch (q.type) {
      case plane_xy:
        p.x = static_cast<uint8_t>(p.x + editor.column),
        p.y = static_cast<uint8_t>(p.y + editor.row);
        break;
      case plane_yz:
        p.z = static_cast<uint8_t>(p.z + editor.column),
        p.y = static_cast<uint8_t>(p.y + editor.row);
        break;
      default:
        p.z = static_cast<uint8_t>(p.z + editor.column),
        p.x = static_cast<uint8_t>(p.x + editor.row);
        break;
    }
    // A side plane's y is lowered by new_plane_size, clamped at 0, so it rises from the corner: y
    // 100 becomes 96. A top keeps the corner's y.
    if (type != plane_xz) p.y = static_cast<uint8_t>(std::max(0, p.y - new_plane_size));
  } else {
    // With no plane selected, a fixed spot; a side sits 4 lower in y than a top, matching the
    // lowering above.
    p.x = 10, p.y = type == plane_xz ? 100 : 96, p.z = 10;
  }
  const int index = static_cast<int>(s.planes.size());
  if (const char* why = edit_plane_trouble(s, index, p)) return edit_refused(why);
  s.planes.push_back(p);
  put_scene(s);
  // Selected after put_scene, so the index names a plane the document now holds.
  edit_select_plane(index, 0, 0);
  // Indexed by the plane type, in the order xy, yz, xz.
  static const char* const names[3] = {"xy (a left side)", "yz (a right side)", "xz (a top)"};
  edit_say(std::string("plane ") + std::to_string(index + 1) + " added: " + names[type]);
}

void edit_delete_plane() {
  DocScene s = edit_scene();
  // Read before edit_plane checks it, but used only once the check has passed.
  const int i = editor.plane;
  if (!edit_plane()) return edit_refused("no plane is selected");
  s.planes.erase(s.planes.begin() + i);
  std::vector<DocTeleport> kept;
  // Teleports on the deleted plane go with it; those on later planes move down one index so they
  // still point at the same plane. The start is renumbered the same way and becomes -1 when it
  // stood on the deleted plane.
  for (DocTeleport t : s.teleports) {
    if (t.plane == i) continue;
    if (t.plane > i) t.plane--;
    kept.push_back(t);
  }
  s.teleports = kept;
  if (s.start_plane == i)
    s.start_plane = -1;
  else if (s.start_plane > i)
    s.start_plane--;
  put_scene(s);
  // Selects the plane that took the deleted one's place, else the new last one, else none.
  edit_select_plane(s.planes.empty() ? -1 : std::min(i, static_cast<int>(s.planes.size()) - 1), 0,
                    0);
  edit_say("plane " + std::to_string(i + 1) + " deleted");
}

void edit_move_plane(int dx, int dy, int dz) {
  DocScene s = edit_scene();
  if (!edit_plane()) return edit_refused("no plane is selected");
  DocPlane& p = s.planes[editor.plane];
  // Computed in int, so a step below 0 or past 255 is caught before the uint8 fields could wrap.
  const int x = p.x + dx, y = p.y + dy, z = p.z + dz;
  if (x < 0 || y < 0 || z < 0 || x > 255 || y > 255 || z > 255)
    return edit_refused("a plane stays inside the world: 0 to 255 along x, y and z");
  p.x = static_cast<uint8_t>(x), p.y = static_cast<uint8_t>(y), p.z = static_cast<uint8_t>(z);
  // Moving can push the far corner past 255 even when the near corner is inside, so the whole
  // extent is checked again.
  if (const char* why = edit_plane_trouble(s, editor.plane, p)) return edit_refused(why);
  put_scene(s);
}

void edit_resize_plane(int dw, int dh) {
  DocScene s = edit_scene();
  if (!edit_plane()) return edit_refused("no plane is selected");
  DocPlane& p = s.planes[editor.plane];
  const int w = p.w + dw, h = p.h + dh;
  if (w < 1 || h < 1) return edit_refused("a plane is at least one cell wide and high");
  if (w > 255 || h > 255)
    return edit_refused("a plane stays inside the world: 0 to 255 along x, y and z");
  p.w = static_cast<uint8_t>(w), p.h = static_cast<uint8_t>(h);
  // Shrinking is refused while a teleport or the start would fall off the plane; after a resize
  // that passes, edit_cursor(0, 0) pulls the cursor back inside.
  if (const char* why = edit_plane_trouble(s, editor.plane, p)) return edit_refused(why);
  put_scene(s);
  edit_cursor(0, 0);
}

void edit_toggle_teleport() {
  DocScene s = edit_scene();
  if (!edit_plane()) return edit_refused("no plane is selected");
  if (!cursor_on_cell()) return edit_refused("the plane has no cell: make it wider first");
  // The same key takes away a teleport on the cell or places one there.
  const int at = teleport_at(s, editor.plane, editor.column, editor.row);
  if (at >= 0) {
    const char id = s.teleports[at].id;
    s.teleports.erase(s.teleports.begin() + at);
    put_scene(s);
    return edit_say(std::string("teleport ") + (id ? id : '?') + " removed");
  }
  if (objects_of(s) >= max_script_objects) return refuse_more_objects();
  DocTeleport t;
  t.plane = static_cast<uint16_t>(editor.plane);
  t.column = editor.column;
  t.row = editor.row;
  // The new teleport's name is the first character of this list that no teleport of the scene
  // uses.
  const char* ids = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (const char* c = ids; *c && !t.id; c++)
    if (!id_used(s, *c)) t.id = *c;
  s.teleports.push_back(t);
  teleports_in_order(&s);
  put_scene(s);
  edit_say(std::string("teleport ") + t.id + " placed: O sets where it leads");
}

int edit_teleport_here() {
  const int at =
      editor.plane < 0 ? -1 : teleport_at(edit_scene(), editor.plane, editor.column, editor.row);
  if (at < 0) edit_refused("no teleport on the cursor cell: T places one");
  return at;
}

void edit_teleport_char(bool target, uint8_t ch) {
  DocScene s = edit_scene();
  const int at = edit_teleport_here();
  if (at < 0) return;
  // Space clears only the target, so the teleport leads nowhere; as a name, Space is refused like
  // any other blank.
  if (ch == ' ' && target) {
    s.teleports[at].target = 0;
  } else {
    // Refused for either name: control codes, Space, DEL, the double quote and the comma.
    if (ch <= 32 || ch == '"' || ch == ',' || ch == 127)
      return edit_refused("a teleport's name is one letter, digit or sign");
    // Only names must differ within a scene; keeping a teleport's own name is allowed, and several
    // teleports may share a target.
    if (!target && s.teleports[at].id != static_cast<char>(ch) && id_used(s, static_cast<char>(ch)))
      return edit_refused("another teleport of the scene has that name");
    (target ? s.teleports[at].target : s.teleports[at].id) = static_cast<char>(ch);
  }
  put_scene(s);
}

void edit_teleport_animation() {
  DocScene s = edit_scene();
  const int at = edit_teleport_here();
  if (at < 0) return;
  s.teleports[at].animated = !s.teleports[at].animated;
  put_scene(s);
  edit_say(s.teleports[at].animated ? "the teleport is animated" : "the teleport stands still");
}

void edit_start_here() {
  DocScene s = edit_scene();
  if (!edit_plane()) return edit_refused("no plane is selected");
  if (!cursor_on_cell()) return edit_refused("the plane has no cell: make it wider first");
  s.start_plane = editor.plane;
  s.start_column = editor.column;
  s.start_row = editor.row;
  put_scene(s);
}

void edit_start_turn() {
  DocScene s = edit_scene();
  if (s.planes.empty()) return edit_refused("the scene has no plane");
  // A scene with no start gets one on the first plane's corner cell, so D always leaves a start to
  // turn, unless that plane has no cell.
  if (s.start_plane < 0) {
    if (s.planes[0].w == 0 || s.planes[0].h == 0)
      return edit_refused("the first plane has no cell to start on");
    s.start_plane = 0, s.start_column = 0, s.start_row = 0;
  }
  // Four directions, 0 to 3: 3 turns back to 0.
  s.start_direction = static_cast<uint8_t>((s.start_direction + 1) & 3);
  put_scene(s);
}

void edit_add_scope() {
  DocScene s = edit_scene();
  if (objects_of(s) >= max_script_objects) return refuse_more_objects();
  DocScope v;
  // Placed at the mouse pointer, clamped so the whole 128 x 16 strip stays on the 640 x 480
  // screen.
  v.x = static_cast<uint32_t>(std::clamp(editor.mouse_x, 0, scope_max_x));
  v.y = static_cast<uint32_t>(std::clamp(editor.mouse_y, 0, scope_max_y));
  s.scopes.push_back(v);
  put_scene(s);
  // Selected after put_scene, so Ctrl+arrows move the new strip at once.
  editor.scope = static_cast<int>(s.scopes.size()) - 1;
  edit_say("scope strip added at the pointer: drag it, or Ctrl+arrows with it selected");
}

void edit_move_scope(int dx, int dy) {
  DocScene s = edit_scene();
  // Without a selected strip there is nothing to move, and nothing is said.
  if (editor.scope < 0 || editor.scope >= static_cast<int>(s.scopes.size())) return;
  DocScope& v = s.scopes[editor.scope];
  const int x = static_cast<int>(v.x) + dx, y = static_cast<int>(v.y) + dy;
  if (x < 0 || y < 0 || x > scope_max_x || y > scope_max_y)
    return edit_refused("a scope strip stays on the screen");
  v.x = static_cast<uint32_t>(x), v.y = static_cast<uint32_t>(y);
  put_scene(s);
}

void edit_delete_scope() {
  DocScene s = edit_scene();
  if (editor.scope < 0 || editor.scope >= static_cast<int>(s.scopes.size())) return;
  s.scopes.erase(s.scopes.begin() + editor.scope);
  // Cleared before put_scene: the old index would name the next strip or lie past the end.
  editor.scope = -1;
  put_scene(s);
  edit_say("scope strip deleted");
}

void edit_song(int step) {
  DocScene s = edit_scene();
  // The index last chosen; when unset (-1, as after a scene change), the scene's own song is
  // looked up, the last match winning, and a song not in the list counts as index 0 before the
  // step. With 5 songs, index 0 and step -1 give 4.
  int i = editor.song;
  if (i < 0)
    for (int k = 0; k < level_song_count; k++)
      if (s.music == level_songs[k]) i = k;
  i = ((i < 0 ? 0 : i) + step + level_song_count) % level_song_count;
  editor.song = i;
  s.music = level_songs[i];
  put_scene(s);
  music_play(level_songs[i]);
  edit_say(std::string("song ") + level_songs[i] + " (heard now)");
}

// The questions that take text: what the answer becomes.
bool edit_answer_char(uint8_t ch) {
  std::string& a = editor.answer;
  switch (editor.ask) {
    case EditAsk::Name:
      if (!printable(ch)) return false;
      if (a.size() >= max_name) {
        edit_refused("a scene's name holds at most 31 characters");
        return false;
      }
      a += static_cast<char>(ch);
      return true;
    case EditAsk::Brief: {
      // Length of the line being typed: the characters after the last line feed, or the whole
      // answer when there is none.
      const size_t line = a.size() - (a.rfind('\n') == std::string::npos ? 0 : a.rfind('\n') + 1);
      // Enter arrives as 13 and is taken as a line feed.
      if (ch == 13) ch = '\n';
      if (ch != '\n' && !printable(ch)) return false;
      if (ch != '\n' && line >= max_brief_line) {
        edit_refused("a brief line holds at most 48 characters: Enter starts the next");
        return false;
      }
      // Line feeds count too, so Enter is refused once the brief is full.
      if (a.size() + 2 > max_brief) {
        edit_refused("a brief holds at most 1023 characters");
        return false;
      }
      a += static_cast<char>(ch);
      return true;
    }
    case EditAsk::Time:
    case EditAsk::Charges:
    case EditAsk::Growth:
      // Digits only, at most five; the range is checked when the answer is done, so 09999 is then
      // read as 9999.
      if (ch < '0' || ch > '9' || a.size() >= 5) return false;
      a += static_cast<char>(ch);
      return true;
    default: return false;
  }
}

void edit_answer_done() {
  DocScene s = edit_scene();
  const EditAsk ask = editor.ask;
  // The question is closed before the answer is checked, so a refused answer still ends it and the
  // old value stays.
  editor.ask = EditAsk::None;
  editor.redraw = true;
  const std::string a = editor.answer;
  if (ask == EditAsk::Name) {
    s.name = a;
  } else if (ask == EditAsk::Brief) {
    s.brief = doc_lines(a);
    // Lines left empty at the end are not kept.
    while (!s.brief.empty() && s.brief.back().empty()) s.brief.pop_back();
  } else {
    // An empty answer becomes -1, below every range, so it is refused instead of being read as 0.
    const int v = a.empty() ? -1 : std::atoi(a.c_str());
    // The time runs from 1 to 9999, charges and growth from 0 to 255.
    const int low = ask == EditAsk::Time ? 1 : 0;
    const int high = ask == EditAsk::Time ? max_time : max_count;
    if (v < low || v > high) {
      char why[80];
      std::snprintf(why, sizeof why, "%s takes a number from %d to %d",
                    ask == EditAsk::Time      ? "the time"
                    : ask == EditAsk::Charges ? "charges"
                                              : "growth",
                    low, high);
      return edit_refused(why);
    }
    (ask == EditAsk::Time      ? s.time
     : ask == EditAsk::Charges ? s.charges
                               : s.growth) = static_cast<int16_t>(v);
  }
  // put_scene makes no history step when the answer equals the old value.
  put_scene(s);
}

void edit_ask(EditAsk ask) {
  const DocScene& s = edit_scene();
  editor.ask = ask;
  editor.redraw = true;
  switch (ask) {
    // Trimmed to max_name so the answer starts within the limit edit_answer_char keeps; the
    // brief's lines are joined with line feeds for editing.
    case EditAsk::Name: editor.answer = s.name.substr(0, max_name); break;
    case EditAsk::Brief:
      editor.answer.clear();
      for (size_t i = 0; i < s.brief.size(); i++) editor.answer += (i ? "\n" : "") + s.brief[i];
      break;
    default: editor.answer.clear(); break;  // a number is typed anew: the caption says the old one
  }
}

// Scenes.
void edit_go_scene(int step) {
  const int n = static_cast<int>(editor.doc.scenes.size());
  // Clamped, not wrapped: PgUp on the first scene does nothing. Changing the shown scene is not a
  // change to the document, so it makes no history step; it resets the selection and forgets the
  // song index, so M starts from the new scene's song.
  const int to = std::clamp(editor.scene + step, 0, n - 1);
  if (to == editor.scene) return;
  editor.scene = to;
  editor.plane = edit_scene().planes.empty() ? -1 : 0;
  editor.scope = -1;
  editor.column = editor.row = 0;
  editor.song = -1;
  editor_refresh();
}

void edit_new_scene(bool duplicate) {
  if (editor.doc.scenes.size() >= max_script_scenes)
    return edit_refused("a level script holds at most 63 scenes");
  std::vector<DocEntry> scenes = editor.doc.scenes;
  DocEntry e;
  if (duplicate) e.scene = edit_scene();
  // Inserted right after the shown scene, which it then replaces on the screen; a duplicate copies
  // the shown scene into a fresh entry.
  scenes.insert(scenes.begin() + editor.scene + 1, e);
  put_scenes(scenes, editor.scene + 1);
  edit_say(duplicate ? "scene duplicated" : "new scene: 1, 2 or 3 adds a plane");
}

void edit_delete_scene() {
  // The last scene cannot go, so edit_scene always has one; afterwards the scene that took its
  // place is shown, or the new last one.
  if (editor.doc.scenes.size() <= 1) return edit_refused("a level script keeps at least one scene");
  std::vector<DocEntry> scenes = editor.doc.scenes;
  scenes.erase(scenes.begin() + editor.scene);
  put_scenes(scenes, std::min(editor.scene, static_cast<int>(scenes.size()) - 1));
  edit_say("scene deleted: Ctrl+Z brings it back");
}

void edit_move_scene(int step) {
  const int to = editor.scene + step;
  if (to < 0 || to >= static_cast<int>(editor.doc.scenes.size())) return;
  std::vector<DocEntry> scenes = editor.doc.scenes;
  // Swaps with the neighbour and follows the scene to its new place; a step past either end does
  // nothing. The plane selection that put_scenes resets is put back, since the shown scene is
  // still the same one.
  std::swap(scenes[editor.scene], scenes[to]);
  const int plane = editor.plane;
  put_scenes(scenes, to);
  editor.plane = plane;
}
