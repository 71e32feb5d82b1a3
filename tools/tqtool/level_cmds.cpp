// tqtool level-compile and level-check: the level author's side of the level script. Both
// read the text form with the game's own parser, so they take exactly what the game takes.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../level/level_tools.h"
#include "archive/rhf.h"
#include "platform/files/file_write.h"
#include "platform/files/png/png_write.h"
#include "platform/files/system_folders.h"
#include "platform/host.h"
#include "shell/log.h"
#include "tool.h"
#include "video/display.h"
#include "video/objects.h"
#include "video/sys_font.h"
#include "world/level.h"
#include "world/panel.h"
#include "world/play.h"
#include "world/scene_draw.h"
#include "world/world.h"

namespace {

// Parses a text script into the level state; false (with the reason on stderr) when the
// game would refuse it. The parser's own log lines go to standard output as the game's
// log echoes them.
bool load_text(const char* path) {
  // The parser waits for a key after some of its messages: a headless host answers each
  // wait at once, so the tool never stops to ask.
  HostOptions host;
  host.mode = HostMode::Headless;
  for (int i = 0; i < 1000; i++) host.script_text += "key Enter\n";
  host_init(host);
  level_reset();
  log_init(sys_font);
  if (level_parse_text(path) == parse_failed) {
    tool_fail("%s: the game refuses this script (\"! syntax error in external file\")", path);
    return false;
  }
  return true;
}

}  // namespace

int level_compile_cmd(int argc, char** argv) {
  if (argc != 3) return tool_usage(argv[0]);
  if (!load_text(argv[1])) return 1;
  std::vector<uint8_t> data = level_compile();
  if (!file_write_atomic(argv[2], data.data(), data.size()))
    return tool_fail("%s: cannot write: %s", argv[2], strerror(errno));
  return 0;
}

int level_check_cmd(int argc, char** argv) {
  if (argc != 2) return tool_usage(argv[0]);
  if (!load_text(argv[1])) return 1;
  std::vector<LevelProblem> problems;
  for (int i = 0; i < level.scene_count; i++)
    level_check_scene(level.scene_table[i], i + 1, &problems);
  int errors = 0;
  for (const LevelProblem& p : problems) {
    const Scene& s = level.scene_table[p.scene - 1];
    printf("%s: scene %d \"%s\": %s: %s\n", argv[1], p.scene, s.name, p.error ? "error" : "warning",
           p.text.c_str());
    errors += p.error;
  }
  printf("%s: %d scene(s), %d error(s), %zu warning(s)\n", argv[1], level.scene_count, errors,
         problems.size() - errors);
  return errors ? 1 : 0;
}

namespace {

// The game's data the preview draws with: the archive given, or the tq.rhf beside tqtool.
std::string default_archive() {
  const std::string folder = system_folders().exe_dir;
  return folder.empty() ? "tq.rhf" : (std::filesystem::path(folder) / "tq.rhf").string();
}

}  // namespace

int level_preview_cmd(int argc, char** argv) {
  if (argc != 4 && argc != 5) return tool_usage(argv[0]);
  const char* script = argv[1];
  char* end = nullptr;
  long number = strtol(argv[2], &end, 10);
  if (!*argv[2] || *end || number < 1) return tool_usage(argv[0]);
  const char* out = argv[3];
  std::string archive = argc == 5 ? argv[4] : default_archive();

  if (!rhf_open(archive.c_str()) || rhf_load() != 0) {
    rhf_close();
    return tool_fail("%s: not an archive the game can open", archive.c_str());
  }
  rhf_close();
  if (!obj_patch()) return tool_fail("%s: the game's pictures are not all there", archive.c_str());
  if (!load_text(script)) return 1;
  if (number > level.scene_count)
    return tool_fail("%s: no scene %ld; the script holds %d", script, number, level.scene_count);

  if (!v_find_palette()) return tool_fail("%s: no palette", archive.c_str());
  if (!v_init() || !v_alloc_buffers()) return tool_fail("the display cannot start");
  level.current_scene = &level.scene_table[number - 1];
  if (!world_build(level.current_scene)) return tool_fail("the world cannot be built");
  scene_panel_frame = panel_frame;
  game = GameState{};
  game.lives = start_lives;
  scene_show_start();
  training_mark();

  uint8_t rgb[256 * 3];
  for (int i = 0; i < 256 * 3; i++) rgb[i] = static_cast<uint8_t>(video.v_palette[i] << 2);
  if (!png_write_indexed(out, 640, static_cast<int>(video.v_height), video.v_surface,
                         static_cast<int>(video.v_pitch), rgb, 256))
    return tool_fail("%s: cannot write the picture", out);
  return 0;
}
