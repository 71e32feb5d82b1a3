// Where the game's files live, decided from a made-up machine: its environment, its folders
// and the files on it. Ann's home is /home/ann, she plays in /home/ann/work, the game is
// installed as /opt/tq/bin/tq. On her Windows machine (Windows' rules, tried on any system
// with paths of forward slashes and no drive) she plays in /Users/ann/Documents and the
// game lies in /Games/tq.
#include "app/paths.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// PATH with forward slashes: Windows' rules join with the system's separator, which is a
// backslash where the suite runs on Windows.
std::string slashes(std::string path) {
  // Each backslash becomes a forward slash, so paths joined with a backslash on Windows compare
  // with the forward-slash names the cases use; paths without one come back unchanged.
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// Holds what paths_decide reads about a machine: variables in env (only HOME by default), the
// working and program folders, the account's home, which files exist, which can be read and which
// refuse writing, the -data and -config values and the Windows folders.
struct Machine {
  std::map<std::string, std::string> env = {{"HOME", "/home/ann"}};
  std::string work_dir = "/home/ann/work";
  std::string exe_dir = "/opt/tq/bin";
  std::string account_home = "/home/ann";
  std::set<std::string> files;
  std::map<std::string, std::string> texts;  // files with their text (user-dirs.dirs)
  std::string data_option;
  std::string config_option;
  bool windows = false;
  std::string app_data, pictures;
  std::set<std::string> read_only;  // files that cannot be written

  // Sets a variable; nullptr unsets it.
  Machine& set(const char* name, const char* value) {
    if (value)
      env[name] = value;
    else
      env.erase(name);
    return *this;
  }
  // file marks a path as existing and returns the machine, so a case can chain calls such as
  // Machine().file(a).file(b).
  Machine& file(const std::string& path) {
    files.insert(path);
    return *this;
  }
  // text stores the content and also marks the path as existing, so read_file and file_exists
  // agree on it.
  Machine& text(const std::string& path, const std::string& content) {
    texts[path] = content;
    return file(path);
  }

  // Copies each field into PathInputs and wraps the lookups in lambdas that capture this; they
  // live in a local PathInputs that ends with decide, so the machine outlives them.
  GamePaths decide() const {
    PathInputs in;
    // A variable never set, or unset with set(name, nullptr), gives nullptr; one set to "" gives
    // an empty string, so the code under test can tell the two apart.
    in.env = [this](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    };
    in.work_dir = work_dir;
    in.exe_dir = exe_dir;
    in.account_home = account_home;
    in.data_option = data_option;
    in.config_option = config_option;
    in.windows = windows;
    in.app_data = app_data;
    in.pictures = pictures;
    // Both lookups normalize the path first, so a backslash-joined path finds its forward-slash
    // entry.
    in.file_exists = [this](const std::string& path) { return files.count(slashes(path)) != 0; };
    // Every path counts as writable unless listed in read_only, whether it exists or not.
    in.file_writable = [this](const std::string& path) {
      return read_only.count(slashes(path)) == 0;
    };
    // read_file looks the path up as given and fills out only when the text is known.
    in.read_file = [this](const std::string& path, std::string* out) {
      auto it = texts.find(path);
      if (it == texts.end()) return false;
      *out = it->second;
      return true;
    };
    return paths_decide(in);
  }
};

// Normalizes each path and joins them with "; ", so a whole list compares in one EXPECT_EQ and
// shows in full when it differs; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& list) {
  std::string s;
  for (const std::string& p : list) s += (s.empty() ? "" : "; ") + slashes(p);
  return s;
}

// Ann's Windows machine, where nothing of the game's has been found yet.
Machine windows_machine() {
  // Every variable is cleared, HOME included, and the account's home is left empty, so the only
  // folders offered to paths_decide are the working folder, the program's folder, app_data and
  // pictures.
  Machine m;
  m.windows = true;
  m.env.clear();
  m.work_dir = "/Users/ann/Documents";
  m.exe_dir = "/Games/tq";
  m.account_home = "";
  m.app_data = "/Users/ann/AppData/Roaming";
  m.pictures = "/Users/ann/Pictures";
  return m;
}

