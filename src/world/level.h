// The level data: scenes made of planes and objects, filled once at start-up from the level
// script (its compiled form in LEVELS.DAT or its text form in an external file), then the
// help scene, and read by everything that shows or plays a scene.
//
// What the parsers guarantee about every scene they leave in the table (play and drawing
// may rely on it): at most 63 scenes, 128 planes and max_script_objects objects a scene; every
// plane type is 0, 1 or 2; every teleport lies on a plane of its own scene and inside it; a
// start plane, when set, is one of the scene's planes, the start cell lies inside it and the
// direction is 0 to 3.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int max_scenes = 64;   // the table, the help scene included
constexpr int max_planes = 128;  // per scene
constexpr int max_objects = 32;  // per scene
// A script may fill all but the last entry: that one is the help scene's.
constexpr int max_script_scenes = max_scenes - 1;
// A script leaves two objects free in every scene for the charge and the exit of play; the
// parsers refuse one more. This is the figure every text about the limit names: the
// reader's refusal, the editor's and its side panel.
constexpr int max_script_objects = max_objects - 2;
constexpr size_t brief_size = 1024;     // a brief holds 1023 characters and its zero
constexpr size_t scene_name_size = 32;  // 31 characters and the zero
constexpr size_t music_name_size = 16;  // 15 characters and the zero
constexpr uint8_t parse_failed = 255;   // level_parse_text's failure

// Plane types: how a plane lies in the lattice and which face it is drawn as.
constexpr uint8_t plane_xy = 0;  // left side
constexpr uint8_t plane_yz = 1;  // right side
constexpr uint8_t plane_xz = 2;  // top

// Object kinds; the same value marks the object's cell in the cell grid.
constexpr uint8_t kind_charge = 10;
constexpr uint8_t kind_teleport = 11;
constexpr uint8_t kind_exit = 13;
constexpr uint8_t kind_scope = 14;

// Directions on every plane; the opposite of d is (d + 2) & 3.
constexpr uint8_t dir_up = 0;
constexpr uint8_t dir_right = 1;
constexpr uint8_t dir_down = 2;
constexpr uint8_t dir_left = 3;

struct Plane {
  uint8_t type;          // plane_xy, plane_yz or plane_xz
  uint8_t x, y, z;       // the lattice corner
  uint8_t w, h;          // width and height in cells
  uint32_t cell_offset;  // first cell in the world's cell grid (world_build)
  uint32_t link_offset;  // first entry in the world's link table (world_build)
};

struct SceneObject {
  Plane* plane;  // the plane it lies on; nullptr for a scope
  uint8_t kind;  // kind_charge, kind_teleport, kind_exit or kind_scope
  uint8_t column, row;
  uint8_t frame_delay;           // ticks between animation frames
  char id;                       // a teleport's name; 0 for other kinds
  char target;                   // id of the destination teleport; 0: none
  uint8_t frame_count;           // frames per plane type; 0: not animated
  uint8_t frame;                 // the next frame to draw
  const uint8_t* const* frames;  // 3 x frame_count sprites, plane type major
  uint32_t screen_x;             // scope: left edge of its strip
  // Animated objects: the tick_count after which the next frame is due (starts at 0).
  // Scope: the top edge of its strip.
  uint32_t next_tick_or_y;
};

struct Scene {
  char name[scene_name_size];  // shown on the brief screen
  uint8_t start_column, start_row, start_direction;
  int16_t time;     // seconds
  int16_t growth;   // cells grown per charge
  int16_t charges;  // charges to take before the exit appears
  uint16_t plane_count, object_count;
  Plane* planes;                // plane_capacity slots, script order
  Plane* start_plane;           // set by `start`; nullptr: the default start
  SceneObject* objects;         // object_capacity slots
  char* brief;                  // brief_size bytes once the first brief line came; else nullptr
  char music[music_name_size];  // module name without its extension
  uint16_t plane_capacity;      // slots in planes: at most max_planes
  uint16_t object_capacity;     // slots in objects: at most max_objects
};

struct LevelState {
  Scene* scene_table;  // max_scenes records, filled in order; never moved
  uint16_t scene_count;
  Scene* current_scene;  // the scene the script's keywords act on, later the one in play
  Plane* current_plane;  // the plane added last, in any scene
  Scene* help_scene;     // set by help_scene_append
};

extern LevelState level;

// The templates every charge, teleport and exit is copied from.
extern const SceneObject charge_template;
extern const SceneObject teleport_template;
extern const SceneObject exit_template;

