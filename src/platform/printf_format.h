// Lets the compiler check a printf-like function's format against its arguments. MinGW's
// compiler takes "printf" for the Windows C library's own dialect; the Windows build
// prints through MinGW's C99 printf, whose dialect is GNU's.
#pragma once

#if defined(__MINGW32__)
#define TQ_PRINTF_FORMAT(format_index, first_arg) \
  __attribute__((format(gnu_printf, format_index, first_arg)))
#else
#define TQ_PRINTF_FORMAT(format_index, first_arg) \
  __attribute__((format(printf, format_index, first_arg)))
#endif
