// The archive reader: the exact layout it accepts, what it refuses, partial loads and
// lookups by name.
#include "archive/rhf.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "support/files.h"

namespace {

using namespace archive_test;

// The reader's state (rhf, rhf_data_size) is global. Resetting it before and after each test keeps
// one test's archive from being seen by the next.
class RhfTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_files::temp_folder("rhf_test_");
    rhf_reset();
  }
  void TearDown() override {
    rhf_reset();
    std::filesystem::remove_all(dir_);
  }

  // Opening with trunc lets a loop rewrite the same name, so each case replaces the previous file
  // completely.
  std::string write(const Bytes& bytes, const std::string& name = "tq.rhf") {
    std::string path = dir_ + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << path;
    return path;
  }

  // Opens, loads and closes as the game's start-up does; returns rhf_load's result, or
  // -1 when rhf_open already refused the archive.
  long open_and_load(const Bytes& bytes) {
    // Returning long lets -1 (a refused open) stay apart from every uint32_t result. A load result
    // of 0 means all entries loaded.
    if (!rhf_open(write(bytes).c_str())) return -1;
    uint32_t result = rhf_load();
    rhf_close();
    return result;
  }

  static std::string text(const uint8_t* p, size_t size) {
    return std::string(reinterpret_cast<const char*>(p), size);
  }

  std::string dir_;
};

// A holds "abc" at data offset 0 and B holds "defgh" at 3. The file is a 20-byte header, 2 × 48
// record bytes and 8 data bytes.
TestArchive two_entries() {
  return back_to_back({{"A", "abc"}, {"B", "defgh"}});
}

TEST_F(RhfTest, TwoEntryArchiveLoadsIntoOneImage) {
  Bytes file = build_archive(two_entries());
  // 20 + 2 × 48 + 8 = 124.
  ASSERT_EQ(file.size(), 124u);

  ASSERT_EQ(rhf_open(write(file).c_str()), 2);
  EXPECT_NE(rhf.file, nullptr) << "the file stays open for rhf_load";
  // 116 = 20 + 2 × 48: by default the data area starts right after the directory.
  EXPECT_EQ(rhf.data_offset, 116u);
  EXPECT_EQ(rhf.dir[1].offset, 3u);
  EXPECT_EQ(rhf.dir[1].size, 5u);
  EXPECT_EQ(rhf_find("A"), nullptr) << "nothing can be found before the data is loaded";

  EXPECT_EQ(rhf_load(), 0u);
  rhf_close();
  EXPECT_EQ(rhf.file, nullptr);
  // 3 + 5 bytes.
  EXPECT_EQ(rhf_data_size, 8u);
  EXPECT_EQ(rhf_find("A"), rhf.data);
  EXPECT_EQ(rhf_find("B"), rhf.data + 3);
  EXPECT_EQ(text(rhf.data, 8), "abcdefgh");
}

TEST_F(RhfTest, EntriesAreWritableInPlace) {
  ASSERT_EQ(open_and_load(build_archive(two_entries())), 0);
  // rhf_find hands out a writable pointer into the single loaded image, so a later lookup sees the
  // change.
  rhf_find("B")[0] = 'X';
  EXPECT_EQ(text(rhf_find("B"), 5), "Xefgh");
  EXPECT_EQ(text(rhf_find("A"), 3), "abc");
}

TEST_F(RhfTest, ReservedFieldsAreNotRead) {
  TestArchive a = two_entries();
  a.reserved = 0xFF;  // header bytes 6-7 and 16-19, record bytes 0-3 and 8-11
  // It still loads with every reserved byte set to 0xFF, so those bytes are never checked.
  ASSERT_EQ(open_and_load(build_archive(a)), 0);
  EXPECT_EQ(rhf_data_size, 8u);
  EXPECT_EQ(text(rhf_find("B"), 5), "defgh");
}

TEST_F(RhfTest, MissingFileIsRefused) {
  EXPECT_EQ(rhf_open((dir_ + "/absent.rhf").c_str()), 0);
  EXPECT_EQ(rhf.file, nullptr);
}

struct OpenRefusal {
  const char* what;
  Bytes file;
};

TestArchive with_magic(const std::string& magic) {
  TestArchive a = two_entries();
  a.magic = magic;
  return a;
}

TestArchive with_count(int count) {
  TestArchive a = two_entries();
  a.count = count;
  return a;
}

TestArchive with_record_size(int size) {
  TestArchive a = two_entries();
  a.record_size = size;
  return a;
}

