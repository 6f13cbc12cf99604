// Idents, regions, record comments, hex dumps and the text writers.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "vexor/run.h"
#include "vexor/text.h"
#include "tests/support/vexor_runner.h"

namespace {

// The expected texts fit two base-38 digits, 2 to 11 standing for '0' to '9' and 12 to 37 for 'A'
// to 'Z': 469 is 12 * 38 + 13, hence "AB". A zero leading digit adds no character. The value 1 and
// those above 1443 give "AA". Only the low eleven bits count, so 0x800 + 469 is still "AB".
TEST(Text, DecodeRegion) {
  const struct {
    std::uint32_t r;
    const char* text;
  } cases[] = {
      {0, ""}, {1, "AA"}, {38 * 12 + 13, "AB"}, {1443, "ZZ"}, {12, "A"}, {2, "0"},
      {1444, "AA"}, {0x800 + 469, "AB"}, {0xFFFFFFFF, "AA"},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_region(c.r), c.text) << c.r;
}

// With d = v - bias, the low five bits of d must be zero and the rest holds base-38 digits, 0 to 9
// then A to Z as 10 to 35. Each text length has its own range of d: two characters start at 2 * 38
// * 32 = 2432, five at 64 * (38 + 38^2 + 38^3 + 38^4) = 137055360. Anything else gives v itself in
// hexadecimal: d = 1121 is no multiple of 32, so v = 1187 gives "000004A3".
TEST(Text, DecodeIdent) {
  const struct {
    std::uint32_t v, bias;
    const char* text;
  } cases[] = {
      {0, 0x42, ""},
      {0x42, 0x42, "0"},
      {0x42 + 35 * 32, 0x42, "Z"},
      {0x42 + 2432, 0x42, "00"},
      {0x42 + 1121, 0x42, "000004A3"},
      // A digit of 36 or 37 is outside the alphabet: the hexadecimal form.
      {0x42 + 36 * 32, 0x42, "000004C2"},
      // The leading digit of a two-character ident is 37.
      {0x42 + 2432 + 37 * 38 * 32, 0x42, "0000B982"},
      // Below the bias d wraps around and matches no range.
      {0x10, 0x42, "00000010"},
      {137055360 + 0x41, 0x41, "00000"},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_ident(c.v, c.bias), c.text) << c.v;
}

// Runs a writer into a real Output and returns what reached the file.
template <typename F>
std::string written(F write, const std::vector<std::uint8_t>& file = {}) {
  TempFolder dir;
  ::Run run;
  run.in = Input(file.data(), static_cast<std::uint32_t>(file.size()));
  EXPECT_TRUE(run.out.open(dir.file("out.xml").c_str()));
  write(run);
  // The output is closed before the file is read back, so that buffered bytes are in it; a failed
  // close fails the test.
  EXPECT_EQ(run.out.close(), 0);
  return dir.read("out.xml");
}

TEST(Text, RecordComment) {
  // The leading :: is needed in test bodies, where a plain Run would find the member function
  // testing::Test::Run first.
  EXPECT_EQ(written([](::Run& run) { write_record_comment(run, "VOR", 56); }),
            "\r\n\t<!-- VOR, offset 0x00000038 (56) -->\r\n");
  // The hexadecimal form is unsigned but the decimal one is signed 32-bit, so offsets from
  // 0x80000000 up print as negative numbers.
  EXPECT_EQ(written([](::Run& run) { write_record_comment(run, "Vor", 0x80000000u); }),
            "\r\n\t<!-- Vor, offset 0x80000000 (-2147483648) -->\r\n");
  // Labels of 64 bytes and more, or with an LF, take the general path; the
  // bytes are the same.
  for (std::size_t length : {63u, 64u, 65u, 200u}) {
    const std::string label(length, 'x');
    EXPECT_EQ(written([&](::Run& run) { write_record_comment(run, label.c_str(), 0xABCDEFu); }),
              "\r\n\t<!-- " + label + ", offset 0x00ABCDEF (11259375) -->\r\n")
        << length;
  }
  EXPECT_EQ(written([](::Run& run) { write_record_comment(run, "Two\nlines", 0); }),
            "\r\n\t<!-- Two\r\nlines, offset 0x00000000 (0) -->\r\n");
}

// Seventeen bytes are one more than a line holds. The last is 16 * 17 = 0x110, cut to 0x10, and
// gets a line of its own. A second blank follows the eighth byte, and each byte leaves a trailing
// blank.
TEST(Text, HexDumpLines) {
  std::vector<std::uint8_t> file(17);
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 17);
  EXPECT_EQ(written([](::Run& run) { write_hex_dump(run, 0, 17); }, file),
            crlf("\t\t<!--\n\t\t\t00 11 22 33 44 55 66 77  88 99 AA BB CC DD EE FF \n\t\t\t10 \n\t\t-->\n\n"));
}

// Dumping 16 bytes from offset 1 of a 3-byte file writes the two bytes that exist and still closes
// the comment. The damage message goes to the console, not into the XML, so the two are checked
// apart.
TEST(Text, HexDumpStopsAtTheEndOfTheFile) {
  std::vector<std::uint8_t> file = {1, 2, 3};
  testing::internal::CaptureStdout();
  std::string out = written([](::Run& run) {
    write_hex_dump(run, 1, 16);
    // The run lives only inside written(), so its damage flag has to be checked here.
    EXPECT_TRUE(run.in.damaged());
  }, file);
  std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, crlf("\t\t<!--\n\t\t\t02 03 \n\t\t-->\n\n"));
  EXPECT_EQ(console, "Damaged input at offset 0x00000001: 16 bytes to dump, only 2 left in the file\n");
}

