/*
 * Keeps the single demo_run state and the hooks that the start-up calls in order. demo_run_record
 * or demo_run_show run before the host starts. demo_run_settings, demo_run_level_text or
 * demo_run_campaign, demo_run_seed and demo_run_game run as the start-up reaches them, and
 * demo_run_end runs from the host's exit. A recording fills demo_run.file piece by piece and
 * writes it at the end. A show loads the whole file first, hands its events and checkpoints to
 * demo_input, and at the end compares the run's end with the recorded one. Each hook picks its
 * branch from demo_input.mode together with a non-empty path.
 */
#include "app/demo_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/files/file_read.h"
#include "platform/files/file_write.h"
#include "shell/digest.h"
#include "shell/settings.h"
#include "world/level.h"
#include "world/play.h"
#include "world/state_digest.h"

DemoRun demo_run;

namespace {

// Written into every recording and compared whole when showing, so a demo carrying any other name
// or version is refused.
constexpr const char* game_name = "TORQUAN WORM DIMENSION V1.10";
constexpr uint32_t checkpoint_every = 10;

uint64_t digest_of(const void* data, size_t size) {
  Digest d;
  d.bytes(data, size);
  return d.h;
}

// True only while recording into a named file.
bool recording() {
  return demo_input.mode == DemoMode::Record && !demo_run.path.empty();
}

// Ends a show that cannot go on, before anything of it is written.
[[noreturn]] void refuse(const std::string& why) {
  std::fprintf(stderr, "tq: demo %s: %s\n", demo_run.path.c_str(), why.c_str());
  // aborted makes demo_run_end return the status untouched, so a refused show prints no end line
  // and no verdict before the run ends with status 2.
  demo_run.aborted = true;
  host_exit(2);
}

}  // namespace

void demo_run_record(const std::string& path, const LaunchOptions& options) {
  // Clears whatever an earlier call left, then fills the header fields known at launch. The seed,
  // settings and level come later through the other hooks.
  demo_run = DemoRun{};
  demo_run.path = path;
  demo_run.file.game = game_name;
  demo_run.file.warp = options.warp_scene;
  demo_run.file.game_line = options.game_line;
  demo_run.file.checkpoint_every = checkpoint_every;
  demo_input.state_digest = state_digest;
  demo_input_record(checkpoint_every);
  // Try the folder now, so the player knows before the run rather than only after it.
  const std::string probe = path + ".tmp";
  // file_try_create gives an errno value; EEXIST is not taken as a failure. A failure only warns,
  // and the write is tried again at the end.
  if (const int why = file_try_create(probe); why != 0 && why != EEXIST) {
    std::fprintf(stderr, "tq: the demo cannot be written to %s: %s; the game plays all the same\n",
                 path.c_str(), std::strerror(why));
  }
}

