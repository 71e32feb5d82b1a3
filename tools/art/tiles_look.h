// The cell sprites of the world, designed once in a face's own coordinates and drawn for
// each of the three face types. u runs along the face's columns (right), v along its rows
// (down); a cell is 0 <= u, v < 1. Directions are the world's: 0 up (v falls), 1 right
// (u grows), 2 down (v grows), 3 left (u falls).
#pragma once
#include "art.h"

enum class TileKind { face, face_marked, body, head, charge, teleport, exit };

struct TileLook {
  TileKind kind = TileKind::face;
  int joins = 0;  // body: bit d set when the piece joins its neighbour in direction d
  int dir = 0;    // head: the direction of travel
  int frame = 0;  // charge, teleport, exit: the animation frame
};

// What covers a face point: each material is drawn from its own ramp.
enum class Material { face, worm, eye, pupil, charge, teleport, exit };

struct Surface {
  Material material = Material::face;
  // The surface normal in the face's terms: along u, along v, and out of the face.
  double nu = 0, nv = 0, nn = 1;
  bool emissive = false;  // shines by itself: `step` is its ramp step, no light is applied
  double step = 0;        // emissive step, or steps added after the light (a glint, a tint)
};

// The tube of the worm: half its width, in cells.
constexpr double tube_radius = 0.25;

// The object lying on a cell at face point (u, v); Material::face where the object leaves
// the face bare. Points a little outside the cell give what the neighbouring cell would
// need there, so shapes running across an edge continue without a seam.
Surface tile_object(const TileLook& look, double u, double v);
// The face itself at the pixel whose centre is (u, v): bevelled edges, the marked variant.
Surface tile_face(bool marked, double u, double v);

// The sprite of `look` for a face of `type` (0 xy, 1 yz, 2 xz): box-sized, every pixel of
// the cell opaque (face plus object), the rest transparent.
Image tile_render(int type, const TileLook& look);
