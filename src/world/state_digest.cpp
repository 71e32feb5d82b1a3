/*
 * Folds the game's state into one 64-bit value: the clock and random seed, the game counters, the
 * worm, both scene choices, the world's cells, the objects of the built scene and the packed
 * settings. Every field goes into a single Digest in a fixed order and width, so changing either
 * changes the digest of every state. Pointers go in as indexes found by a linear search.
 */
#include "world/state_digest.h"

#include "shell/clock.h"
#include "shell/digest.h"
#include "shell/rnd.h"
#include "shell/settings.h"
#include "sound/mixer.h"
#include "world/level.h"
#include "world/play.h"
#include "world/world.h"
#include "world/worm.h"

namespace {

// The index of PLANE among the world's planes; 0xFFFF for none or one of no world.
uint16_t plane_index(const Plane* plane) {
  for (uint16_t i = 0; i < world.plane_count; i++)
    if (&world.planes[i] == plane) return i;
  return 0xFFFF;
}

// The scene's index in the level's scene table; 0xFFFF for none, for a level without a table, or
// for a scene outside it.
uint16_t scene_index(const Scene* scene) {
  if (level.scene_table)
    for (uint16_t i = 0; i < level.scene_count; i++)
      if (&level.scene_table[i] == scene) return i;
  return 0xFFFF;
}

void add_position(Digest* d, const WormPos& p) {
  d->number(plane_index(p.plane), 2);
  d->number(p.column, 1);
  d->number(p.row, 1);
  d->number(p.direction, 1);
}

}  // namespace

uint64_t state_digest() {
  Digest d;
  d.number(tick_count.load(std::memory_order_relaxed), 4);
  d.number(rnd_seed, 4);

  d.number(game.lives, 2);
  d.number(game.score, 4);
  d.number(game.next_life_score, 4);
  d.number(game.scenes_left, 2);
  d.number(game.normal_play, 1);
  d.number(game.time_left, 2);
  d.number(game.charge_timer, 2);
  d.number(game.charges_left, 2);
  d.number(game.straight_steps, 2);
  d.bytes(game.turn_queue, sizeof game.turn_queue);
  d.number(game.turn_write, 1);
  d.number(game.turn_read, 1);
  d.number(game.next_step_tick, 4);
  d.number(game.next_second_tick, 4);
  d.number(game.died, 1);

  add_position(&d, worm.head);
  add_position(&d, worm.tail);
  d.number(worm.heading, 1);
  d.number(worm.worm_length, 2);
  d.number(worm.growth_pending, 1);

  d.number(scene_index(level.current_scene), 2);
  // The scene in play and the scene the world was last built for are recorded separately, because
  // they need not be the same.
  d.number(scene_index(world.scene), 2);
  d.number(world.cell_count, 4);
  // A world that is not built adds its count of 0 and no grid bytes.
  if (world.cell_grid) d.bytes(world.cell_grid, world.cell_count);
  if (const Scene* scene = world.scene) {
    d.number(scene->object_count, 2);
    // The loop also stops when the object array is missing, after the count has already gone in.
    for (uint16_t i = 0; i < scene->object_count && scene->objects; i++) {
      const SceneObject& o = scene->objects[i];
      d.number(plane_index(o.plane), 2);
      d.number(o.kind, 1);
      d.number(o.column, 1);
      d.number(o.row, 1);
      // Ids and targets go in as their byte values, whatever the signedness of their type.
      d.number(static_cast<uint8_t>(o.id), 1);
      d.number(static_cast<uint8_t>(o.target), 1);
      d.number(o.frame, 1);
      d.number(o.next_tick_or_y, 4);
    }
  }

  uint8_t settings[cfg_file_size];
  cfg_pack(settings);
  // The music volume as the game plays it, which a fade takes down and back up while the
  // setting stays the player's: recorded demos hold it so.
  settings[cfg_music_volume_at] = mix.music_level;
  d.bytes(settings, sizeof settings);
  return d.h;
}
