// The robot's way finding. The worm moves over a graph of (cell, heading) states: from each
// it may go on, turn right or turn left, never back, and a move is made with the game's own
// worm_move, so plane edges, one-way folds and teleports are exactly the game's. The
// worm's body is an obstacle that melts from the tail: the cell i steps up from the tail
// is free again once the tail has moved past it, so a way may run where the tail is now.
//
// Each step the robot looks at the (up to) three moves the head has. A move is safe when
// the worm still has room after it: the head can catch up with its own tail (and follow
// it for ever), or finds twice its length of open cells. For each safe move it finds the
// shortest way to the goal (the exit once it is out, else the charge) and plays the way
// through: at its end the worm, longer by the charge, must have room again. The shortest
// such way wins. When there is none, the move with the most room does, so the worm waits
// for its tail to clear a way or for the charge to move.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <tuple>
#include <vector>

#include "robot.h"
#include "world/level.h"
#include "world/world.h"
#include "world/worm.h"

namespace {

constexpr int32_t never = INT32_MAX;
constexpr int32_t no_cell = -1;

// The world the tables were made for, and the tables: where each cell lies, and where each
// move from it leads.
struct RouteMap {
  const uint8_t* grid = nullptr;
  const Scene* scene = nullptr;
  uint32_t count = 0;
  std::vector<WormPos> where;  // cell index (its offset in the grid) -> plane, column, row
  // (cell * 4 + direction) -> (cell * 4 + heading on arrival), or -1 where the head would
  // not get off its cell (a wall, or a teleport that holds it).
  std::vector<int32_t> next;
};
RouteMap map;

int32_t cell_index(const WormPos& pos) {
  const uint8_t* cell = cell_at(pos.plane, pos.column, pos.row);
  return cell ? static_cast<int32_t>(cell - world.cell_grid) : no_cell;
}

// The moves depend only on the planes, their links and the teleports: made once a world.
void map_world() {
  if (map.grid == world.cell_grid && map.scene == world.scene && map.count == world.cell_count)
    return;
  map.grid = world.cell_grid;
  map.scene = world.scene;
  map.count = world.cell_count;
  map.where.assign(map.count, WormPos{});
  for (uint16_t i = 0; i < world.plane_count; i++) {
    Plane* p = &world.planes[i];
    for (uint8_t r = 0; r < p->h; r++)
      for (uint8_t c = 0; c < p->w; c++) {
        const int32_t at = cell_index({p, c, r, 0});
        if (at != no_cell) map.where[at] = {p, c, r, 0};
      }
  }
  map.next.assign(static_cast<size_t>(map.count) * 4, -1);
  for (uint32_t at = 0; at < map.count; at++) {
    if (!map.where[at].plane) continue;
    for (uint8_t d = 0; d < 4; d++) {
      WormPos pos = map.where[at];
      uint8_t dir = d;
      worm_move(&pos, &dir);
      const int32_t to = cell_index(pos);
      if (to == no_cell || to == static_cast<int32_t>(at)) continue;
      map.next[at * 4 + d] = to * 4 + dir;
    }
  }
}

// When each cell may be entered, in steps from now: 0 for a free cell, the charge and the
// exit; never for a teleport the head would stop on and anything else it cannot cross;
// for the worm's cells, the step at which the tail has left them.
struct Timing {
  std::vector<int32_t> open;     // 0 where nothing but the worm can be in the way, else never
  std::vector<int32_t> free_at;  // the cell may be entered at this step or later
  std::vector<int32_t> body;     // the worm's cells from the tail to the head
  int32_t growth = 0;            // cells still to grow
};

bool passable(uint8_t value) {
  return value == cell_free || value == kind_charge || value == kind_exit ||
         (value >= 1 && value <= 4);
}

// Gives the cells of a worm (tail first, head last) with `growth` still to come their
// times: the cell j places from the tail is left at step j + 1 + growth.
void lay_worm(const std::vector<int32_t>& cells, size_t first, int32_t growth,
              std::vector<int32_t>* free_at) {
  for (size_t j = first; j < cells.size(); j++)
    (*free_at)[cells[j]] = static_cast<int32_t>(j - first) + 1 + growth;
}

void time_cells(Timing* t) {
  t->open.assign(map.count, never);
  for (uint32_t i = 0; i < map.count; i++)
    if (passable(world.cell_grid[i])) t->open[i] = 0;
  // Walked from the tail as the tail will go: each body cell holds the way the worm left it.
  t->body.clear();
  WormPos pos = worm.tail;
  const int32_t head = cell_index(worm.head);
  for (int32_t at = cell_index(pos); at != no_cell && at != head;) {
    if (t->body.size() >= map.count) break;
    const uint8_t value = world.cell_grid[at];
    if (value < 1 || value > 4) break;
    t->body.push_back(at);
    uint8_t dir = static_cast<uint8_t>(value - 1);
    worm_move(&pos, &dir);
    at = cell_index(pos);
  }
  t->body.push_back(head);
  t->growth = worm.growth_pending;
  t->free_at = t->open;
  // Body cells the walk did not reach (it never misses one) stay shut.
  for (uint32_t i = 0; i < map.count; i++)
    if (world.cell_grid[i] >= 1 && world.cell_grid[i] <= 4) t->free_at[i] = never;
  lay_worm(t->body, 0, t->growth, &t->free_at);
}

// Scratch space of the searches, stamped so that nothing is cleared between them.
struct Scratch {
  std::vector<uint32_t> seen;  // per state: the stamp of the search that reached it
  std::vector<int32_t> parent;
  std::vector<int32_t> depth;
  std::vector<uint32_t> counted;  // per cell: the stamp of the flood that counted it
  std::vector<int32_t> queue;
  uint32_t stamp = 0;
};
Scratch scratch;

void next_stamp() {
  if (scratch.seen.size() != static_cast<size_t>(map.count) * 4) {
    scratch.seen.assign(static_cast<size_t>(map.count) * 4, 0);
    scratch.parent.assign(scratch.seen.size(), -1);
    scratch.depth.assign(scratch.seen.size(), 0);
    scratch.counted.assign(map.count, 0);
    scratch.stamp = 0;
  }
  scratch.stamp++;
}

// The moves out of a state: on, right, left; never back.
constexpr uint8_t turns[3] = {0, 1, 3};

// Breadth first from `start`, reached at step `t0`, to the nearest cell holding `goal`.
// Returns the state there (its way back in scratch.parent) or -1.
int32_t search(const std::vector<int32_t>& free_at, int32_t start, int32_t t0, uint8_t goal) {
  next_stamp();
  scratch.queue.clear();
  scratch.seen[start] = scratch.stamp;
  scratch.parent[start] = -1;
  scratch.depth[start] = t0;
  if (world.cell_grid[start / 4] == goal) return start;
  scratch.queue.push_back(start);
  for (size_t q = 0; q < scratch.queue.size(); q++) {
    const int32_t s = scratch.queue[q];
    const int32_t t = scratch.depth[s] + 1;
    for (uint8_t turn : turns) {
      const int32_t n = map.next[(s / 4) * 4 + ((s % 4 + turn) & 3)];
      if (n < 0 || free_at[n / 4] > t || scratch.seen[n] == scratch.stamp) continue;
      scratch.seen[n] = scratch.stamp;
      scratch.parent[n] = s;
      scratch.depth[n] = t;
      if (world.cell_grid[n / 4] == goal) return n;
      scratch.queue.push_back(n);
    }
  }
  return -1;
}

// Where the head can still get to from `start` (at step t0). Each cell is entered once, at
// its first arrival: going round in circles to wait for the tail would cross the head's
// own fresh trail, so a worm cannot wait longer in a pocket than the pocket has cells,
// and one of its own cells is entered only when the nearest way there is long enough for
// the tail to have left it. Entering one means the head can follow its tail from there.
struct Room {
  int cells = 0;              // open cells counted, up to the count asked for
  bool follows_tail = false;  // a cell of the worm's is among them
  int length = 0;             // room_after: the worm's length, the growth to come included
  bool enough() const { return follows_tail || cells >= 2 * length; }
};
Room flood(const std::vector<int32_t>& free_at, int32_t start, int32_t t0, int enough) {
  next_stamp();
  scratch.queue.clear();
  scratch.counted[start / 4] = scratch.stamp;
  scratch.depth[start] = t0;
  scratch.queue.push_back(start);
  Room room;
  for (size_t q = 0; q < scratch.queue.size() && room.cells < enough; q++) {
    const int32_t s = scratch.queue[q];
    const int32_t t = scratch.depth[s] + 1;
    for (uint8_t turn : turns) {
      const int32_t n = map.next[(s / 4) * 4 + ((s % 4 + turn) & 3)];
      if (n < 0 || free_at[n / 4] > t || scratch.counted[n / 4] == scratch.stamp) continue;
      scratch.counted[n / 4] = scratch.stamp;
      scratch.depth[n] = t;
      scratch.queue.push_back(n);
      room.cells++;
      if (free_at[n / 4] > 0) room.follows_tail = true;
    }
  }
  return room;
}

// The worm played along `way` (the cells its head enters; the last state `last_state`)
// with `goal_growth` more to grow at its end: the room it then has.
Room room_after(const Timing& now, const std::vector<int32_t>& way, int32_t last_state,
                int32_t goal_growth) {
  const int32_t steps = static_cast<int32_t>(way.size());
  const int32_t left_behind = std::max(0, steps - now.growth);
  const int32_t growth = std::max(0, now.growth - steps) + goal_growth;
  std::vector<int32_t> cells = now.body;
  cells.insert(cells.end(), way.begin(), way.end());
  std::vector<int32_t> free_at = now.open;
  lay_worm(cells, static_cast<size_t>(left_behind), growth, &free_at);
  const int length = static_cast<int>(cells.size()) - left_behind + growth;
  Room room = flood(free_at, last_state, 0, 2 * length);
  room.length = length;
  return room;
}

// The cells the head enters on the way the last search found to `to`.
std::vector<int32_t> way_to(int32_t to) {
  std::vector<int32_t> way;
  for (int32_t s = to; s >= 0; s = scratch.parent[s]) way.push_back(s / 4);
  std::reverse(way.begin(), way.end());
  return way;
}

bool exit_out() {
  const Scene* scene = level.current_scene;
  for (uint16_t i = 0; scene && i < scene->object_count; i++)
    if (scene->objects[i].kind == kind_exit) return true;
  return false;
}

struct Choice {
  int dir = -1;
  int32_t state = -1;
  Room room;          // after this move
  int way = INT_MAX;  // steps to the goal; INT_MAX: none found
  bool safe = false;  // the way keeps room at its end
};

}  // namespace

