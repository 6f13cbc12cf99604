/*
 * Pulls comparable text out of the project's documentation. Files are read whole and split into
 * lines; manual pages are then reduced to the tags of one section, README to the lines under one
 * heading, from which table cells can be taken. A missing file or README heading records a test
 * failure but lets the test continue with empty results.
 */
#include "tests/support/documents.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#ifndef VEXOR_SOURCE_DIR
// Without a configured root, paths resolve against the directory the tests run in.
#define VEXOR_SOURCE_DIR "."
#endif

std::string read_source(const std::string& relative) {
  std::ifstream f(std::string(VEXOR_SOURCE_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(f) << relative << " is missing";
  std::ostringstream text;
  text << f.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The order matters: font changes and "\-" must be handled while their backslashes are still
// there, as the last step drops those left over. "\fB\-o\fR \fIfile\fR" becomes "-o file".
std::string roff_text(std::string line) {
  line = std::regex_replace(line, std::regex(R"(^\.[A-Z]+ ?)"), "");
  line = std::regex_replace(line, std::regex(R"(\\f[BIRP])"), "");
  line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
  return std::regex_replace(line, std::regex(R"(["\\])"), "");
}

std::vector<std::string> manual_tags(const std::string& page, const std::string& section) {
  std::vector<std::string> tags;
  const std::vector<std::string> lines = lines_of(read_source(page));
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Every .SH line decides anew whether the scan is inside, so the next heading ends the
    // section.
    if (lines[i].rfind(".SH", 0) == 0) inside = roff_text(lines[i]) == section;
    if (inside && lines[i] == ".TP" && i + 1 < lines.size()) tags.push_back(roff_text(lines[i + 1]));
  }
  return tags;
}

namespace {

// The level of a Markdown heading (the number of its leading '#'), 0 for
// any other line.
std::size_t heading_level(const std::string& line) {
  const std::size_t hashes = line.find_first_not_of('#');
  // The space is required: "## vexscan" has level 2, "#tag" has 0. Empty lines and lines of '#'
  // alone give npos and also count as 0.
  return hashes != std::string::npos && hashes > 0 && line[hashes] == ' ' ? hashes : 0;
}

}  // namespace

std::vector<std::string> readme_section(const std::string& heading) {
  std::vector<std::string> section;
  const std::size_t level = heading_level(heading);
  bool inside = false;
  for (const std::string& line : lines_of(read_source("README.md"))) {
    const std::size_t at = heading_level(line);
    // Tested before the heading match, so the wanted heading cannot end its own section. Under a
    // "##" heading, "###" lines are kept and the next "##" or "#" stops the loop.
    if (inside && at > 0 && at <= level) break;
    if (line == heading) inside = true;
    else if (inside) section.push_back(line);
  }
  EXPECT_TRUE(inside) << "README has no heading " << heading;
  return section;
}

std::vector<std::string> first_cells(const std::vector<std::string>& lines) {
  std::vector<std::string> cells;
  const std::regex cell(R"(^\| *([^|]*?) *\|)");
  const std::regex rule(R"(^\|[ :|-]*$)");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::smatch found;
    // A header is known only by the rule beneath it, hence the look at the next line.
    const bool header = i + 1 < lines.size() && std::regex_match(lines[i + 1], rule);
    if (!header && !std::regex_match(lines[i], rule) && std::regex_search(lines[i], found, cell))
      cells.push_back(found[1]);
  }
  return cells;
}
