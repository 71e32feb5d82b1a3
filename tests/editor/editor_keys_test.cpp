// The editor's key table against what it is told by: each key answers to one row only, F1's
// page names every row's keys where the row stands and fits its box, and the README's list
// of the editor's keys names exactly the keys the editor answers to.
#include "editor/editor_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/scan_codes.h"
#include "support/dirs.h"
#include "support/files.h"

namespace {

// A key as a list names it: Ctrl or Shift with it, and its scan code.
struct Named {
  bool ctrl = false, shift = false;
  uint8_t scan = 0;
  bool operator==(const Named&) const = default;
};

std::string show(const Named& n) {
  return std::string(n.ctrl ? "Ctrl+" : "") + (n.shift ? "Shift+" : "") + "scan " +
         std::to_string(n.scan);
}

// The keys a list writes as "1, 2, 3", "M, Shift+M", "Ctrl+PgUp/PgDn" or "arrows", with the
// names the scripts use for keys. False when a name is not a key's.
bool parse_keys(const std::string& text, std::vector<Named>* out) {
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find(", ", at);
    if (end == std::string::npos) end = text.size();
    std::string token = text.substr(at, end - at);
    at = end + 2;
    Named n;
    for (;;) {
      if (token.rfind("Ctrl+", 0) == 0) {
        n.ctrl = true;
        token.erase(0, 5);
      } else if (token.rfind("Shift+", 0) == 0) {
        n.shift = true;
        token.erase(0, 6);
      } else {
        break;
      }
    }
    size_t from = 0;
    while (from <= token.size()) {
      size_t slash = token.find('/', from);
      if (slash == std::string::npos) slash = token.size();
      std::string name = token.substr(from, slash - from);
      from = slash + 1;
      std::string lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (lower == "arrows") {
        for (uint8_t s : {scan_left, scan_right, scan_up, scan_down}) {
          n.scan = s;
          out->push_back(n);
        }
        continue;
      }
      uint8_t ch;
      const int scan = script_key_code(name, &ch);
      if (scan <= 0 || name.rfind("0x", 0) == 0) return false;
      n.scan = static_cast<uint8_t>(scan);
      out->push_back(n);
    }
  }
  return true;
}

// The ways of holding Ctrl and Shift a row answers to; the first is the one a list names.
std::vector<Named> holds(const EditorKey& k, uint8_t scan) {
  switch (k.hold) {
    case KeyHold::Any: return {{false, false, scan}, {false, true, scan}};
    case KeyHold::Bare: return {{false, false, scan}};
    case KeyHold::Shift: return {{false, true, scan}};
    case KeyHold::Ctrl: return {{true, false, scan}, {true, true, scan}};
  }
  return {};
}

std::vector<uint8_t> scans_of(const EditorKey& k) {
  std::vector<uint8_t> scans;
  for (const uint8_t s : k.scans.scan)
    if (s) scans.push_back(s);
  return scans;
}

// The README's table of the editor's keys: its first column, a row each.
std::vector<std::string> readme_keys() {
  const std::string readme = test_files::read_file(test_dirs::source("README.md"));
  const size_t section = readme.find("## Making levels: the editor");
  const size_t table = readme.find("| keys | what they do |", section);
  std::vector<std::string> rows;
  if (section == std::string::npos || table == std::string::npos) return rows;
  size_t at = readme.find('\n', readme.find('\n', table) + 1) + 1;  // past the rule
  while (at < readme.size() && readme[at] == '|') {
    const size_t end = readme.find('\n', at);
    const std::string row = readme.substr(at, end - at);
    const size_t bar = row.find(" |", 2);
    rows.push_back(row.substr(2, bar - 2));
    at = end + 1;
  }
  return rows;
}

TEST(EditorKeys, EveryKeyAnswersToItsOwnRowOnly) {
  int answering = 0;
  for (size_t i = 0; i < editor_key_rows; i++) {
    const EditorKey& k = editor_keys[i];
    SCOPED_TRACE(std::string(k.keys) + " " + k.does);
    if (!k.act) {
      EXPECT_TRUE(scans_of(k).empty()) << "a row that does nothing answers to no key";
      continue;
    }
    ASSERT_FALSE(scans_of(k).empty()) << "a row with an action answers to some key";
    answering++;
    for (const uint8_t scan : scans_of(k))
      for (const Named& n : holds(k, scan))
        EXPECT_EQ(editor_key_find(n.scan, n.ctrl, n.shift), &k) << show(n);
  }
  EXPECT_GT(answering, 20);
  // Keys no row takes; and Tab takes one row bare and another with Shift.
  struct Case {
    const char* what;
    Named key;
  } nothing[] = {
      {"Ctrl+T", {true, false, letter_scan['t' - 'a']}},
      {"Shift+Ctrl+I", {true, true, letter_scan['i' - 'a']}},
      {"F2", {false, false, 0x3C}},
      {"Ctrl+Home", {true, false, scan_home}},
      {"the scan code of no key", {false, false, 0}},
  };
  for (const Case& c : nothing)
    EXPECT_EQ(editor_key_find(c.key.scan, c.key.ctrl, c.key.shift), nullptr) << c.what;
  const EditorKey* bare = editor_key_find(scan_tab, false, false);
  const EditorKey* shifted = editor_key_find(scan_tab, false, true);
  ASSERT_NE(bare, nullptr);
  ASSERT_NE(shifted, nullptr);
  EXPECT_NE(bare, shifted) << "Tab and Shift+Tab go opposite ways";
}

