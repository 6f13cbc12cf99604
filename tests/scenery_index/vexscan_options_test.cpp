// vexscan's option table: the forms the parser takes, and the manual page
// and README that name every option of the table and every exit code.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/documents.h"
#include "vexscan/options.h"

namespace vexscan {
namespace {

using Words = std::set<std::string>;

// Each row lists the arguments and the full set of values they must leave. A value option takes
// the next word whatever it looks like, so "--db --geojson x" sets db to "--geojson". "--geojson="
// is accepted with an empty value. "--little-navmap" takes a file only after "=", so the "x"
// behind it stays an input. A lone "-" is an input, and after "--" even "--db" is one.
TEST(VexscanCommandLine, TakesEachFormOfAnOption) {
  const struct {
    std::vector<std::string> args;
    std::string db, geojson, little_navmap_file;
    bool little_navmap, force, help;
    std::vector<std::string> inputs;
  } cases[] = {
      {{"--db", "a.sqlite", "x"}, "a.sqlite", "", "", false, false, false, {"x"}},
      {{"--db=a.sqlite", "x"}, "a.sqlite", "", "", false, false, false, {"x"}},
      {{"--db", "--geojson", "x"}, "--geojson", "", "", false, false, false, {"x"}},
      {{"--geojson=", "x", "--db=", "y"}, "", "", "", false, false, false, {"x", "y"}},
      {{"--little-navmap", "x"}, "", "", "", true, false, false, {"x"}},
      {{"--little-navmap=lnm.sqlite", "--force", "x"}, "", "", "lnm.sqlite", true, true, false, {"x"}},
      {{"-h"}, "", "", "", false, false, true, {}},
      {{"x", "--help", "-", "--", "--db"}, "", "", "", false, false, true, {"x", "-", "--db"}},
  };
  for (const auto& c : cases) {
    // New options for each row, so that a value set by one row cannot satisfy the next.
    VexscanOptions o;
    std::string error;
    // Each row has at least one argument, which makes `args[0]` valid as the label of a failure.
    ASSERT_TRUE(parse_vexscan_options(c.args, o, error)) << c.args[0] << ": " << error;
    EXPECT_EQ(o.db, c.db) << c.args[0];
    EXPECT_EQ(o.geojson, c.geojson) << c.args[0];
    EXPECT_EQ(o.little_navmap_file, c.little_navmap_file) << c.args[0];
    EXPECT_EQ(o.little_navmap, c.little_navmap) << c.args[0];
    EXPECT_EQ(o.force, c.force) << c.args[0];
    EXPECT_EQ(o.help, c.help) << c.args[0];
    EXPECT_EQ(o.inputs, c.inputs) << c.args[0];
  }
}

// The refused words are a flag given a value, a known name with letters added, and a short option
// in the wrong case. The message quotes the argument whole, "=yes" included. The last two rows end
// on an option that still waits for its value.
TEST(VexscanCommandLine, RefusesWhatNoOptionSpells) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--rebuild=yes", "x"}, "unknown option --rebuild=yes"},
      {{"--force=1", "x"}, "unknown option --force=1"},
      {{"--little-navmapx", "x"}, "unknown option --little-navmapx"},
      {{"--dbx", "x"}, "unknown option --dbx"},
      {{"-H", "x"}, "unknown option -H"},
      {{"x", "--geojson"}, "--geojson needs a value"},
      {{"x", "--icao"}, "--icao needs a value"},
  };
  for (const auto& c : cases) {
    VexscanOptions o;
    std::string error;
    EXPECT_FALSE(parse_vexscan_options(c.args, o, error)) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
}

// Every line of the usage's option list starts in the help column, or
// with the names of the next option of the table.
TEST(VexscanCommandLine, UsageListsTheTableInItsColumn) {
  const std::string usage = vexscan_usage();
  // The list runs to the first blank line after its heading. Without a blank line `to` is npos,
  // and substr then stops at the end of the text.
  const std::size_t from = usage.find("Options:\n"), to = usage.find("\n\n", from);
  ASSERT_NE(from, std::string::npos);
  std::vector<std::string> starts;
  for (const std::string& line : lines_of(usage.substr(from, to - from))) {
    // 23 spaces are the help column, so such a line continues the option above it. The heading
    // "Options:" matches neither test and is passed over.
    if (line.rfind(std::string(23, ' '), 0) == 0) continue;
    if (line.rfind("  -", 0) == 0) starts.push_back(line);
  }
  const auto table = vexscan_option_table();
  // Stops here on a difference, since the loop below indexes `starts` by the table's size.
  ASSERT_EQ(starts.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(starts[i].rfind(std::string("  ") + table[i].names, 0), 0u);
}

// The option names in a text: "--db", "-h" ("-h, --help" gives both).
Words option_words(const std::string& text) {
  // The character before a name must not be a letter, digit or hyphen, so "read-only" gives no
  // "-only". Group 1 leaves that character out, and "--db=FILE" gives "--db".
  static const std::regex kName(R"((?:^|[^A-Za-z0-9-])(--?[A-Za-z][A-Za-z-]*))");
  Words found;
  for (std::sregex_iterator it(text.begin(), text.end(), kName), end; it != end; ++it) found.insert((*it)[1].str());
  return found;
}

Words table_names() {
  Words names;
  for (const OptionSpec& option : vexscan_option_table())
    for (std::string_view name : option_names(option)) names.emplace(name);
  return names;
}

// The values of the enum ExitCode, read from its header.
Words exit_codes() {
  const std::string header = read_source("vexscan/vexscan.h");
  const std::size_t from = header.find("enum ExitCode {"), to = header.find("};", from);
  // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
  EXPECT_NE(from, std::string::npos);
  const std::string body = header.substr(from, to - from);
  Words codes;
  // Keeps the digits as text, so that they compare directly with the words of the manual page and
  // README.
  const std::regex kValue(R"(kExit\w+ = (\d+))");
  for (std::sregex_iterator it(body.begin(), body.end(), kValue), end; it != end; ++it) codes.insert((*it)[1].str());
  return codes;
}

TEST(VexscanManualPage, ListsEveryOptionOfTheTable) {
  const Words names = table_names();
  // A lower bound, so that an empty table and an empty page cannot agree and pass.
  ASSERT_GE(names.size(), 13u);
  Words in_page;
  for (const std::string& tag : manual_tags("packaging/man/vexscan.1", "OPTIONS")) in_page.merge(option_words(tag));
  // Equal sets check both ways: no option lacks an entry, and the page names none that the table
  // lacks.
  EXPECT_EQ(in_page, names);
}

TEST(VexscanManualPage, ListsEveryExitCode) {
  const Words codes = exit_codes();
  ASSERT_GE(codes.size(), 9u);
  const std::vector<std::string> tags = manual_tags("packaging/man/vexscan.1", "EXIT STATUS");
  EXPECT_EQ(Words(tags.begin(), tags.end()), codes);
}

TEST(VexscanReadme, NamesEveryOptionAndExitCode) {
  const std::vector<std::string> section = readme_section("## vexscan");
  Words named;
  for (const std::string& line : section) named.merge(option_words(line));
  // One way only, unlike the manual page: the README section may also hold option words that are
  // not in the table.
  for (const std::string& name : table_names()) EXPECT_TRUE(named.count(name)) << name << " is not in README";
  const std::vector<std::string> cells = first_cells(section);
  // Takes codes from the first cells of tables alone, so a digit in the running text does not
  // count as documented.
  const Words in_tables(cells.begin(), cells.end());
  for (const std::string& code : exit_codes()) EXPECT_TRUE(in_tables.count(code)) << "exit code " << code;
}

}  // namespace
}  // namespace vexscan
