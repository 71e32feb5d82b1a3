// tqtool data: makes the game's whole archive. Every generator of the workshop adds its
// entries; they are written one file each into OUT.rhf.d (for anyone who wants to look at
// a single one) and then packed, together with any further files named, into OUT.rhf.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "../art/art.h"
#include "platform/files/file_write.h"
#include "tool.h"

int archive_pack(int argc, char** argv);

namespace fs = std::filesystem;

namespace {

struct Generator {
  const char* what;
  bool (*run)(DataSet& set);
};

const Generator generators[] = {
    {"palette", art_palette}, {"tiles", art_tiles}, {"key cube", art_keycube},
    {"logo", art_logo},       {"font", art_font},   {"effects", art_effects},
    {"music", art_music},
};

}  // namespace

int data_make(int argc, char** argv) {
  // `--music DIR` anywhere among the arguments names the songs' folder.
  DataSet set;
  std::vector<char*> args;
  for (int i = 0; i < argc; i++) {
    if (strcmp(argv[i], "--music") == 0) {
      if (i + 1 >= argc) return tool_usage(argv[0]);
      set.music_dir = argv[++i];
    } else {
      args.push_back(argv[i]);
    }
  }
  argc = static_cast<int>(args.size());
  argv = args.data();
  if (argc < 3) return tool_usage(argv[0]);
  std::string out_path = argv[1];
  set.title_font_path = argv[2];
  for (const Generator& g : generators) {
    if (!g.run(set)) {
      fprintf(stderr, "tqtool data: %s: %s\n", g.what, set.error.c_str());
      return 1;
    }
  }
  fs::path dir = out_path + ".d";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  if (ec) {
    fprintf(stderr, "tqtool data: %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  std::vector<std::string> paths;
  for (const DataEntry& e : set.entries) {
    fs::path path = dir / e.name;
    if (!file_write_atomic(path.string(), e.data.data(), e.data.size())) {
      fprintf(stderr, "tqtool data: %s: %s\n", path.string().c_str(), strerror(errno));
      return 1;
    }
    paths.push_back(path.string());
  }
  for (int i = 3; i < argc; i++) paths.push_back(argv[i]);
  std::vector<char*> pack_args;
  pack_args.push_back(const_cast<char*>("pack"));
  pack_args.push_back(out_path.data());
  for (std::string& p : paths) pack_args.push_back(p.data());
  return archive_pack(static_cast<int>(pack_args.size()), pack_args.data());
}
