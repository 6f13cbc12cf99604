// Idents, regions, record comments, hex dumps, and the writers that put
// text from the file into the document.
//
// Every text from the file lands in the XML through one of the writers
// below, so that no name can change the document's structure.  All of
// them leave out the bytes XML 1.0 cannot carry (0x01-0x08, 0x0B, 0x0C,
// 0x0E-0x1F) before anything else.
#ifndef VEXOR_TEXT_H
#define VEXOR_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>

class Input;
class Output;
struct Run;

inline constexpr const char* BooleanWords[2] = {"FALSE", "TRUE"};
inline constexpr const char* YesNoWords[2] = {"NO", "YES"};

std::string decode_region(std::uint32_t r);
std::string decode_ident(std::uint32_t v, std::uint32_t bias);

// `\n\t<!-- label, offset 0x%.8X (%d) -->\n`; callers skip it under -t.
void write_record_comment(Run& run, const char* label, std::uint64_t offset);
// The bytes at offset as a comment, 16 to a line; bytes past the end of
// the file are not dumped (the reader reports them).
void write_hex_dump(Run& run, std::uint64_t offset, std::uint64_t length);

// Between double quotes; letters, digits, space, tab, LF and CR as they
// are, every other byte as "&#x%.2X;".
void write_quoted_text(Output& out, const char* text, std::size_t length);
void write_quoted_text(Output& out, const std::string& text);

// A text written into an attribute as stored: & < " and bytes above 0x7F
// as character references, everything else unchanged.
void write_attribute_text(Output& out, const char* text, std::size_t length);
void write_attribute_text(Output& out, const std::string& text);

// A taxiway-sign label: < and > as &lt; and &gt;, & " and bytes above
// 0x7F as in write_attribute_text.
void write_sign_label_text(Output& out, const char* text, std::size_t length);
void write_sign_label_text(Output& out, const std::string& text);

// A text inside a comment: no "--" survives, bytes above 0x7F as
// character references.
void write_comment_text(Output& out, const char* text, std::size_t length);
void write_comment_text(Output& out, const std::string& text);

// The word of `value` in a table of `count` words, or its decimal number
// when the table has none (past its end, or a gap left null).
std::string table_word(const char* const* words, std::size_t count, std::uint32_t value);
template <std::size_t N>
std::string table_word(const char* const (&words)[N], std::uint32_t value) {
  return table_word(words, N, value);
}

// True for the bytes XML 1.0 cannot carry, not even as references.
bool is_forbidden_xml_byte(unsigned char c);

// Reads a name stored in the file: at most `max_length` bytes of
// `length`, cut at the first zero byte.  A negative length gives an empty
// text; bytes past the end of the file are reported as damage and not read.
std::string read_file_text(Input& in, std::uint64_t offset, std::int64_t length,
                           std::size_t max_length);

// A 128-bit object identifier as stored: four u32 as "%.8x" each.
std::string format_object_id(Input& in, std::uint64_t offset);

#endif
