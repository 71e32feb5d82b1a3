// The game's data workshop: everything in tq.rhf is made here, at build time, by code.
// Each generator adds named entries to a DataSet; `tqtool data` packs them into tq.rhf.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// --- the palette's layout ---------------------------------------------------------------
// Entries 0..127 go black at once when a fade starts; 128..255 turn white and darken with
// it. So everything that should fade through white is drawn from 128..255, in ramps of
// dark to light. A ramp entry is `base + step`, step 0 the darkest.
namespace pal {
constexpr uint8_t black = 0;
// A plain grey ramp for anything that needs one, 1..31 (1 darkest).
constexpr uint8_t grey = 1;
constexpr int grey_steps = 31;
constexpr uint8_t warning = 52;     // the time's last seconds
constexpr uint8_t training = 61;    // the training-mode mark
constexpr uint8_t dim_stripe = 98;  // the menus' background stripes

constexpr int ramp_steps = 16;
constexpr uint8_t face = 128;       // 128..143 the world's faces, steel blue-grey
constexpr uint8_t worm = 144;       // 144..159 the worm, yellow-green through amber
constexpr uint8_t ui = 160;         // 160..175 interface blues; two fixed entries inside:
constexpr uint8_t text = 163;       //   marks, widgets, Russian captions, the scope trace
constexpr uint8_t key_taken = 166;  //   a key name just taken
constexpr uint8_t charge = 176;     // 176..191 charges, orange
constexpr uint8_t teleport = 192;   // 192..207 teleports, violet
constexpr uint8_t exit = 208;       // 208..223 exits, white-cyan
constexpr uint8_t title = 224;      // 224..231 the archive font's fill, top (224) to bottom
constexpr int title_steps = 8;
constexpr uint8_t credit = 232;        // the start-up credit line
constexpr uint8_t outline_menu = 234;  // copied into 250 before the fades to the menus
constexpr uint8_t logo = 235;          // 235..249 the logo's metal, dark to light
constexpr int logo_steps = 15;
constexpr uint8_t outline = 250;  // the archive font's outline; (16, 24, 20) in play
constexpr uint8_t white = 255;
}  // namespace pal

// 256 entries of red, green, blue, each 0..63: the TQ_PAL.COL entry.
std::vector<uint8_t> make_palette();

// --- pictures -----------------------------------------------------------------------------
constexpr int transparent = -1;

// A picture before it is encoded: palette indices, or `transparent`.
struct Image {
  int w = 0, h = 0;
  std::vector<int16_t> px;
  Image() = default;
  Image(int width, int height) : w(width), h(height), px(size_t(width) * height, transparent) {}
  int16_t& at(int x, int y) { return px[size_t(y) * w + x]; }
  int16_t at(int x, int y) const { return px[size_t(y) * w + x]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

// The run-length HPX form: width, height, then rows of literal, run, skip and end codes.
// Transparent pixels right of a row's last drawn pixel need no code at all.
std::vector<uint8_t> hpx_encode(const Image& image);
// Back to a picture; false when the bytes are not a well-formed HPX image.
bool hpx_decode(const uint8_t* data, size_t size, Image* out);

// --- the isometric mapping ------------------------------------------------------------------
// One lattice step is 8 pixels right and 4 down along x, 8 down along y, 8 right and 4 up
// along z. A face of type 0 (xy, left side), 1 (yz, right side) or 2 (xz, top) has face
// coordinates u (its columns) and v (its rows); `iso_project` gives the screen offset of
// face point (u, v) from the projected face corner (0, 0), in pixels, for a face `scale`
// lattice units to the cell.
void iso_project(int type, double u, double v, double scale, double* sx, double* sy);
// The inverse: the face point under screen offset (sx, sy) from the face corner.
void iso_unproject(int type, double sx, double sy, double scale, double* u, double* v);
// A cell sprite's box: 8x12 for the two sides, 16x8 for tops; the face corner lies at
// (0, corner_y) inside the box (0 for type 0, 4 for types 1 and 2), as cell_screen_pos
// places it.
struct CellBox {
  int w, h, corner_y;
};
CellBox cell_box(int type);
// The face point at the centre of box pixel (x, y) of a cell sprite; true when that pixel
// belongs to the cell (0 <= u < 1 and 0 <= v < 1). Neighbouring cells share no pixel and
// leave none out, because each pixel centre has exactly one face point.
bool cell_pixel_uv(int type, int x, int y, double* u, double* v);

// --- the data set ---------------------------------------------------------------------------
struct DataEntry {
  std::string name;
  std::vector<uint8_t> data;
};
struct DataSet {
  std::vector<DataEntry> entries;
  std::string title_font_path;  // the packaged TrueType font the archive font is cut from
  std::string music_dir;        // the songs' folder (NAME.txt each); empty: the library only
  std::string error;            // set by a generator that fails
  void add(std::string name, std::vector<uint8_t> data) {
    entries.push_back({std::move(name), std::move(data)});
  }
  void add_image(const std::string& name, const Image& image) { add(name, hpx_encode(image)); }
};

// The generators, each in its own file. Each returns false (with `error` set) on failure.
bool art_palette(DataSet& set);  // TQ_PAL.COL
bool art_tiles(DataSet& set);    // faces, worm, charges, teleports, exits (every cell sprite)
bool art_keycube(DataSet& set);  // BIGCUBE.HPX and the 24 arrows
bool art_logo(DataSet& set);     // INTROLOG.HPX
bool art_font(DataSet& set);     // TQ_FONT.DAT
bool art_effects(DataSet& set);  // the five sound effects
bool art_music(DataSet& set);    // TQ_NOISE.NRM and a NAME.NRM for every song of music_dir