// Every place, in order, on Ann's machine with no XDG variable set.
const std::vector<std::string> all_places = {"/home/ann/work/tq.rhf",
                                             "/opt/tq/bin/tq.rhf",
                                             "/opt/tq/share/games/tq/tq.rhf",
                                             "/opt/tq/share/tq/tq.rhf",
                                             "/home/ann/.local/share/tq/tq.rhf",
                                             "/usr/local/share/tq/tq.rhf",
                                             "/usr/share/tq/tq.rhf"};

// The first n places of all_places, the list expected when the archive is found at place n; e.g.
// first(3) stops at /opt/tq/share/games/tq/tq.rhf.
std::vector<std::string> first(size_t n) {
  return {all_places.begin(), all_places.begin() + static_cast<long>(n)};
}

// Each case checks the archive found (empty when none) and the exact list tried. Trailing slashes
// are not doubled: XDG_DATA_HOME "/xdg/data/" gives /xdg/data/tq/tq.rhf as the fifth place.
// XDG_DATA_DIRS "/a:rel::/b/" drops the relative and empty entries and puts /a and /b where the
// two system folders were, while one with no absolute entry leaves those two in.
TEST(GamePaths, TheArchiveIsLookedForInOrderAndTheFirstFoundIsTaken) {
  const struct {
    const char* what;
    Machine machine;
    std::string archive;
    std::vector<std::string> tried;
  } cases[] = {
      {"nowhere: every place tried, each once", Machine(), "", all_places},
      {"only the system's data folder", Machine().file("/usr/share/tq/tq.rhf"),
       "/usr/share/tq/tq.rhf", all_places},
      {"the working folder before all others",
       Machine().file("/home/ann/work/tq.rhf").file("/opt/tq/bin/tq.rhf"), "/home/ann/work/tq.rhf",
       first(1)},
      {"beside the executable", Machine().file("/opt/tq/bin/tq.rhf").file("/usr/share/tq/tq.rhf"),
       "/opt/tq/bin/tq.rhf", first(2)},
      {"an install tree: ../share/games/tq",
       Machine().file("/opt/tq/share/games/tq/tq.rhf").file("/opt/tq/share/tq/tq.rhf"),
       "/opt/tq/share/games/tq/tq.rhf", first(3)},
      {"an install tree: ../share/tq", Machine().file("/opt/tq/share/tq/tq.rhf"),
       "/opt/tq/share/tq/tq.rhf", first(4)},
      {"the user's data folder by default", Machine().file("/home/ann/.local/share/tq/tq.rhf"),
       "/home/ann/.local/share/tq/tq.rhf", first(5)},
      {"XDG_DATA_HOME replaces ~/.local/share",
       Machine().set("XDG_DATA_HOME", "/xdg/data/").file("/xdg/data/tq/tq.rhf"),
       "/xdg/data/tq/tq.rhf",
       {all_places[0], all_places[1], all_places[2], all_places[3], "/xdg/data/tq/tq.rhf"}},
      {"an empty XDG_DATA_HOME is passed over",
       Machine().set("XDG_DATA_HOME", "").file("/home/ann/.local/share/tq/tq.rhf"),
       "/home/ann/.local/share/tq/tq.rhf", first(5)},
      {"a relative XDG_DATA_HOME is passed over",
       Machine().set("XDG_DATA_HOME", "data").file("/home/ann/work/data/tq/tq.rhf"), "",
       all_places},
      {"XDG_DATA_DIRS: its absolute folders in order, the rest passed over",
       Machine().set("XDG_DATA_DIRS", "/a:rel::/b/").file("/b/tq/tq.rhf"),
       "/b/tq/tq.rhf",
       {all_places[0], all_places[1], all_places[2], all_places[3], all_places[4], "/a/tq/tq.rhf",
        "/b/tq/tq.rhf"}},
      {"an empty XDG_DATA_DIRS: the default folders", Machine().set("XDG_DATA_DIRS", ""), "",
       all_places},
      {"an XDG_DATA_DIRS of relative folders only: the default folders",
       Machine().set("XDG_DATA_DIRS", "share:games"), "", all_places},
      {"-data: that folder and no other",
       [] {
         Machine m;
         // A -data folder is the only place tried, so the archive in the working folder is never
         // reached.
         m.data_option = "/srv/tq";
         return m.file("/srv/tq/tq.rhf").file("/home/ann/work/tq.rhf");
       }(),
       "/srv/tq/tq.rhf",
       {"/srv/tq/tq.rhf"}},
      {"-data without the archive fails, though others lie elsewhere",
       [] {
         Machine m;
         // A relative -data is joined to the working folder, giving /home/ann/work/data/tq.rhf,
         // and the search ends there empty-handed even though two other places hold an archive.
         m.data_option = "data/";
         return m.file("/home/ann/work/tq.rhf").file("/usr/share/tq/tq.rhf");
       }(),
       "",
       {"/home/ann/work/data/tq.rhf"}},
      {"run from the executable's folder: that folder is tried once",
       [] {
         Machine m;
         // Working folder and program folder are the same path, so it is tried once and the
         // expected list is all_places without its first entry, six places.
         m.work_dir = "/opt/tq/bin";
         return m;
       }(),
       "",
       {all_places.begin() + 1, all_places.end()}},
      {"the executable's folder unknown: its places left out",
       [] {
         Machine m;
         // An empty exe_dir drops the three places built from it, leaving 4 of the 7: the working
         // folder, the user data folder and the two system folders.
         m.exe_dir = "";
         return m;
       }(),
       "",
       {all_places[0], all_places[4], all_places[5], all_places[6]}},
      {"HOME unset: the account's home", Machine().set("HOME", nullptr), "", all_places},
      {"HOME relative: the account's home", Machine().set("HOME", "ann"), "", all_places},
      {"no home at all: no user data folder",
       [] {
         // HOME unset or relative falls back to account_home, as the two cases above show; with
         // HOME empty and no account home the user data folder is left out, leaving 6 places.
         Machine m;
         m.account_home = "";
         return m.set("HOME", "");
       }(),
       "",
       {all_places[0], all_places[1], all_places[2], all_places[3], all_places[5], all_places[6]}},
  };
  for (const auto& c : cases) {
    const GamePaths p = c.machine.decide();
    EXPECT_EQ(p.archive, c.archive) << c.what;
    EXPECT_EQ(joined(p.tried), joined(c.tried)) << c.what;
  }
}