bool demo_run_show(const std::string& path, LaunchOptions* options, std::string* error) {
  // The seed, warp and game options all come from the demo, so giving any of them by hand is
  // refused, naming the first one found.
  const char* given = options->seed_fixed           ? "-seed"
                      : options->warp_scene         ? "-warp"
                      : !options->game_line.empty() ? "game options"
                                                    : nullptr;
  if (given) {
    *error = std::string("-playdemo plays with the demo's own options; ") + given +
             " cannot be given with it";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A failed open sets failbit without eof and is reported. A read that ran to the end has eof set
  // and passes.
  if (!in && !in.eof()) {
    *error = "demo " + path + ": cannot be read";
    return false;
  }
  DemoFile file;
  std::string why;
  if (!demo_decode(bytes.data(), bytes.size(), &file, &why)) {
    *error = "demo " + path + ": " + why;
    return false;
  }
  if (file.game != game_name) {
    *error = "demo " + path + ": recorded by " + file.game + "; this is " + game_name;
    return false;
  }
  // Empty settings mean the recording ended before they were read. Any other size must be the
  // whole settings file.
  if (!file.settings.empty() && file.settings.size() != cfg_file_size) {
    *error = "demo " + path + ": corrupt: settings of " + std::to_string(file.settings.size()) +
             " bytes";
    return false;
  }
  // The demo's own seed, warp and options replace the launch options, so the run starts the way
  // the recording did.
  options->seed_fixed = true;
  options->seed = file.seed;
  options->warp_scene = file.warp;
  options->game_line = file.game_line;
  // Reset only after every check has passed, so a refused demo leaves the path empty and every
  // hook inactive.
  demo_run = DemoRun{};
  demo_run.path = path;
  demo_input.state_digest = state_digest;
  // The events and checkpoints are the host's from now on; the file keeps the rest.
  demo_input_play(std::move(file.events), std::move(file.checkpoints), file.checkpoint_every,
                  file.end.ticks);
  demo_run.file = std::move(file);
  return true;
}

bool demo_run_showing() {
  return demo_input.mode == DemoMode::Play && !demo_run.path.empty();
}

// Recording packs the settings as read into cfg_file_size bytes. Showing overwrites them with the
// demo's, which may be empty.
void demo_run_settings() {
  if (recording()) {
    demo_run.file.settings.resize(cfg_file_size);
    cfg_pack(demo_run.file.settings.data());
  } else if (demo_run_showing()) {
    // A demo recorded before the settings were read plays on the defaults.
    cfg_unpack(demo_run.file.settings.data(), demo_run.file.settings.size());
  }
}

bool demo_run_level_text(const char* name, std::string* text) {
  if (demo_run_showing()) {
    // A show needs the same kind of level script. A campaign demo asked for a -file script ends
    // the run with status 2.
    if (demo_run.file.level != DemoLevel::Text)
      refuse(std::string("it was recorded with the built-in campaign, not with ") + name);
    *text = demo_run.file.level_text;
    return true;
  }
  // When not showing, the named file is read whole in 4096-byte chunks.
  FILE* f = std::fopen(name, "rb");
  if (!f) return false;
  text->clear();
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text->append(buffer, n);
  // A read that failed (a folder, a device error) is no script, like a file not found.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  // Only a recording keeps the text, so a later show can replay it without the file.
  if (ok && recording()) {
    demo_run.file.level = DemoLevel::Text;
    demo_run.file.level_name = name;
    demo_run.file.level_text = *text;
    demo_run.file.level_digest = digest_of(text->data(), text->size());
  }
  return ok;
}

// Recording notes the campaign's digest. Showing refuses a demo made with a -file script or with a
// campaign whose digest differs. A demo of kind None passes both checks.
void demo_run_campaign(const uint8_t* data, size_t size) {
  const uint64_t digest = digest_of(data, size);
  if (recording()) {
    demo_run.file.level = DemoLevel::Campaign;
    demo_run.file.level_digest = digest;
  } else if (demo_run_showing()) {
    if (demo_run.file.level == DemoLevel::Text)
      refuse("it was recorded with the level script " + demo_run.file.level_name +
             ", which its options no longer name");
    if (demo_run.file.level == DemoLevel::Campaign && demo_run.file.level_digest != digest)
      refuse("it was recorded with another campaign (this game's LEVELS.DAT differs)");
  }
}

void demo_run_seed(uint32_t seed) {
  if (recording()) demo_run.file.seed = seed;
}

void demo_run_game(bool begins) {
  demo_run.in_game = begins;
  // Scenes count from 1: the scene's index in scene_table plus one. With no scene or no table,
  // last_scene keeps its earlier value.
  if (!begins && level.current_scene && level.scene_table)
    demo_run.last_scene = static_cast<uint32_t>(level.current_scene - level.scene_table) + 1;
}

int demo_run_end(int status) {
  // Nothing is done without a demo, after a refusal, or while the host's demo mode is off.
  if (demo_run.path.empty() || demo_run.aborted || demo_input.mode == DemoMode::Off) return status;
  DemoEnd end;
  end.ticks = host_virtual_time();
  end.scene = demo_run.last_scene;
  // A game still being played at the end reports its current scene rather than the last finished
  // one.
  if (demo_run.in_game && level.current_scene && level.scene_table)
    end.scene = static_cast<uint32_t>(level.current_scene - level.scene_table) + 1;
  end.score = game.score;
  end.lives = game.lives;
  end.state = state_digest();
  // The end line is printed both when recording and when showing.
  std::printf("%s\n", demo_end_line(end).c_str());
  std::fflush(stdout);

  if (recording()) {
    DemoFile& file = demo_run.file;
    file.events = std::move(demo_input.events);
    file.checkpoints = std::move(demo_input.checkpoints);
    file.end = end;
    const std::vector<uint8_t> bytes = demo_encode(file);
    if (!file_write_atomic(demo_run.path, bytes.data(), bytes.size())) {
      std::fprintf(stderr, "tq: the demo could not be written to %s: %s\n", demo_run.path.c_str(),
                   std::strerror(errno));
      // A failed write turns a success status into 1 but keeps a failure status already given.
      return status ? status : 1;
    }
    return status;
  }

  // A show: judged against its recording, unless the viewer stopped it.
  if (demo_input.stopped) {
    std::fprintf(stderr, "tq: demo: the show was stopped at tick %u of %u\n", end.ticks,
                 demo_run.file.end.ticks);
    return status;
  }
  // A match needs both: no checkpoint differed, and the end equals the recorded one.
  if (demo_input.first_difference == 0 && end == demo_run.file.end) return status;
  // The message takes the tick one interval before the first difference as the last that agreed: a
  // difference at 50 with an interval of 10 reports agreement at 40.
  if (demo_input.first_difference)
    std::fprintf(stderr,
                 "tq: demo: the replay leaves the recording at tick %u: the state differs from "
                 "there on (it agreed at tick %u)\n",
                 demo_input.first_difference,
                 demo_input.first_difference - demo_input.checkpoint_every);
  else
    std::fprintf(stderr,
                 "tq: demo: the replay ends unlike the recording, after agreeing at every "
                 "checkpoint up to tick %u\n",
                 end.ticks / demo_input.checkpoint_every * demo_input.checkpoint_every);
  // In the other case, the ticks are rounded down to a whole interval: 127 ticks at an interval of
  // 10 give 120.
  std::fprintf(stderr, "tq: demo: the recording ended with: %s\n",
               demo_end_line(demo_run.file.end).c_str());
  // Status 4 marks a replay that left its recording.
  return 4;
}