// The next scene record with the defaults (time 128, growth 1, charges 2, music
// "TQ_MOBIL", the rest empty). A capacity of 0 means the limit (128 planes, 32 objects); a
// larger one is cut to it. nullptr when the table is full or memory is short. Does not
// change current_scene.
Scene* scene_new(uint16_t plane_capacity, uint16_t object_capacity);
// The next plane slot of current_scene, counted; nullptr when there is no current scene or
// it is full. The slot is not cleared. Does not change current_plane.
Plane* plane_new();
// The same for object slots.
SceneObject* object_new();
// object_new, a copy of the template, and current_plane as its plane; nullptr when full.
SceneObject* object_from_template(const SceneObject& tmpl);
// Takes an object of current_scene out: the last object moves into its slot. An object
// that is not one of current_scene's is left alone.
void object_remove(SceneObject* object);
// Frees every scene and clears the table and the world (tests and tools; the game keeps its
// scenes for the whole run).
void level_reset();

// The script's record codes, the same in both forms.
constexpr uint8_t code_scene = 0;
constexpr uint8_t code_name = 2;
constexpr uint8_t code_time = 3;
constexpr uint8_t code_growth = 4;
constexpr uint8_t code_charges = 5;
constexpr uint8_t code_plane = 6;
constexpr uint8_t code_teleport = 7;
constexpr uint8_t code_brief = 8;
constexpr uint8_t code_music = 9;
constexpr uint8_t code_start = 10;
constexpr uint8_t code_vis = 11;
constexpr uint8_t code_end = 255;

// A keyword's arguments as both readers hand them over.
struct LevelArgs {
  const char* text = "";  // name, brief, music
  // plane: type, x, y, z, width, height; teleport: column, row, animated;
  // time, growth, charges: the value; start: column, row, direction; vis: x, y.
  uint32_t n[6] = {};
  char id = 0, target = 0;  // teleport
};

// The keyword names by code ("" for a code without a keyword), and a keyword's code by
// name (-1 when the word is none).
const char* level_keyword_name(uint8_t code);
int level_keyword_code(const char* word);
// Carries out one keyword on the level state, for both readers. nullptr when done, or why
// it was refused: a keyword before the first scene, a 64th scene, a teleport or start
// before the scene's own first plane or outside it, a start direction over 3, a plane
// type over 2, more than 128 planes or max_script_objects objects in a scene, a brief over 1023
// characters, a music name over 15, memory short. A name is cut to 31 characters.
const char* level_keyword(uint8_t code, const LevelArgs& args);

// The text form, read from a file. Returns the code of the last keyword taken (0 when there
// was none), or parse_failed when the file cannot be read, a line ends with a word that is
// not a keyword, or the script is refused. Then a log line "\n! FILE, line N: reason" names
// the line and the reason, left without its line feed: the fatal message that follows
// ("\n! syntax error in external file\n") begins with one. An unreadable file writes none.
uint8_t level_parse_text(const char* path);
// The same for a script held in TEXT, named NAME in the messages.
uint8_t level_parse_text_memory(const char* name, const std::string& text);

// Where the text form's keywords stood, for a reader of the file's layout (the level
// editor cuts a file at its scenes with it). Both text readers fill the record
// level_text_marks points at, cleared first; with nullptr they keep none.
struct LevelTextMark {
  uint8_t code;   // the keyword taken
  unsigned line;  // its line in the file, from 1: lines end at line feeds only
  // The offset in the file where the reader went on to look for the keyword: the line's
  // start, or just past the word or argument before it on the line.
  size_t at;
};
struct LevelTextMarks {
  std::vector<LevelTextMark> keywords;  // every keyword taken, in order
  // Where the reader stopped: line 0 when it did not stop at a line of the file. `at` is
  // where it looked for the keyword refused, or for the last word of a line that ends
  // with a word that is no keyword (code parse_failed).
  LevelTextMark failed = {0, 0, 0};
  std::string failure;  // "NAME, line N: reason", as the log tells it
  // What was read in a way of its own. While marks are kept, an unknown plane type is
  // noted here ("line N: unknown plane type, read as xy") instead of being told on
  // standard output with a key awaited.
  std::vector<std::string> notes;
};
extern LevelTextMarks* level_text_marks;

// The compiled form: size bytes at data, never read past. True when the script ended with
// its end code; false when it stopped early (an unknown code, a cut record or a refused
// one: a log line says which, then a key is awaited). The scenes read before stay.
bool level_parse_compiled(const uint8_t* data, size_t size);

// Appends the help scene (four cubes: a plain one, then one with a charge, one with a
// teleport and one with an exit on each face), makes it current_scene and level.help_scene
// and returns it; nullptr when it cannot be made.
Scene* help_scene_append();
