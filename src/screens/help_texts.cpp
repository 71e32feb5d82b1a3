// The words of the help screen. The Russian texts are Windows-1251 bytes, as the built-in
// font is laid out for that code page; each is shown above in plain letters.
#include "screens/help_texts.h"

const char* const help_labels = "TORQUAN WORM HELP\nREGULAR SURFACE\nCHARGE\nTELEPORT\nEXIT";

// обычная поверхность
// заряд
// телепорт
// выход
const char* const help_captions =
    "\xEE\xE1\xFB\xF7\xED\xE0\xFF \xEF\xEE\xE2\xE5\xF0\xF5\xED\xEE\xF1\xF2\xFC\n"
    "\xE7\xE0\xF0\xFF\xE4\n"
    "\xF2\xE5\xEB\xE5\xEF\xEE\xF0\xF2\n"
    "\xE2\xFB\xF5\xEE\xE4";

const char* const help_controls_english =
    "BASIC CONTROLS:\n"
    "  arrows: move\n"
    "  [shift]: speed boost\n"
    "  + or A: speed up\n"
    "  - or Z: speed down\n"
    "  P: pause (any key: resume)\n"
    "\n"
    "AT THE START OF LEVEL:\n"
    "  T: toggle training mode";

// ОСНОВНОЕ УПРАВЛЕНИЕ:
//   стрелки: перемещение
//   [shift]: ускорение
//   + или A: повышение скорости
//   - или Z: понижение скорости
//   P: пауза (any key: продолжение)
//
// В НАЧАЛЕ УРОВНЯ:
//   T: включение тренировочного режима
const char* const help_controls_russian =
    "\xCE\xD1\xCD\xCE\xC2\xCD\xCE\xC5 \xD3\xCF\xD0\xC0\xC2\xCB\xC5\xCD\xC8\xC5:\n"
    "  \xF1\xF2\xF0\xE5\xEB\xEA\xE8: \xEF\xE5\xF0\xE5\xEC\xE5\xF9\xE5\xED\xE8\xE5\n"
    "  [shift]: \xF3\xF1\xEA\xEE\xF0\xE5\xED\xE8\xE5\n"
    "  + \xE8\xEB\xE8 A: \xEF\xEE\xE2\xFB\xF8\xE5\xED\xE8\xE5 \xF1\xEA\xEE\xF0\xEE\xF1\xF2\xE8\n"
    "  - \xE8\xEB\xE8 Z: \xEF\xEE\xED\xE8\xE6\xE5\xED\xE8\xE5 \xF1\xEA\xEE\xF0\xEE\xF1\xF2\xE8\n"
    "  P: \xEF\xE0\xF3\xE7\xE0 (any key: \xEF\xF0\xEE\xE4\xEE\xEB\xE6\xE5\xED\xE8\xE5)\n"
    "\n"
    "\xC2 \xCD\xC0\xD7\xC0\xCB\xC5 \xD3\xD0\xCE\xC2\xCD\xDF:\n"
    "  T: \xE2\xEA\xEB\xFE\xF7\xE5\xED\xE8\xE5 "
    "\xF2\xF0\xE5\xED\xE8\xF0\xEE\xE2\xEE\xF7\xED\xEE\xE3\xEE \xF0\xE5\xE6\xE8\xEC\xE0";
