/*
 * Unpacks idents and regions from their packed numbers, reads names from the file, and writes text
 * and record comments into the XML output. The quoted and attribute writers share write_runs and
 * differ in their table of plain bytes; sign labels and comment texts are handled byte by byte
 * because their rules differ. The std::string overloads only forward to the pointer and length
 * forms. Nothing is remembered between calls.
 */
#include "vexor/text.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "vexor/run.h"

namespace {

// Indexed by a base-38 digit: 0 and 1 are spaces, 2 is '0', 12 is 'A' and 37 is 'Z'.
const char kAlphabet[] = "  0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Smallest and largest d for an ident of k characters, k = 1..5.
struct IdentRange {
  std::uint32_t smallest;
  std::uint32_t largest;
};
// The ranges rise without overlapping, so a value fits one length at most. Gaps such as 1121 to
// 2431 belong to none.
constexpr IdentRange kIdentRanges[5] = {
    {0, 1120},
    {2432, 47424},
    {94848, 1755808},
    {3606656, 66724256},
    {137055360, 2535525280u},
};

// The byte value itself becomes the character number, with no code page conversion: 0xE9 gives
// "&#xE9;".
void put_reference(Output& out, unsigned char c) { out.print<"&#x%.2X;">(c); }

// Which bytes a text writer copies as they are, by byte value.  An LF is
// never among them: it goes through put_char, which writes CR LF.
using PlainBytes = std::array<bool, 256>;

// Punctuation is not plain here. Zero and the forbidden bytes are not either, so they reach the
// writer's handler, which drops them.
constexpr PlainBytes kQuotedPlain = [] {
  PlainBytes plain{};
  for (int c = 0; c < 256; ++c)
    plain[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '\t' ||
               c == '\r';
  return plain;
}();

// Wider than kQuotedPlain: punctuation passes, '>' included, except for the three characters
// tested here.
constexpr PlainBytes kAttributePlain = [] {
  PlainBytes plain{};
  for (int c = 0; c < 256; ++c)
    plain[c] = (c >= 0x20 && c <= 0x7F && c != '&' && c != '<' && c != '"') || c == '\t' || c == '\r';
  return plain;
}();

// Writes the runs of plain bytes of text in one piece each, and hands
// every other byte to other(c).
template <typename Other>
void write_runs(Output& out, const char* text, std::size_t length, const PlainBytes& plain, Other other) {
  // Bytes are cast to unsigned char before indexing, as a char above 0x7F may be negative. With
  // kAttributePlain, "A&B" is written as the run "A", a call of other('&') and the run "B".
  std::size_t i = 0;
  while (i < length) {
    std::size_t end = i;
    while (end < length && plain[static_cast<unsigned char>(text[end])]) ++end;
    if (end > i) out.put_plain(text + i, end - i);
    if (end == length) return;
    other(static_cast<unsigned char>(text[end]));
    i = end + 1;
  }
}

}  // namespace

std::string table_word(const char* const* words, std::size_t count, std::uint32_t value) {
  if (value < count && words[value]) return words[value];
  return std::to_string(value);
}

// Tab, LF and CR are allowed in XML and give false. So does zero, which is why the writers test
// for it separately.
bool is_forbidden_xml_byte(unsigned char c) {
  return (c >= 0x01 && c <= 0x08) || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F);
}

std::string decode_region(std::uint32_t r) {
  // 1443 is 37 * 38 + 37, the largest two-digit value. Anything above keeps its low 11 bits, which
  // may still exceed 1443 and then give "AA".
  if (r > 1443) r &= 0x7FF;
  if (r == 0) return std::string();
  if (r < 2 || r > 1443) return "AA";
  std::string result;
  // For example 844 is 22 * 38 + 8, which gives "K6". Values 2 to 37 have a zero first digit,
  // whose space is removed below: 12 gives "A".
  result += kAlphabet[r / 38];
  result += kAlphabet[r % 38];
  if (result[0] == ' ') result.erase(0, 1);
  return result;
}

