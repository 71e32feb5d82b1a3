/*
 * Checks the command-line word splitter. words_of runs a TokenReader over one C string and
 * collects each token that next_token yields until it returns false. The cases pin down the
 * separators, quoting, the cutting of long words, and that cmdline_join's output splits back into
 * the same arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_options.h"
#include "shell/words.h"

namespace {

std::vector<std::string> words_of(const char* line) {
  TokenReader r;
  r.p = line;
  std::vector<std::string> out;
  while (next_token(&r)) out.push_back(r.token);
  return out;
}

}  // namespace

TEST(NextToken, SplitsAndQuotes) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {"  \t,\r\n", {}},
      {"a b", {"a", "b"}},
      {"a,b\tc\rd\ne", {"a", "b", "c", "d", "e"}},
      {"-file \"my levels.txt\" -nosound", {"-file", "my levels.txt", "-nosound"}},
      {"\"a, #b\"c", {"a, #b", "c"}},
      {"\"open to the end", {"open to the end"}},
      {"\"cut\rhere\"", {"cut", "here\""}},
      {"\"\"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(words_of(c.line), c.words) << "line: " << c.line;
}

TEST(NextToken, KeepsThePreviousWordAtTheEndAndCutsLongWords) {
  TokenReader r;
  r.p = "one";
  ASSERT_TRUE(next_token(&r));
  EXPECT_FALSE(next_token(&r));
  EXPECT_STREQ(r.token, "one");

  std::string longword(300, 'x');
  std::string line = longword + " next";
  r.p = line.c_str();
  ASSERT_TRUE(next_token(&r));
  // Only the first 127 characters of the 300-character word are kept, and the rest of that word is
  // skipped rather than returned as a second word.
  EXPECT_EQ(std::string(r.token), std::string(127, 'x'));
  ASSERT_TRUE(next_token(&r));
  EXPECT_STREQ(r.token, "next");
}

TEST(CmdlineJoin, GivesEveryArgumentBackWhole) {
  std::vector<std::string> args = {"-file", "my levels, part 2.txt", "-nosound", "", "x"};
  EXPECT_EQ(words_of(cmdline_join(args).c_str()), args);
}