// Every refused case must leave the reader empty: no file, no directory and count 0, and a
// following rhf_load must report failure. The magic is exactly "RHF32" plus a zero byte, case
// sensitive, and only a record size of 48 is accepted. A count of 3 needs 20 + 3 × 48 = 164 bytes,
// but the file has 124.
TEST_F(RhfTest, OpenRefusesBadHeadersAndDirectories) {
  const Bytes good = build_archive(two_entries());
  const OpenRefusal cases[] = {
      {"sixth magic byte 1", build_archive(with_magic(std::string("RHF32\1", 6)))},
      {"sixth magic byte a space", build_archive(with_magic("RHF32 "))},
      {"magic RHF33", build_archive(with_magic(std::string("RHF33", 6)))},
      {"magic in lower case", build_archive(with_magic(std::string("rhf32", 6)))},
      {"magic RHF3 with the zero early", build_archive(with_magic(std::string("RHF3\0\0", 6)))},
      {"entry count 0", build_archive(with_count(0))},
      {"record size 47", build_archive(with_record_size(47))},
      {"record size 49", build_archive(with_record_size(49))},
      {"record size 0", build_archive(with_record_size(0))},
      {"record size 96", build_archive(with_record_size(96))},
      {"empty file", {}},
      {"only the magic, no zero", cut(good, 5)},
      {"only the magic", cut(good, 6)},
      {"header cut inside the data area offset", cut(good, 15)},
      {"header without the directory", cut(good, 20)},
      {"directory cut inside the second record", cut(good, 20 + 48 + 47)},
      {"count larger than the directory and the file", build_archive(with_count(3))},
  };
  for (const OpenRefusal& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rhf_open(write(c.file).c_str()), 0);
    EXPECT_EQ(rhf.file, nullptr) << "a refused archive is closed";
    EXPECT_EQ(rhf.dir, nullptr) << "a refused archive keeps no directory";
    EXPECT_EQ(rhf.count, 0);
    EXPECT_NE(rhf_load(), 0u) << "nothing open must not load as success";
  }
}

TEST_F(RhfTest, CountMayNameFewerRecordsThanFollow) {
  // The count rules: records after it are data as far as the reader is concerned.
  TestArchive a = two_entries();
  a.count = 1;
  // This equals build_archive's default, which sizes the directory by the records written rather
  // than by count. The reader, told of one record, treats the second as bytes before the data
  // area.
  a.data_offset = 20 + 2 * 48;
  ASSERT_EQ(open_and_load(build_archive(a)), 0);
  // Only A's 3 bytes are counted.
  EXPECT_EQ(rhf_data_size, 3u);
  EXPECT_EQ(text(rhf_find("A"), 3), "abc");
  EXPECT_EQ(rhf_find("B"), nullptr);
}

// not_loaded is the expected return of rhf_load. in_memory lists the contents expected for the
// leading entries.
struct LoadFailure {
  const char* what;
  Bytes file;
  uint32_t not_loaded;
  std::vector<std::string> in_memory;  // entries before the failing one, with contents
};

// The data area stays "abcdefgh" with B at offset 3. Only the middle record is replaced, so M can
// point anywhere.
TestArchive three_with_middle(TestEntry middle) {
  TestArchive a = back_to_back({{"A", "abc"}, {"M", ""}, {"B", "defgh"}});
  a.entries[1] = middle;
  return a;
}

