/*
 * Splits a line into words one call at a time, keeping its place in the reader between calls.
 */
#include "shell/words.h"

namespace {

bool is_separator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r';
}

}  // namespace

bool next_token(TokenReader* r) {
  const char* p = r->p;
  if (!p) return false;
  while (*p && is_separator(*p)) p++;
  if (!*p) {
    r->p = p;
    return false;
  }
  size_t n = 0;
  auto keep = [&](char c) {
    // Characters past 127 are still consumed but dropped, so the cursor skips the whole word.
    if (n < token_capacity - 1) r->token[n++] = c;
  };
  if (*p == '"') {
    p++;
    while (*p && *p != '"' && *p != '\r' && *p != '\n') keep(*p++);
    if (*p == '"') p++;  // the closing quote is consumed
  } else {
    while (*p && !is_separator(*p)) keep(*p++);
  }
  r->token[n] = 0;
  r->p = p;
  return true;
}