TEST(EditorKeys, TheHelpPageNamesEachRowsKeysAtItsPlaceInsideItsBox) {
  const std::vector<std::string> page = editor_help_page();
  // The box: 624 x 464 pixels at (8, 8); the lines from (18, 14), 8 pixels a character and
  // 15 a line.
  EXPECT_LE(14 + 15 * static_cast<int>(page.size()), 8 + 464);
  for (const std::string& line : page)
    EXPECT_LE(18 + 8 * static_cast<int>(line.size()), 8 + 624) << line;
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page[0][0], '-') << "the page opens with its heading";

  int line = -1;
  for (size_t i = 0; i < editor_key_rows; i++) {
    const EditorKey& k = editor_keys[i];
    SCOPED_TRACE(std::string(k.keys) + " " + k.does);
    std::vector<Named> named;
    const bool keys = k.keys[0] && parse_keys(k.keys, &named);
    if (k.at == off_page) {
      EXPECT_NE(k.act, nullptr) << "a row the page leaves out is a key";
      continue;
    }
    if (k.at == 0) line++;
    ASSERT_LT(line, static_cast<int>(page.size()));
    const std::string& text = page[line];
    // Where the row stands: its keys, then its words, each at its column.
    EXPECT_EQ(text.compare(k.at, std::strlen(k.keys), k.keys), 0) << text;
    EXPECT_EQ(text.compare(k.does_at, std::strlen(k.does), k.does), 0) << text;
    if (k.keys[0]) {
      EXPECT_LT(k.at + std::strlen(k.keys), k.does_at) << "a space after the keys";
    }
    if (k.act) {
      // The keys it names are the keys it answers to.
      ASSERT_TRUE(keys) << "its keys by name";
      for (const Named& n : named)
        EXPECT_EQ(editor_key_find(n.scan, n.ctrl, n.shift), &k) << show(n);
      for (const uint8_t scan : scans_of(k))
        EXPECT_NE(std::find(named.begin(), named.end(), holds(k, scan)[0]), named.end())
            << "scan " << int(scan) << " not named";
    } else if (keys) {
      // A key said again where it also acts: it answers to a row of its own elsewhere.
      for (const Named& n : named)
        EXPECT_NE(editor_key_find(n.scan, n.ctrl, n.shift), nullptr) << show(n);
    }
  }
  EXPECT_EQ(line + 1, static_cast<int>(page.size()));
}

TEST(EditorKeys, TheReadmeListsTheKeysTheEditorAnswersToAndNoOthers) {
  const std::vector<std::string> rows = readme_keys();
  ASSERT_GT(rows.size(), 10u) << "the README's table of the editor's keys";
  std::vector<Named> listed;
  for (const std::string& row : rows) {
    std::vector<Named> named;
    ASSERT_TRUE(parse_keys(row, &named)) << "README: " << row;
    for (const Named& n : named) {
      EXPECT_NE(editor_key_find(n.scan, n.ctrl, n.shift), nullptr)
          << "README: " << row << ": " << show(n);
      listed.push_back(n);
    }
  }
  for (size_t i = 0; i < editor_key_rows; i++) {
    const EditorKey& k = editor_keys[i];
    for (const uint8_t scan : scans_of(k)) {
      const Named n = holds(k, scan)[0];
      EXPECT_EQ(std::count(listed.begin(), listed.end(), n), 1)
          << k.keys << " (" << k.does << "): " << show(n) << " once in the README";
    }
  }
}

TEST(EditorKeys, KeyNamesAreReadAsTheListsWriteThem) {
  struct Case {
    const char* text;
    std::vector<Named> keys;  // empty: not keys
  } cases[] = {
      {"T", {{false, false, letter_scan['t' - 'a']}}},
      {"1, 2, 3, Ins",
       {{false, false, digit_scan(1)},
        {false, false, digit_scan(2)},
        {false, false, digit_scan(3)},
        {false, false, scan_ins}}},
      {"M, Shift+M",
       {{false, false, letter_scan['m' - 'a']}, {false, true, letter_scan['m' - 'a']}}},
      {"Ctrl+PgUp/PgDn", {{true, false, scan_pgup}, {true, false, scan_pgdn}}},
      {"Shift+arrows",
       {{false, true, scan_left},
        {false, true, scan_right},
        {false, true, scan_up},
        {false, true, scan_down}}},
      {"Left click", {}},
      {"0x14", {}},
  };
  for (const Case& c : cases) {
    std::vector<Named> keys;
    const bool read = parse_keys(c.text, &keys);
    EXPECT_EQ(read, !c.keys.empty()) << c.text;
    if (read) {
      EXPECT_EQ(keys, c.keys) << c.text;
    }
  }
}

}  // namespace
