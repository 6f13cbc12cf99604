// The manual pages and README as the tests that hold them to the programs
// read them: roff items by their tags, README's sections and tables.
#ifndef TESTS_DOCUMENTS_H
#define TESTS_DOCUMENTS_H

#include <string>
#include <vector>

// A file of the source tree by its path from the root; empty, with a
// test failure, when it is missing.
std::string read_source(const std::string& relative);

std::vector<std::string> lines_of(const std::string& text);

// The plain text of a roff line: no macro name, font changes or quotes,
// and "\-" as a plain minus.
std::string roff_text(std::string line);

// The item tags (the line after each ".TP") of one section of a manual
// page ("packaging/man/vexor.1").
std::vector<std::string> manual_tags(const std::string& page, const std::string& section);

// The lines of README under `heading` (a whole line: "## vexscan") up to
// the next heading of its level or above.
std::vector<std::string> readme_section(const std::string& heading);

// The first cells of the table rows among `lines`, header rows and rules
// aside.
std::vector<std::string> first_cells(const std::vector<std::string>& lines);

#endif
