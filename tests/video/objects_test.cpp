// obj_patch against small archives made here: every table resolved, shared names sharing a
// reference, and every way an archive can fail it (a missing object, a broken image, a
// broken font). Also the game's own archive, which must pass.
#include "video/objects.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../archive/archive_writer.h"
#include "archive/rhf.h"
#include "support/dirs.h"
#include "support/files.h"
#include "video/hpx.h"
#include "video_fixture.h"

namespace {

using video_test::Bytes;
using video_test::hpx;

// Every reference obj_patch fills, in one list.
std::vector<const uint8_t*> all_images() {
  // Gathers the pointers of every image table, in table order. The breakage test counts how many
  // of them stayed null.
  std::vector<const uint8_t*> refs;
  auto add = [&](const uint8_t* const* t, int n) { refs.insert(refs.end(), t, t + n); };
  add(obj.face_tiles, 3);
  add(obj.face_tiles_t, 3);
  add(obj.body_tiles, body_tile_count);
  add(obj.head_tiles, head_tile_count);
  add(obj.key_arrow_a, key_slot_count);
  add(obj.key_arrow_b, key_slot_count);
  add(obj.exit_tiles, exit_tile_count);
  add(obj.teleport_tiles, teleport_tile_count);
  add(obj.charge_tiles, charge_tile_count);
  return refs;
}

// Every image name of every table, once each, with ".HPX".
std::vector<std::string> image_names() {
  // Removes duplicates by linear search, so a name used in several slots, or in two tables, yields
  // one archive file that all those slots must resolve to.
  std::vector<std::string> names;
  auto add = [&](const char* base) {
    std::string n = std::string(base) + ".HPX";
    for (const std::string& m : names)
      if (m == n) return;
    names.push_back(n);
  };
  for (int i = 0; i < 3; i++) add(face_tile_names[i]), add(face_tile_t_names[i]);
  for (const char* n : body_tile_names) add(n);
  for (const char* n : head_tile_names) add(n);
  for (const KeySlot& k : key_slot) add(k.image_a), add(k.image_b);
  for (const char* n : exit_tile_names) add(n);
  for (const char* n : teleport_tile_names) add(n);
  for (const char* n : charge_tile_names) add(n);
  return names;
}

// A font with glyphs for 'A' and 'B'.
Bytes small_font() {
  // A 512-byte table of 4-byte little-endian offsets, indexed by character code at 4*c, followed
  // by the glyph images. Each glyph's offset is the font size before it is appended. For 'A' (65),
  // bytes 260 to 263 hold 512. Characters without a glyph keep offset 0.
  Bytes f(512, 0);
  auto glyph = [&](uint8_t c, const Bytes& g) {
    const uint32_t off = static_cast<uint32_t>(f.size());
    for (int i = 0; i < 4; i++) f[4 * c + i] = static_cast<uint8_t>(off >> (8 * i));
    f.insert(f.end(), g.begin(), g.end());
  };
  glyph('A', hpx(6, 1, {{0xFA, 1, 0, 0}}));
  glyph('B', hpx(4, 2, {{0xFC, 2, 0, 0}, {0, 0}}));
  return f;
}

// Writes v little-endian at `at`, in the same layout as the glyph offsets of small_font.
void set_u32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

class ObjPatchTest : public testing::Test {
 protected:
  // Gives each distinct image a valid 1x1 picture: one run pixel (0xFF) of its own colour k, then
  // the end code.
  void SetUp() override {
    dir_ = test_files::temp_folder("obj_patch_test_");
    rhf_reset();
    obj = ObjectTables{};
    int k = 1;
    for (const std::string& n : image_names()) {
      files_[n] = hpx(1, 1, {{0xFF, static_cast<uint8_t>(k++), 0, 0}});
    }
    // The sound effect sizes are 100+i, so the complete-archive test can check that each entry's
    // size is carried into sfx_table.
    for (int i = 0; i < sfx_count; i++) files_[sfx_names[i]] = Bytes(100 + i, 0x80);
    files_["TQ_FONT.DAT"] = small_font();
  }
  // Clears the archive and the object tables so later tests see no references left from this one.
  void TearDown() override {
    rhf_reset();
    obj = ObjectTables{};
    std::filesystem::remove_all(dir_);
  }

  // Writes the files as an archive (in name order, `last` at the end) and loads it.
  void load(const std::string& last = "") {
    // Iterating the std::map gives entries in name order. Only `last` is held back and appended at
    // the end, which makes it the final entry of the archive data.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [name, data] : files_) {
      if (name != last) entries.push_back({name, std::string(data.begin(), data.end())});
    }
    if (!last.empty())
      entries.push_back({last, std::string(files_[last].begin(), files_[last].end())});
    const Bytes file = archive_test::build_archive(archive_test::back_to_back(entries));
    const std::string path = dir_ + "/tq.rhf";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    // These ASSERTs leave only this helper when they fail, not the calling test, which then goes
    // on with whatever state the archive is in.
    ASSERT_NE(rhf_open(path.c_str()), 0);
    ASSERT_EQ(rhf_load(), 0u);
    rhf_close();
  }

