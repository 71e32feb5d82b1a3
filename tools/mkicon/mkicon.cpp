// mkicon: draws the game's icon from the game's own cell sprites: a block of the world's
// faces with the worm climbing over it towards a charge, put together the way a scene puts
// its cells on the screen, in the game's palette.
//
//   mkicon ID ICONS_DIR WINDOW_ICON.cpp
//
// writes ICONS_DIR/NxN/apps/ID.png for N = 16, 32, 48, 64, 128 and 256 (RGBA, transparent
// round the block), and WINDOW_ICON.cpp, the window's icon as a C++ source file.
//
// A block of n cells to the edge is 16n pixels wide and high, so the 16, 32, 48 and 64
// pixel icons are each drawn for their size with blocks of 1 to 4 cells; the two large
// ones are the 64-pixel drawing with every pixel made 2 x 2 and 4 x 4, so they stay crisp.
// Every file is written to a temporary file and renamed, so an interrupted build leaves
// either the old file or the new one.
#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/files/folders.h"
#include "platform/window_icon.h"
#include "tiles_look.h"

namespace {

constexpr int max_cells = 4;

// One drawing: a block of `cells` cells to the edge and what lies on each cell of its three
// visible faces, row by row. Cell codes, two characters each, one space between:
//   ..        the bare face
//   ud lr ..  a body piece joining the neighbours its two letters name: u up, r right,
//             d down, l left (ud ur ul rd lr dl)
//   hu hr ..  the head going up, right, down or left
//   c0 .. c2  a charge (its frame), t0 .. t4 a teleport, x0 .. x2 an exit
// The faces' rows and columns are the faces' own: the left side's columns run down to the
// right and its rows down; the right side's columns run up to the right and its rows down;
// the top's columns run up to the right and its rows down to the right. So the left side's
// top row meets the top's first column (up on the side is right on the top), and the right
// side's top row meets the top's last row (up on the side is down on the top).
struct Drawing {
  int cells;
  const char* rows[3][max_cells];  // [face type: 0 left side, 1 right side, 2 top][row]
};

const Drawing drawings[] = {
    {1,
     {
         {"ud"},
         {"c1"},
         {"hr"},
     }},
    {2,
     {
         {".. ud", ".. ud"},
         {".. ..", ".. .."},
         {".. ..", "hr c2"},
     }},
    {3,
     {
         {".. ud ..", "rd ul ..", "ud .. .."},
         {".. .. ..", ".. t2 ..", ".. .. .."},
         {".. .. ..", "lr hr c2", ".. .. .."},
     }},
    {4,
     {
         {".. .. ud ..", ".. rd ul ..", ".. ud .. ..", ".. ud .. .."},
         {".. .. .. ..", ".. .. t2 ..", ".. .. .. ..", ".. .. .. .."},
         {".. .. .. ..", ".. rd hr c2", "lr ul .. ..", ".. .. .. .."},
     }},
};

// Each icon size: the drawing it shows and how many pixels a drawn pixel becomes.
struct IconSize {
  int size, drawing, zoom;
};
constexpr IconSize icon_sizes[] = {{16, 0, 1}, {32, 1, 1},  {48, 2, 1},
                                   {64, 3, 1}, {128, 3, 2}, {256, 3, 4}};

int direction_of(char c) {
  switch (c) {
    case 'u': return 0;
    case 'r': return 1;
    case 'd': return 2;
    case 'l': return 3;
  }
  return -1;
}

// The sprite look of a cell code; false for a code this file does not know.
bool look_of(const char* code, TileLook* look) {
  char a = code[0], b = code[1];
  *look = {};
  if (a == '.' && b == '.') return true;
  if (a == 'h') {
    look->kind = TileKind::head;
    look->dir = direction_of(b);
    return look->dir >= 0;
  }
  int frames = a == 'c' ? 3 : a == 't' ? 5 : a == 'x' ? 3 : 0;
  if (frames) {
    look->kind = a == 'c' ? TileKind::charge : a == 't' ? TileKind::teleport : TileKind::exit;
    look->frame = b - '0';
    return look->frame >= 0 && look->frame < frames;
  }
  int d1 = direction_of(a), d2 = direction_of(b);
  if (d1 < 0 || d2 < 0 || d1 == d2) return false;
  look->kind = TileKind::body;
  look->joins = 1 << d1 | 1 << d2;
  return true;
}

// A picture of palette indices (or `transparent`), `side` pixels square.
struct Canvas {
  int side = 0;
  std::vector<int16_t> px;
};

void paste(Canvas& canvas, const Image& sprite, int left, int top) {
  for (int y = 0; y < sprite.h; y++) {
    for (int x = 0; x < sprite.w; x++) {
      int16_t c = sprite.at(x, y);
      int cx = left + x, cy = top + y;
      if (c == transparent || cx < 0 || cy < 0 || cx >= canvas.side || cy >= canvas.side) continue;
      canvas.px[size_t(cy) * canvas.side + cx] = c;
    }
  }
}

// Lays each cell's sprite where the scene would: the left side's corner at the block's
// left, the right side's at its front edge, the top's at the left; all lifted so the
// block's back corner touches the top of the picture.
bool draw_block(const Drawing& d, Canvas* out) {
  int n = d.cells;
  out->side = 16 * n;
  out->px.assign(size_t(out->side) * out->side, transparent);
  const int origin_x[3] = {0, 8 * n, 0};
  const int origin_y[3] = {4 * n, 8 * n, 4 * n};
  for (int type = 0; type < 3; type++) {
    CellBox box = cell_box(type);
    for (int row = 0; row < n; row++) {
      const char* line = d.rows[type][row];
      if (!line || std::strlen(line) != size_t(3 * n - 1)) {
        fprintf(stderr, "mkicon: the %d-cell drawing's face %d row %d is not %d cells\n", n, type,
                row, n);
        return false;
      }
      for (int col = 0; col < n; col++) {
        TileLook look;
        if (!look_of(line + 3 * col, &look)) {
          fprintf(stderr, "mkicon: unknown cell code \"%.2s\"\n", line + 3 * col);
          return false;
        }
        double sx, sy;
        iso_project(type, col, row, 1.0, &sx, &sy);
        int left = origin_x[type] + int(sx), top = origin_y[type] + int(sy) - box.corner_y;
        paste(*out, tile_render(type, look), left, top);
      }
    }
  }
  return true;
}

// The canvas as 0xAARRGGBB words, `zoom` times its size; colours as the game shows them.
std::vector<uint32_t> to_argb(const Canvas& canvas, int zoom, const std::vector<uint8_t>& pal) {
  int side = canvas.side * zoom;
  std::vector<uint32_t> argb(size_t(side) * side, 0);
  for (int y = 0; y < side; y++) {
    for (int x = 0; x < side; x++) {
      int16_t c = canvas.px[size_t(y / zoom) * canvas.side + x / zoom];
      if (c == transparent) continue;
      const uint8_t* rgb = &pal[size_t(c) * 3];
      argb[size_t(y) * side + x] =
          0xFF000000u | uint32_t(rgb[0] << 2) << 16 | uint32_t(rgb[1] << 2) << 8 | (rgb[2] << 2);
    }
  }
  return argb;
}

// Writes the temporary file through `write`, then renames it over `path`.
template <typename Write>
bool write_file(const std::string& path, Write write) {
  const std::string tmp = path + ".tmp." + std::to_string(getpid());
  FILE* f = fopen(tmp.c_str(), "wb");
  if (!f) {
    fprintf(stderr, "mkicon: cannot create %s: %s\n", tmp.c_str(), strerror(errno));
    return false;
  }
  bool ok = write(f);
  ok = !ferror(f) && ok;
  ok = (fflush(f) == 0) && ok;
  ok = (fsync(fileno(f)) == 0) && ok;
  ok = (fclose(f) == 0) && ok;
  if (!ok) {
    fprintf(stderr, "mkicon: cannot write %s\n", tmp.c_str());
    unlink(tmp.c_str());
    return false;
  }
  if (rename(tmp.c_str(), path.c_str()) != 0) {
    fprintf(stderr, "mkicon: cannot rename %s to %s: %s\n", tmp.c_str(), path.c_str(),
            strerror(errno));
    unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool write_png(FILE* f, const std::vector<uint32_t>& argb, int side) {
  std::vector<uint8_t> row(size_t(side) * 4);  // made before setjmp, which a failure returns to
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < side; y++) {
    for (int x = 0; x < side; x++) {
      uint32_t c = argb[size_t(y) * side + x];
      row[size_t(x) * 4] = uint8_t(c >> 16);
      row[size_t(x) * 4 + 1] = uint8_t(c >> 8);
      row[size_t(x) * 4 + 2] = uint8_t(c);
      row[size_t(x) * 4 + 3] = uint8_t(c >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool write_window_icon(FILE* f, const std::vector<uint32_t>& argb) {
  fprintf(f, "// Generated by mkicon. Do not edit.\n");
  fprintf(f, "#include \"platform/window_icon.h\"\n\n");
  fprintf(f, "const uint32_t window_icon_argb[window_icon_size * window_icon_size] = {\n");
  for (size_t i = 0; i < argb.size(); i++) {
    fprintf(f, "%s0x%08X,%s", i % 8 == 0 ? "    " : " ", argb[i], i % 8 == 7 ? "\n" : "");
  }
  fprintf(f, "};\n");
  return true;
}

// The bytes of the file at PATH; empty when it cannot be read.
std::vector<uint8_t> read_bytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    uint8_t buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;)
      bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(f);
  }
  return bytes;
}

void put16(FILE* f, unsigned v) {
  fputc(int(v & 0xFF), f);
  fputc(int(v >> 8 & 0xFF), f);
}

void put32(FILE* f, uint32_t v) {
  put16(f, v & 0xFFFF);
  put16(f, v >> 16);
}

// A Windows icon file (.ico) of the PNG pictures as they are, each size one entry: what
// the Windows build's resources give Explorer, the task bar and the Start menu.
bool write_ico(FILE* f, const std::vector<std::pair<int, std::vector<uint8_t>>>& pngs) {
  put16(f, 0);  // reserved
  put16(f, 1);  // an icon
  put16(f, unsigned(pngs.size()));
  uint32_t offset = 6 + 16 * uint32_t(pngs.size());
  for (const auto& [size, bytes] : pngs) {
    fputc(size >= 256 ? 0 : size, f);  // 0 stands for 256
    fputc(size >= 256 ? 0 : size, f);
    fputc(0, f);  // no palette
    fputc(0, f);
    put16(f, 1);   // planes
    put16(f, 32);  // bits per pixel
    put32(f, uint32_t(bytes.size()));
    put32(f, offset);
    offset += uint32_t(bytes.size());
  }
  for (const auto& entry : pngs) fwrite(entry.second.data(), 1, entry.second.size(), f);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    fprintf(stderr, "usage: mkicon ID ICONS_DIR WINDOW_ICON.cpp [ICON.ico]\n");
    return 2;
  }
  std::vector<std::pair<int, std::vector<uint8_t>>> pngs;
  const std::string id = argv[1], dir = argv[2];
  const std::vector<uint8_t> palette = make_palette();
  bool window_done = false;
  for (const IconSize& s : icon_sizes) {
    Canvas canvas;
    if (!draw_block(drawings[s.drawing], &canvas)) return 1;
    if (canvas.side * s.zoom != s.size) {
      fprintf(stderr, "mkicon: the drawing for %d pixels is %d\n", s.size, canvas.side * s.zoom);
      return 1;
    }
    std::vector<uint32_t> argb = to_argb(canvas, s.zoom, palette);
    std::string folder =
        dir + "/" + std::to_string(s.size) + "x" + std::to_string(s.size) + "/apps";
    if (!make_folders(folder, 0755)) {
      fprintf(stderr, "mkicon: cannot make %s: %s\n", folder.c_str(), strerror(errno));
      return 1;
    }
    const std::string png_path = folder + "/" + id + ".png";
    if (!write_file(png_path, [&](FILE* f) { return write_png(f, argb, s.size); })) return 1;
    pngs.emplace_back(s.size, read_bytes(png_path));
    if (pngs.back().second.empty()) {
      fprintf(stderr, "mkicon: cannot read back %s\n", png_path.c_str());
      return 1;
    }
    if (s.size == window_icon_size) {
      if (!write_file(argv[3], [&](FILE* f) { return write_window_icon(f, argb); })) return 1;
      window_done = true;
    }
  }
  if (!window_done) {
    fprintf(stderr, "mkicon: no drawing is %d pixels, the window icon's size\n", window_icon_size);
    return 1;
  }
  if (argc == 5 && !write_file(argv[4], [&](FILE* f) { return write_ico(f, pngs); })) return 1;
  return 0;
}
