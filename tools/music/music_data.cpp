// The music of tq.rhf: the instrument library TQ_NOISE.NRM and every song of the songs'
// folder (NAME.txt becomes NAME.NRM), compiled against that library.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "art.h"
#include "library.h"
#include "song.h"

namespace fs = std::filesystem;

bool art_music(DataSet& set) {
  set.add("TQ_NOISE.NRM", music_library_module());
  if (set.music_dir.empty()) return true;
  std::error_code ec;
  std::vector<fs::path> songs;
  for (const fs::directory_entry& e : fs::directory_iterator(set.music_dir, ec))
    if (e.path().extension() == ".txt") songs.push_back(e.path());
  if (ec) {
    set.error = set.music_dir + ": " + ec.message();
    return false;
  }
  std::sort(songs.begin(), songs.end());
  for (const fs::path& path : songs) {
    std::string name = path.stem().string() + ".NRM";
    if (name.size() > 31) {
      set.error = path.string() + ": the name " + name + " is longer than 31 characters";
      return false;
    }
    std::vector<uint8_t> module;
    if (!song_compile_file(path.string(), &module, &set.error)) return false;
    set.add(name, std::move(module));
  }
  return true;
}