TEST_F(RhfTest, LoadStopsAtTheFirstEntryThatCannotBeRead) {
  const Bytes good = build_archive(two_entries());
  TestArchive huge = back_to_back({{"A", "abc"}});
  huge.entries[0].size = 0xFFFFFFFF;
  TestArchive past_image = back_to_back({{"A", "abc"}, {"B", "defgh"}});
  past_image.entries[1].offset = 4;  // 4 + 5 passes the 8-byte image
  // The extra byte keeps B's 5 bytes at offset 4 inside the file's data. The failure can then only
  // come from the 8-byte image that the sizes 3 + 5 define.
  past_image.data.push_back('!');
  TestArchive far_past = two_entries();
  far_past.entries[1].offset = 0xFFFFFFFE;  // + 5 wraps to 3 in 32 bits
  TestArchive over_4gib = two_entries();
  over_4gib.entries[0].size = 0x80000000;
  over_4gib.entries[1].size = 0x80000000;  // the sum wraps to 0 in 32 bits
  TestArchive beyond_file = two_entries();
  beyond_file.data_offset = 200;
  // The data area offset of 200 points past the 124 bytes kept, so not even the first entry can be
  // read.
  Bytes beyond = cut(build_archive(beyond_file), 124);

  const LoadFailure cases[] = {
      {"size 0 in the middle", build_archive(three_with_middle({"M", 3, 0})), 2, {"abc"}},
      {"size 0 first", build_archive(back_to_back({{"Z", ""}, {"A", "abc"}})), 2, {}},
      {"file cut inside the second entry", cut(good, 122), 1, {"abc"}},
      {"file cut inside the first entry", cut(good, 117), 2, {}},
      {"file ends with the directory", cut(good, 116), 2, {}},
      {"data area offset beyond the file", beyond, 2, {}},
      {"entry of 4 GiB - 1 in a tiny file", build_archive(huge), 1, {}},
      {"entry lying past the image", build_archive(past_image), 1, {"abc"}},
      {"entry offset near 4 GiB", build_archive(far_past), 1, {"abc"}},
      {"sizes summing to 4 GiB", build_archive(over_4gib), 2, {}},
  };
  for (const LoadFailure& c : cases) {
    SCOPED_TRACE(c.what);
    // The count covers the failing entry and every one after it. For example, a cut at 122 keeps
    // A's bytes 116–118, but B needs 119–123, so 1 entry is not loaded.
    ASSERT_EQ(open_and_load(c.file), c.not_loaded);
    for (size_t i = 0; i < c.in_memory.size(); i++) {
      // Entries before the failure were already copied to their own offset in rhf.data, even
      // though rhf_find refuses them afterwards.
      const RhfEntry& e = rhf.dir[i];
      ASSERT_NE(rhf.data, nullptr);
      EXPECT_EQ(text(rhf.data + e.offset, e.size), c.in_memory[i]) << "entry " << i;
    }
    EXPECT_EQ(rhf_find("A"), nullptr) << "a failed load hands out no entries";
    EXPECT_EQ(rhf.file, nullptr);
  }
}

TEST_F(RhfTest, SizesPassing4GiBCannotWrapIntoASmallImage) {
  // 65535 entries of 65539 bytes, all sharing one copy of the data: the sizes sum to
  // 2^32 + 196569. Summed in 32 bits that is 196569, every entry would fit such an image
  // and the archive would load; it must be refused whole.
  TestArchive a;
  // Every record points at offset 0, so the file stays near 3 MB: 20 + 65535 × 48 + 65539 bytes.
  a.entries.assign(65535, TestEntry{"SAME", 0, 65539});
  a.data.assign(65539, 'd');
  // 65535 is the largest count the 16-bit field holds.
  ASSERT_EQ(rhf_open(write(build_archive(a)).c_str()), 65535);
  EXPECT_EQ(rhf_load(), 65535u);
  EXPECT_EQ(rhf_find("SAME"), nullptr);
}

TEST_F(RhfTest, DataSizeIsTheSumOfSizesAndGapsAreNotLoaded) {
  // B shares A's first bytes, then a gap of two bytes, then C; the file goes on after C.
  TestArchive a;
  // A covers area bytes 0–3, B bytes 0–1 and C bytes 6–7. Bytes 4–5 and everything after 8 belong
  // to no entry.
  a.entries = {{"A", 0, 4}, {"B", 0, 2}, {"C", 6, 2}};
  // The 10 bytes between directory and data are filled with '#' by the reserved setting.
  a.data_offset = 20 + 3 * 48 + 10;  // unused bytes between directory and data area
  a.reserved = '#';
  std::string area = "abcd--ghTRAILING";
  a.data.assign(area.begin(), area.end());
  ASSERT_EQ(open_and_load(build_archive(a)), 0);
  EXPECT_EQ(rhf_data_size, 8u) << "the sum of 4, 2 and 2, not the 16 bytes of the area";
  EXPECT_EQ(text(rhf_find("A"), 4), "abcd");
  EXPECT_EQ(text(rhf_find("B"), 2), "ab");
  // C keeps its own offset in the image rather than being packed after B.
  EXPECT_EQ(rhf_find("C"), rhf.data + 6);
  EXPECT_EQ(text(rhf_find("C"), 2), "gh");
}

TEST_F(RhfTest, EntriesNeedNoAlignment) {
  TestArchive a = back_to_back({{"ODD", "x"}, {"WORD", "\x34\x12\x78\x56"}});
  // The extra byte puts the data area at the odd file offset 117, and WORD sits at image offset 1.
  a.data_offset = 20 + 2 * 48 + 1;
  ASSERT_EQ(open_and_load(build_archive(a)), 0);
  EXPECT_EQ(text(rhf_find("WORD"), 4), "\x34\x12\x78\x56");
}

