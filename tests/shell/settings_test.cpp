// The settings file: its exact layout, torn and odd files, and saves that must never lose
// the previous file.
#include "shell/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32  // a child process, its size limit and its death: POSIX's alone
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#endif
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/files.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

bool exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

// Settings unlike the defaults in every field. The last four are outside the ranges the
// setup screens allow: the file must carry them as they are, nothing is clamped.
Settings custom_settings() {
  Settings s;
  for (int i = 0; i < hof_table_size; ++i) s.hof_table[i] = static_cast<uint8_t>(i * 7 + 1);
  s.control_type = RELATIVE;
  for (int i = 0; i < key_table_size; ++i) s.key_table[i] = static_cast<uint8_t>(0x10 + i);
  s.move_delay = 0x0203;
  s.master_volume = 200;
  s.music_volume = 65;
  s.sfx_volume = 3;
  return s;
}

// The same settings as the file holds them, laid out by hand.
Bytes custom_file(uint32_t control = 0) {
  Bytes b;
  for (int i = 0; i < hof_table_size; ++i) b.push_back(static_cast<uint8_t>(i * 7 + 1));
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(control >> (8 * i)));
  for (int i = 0; i < key_table_size; ++i) b.push_back(static_cast<uint8_t>(0x10 + i));
  b.insert(b.end(), {0x03, 0x02, 200, 65, 3});
  return b;
}

Settings default_settings() {
  Settings s;
  memset(s.hof_table, 0, sizeof s.hof_table);
  s.control_type = ABSOLUTE;
  const uint8_t arrows[key_table_size] = {'H', 'M', 'P', 'K', 'H', 'M',
                                          'P', 'K', 'H', 'M', 'P', 'K'};
  memcpy(s.key_table, arrows, sizeof arrows);
  s.move_delay = 7;
  s.master_volume = 8;
  s.music_volume = 48;
  s.sfx_volume = 64;
  return s;
}

// The seven fields in file order; field k of `got` must equal field k of `want`.
void expect_field(const Settings& got, const Settings& want, int field, const char* what) {
  SCOPED_TRACE(what);
  switch (field) {
    case 0:
      EXPECT_EQ(0, memcmp(got.hof_table, want.hof_table, hof_table_size)) << "hof_table differs";
      break;
    case 1: EXPECT_EQ(got.control_type, want.control_type) << "control_type"; break;
    case 2:
      EXPECT_EQ(0, memcmp(got.key_table, want.key_table, key_table_size)) << "key_table differs";
      break;
    case 3: EXPECT_EQ(got.move_delay, want.move_delay) << "move_delay"; break;
    case 4: EXPECT_EQ(got.master_volume, want.master_volume) << "master_volume"; break;
    case 5: EXPECT_EQ(got.music_volume, want.music_volume) << "music_volume"; break;
    case 6: EXPECT_EQ(got.sfx_volume, want.sfx_volume) << "sfx_volume"; break;
  }
}

void expect_settings(const Settings& got, const Settings& want) {
  for (int field = 0; field < 7; ++field) expect_field(got, want, field, "");
}

// Every test gets a folder of its own, removed afterwards.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test_files::temp_folder("tq_settings_");
    path = dir + "/tq.cfg";
    temp = path + ".tmp";
    memset(&cfg, 0xAB, sizeof cfg);  // anything left over from an earlier test
  }
  void TearDown() override {
    chmod(dir.c_str(), 0755);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  void save(const Settings& s) {
    cfg = s;
    ASSERT_TRUE(cfg_save(path.c_str()));
  }
  void expect_file(const Bytes& want, const char* what) {
    EXPECT_EQ(read_file(path), want) << what;
  }

  std::string dir, path, temp;
};

TEST_F(SettingsFile, DefaultsWithoutFile) {
  cfg_load(path.c_str());
  expect_settings(cfg, default_settings());
  EXPECT_EQ(0, memcmp(default_keys, default_settings().key_table, key_table_size));
  EXPECT_FALSE(exists(path)) << "loading must not create the file";

  // A folder where the file should be reads as nothing at all.
  ASSERT_TRUE(std::filesystem::create_directory(path));
  memset(&cfg, 0xAB, sizeof cfg);
  cfg_load(path.c_str());
  expect_settings(cfg, default_settings());
}

