// The save on every way out: the per-user folder made private before the first save, a
// folder named by the player never made, and every failure told with its path and reason.
#include "app/shutdown.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/paths.h"
#include "shell/settings.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder. The global game_paths is saved here and put back in
// TearDown, because save() overwrites it and later tests would otherwise save into a removed
// folder.
class SettingsSave : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_files::temp_folder("tq_save_");
    saved_paths_ = game_paths;
    // Every test saves the same default settings, which is what lets the first test expect an
    // exact file size.
    cfg_set_defaults();
  }
  void TearDown() override {
    game_paths = saved_paths_;
    fs::remove_all(dir_);
  }

  // settings_save with the settings at PATH; returns its result and what it told stderr.
  bool save(const fs::path& path, bool make_folder, std::string* told) {
    game_paths.settings = path.string();
    game_paths.make_settings_folder = make_folder;
    // Capturing stderr around this one call means told holds only what settings_save printed.
    testing::internal::CaptureStderr();
    const bool ok = settings_save();
    *told = testing::internal::GetCapturedStderr();
    return ok;
  }

  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
  // type. A failed stat gives 0xFFFF, which no masked mode can equal, so a missing folder fails
  // the comparison.
  static unsigned mode_of(const fs::path& p) {
    struct stat st;
    return stat(p.string().c_str(), &st) == 0 ? st.st_mode & 07777 : 0xFFFF;
  }

  fs::path dir_;
  GamePaths saved_paths_;
};

TEST_F(SettingsSave, ThePerUserFolderIsMadePrivateWithItsParents) {
  fs::create_directory(dir_ / "home");
  // The mode is set here rather than left to the umask, so the last check knows the value that
  // must survive.
  chmod((dir_ / "home").string().c_str(), 0755);
  const fs::path file = dir_ / "home/.config/tq/tq.cfg";
  std::string told;
  // Neither .config nor tq exists yet, so the save has to create both.
  ASSERT_TRUE(save(file, true, &told)) << told;
  EXPECT_EQ(told, "");
  EXPECT_EQ(fs::file_size(file), 421u);
  EXPECT_EQ(mode_of(dir_ / "home/.config/tq"), 0700u);
  EXPECT_EQ(mode_of(dir_ / "home/.config"), 0700u) << "a parent the game made";
  EXPECT_EQ(mode_of(dir_ / "home"), 0755u) << "a folder that was there is left as it was";
}

TEST_F(SettingsSave, FailuresAreToldWithThePathAndTheReason) {
  // A regular file in the middle of a path makes any path through it fail with "Not a directory".
  std::ofstream(dir_ / "plain") << "a file, not a folder";
  const struct {
    const char* what;
    fs::path path;
    bool make_folder;
    const char* reason;
  } cases[] = {
      {"-config in a folder that does not exist: not made", dir_ / "nonexistent/dir/tq.cfg", false,
       "No such file or directory"},
      {"the per-user folder cannot be made under a file", dir_ / "plain/tq/tq.cfg", true,
       "Not a directory"},
      {"the settings' name is taken by a folder", dir_, false, "Is a directory"},
  };
  for (const auto& c : cases) {
    std::string told;
    EXPECT_FALSE(save(c.path, c.make_folder, &told)) << c.what;
    EXPECT_EQ(told, "tq: cannot save the settings to " + c.path.string() + ": " + c.reason + "\n")
        << c.what;
  }
  // This is checked after every case has run, so it covers the first case's refused path.
  EXPECT_FALSE(fs::exists(dir_ / "nonexistent")) << "a folder named with -config is never made";
}

}  // namespace