// Punctuation and bytes from 0x80 up become hexadecimal references, while tab and CR pass and LF
// becomes CR LF. Two inputs carry an explicit length because a NUL would end a plain literal
// early; 15 even takes in the closing NUL, which is dropped like the inner one.
TEST(Text, QuotedText) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"St. John's", "\"St&#x2E; John&#x27;s\""},
      {"a&b<c>\"d", "\"a&#x26;b&#x3C;c&#x3E;&#x22;d\""},
      {"Z\xE9rich", "\"Z&#xE9;rich\""},
      {"tab\there", "\"tab\there\""},
      // Bytes XML cannot carry are left out, even as references.
      {std::string("a\x01\x0B\x0C\x1F"
                   "b",
                   6),
       "\"ab\""},
      {std::string("two\nlines\r\0end", 15), "\"two\r\nlines\rend\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(written([&](::Run& run) { write_quoted_text(run.out, c.in); }), c.out) << c.in;
}

// The three writers differ in what they escape: attributes leave > and ' alone, sign labels use
// &lt; and &gt;, and comments keep all markup characters. XML forbids two adjacent hyphens in a
// comment, so a blank parts them. The case with \x01 between hyphens shows that adjacency is
// judged after dropped bytes are gone.
TEST(Text, AttributeSignAndCommentWriters) {
  const struct {
    std::string in;
    std::string attribute, sign, comment;
  } cases[] = {
      {"Rhein-Main", "Rhein-Main", "Rhein-Main", "Rhein-Main"},
      {"a&b<c>\"d'", "a&#x26;b&#x3C;c>&#x22;d'", "a&#x26;b&lt;c&gt;&#x22;d'", "a&b<c>\"d'"},
      {"K\xF6ln", "K&#xF6;ln", "K&#xF6;ln", "K&#xF6;ln"},
      {"a--b---c", "a--b---c", "a--b---c", "a- -b- - -c"},
      {std::string("-\x01-", 3), "--", "--", "- -"},
      {"x\x1Fy", "xy", "xy", "xy"},
      // An LF is a line end; DEL, tab and CR pass as they are.
      {std::string("a\nb\x7F\0c\tz\r", 9),
       "a\r\nb\x7F"
       "c\tz\r",
       "a\r\nb\x7F"
       "c\tz\r",
       "a\r\nb\x7F"
       "c\tz\r"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(written([&](::Run& run) { write_attribute_text(run.out, c.in); }), c.attribute) << c.in;
    EXPECT_EQ(written([&](::Run& run) { write_sign_label_text(run.out, c.in); }), c.sign) << c.in;
    EXPECT_EQ(written([&](::Run& run) { write_comment_text(run.out, c.in); }), c.comment) << c.in;
  }
}

// Text ends at the first NUL, the given size or the maximum length, whichever comes first. A
// negative size is simply empty and no damage; a size running past the file keeps what is there
// and counts as damage.
TEST(Text, ReadFileText) {
  std::vector<std::uint8_t> file = {'A', 'B', 'C', 0, 'D', 'E'};
  Input in(file.data(), static_cast<std::uint32_t>(file.size()));
  EXPECT_EQ(read_file_text(in, 0, 6, 63), "ABC");
  EXPECT_EQ(read_file_text(in, 4, 2, 63), "DE");
  EXPECT_EQ(read_file_text(in, 4, 2, 1), "D");
  EXPECT_EQ(read_file_text(in, 0, -3, 63), "");
  EXPECT_FALSE(in.damaged());
  testing::internal::CaptureStdout();
  EXPECT_EQ(read_file_text(in, 4, 10, 63), "DE");
  EXPECT_EQ(read_file_text(in, 100, 10, 63), "");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(in.damage_count(), 2u);
}

// Values are little-endian, and a read that does not fit entirely gives 0 and counts once as
// damage: u32(2) needs bytes 2 to 5, but the last is 4.
TEST(Text, BoundsCheckedReaderNeverLeavesTheFile) {
  std::vector<std::uint8_t> file = {0x78, 0x56, 0x34, 0x12, 0xFF};
  Input in(file.data(), static_cast<std::uint32_t>(file.size()));
  EXPECT_EQ(in.u32(0), 0x12345678u);
  EXPECT_EQ(in.u16(3), 0xFF12u);
  EXPECT_EQ(in.u8(4), 0xFFu);
  EXPECT_FALSE(in.damaged());
  testing::internal::CaptureStdout();
  EXPECT_EQ(in.u32(2), 0u);
  EXPECT_EQ(in.u8(5), 0u);
  // Adding 4 to this offset wraps to 2 in 64 bits, so a check that compares offset + size with the
  // file size would let it through.
  EXPECT_EQ(in.u32(0xFFFFFFFFFFFFFFFEull), 0u);
  std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(in.damage_count(), 3u);
  EXPECT_EQ(console.substr(0, console.find('\n')),
            "Damaged input at offset 0x00000002: a read of 4 bytes goes past the end of the file (size 0x00000005)");
}

// Same file and mostly the same offsets as the test above, but a peek that does not fit gives 0
// without a console message and without marking the input as damaged.
TEST(Text, PeekingReadsTheSameAndReportsNothing) {
  std::vector<std::uint8_t> file = {0x78, 0x56, 0x34, 0x12, 0xFF};
  Input in(file.data(), static_cast<std::uint32_t>(file.size()));
  EXPECT_EQ(in.peek_u32(0), 0x12345678u);
  EXPECT_EQ(in.peek_u16(3), 0xFF12u);
  testing::internal::CaptureStdout();
  EXPECT_EQ(in.peek_u32(2), 0u);
  EXPECT_EQ(in.peek_u16(4), 0u);
  EXPECT_EQ(in.peek_u32(0xFFFFFFFFFFFFFFFEull), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(in.damaged());
}

}  // namespace