  std::string dir_;
  std::map<std::string, Bytes> files_;
};

TEST_F(ObjPatchTest, ACompleteArchiveResolvesEveryTable) {
  load();
  ASSERT_TRUE(obj_patch()) << "failed at " << obj.first_failed;
  EXPECT_EQ(obj.failed, 0);
  // Table names carry no extension, so ".HPX" is appended before the archive lookup.
  auto hpx_ref = [](const char* base) { return rhf_find((std::string(base) + ".HPX").c_str()); };
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(obj.face_tiles[i], hpx_ref(face_tile_names[i]));
    EXPECT_EQ(obj.face_tiles_t[i], hpx_ref(face_tile_t_names[i]));
  }
  for (int i = 0; i < body_tile_count; i++)
    EXPECT_EQ(obj.body_tiles[i], hpx_ref(body_tile_names[i]));
  for (int i = 0; i < head_tile_count; i++)
    EXPECT_EQ(obj.head_tiles[i], hpx_ref(head_tile_names[i]));
  for (int i = 0; i < key_slot_count; i++) {
    EXPECT_EQ(obj.key_arrow_a[i], hpx_ref(key_slot[i].image_a));
    EXPECT_EQ(obj.key_arrow_b[i], hpx_ref(key_slot[i].image_b));
  }
  for (int i = 0; i < exit_tile_count; i++)
    EXPECT_EQ(obj.exit_tiles[i], hpx_ref(exit_tile_names[i]));
  for (int i = 0; i < teleport_tile_count; i++)
    EXPECT_EQ(obj.teleport_tiles[i], hpx_ref(teleport_tile_names[i]));
  for (int i = 0; i < charge_tile_count; i++)
    EXPECT_EQ(obj.charge_tiles[i], hpx_ref(charge_tile_names[i]));
  for (int i = 0; i < sfx_count; i++) {
    EXPECT_EQ(obj.sfx_table[i].data, rhf_find(sfx_names[i]));
    EXPECT_EQ(obj.sfx_table[i].size, 100u + i) << "the entry's size comes along";
  }
  EXPECT_EQ(obj.font, rhf_find("TQ_FONT.DAT"));
  EXPECT_EQ(obj.font_size, files_["TQ_FONT.DAT"].size());
}

// Equal names must give identical pointers, while different names must not. Body tiles 0 and 2
// share a name, and 0 and 1 do not.
TEST_F(ObjPatchTest, EqualNamesShareOneReference) {
  load();
  ASSERT_TRUE(obj_patch());
  EXPECT_EQ(obj.body_tiles[0], obj.body_tiles[2]) << "LS_W1010 twice";
  EXPECT_NE(obj.body_tiles[0], obj.body_tiles[1]);
  EXPECT_EQ(obj.teleport_tiles[1], obj.teleport_tiles[7]) << "LS_CA1 twice";
  EXPECT_EQ(obj.charge_tiles[9], obj.charge_tiles[11]) << "TS_EA1 twice";
}

// One way to break a single object. `failed` counts table slots, so a name used in two slots
// counts 2.
struct Breakage {
  const char* what;
  std::string name;                    // the object that fails
  std::function<void(Bytes&)> change;  // what is done to it; empty: it is left out
  int failed;                          // table entries that stay without a reference
};

// The font cases check the font's structure: it must be at least as long as its 512-byte offset
// table, each glyph offset must lie inside the font, and each glyph must be a whole image.
std::vector<Breakage> breakages() {
  return {
      {"a missing head tile", "LS_WH2.HPX", nullptr, 1},
      {"a missing arrow B", "XZ_R1.HPX", nullptr, 1},
      {"a missing teleport phase used twice", "RS_CA3.HPX", nullptr, 2},
      {"a missing sound effect", "TICK.PCM", nullptr, 1},
      {"a missing font", "TQ_FONT.DAT", nullptr, 1},
      {"an image with a literal past its end", "TOP_T.HPX",
       [](Bytes& b) {
         b = hpx(1, 1, {{0x7F, 1, 2}});
       },
       1},
      {"an image of height 0", "TS_TA1.HPX",
       [](Bytes& b) {
         b = hpx(1, 0, {{0, 0}});
       },
       1},
      {"an image with a row missing", "LSIDE.HPX",
       [](Bytes& b) {
         b = hpx(1, 2, {{0xFF, 1, 0, 0}});
       },
       1},
      {"a font shorter than its table", "TQ_FONT.DAT", [](Bytes& b) { b.resize(300); }, 1},
      {"a glyph offset past the font", "TQ_FONT.DAT",
       [](Bytes& b) { set_u32(b, 4 * 'C', static_cast<uint32_t>(b.size())); }, 1},
      {"a glyph cut short", "TQ_FONT.DAT", [](Bytes& b) { b.pop_back(); }, 1},
  };
}

