// The word reader shared by the command line and the level script's text form.
#pragma once
#include <cstddef>

constexpr size_t token_capacity = 128;  // 127 characters and the terminating zero

struct TokenReader {
  const char* p = nullptr;          // the rest of the line
  char token[token_capacity] = {};  // keeps the previous word when no word is left
};

// Reads the next word: separators are space, TAB, ',', LF and CR; a word that begins with
// a double quote runs to the next double quote, CR, LF or the end, without its quotes.
// A word longer than 127 characters is cut to 127 (the rest of it is skipped).
// Returns false at the end of the line.
bool next_token(TokenReader* reader);
