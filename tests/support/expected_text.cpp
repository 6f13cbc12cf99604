/*
 * Composes the console output and XML comments that tests compare with the decoder's. Small pieces
 * come from printf_text or plain joining; the whole-console and whole-document functions put them
 * between a fixed head and end. The console texts assume an input named in.bgl.
 */
#include "tests/support/expected_text.h"

#include <cstdarg>
#include <cstdio>

#include "tests/support/vexor_runner.h"

std::string printf_text(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  // The first vsnprintf uses up args, so the second pass needs its own copy. The first pass only
  // measures; a negative result yields an empty string.
  std::va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

std::string hex8(std::uint32_t v) { return printf_text("%.8X", v); }

std::string console_head() { return banner() + missing_catalogue_lines() + "Analyzing in.bgl...\n"; }

std::string done(const std::string& output) { return "Done!\nOutput saved as " + output + "\n"; }

std::string damaged_end(const std::string& output) {
  return "The input is damaged: the output holds what could be decoded.\nOutput saved as " + output + "\n";
}

std::string done_console() { return console_head() + done(); }

// The damage lines go in unchanged, so each must bring its own newline, as those from damage_line
// do.
std::string damaged_console(const std::string& damage_lines) { return console_head() + damage_lines + damaged_end(); }

std::string damage_line(std::uint32_t offset, const std::string& what) {
  // The description is joined outside the format, so a percent sign in it stays literal.
  return printf_text("Damaged input at offset 0x%.8X: ", offset) + what + "\n";
}

// crlf runs once over the joined text, so bodies are written with plain "\n".
std::string document(const std::string& body) { return crlf(xml_head() + body + xml_tail()); }

std::string section_comment(std::uint32_t type, std::uint32_t table, std::uint32_t count, std::uint32_t size,
                            std::uint32_t unknown1) {
  // The printed order differs from the parameters: unknown1 comes before the table size.
  return printf_text("<!--\n\tObject type: 0x%.8X\n\toffset: 0x%.8X\n\tgroup count: %u\n\tunknown1: 0x%.8X\n"
                     "\ttable size: 0x%.8X\n-->\n",
                     type, table, count, unknown1, size);
}

std::string section_comment(std::uint32_t type, const BuiltSection& section) {
  const auto count = static_cast<std::uint32_t>(section.subsection_offsets.size());
  // Two subsections give a table size of 0x00000020. unknown1 is left at 0, so a section added
  // with another value needs the longer overload.
  return section_comment(type, section.table_offset, count, count * 16);
}

std::string subsection_comment(std::uint32_t lat_info, std::uint32_t offset, std::uint32_t length, int count) {
  return printf_text("<!--\n\tLatInfo: 0x%.8X, offset: 0x%.8X, length: 0x%.8X, count: %d\n-->\n", lat_info, offset,
                     length, count);
}

std::string record_comment(const char* label, std::uint32_t offset) {
  return printf_text("\n\t<!-- %s, offset 0x%.8X (%u) -->\n", label, offset, offset);
}
