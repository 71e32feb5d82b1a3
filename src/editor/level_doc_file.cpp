// The document and its file: opening, watching for changes made by others, and saving
// only a text the level reader reads back as the scenes shown.
#include <cerrno>
#include <cstring>
#include <string>

#include "editor/level_doc.h"
#include "platform/files/file_read.h"
#include "platform/files/file_write.h"
#include "world/level.h"

namespace {

// What the tidy text of S reads back as: the start's fields mean nothing without a start
// plane, and none is written.
DocScene as_written(DocScene s) {
  if (s.start_plane < 0) {
    const DocScene defaults;
    s.start_plane = defaults.start_plane;
    s.start_column = defaults.start_column;
    s.start_row = defaults.start_row;
    s.start_direction = defaults.start_direction;
  }
  return s;
}

}  // namespace

bool doc_open(const std::string& path, LevelDoc* doc, std::string* error) {
  level_reset();
  std::string bytes;
  const int e = file_read_regular(path, &bytes);
  if (e == ENOENT) {
    *doc = LevelDoc{};
    doc->path = path;
    doc->scenes.push_back(DocEntry{});
    return true;
  }
  if (e != 0) {
    *error = path + " could not be read: " + std::strerror(e);
    return false;
  }
  LevelDoc read;
  read.path = path;
  doc_read_text(path, bytes, &read);
  read.disk = std::move(bytes);
  read.exists = true;
  *doc = std::move(read);
  return true;
}

bool doc_changed_on_disk(const LevelDoc& doc) {
  std::string bytes;
  const int e = file_read_regular(doc.path, &bytes);
  if (e == ENOENT) return doc.exists;
  if (e != 0) return true;  // it was readable when it was read
  return !doc.exists || bytes != doc.disk;
}

bool doc_save(LevelDoc* doc, std::string* error) {
  const std::string text = doc_text(*doc);
  // A fault of the writer never reaches the disk.
  LevelDoc back;
  doc_read_text(doc->path, text, &back);
  bool same = back.scenes.size() == doc->scenes.size();
  for (size_t i = 0; same && i < back.scenes.size(); i++)
    same = back.scenes[i].scene == as_written(doc->scenes[i].scene);
  if (!same) {
    *error = "the text made for " + doc->path +
             " does not read back as the scenes shown; nothing was written";
    return false;
  }
  if (!file_write_atomic(doc->path, text.data(), text.size())) {
    const int e = errno;
    *error = doc->path + " could not be written: " + std::strerror(e);
    return false;
  }
  doc->disk = text;
  doc->exists = true;
  return true;
}
