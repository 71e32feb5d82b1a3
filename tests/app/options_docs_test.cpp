// The options are listed once, in options_usage (what --help prints); the README's tables
// and the manual page tq(6) are copies of that list. Each copy is held to it both ways:
// every option the usage names is in the copy, and the copy names no option the usage
// does not.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "app/host_options.h"
#include "support/dirs.h"
#include "support/files.h"

namespace {

using Names = std::set<std::string>;

// The part of text from the line `heading` up to the next line starting with `next` (or
// the end); "" when the heading is not there.
std::string section(const std::string& text, const std::string& heading, const std::string& next) {
  const size_t at = text.find("\n" + heading + "\n");
  if (at == std::string::npos) return "";
  const size_t from = at + heading.size() + 2;
  const size_t to = text.find("\n" + next, from);
  return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The usage: a line that starts with two spaces and a dash names an option; the lines
// that go on describing it are indented further.
Names usage_names(const std::string& usage) {
  Names names;
  std::istringstream in(usage);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("  -", 0) == 0) names.insert(line.substr(2, line.find(' ', 2) - 2));
  return names;
}

// The README's "Options": the first column of each table row holds the option, its value
// with it, in backquotes (`-scale N`), several of them on one row (`-window`,
// `-fullscreen`).
Names readme_names(const std::string& options) {
  Names names;
  std::istringstream in(options);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    const std::string cell = line.substr(2, line.find(" |", 2) - 2);
    for (size_t open = cell.find('`'); open != std::string::npos;) {
      const size_t close = cell.find('`', open + 1);
      if (close == std::string::npos) break;
      const std::string code = cell.substr(open + 1, close - open - 1);
      names.insert(code.substr(0, code.find(' ')));
      open = cell.find('`', close + 1);
    }
  }
  return names;
}

// tq(6)'s OPTIONS: each entry is a .TP paragraph whose tag line names the option, or
// several (.BR \-window ", " \-fullscreen), with groff's \- for each dash.
Names manual_names(const std::string& options) {
  Names names;
  std::istringstream in(options);
  bool tag = false;
  for (std::string line; std::getline(in, line);) {
    if (tag) {
      for (size_t at; (at = line.find("\\-")) != std::string::npos;) line.replace(at, 2, "-");
      std::istringstream words(line);
      for (std::string word; words >> word;) {
        while (!word.empty() && (word.back() == '"' || word.back() == ',')) word.pop_back();
        if (word.size() > 1 && word[0] == '-') names.insert(word);
      }
    }
    tag = line == ".TP";
  }
  return names;
}

TEST(OptionsDocs, TheReadmeAndTheManualPageListTheOptionsOfTheUsage) {
  const Names usage = usage_names(options_usage());
  const std::string readme =
      section(test_files::read_file(test_dirs::source("README.md")), "## Options", "#");
  const std::string manual =
      section(test_files::read_file(test_dirs::source("packaging/tq.6")), ".SH OPTIONS", ".SH ");
  ASSERT_FALSE(readme.empty()) << "README.md has no \"## Options\"";
  ASSERT_FALSE(manual.empty()) << "packaging/tq.6 has no OPTIONS section";
  const struct {
    const char* copy;
    Names names;
  } copies[] = {
      {"README.md's options tables", readme_names(readme)},
      {"packaging/tq.6's OPTIONS", manual_names(manual)},
  };
  for (const auto& c : copies) {
    for (const std::string& option : usage)
      EXPECT_EQ(c.names.count(option), 1u) << option << " is missing from " << c.copy;
    for (const std::string& option : c.names)
      EXPECT_EQ(usage.count(option), 1u)
          << c.copy << " lists " << option << ", which options_usage does not";
  }
}

}  // namespace
