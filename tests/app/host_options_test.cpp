// The host's options, taken off the command line before the game reads the rest: each one
// with its value, every bad value with its message, and what is left for the game.
#include "app/host_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// ok starts false, so only a true return from options_parse marks success; options and error hold
// whatever options_parse left in them.
struct Parsed {
  bool ok = false;
  LaunchOptions options;
  std::string error;
};

// Prepends "tq" so the options start at argv[1] as in a real main; the pointers come from the
// strings in args, which live until parse returns, and argc counts that first entry too, e.g. 3
// for {"-seed", "7"}.
Parsed parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"tq"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  Parsed p;
  // The refusal test expects p.error to hold the message whenever this returns false.
  p.ok = options_parse(static_cast<int>(argv.size()), argv.data(), &p.options, &p.error);
  return p;
}

TEST(HostOptions, EachOptionTakesItsValue) {
  // Each case pairs the words after the program name with a check over the whole LaunchOptions and
  // a label printed when the check fails.
  const struct {
    std::vector<std::string> args;
    std::function<bool(const LaunchOptions&)> holds;
    const char* what;
  } cases[] = {
      {{},
       [](const LaunchOptions& o) {
         // The defaults: a windowed host, automatic window mode, 512 audio samples, no fixed seed;
         // scale 0 and warp_scene 0 are values the options themselves refuse, so they can only
         // mean that neither was given.
         return o.host.mode == HostMode::Window && o.host.window_mode == WindowMode::Auto &&
                o.host.scale == 0 && o.host.audio_samples == 512 && !o.seed_fixed && !o.key_log &&
                o.warp_scene == 0 && !o.show_help && !o.show_version && o.game_line.empty() &&
                o.data_dir.empty() && o.config_file.empty() && !o.show_paths && !o.host.audio_stats;
       },
       "the defaults"},
      {{"-headless"},
       [](const LaunchOptions& o) { return o.host.mode == HostMode::Headless; },
       "-headless"},
      {{"-script", "s.txt"},
       [](const LaunchOptions& o) {
         // -script alone also switches the host to Headless.
         return o.host.script_path == "s.txt" && o.host.mode == HostMode::Headless;
       },
       "-script implies -headless"},
      {{"-wav", "out.wav"},
       [](const LaunchOptions& o) { return o.host.wav_path == "out.wav"; },
       "-wav"},
      {{"-audio-stats"}, [](const LaunchOptions& o) { return o.host.audio_stats; }, "-audio-stats"},
      {{"-window"},
       [](const LaunchOptions& o) { return o.host.window_mode == WindowMode::Window; },
       "-window"},
      {{"-window", "-fullscreen"},
       [](const LaunchOptions& o) { return o.host.window_mode == WindowMode::Fullscreen; },
       "the last of -window and -fullscreen"},
      {{"-scale", "1"}, [](const LaunchOptions& o) { return o.host.scale == 1; }, "-scale 1"},
      {{"-scale", "16"}, [](const LaunchOptions& o) { return o.host.scale == 16; }, "-scale 16"},
      {{"-audio-buffer", "64"},
       [](const LaunchOptions& o) { return o.host.audio_samples == 64; },
       "-audio-buffer 64"},
      {{"-audio-buffer", "1024"},
       [](const LaunchOptions& o) { return o.host.audio_samples == 1024; },
       "-audio-buffer 1024"},
      {{"-seed", "0"},
       [](const LaunchOptions& o) { return o.seed_fixed && o.seed == 0; },
       "-seed 0 fixes the seed"},
      {{"-seed", "4294967295"},
       [](const LaunchOptions& o) { return o.seed_fixed && o.seed == 4294967295u; },
       "-seed max"},
      {{"-warp", "1"}, [](const LaunchOptions& o) { return o.warp_scene == 1; }, "-warp 1"},
      {{"-warp", "63"}, [](const LaunchOptions& o) { return o.warp_scene == 63; }, "-warp 63"},
      {{"-keylog"}, [](const LaunchOptions& o) { return o.key_log; }, "-keylog"},
      {{"--help"}, [](const LaunchOptions& o) { return o.show_help; }, "--help"},
      {{"-h"}, [](const LaunchOptions& o) { return o.show_help; }, "-h"},
      {{"--version"}, [](const LaunchOptions& o) { return o.show_version; }, "--version"},
      {{"--paths"},
       [](const LaunchOptions& o) { return o.show_paths && o.game_line.empty(); },
       "--paths"},
      {{"-data", "/usr/share/games/tq", "-config", "my settings.cfg"},
       [](const LaunchOptions& o) {
         // Both values are taken whole, the space in the file name included, and neither is passed
         // on to the game nor turns on --paths.
         return o.data_dir == "/usr/share/games/tq" && o.config_file == "my settings.cfg" &&
                o.game_line.empty() && !o.show_paths;
       },
       "-data and -config, a name with a space"},
      {{"-data", "a", "-data", "b", "-config", "x.cfg", "-config", "y.cfg"},
       [](const LaunchOptions& o) { return o.data_dir == "b" && o.config_file == "y.cfg"; },
       "the last -data and -config count"},
      {{"-record", "run.tqd", "-warp", "2"},
       [](const LaunchOptions& o) {
         // -record may go with -warp, which the next test refuses for -edit.
         return o.record_file == "run.tqd" && o.play_demo.empty() && o.warp_scene == 2;
       },
       "-record"},
      {{"-headless", "-playdemo", "my run.tqd"},
       [](const LaunchOptions& o) {
         // -playdemo takes the whole word with its space and leaves record_file empty.
         return o.play_demo == "my run.tqd" && o.record_file.empty() && o.game_line.empty();
       },
       "-playdemo, a name with a space"},
      {{"-edit", "my level.txt"},
       [](const LaunchOptions& o) {
         // -edit leaves warp_scene at its default 0 and passes nothing to the game.
         return o.edit_file == "my level.txt" && o.game_line.empty() && o.warp_scene == 0;
       },
       "-edit, a name with a space"},
      {{"-config", "-nosound"},
       [](const LaunchOptions& o) { return o.config_file == "-nosound" && o.game_line.empty(); },
       "the word after -config is its file, whatever it looks like"},
      // What is not the host's goes to the game as one line, its words kept whole.
      {{"-file", "my levels.txt", "-nosound"},
       [](const LaunchOptions& o) { return o.game_line == "-file \"my levels.txt\" -nosound"; },
       "the game's words, a name with a space quoted"},
      {{"-nosound", "-headless", "-file", "a.txt", "-seed", "7"},
       [](const LaunchOptions& o) {
         // Host options are taken out wherever they stand: the game keeps -nosound -file a.txt in
         // that order, and the 7 after -seed goes to seed rather than to the game.
         return o.game_line == "-nosound -file a.txt" && o.host.mode == HostMode::Headless &&
                o.seed == 7;
       },
       "host options among the game's"},
      {{"-file", ""},
       [](const LaunchOptions& o) { return o.game_line == "-file \"\""; },
       "an empty word kept"},
      {{"-HEADLESS"},
       [](const LaunchOptions& o) {
         // Names match case-sensitively, so -HEADLESS leaves the mode at Window and reaches the
         // game unchanged.
         return o.host.mode == HostMode::Window && o.game_line == "-HEADLESS";
       },
       "names are case-sensitive: the game gets it"},
  };
  // Every case runs even after a failure; the label and p.error tell which one was refused and
  // why.
  for (const auto& c : cases) {
    Parsed p = parse(c.args);
    EXPECT_TRUE(p.ok) << c.what << ": " << p.error;
    EXPECT_TRUE(c.holds(p.options)) << c.what;
  }
}

