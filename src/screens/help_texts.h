// The words of the help screen, exactly as they are shown.
#pragma once

extern const char* const help_labels;            // title and the four labels, archive font
extern const char* const help_captions;          // Russian, one under each label (CP1251)
extern const char* const help_controls_english;  // built-in font
extern const char* const help_controls_russian;  // built-in font (CP1251)