TEST_F(ObjPatchTest, AMissingOrBrokenObjectFailsAfterEveryTableIsResolved) {
  for (const Breakage& b : breakages()) {
    SCOPED_TRACE(b.what);
    // SetUp runs again on each pass and reassigns every file, so an object erased or changed by
    // the previous case comes back whole. TearDown at the end of the pass clears the archive and
    // tables.
    SetUp();
    // Requires the name to be one of the prepared files, so that erasing or changing it has an
    // effect.
    ASSERT_TRUE(files_.count(b.name)) << "not an object of the tables: " << b.name;
    if (b.change)
      b.change(files_[b.name]);
    else
      files_.erase(b.name);
    load();
    EXPECT_FALSE(obj_patch());
    EXPECT_EQ(obj.failed, b.failed);
    // first_failed must name the broken object itself, with its extension.
    EXPECT_EQ(std::string(obj.first_failed), b.name);
    // Everything else was still resolved.
    int unresolved = 0;
    for (const uint8_t* r : all_images()) unresolved += r == nullptr;
    for (const SfxEntry& e : obj.sfx_table) unresolved += e.data == nullptr;
    unresolved += obj.font == nullptr;
    EXPECT_EQ(unresolved, b.failed);
    TearDown();
  }
}

// obj_image applies the same check by name. An image declaring 2 rows but holding 1 gives null,
// and so does a name absent from the archive.
TEST_F(ObjPatchTest, ImagesByNameAreCheckedToo) {
  files_["BIGCUBE.HPX"] = hpx(2, 1, {{0xFE, 1, 0, 0}});
  files_["BROKEN.HPX"] = hpx(2, 2, {{0xFE, 1, 0, 0}});
  load();
  EXPECT_EQ(obj_image("BIGCUBE.HPX"), rhf_find("BIGCUBE.HPX"));
  EXPECT_EQ(obj_image("BROKEN.HPX"), nullptr);
  EXPECT_EQ(obj_image("NOSUCH.HPX"), nullptr);
}

// A sprite in the archive image is never read past the image's end, even a broken one that
// nothing checked: the last entry of the image runs past its end.
TEST_F(ObjPatchTest, ASpriteAtTheEndOfTheArchiveIsNotReadPastIt) {
  // A literal of 127 bytes with only 3 following. Passing it as `last` places it at the very end
  // of the archive data.
  files_["ZZ.HPX"] = hpx(200, 3, {{0x7F, 1, 2, 3}});
  load("ZZ.HPX");
  const uint8_t* last = rhf_find("ZZ.HPX");
  ASSERT_EQ(last + files_["ZZ.HPX"].size(), rhf.data + rhf_data_size) << "not the last entry";
  ASSERT_TRUE(v_init());
  // Filling the frame with 0x55 makes any pixel the sprite writes visible.
  memset(video.v_target, 0x55, video.v_size);
  v_state.x = 10;
  v_state.y = 10;
  v_sprite(last);
  // The literal announces more bytes than remain in the archive, so its pixels must not be drawn;
  // the first one would land at (10, 10).
  EXPECT_EQ(video.v_target[10 * video.v_pitch + 10], 0x55) << "the cut literal is not drawn";
  EXPECT_EQ(v_state.w, video.v_pitch);
  activate_handler = nullptr;
}

// Loads the built game archive and requires every table to resolve, two named pictures to pass
// obj_image, and the palette to be the TQ_PAL.COL entry.
TEST(GameArchive, PassesObjPatchAndHoldsThePictures) {
  rhf_reset();
  const std::string path = test_dirs::build("tq.rhf");
  ASSERT_NE(rhf_open(path.c_str()), 0) << path;
  ASSERT_EQ(rhf_load(), 0u);
  rhf_close();
  EXPECT_TRUE(obj_patch()) << obj.failed << " failed, the first " << obj.first_failed;
  EXPECT_NE(obj_image("INTROLOG.HPX"), nullptr);
  EXPECT_NE(obj_image("BIGCUBE.HPX"), nullptr);
  EXPECT_TRUE(v_find_palette());
  EXPECT_EQ(video.v_palette, rhf_find("TQ_PAL.COL"));
  // Clears the palette pointer, the archive and the tables so no later test sees this archive.
  video.v_palette = nullptr;
  rhf_reset();
  obj = ObjectTables{};
}

}  // namespace
