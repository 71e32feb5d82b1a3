// The isometric mapping of the world, as cell_screen_pos draws it, seen from a face.
#include "art.h"

namespace {

// Screen step in pixels for one lattice unit along a face's columns (u) and rows (v).
struct FaceAxes {
  double ux, uy, vx, vy;
};

FaceAxes face_axes(int type) {
  switch (type) {
    case 0: return {8, 4, 0, 8};    // xy: columns along +x, rows along +y
    case 1: return {8, -4, 0, 8};   // yz: columns along +z, rows along +y
    default: return {8, -4, 8, 4};  // xz: columns along +z, rows along +x
  }
}

}  // namespace

void iso_project(int type, double u, double v, double scale, double* sx, double* sy) {
  FaceAxes a = face_axes(type);
  *sx = scale * (u * a.ux + v * a.vx);
  *sy = scale * (u * a.uy + v * a.vy);
}

void iso_unproject(int type, double sx, double sy, double scale, double* u, double* v) {
  FaceAxes a = face_axes(type);
  double det = a.ux * a.vy - a.vx * a.uy;
  *u = (sx * a.vy - sy * a.vx) / (det * scale);
  *v = (sy * a.ux - sx * a.uy) / (det * scale);
}

CellBox cell_box(int type) {
  if (type == 0) return {8, 12, 0};
  if (type == 1) return {8, 12, 4};
  return {16, 8, 4};
}

bool cell_pixel_uv(int type, int x, int y, double* u, double* v) {
  CellBox box = cell_box(type);
  iso_unproject(type, x + 0.5, y + 0.5 - box.corner_y, 1.0, u, v);
  return *u >= 0 && *u < 1 && *v >= 0 && *v < 1;
}
