// How keys and text of the real window reach the game.
#include <gtest/gtest.h>

#include <string>

#include <SDL.h>

#include "platform/cp1251.h"
#include "platform/key_usage.h"

// SDL's scancodes go in unchanged as the usage numbers, the same numbers dom_code_usage gives for
// a page's keys, so both hosts share one table. The arrow block and the numpad digits give the
// same codes, as do Return and keypad Enter, and an unknown scancode gives 0.
TEST(SdlKeys, BothArrowBlocksAndTheNamedKeysGiveTheirSetOneCodes) {
  struct Case {
    SDL_Scancode sdl;
    uint8_t scan;
  } cases[] = {
      {SDL_SCANCODE_UP, 0x48},       {SDL_SCANCODE_KP_8, 0x48},   {SDL_SCANCODE_RIGHT, 0x4D},
      {SDL_SCANCODE_KP_6, 0x4D},     {SDL_SCANCODE_DOWN, 0x50},   {SDL_SCANCODE_KP_2, 0x50},
      {SDL_SCANCODE_LEFT, 0x4B},     {SDL_SCANCODE_KP_4, 0x4B},   {SDL_SCANCODE_KP_PLUS, 0x4E},
      {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_T, 0x14},
      {SDL_SCANCODE_P, 0x19},        {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_Z, 0x2C},
      {SDL_SCANCODE_LSHIFT, 0x2A},   {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_RETURN, 0x1C},
      {SDL_SCANCODE_KP_ENTER, 0x1C}, {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_0, 0x0B},
      {SDL_SCANCODE_F1, 0x3B},       {SDL_SCANCODE_F12, 0x58},    {SDL_SCANCODE_SPACE, 0x39},
      {SDL_SCANCODE_INSERT, 0x52},   {SDL_SCANCODE_KP_0, 0x52},   {SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(key_usage_to_set1(static_cast<uint16_t>(c.sdl)), c.scan)
        << SDL_GetScancodeName(c.sdl);
}

// Only keys typing a control character give one; any other key, such as A, gives 0.
TEST(SdlKeys, EnterEscBackspaceAndTabTypeTheirControlCharacters) {
  EXPECT_EQ(key_usage_control_char(SDL_SCANCODE_RETURN), 13);
  EXPECT_EQ(key_usage_control_char(SDL_SCANCODE_KP_ENTER), 13);
  EXPECT_EQ(key_usage_control_char(SDL_SCANCODE_ESCAPE), 27);
  EXPECT_EQ(key_usage_control_char(SDL_SCANCODE_BACKSPACE), 8);
  EXPECT_EQ(key_usage_control_char(SDL_SCANCODE_TAB), 9);
  EXPECT_EQ(key_usage_control_char(SDL_SCANCODE_A), 0);
}

// Each string converts whole or fails: a character outside the code page, a sequence cut short, a
// bad continuation byte or a byte that cannot start a character each make it return false.
TEST(Cp1251, TextArrivesAsTheCodePagesBytes) {
  struct Case {
    const char* utf8;
    const char* cp1251;
  } cases[] = {
      {"A z~", "A z~"},
      {"АЯая", "\xC0\xDF\xE0\xFF"},
      {"Ёё", "\xA8\xB8"},
      {"ЎўЇїЄєІіҐґ", "\xA1\xA2\xAF\xBF\xAA\xBA\xB2\xB3\xA5\xB4"},
      {"€№©«»", "\x88\xB9\xA9\xAB\xBB"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_TRUE(utf8_to_cp1251(c.utf8, &out)) << c.utf8;
    EXPECT_EQ(out, c.cp1251) << c.utf8;
  }
  std::string out;
  EXPECT_FALSE(utf8_to_cp1251("日", &out));
  EXPECT_FALSE(utf8_to_cp1251("\xD0", &out)) << "cut short";
  EXPECT_FALSE(utf8_to_cp1251("\xD0\x41", &out)) << "bad continuation";
  EXPECT_FALSE(utf8_to_cp1251("\xFF", &out));
  // Zero comes both for U+0000 and for U+0098, which has no byte, so the result alone cannot tell
  // them apart; a code point below 0x100 is not passed through as itself.
  EXPECT_EQ(cp1251_from_unicode(0), 0);
  EXPECT_EQ(cp1251_from_unicode(0x98), 0) << "the code page's hole";
}