std::string decode_ident(std::uint32_t v, std::uint32_t bias) {
  if (v == 0) return std::string();
  // Unsigned, so a v just below the bias wraps to a number above the last range and ends up as
  // hex.
  std::uint32_t d = v - bias;
  for (int k = 1; k <= 5; ++k) {
    const IdentRange& range = kIdentRanges[k - 1];
    if (d < range.smallest || d > range.largest) continue;
    // The low five bits are dropped. For d = 14944, two characters: (14944 - 2432) >> 5 = 391 = 10
    // * 38 + 11, which gives "AB".
    std::uint32_t n = (d - range.smallest) >> 5;
    char digits[6] = {};
    bool valid = true;
    // Remainders come out last character first, so the buffer is filled from its end.
    for (int i = k - 1; i >= 0; --i) {
      std::uint32_t q = n % 38;
      n /= 38;
      // Digits 36 and 37 lie past the alphabet's end: no character.
      if (q >= 36) {
        valid = false;
        break;
      }
      digits[i] = kAlphabet[q + 2];
    }
    if (valid) return std::string(digits, static_cast<std::size_t>(k));
    break;
  }
  // No length matched, or a digit had no character: the ident becomes the eight hex digits of v,
  // not of d. There is no NUL, hence the explicit size.
  char hex[8];
  write_hex8(hex, v, true);
  return std::string(hex, sizeof hex);
}

void write_record_comment(Run& run, const char* label, std::uint64_t offset) {
  const std::uint32_t off32 = static_cast<std::uint32_t>(offset);
  // One comment for each record: made on the stack and written in one
  // piece when its label is a short line, as every label is.
  static constexpr char kHead[] = "\r\n\t<!-- ", kOffset[] = ", offset 0x", kTail[] = ") -->\r\n";
  constexpr std::size_t kLabelMax = 64;
  // Room for 8 hex digits, the 2 characters " (" and the 11 of "-2147483648". A change to the
  // layout must be matched here, as the copies below do not check.
  char text[sizeof kHead + kLabelMax + sizeof kOffset + 8 + 2 + 11 + sizeof kTail];
  char* p = text + sizeof kHead - 1;
  std::memcpy(text, kHead, sizeof kHead - 1);
  // memchr stops at the NUL: it never reads past the label.
  const void* nul = std::memchr(label, '\0', kLabelMax);
  const std::size_t n = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - label) : kLabelMax;
  // A label of 64 characters or more would overrun the buffer, and an LF must not go through
  // put_plain, so both take the formatted writer.
  if (!nul || std::memchr(label, '\n', n)) {
    run.out.print<"\n\t<!-- %s, offset 0x%.8X (%d) -->\n">(label, off32, static_cast<std::int32_t>(off32));
    return;
  }
  std::memcpy(p, label, n);
  p += n;
  std::memcpy(p, kOffset, sizeof kOffset - 1);
  p = write_hex8(p + sizeof kOffset - 1, off32, true);
  *p++ = ' ';
  *p++ = '(';
  p = write_signed(p, static_cast<std::int32_t>(off32), 1);
  std::memcpy(p, kTail, sizeof kTail - 1);
  run.out.put_plain(text, static_cast<std::size_t>(p + sizeof kTail - 1 - text));
}

void write_hex_dump(Run& run, std::uint64_t offset, std::uint64_t length) {
  run.out.print<"\t\t<!--">();
  // An offset past the end leaves 0 bytes, where a plain subtraction would wrap.
  std::uint64_t available = run.in.contains(offset, 0) ? run.in.size() - offset : 0;
  if (length > available) {
    run.in.report_damage(offset, "%llu bytes to dump, only %llu left in the file",
                         static_cast<unsigned long long>(length),
                         static_cast<unsigned long long>(available));
    length = available;
  }
  // With nothing to dump the offset is not added, as it may lie outside the file's bytes.
  const std::uint8_t* bytes = run.in.data() + (length ? offset : 0);
  for (std::uint64_t i = 0; i < length; ++i) {
    if (i % 16 == 0) run.out.print<"\n\t\t\t">();
    if (i % 16 == 8) run.out.put_char(' ');
    run.out.print<"%.2X ">(bytes[i]);
  }
  run.out.print<"\n\t\t-->\n\n">();
}

