// The editor's picture: the scene exactly as play starts it (the game's own drawing, panel
// and worm on its start cell), the author's marks over it, the side panel with the values
// and the problems, and the questions and the keys when they are up.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_keys.h"
#include "video/display.h"
#include "video/draw.h"
#include "video/scope.h"
#include "video/text.h"
#include "world/level.h"
#include "world/play.h"
#include "world/world.h"

namespace {

constexpr uint8_t black = 0;
constexpr uint8_t white = 31;
constexpr uint8_t red = 52;
constexpr uint8_t green = 61;
constexpr uint8_t blue = 98;    // the stripes of the game's panels
constexpr uint8_t light = 163;  // the game's captions
constexpr uint8_t yellow = 166;

// Text runs 8 pixels a character (message_line divides widths by 8). The side panel is 640 - 448 =
// 192 pixels wide; after its 8-pixel margin, 23 characters end at 456 + 23 × 8 = 640.
constexpr int panel_left = 448;
constexpr int panel_chars = 23;
constexpr int line_step = 16;

// The drawing state's rectangle and colour, for a box or a frame.
void rectangle(int x, int y, int w, int h, uint8_t color) {
  v_state.x = static_cast<uint32_t>(x);
  v_state.y = static_cast<uint32_t>(y);
  v_state.w = static_cast<uint32_t>(w);
  v_state.h = static_cast<uint32_t>(h);
  v_state.color = color;
}

void box(int x, int y, int w, int h, uint8_t color) {
  // v_box and v_frame take no arguments and read v_state, so the rectangle must be set just before
  // each call.
  rectangle(x, y, w, h, color);
  v_box();
}

void frame(int x, int y, int w, int h, uint8_t color) {
  rectangle(x, y, w, h, color);
  v_frame();
}

void text(int x, int y, uint8_t color, const std::string& s) {
  v_state.color = color;
  v_text(static_cast<uint16_t>(x), static_cast<uint16_t>(y), line_step, s.c_str());
}

// The lattice point at (u, v) of a plane: u along its columns, v along its rows.
void plane_point_screen(const DocPlane& p, int u, int v, int* sx, int* sy) {
  // Columns run along X on an XY plane and along Z on the others; rows run along Y, except on the
  // default (XZ) plane, where they run along X. For example, column 2, row 1 of an XY plane at (5,
  // 0, 3) is lattice point (7, 1, 3).
  switch (p.type) {
    case plane_xy: lattice_screen_pos(p.x + u, p.y + v, p.z, sx, sy); break;
    case plane_yz: lattice_screen_pos(p.x, p.y + v, p.z + u, sx, sy); break;
    default: lattice_screen_pos(p.x + v, p.y, p.z + u, sx, sy); break;
  }
}

// The outline of the cells from (c0, r0) to (c1, r1), the far ones not included.
void outline(const DocPlane& p, int c0, int r0, int c1, int r1, uint8_t color) {
  // The corners go round the cell block in order, and the last line joins corner 3 back to corner
  // 0. Passing (0, 0, w, h) outlines a whole plane; passing (c, r, c + 1, r + 1) outlines one
  // cell.
  int x[4], y[4];
  plane_point_screen(p, c0, r0, &x[0], &y[0]);
  plane_point_screen(p, c1, r0, &x[1], &y[1]);
  plane_point_screen(p, c1, r1, &x[2], &y[2]);
  plane_point_screen(p, c0, r1, &x[3], &y[3]);
  v_state.color = color;
  for (int i = 0; i < 4; i++) v_line(x[i], y[i], x[(i + 1) % 4], y[(i + 1) % 4]);
}

void cell_centre(const DocPlane& p, int c, int r, int* x, int* y) {
  int ax, ay, bx, by;
  plane_point_screen(p, c, r, &ax, &ay);
  // The centre is the midpoint of the cell's two opposite corners, with integer division.
  plane_point_screen(p, c + 1, r + 1, &bx, &by);
  *x = (ax + bx) / 2;
  *y = (ay + by) / 2;
}

void marks() {
  // Later drawing lies over earlier drawing. A selected plane with an error therefore shows its
  // yellow outline over the red one, and the start and the teleports go over both.
  const DocScene& s = edit_scene();
  const int planes = static_cast<int>(s.planes.size());
  for (const LevelProblem& problem : editor.problems)
    if (problem.error && problem.plane >= 0 && problem.plane < planes) {
      const DocPlane& p = s.planes[problem.plane];
      outline(p, 0, 0, p.w, p.h, red);
    }
  if (const DocPlane* p = edit_plane()) {
    outline(*p, 0, 0, p->w, p->h, yellow);
    outline(*p, editor.column, editor.row, editor.column + 1, editor.row + 1, white);
  }
  // The start: its cell and the way the worm heads.
  if (planes > 0) {
    // A start_plane below 0 means no start is set: the mark then goes on cell 0,0 of the first
    // plane, facing right, as the panel's "START: FIRST CELL" says.
    const int sp = s.start_plane >= 0 && s.start_plane < planes ? s.start_plane : 0;
    const DocPlane& p = s.planes[sp];
    const int c = s.start_plane >= 0 ? s.start_column : 0, r = s.start_plane >= 0 ? s.start_row : 0;
    const int d = s.start_plane >= 0 ? s.start_direction : dir_right;
    outline(p, c, r, c + 1, r + 1, green);
    int x0, y0, x1, y1;
    cell_centre(p, c, r, &x0, &y0);
    // The rows are in the order up, right, down, left, the same order as the side panel's
    // direction names. Rows grow downwards, so up is r - 1: a start at 2,3 facing right draws its
    // line to the centre of 3,3.
    static const int step[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    cell_centre(p, c + step[d][0], r + step[d][1], &x1, &y1);
    v_state.color = green;
    v_line(x0, y0, x1, y1);
  }
  // Where each teleport leads, and its name.
  for (const DocTeleport& t : s.teleports) {
    // A teleport on a plane index past the list has no cell to mark and is skipped.
    if (t.plane >= planes) continue;
    int x0, y0;
    cell_centre(s.planes[t.plane], t.column, t.row, &x0, &y0);
    bool found = false;
    for (const DocTeleport& u : s.teleports) {
      // A target of 0 means none. A teleport whose target is 0, or names no teleport on an
      // existing plane, gets no line, and its name is drawn in red.
      if (!t.target || u.id != t.target || u.plane >= planes) continue;
      int x1, y1;
      cell_centre(s.planes[u.plane], u.column, u.row, &x1, &y1);
      v_state.color = light;
      v_line(x0, y0, x1, y1);
      found = true;
      break;  // the game takes the first teleport of that name
    }
    // The name is a one-character string; an id of 0 shows as '?'.
    const char name[2] = {t.id ? t.id : '?', 0};
    text(x0 - 3, y0 - 8, found ? white : red, name);
  }
  // Only the selected scope is framed. Its strip is 128 by 16, the same area scope_under tests, so
  // the 130 by 18 frame lies one pixel outside it on each side.
  for (size_t i = 0; i < s.scopes.size(); i++)
    if (static_cast<int>(i) == editor.scope)
      frame(static_cast<int>(s.scopes[i].x) - 1, static_cast<int>(s.scopes[i].y) - 1, 130, 18,
            yellow);
}

// TEXT cut into lines of at most WIDTH characters, at spaces where it can be.
std::vector<std::string> wrap(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (rest.size() > width) {
    // rfind looks only at positions up to WIDTH. With "AB CDEF" and width 4, the cut is at 2,
    // giving "AB", then "CDEF". With no usable space the cut falls at WIDTH and no character is
    // dropped. Text of WIDTH or fewer characters, an empty string included, gives one line.
    size_t cut = rest.rfind(' ', width);
    if (cut == std::string::npos || cut == 0) cut = width;
    lines.push_back(rest.substr(0, cut));
    rest = rest.substr(cut == width ? cut : cut + 1);
  }
  lines.push_back(rest);
  return lines;
}

std::string file_name(const std::string& path) {
  // Only '/' is taken as a separator.
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void side_panel() {
  box(panel_left, 0, 640 - panel_left, 480, blue);
  const DocScene& s = edit_scene();
  const int x = panel_left + 8;
  int y = 4;
  auto line = [&](uint8_t color, const std::string& t) {
    // Once y is past 448, further lines are dropped. This keeps the room above the bottom key
    // caption at 460, and each line is cut to 23 characters.
    if (y > 480 - 2 * line_step) return;
    text(x, y, color, t.substr(0, panel_chars));
    y += line_step;
  };
  line(white, file_name(editor.doc.path) + (editor_dirty() ? " *" : ""));
  char buf[96];
  std::snprintf(buf, sizeof buf, "SCENE %d OF %zu", editor.scene + 1, editor.doc.scenes.size());
  line(yellow, buf);
  line(light, "\"" + s.name + "\"");
  std::snprintf(buf, sizeof buf, "TIME %d  CHARGES %d", s.time, s.charges);
  line(light, buf);
  std::snprintf(buf, sizeof buf, "GROWTH %d  %s", s.growth, s.music.c_str());
  line(light, buf);
  std::snprintf(buf, sizeof buf, "BRIEF %zu LINE%s", s.brief.size(),
                s.brief.size() == 1 ? "" : "S");
  line(light, buf);
  // A half-line gap sets the plane's values apart from the scene's.
  y += line_step / 2;
  if (const DocPlane* p = edit_plane()) {
    static const char* const types[3] = {"XY LEFT", "YZ RIGHT", "XZ TOP"};
    // The % 3 keeps the index inside the three names for any stored type.
    std::snprintf(buf, sizeof buf, "PLANE %d OF %zu %s", editor.plane + 1, s.planes.size(),
                  types[p->type % 3]);
    line(yellow, buf);
    std::snprintf(buf, sizeof buf, "X %d  Y %d  Z %d", p->x, p->y, p->z);
    line(light, buf);
    std::snprintf(buf, sizeof buf, "W %d  H %d  CELL %d,%d", p->w, p->h, editor.column, editor.row);
    line(light, buf);
    // Each teleport on the current cell gets its own line.
    for (const DocTeleport& t : s.teleports)
      if (t.plane == editor.plane && t.column == editor.column && t.row == editor.row) {
        std::snprintf(buf, sizeof buf, "TELEPORT %c TO %c%s", t.id ? t.id : '?',
                      t.target ? t.target : '-', t.animated ? " ANIM" : "");
        line(white, buf);
      }
  } else {
    line(yellow, "NO PLANE: 1 2 3 ADD ONE");
  }
  if (s.start_plane >= 0) {
    static const char* const dirs[4] = {"UP", "RIGHT", "DOWN", "LEFT"};
    std::snprintf(buf, sizeof buf, "START P%d %d,%d %s", s.start_plane + 1, s.start_column,
                  s.start_row, dirs[s.start_direction & 3]);
    line(light, buf);
  } else {
    line(light, "START: FIRST CELL");
  }
  // Teleports and scopes both count against the same object limit.
  std::snprintf(buf, sizeof buf, "OBJECTS %zu OF %d", s.teleports.size() + s.scopes.size(),
                max_script_objects);
  line(light, buf);
  if (editor.scope >= 0 && editor.scope < static_cast<int>(s.scopes.size())) {
    std::snprintf(buf, sizeof buf, "SCOPE %u,%u", s.scopes[editor.scope].x,
                  s.scopes[editor.scope].y);
    line(white, buf);
  }
  y += line_step / 2;
  // Problems are gathered in this order: the file reader's, the level reader's refusal, then the
  // scene checks. Errors are red and warnings yellow, and plane numbers are shown counting from 1.
  std::vector<std::pair<uint8_t, std::string>> said;
  for (const std::string& p : editor.doc.problems) said.push_back({red, "file: " + p});
  if (!editor.level_ok) said.push_back({red, "the level reader refuses these scenes"});
  for (const LevelProblem& p : editor.problems)
    said.push_back({p.error ? red : yellow,
                    (p.plane >= 0 ? "P" + std::to_string(p.plane + 1) + ": " : "") + p.text});
  if (said.empty()) {
    line(green, "NO PROBLEMS");
  } else {
    std::snprintf(buf, sizeof buf, "PROBLEMS %zu", said.size());
    line(red, buf);
    for (const auto& [color, t] : said)
      for (const std::string& l : wrap(t, panel_chars)) line(color, l);
  }
  // This caption is drawn directly rather than through line(), so the panel's overflow cut never
  // hides it.
  y = 480 - line_step - 4;
  text(x, y, white, "F1 KEYS  F5 PLAY");
}

void message_line() {
  if (editor.message.empty()) return;
  // With the panel up, the message is limited to 448 / 8 - 1 = 55 characters a line; without it,
  // 79. It grows upwards from the bottom: three lines start at y = 432 on a black box.
  const int width = editor.panel ? panel_left : 640;
  const std::vector<std::string> lines = wrap(editor.message, static_cast<size_t>(width / 8 - 1));
  int y = 480 - line_step * static_cast<int>(lines.size());
  box(0, y, width, 480 - y, black);
  for (const std::string& l : lines) {
    text(4, y, editor.message_error ? red : yellow, l);
    y += line_step;
  }
}

void question() {
  std::vector<std::string> lines;
  std::string caption;
  switch (editor.ask) {
    case EditAsk::Name: caption = "NAME OF THE SCENE (ENTER: DONE, ESC: AS IT WAS)"; break;
    case EditAsk::Brief: caption = "BRIEF (ENTER: NEXT LINE, CTRL+ENTER: DONE)"; break;
    case EditAsk::Time:
      caption = "TIME IN SECONDS, 1 TO 9999: NOW " + std::to_string(edit_scene().time);
      break;
    case EditAsk::Charges:
      caption = "CHARGES TO TAKE, 0 TO 255: NOW " + std::to_string(edit_scene().charges);
      break;
    case EditAsk::Growth:
      caption = "CELLS GROWN A CHARGE, 0 TO 255: NOW " + std::to_string(edit_scene().growth);
      break;
    case EditAsk::TeleportId: caption = "TYPE THE TELEPORT'S NAME (ESC: AS IT WAS)"; break;
    case EditAsk::TeleportTarget: caption = "TYPE THE NAME IT LEADS TO (SPACE: NONE)"; break;
    case EditAsk::SaveOnQuit: caption = "THE CHANGES ARE NOT SAVED. SAVE THEM?"; break;
    case EditAsk::Overwrite: caption = file_name(editor.doc.path) + " CHANGED ON THE DISK"; break;
    // With no question waiting, nothing is drawn.
    case EditAsk::None: return;
  }
  if (editor.ask == EditAsk::SaveOnQuit) {
    lines = {"Y: SAVE AND QUIT", "N: QUIT WITHOUT SAVING", "ESC: GO ON EDITING"};
  } else if (editor.ask == EditAsk::Overwrite) {
    lines = {"since it was opened. Save over it?", "Y: WRITE OVER IT  ESC: KEEP IT"};
  } else if (editor.ask != EditAsk::TeleportId && editor.ask != EditAsk::TeleportTarget) {
    // The typed answer is shown line by line, with '_' as the cursor after its end. The teleport
    // questions show only their caption, since their answer is a single character.
    lines = doc_lines(editor.answer);
    lines.back() += '_';
  }
  // The height is the lines plus the caption and a gap, plus 8. The three lines of SaveOnQuit give
  // 88, centred at y0 = 196. Texts are cut at 51 characters because 32 + 51 × 8 = 440 is the box's
  // right edge.
  const int h = line_step * (static_cast<int>(lines.size()) + 2) + 8;
  const int y0 = std::max(0, (480 - h) / 2);
  box(24, y0, 416, h, black);
  frame(24, y0, 416, h, yellow);
  text(32, y0 + 4, yellow, caption.substr(0, 51));
  int y = y0 + 4 + line_step + line_step / 2;
  for (const std::string& l : lines) {
    text(32, y, white, l.substr(0, 51));
    y += line_step;
  }
}

void help() {
  box(8, 8, 624, 464, black);
  frame(8, 8, 624, 464, yellow);
  int y = 14;
  for (const std::string& l : editor_help_page()) {
    text(18, y, !l.empty() && l[0] == '-' ? yellow : light, l);
    // The lines are 15 pixels apart, one less than line_step, so more of the page fits; headings
    // beginning with '-' are yellow.
    y += line_step - 1;
  }
}

}  // namespace

void editor_draw() {
  // Nothing is drawn without a target. The order of the steps is the stacking order, with the
  // question over the help and the help over everything else.
  if (!video.v_target) return;
  if (editor.level_ok && level.current_scene) {
    // The picture play starts the scene with: the game's own scene, panel and worm.
    scene_show_start();
    for (const DocScope& v : edit_scene().scopes)
      v_scope(static_cast<uint16_t>(v.x), static_cast<uint16_t>(v.y));
    marks();
  } else {
    // When the reader refuses the scenes there is no world to draw, so the area is cleared and no
    // marks are drawn.
    v_clear();
  }
  if (editor.panel) side_panel();
  message_line();
  if (editor.help) help();
  question();
}
