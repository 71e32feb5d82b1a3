// What presenting the game's frame costs: converting changed rows from palette indices to
// the window's 32-bit picture, and handing them to SDL's texture, or scaling the changed
// rectangles into the window's own surface.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/frame_convert.h"
#include "platform/host.h"
#include "platform/sdl/surface_present.h"

namespace {

struct Frames {
  std::vector<uint8_t> frame = std::vector<uint8_t>(display_pitch * display_height);
  std::vector<uint8_t> shown = std::vector<uint8_t>(display_pitch * display_height);
  std::vector<uint32_t> rgb = std::vector<uint32_t>(display_width * display_height);
  uint32_t lut[256];
  Frames() {
    uint8_t pal[256][3];
    for (int i = 0; i < 256; i++) pal[i][0] = pal[i][1] = pal[i][2] = static_cast<uint8_t>(i);
    frame_palette_lut(pal, lut);
    for (size_t i = 0; i < frame.size(); i++) frame[i] = static_cast<uint8_t>(i * 7 + i / 640);
  }
  int convert(bool all, RowSpan* spans) {
    return frame_convert(frame.data(), shown.data(), display_width, display_height, display_pitch,
                         lut, rgb.data(), all, spans, 8);
  }
  // A 128x16 strip at the oscilloscope's usual place changes, as it does every pass.
  void change_strip(int n) {
    for (int y = 0; y < 16; y++)
      std::memset(&frame[(200 + y) * display_pitch + 400], (n + y) & 0xFF, 128);
  }
};

void BM_FullConversion(benchmark::State& state) {
  Frames f;
  RowSpan spans[8];
  for (auto _ : state) benchmark::DoNotOptimize(f.convert(true, spans));
}
BENCHMARK(BM_FullConversion);

void BM_StripChanged(benchmark::State& state) {
  Frames f;
  RowSpan spans[8];
  f.convert(true, spans);
  int n = 0;
  for (auto _ : state) {
    f.change_strip(++n);
    benchmark::DoNotOptimize(f.convert(false, spans));
  }
}
BENCHMARK(BM_StripChanged);

void BM_NothingChanged(benchmark::State& state) {
  Frames f;
  RowSpan spans[8];
  f.convert(true, spans);
  for (auto _ : state) benchmark::DoNotOptimize(f.convert(false, spans));
}
BENCHMARK(BM_NothingChanged);

// The same through SDL's software renderer: conversion, texture upload of the changed rows,
// and the copy to the window's surface that a present makes.
void present_through_sdl(benchmark::State& state, bool strip_only) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, display_width, display_height, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   display_width, display_height)
               : nullptr;
  if (!texture) {
    state.SkipWithError("no SDL software renderer");
    return;
  }
  Frames f;
  RowSpan spans[8];
  f.convert(true, spans);
  int n = 0;
  for (auto _ : state) {
    f.change_strip(++n);
    int count = f.convert(!strip_only, spans);
    for (int i = 0; i < count; i++) {
      SDL_Rect rows{0, spans[i].top, display_width, spans[i].bottom - spans[i].top};
      SDL_UpdateTexture(texture, &rows, f.rgb.data() + spans[i].top * display_width,
                        display_width * 4);
    }
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

void BM_SdlFullPresent(benchmark::State& state) {
  present_through_sdl(state, false);
}
BENCHMARK(BM_SdlFullPresent);

void BM_SdlStripPresent(benchmark::State& state) {
  present_through_sdl(state, true);
}
BENCHMARK(BM_SdlStripPresent);

// Through the window's own surface (what the game does where SDL would render in
// software): conversion and the changed rectangles scaled into a surface of the window's
// size, at scale 1, 2 and 3; the window system then takes only those rectangles. The whole
// picture, for comparison, is the cost of an exposed or resized window.
void present_through_surface(benchmark::State& state, bool strip_only) {
  const int scale = static_cast<int>(state.range(0));
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(
      0, display_width * scale, display_height * scale, 32, SDL_PIXELFORMAT_RGB888);
  if (!target) {
    state.SkipWithError("no SDL surface");
    return;
  }
  const SurfaceLayout layout = surface_layout(target->w, target->h, display_width, display_height);
  Frames f;
  RowSpan spans[8];
  SDL_Rect rects[8];
  f.convert(true, spans);
  int n = 0;
  int64_t pixels = 0;
  for (auto _ : state) {
    f.change_strip(++n);
    const int count = f.convert(!strip_only, spans);
    const int k = surface_blit_spans(f.rgb.data(), display_width, display_height, target, layout,
                                     spans, count, rects);
    for (int i = 0; i < k; i++) pixels += int64_t{rects[i].w} * rects[i].h;
  }
  state.counters["pixels_handed"] =
      benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
  SDL_FreeSurface(target);
}

void BM_SurfaceFullPresent(benchmark::State& state) {
  present_through_surface(state, false);
}
BENCHMARK(BM_SurfaceFullPresent)->Arg(1)->Arg(2)->Arg(3);

void BM_SurfaceStripPresent(benchmark::State& state) {
  present_through_surface(state, true);
}
BENCHMARK(BM_SurfaceStripPresent)->Arg(1)->Arg(2)->Arg(3);

}  // namespace
