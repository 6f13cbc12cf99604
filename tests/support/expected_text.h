// The texts of the decoder that the end-to-end tests expect, each written
// once: the console's head and end, damage lines, the document's frame and
// the comments of sections, subsections and records.  What is formatted goes
// through the C library's snprintf, with the conversions the decoder's own
// formats name, so the tests do not share the decoder's number writers.
#ifndef TESTS_EXPECTED_TEXT_H
#define TESTS_EXPECTED_TEXT_H

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bgl_builder.h"

// printf's text for `format` and its arguments, of any length.
std::string printf_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Eight upper-case hex digits ("%.8X").
std::string hex8(std::uint32_t v);

// --- The console ---------------------------------------------------------

// The banner, the lines of a missing catalogue and "Analyzing in.bgl...".
std::string console_head();
// The end of a clean run and of a run that met damaged input.
std::string done(const std::string& output = "in.xml");
std::string damaged_end(const std::string& output = "in.xml");
// The whole console of a clean run of in.bgl, and of one with `damage_lines`.
std::string done_console();
std::string damaged_console(const std::string& damage_lines);
// One damage line: "Damaged input at offset 0x...: what".
std::string damage_line(std::uint32_t offset, const std::string& what);

// --- The document ---------------------------------------------------------

// The whole document around `body` (head with the date masked, tail), CR LF.
std::string document(const std::string& body);

std::string section_comment(std::uint32_t type, std::uint32_t table, std::uint32_t count, std::uint32_t size,
                            std::uint32_t unknown1 = 0);
// The comment of a section the builder laid out: 16 bytes per subsection.
std::string section_comment(std::uint32_t type, const BuiltSection& section);
std::string subsection_comment(std::uint32_t lat_info, std::uint32_t offset, std::uint32_t length, int count);
// "\n\t<!-- VOR, offset 0x00000038 (56) -->\n"
std::string record_comment(const char* label, std::uint32_t offset);

#endif
