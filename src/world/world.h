// The world of one scene: the cells of its planes, the links that join plane edges into one
// surface, and the projection of a cell onto the screen.
//
// Lattice: y points down the screen, x down-right, z up-right. A plane of type xy covers
// the cells (x + column, y + row, z), yz the cells (x, y + row, z + column), xz the cells
// (x + row, y, z + column). Directions 0 up, 1 right, 2 down, 3 left on every plane; edge e
// is the one the direction e leaves through. Each edge lies on a lattice line, a span: the
// span of edge e of plane p has index 4p + e, and the link table holds, for every border
// cell, the partner span that continues the surface there (no_link: a wall).
#pragma once
#include <cstdint>

#include "world/level.h"

constexpr int max_spans = 512;
constexpr uint16_t no_link = 0xFFFF;

// Cell values besides the object kinds: 0 free, 1 to 4 worm body (the direction the worm
// left the cell by, plus 1).
constexpr uint8_t cell_free = 0;

struct Span {
  uint8_t axis;   // the line runs along 0: x, 1: y, 2: z
  uint16_t key;   // its two fixed coordinates, first * 256 + second (8-bit sums)
  uint8_t start;  // where the edge begins on the line
  uint8_t length;
};

// The face a plane is linked, projected and drawn as: its type, or xy for a type past the
// three, which the parsers never make, so no table is ever indexed past its end.
inline uint8_t plane_face(const Plane* plane) {
  return plane->type <= plane_xz ? plane->type : plane_xy;
}

// A cell on a plane of the built world.
struct Position {
  Plane* plane;  // one of world.planes
  uint8_t column, row;
};

struct WorldState {
  uint8_t* cell_grid = nullptr;    // one byte per cell of every plane; nullptr: not built
  uint32_t cell_count = 0;         // bytes in it
  uint16_t* link_table = nullptr;  // 2w + 2h entries per plane
  uint32_t link_count = 0;         // entries in it
  Span span_table[max_spans] = {};
  uint16_t span_count = 0;
  int16_t origin_x = 0;  // added to every projected position
  int16_t origin_y = 0;
  Scene* scene = nullptr;   // the scene built last
  Plane* planes = nullptr;  // its planes: the ones every operation here uses
  uint16_t plane_count = 0;
};

extern WorldState world;

// Lays out the scene's cells (all free), links and origin, replacing the previous world.
// False, after "! error allocating plane/span data\n" in the log, when memory is short;
// the world then has no grid. A scene without planes builds an empty world.
bool world_build(Scene* scene);
// Frees the grid and the link table and forgets the scene (tests and tools).
void world_reset();
// Registers the next span, for the edge of plane span_count / 4, and links it both ways
// with every overlapping span of another plane on the same line. Nothing when 512 exist.
void span_add(uint8_t axis, uint8_t key_first, uint8_t key_second, uint8_t start, uint8_t length);
// Writes value into count link entries of a span's edge from offset on; what would lie
// past the edge is not written.
void link_fill(uint16_t span, uint8_t offset, uint8_t count, uint16_t value);
// Moves a position at q along edge e of its plane over that edge: onto the partner plane,
// just inside the partner edge. True when it crossed; false (position unchanged) at a
// wall, and also for a q past the edge, a plane not in the world, or a partner plane
// without cells. The direction of travel is not changed (see turn_remap).
bool edge_cross(uint8_t edge, uint8_t q, Position* pos);
// The direction after a move from a plane of type `from` onto one of type `to`: xy to xz
// turns up into right and down into left, xz to xy turns left into down and right into up.
void turn_remap(uint8_t from, uint8_t to, uint8_t* dir);
// Sets v_state.x and v_state.y to the top-left corner of the cell's sprite. A position
// left of or above the screen becomes a huge unsigned value, which draws nothing.
void cell_screen_pos(const Plane* plane, uint8_t column, uint8_t row);
// The screen position of the lattice point (X, Y, Z) in the built world: the projection
// every cell's sprite is placed by, signed, before any clipping.
void lattice_screen_pos(int X, int Y, int Z, int* sx, int* sy);
// Where the screen point (sx, sy) falls on the plane of the built world: *u along its
// columns, *v along its rows (cells: their whole parts), and its nearness to the viewer
// (x - y - z grows towards the viewer, who looks along (-1, 1, 1)). False when the point
// does not fall on the plane.
bool plane_point(const Plane& plane, double sx, double sy, double* u, double* v, double* depth);
// The cell's byte in the grid, or nullptr when the cell lies off the plane or the grid.
uint8_t* cell_at(const Plane* plane, uint8_t column, uint8_t row);
