// Presenting straight through the window's own surface, where the picture is drawn by the
// processor anyway (SDL's software renderer would only add a full-window copy a frame): the
// changed parts of the 640x480 picture are scaled by a whole factor into the surface, and
// only those rectangles are handed to the window system.
#pragma once
#include <SDL.h>

#include "platform/frame_convert.h"

// Where the picture sits in a window: the largest whole factor that fits (at least 1),
// centred, the rest black.
struct SurfaceLayout {
  int scale, x, y;
};
SurfaceLayout surface_layout(int window_w, int window_h, int width, int height);

// The picture's pixel under the window's pixel X, Y as the layout places the picture; off
// the picture (in the black around it or beyond the window) it lies outside 0..width-1,
// 0..height-1, on the side the window's pixel is.
struct PicturePoint {
  int x, y;
};
PicturePoint surface_point(const SurfaceLayout& layout, int x, int y);

// Copies the spans of `picture` (width x height 0xAARRGGBB words) into `target` as the
// layout places them, clipped to the target, and writes the target's rectangles they took
// into `rects` (as many as spans; an empty one where a span falls outside). Returns the
// number of rectangles.
int surface_blit_spans(const uint32_t* picture, int width, int height, SDL_Surface* target,
                       const SurfaceLayout& layout, const RowSpan* spans, int count,
                       SDL_Rect* rects);

// The whole picture into `target`, the rest of it black.
void surface_blit_all(const uint32_t* picture, int width, int height, SDL_Surface* target,
                      const SurfaceLayout& layout);
