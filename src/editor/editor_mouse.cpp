// The mouse in the editor: a left click picks the plane and cell under the pointer (or a
// scope strip), a left drag moves what it picked by whole lattice steps, a right click
// picks the plane beneath the selected one there.
#include <cmath>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_edit.h"
#include "platform/host.h"
#include "world/level.h"
#include "world/world.h"

namespace {

// Where the drag started, to be kept in the history as one change when it ends.
EditSnapshot drag_before;
bool drag_scope = false;
DocScope drag_scope_at;

int scope_under(int x, int y) {
  const DocScene& s = edit_scene();
  for (int i = static_cast<int>(s.scopes.size()) - 1; i >= 0; i--) {
    const int sx = static_cast<int>(s.scopes[i].x), sy = static_cast<int>(s.scopes[i].y);
    if (x >= sx && x < sx + 128 && y >= sy && y < sy + 16) return i;
  }
  return -1;
}

// The lattice steps a plane of this type moves for a pointer moved (dx, dy) pixels: in the
// plane's own two directions, as far as the pointer went along them.
void drag_steps(uint8_t type, int dx, int dy, int* X, int* Y, int* Z) {
  const double a = dx / 8.0, b = dy / 4.0;  // screen = (8 (X + Z), 4 (X + 2Y - Z))
  *X = *Y = *Z = 0;
  switch (type) {
    case plane_xy:
      *X = static_cast<int>(std::lround(a));
      *Y = static_cast<int>(std::lround((b - *X) / 2));
      break;
    case plane_yz:
      *Z = static_cast<int>(std::lround(a));
      *Y = static_cast<int>(std::lround((b + *Z) / 2));
      break;
    default:
      *X = static_cast<int>(std::lround((a + b) / 2));
      *Z = static_cast<int>(std::lround((a - b) / 2));
      break;
  }
}

void drag_to(int x, int y) {
  const int dx = x - editor.drag_x, dy = y - editor.drag_y;
  DocScene& s = edit_scene();
  if (drag_scope) {
    if (editor.scope < 0 || editor.scope >= static_cast<int>(s.scopes.size())) return;
    const int nx = static_cast<int>(drag_scope_at.x) + dx,
              ny = static_cast<int>(drag_scope_at.y) + dy;
    DocScope v = {static_cast<uint32_t>(std::max(0, std::min(nx, scope_max_x))),
                  static_cast<uint32_t>(std::max(0, std::min(ny, scope_max_y)))};
    if (v == s.scopes[editor.scope]) return;
    s.scopes[editor.scope] = v;
    editor_refresh();
    return;
  }
  DocPlane* p = edit_plane();
  if (!p) return;
  int X, Y, Z;
  drag_steps(editor.drag_plane.type, dx, dy, &X, &Y, &Z);
  DocPlane to = editor.drag_plane;
  const int nx = to.x + X, ny = to.y + Y, nz = to.z + Z;
  // A drag past the world's edge stops at it.
  to.x = static_cast<uint8_t>(std::max(0, std::min(nx, 255)));
  to.y = static_cast<uint8_t>(std::max(0, std::min(ny, 255)));
  to.z = static_cast<uint8_t>(std::max(0, std::min(nz, 255)));
  if (to == *p) return;
  if (const char* why = edit_plane_trouble(edit_scene(), editor.plane, to)) {
    edit_refused(why);
    return;
  }
  *p = to;
  editor_refresh();
}

}  // namespace

bool editor_pick(int x, int y, bool below, int* plane, uint8_t* column, uint8_t* row) {
  if (!editor.level_ok || !level.current_scene || world.scene != level.current_scene) return false;
  const Scene& s = *level.current_scene;
  struct Hit {
    int plane;
    uint8_t column, row;
  };
  std::vector<Hit> hits;  // the topmost first: the plane drawn last
  for (int i = s.plane_count - 1; i >= 0; i--) {
    double u, v, depth;
    if (plane_point(s.planes[i], x + 0.5, y + 0.5, &u, &v, &depth))
      hits.push_back({i, static_cast<uint8_t>(u), static_cast<uint8_t>(v)});
  }
  if (hits.empty()) return false;
  size_t k = 0;
  if (below) {
    for (size_t i = 0; i < hits.size(); i++)
      if (hits[i].plane == editor.plane) k = (i + 1) % hits.size();
  }
  *plane = hits[k].plane;
  *column = hits[k].column;
  *row = hits[k].row;
  return true;
}

void editor_mouse(HostEventKind kind, uint8_t button, int x, int y) {
  editor.mouse_x = x;
  editor.mouse_y = y;
  if (editor.ask != EditAsk::None || editor.help) return;
  if (kind == HostEventKind::MouseMove) {
    if (editor.dragging) drag_to(x, y);
    return;
  }
  if (kind == HostEventKind::MouseUp) {
    if (editor.dragging && button == mouse_left) {
      editor.dragging = false;
      if (drag_before.scenes != editor.doc.scenes) edit_remember(drag_before);
    }
    return;
  }
  // A press.
  if (button == mouse_left) {
    const int scope = scope_under(x, y);
    int plane;
    uint8_t column, row;
    drag_before = edit_snapshot();
    editor.drag_x = x;
    editor.drag_y = y;
    if (scope >= 0) {
      editor.scope = scope;
      drag_scope = true;
      drag_scope_at = edit_scene().scopes[scope];
      editor.dragging = true;
      editor.redraw = true;
    } else if (editor_pick(x, y, false, &plane, &column, &row)) {
      edit_select_plane(plane, column, row);
      drag_scope = false;
      editor.drag_plane = edit_scene().planes[plane];
      editor.dragging = true;
    }
  } else if (button == mouse_right) {
    int plane;
    uint8_t column, row;
    if (editor_pick(x, y, true, &plane, &column, &row)) edit_select_plane(plane, column, row);
  }
}