// The messages must match word for word. The edges: -seed accepts 0 and 4294967295 but not
// 4294967296, a sign, a 0x prefix or an empty word; -audio-buffer accepts 64 and 1024 but not 500,
// which lies between them and is no power of two; -scale refuses +2 although 2 is in range; an
// option last on the line needs a value.
TEST(HostOptions, BadValuesAreRefusedWithTheirMessage) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"-script"}, "-script needs a value"},
      {{"-wav"}, "-wav needs a value"},
      {{"-seed"}, "-seed needs a value"},
      {{"-headless", "-scale"}, "-scale needs a value"},
      {{"-seed", "-1"}, "-seed takes a number from 0 to 4294967295"},
      {{"-seed", "4294967296"}, "-seed takes a number from 0 to 4294967295"},
      {{"-seed", "12345678901"}, "-seed takes a number from 0 to 4294967295"},
      {{"-seed", "0x10"}, "-seed takes a number from 0 to 4294967295"},
      {{"-seed", ""}, "-seed takes a number from 0 to 4294967295"},
      {{"-audio-buffer", "32"}, "-audio-buffer takes a power of two from 64 to 1024"},
      {{"-audio-buffer", "2048"}, "-audio-buffer takes a power of two from 64 to 1024"},
      {{"-audio-buffer", "500"}, "-audio-buffer takes a power of two from 64 to 1024"},
      {{"-warp", "0"}, "-warp takes a scene number from 1 to 63"},
      {{"-warp", "64"}, "-warp takes a scene number from 1 to 63"},
      {{"-warp", "two"}, "-warp takes a scene number from 1 to 63"},
      {{"-scale", "0"}, "-scale takes a number from 1 to 16"},
      {{"-scale", "17"}, "-scale takes a number from 1 to 16"},
      {{"-scale", "+2"}, "-scale takes a number from 1 to 16"},
      {{"-data"}, "-data needs a value"},
      {{"-config"}, "-config needs a value"},
      {{"-data", ""}, "-data takes a folder"},
      {{"-config", ""}, "-config takes a file name"},
      {{"-record"}, "-record needs a value"},
      {{"-record", ""}, "-record takes a file name"},
      {{"-playdemo", ""}, "-playdemo takes a file name"},
      {{"-record", "a.tqd", "-playdemo", "b.tqd"},
       "-record and -playdemo cannot be given together"},
      {{"-edit"}, "-edit needs a value"},
      {{"-edit", ""}, "-edit takes a file name"},
      // The editor plays only its own scenes, and a demo holds no mouse.
      {{"-edit", "a.txt", "-record", "r.tqd"}, "-edit and -record cannot be given together"},
      {{"-playdemo", "d.tqd", "-edit", "a.txt"}, "-edit and -playdemo cannot be given together"},
      {{"-edit", "a.txt", "-warp", "2"}, "-edit and -warp cannot be given together"},
      {{"-file", "b.txt", "-edit", "a.txt"}, "-edit and -file cannot be given together"},
  };
  // p.ok must be false and p.error the exact message, so a refusal for another reason fails the
  // case too.
  for (const auto& c : cases) {
    Parsed p = parse(c.args);
    EXPECT_FALSE(p.ok) << c.error;
    EXPECT_EQ(p.error, c.error);
  }
}

// Each option must appear with two spaces before it and a space after, as at the head of an entry;
// a name only mentioned after a single space in another entry's text would not count.
TEST(HostOptions, TheUsageNamesEveryOption) {
  const std::string usage = options_usage();
  for (const char* option :
       {"-file",        "-nosound",  "-window",   "-fullscreen", "-scale",  "-audio-buffer",
        "-audio-stats", "-headless", "-script",   "-seed",       "-wav",    "-warp",
        "-keylog",      "-record",   "-playdemo", "-data",       "-config", "-edit",
        "--paths",      "--help",    "--version"})
    EXPECT_NE(usage.find(std::string("  ") + option + " "), std::string::npos) << option;
}

}  // namespace
