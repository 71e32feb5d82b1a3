// The words of the menu notes. The Russian notes are Windows-1251 bytes, as the built-in
// font is laid out for that code page; each is shown above in plain letters. The credit
// lines are in English and drawn with the same font.
#include "screens/menu_texts.h"

// начать игру
const char* const note_start_game = "\xED\xE0\xF7\xE0\xF2\xFC \xE8\xE3\xF0\xF3";
// настройка звука
const char* const note_sound_setup = "\xED\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE0 \xE7\xE2\xF3\xEA\xE0";
// настройка управления
const char* const note_keyboard_setup =
    "\xED\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE0 \xF3\xEF\xF0\xE0\xE2\xEB\xE5\xED\xE8\xFF";
// помощь
const char* const note_help = "\xEF\xEE\xEC\xEE\xF9\xFC";
// таблица рекордов
const char* const note_high_scores =
    "\xF2\xE0\xE1\xEB\xE8\xF6\xE0 \xF0\xE5\xEA\xEE\xF0\xE4\xEE\xE2";
const char* const note_credits = "NRX";
// выход
const char* const note_quit = "\xE2\xFB\xF5\xEE\xE4";
// возврат
const char* const note_back = "\xE2\xEE\xE7\xE2\xF0\xE0\xF2";

// Who made what: everything in this game was made by the torquan project itself.
const char* const note_design = "the torquan project team";
const char* const note_soundtracks = "music by the torquan project";
const char* const note_engine = "the torquan project's own engine";
const char* const note_thanks = "NRX supporters";

const char* const note_song_acid = "acid line by the torquan project";
const char* const note_song_waltz = "waltz by the torquan project";
const char* const note_song_tech = "techno by the torquan project";
const char* const note_song_blues = "blues by the torquan project";
const char* const note_song_theme = "theme: tq team, remix: tq team";
const char* const note_song_mobil = "by the tq team, for every worm";
const char* const note_song_rave = "rave: tq team, remix: tq team";
const char* const note_song_rain = "rain by the torquan project";
const char* const note_song_shogo = "electro by the torquan project";
const char* const note_song_end = "elegy by the torquan project";

// общая громкость
const char* const note_master_volume = "\xEE\xE1\xF9\xE0\xFF \xE3\xF0\xEE\xEC\xEA\xEE\xF1\xF2\xFC";
// громкость музыки
const char* const note_music_volume =
    "\xE3\xF0\xEE\xEC\xEA\xEE\xF1\xF2\xFC \xEC\xF3\xE7\xFB\xEA\xE8";
// громкость эффектов
const char* const note_sfx_volume =
    "\xE3\xF0\xEE\xEC\xEA\xEE\xF1\xF2\xFC \xFD\xF4\xF4\xE5\xEA\xF2\xEE\xE2";
// проверка музыки
const char* const note_test_music = "\xEF\xF0\xEE\xE2\xE5\xF0\xEA\xE0 \xEC\xF3\xE7\xFB\xEA\xE8";
// проверка эффектов
const char* const note_test_sfx =
    "\xEF\xF0\xEE\xE2\xE5\xF0\xEA\xE0 \xFD\xF4\xF4\xE5\xEA\xF2\xEE\xE2";
// заряд
const char* const note_charge = "\xE7\xE0\xF0\xFF\xE4";
// последний отсчет
const char* const note_alarm_tick = "\xEF\xEE\xF1\xEB\xE5\xE4\xED\xE8\xE9 \xEE\xF2\xF1\xF7\xE5\xF2";
// выход с уровня
const char* const note_scene_exit = "\xE2\xFB\xF5\xEE\xE4 \xF1 \xF3\xF0\xEE\xE2\xED\xFF";
// гибель червя
const char* const note_worm_death = "\xE3\xE8\xE1\xE5\xEB\xFC \xF7\xE5\xF0\xE2\xFF";
// новая жизнь
const char* const note_extra_life = "\xED\xEE\xE2\xE0\xFF \xE6\xE8\xE7\xED\xFC";

// тип управления
const char* const note_control_type = "\xF2\xE8\xEF \xF3\xEF\xF0\xE0\xE2\xEB\xE5\xED\xE8\xFF";
// переназначить клавиши
const char* const note_redefine_keys =
    "\xEF\xE5\xF0\xE5\xED\xE0\xE7\xED\xE0\xF7\xE8\xF2\xFC \xEA\xEB\xE0\xE2\xE8\xF8\xE8";
