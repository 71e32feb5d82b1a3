/*
 * Places the charge and the exit on free cells of the current scene, moves the charge, clears
 * placed objects and steps animations. Placement first guesses random cells, then falls back to a
 * scan. Both accept a cell only through cell_takes_object. The kind written into a placed cell is
 * what play reads under the head.
 */
#include "world/placed.h"

#include "shell/clock.h"
#include "shell/rnd.h"
#include "video/draw.h"
#include "video/objects.h"
#include "video/scope.h"
#include "world/panel.h"
#include "world/play.h"
#include "world/world.h"
#include "world/worm.h"

namespace {

bool is_head(const Plane* plane, uint8_t column, uint8_t row) {
  const WormPos& head = worm.head;
  return head.plane == plane && head.column == column && head.row == row;
}

bool cell_takes_object(Plane* plane, uint8_t column, uint8_t row) {
  const uint8_t* cell = cell_at(plane, column, row);
  // A position for which cell_at gives null is refused rather than read; the head is checked apart
  // from the cell's value.
  return cell && *cell == cell_free && !is_head(plane, column, row);
}

// The guess: uniform over the planes first, then over the chosen plane's cells.
bool random_cell(Scene* scene, Plane** plane, uint8_t* column, uint8_t* row) {
  for (int tries = 0; tries < place_random_tries; tries++) {
    // The plane is drawn first, so with planes of 4 and 64 cells a cell of the first is drawn with
    // chance 1/8 per try, one of the second with 1/128.
    Plane* p = &scene->planes[rnd(scene->plane_count)];
    const uint8_t c = static_cast<uint8_t>(rnd(p->w));
    const uint8_t r = static_cast<uint8_t>(rnd(p->h));
    if (cell_takes_object(p, c, r)) {
      *plane = p;
      *column = c;
      *row = r;
      return true;
    }
  }
  return false;
}

// A scene (nearly) full of worm: the first free cell in scene order.
bool first_free_cell(Scene* scene, Plane** plane, uint8_t* column, uint8_t* row) {
  // Runs only after every random try found a taken cell, so a nearly full scene still gets a cell
  // if any is free.
  for (uint16_t i = 0; i < scene->plane_count; i++) {
    Plane* p = &scene->planes[i];
    for (uint32_t r = 0; r < p->h; r++)
      for (uint32_t c = 0; c < p->w; c++)
        if (cell_takes_object(p, static_cast<uint8_t>(c), static_cast<uint8_t>(r))) {
          *plane = p;
          *column = static_cast<uint8_t>(c);
          *row = static_cast<uint8_t>(r);
          return true;
        }
  }
  return false;
}

}  // namespace

SceneObject* object_place_random(const SceneObject& tmpl) {
  Scene* scene = level.current_scene;
  if (!scene || scene->plane_count == 0) return nullptr;
  Plane* plane = nullptr;
  uint8_t column = 0, row = 0;
  if (!random_cell(scene, &plane, &column, &row) && !first_free_cell(scene, &plane, &column, &row))
    return nullptr;
  // The cell is chosen before the object is made: a null from object_from_template leaves the grid
  // untouched.
  SceneObject* o = object_from_template(tmpl);
  if (!o) return nullptr;
  o->plane = plane;
  o->column = column;
  o->row = row;
  *cell_at(plane, column, row) = o->kind;
  return o;
}

void charge_move(bool redraw) {
  Scene* scene = level.current_scene;
  if (scene) {
    for (uint16_t i = 0; i < scene->object_count; i++) {
      SceneObject* o = &scene->objects[i];
      if (o->kind != kind_charge) continue;
      // Only the first charge is taken (the break). Its cell is freed before object_remove, since
      // afterwards o may hold the object moved into its slot.
      if (uint8_t* cell = cell_at(o->plane, o->column, o->row)) *cell = cell_free;
      if (redraw && o->plane) {
        cell_screen_pos(o->plane, o->column, o->row);
        // The plane's plain tile covers the old charge; charge_taken passes false, as the head now
        // covers that cell.
        v_sprite(obj.face_tiles[plane_face(o->plane)]);
      }
      object_remove(o);
      break;
    }
  }
  // Placed even when no old charge was found; a null result leaves the scene without a charge.
  object_place_random(charge_template);
  game.charge_timer = static_cast<uint16_t>(game.charge_timer + 5);
  // The quiet flag redraws TIME without the countdown tick.
  panel_update(panel_time_quiet);
}

void placed_objects_clear() {
  Scene* scene = level.current_scene;
  if (!scene) return;
  // A removal moves the last object into the freed slot, so that slot is looked at again.
  // The placed objects all come after the script's, so the script's keep their order.
  for (uint16_t i = 0; i < scene->object_count;) {
    const uint8_t kind = scene->objects[i].kind;
    if (kind == kind_charge || kind == kind_exit)
      object_remove(&scene->objects[i]);
    else
      i++;
  }
}

void objects_animate() {
  const Scene* scene = level.current_scene;
  if (!scene) return;
  for (uint16_t i = 0; i < scene->object_count; i++) {
    SceneObject& o = scene->objects[i];
    if (o.kind == kind_scope) {
      // A scope keeps its screen position in screen_x and next_tick_or_y, not in a cell, and is
      // drawn on every call.
      v_scope(static_cast<uint16_t>(o.screen_x), static_cast<uint16_t>(o.next_tick_or_y));
      continue;
    }
    if (o.frame_count == 0 || !o.plane || !o.frames) continue;
    const uint32_t now = tick_count;
    // With frame_delay 3 set at tick 100, the next frame waits until tick_count exceeds 103.
    if (!(o.next_tick_or_y < now)) continue;
    o.next_tick_or_y = now + o.frame_delay;
    cell_screen_pos(o.plane, o.column, o.row);
    // Frames are stored face by face, frame_count each: 4 frames, face 2, frame 3 is entry 11,
    // after which frame wraps to 0.
    v_sprite(o.frames[plane_face(o.plane) * o.frame_count + o.frame]);
    o.frame = static_cast<uint8_t>(o.frame + 1 < o.frame_count ? o.frame + 1 : 0);
  }
}
