// Every cell sprite of the world: the faces, the worm's body pieces and heads, and the
// frames of the charges, teleports and exits, for each of the three face types.
#include <string>

#include "tiles_look.h"

namespace {

const char* const face_names[3] = {"LSIDE", "RSIDE", "TOP"};
const char* const prefixes[3] = {"LS_", "RS_", "TS_"};
// The six body pieces; the digits tell the neighbours joined: up, right, down, left.
const char* const body_names[6] = {"W1010", "W0110", "W0011", "W1001", "W0101", "W1100"};

int joins_of(const char* digits) {
  int joins = 0;
  for (int d = 0; d < 4; d++) {
    if (digits[1 + d] == '1') joins |= 1 << d;
  }
  return joins;
}

void add(DataSet& set, int type, const std::string& name, const TileLook& look) {
  set.add_image(name + ".HPX", tile_render(type, look));
}

}  // namespace

bool art_tiles(DataSet& set) {
  for (int type = 0; type < 3; type++) {
    add(set, type, face_names[type], {TileKind::face});
    add(set, type, std::string(face_names[type]) + "_T", {TileKind::face_marked});
  }
  for (int type = 0; type < 3; type++) {
    std::string p = prefixes[type];
    for (const char* body : body_names) {
      add(set, type, p + body, {TileKind::body, joins_of(body)});
    }
    for (int dir = 0; dir < 4; dir++) {
      add(set, type, p + "WH" + std::to_string(dir), {TileKind::head, 0, dir});
    }
    for (int f = 0; f < 3; f++) {
      add(set, type, p + "EA" + std::to_string(f), {TileKind::charge, 0, 0, f});
    }
    for (int f = 0; f < 5; f++) {
      add(set, type, p + "CA" + std::to_string(f), {TileKind::teleport, 0, 0, f});
    }
    for (int f = 0; f < 3; f++) {
      add(set, type, p + "TA" + std::to_string(f), {TileKind::exit, 0, 0, f});
    }
  }
  return true;
}
