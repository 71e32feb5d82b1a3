#include "app/paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/system_folders.h"

GamePaths game_paths;

namespace {

namespace fs = std::filesystem;

constexpr const char* archive_name = "tq.rhf";
constexpr const char* settings_name = "tq.cfg";

// FOLDER/NAME made absolute against the working folder, with "." and ".." taken out and
// without a trailing slash. The executable's folder comes from the kernel with every link
// resolved, so taking out its ".." lands on the real parent. The XDG rules' paths are
// joined with '/' on any system (the decision is the same wherever it is tried); Windows'
// with the system's own separator.
std::string join(const std::string& base, const std::string& folder, const std::string& name,
                 bool windows = false) {
  fs::path p = fs::path(base) / folder;
  if (!name.empty()) p /= name;
  p = p.lexically_normal();
  std::string s = windows ? p.string() : p.generic_string();
  while (s.size() > 1 && (s.back() == '/' || s.back() == '\\') && s[s.size() - 2] != ':')
    s.pop_back();
  return s;
}

// The rules of the XDG base folders: a variable that is unset, empty or not an absolute
// path is passed over, and its default used.
std::string absolute_or_empty(const char* value) {
  if (!value || value[0] != '/') return "";
  return value;
}

// HOME, or the account's home when HOME is unset, empty or relative; "" when neither can
// be had (then nothing is kept in a home folder at all).
std::string home_of(const PathInputs& in) {
  std::string home = absolute_or_empty(in.env("HOME"));
  if (home.empty()) home = absolute_or_empty(in.account_home.c_str());
  return home;
}

// $XDG_DATA_HOME, else HOME/.local/share.
std::string data_home(const PathInputs& in, const std::string& home) {
  std::string value = absolute_or_empty(in.env("XDG_DATA_HOME"));
  if (!value.empty()) return value;
  return home.empty() ? "" : join(home, ".local/share", "");
}

// $XDG_CONFIG_HOME, else HOME/.config.
std::string config_home(const PathInputs& in, const std::string& home) {
  std::string value = absolute_or_empty(in.env("XDG_CONFIG_HOME"));
  if (!value.empty()) return value;
  return home.empty() ? "" : join(home, ".config", "");
}

// The folders of $XDG_DATA_DIRS that are absolute; the default when it leaves none.
std::vector<std::string> data_dirs(const PathInputs& in) {
  std::vector<std::string> dirs;
  if (const char* value = in.env("XDG_DATA_DIRS")) {
    std::stringstream list(value);
    std::string dir;
    while (std::getline(list, dir, ':'))
      if (!dir.empty() && dir[0] == '/') dirs.push_back(dir);
  }
  if (dirs.empty()) dirs = {"/usr/local/share/", "/usr/share/"};
  return dirs;
}

void find_archive(const PathInputs& in, const std::string& home, GamePaths* out) {
  auto try_folder = [&](const std::string& folder) {
    const std::string path = join(in.work_dir, folder, archive_name);
    for (const std::string& seen : out->tried)
      if (seen == path) return false;
    out->tried.push_back(path);
    if (!in.file_exists(path)) return false;
    out->archive = path;
    return true;
  };
  // -data names the one folder to take it from: without the archive there, the start fails
  // rather than quietly playing another one.
  if (!in.data_option.empty()) {
    try_folder(in.data_option);
    return;
  }
  // The working folder first, so a run from the build folder or a folder of one's own
  // takes the archive lying there; then beside the executable and in the tree it was
  // installed with; then the XDG data folders.
  std::vector<std::string> folders = {in.work_dir};
  if (!in.exe_dir.empty()) {
    folders.push_back(in.exe_dir);
    folders.push_back(join(in.exe_dir, "../share/games/tq", ""));
    folders.push_back(join(in.exe_dir, "../share/tq", ""));
  }
  const std::string user_data = data_home(in, home);
  if (!user_data.empty()) folders.push_back(join(user_data, "tq", ""));
  for (const std::string& dir : data_dirs(in)) folders.push_back(join(dir, "tq", ""));
  for (const std::string& folder : folders)
    if (try_folder(folder)) return;
}

// The desktop's pictures folder: the variable as the xdg-user-dir tool takes it, else the
// line of user-dirs.dirs. A pictures folder set to the home itself means "none" there.
std::string pictures_dir(const PathInputs& in, const std::string& home, const std::string& config) {
  std::string dir = absolute_or_empty(in.env("XDG_PICTURES_DIR"));
  std::string text;
  if (dir.empty() && !config.empty() && in.read_file(join(config, "user-dirs.dirs", ""), &text))
    dir = paths_pictures_from_user_dirs(text, home);
  if (dir.empty()) return "";
  dir = join(dir, "", "");
  if (!home.empty() && dir == join(home, "", "")) return "";
  return dir;
}

// Windows' places. The archive beside the program first (where the installer and the zip
// put it), then the working folder. The settings in the working folder or beside the
// program when a tq.cfg stands there (portable use; beside the program only when it can be
// written there, so an install folder under Program Files never makes a save fail), else
// in the roaming application data folder, tq\ beneath it. Screenshots beside portable
// settings, else in the Pictures folder, tq\ beneath it.
GamePaths decide_windows(const PathInputs& in) {
  GamePaths out;
  auto try_folder = [&](const std::string& folder) {
    const std::string path = join(in.work_dir, folder, archive_name, true);
    for (const std::string& seen : out.tried)
      if (seen == path) return false;
    out.tried.push_back(path);
    if (!in.file_exists(path)) return false;
    out.archive = path;
    return true;
  };
  if (!in.data_option.empty()) {
    try_folder(in.data_option);
  } else if (in.exe_dir.empty() || !try_folder(in.exe_dir)) {
    try_folder(in.work_dir);
  }

  const std::string in_work = join(in.work_dir, "", settings_name, true);
  const std::string beside_exe =
      in.exe_dir.empty() ? "" : join(in.exe_dir, "", settings_name, true);
  bool portable = true;
  if (!in.config_option.empty()) {
    out.settings = join(in.work_dir, in.config_option, "", true);
  } else if (in.file_exists(in_work)) {
    out.settings = in_work;
  } else if (!beside_exe.empty() && in.file_exists(beside_exe) && in.file_writable &&
             in.file_writable(beside_exe)) {
    out.settings = beside_exe;
  } else if (!in.app_data.empty()) {
    out.settings = join(in.app_data, "tq", settings_name, true);
    out.make_settings_folder = true;
    portable = false;
  } else {
    out.settings = in_work;  // no folder of the account's is known: the working folder's
  }
  if (portable)
    out.shots = fs::path(out.settings).parent_path().string();
  else if (!in.pictures.empty())
    out.shots = join(in.pictures, "tq", "", true);
  else
    out.shots = join(in.app_data, "tq", "", true);
  return out;
}

}  // namespace

