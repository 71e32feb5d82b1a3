// The status panel on the right of the play screen: SCORE, CHARGES, LENGTH, TIME and LIVES,
// and the training-mode mark in the top left corner.
#pragma once
#include <cstdint>

// The lines of panel_update, drawn in this order.
constexpr uint8_t panel_score = 1;
constexpr uint8_t panel_charges = 2;
constexpr uint8_t panel_length = 4;
constexpr uint8_t panel_time = 8;  // with the countdown tick in the last ten seconds
constexpr uint8_t panel_lives = 16;
constexpr uint8_t panel_time_quiet = 32;  // the TIME line without the tick
constexpr uint8_t panel_all = 255;

// The labels of the five value lines, top to bottom, drawn in the archive font into the
// band's left part.
constexpr const char* panel_labels = "SCORE\nCHARGES\nLENGTH\nTIME\nLIVES";

constexpr uint8_t panel_value_color = 163;
constexpr uint8_t panel_hurry_color = 52;  // TIME with ten seconds or less left

struct PanelState {
  // Pixel width of the text last drawn on CHARGES, LENGTH, TIME and LIVES: the next value
  // cleans that much (and one pixel more) before it is drawn. Never reset.
  uint8_t charges_width = 0;
  uint8_t length_width = 0;
  uint8_t time_width = 0;
  uint8_t lives_width = 0;
};

extern PanelState panel;

// The panel's fixed part, into background_image: the striped band and the five labels.
void panel_frame();
// Redraws the selected value lines straight on the draw target, each cleaned from
// background_image first.
void panel_update(uint8_t flags);
// The training mark at (0, 0): a black square, and in training a "T" on colour 61.
void training_mark();
