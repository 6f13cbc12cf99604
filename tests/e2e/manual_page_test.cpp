// The manual page agrees with the decoder's help text and with README:
// every switch and every exit code is an item of vexor.1, and the page
// lists nothing that neither of them knows.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/documents.h"
#include "tests/support/vexor_runner.h"

namespace {

using Words = std::set<std::string>;

Words matches(const std::string& text, const std::regex& pattern, int group = 0) {
  Words found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
    found.insert((*it)[group].str());
  return found;
}

const std::regex kSwitch(R"(-[A-Za-z?])");

Words words_of(const std::vector<std::string>& tags, const std::regex& pattern) {
  Words found;
  for (const std::string& tag : tags) found.merge(matches(tag, pattern));
  return found;
}

// The first cells of the table under a heading of README.
std::vector<std::string> readme_first_cells(const std::string& heading) {
  std::vector<std::string> cells;
  bool inside = false;
  for (const std::string& line : lines_of(read_source("README.md"))) {
    if (line.rfind("#", 0) == 0) inside = line == heading;
    std::smatch cell;
    if (inside && std::regex_search(line, cell, std::regex(R"(^\| *([^|]*?) *\|)")) && cell[1] != "Code" &&
        cell[1] != "Switch" && cell[1].str().rfind("---", 0) != 0)
      cells.push_back(cell[1]);
  }
  return cells;
}

TEST(ManualPage, ListsEverySwitchOfTheHelpTextAndReadme) {
  VexorResult help = run_vexor({.args = {"-?"}});
  ASSERT_EQ(help.exit_code, 0);
  const std::size_t list = help.console.find("Switches:\n");
  ASSERT_NE(list, std::string::npos) << help.console;
  const Words from_help = matches(help.console.substr(list), std::regex(R"(\n  (-[A-Za-z?]))"), 1);
  const Words from_readme = words_of(readme_first_cells("## vexor"), kSwitch);
  ASSERT_EQ(from_help.size(), 7u) << help.console;
  ASSERT_FALSE(from_readme.empty());

  Words known = from_help;
  known.insert(from_readme.begin(), from_readme.end());
  EXPECT_EQ(words_of(manual_tags("packaging/man/vexor.1", "OPTIONS"), kSwitch), known);
}

TEST(ManualPage, ListsEveryExitCodeOfReadme) {
  const std::vector<std::string> from_readme = readme_first_cells("### Exit codes");
  ASSERT_GE(from_readme.size(), 6u);
  EXPECT_EQ(Words(from_readme.begin(), from_readme.end()),
            words_of(manual_tags("packaging/man/vexor.1", "EXIT STATUS"), std::regex(R"(^\S+$)")));
}

}  // namespace
