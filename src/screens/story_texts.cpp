// The words of the story, ending and farewell screens. The Russian texts are Windows-1251
// bytes, as the built-in font is laid out for that code page; each is shown above in
// plain letters.
#include "screens/story_texts.h"

const char* const story_credit = "m a d e   b y   t h e   t o r q u a n   p r o j e c t";

const char* const story_english =
    "THEY LIVE BLIND AND SILENT. SLOWLY THEY\n"
    "CRAWL THROUGH THE COLD DARK OF THE DEEP,\n"
    "FEELING THEIR WAY FROM EDGE TO EDGE.\n"
    "BUT IN THEIR SLEEP THEY SEE ANOTHER WORLD:\n"
    "A WORLD OF LIGHT AND FACES, WHERE ONLY\n"
    "SPEED MATTERS AND ONLY THE QUICK LIVE.\n"
    "WELCOME TO THE...";

// Они живут слепыми и немыми. Медленно они
// ползут сквозь холодный мрак глубин,
// на ощупь находя путь от края до края.
// Но во сне им снится другой мир:
// мир света и граней, где важна лишь
// скорость и выживает только быстрый.
// Добро пожаловать в...
const char* const story_russian =
    "\xCE\xED\xE8 \xE6\xE8\xE2\xF3\xF2 \xF1\xEB\xE5\xEF\xFB\xEC\xE8 \xE8 \xED\xE5\xEC\xFB\xEC\xE8. "
    "\xCC\xE5\xE4\xEB\xE5\xED\xED\xEE \xEE\xED\xE8\n"
    "\xEF\xEE\xEB\xE7\xF3\xF2 \xF1\xEA\xE2\xEE\xE7\xFC \xF5\xEE\xEB\xEE\xE4\xED\xFB\xE9 "
    "\xEC\xF0\xE0\xEA \xE3\xEB\xF3\xE1\xE8\xED,\n"
    "\xED\xE0 \xEE\xF9\xF3\xEF\xFC \xED\xE0\xF5\xEE\xE4\xFF \xEF\xF3\xF2\xFC \xEE\xF2 "
    "\xEA\xF0\xE0\xFF \xE4\xEE \xEA\xF0\xE0\xFF.\n"
    "\xCD\xEE \xE2\xEE \xF1\xED\xE5 \xE8\xEC \xF1\xED\xE8\xF2\xF1\xFF \xE4\xF0\xF3\xE3\xEE\xE9 "
    "\xEC\xE8\xF0:\n"
    "\xEC\xE8\xF0 \xF1\xE2\xE5\xF2\xE0 \xE8 \xE3\xF0\xE0\xED\xE5\xE9, \xE3\xE4\xE5 "
    "\xE2\xE0\xE6\xED\xE0 \xEB\xE8\xF8\xFC\n"
    "\xF1\xEA\xEE\xF0\xEE\xF1\xF2\xFC \xE8 \xE2\xFB\xE6\xE8\xE2\xE0\xE5\xF2 "
    "\xF2\xEE\xEB\xFC\xEA\xEE \xE1\xFB\xF1\xF2\xF0\xFB\xE9.\n"
    "\xC4\xEE\xE1\xF0\xEE \xEF\xEE\xE6\xE0\xEB\xEE\xE2\xE0\xF2\xFC \xE2...";

const char* const finished_english = "CONGRATULATIONS!\nYOU HAVE FINISHED THE GAME.";
// Поздравляем! Вы прошли игру.\n           NRX салютует Вам!
const char* const finished_russian =
    "\xCF\xEE\xE7\xE4\xF0\xE0\xE2\xEB\xFF\xE5\xEC! \xC2\xFB \xEF\xF0\xEE\xF8\xEB\xE8 "
    "\xE8\xE3\xF0\xF3.\n           NRX \xF1\xE0\xEB\xFE\xF2\xF3\xE5\xF2 \xC2\xE0\xEC!";

const char* const game_over_english = "GAME OVER";

const char* const farewell_english = "THANK YOU FOR PLAYING TORQUAN WORM";
const char* const farewell_note =
    "visit one of NRX sites:\n"
    "\n"
    "www.example.org/tq (english)\n"
    "www.example.net/tq (russian)\n"
    "\n"
    "for latest TQ updates and other NRX projects!";
