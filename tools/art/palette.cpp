// TQ_PAL.COL: the game's 256 colours, 6-bit components, laid out as ramps (see art.h).
#include "art.h"

namespace {

struct Rgb {
  double r, g, b;
};

void set(std::vector<uint8_t>& p, int index, Rgb c) {
  // Components are 6-bit, so values are clamped to 0..63 and rounded to the nearest integer by
  // adding 0.5 before truncating; for example, 31.6 becomes 32 and 70 becomes 63.
  auto clamp = [](double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 63 ? 63 : v + 0.5); };
  p[index * 3] = clamp(c.r);
  p[index * 3 + 1] = clamp(c.g);
  p[index * 3 + 2] = clamp(c.b);
}

Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A ramp of `steps` entries through three colours: darkest, middle, lightest.
void ramp(std::vector<uint8_t>& p, int base, int steps, Rgb dark, Rgb mid, Rgb light) {
  for (int i = 0; i < steps; i++) {
    // t runs from 0 at the first entry to 1 at the last, so steps must be at least 2; with 5
    // steps, i = 2 gives t = 0.5, which takes the second branch and yields exactly the middle
    // colour.
    double t = double(i) / (steps - 1);
    set(p, base + i, t < 0.5 ? mix(dark, mid, t * 2) : mix(mid, light, t * 2 - 1));
  }
}

}  // namespace

std::vector<uint8_t> make_palette() {
  // The palette holds 256 entries of three bytes each; any entry never set stays black.
  std::vector<uint8_t> p(768, 0);
  // The grey entries climb in twos, 2, 4, 6 and so on, with no entry at pure black.
  for (int i = 0; i < pal::grey_steps; i++)
    set(p, pal::grey + i, {2.0 * (i + 1), 2.0 * (i + 1), 2.0 * (i + 1)});
  // The rest of the low half: dim blues, for whatever may vanish at once in a fade.
  for (int i = 32; i < 128; i++) {
    // t goes from 0 at entry 32 to 1 at entry 127, so the blues run from {2, 3, 8} to {12, 17,
    // 30}.
    double t = double(i - 32) / 95;
    set(p, i, {2 + 10 * t, 3 + 14 * t, 8 + 22 * t});
  }
  set(p, pal::warning, {63, 14, 10});
  set(p, pal::training, {40, 63, 18});
  set(p, pal::dim_stripe, {5, 7, 13});

  ramp(p, pal::face, pal::ramp_steps, {3, 4, 7}, {21, 26, 33}, {46, 52, 60});
  ramp(p, pal::worm, pal::ramp_steps, {6, 7, 1}, {34, 44, 6}, {63, 58, 26});
  ramp(p, pal::ui, pal::ramp_steps, {3, 5, 12}, {18, 26, 42}, {52, 58, 63});
  set(p, pal::text, {50, 58, 63});
  set(p, pal::key_taken, {63, 56, 18});
  ramp(p, pal::charge, pal::ramp_steps, {10, 2, 0}, {63, 30, 3}, {63, 60, 42});
  ramp(p, pal::teleport, pal::ramp_steps, {7, 2, 13}, {40, 14, 56}, {61, 50, 63});
  ramp(p, pal::exit, pal::ramp_steps, {2, 8, 11}, {22, 50, 58}, {63, 63, 63});
  ramp(p, pal::title, pal::title_steps, {63, 63, 52}, {63, 50, 22}, {50, 24, 5});
  set(p, pal::credit, {36, 44, 54});
  set(p, pal::credit + 1, {20, 24, 30});
  set(p, pal::outline_menu, {4, 8, 22});
  ramp(p, pal::logo, pal::logo_steps, {4, 6, 13}, {26, 36, 48}, {60, 63, 63});
  set(p, pal::outline, {16, 24, 20});
  // Entries from just past the outline up to 254 are filled with one pale colour; entry 255 is
  // written next.
  for (int i = pal::outline + 1; i < 255; i++) set(p, i, {56, 60, 63});
  set(p, pal::white, {63, 63, 63});
  return p;
}

bool art_palette(DataSet& set) {
  set.add("TQ_PAL.COL", make_palette());
  return true;
}
