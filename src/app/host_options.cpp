/*
 * Splits the command line into host options, which fill LaunchOptions, and everything else, which
 * is joined back into game_line for the game's own reader. Options are matched one by one, and a
 * later one overrides an earlier one. A value option takes the next argument whatever it is. After
 * the loop, pairs of options that cannot go together are refused, and a script forces headless
 * mode.
 */
#include "app/host_options.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/game_options.h"

namespace {

// 64 bits whatever `long` is (32 on Windows), so ten digits above 4294967295 are refused
// rather than clamped to it.
bool parse_number(const std::string& s, uint64_t max, uint64_t* value) {
  // At most ten digits, so strtoull cannot overflow 64 bits. Digits only, so no sign, space or
  // prefix that strtoull would otherwise accept gets through.
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  *value = std::strtoull(s.c_str(), nullptr, 10);
  // Callers check their own lower bounds separately.
  return *value <= max;
}

}  // namespace

const char* options_usage() {
  return "usage: tq [options]\n"
         "\n"
         "game options:\n"
         "  -file NAME     play the level script NAME (text form) instead of the built-in one\n"
         "  -nosound       no sound at all\n"
         "\n"
         "host options:\n"
         "  -window        play in a window\n"
         "  -fullscreen    play full screen (Alt+Enter toggles)\n"
         "  -scale N       draw every pixel N times N\n"
         "  -audio-buffer N  samples the sound device takes at a time (64 to 1024, a power\n"
         "                 of two; default 512): smaller is quicker, larger is safer\n"
         "  -audio-stats   at the end, write what the sound device did to standard error\n"
         "  -headless      no window and no sound device; a virtual clock\n"
         "  -script FILE   headless: take the input from FILE\n"
         "  -seed N        fix the random seed\n"
         "  -wav FILE      headless: write what the sound device plays to FILE\n"
         "  -warp N        start a game at scene N (1 = the first) at once, without the intro\n"
         "                 and the menu; with -file, to try a level script's scenes\n"
         "  -keylog        write every key, character and window event to standard error\n"
         "  -record FILE   record the run into the demo FILE, written when the run ends\n"
         "  -playdemo FILE show the demo FILE (headless: as fast as it goes); the settings\n"
         "                 and the hall of fame stay untouched\n"
         "  -data DIR      take the game's data (tq.rhf) from DIR and nowhere else\n"
         "  -config FILE   keep the settings and the hall of fame in FILE\n"
         "  -edit FILE     open the level script FILE (text form) in the level editor; a\n"
         "                 file that does not exist starts as one new scene\n"
         "  --paths        say where the data, the settings and the screenshots are, and end\n"
         "  --help         this text\n"
         "  --version      the game's name and version\n";
}

// Stops at the first bad option with one message; out may already be partly filled by then.
bool options_parse(int argc, const char* const* argv, LaunchOptions* out, std::string* error) {
  std::vector<std::string> rest;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    // Consumes the next argument by advancing i, so the loop never reads it again as an option. An
    // empty value is accepted here and refused by callers that need one.
    auto value = [&](std::string* v) {
      if (i + 1 >= argc) {
        *error = a + " needs a value";
        return false;
      }
      *v = argv[++i];
      return true;
    };
    std::string v;
    uint64_t n = 0;
    if (a == "--help" || a == "-h") {
      out->show_help = true;
    } else if (a == "--version") {
      out->show_version = true;
    } else if (a == "--paths") {
      out->show_paths = true;
    } else if (a == "-headless") {
      out->host.mode = HostMode::Headless;
    } else if (a == "-keylog") {
      out->key_log = true;
    } else if (a == "-window") {
      out->host.window_mode = WindowMode::Window;
    } else if (a == "-fullscreen") {
      out->host.window_mode = WindowMode::Fullscreen;
    } else if (a == "-script") {
      if (!value(&out->host.script_path)) return false;
    } else if (a == "-wav") {
      if (!value(&out->host.wav_path)) return false;
    } else if (a == "-data" || a == "-config" || a == "-record" || a == "-playdemo" ||
               a == "-edit") {
      if (!value(&v)) return false;
      if (v.empty()) {
        *error = a == "-data" ? "-data takes a folder" : a + " takes a file name";
        return false;
      }
      (a == "-data"     ? out->data_dir
       : a == "-config" ? out->config_file
       : a == "-record" ? out->record_file
       : a == "-edit"   ? out->edit_file
                        : out->play_demo) = v;
    } else if (a == "-seed") {
      if (!value(&v)) return false;
      if (!parse_number(v, 0xFFFFFFFFu, &n)) {
        *error = "-seed takes a number from 0 to 4294967295";
        return false;
      }
      out->seed_fixed = true;
      out->seed = static_cast<uint32_t>(n);
    } else if (a == "-audio-buffer") {
      if (!value(&v)) return false;
      // n & (n - 1) clears the lowest set bit, so it is zero only for powers of two: 512 & 511 =
      // 0, but 384 & 383 = 256.
      if (!parse_number(v, 1024, &n) || n < 64 || (n & (n - 1)) != 0) {
        *error = "-audio-buffer takes a power of two from 64 to 1024";
        return false;
      }
      out->host.audio_samples = static_cast<uint32_t>(n);
    } else if (a == "-audio-stats") {
      out->host.audio_stats = true;
    } else if (a == "-warp") {
      if (!value(&v)) return false;
      // 0 is refused, since other code treats warp_scene as a truth value where 0 means no warp.
      if (!parse_number(v, 63, &n) || n < 1) {
        *error = "-warp takes a scene number from 1 to 63";
        return false;
      }
      out->warp_scene = static_cast<uint32_t>(n);
    } else if (a == "-scale") {
      if (!value(&v)) return false;
      if (!parse_number(v, 16, &n) || n < 1) {
        *error = "-scale takes a number from 1 to 16";
        return false;
      }
      out->host.scale = static_cast<int>(n);
    } else {
      // Unknown words, including -file, -nosound and their values, pass on to the game in their
      // order.
      rest.push_back(a);
    }
  }
  if (!out->record_file.empty() && !out->play_demo.empty()) {
    *error = "-record and -playdemo cannot be given together";
    return false;
  }
  // The editor takes the mouse, which a demo does not hold, and plays only its own scenes.
  if (!out->edit_file.empty()) {
    const char* other = !out->record_file.empty() ? "-record"
                        : !out->play_demo.empty() ? "-playdemo"
                        : out->warp_scene         ? "-warp"
                                                  : nullptr;
    // -file is not a host option, so it is looked for among the game's words.
    for (const std::string& word : rest)
      if (word == "-file") other = "-file";
    if (other) {
      *error = std::string("-edit and ") + other + " cannot be given together";
      return false;
    }
  }
  // Scripted input needs the virtual clock.
  if (!out->host.script_path.empty()) out->host.mode = HostMode::Headless;
  // Quoted where needed, so a value such as a file name with spaces reaches cmdline_read as one
  // word.
  out->game_line = cmdline_join(rest);
  return true;
}
