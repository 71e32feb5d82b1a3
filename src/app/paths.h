// Where the game's files live: the archive it reads, the settings and hall of fame it keeps,
// the folder F12 writes into. The decision is a pure function of what it is handed (the
// environment, the folders, the options, a probe for files), so every case can be tried
// without touching the machine; paths_find fills those in from the running process.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct PathInputs {
  // The environment: a variable's value, or nullptr when it is not set.
  std::function<const char*(const char* name)> env;
  std::string work_dir;       // the working folder (absolute)
  std::string exe_dir;        // the executable's own folder; empty when it cannot be told
  std::string account_home;   // the account's home from the user database, for an unset HOME
  std::string data_option;    // -data DIR ("" when not given)
  std::string config_option;  // -config FILE ("" when not given)
  // Windows' rules instead of the XDG ones, with its two known folders ("" when unknown).
  bool windows = false;
  std::string app_data;  // the roaming application data folder (%APPDATA%)
  std::string pictures;  // the Pictures folder
  // Whether a file that can be read stands at the path.
  std::function<bool(const std::string& path)> file_exists;
  // Whether the file at the path (there or to be made) could be written (Windows' rules
  // ask it of a tq.cfg beside the program).
  std::function<bool(const std::string& path)> file_writable;
  // The whole text of a file; false when there is none to read.
  std::function<bool(const std::string& path, std::string* text)> read_file;
};

struct GamePaths {
  std::string archive;             // the tq.rhf to open; "" when none was found
  std::vector<std::string> tried;  // every place looked at for it, in order, each once
  std::string settings;            // tq.cfg
  // The settings' folder is the per-user default: made (0700, with its parents) before the
  // first save. A folder named with -config is never made; the working folder exists.
  bool make_settings_folder = false;
  std::string shots;  // the folder F12 writes into, made at the first shot
};

// The paths of this run, filled in at the start and read by the start-up and the saves.
extern GamePaths game_paths;

GamePaths paths_decide(const PathInputs& in);
// paths_decide for this process: its environment, working folder, executable's folder and
// what the system says of the account's folders (platform/files/system_folders.h).
GamePaths paths_find(const std::string& data_option, const std::string& config_option);
// What --paths prints: the archive (or every place tried), the settings, the screenshots;
// one line each.
std::string paths_report(const GamePaths& paths);

// The value of XDG_PICTURES_DIR in a user-dirs.dirs text, $HOME expanded with HOME; "" when
// the file sets none that can be used (a relative path, a line it cannot read).
std::string paths_pictures_from_user_dirs(const std::string& text, const std::string& home);
