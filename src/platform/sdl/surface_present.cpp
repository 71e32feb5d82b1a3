/*
 * Scales a picture of 32-bit ARGB words by a whole factor into an SDL surface, and maps window
 * pixels back onto it. surface_layout fixes the factor and offset for a window size, and
 * surface_point and the blits use that same layout, so a point and a drawn pixel agree.
 * surface_blit_spans clamps each span to the picture and locks the surface around the work.
 * blit_span then either copies pixels by hand, repeating pixels and rows, when the surface's words
 * match the picture's, or leaves a scaled conversion to SDL. surface_blit_all blackens the whole
 * surface and sends the entire picture as one span.
 */
#include "platform/sdl/surface_present.h"

#include <algorithm>
#include <cstring>

namespace {

// Both 32-bit layouts with red in bits 16..23 take the words as they are.
bool takes_words(const SDL_Surface* s) {
  return s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00FF0000 &&
         s->format->Gmask == 0x0000FF00 && s->format->Bmask == 0x000000FF;
}

// One span, nearest-neighbour by the layout's factor, clipped; false when nothing of it
// lands in the target.
bool blit_span(const uint32_t* picture, int width, SDL_Surface* target, const SurfaceLayout& l,
               const RowSpan& span, SDL_Rect* rect) {
  const int s = l.scale;
  // The span in window pixels, unclipped; rect receives only its part inside the target.
  const SDL_Rect want{l.x + span.left * s, l.y + span.top * s, (span.right - span.left) * s,
                      (span.bottom - span.top) * s};
  const SDL_Rect all{0, 0, target->w, target->h};
  if (!SDL_IntersectRect(&want, &all, rect)) return false;
  if (!takes_words(target)) {
    // Another pixel format: SDL converts as it scales.
    SDL_Surface* src =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture), width, span.bottom, 32,
                                           width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!src) return false;
    SDL_Rect from{span.left, span.top, span.right - span.left, span.bottom - span.top};
    SDL_Rect to = want;
    SDL_BlitScaled(src, &from, target, &to);
    SDL_FreeSurface(src);
    return true;
  }
  auto* base = static_cast<uint8_t*>(target->pixels);
  const size_t bytes = rect->w * sizeof(uint32_t);
  for (int ty = rect->y; ty < rect->y + rect->h; ty++) {
    // Each target row maps back to its picture row. With scale 2 and y 60, rows 60 and 61 both
    // read picture row 0. Clipping keeps ty at or above l.y.
    const uint32_t* row = picture + ((ty - l.y) / s) * width;
    auto* out = reinterpret_cast<uint32_t*>(base + ty * target->pitch);
    int tx = rect->x;
    const int end = rect->x + rect->w;
    if (s == 1) {
      std::memcpy(out + tx, row + (tx - l.x), bytes);
      continue;
    }
    // The rows a picture row makes after its first are copies of it.
    if (ty > rect->y && (ty - l.y) % s != 0) {
      std::memcpy(out + tx, base + (ty - 1) * target->pitch + tx * sizeof(uint32_t), bytes);
      continue;
    }
    while (tx < end) {
      const uint32_t v = row[(tx - l.x) / s];
      // The run ends where the current source pixel's block ends, or at the clip edge. With scale
      // 3, x 320 and tx 325, the block ends at 320 + 2 * 3 = 326, so one pixel finishes the block
      // begun at 323.
      const int run = std::min(end, l.x + ((tx - l.x) / s + 1) * s);
      for (; tx < run; tx++) out[tx] = v;
    }
  }
  return true;
}

}  // namespace

SurfaceLayout surface_layout(int window_w, int window_h, int width, int height) {
  // A 1920x1080 window and a 640x480 picture give min(3, 2) = 2, x = (1920 - 1280) / 2 = 320 and y
  // = (1080 - 960) / 2 = 60. A window smaller than the picture keeps scale 1, and the offsets go
  // negative.
  int scale = std::min(window_w / width, window_h / height);
  if (scale < 1) scale = 1;
  return {scale, (window_w - width * scale) / 2, (window_h - height * scale) / 2};
}

PicturePoint surface_point(const SurfaceLayout& layout, int x, int y) {
  // Rounded down, so that the window's pixels just left of or above the picture fall off it.
  auto down = [&](int v) {
    // With scale 2, v = -1 gives -((1 + 1) / 2) = -1, where plain division would give 0 and land
    // on the picture.
    return v >= 0 ? v / layout.scale : -((-v + layout.scale - 1) / layout.scale);
  };
  return {down(x - layout.x), down(y - layout.y)};
}

int surface_blit_spans(const uint32_t* picture, int width, int height, SDL_Surface* target,
                       const SurfaceLayout& layout, const RowSpan* spans, int count,
                       SDL_Rect* rects) {
  // A surface that cannot be locked draws nothing, and 0 rectangles are reported.
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return 0;
  int n = 0;
  for (int i = 0; i < count; i++) {
    RowSpan span = spans[i];
    // Spans are clamped to the picture. Those left empty, or lying wholly outside the target, take
    // no slot, so rects fills from the front and n counts only the slots written.
    span.bottom = std::min(span.bottom, height);
    span.right = std::min(span.right, width);
    if (span.top >= span.bottom || span.left >= span.right) continue;
    if (blit_span(picture, width, target, layout, span, &rects[n])) n++;
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return n;
}

void surface_blit_all(const uint32_t* picture, int width, int height, SDL_Surface* target,
                      const SurfaceLayout& layout) {
  // The black covers the border around a centred picture. The single span below then covers the
  // picture itself.
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  const RowSpan all{0, height, 0, width};
  SDL_Rect rect;
  surface_blit_spans(picture, width, height, target, layout, &all, 1, &rect);
}