TEST_F(SettingsFile, DefaultSaveHasTheExactBytes) {
  cfg_set_defaults();
  ASSERT_TRUE(cfg_save(path.c_str()));
  Bytes got = read_file(path);
  ASSERT_EQ(got.size(), 421u);
  EXPECT_EQ(Bytes(got.begin(), got.begin() + 400), Bytes(400, 0)) << "hall of fame not empty";
  EXPECT_NE(got[400] | got[401] | got[402] | got[403], 0) << "ABSOLUTE must be stored nonzero";
  Bytes tail(got.begin() + 404, got.end());
  EXPECT_EQ(tail, (Bytes{0x48, 0x4D, 0x50, 0x4B, 0x48, 0x4D, 0x50, 0x4B, 0x48, 0x4D, 0x50, 0x4B,
                         0x07, 0x00, 0x08, 0x30, 0x40}));
  EXPECT_FALSE(exists(temp)) << "the temporary file must be gone after a save";

  memset(&cfg, 0xAB, sizeof cfg);
  cfg_load(path.c_str());
  expect_settings(cfg, default_settings());
}

TEST_F(SettingsFile, ChangedValuesRoundTrip) {
  ASSERT_NO_FATAL_FAILURE(save(custom_settings()));
  expect_file(custom_file(),
              "layout of changed settings (RELATIVE stored as 0, delay low byte first)");
  memset(&cfg, 0xAB, sizeof cfg);
  cfg_load(path.c_str());
  expect_settings(cfg, custom_settings());
}

TEST_F(SettingsFile, ControlValueAnyNonzeroIsAbsolute) {
  struct Case {
    uint32_t stored;
    ControlType want;
  };
  // Nonzero in one high byte only: the whole 32-bit value counts, not its first byte.
  const Case cases[] = {{0, RELATIVE},          {1, ABSOLUTE},          {0xFFFFFFFF, ABSOLUTE},
                        {0x00000100, ABSOLUTE}, {0x01000000, ABSOLUTE}, {0x80000000, ABSOLUTE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored control value 0x" << std::hex << c.stored);
    write_file(path, custom_file(c.stored));
    memset(&cfg, 0xAB, sizeof cfg);
    cfg_load(path.c_str());
    Settings want = custom_settings();
    want.control_type = c.want;
    expect_settings(cfg, want);
  }
}

TEST_F(SettingsFile, LongerFileReadToByte421AndCutBackBySave) {
  Bytes longer = custom_file();
  longer.insert(longer.end(), 100, 0xEE);
  write_file(path, longer);
  cfg_load(path.c_str());
  expect_settings(cfg, custom_settings());
  ASSERT_TRUE(cfg_save(path.c_str()));
  expect_file(custom_file(), "the save must leave exactly the 421 bytes");
}

// A file cut short at `size` bytes: the fields it holds in full are taken; the field it
// ends in and every field after keep their defaults.
TEST_F(SettingsFile, ShortFiles) {
  struct Case {
    size_t size;
    int fields_taken;
    const char* where;
  };
  const Case cases[] = {
      {0, 0, "empty file"},
      {1, 0, "inside the hall of fame, at its start"},
      {399, 0, "inside the hall of fame, one byte short"},
      {400, 1, "after the hall of fame"},
      {402, 1, "inside the control value"},
      {404, 2, "after the control value"},
      {410, 2, "inside the key table"},
      {416, 3, "after the key table"},
      {417, 3, "inside move_delay"},
      {418, 4, "after move_delay"},
      {419, 5, "after master_volume"},
      {420, 6, "after music_volume"},
      {421, 7, "whole file"},
  };
  const Settings file_values = custom_settings();
  const Settings defaults = default_settings();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes: " << c.where);
    Bytes bytes = custom_file();
    bytes.resize(c.size);
    write_file(path, bytes);
    memset(&cfg, 0xAB, sizeof cfg);
    cfg_load(path.c_str());
    for (int field = 0; field < 7; ++field) {
      bool taken = field < c.fields_taken;
      expect_field(cfg, taken ? file_values : defaults, field,
                   taken ? "field held in full: from the file" : "field missing or cut: default");
    }
  }
}

TEST_F(SettingsFile, SaveIntoMissingFolderFails) {
  std::string nowhere = dir + "/missing/tq.cfg";
  cfg_set_defaults();
  EXPECT_FALSE(cfg_save(nowhere.c_str()));
  EXPECT_FALSE(exists(nowhere));
}

