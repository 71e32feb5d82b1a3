// The system's own file calls behind the game's reads and saves (posix/ and windows/ each
// have theirs), tried on a real folder: both must give the same bytes and tell the same
// reasons, since the game's messages name them.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/file_read.h"
#include "platform/files/file_write.h"
#include "platform/files/folders.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// Bytes a text mode would change: line ends of both kinds, a zero, and DOS's end of file.
const std::string awkward("line\r\nnext\n\0\x1A tail\r", 20);

// Each test gets a fresh temporary folder as dir_, and every path it touches is built under it, so
// tests share no files.
class SystemFiles : public testing::Test {
 protected:
  void SetUp() override { dir_ = test_files::temp_folder("tq_files_"); }
  // The error_code overloads never throw, so a cleanup that fails cannot fail or abort the test.
  void TearDown() override {
    std::error_code ignored;
    for (const auto& e : fs::recursive_directory_iterator(dir_, ignored))
      fs::permissions(e.path(), fs::perms::owner_all, ignored);  // a read-only file goes too
    fs::remove_all(dir_, ignored);
  }

  // The name may hold subfolders that do not exist, as in "missing/tq.cfg"; nothing is created
  // here.
  std::string file(const std::string& name) const { return dir_ + "/" + name; }
  // The stream is a temporary, so it is flushed and closed at the end of the statement, before the
  // next line reads or writes the file. Binary mode keeps the bytes unchanged.
  static void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::string dir_;
};

TEST_F(SystemFiles, AWholeWriteReplacesTheFileAndLeavesNoTemporary) {
  const std::string path = file("tq.cfg");
  const struct {
    const char* what;
    std::string bytes;
  } writes[] = {
      {"a new file", "first"},
      {"over a longer file: nothing of it is left", "2nd"},
      {"bytes a text mode would change", awkward},
      {"over a file with an empty one", ""},
      {"a file larger than one read", std::string(200000, 'x') + awkward},
  };
  // Every write goes to the same path, so each case writes over the one before it. The second case
  // therefore tests that "first" is cut down to "2nd", and the fourth that an empty write leaves
  // an empty file.
  for (const auto& w : writes) {
    SCOPED_TRACE(w.what);
    // Cleared so that a failure message shows the errno of this call, not one left by an earlier
    // call.
    errno = 0;
    ASSERT_TRUE(file_write_atomic(path, w.bytes.data(), w.bytes.size())) << std::strerror(errno);
    EXPECT_EQ(test_files::read_file(path), w.bytes);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // It starts non-empty, so a read that left it alone or appended to it would not match.
    std::string back = "left over";
    EXPECT_EQ(file_read_regular(path, &back), 0);
    EXPECT_EQ(back, w.bytes) << "read back whole, byte for byte";
  }

  // A temporary file left read-only by a save that was cut off is no reason to fail.
  write(path + ".tmp", "stale bytes of a save cut off");
  // This sets the permissions outright, so every write bit is cleared and the stale temporary is
  // read-only.
  fs::permissions(path + ".tmp", fs::perms::owner_read | fs::perms::group_read);
  ASSERT_TRUE(file_write_atomic(path, "after", 5)) << std::strerror(errno);
  EXPECT_EQ(test_files::read_file(path), "after");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(SystemFiles, AWriteThatCannotBeDoneSaysWhyAndLeavesWhatWasThere) {
  fs::create_directory(file("folder"));
  write(file("plain"), "a file, not a folder");
  const struct {
    const char* what;
    std::string path;
    int error;
  } cases[] = {
      {"a folder in the file's place", file("folder"), EISDIR},
      {"a folder that is not there", file("missing/tq.cfg"), ENOENT},
      {"a file on the way", file("plain/tq.cfg"), ENOTDIR},
  };
  // Each path fails on its own, and errno must give the system's reason, since the game's messages
  // name it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    errno = 0;
    EXPECT_FALSE(file_write_atomic(c.path, "x", 1));
    EXPECT_EQ(errno, c.error) << std::strerror(errno);
    EXPECT_FALSE(fs::exists(c.path + ".tmp"));
  }
  // A failed write leaves the folder and the file as they were, and does not create the missing
  // parent.
  EXPECT_TRUE(fs::is_directory(file("folder")));
  EXPECT_EQ(test_files::read_file(file("plain")), "a file, not a folder");
  EXPECT_FALSE(fs::exists(file("missing")));
}

TEST_F(SystemFiles, OnlyAPlainFileIsReadAndAnythingElseSaysWhy) {
  fs::create_directory(file("folder"));
  write(file("plain"), "x");
  const struct {
    const char* what;
    std::string path;
    int error;
  } cases[] = {
      {"a folder", file("folder"), EISDIR},
      {"nothing there", file("missing.txt"), ENOENT},
      {"nothing there, in a folder that is not there either", file("missing/levels.txt"), ENOENT},
      {"a file on the way", file("plain/levels.txt"), ENOTDIR},
  };
  // Every refusal must also empty the output string, even though it started as "left over".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = "left over";
    EXPECT_EQ(file_read_regular(c.path, &bytes), c.error);
    EXPECT_EQ(bytes, "") << "nothing is handed back";
  }
}

TEST_F(SystemFiles, FoldersAreMadeWithTheirParents) {
  // Three levels are made in one call from a folder that holds none of them.
  ASSERT_TRUE(make_folders(file("a/b/c"), 0700)) << std::strerror(errno);
  EXPECT_TRUE(fs::is_directory(file("a/b/c")));
  write(file("a/b/c/kept"), "kept");
  ASSERT_TRUE(make_folders(file("a/b/c"), 0700)) << "folders that are there are no failure";
  EXPECT_EQ(test_files::read_file(file("a/b/c/kept")), "kept") << "and are left as they were";
  // "a//d/" creates only a/d; the empty part between the slashes and the trailing slash add no
  // folders.
  ASSERT_TRUE(make_folders(file("a//d/"), 0700)) << "doubled and trailing separators";
  EXPECT_TRUE(fs::is_directory(file("a/d")));

  write(file("plain"), "a file, not a folder");
  const struct {
    const char* what;
    std::string folder;
    int error;
  } refused[] = {
      {"a file in the folder's place", file("plain"), ENOTDIR},
      {"a file on the way", file("plain/tq"), ENOTDIR},
      {"no folder named", "", ENOENT},
  };
  // Each refusal must give its own errno; an empty path gives ENOENT.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    errno = 0;
    EXPECT_FALSE(make_folders(c.folder, 0700));
    EXPECT_EQ(errno, c.error) << std::strerror(errno);
  }
  EXPECT_EQ(test_files::read_file(file("plain")), "a file, not a folder");
}

}  // namespace
