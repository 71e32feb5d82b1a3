// A small archive of the tests' own modules and effects, written to a temporary file and
// loaded as the game loads tq.rhf.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive_writer.h"
#include "archive/rhf.h"

namespace sound_test {

inline bool load_archive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
  std::vector<std::pair<std::string, std::string>> contents;
  for (const auto& [name, bytes] : files) contents.push_back({name, {bytes.begin(), bytes.end()}});
  const archive_test::Bytes image =
      archive_test::build_archive(archive_test::back_to_back(contents));
  const std::string path =
      testing::TempDir() + "tq_sound_test_" + std::to_string(getpid()) + ".rhf";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = fwrite(image.data(), 1, image.size(), f) == image.size();
  fclose(f);
  const bool ok = written && rhf_open(path.c_str()) != 0 && rhf_load() == 0;
  rhf_close();
  std::remove(path.c_str());
  return ok;
}

}  // namespace sound_test