struct Lookup {
  const char* name;
  const char* found;  // contents of the entry found, nullptr for none
};

// The first of two "LEVELS.DAT" records wins, and "levels.dat" is a separate entry because
// matching is case sensitive. Near misses (prefix, trailing space, longer name, empty) find
// nothing.
TEST_F(RhfTest, FindTakesTheFirstExactCaseSensitiveMatch) {
  TestArchive a = back_to_back({{"LEVELS.DAT", "first"},
                                {"TQ_PAL.COL", "palette"},
                                {"LEVELS.DAT", "second"},
                                {"levels.dat", "lower"}});
  ASSERT_EQ(open_and_load(build_archive(a)), 0);
  const Lookup cases[] = {
      {"LEVELS.DAT", "first"},  {"levels.dat", "lower"}, {"TQ_PAL.COL", "palette"},
      {"Levels.dat", nullptr},  {"LEVELS", nullptr},     {"LEVELS.DAT ", nullptr},
      {"LEVELS.DATA", nullptr}, {"", nullptr},           {"TQ_PAL.COL\n", nullptr},
  };
  for (const Lookup& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t* p = rhf_find(c.name);
    if (!c.found) {
      EXPECT_EQ(p, nullptr);
    } else {
      ASSERT_NE(p, nullptr);
      // Only as many bytes as the expected text holds are compared.
      EXPECT_EQ(text(p, strlen(c.found)), c.found);
    }
  }
  // rhf_entry returns the directory record itself, which is the first record among duplicates.
  EXPECT_EQ(rhf_entry("LEVELS.DAT"), &rhf.dir[0]);
  EXPECT_EQ(rhf_find(nullptr), nullptr);
}

TEST_F(RhfTest, NameFillingAllThirtyTwoBytesIsCutToThirtyOne) {
  std::string full(32, 'N');
  TestArchive a = back_to_back({{full, "long"}, {"B", "short"}});
  // Together with the 32 N's, the non-zero bytes after the name field leave no terminator anywhere
  // near. The reader keeps 31 characters plus a zero, so only the 31-character prefix finds the
  // entry.
  a.reserved = 'R';  // the bytes after the name field are not zero either
  ASSERT_EQ(open_and_load(build_archive(a)), 0);
  EXPECT_EQ(strlen(rhf.dir[0].name), 31u);
  EXPECT_EQ(rhf_find(full.c_str()), nullptr);
  EXPECT_EQ(text(rhf_find(full.substr(0, 31).c_str()), 4), "long");
  EXPECT_EQ(text(rhf_find("B"), 5), "short");
}

TEST_F(RhfTest, AThirtyOneCharacterNameIsFoundWhole) {
  std::string name(31, 'L');
  ASSERT_EQ(open_and_load(build_archive(back_to_back({{name, "data"}}))), 0);
  EXPECT_EQ(text(rhf_find(name.c_str()), 4), "data");
}

TEST_F(RhfTest, ClosingKeepsTheDirectoryAndImage) {
  ASSERT_EQ(rhf_open(write(build_archive(two_entries())).c_str()), 2);
  ASSERT_EQ(rhf_load(), 0u);
  rhf_close();
  rhf_close();  // harmless twice
  EXPECT_EQ(text(rhf_find("B"), 5), "defgh");
  // Closing drops the file, so a second load fails, yet the directory and image from the first
  // load remain.
  EXPECT_NE(rhf_load(), 0u) << "a closed archive cannot be loaded again";
  EXPECT_EQ(text(rhf_find("B"), 5), "defgh") << "and the loaded image stays";
}

// A new open discards the previous directory and image before reading its own.
TEST_F(RhfTest, ASecondArchiveReplacesTheFirst) {
  ASSERT_EQ(open_and_load(build_archive(two_entries())), 0);
  ASSERT_EQ(open_and_load(build_archive(back_to_back({{"C", "other"}}))), 0);
  EXPECT_EQ(rhf.count, 1);
  EXPECT_EQ(rhf_data_size, 5u);
  EXPECT_EQ(rhf_find("A"), nullptr);
  EXPECT_EQ(text(rhf_find("C"), 5), "other");

  // A refused open forgets the earlier archive too.
  EXPECT_EQ(rhf_open(write({'R', 'H', 'F'}).c_str()), 0);
  EXPECT_EQ(rhf_find("C"), nullptr);
  EXPECT_EQ(rhf_data_size, 0u);
}

}  // namespace
