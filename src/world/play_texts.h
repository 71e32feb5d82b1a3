// The words of play: the time-out box and the secret of teleports. The Russian texts are
// Windows-1251 bytes for the built-in font.
#pragma once

extern const char* const time_over_english;
extern const char* const time_over_russian;
extern const char* const secret_english;
extern const char* const secret_russian;
