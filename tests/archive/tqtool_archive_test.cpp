// tqtool pack, list and extract, run as the built program.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "support/dirs.h"
#include "support/files.h"

namespace {

using namespace archive_test;
namespace fs = std::filesystem;
using test_files::read_file;
using test_files::shell_quote;

// out and err hold everything the program wrote to stdout and stderr.
struct ToolRun {
  int status;  // exit status, or -1 when the program did not exit normally
  std::string out, err;
};

// SetUp's assertion stops a test when the tool binary has not been built.
class TqtoolArchiveTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(tool_)) << tool_ << " is not built: build the tqtool target";
    dir_ = test_files::temp_folder("tqtool_test_");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::string file(const std::string& name, const std::string& contents) {
    std::string p = path(name);
    fs::create_directories(fs::path(p).parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << contents;
    EXPECT_TRUE(out.good()) << "cannot write " << p;
    return p;
  }

  // Each argument is shell-quoted. Output goes to two files in the test folder, which are read and
  // then removed, so tree() never sees them.
  ToolRun tqtool(const std::vector<std::string>& args) {
    std::string command = shell_quote(tool_);
    for (const std::string& a : args) command += " " + shell_quote(a);
    command += " >" + shell_quote(path("stdout")) + " 2>" + shell_quote(path("stderr"));
    ToolRun r{test_files::run_command(command), read_file(path("stdout")),
              read_file(path("stderr"))};
    fs::remove(path("stdout"));
    fs::remove(path("stderr"));
    return r;
  }

  // Names of everything under the test folder, to see that a refusal wrote nothing.
  std::vector<std::string> tree() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      names.push_back(fs::relative(e.path(), dir_).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  const std::string tool_ = test_dirs::program("tqtool");
  std::string dir_;
};

// The packer's bytes must match build_archive's default layout exactly. Each entry is named by the
// base name of its path, so "in/A" becomes "A".
TEST_F(TqtoolArchiveTest, PackWritesTheTwoEntryArchiveExactly) {
  std::string a = file("in/A", "abc"), b = file("in/B", "defgh");
  ToolRun r = tqtool({"pack", path("tq.rhf"), a, b});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  Bytes expected = build_archive(back_to_back({{"A", "abc"}, {"B", "defgh"}}));
  std::string packed = read_file(path("tq.rhf"));
  ASSERT_EQ(packed.size(), 124u);
  EXPECT_EQ(packed, std::string(expected.begin(), expected.end()));
  EXPECT_FALSE(fs::exists(path("tq.rhf.tmp")));

  r = tqtool({"list", path("tq.rhf")});
  EXPECT_EQ(r.status, 0) << r.err;
  // Each line gives the index, name, data offset and size.
  EXPECT_EQ(r.out, "0 A 0 3\n1 B 3 5\n");
}

TEST_F(TqtoolArchiveTest, ExtractGivesBackWhatWasPacked) {
  // The first file holds zero bytes, the second is larger than 65535, and the third has a
  // 31-character name, the longest allowed.
  const std::string contents[] = {std::string("\0\1\2\0", 4), std::string(70000, 'x'), "z"};
  std::vector<std::string> args = {"pack", path("tq.rhf")};
  args.push_back(file("in/TQ_PAL.COL", contents[0]));
  args.push_back(file("in/sub/BIG.HPX", contents[1]));
  args.push_back(file("in/" + std::string(31, 'N'), contents[2]));
  ASSERT_EQ(tqtool(args).status, 0);

  // "out/deeper" does not exist yet, so extract must create it together with its parent.
  ToolRun r = tqtool({"extract", path("tq.rhf"), path("out/deeper")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(path("out/deeper/TQ_PAL.COL")), contents[0]);
  EXPECT_EQ(read_file(path("out/deeper/BIG.HPX")), contents[1]);
  EXPECT_EQ(read_file(path("out/deeper/" + std::string(31, 'N'))), contents[2]);
  EXPECT_EQ(tqtool({"list", path("tq.rhf")}).out,
            "0 TQ_PAL.COL 0 4\n1 BIG.HPX 4 70000\n2 " + std::string(31, 'N') + " 70004 1\n");
}

struct PackRefusal {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // relative path, contents
  const char* message;                                     // part of the error text
};

// In each case the old archive must keep its contents and no .tmp may remain. The folder is
// emptied between cases.
TEST_F(TqtoolArchiveTest, PackRefusesAndKeepsTheOldArchive) {
  const PackRefusal cases[] = {
      {"name of 32 characters", {{"A", "abc"}, {std::string(32, 'L'), "x"}}, "at most 31"},
      {"empty file", {{"A", "abc"}, {"EMPTY", ""}}, "size 0"},
      {"one name twice", {{"one/A", "abc"}, {"two/A", "xyz"}}, "already taken"},
      {"a folder", {{"A", "abc"}, {"folder/", ""}}, "not a regular file"},
      {"a missing file", {{"A", "abc"}, {"absent?", ""}}, "not a regular file"},
  };
  for (const PackRefusal& c : cases) {
    SCOPED_TRACE(c.what);
    std::string old = file("tq.rhf", "the old archive");
    std::vector<std::string> args = {"pack", old};
    for (const auto& [name, contents] : c.files) {
      // A trailing '/' marks a folder to create, and a trailing '?' marks a path never created.
      // Both markers are stripped from the argument.
      if (name.back() == '/') {
        fs::create_directories(path(name));
        args.push_back(path(name.substr(0, name.size() - 1)));
      } else if (name.back() == '?') {
        args.push_back(path(name.substr(0, name.size() - 1)));
      } else {
        args.push_back(file(name, contents));
      }
    }
    ToolRun r = tqtool(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(read_file(old), "the old archive");
    EXPECT_FALSE(fs::exists(old + ".tmp"));
    fs::remove_all(dir_);
    fs::create_directory(dir_);
  }
}

TEST_F(TqtoolArchiveTest, AFailedWriteLeavesNoTemporaryFile) {
  // The finished archive cannot be renamed over a folder that holds files.
  file("target.rhf/keep", "kept");
  ToolRun r = tqtool({"pack", path("target.rhf"), file("A", "abc")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("target.rhf"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(path("target.rhf.tmp")));
  EXPECT_EQ(read_file(path("target.rhf/keep")), "kept");
}

struct ExtractRefusal {
  const char* what;
  std::string bad_name;
};

// The bad name is always the second entry, so refusing only when reaching it would already have
// written GOOD. The check on tree() catches that.
TEST_F(TqtoolArchiveTest, ExtractNeverWritesOutsideItsFolder) {
  const ExtractRefusal cases[] = {
      {"parent folder", "../ESCAPED"},
      {"sub folder", "sub/FILE"},
      {"absolute", "/tmp/x"},
      {"dot", "."},
      {"dot dot", ".."},
      {"empty", ""},
  };
  for (const ExtractRefusal& c : cases) {
    SCOPED_TRACE(c.what);
    TestArchive a = back_to_back({{"GOOD", "fine"}, {c.bad_name, "evil"}});
    Bytes bytes = build_archive(a);
    file("bad.rhf", std::string(bytes.begin(), bytes.end()));
    fs::create_directories(path("out"));

    ToolRun r = tqtool({"extract", path("bad.rhf"), path("out")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not a plain file name"), std::string::npos) << r.err;
    EXPECT_EQ(tree(), (std::vector<std::string>{"bad.rhf", "out"}))
        << "nothing may be written, not even the good entry";
    fs::remove_all(path("out"));
  }
}

// For a duplicate name, the first entry is written and later ones are skipped with a message on
// stderr. This matches the first-match lookup the reader uses.
TEST_F(TqtoolArchiveTest, ExtractWritesTheEntryTheGameWouldFind) {
  Bytes bytes = build_archive(back_to_back({{"A", "first"}, {"A", "second"}}));
  file("dup.rhf", std::string(bytes.begin(), bytes.end()));
  ToolRun r = tqtool({"extract", path("dup.rhf"), path("out")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(path("out/A")), "first");
  EXPECT_NE(r.err.find("entry 1 \"A\" skipped"), std::string::npos) << r.err;
}

TEST_F(TqtoolArchiveTest, ListAndExtractRefuseWhatTheGameRefuses) {
  Bytes good = build_archive(back_to_back({{"A", "abc"}, {"B", "defgh"}}));
  Bytes wrong_magic = good;
  // Byte 5 is the zero byte that ends the magic.
  wrong_magic[5] = '!';
  file("magic.rhf", std::string(wrong_magic.begin(), wrong_magic.end()));
  // One byte short, B misses its last data byte, so 1 of the 2 entries cannot load.
  file("short.rhf", std::string(good.begin(), good.end() - 1));

  for (const char* command : {"list", "extract"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> tail;
    if (std::string(command) == "extract") tail.push_back(path("out"));

    std::vector<std::string> args = {command, path("magic.rhf")};
    args.insert(args.end(), tail.begin(), tail.end());
    ToolRun r = tqtool(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not an archive the game can open"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");

    args = {command, path("short.rhf")};
    args.insert(args.end(), tail.begin(), tail.end());
    r = tqtool(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("1 of 2 entries cannot be loaded"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    // A refused extract must not even create its output folder.
    EXPECT_FALSE(fs::exists(path("out")));
  }
}

struct UsageCase {
  const char* what;
  std::vector<std::string> args;
  const char* message;
};

// Command-line errors exit with 2, while the refusals above exit with 1.
TEST_F(TqtoolArchiveTest, WrongCommandLinesGiveUsageAndStatus2) {
  const UsageCase cases[] = {
      {"no arguments", {}, "usage: tqtool COMMAND"},
      {"unknown command", {"unpack", "x"}, "unknown command \"unpack\""},
      {"pack without files", {"pack", "out.rhf"}, "usage: tqtool pack"},
      {"list without archive", {"list"}, "usage: tqtool list"},
      {"extract without folder", {"extract", "x.rhf"}, "usage: tqtool extract"},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.what);
    ToolRun r = tqtool(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
