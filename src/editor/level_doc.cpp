// The level script as a document: the file cut at its scenes where the level reader says
// its keywords stood, and put together again from the pieces that did not change and the
// tidy text of those that did.
#include "editor/level_doc.h"

#include <algorithm>
#include <string>
#include <vector>

#include "world/level.h"

namespace {

// Reads TEXT through the level reader with the keywords' places kept. The reader's
// unknown plane type is then noted instead of waiting for a key.
uint8_t read_marked(const std::string& name, const std::string& text, LevelTextMarks* marks) {
  LevelTextMarks* const before = level_text_marks;
  level_text_marks = marks;
  const uint8_t result = level_parse_text_memory(name.c_str(), text);
  level_text_marks = before;
  return result;
}

// Where the text's lines begin and end: a line ends with its line feed, or the text's end.
size_t line_start(const std::string& text, size_t at) {
  if (at == 0) return 0;
  const size_t feed = text.rfind('\n', at - 1);
  return feed == std::string::npos ? 0 : feed + 1;
}

size_t line_end(const std::string& text, size_t at) {
  const size_t feed = text.find('\n', at);
  return feed == std::string::npos ? text.size() : feed + 1;
}

// Where a scene's text begins, for the `scene` keyword MARK with the keyword before it
// (nullptr: none): at the start of its line, or just past the other keyword's words when
// both share the line. Sets *shared in that case.
size_t scene_start(const std::string& text, const LevelTextMark& mark, const LevelTextMark* before,
                   bool* shared) {
  if (before && before->line == mark.line) {
    *shared = true;
    return mark.at;
  }
  return line_start(text, mark.at);
}

// Appends PIECE, first ending the last line of OUT when it has no line feed (a scene that
// ended the file without one), so the piece's first keyword does not join that line.
void append(std::string* out, const std::string& piece) {
  if (piece.empty()) return;
  if (!out->empty() && out->back() != '\n') *out += '\n';
  *out += piece;
}

// Every entry is its original in the original order, unchanged.
bool as_read(const LevelDoc& doc) {
  if (doc.scenes.size() != doc.originals.size()) return false;
  for (size_t i = 0; i < doc.scenes.size(); i++) {
    const DocEntry& e = doc.scenes[i];
    if (e.original != static_cast<int>(i) || !(e.scene == doc.originals[i].scene)) return false;
  }
  return true;
}

}  // namespace

void doc_read_text(const std::string& name, const std::string& text, LevelDoc* doc) {
  doc->head.clear();
  doc->tail.clear();
  doc->originals.clear();
  doc->scenes.clear();
  doc->whole = false;
  doc->problems.clear();

  level_reset();
  LevelTextMarks marks;
  const bool failed = read_marked(name, text, &marks) == parse_failed;
  for (const std::string& note : marks.notes) doc->problems.push_back(name + ", " + note);
  if (failed && marks.failed.line == 0) {
    // Stopped before any line (memory short): all of it is kept as it is.
    doc->problems.push_back(name + " could not be read");
    doc->tail = text;
    level_reset();
    return;
  }
  if (failed) doc->problems.push_back(marks.failure);

  const std::vector<LevelTextMark>& k = marks.keywords;
  std::vector<size_t> firsts;  // the index in k of every scene's `scene`
  for (size_t i = 0; i < k.size(); i++)
    if (k[i].code == code_scene) firsts.push_back(i);
  std::vector<size_t> starts;  // where each scene's text begins
  for (size_t i : firsts)
    starts.push_back(scene_start(text, k[i], i ? &k[i - 1] : nullptr, &doc->whole));

  // A file the reader refused: the scene it stopped in is not complete. From that
  // scene's start on, the text is the tail's.
  size_t complete = firsts.size();
  size_t stop = text.size();
  if (failed) {
    if (marks.failed.code == code_scene) {
      stop = scene_start(text, marks.failed, k.empty() ? nullptr : &k.back(), &doc->whole);
    } else if (complete > 0) {
      complete--;
      stop = starts[complete];
    } else {
      stop = line_start(text, marks.failed.at);  // before any scene
    }
  }

  size_t end = complete > 0 ? starts[0] : stop;
  doc->head = text.substr(0, end);
  for (size_t s = 0; s < complete; s++) {
    const size_t last = (s + 1 < firsts.size() ? firsts[s + 1] : k.size()) - 1;
    const size_t next = s + 1 < complete ? starts[s + 1] : stop;
    const size_t body_end = std::min(line_end(text, k[last].at), next);
    DocOriginal o;
    o.scene = doc_scene_from(level.scene_table[s]);
    o.lead = text.substr(end, starts[s] - end);
    o.body = text.substr(starts[s], body_end - starts[s]);
    end = body_end;
    doc->originals.push_back(std::move(o));
    doc->scenes.push_back({doc->originals.back().scene, static_cast<int>(s)});
  }
  doc->tail = text.substr(end);
  level_reset();
}

std::string doc_text(const LevelDoc& doc) {
  std::string out = doc.head;
  if (as_read(doc)) {
    for (const DocOriginal& o : doc.originals) out += o.lead + o.body;
    return out + doc.tail;
  }
  if (doc.whole) {
    // Scenes that share lines cannot be taken apart: all of them tidy.
    for (size_t i = 0; i < doc.scenes.size(); i++)
      append(&out, (i ? "\n" : "") + doc_scene_text(doc.scenes[i].scene));
  } else {
    for (const DocEntry& e : doc.scenes) {
      const bool known = e.original >= 0 && static_cast<size_t>(e.original) < doc.originals.size();
      if (!known) {
        // A new scene, after a blank line unless it starts the file.
        append(&out, (out.empty() ? "" : "\n") + doc_scene_text(e.scene));
        continue;
      }
      const DocOriginal& o = doc.originals[e.original];
      append(&out, o.lead + (e.scene == o.scene ? o.body : doc_scene_text(e.scene)));
    }
  }
  append(&out, doc.tail);
  return out;
}

bool doc_to_level(const LevelDoc& doc) {
  std::string text;
  for (const DocEntry& e : doc.scenes) text += doc_scene_text(e.scene);
  level_reset();
  LevelTextMarks marks;
  const bool read = read_marked(doc.path, text, &marks) != parse_failed;
  const bool help = help_scene_append() != nullptr;
  return read && marks.notes.empty() && help;
}