void write_quoted_text(Output& out, const char* text, std::size_t length) {
  out.put_char('"');
  // For example A-1 comes out as "A&#x2D;1", quotes included.
  write_runs(out, text, length, kQuotedPlain, [&out](unsigned char c) {
    if (c == 0 || is_forbidden_xml_byte(c)) return;
    if (c == '\n')
      out.put_char('\n');
    else
      put_reference(out, c);
  });
  out.put_char('"');
}

void write_quoted_text(Output& out, const std::string& text) {
  write_quoted_text(out, text.data(), text.size());
}

void write_attribute_text(Output& out, const char* text, std::size_t length) {
  write_runs(out, text, length, kAttributePlain, [&out](unsigned char c) {
    if (c == 0 || is_forbidden_xml_byte(c)) return;
    if (c == '\n')
      out.put_char('\n');
    else
      put_reference(out, c);  // & < " and bytes above 0x7F
  });
}

void write_attribute_text(Output& out, const std::string& text) {
  write_attribute_text(out, text.data(), text.size());
}

void write_sign_label_text(Output& out, const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0 || is_forbidden_xml_byte(c)) continue;
    // Unlike write_attribute_text, which leaves '>' alone and writes '<' as a numeric reference.
    if (c == '<')
      out.print<"&lt;">();
    else if (c == '>')
      out.print<"&gt;">();
    else if (c == '&' || c == '"' || c > 0x7F)
      put_reference(out, c);
    else
      out.put_char(static_cast<char>(c));
  }
}

void write_sign_label_text(Output& out, const std::string& text) {
  write_sign_label_text(out, text.data(), text.size());
}

void write_comment_text(Output& out, const char* text, std::size_t length) {
  // Forbidden bytes go first, so "-\x01-" also becomes "- -".
  std::string kept;
  for (std::size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c != 0 && !is_forbidden_xml_byte(c)) kept += static_cast<char>(c);
  }
  // Compares with the last text byte, not with an inserted space, so "---" becomes "- - -". A dash
  // at the very end stays: the caller must write something between it and the closing "-->".
  char previous = 0;
  for (char ch : kept) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (ch == '-' && previous == '-') out.put_char(' ');
    if (c > 0x7F)
      put_reference(out, c);
    else
      out.put_char(ch);
    previous = ch;
  }
}

void write_comment_text(Output& out, const std::string& text) {
  write_comment_text(out, text.data(), text.size());
}

std::string read_file_text(Input& in, std::uint64_t offset, std::int64_t length, std::size_t max_length) {
  if (length <= 0) return std::string();
  std::uint64_t n = static_cast<std::uint64_t>(length);
  // Capped before the bounds check: with a length of 500 and a maximum of 64, only 64 bytes have
  // to lie inside the file.
  if (n > max_length) n = max_length;
  if (!in.contains(offset, n)) {
    std::uint64_t available = in.contains(offset, 0) ? in.size() - offset : 0;
    in.report_damage(offset, "a text of %llu bytes goes past the end of the file",
                     static_cast<unsigned long long>(n));
    n = available;
  }
  const char* p = reinterpret_cast<const char*>(in.data()) + (n ? offset : 0);
  std::size_t end = 0;
  while (end < n && p[end] != 0) ++end;
  return std::string(p, end);
}

std::string format_object_id(Input& in, std::uint64_t offset) {
  // Four words of eight digits fill this exactly, leaving no room for a NUL.
  char text[32];
  char* p = text;
  for (std::uint64_t word = 0; word < 16; word += 4) p = write_hex8(p, in.u32(offset + word), false);
  return std::string(text, sizeof text);
}