// make_folder is the expected make_settings_folder: true when the settings land under a config
// home (the XDG default or XDG_CONFIG_HOME), false for a portable tq.cfg, a -config path and the
// working-folder fallback. Screenshots go beside a portable or -config file, else to the pictures
// folder plus tq, else to the data home plus tq/screenshots.
TEST(GamePaths, SettingsAndScreenshots) {
  const std::string user_dirs = "/home/ann/.config/user-dirs.dirs";
  const struct {
    const char* what;
    Machine machine;
    std::string settings;
    bool make_folder;
    std::string shots;
  } cases[] = {
      {"a fresh player: the XDG defaults", Machine(), "/home/ann/.config/tq/tq.cfg", true,
       "/home/ann/.local/share/tq/screenshots"},
      {"tq.cfg in the working folder: portable, the screenshots beside it",
       Machine().file("/home/ann/work/tq.cfg").text(user_dirs, "XDG_PICTURES_DIR=\"/pics\"\n"),
       "/home/ann/work/tq.cfg", false, "/home/ann/work"},
      {"-config, relative to the working folder, before a portable tq.cfg",
       [] {
         // A relative -config is joined to the working folder and wins over the tq.cfg there; the
         // screenshots go to its folder, saves.
         Machine m;
         m.config_option = "saves/my.cfg";
         return m.file("/home/ann/work/tq.cfg");
       }(),
       "/home/ann/work/saves/my.cfg", false, "/home/ann/work/saves"},
      {"-config with an absolute path; its folder is not made",
       [] {
         // A -config folder is never marked for making, even one that does not exist.
         Machine m;
         m.config_option = "/nonexistent/dir/tq.cfg";
         return m;
       }(),
       "/nonexistent/dir/tq.cfg", false, "/nonexistent/dir"},
      {"XDG_CONFIG_HOME", Machine().set("XDG_CONFIG_HOME", "/cfg"), "/cfg/tq/tq.cfg", true,
       "/home/ann/.local/share/tq/screenshots"},
      {"an empty XDG_CONFIG_HOME is passed over", Machine().set("XDG_CONFIG_HOME", ""),
       "/home/ann/.config/tq/tq.cfg", true, "/home/ann/.local/share/tq/screenshots"},
      {"a relative XDG_CONFIG_HOME is passed over", Machine().set("XDG_CONFIG_HOME", "cfg"),
       "/home/ann/.config/tq/tq.cfg", true, "/home/ann/.local/share/tq/screenshots"},
      {"XDG_DATA_HOME moves the screenshots' fallback", Machine().set("XDG_DATA_HOME", "/xdg/data"),
       "/home/ann/.config/tq/tq.cfg", true, "/xdg/data/tq/screenshots"},
      {"the desktop's pictures folder from user-dirs.dirs",
       Machine().text(user_dirs, "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"),
       "/home/ann/.config/tq/tq.cfg", true, "/home/ann/Pictures/tq"},
      {"user-dirs.dirs is read from XDG_CONFIG_HOME",
       Machine()
           .set("XDG_CONFIG_HOME", "/cfg")
           .text("/cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"/cfg-pics\"\n")
           .text(user_dirs, "XDG_PICTURES_DIR=\"/home-pics\"\n"),
       "/cfg/tq/tq.cfg", true, "/cfg-pics/tq"},
      {"the variable XDG_PICTURES_DIR overrides the file",
       Machine()
           .set("XDG_PICTURES_DIR", "/env-pics/")
           .text(user_dirs, "XDG_PICTURES_DIR=\"/file-pics\"\n"),
       "/home/ann/.config/tq/tq.cfg", true, "/env-pics/tq"},
      {"a relative XDG_PICTURES_DIR is passed over for the file",
       Machine()
           .set("XDG_PICTURES_DIR", "Pictures")
           .text(user_dirs, "XDG_PICTURES_DIR=\"/file-pics\"\n"),
       "/home/ann/.config/tq/tq.cfg", true, "/file-pics/tq"},
      {"pictures set to the home itself means none: the fallback",
       Machine().text(user_dirs, "XDG_PICTURES_DIR=\"$HOME/\"\n"), "/home/ann/.config/tq/tq.cfg",
       true, "/home/ann/.local/share/tq/screenshots"},
      {"HOME unset: the account's home",
       [] {
         // With HOME unset the account's home serves both for .config and for $HOME in
         // user-dirs.dirs, which is read from /var/lib/ann/.config, giving
         // /var/lib/ann/Pictures/tq.
         Machine m;
         m.account_home = "/var/lib/ann";
         return m.set("HOME", nullptr)
             .text("/var/lib/ann/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
       }(),
       "/var/lib/ann/.config/tq/tq.cfg", true, "/var/lib/ann/Pictures/tq"},
      {"no home at all: the working folder",
       [] {
         // With no home from either source, settings and screenshots fall back to the working
         // folder, and no folder is made.
         Machine m;
         m.account_home = "";
         return m.set("HOME", nullptr);
       }(),
       "/home/ann/work/tq.cfg", false, "/home/ann/work"},
      {"no home but XDG_CONFIG_HOME: the screenshots beside the settings",
       [] {
         // An absolute XDG_CONFIG_HOME still gives /cfg/tq/tq.cfg, and the screenshots go to the
         // settings' own folder /cfg/tq rather than to a data folder.
         Machine m;
         m.account_home = "";
         return m.set("HOME", nullptr).set("XDG_CONFIG_HOME", "/cfg");
       }(),
       "/cfg/tq/tq.cfg", true, "/cfg/tq"},
  };
  for (const auto& c : cases) {
    const GamePaths p = c.machine.decide();
    EXPECT_EQ(p.settings, c.settings) << c.what;
    EXPECT_EQ(p.make_settings_folder, c.make_folder) << c.what;
    EXPECT_EQ(p.shots, c.shots) << c.what;
  }
}

// paths_pictures_from_user_dirs takes the file's text and the home and returns "" when no usable
// line is found. Per the cases: the name must match exactly and the value be double-quoted; blanks
// around the name and the equals sign and a trailing \r are allowed; a backslash keeps the next
// character; $HOME counts only when a slash or the closing quote follows it, and only when a home
// is given; a relative or empty result counts as none; the last usable line wins.
TEST(GamePaths, UserDirsFileAsTheDesktopWritesIt) {
  const struct {
    const char* what;
    std::string text;
    std::string home;
    std::string pictures;
  } cases[] = {
      {"the usual line", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ann",
       "/home/ann/Pictures"},
      {"among comments and the other folders",
       "# This file is written by xdg-user-dirs-update\n"
       "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
       "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
       "/home/ann", "/home/ann/Bilder"},
      {"an absolute folder", "XDG_PICTURES_DIR=\"/srv/pics\"", "/home/ann", "/srv/pics"},
      {"blanks around the name and the equals sign", "  XDG_PICTURES_DIR \t= \"/p\"\r\n",
       "/home/ann", "/p"},
      {"a backslash keeps the next character", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n",
       "/home/ann", "/home/ann/My \"Pics\""},
      {"the last setting counts", "XDG_PICTURES_DIR=\"/one\"\nXDG_PICTURES_DIR=\"/two\"\n",
       "/home/ann", "/two"},
      {"a usable line after a broken one", "XDG_PICTURES_DIR=\"/one\nXDG_PICTURES_DIR=\"/two\"\n",
       "/home/ann", "/two"},
      {"a relative folder", "XDG_PICTURES_DIR=\"Pictures\"\n", "/home/ann", ""},
      {"without quotes", "XDG_PICTURES_DIR=$HOME/Pictures\n", "/home/ann", ""},
      {"an unclosed quote", "XDG_PICTURES_DIR=\"$HOME/Pictures\n", "/home/ann", ""},
      {"commented out", "# XDG_PICTURES_DIR=\"/p\"\n", "/home/ann", ""},
      {"another name that begins the same", "XDG_PICTURES_DIRS=\"/p\"\n", "/home/ann", ""},
      {"a variable that is not $HOME", "XDG_PICTURES_DIR=\"$HOMEDIR/p\"\n", "/home/ann", ""},
      {"$HOME with no home to put in", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "", ""},
      {"an empty value", "XDG_PICTURES_DIR=\"\"\n", "/home/ann", ""},
      {"the home itself", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann", "/home/ann"},
      {"an empty file", "", "/home/ann", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(paths_pictures_from_user_dirs(c.text, c.home), c.pictures) << c.what;
}

// Under Windows' rules only two places are tried, the program's folder before the working folder,
// stopping at the first found; -data, relative or absolute, is again the one place tried.
TEST(GamePaths, WindowsTakesTheArchiveBesideTheProgramThenInTheWorkingFolder) {
  static const std::string beside = "/Games/tq/tq.rhf", work = "/Users/ann/Documents/tq.rhf";
  const struct {
    const char* what;
    Machine machine;
    std::string archive;
    std::vector<std::string> tried;
  } cases[] = {
      {"nowhere: both places tried", windows_machine(), "", {beside, work}},
      {"beside the program, before the working folder",
       windows_machine().file(beside).file(work),
       beside,
       {beside}},
      {"only in the working folder", windows_machine().file(work), work, {beside, work}},
      {"the program's folder unknown: the working folder alone",
       [] {
         // Without the program's folder, the working folder is the only place tried.
         Machine m = windows_machine();
         m.exe_dir = "";
         return m.file(work);
       }(),
       work,
       {work}},
      {"started in the program's own folder: looked at once",
       [] {
         Machine m = windows_machine();
         // Both folders are /Games/tq, so the one path is looked at once.
         m.work_dir = "/Games/tq";
         return m;
       }(),
       "",
       {beside}},
      {"-data names the one folder, relative to the working folder",
       [] {
         Machine m = windows_machine();
         m.data_option = "levels";
         // The archive beside the program is not found: -data levels limits the search to
         // /Users/ann/Documents/levels.
         return m.file(beside);
       }(),
       "",
       {"/Users/ann/Documents/levels/tq.rhf"}},
      {"-data with an absolute folder",
       [] {
         Machine m = windows_machine();
         m.data_option = "/Data/tq/";
         return m.file("/Data/tq/tq.rhf");
       }(),
       "/Data/tq/tq.rhf",
       {"/Data/tq/tq.rhf"}},
  };
  for (const auto& c : cases) {
    const GamePaths p = c.machine.decide();
    EXPECT_EQ(slashes(p.archive), c.archive) << c.what;
    EXPECT_EQ(joined(p.tried), joined(c.tried)) << c.what;
  }
}

TEST(GamePaths, WindowsSettingsAndScreenshots) {
  const std::string work_cfg = "/Users/ann/Documents/tq.cfg", beside_cfg = "/Games/tq/tq.cfg";
  const std::string roaming_cfg = "/Users/ann/AppData/Roaming/tq/tq.cfg";
  const struct {
    const char* what;
    Machine machine;
    std::string settings;
    bool make_folder;
    std::string shots;
  } cases[] = {
      {"a fresh player: the roaming application data, the Pictures folder", windows_machine(),
       roaming_cfg, true, "/Users/ann/Pictures/tq"},
      {"-config, relative to the working folder, before any tq.cfg",
       [] {
         Machine m = windows_machine();
         m.config_option = "saves/my.cfg";
         return m.file("/Users/ann/Documents/tq.cfg").file("/Games/tq/tq.cfg");
       }(),
       "/Users/ann/Documents/saves/my.cfg", false, "/Users/ann/Documents/saves"},
      {"a tq.cfg in the working folder, before one beside the program",
       windows_machine().file(work_cfg).file(beside_cfg), work_cfg, false, "/Users/ann/Documents"},
      {"a tq.cfg beside the program that can be written: portable there",
       windows_machine().file(beside_cfg), beside_cfg, false, "/Games/tq"},
      {"a tq.cfg beside the program that cannot be written (Program Files): passed over",
       [] {
         // read_only makes this one path unwritable, so the tq.cfg beside the program is passed
         // over for the roaming default.
         Machine m = windows_machine().file("/Games/tq/tq.cfg");
         m.read_only.insert("/Games/tq/tq.cfg");
         return m;
       }(),
       roaming_cfg, true, "/Users/ann/Pictures/tq"},
      {"the program's folder unknown: its tq.cfg is never looked for",
       [] {
         Machine m = windows_machine().file("/Games/tq/tq.cfg");
         // With exe_dir empty the existing /Games/tq/tq.cfg is never reached.
         m.exe_dir = "";
         return m;
       }(),
       roaming_cfg, true, "/Users/ann/Pictures/tq"},
      {"no Pictures folder known: the screenshots beside the settings",
       [] {
         Machine m = windows_machine();
         // No pictures folder: the screenshots go to /Users/ann/AppData/Roaming/tq, the settings'
         // folder.
         m.pictures = "";
         return m;
       }(),
       roaming_cfg, true, "/Users/ann/AppData/Roaming/tq"},
      {"no application data folder known: the working folder",
       [] {
         Machine m = windows_machine();
         // No app_data: settings and screenshots fall back to the working folder, with no folder
         // made.
         m.app_data = "";
         return m;
       }(),
       work_cfg, false, "/Users/ann/Documents"},
  };
  for (const auto& c : cases) {
    const GamePaths p = c.machine.decide();
    EXPECT_EQ(slashes(p.settings), c.settings) << c.what;
    EXPECT_EQ(p.make_settings_folder, c.make_folder) << c.what;
    EXPECT_EQ(slashes(p.shots), c.shots) << c.what;
  }
}

// Each of the three lines is a label and a path; the archive line changes form when archive is
// empty.
TEST(GamePaths, TheReportHasOneLineEach) {
  GamePaths found;
  found.archive = "/usr/share/games/tq/tq.rhf";
  found.tried = {"/home/ann/work/tq.rhf", "/usr/share/games/tq/tq.rhf"};
  found.settings = "/home/ann/.config/tq/tq.cfg";
  found.shots = "/home/ann/Pictures/tq";
  EXPECT_EQ(paths_report(found),
            "archive: /usr/share/games/tq/tq.rhf\n"
            "settings: /home/ann/.config/tq/tq.cfg\n"
            "screenshots: /home/ann/Pictures/tq\n");
  // A copy with archive cleared gives "not found" and the tried places joined by "; ", while the
  // other two lines stay as they were.
  GamePaths missing = found;
  missing.archive = "";
  EXPECT_EQ(paths_report(missing),
            "archive: not found; tried: /home/ann/work/tq.rhf; /usr/share/games/tq/tq.rhf\n"
            "settings: /home/ann/.config/tq/tq.cfg\n"
            "screenshots: /home/ann/Pictures/tq\n");
}

}  // namespace