std::string paths_pictures_from_user_dirs(const std::string& text, const std::string& home) {
  static const std::string key = "XDG_PICTURES_DIR";
  std::string found;
  std::stringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    size_t p = line.find_first_not_of(" \t");
    if (p == std::string::npos || line.compare(p, key.size(), key) != 0) continue;
    p = line.find_first_not_of(" \t", p + key.size());
    if (p == std::string::npos || line[p] != '=') continue;
    p = line.find_first_not_of(" \t", p + 1);
    if (p == std::string::npos || line[p] != '"') continue;
    // The quoted value: a backslash takes the next character as it is.
    std::string value;
    bool closed = false;
    for (p++; p < line.size(); p++) {
      if (line[p] == '"') {
        closed = true;
        break;
      }
      if (line[p] == '\\' && p + 1 < line.size()) p++;
      value += line[p];
    }
    if (!closed) continue;
    // "$HOME" or "$HOME/..." stand for the home folder; anything else must be absolute.
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
      if (home.empty()) continue;
      value = home + value.substr(5);
    }
    if (value.empty() || value[0] != '/') continue;
    found = value;  // as with a shell reading the file, the last setting counts
  }
  return found;
}

GamePaths paths_decide(const PathInputs& in) {
  if (in.windows) return decide_windows(in);
  GamePaths out;
  const std::string home = home_of(in);
  find_archive(in, home, &out);

  const std::string config = config_home(in, home);
  const std::string portable = join(in.work_dir, "", settings_name);
  bool beside_game = true;  // the screenshots go beside the settings
  if (!in.config_option.empty()) {
    out.settings = join(in.work_dir, in.config_option, "");
  } else if (in.file_exists(portable) || config.empty()) {
    // A tq.cfg in the working folder is used there: portable use, and the players of
    // earlier versions keep their hall of fame. Without any home it is the only place.
    out.settings = portable;
  } else {
    out.settings = join(config, "tq", settings_name);
    out.make_settings_folder = true;
    beside_game = false;
  }

  const std::string user_data = data_home(in, home);
  if (beside_game) {
    out.shots = fs::path(out.settings).parent_path().string();
  } else if (std::string pictures = pictures_dir(in, home, config); !pictures.empty()) {
    out.shots = join(pictures, "tq", "");
  } else if (!user_data.empty()) {
    out.shots = join(user_data, "tq/screenshots", "");
  } else {
    out.shots = join(config, "tq", "");  // no home to keep pictures in: beside the settings
  }
  return out;
}

GamePaths paths_find(const std::string& data_option, const std::string& config_option) {
  PathInputs in;
  in.env = [](const char* name) -> const char* { return std::getenv(name); };
  std::error_code ec;
  in.work_dir = fs::current_path(ec).string();
  if (ec) in.work_dir = ".";
  const SystemFolders system = system_folders();
  in.windows = system.windows;
  in.exe_dir = system.exe_dir;
  in.account_home = system.account_home;
  in.app_data = system.app_data;
  in.pictures = system.pictures;
  in.data_option = data_option;
  in.config_option = config_option;
  in.file_exists = file_readable;
  in.file_writable = file_writable;
  in.read_file = [](const std::string& path, std::string* text) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream s;
    s << f.rdbuf();
    *text = s.str();
    return true;
  };
  return paths_decide(in);
}

std::string paths_report(const GamePaths& paths) {
  std::string report = "archive: ";
  if (!paths.archive.empty()) {
    report += paths.archive;
  } else {
    report += "not found; tried:";
    for (size_t i = 0; i < paths.tried.size(); i++) report += (i ? "; " : " ") + paths.tried[i];
  }
  report += "\nsettings: " + paths.settings + "\nscreenshots: " + paths.shots + "\n";
  return report;
}
