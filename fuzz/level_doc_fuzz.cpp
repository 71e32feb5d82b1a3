// Any bytes as a level script opened in the editor: cutting it at its scenes must never
// crash or wait for a key, the document as read must give back the input byte for byte,
// every scene's tidy text must read back through the level reader as that scene, and a
// script the reader took whole must read back as the scenes shown after they are put in
// another order, one of them is rewritten and a new one is added.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/level_doc.h"
#include "level_fuzz_common.h"

namespace {

constexpr const char* target = "level_doc_fuzz";

[[noreturn]] void fail_text(const char* what, const std::string& got, const std::string& want) {
  fprintf(stderr, "%s: %s\n--- got (%zu bytes):\n%s\n--- expected (%zu bytes):\n%s\n", target, what,
          got.size(), got.c_str(), want.size(), want.c_str());
  abort();
}

// The scenes TEXT reads as, through the document.
std::vector<DocScene> scenes_read(const std::string& text, LevelDoc* doc) {
  doc_read_text("fuzz", text, doc);
  std::vector<DocScene> scenes;
  for (const DocEntry& e : doc->scenes) scenes.push_back(e.scene);
  return scenes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = false;
  if (!started) {
    level_fuzz::start();
    started = true;
  }
  level_fuzz::before_parse();
  const std::string text(reinterpret_cast<const char*>(data), size);

  LevelDoc doc;
  doc_read_text("fuzz", text, &doc);
  if (headless.script_next != 0)
    level_fuzz::fail(target, "a key was awaited", headless.script_next);
  if (level.scene_count != 0) level_fuzz::fail(target, "the level table is not reset");
  if (doc.scenes.size() != doc.originals.size())
    level_fuzz::fail(target, "entries and originals", doc.scenes.size(), doc.originals.size());
  const std::string again = doc_text(doc);
  if (again != text) fail_text("the document as read is not the input", again, text);

  for (size_t i = 0; i < doc.scenes.size(); i++) {
    const DocScene& s = doc.scenes[i].scene;
    LevelDoc back;
    const std::vector<DocScene> scenes = scenes_read(doc_scene_text(s), &back);
    if (!back.problems.empty() || scenes.size() != 1 || !(scenes[0] == s))
      fail_text("a scene's tidy text reads back otherwise",
                doc_scene_text(scenes.empty() ? DocScene{} : scenes[0]), doc_scene_text(s));
  }

  if (!doc_to_level(doc)) level_fuzz::fail(target, "the document's own scenes are refused");
  if (level.scene_count != static_cast<int>(doc.scenes.size()) + 1)
    level_fuzz::fail(target, "scenes in the level table", level.scene_count, doc.scenes.size());
  level_reset();

  // Whether the reader took the whole input: then no text of it is left out of the scenes
  // but comments, and any order of them reads back.
  LevelTextMarks marks;
  level_text_marks = &marks;
  const bool refused = level_parse_text_memory("fuzz", text) == parse_failed;
  level_text_marks = nullptr;
  level_reset();
  if (refused || doc.scenes.empty()) return 0;
  // Reversed: a scene that ended the input without a line feed comes first. The scene that
  // was first is rewritten, and a new one goes in the middle.
  LevelDoc changed = doc;
  changed.scenes.assign(doc.scenes.rbegin(), doc.scenes.rend());
  changed.scenes.back().scene.time ^= 1;
  if (changed.scenes.size() < static_cast<size_t>(max_script_scenes)) {
    DocEntry fresh;
    fresh.scene.name = "NEW";
    changed.scenes.insert(changed.scenes.begin() + changed.scenes.size() / 2, fresh);
  }
  std::vector<DocScene> expected;
  for (const DocEntry& e : changed.scenes) expected.push_back(e.scene);
  LevelDoc back;
  const std::string out = doc_text(changed);
  if (scenes_read(out, &back) != expected)
    fail_text("the scenes put in another order read back otherwise", out, text);
  if (headless.script_next != 0)
    level_fuzz::fail(target, "a key was awaited", headless.script_next);
  return 0;
}