#ifndef _WIN32
TEST_F(SettingsFile, SaveIntoReadOnlyFolderFailsAndKeepsOldFile) {
  write_file(path, custom_file());
  ASSERT_EQ(0, chmod(dir.c_str(), 0555));
  cfg_set_defaults();
  if (access(dir.c_str(), W_OK) != 0) {
    EXPECT_FALSE(cfg_save(path.c_str()));
  } else {
    // Root writes anywhere: the save is tried by a child that gives up root's rights, as a
    // player's own account would meet the folder.
    ASSERT_EQ(geteuid(), 0u) << "the folder is writable in spite of its mode";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
      if (access(dir.c_str(), W_OK) == 0) _exit(4);
      _exit(cfg_save(path.c_str()) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 3) << "cannot give up root's rights to try the save";
    ASSERT_NE(WEXITSTATUS(status), 4) << "the folder is writable in spite of its mode";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save into a read-only folder reported success";
  }
  expect_file(custom_file(), "old file must be untouched");
  EXPECT_FALSE(exists(temp));
}
#endif

TEST_F(SettingsFile, TemporaryNameTakenByFolderFailsAndKeepsOldFile) {
  write_file(path, custom_file());
  ASSERT_TRUE(std::filesystem::create_directory(temp));
  cfg_set_defaults();
  EXPECT_FALSE(cfg_save(path.c_str()));
  expect_file(custom_file(), "old file must be untouched");
  EXPECT_TRUE(std::filesystem::is_directory(temp))
      << "a folder that is not ours must be left alone";
}

TEST_F(SettingsFile, RenameFailureRemovesTemporaryFile) {
  ASSERT_TRUE(std::filesystem::create_directory(path));  // a file cannot be renamed over a folder
  cfg_set_defaults();
  EXPECT_FALSE(cfg_save(path.c_str()));
  EXPECT_FALSE(exists(temp));
}

#ifndef _WIN32
// The disk fills up halfway: the size limit stands for it, in a child process.
TEST_F(SettingsFile, WriteCutShortFailsAndKeepsOldFile) {
  write_file(path, custom_file());
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 100;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    cfg_set_defaults();
    _exit(cfg_save(path.c_str()) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the cut-short save reported success; 2: no limit";
  expect_file(custom_file(), "old file must be untouched");
  EXPECT_FALSE(exists(temp));
}
#endif

#ifndef _WIN32
TEST_F(SettingsFile, SaveKeepsFileMode) {
  write_file(path, custom_file());
  ASSERT_EQ(0, chmod(path.c_str(), 0600));
  cfg_set_defaults();
  ASSERT_TRUE(cfg_save(path.c_str()));
  struct stat st;
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}
#endif

TEST_F(SettingsFile, StaleTemporaryFileDoesNotBreakSave) {
  write_file(path, custom_file());
  write_file(temp, Bytes(1000, 0x5A));  // left by a save that was cut off, longer than ours
  ASSERT_EQ(0, chmod(temp.c_str(), 0444));
  cfg_set_defaults();
  ASSERT_TRUE(cfg_save(path.c_str()));
  Bytes got = read_file(path);
  ASSERT_EQ(got.size(), 421u);
  EXPECT_EQ(got[416], 7) << "the new settings, not the stale bytes";
  EXPECT_FALSE(exists(temp));
}

#ifndef _WIN32
// A child saves over and over and is killed at random moments: every time, the file must be
// whole, either the old settings or the new ones; and the next save must still work.
TEST_F(SettingsFile, SaveKilledMidwayLeavesOldOrNew) {
  std::mt19937 rng(421);
  std::uniform_int_distribution<int> delay_us(0, 1200);
  int saw_old = 0, saw_new = 0, temp_left = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    // The old file; from the second round on a stale temporary may lie beside it.
    ASSERT_NO_FATAL_FAILURE(save(custom_settings()));
    const Bytes old_bytes = read_file(path);
    cfg_set_defaults();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (;;) cfg_save(path.c_str());
    }
    usleep(static_cast<useconds_t>(delay_us(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    temp_left += exists(temp);
    Bytes got = read_file(path);
    ASSERT_EQ(got.size(), 421u) << "torn settings file";
    if (got == old_bytes) {
      ++saw_old;
    } else {
      ASSERT_EQ(got[416], 7) << "neither the old nor the new settings";
      cfg_load(path.c_str());
      expect_settings(cfg, default_settings());
      ++saw_new;
    }
  }
  RecordProperty("old_kept", saw_old);
  RecordProperty("new_written", saw_new);
  RecordProperty("killed_with_temporary_left", temp_left);
  ASSERT_NO_FATAL_FAILURE(save(custom_settings()));
  expect_file(custom_file(), "a save after the kills");
  EXPECT_FALSE(exists(temp));
}
#endif

}  // namespace
