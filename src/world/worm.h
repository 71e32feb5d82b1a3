// The worm: its head and tail on the planes of the scene in play, one cell at a time. The
// body is not kept as a list: every body cell of the cell grid holds the direction the worm
// left it by, plus 1, and the tail follows the head by reading those cells.
#pragma once
#include <cstdint>

#include "world/level.h"

struct WormPos {
  Plane* plane;  // a plane of the world being played
  uint8_t column, row;
  uint8_t direction;  // 0 up, 1 right, 2 down, 3 left: the head's last move
};

struct WormState {
  WormPos head = {};           // the head's cell stays unmarked until the head leaves it
  WormPos tail = {};           // the last cell of the body; its direction is not used
  uint8_t heading = 0;         // the direction of the next head move
  uint16_t worm_length = 0;    // cells of the worm
  uint8_t growth_pending = 0;  // cells still to grow
};

extern WormState worm;

// A teleport chain is followed this many jumps at most. A chain that has not ended by then
// has come back to a teleport and direction it met before (there are at most 32 teleports
// and 4 directions), so it would go round for ever: the position stays on the teleport it
// reached, which kills a worm like a teleport without destination.
constexpr int teleport_jump_limit = max_objects * 4;

// One cell in direction *dir: inside the plane, or over its edge through the link table (a
// wall leaves the position where it is); then the direction is remapped for the plane
// entered. A direction past 3 does not move.
void worm_cell_step(WormPos* pos, uint8_t* dir);
// The same, then through every teleport the position lands on: from the destination
// teleport the move of one cell is made again. A teleport without destination, or whose
// destination is missing, holds the position on its own cell.
void worm_move(WormPos* pos, uint8_t* dir);

// The body piece on the head cell, the cell marked, the head one cell on in `heading`
// (which an edge may remap) and drawn there.
void worm_head_step();
// Grows by one cell while growth is pending (the tail stays); otherwise draws the plain
// surface on the tail cell, moves the tail on and frees the cell it left.
void worm_tail_step();
// Takes the whole worm away from the tail, one cell a tick, the objects animating meanwhile.
void worm_shrink();
