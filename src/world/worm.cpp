/*
 * Moves the worm a cell at a time and keeps the screen in step with it. A head step paints a body
 * piece, marks the cell it leaves with heading + 1, moves and paints the head. A tail step reads
 * that mark to find where to follow, repaints the plain surface and frees the cell. Every move
 * goes through worm_cell_step, which crosses plane edges and remaps the direction, and then
 * through worm_move's teleport chain.
 */
#include "world/worm.h"

#include "shell/clock.h"
#include "shell/keyboard.h"
#include "video/draw.h"
#include "video/objects.h"
#include "world/panel.h"
#include "world/placed.h"
#include "world/world.h"

WormState worm;

namespace {

// Places the sprite by setting v_state's position through cell_screen_pos; the sprite is then
// drawn there.
void draw_at(const WormPos& pos, const uint8_t* sprite) {
  cell_screen_pos(pos.plane, pos.column, pos.row);
  v_sprite(sprite);
}

void draw_head() {
  // Entry face * 4 + heading: heading 3 on face 1 picks entry 7.
  draw_at(worm.head, obj.head_tiles[plane_face(worm.head.plane) * 4 + (worm.heading & 3)]);
}

// The first object of the scene lying on the position's cell.
const SceneObject* object_on(const WormPos& pos) {
  const Scene* scene = level.current_scene;
  if (!scene) return nullptr;
  // A linear scan in scene order; only the first of several objects on one cell is ever found.
  for (uint16_t i = 0; i < scene->object_count; i++) {
    const SceneObject& o = scene->objects[i];
    if (o.plane == pos.plane && o.column == pos.column && o.row == pos.row) return &o;
  }
  return nullptr;
}

// The first object named id.
const SceneObject* object_named(char id) {
  const Scene* scene = level.current_scene;
  if (!scene) return nullptr;
  for (uint16_t i = 0; i < scene->object_count; i++)
    if (scene->objects[i].id == id) return &scene->objects[i];
  return nullptr;
}

}  // namespace

void worm_cell_step(WormPos* pos, uint8_t* dir) {
  // The position is left alone when it has no plane or when the direction is past 3.
  if (!pos->plane || *dir > dir_left) return;
  const Plane* plane = pos->plane;
  Position p = {pos->plane, pos->column, pos->row};
  switch (*dir) {
    case dir_up:
      if (p.row > 0)
        p.row--;
      else
        edge_cross(dir_up, p.column, &p);
      break;
    case dir_right:
      if (p.column + 1 < plane->w)
        p.column++;
      else
        edge_cross(dir_right, p.row, &p);
      break;
    case dir_down:
      if (p.row + 1 < plane->h)
        p.row++;
      else
        edge_cross(dir_down, p.column, &p);
      break;
    default:
      if (p.column > 0)
        p.column--;
      else
        edge_cross(dir_left, p.row, &p);
      break;
  }
  // Uses the raw plane types. Without a crossing, from and to are the same plane, so the direction
  // is kept.
  turn_remap(plane->type, p.plane->type, dir);
  pos->plane = p.plane;
  pos->column = p.column;
  pos->row = p.row;
}

void worm_move(WormPos* pos, uint8_t* dir) {
  worm_cell_step(pos, dir);
  for (int jumps = 0;; jumps++) {
    const uint8_t* cell = cell_at(pos->plane, pos->column, pos->row);
    // Only the grid byte decides whether the landing cell is a teleport.
    if (!cell || *cell != kind_teleport) return;
    const SceneObject* here = object_on(*pos);
    if (!here || here->target == 0) return;
    const SceneObject* there = object_named(here->target);
    if (!there || !there->plane) return;
    // This is tested after the destination has been found, so at the limit the position stays on
    // the teleport it reached.
    if (jumps == teleport_jump_limit) return;  // going round for ever: stay on this one
    pos->plane = there->plane;
    pos->column = there->column;
    pos->row = there->row;
    // The step from the destination keeps the same direction, and it may land on another teleport,
    // which continues the chain.
    worm_cell_step(pos, dir);
  }
}

void worm_head_step() {
  WormPos& head = worm.head;
  if (!head.plane) return;
  const uint8_t face = plane_face(head.plane);
  // Entry face * 16 + last move * 4 + heading joins the way the head came in to the way it leaves.
  // For example, last move 1 and heading 2 on face 0 pick entry 6.
  draw_at(head, obj.body_tiles[face * 16 + (head.direction & 3) * 4 + (worm.heading & 3)]);
  if (uint8_t* cell = cell_at(head.plane, head.column, head.row))
    *cell = static_cast<uint8_t>(worm.heading + 1);
  worm_move(&head, &worm.heading);
  head.direction = worm.heading;
  draw_head();
}

void worm_tail_step() {
  // While growing, the tail and its cell stay as they are.
  if (worm.growth_pending > 0) {
    worm.worm_length++;
    worm.growth_pending--;
    panel_update(panel_length);
    return;
  }
  WormPos& tail = worm.tail;
  if (!tail.plane) return;
  draw_at(tail, obj.face_tiles[plane_face(tail.plane)]);
  uint8_t* left = cell_at(tail.plane, tail.column, tail.row);
  if (!left) return;
  // Mended: the head may step into the very cell the tail is leaving (a body cell, still
  // marked), and the tail's clean tile left it unseen until its next step.
  const WormPos& head = worm.head;
  if (*left != cell_free && head.plane == tail.plane && head.column == tail.column &&
      head.row == tail.row)
    draw_head();
  uint8_t dir = static_cast<uint8_t>(*left - 1);  // a free cell gives 255: no move
  worm_move(&tail, &dir);
  *left = cell_free;
}

void worm_shrink() {
  worm.growth_pending = 0;
  // growth_pending was cleared, so every pass really moves the tail.
  while (worm.worm_length > 0) {
    worm_tail_step();
    worm.worm_length--;
    panel_update(panel_length);
    // The signed difference keeps the wait at one tick even when tick_count wraps: from
    // 0xFFFFFFFF, until is 0.
    const uint32_t until = tick_count + 1;
    do {
      objects_animate();
      poll_keys();
    } while (static_cast<int32_t>(until - tick_count) > 0);
  }
}