int route_next_move() {
  if (!world.cell_grid || !level.current_scene) return -1;
  map_world();
  const int32_t head = cell_index(worm.head);
  if (head == no_cell) return -1;
  Timing now;
  time_cells(&now);
  const bool to_exit = exit_out();
  const uint8_t goal = to_exit ? kind_exit : kind_charge;
  const int32_t goal_growth = to_exit ? 0 : level.current_scene->growth;

  // The charge may move away before the worm gets there, so a move must keep room by
  // itself, as well as at the end of its way; the exit stays, and reaching it ends the
  // scene, so any way to it will do.
  Choice choices[3];
  int count = 0;
  for (uint8_t turn : turns) {
    const uint8_t dir = static_cast<uint8_t>((worm.heading + turn) & 3);
    const int32_t first = map.next[head * 4 + dir];
    if (first < 0 || now.free_at[first / 4] > 1) continue;  // a wall or the worm: death
    Choice& c = choices[count++];
    c.dir = dir;
    c.state = first;
    const int32_t eats = world.cell_grid[first / 4] == kind_charge ? goal_growth : 0;
    c.room = room_after(now, {first / 4}, first, eats);
    const int32_t found = search(now.free_at, first, 1, goal);
    if (found < 0) continue;
    const std::vector<int32_t> way = way_to(found);
    c.way = static_cast<int>(way.size());
    c.safe = to_exit || (c.room.enough() && room_after(now, way, found, goal_growth).enough());
  }
  if (count == 0) return -1;
  const Choice* best = nullptr;
  for (int i = 0; i < count; i++)
    if (choices[i].safe && (!best || choices[i].way < best->way)) best = &choices[i];
  if (best) return best->dir;
  // No safe way to the goal: keep room and wait. Room enough first, then following the
  // tail, then the most open cells.
  auto rank = [](const Room& r) { return std::tuple(r.enough(), r.follows_tail, r.cells); };
  for (int i = 0; i < count; i++)
    if (!best || rank(choices[i].room) > rank(best->room)) best = &choices[i];
  return best->dir;
}
