// The formatted writes give exactly the bytes of the C library's snprintf
// with the same format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "format.h"
#include "output.h"

namespace {

template <typename... Args>
std::string by_snprintf(const char* fmt, Args... args) {
  int n = std::snprintf(nullptr, 0, fmt, args...);
  std::string text(static_cast<std::size_t>(n), '\0');
  std::snprintf(text.data(), text.size() + 1, fmt, args...);
  return text;
}

template <typename... Args>
std::string by_format(const char* fmt, Args... args) {
  return format_text(fmt, args...);
}

// Every fixed-point format the decoder uses, and a few more.
const char* const kFixedFormats[] = {"%.2f", "%.2lf", "%0.2lf", "%.3f", "%0.3lf", "%.4lf", "%0.5lf",
                                     "%0.6lf", "%.0f", "%f", "%.1f", "%.17f", "%.40f", "%8.2f|",
                                     "%-8.2f|", "%08.2f", "%+.2f", "% .2f", "%#.0f", "%F", "%.3fF"};

TEST(Format, FixedEdgeValues) {
  const double values[] = {0.0,
                           -0.0,
                           0.125,  // ties: the binary value is exact, printf rounds to even
                           0.375,
                           2.5,
                           0.5,
                           1.5,
                           -0.125,
                           2.675,  // just below its tie in binary
                           1.005,
                           0.0049999999999999992,
                           0.005,
                           0.0050000000000000001,
                           0.995,
                           0.9999999,  // rounds up to a longer whole part
                           999999.9999999,
                           9.995,
                           99.995,
                           999999.995,
                           0.0000005,
                           0.00000049999999999999994,
                           1e15 + 0.5,
                           4503599627370495.5,
                           9007199254740993.0,
                           -122.5,
                           47.51,
                           3.2808,
                           110.3,
                           -2147483.648,
                           3.0e38,
                           DBL_MAX,
                           -DBL_MAX,
                           DBL_MIN,
                           DBL_TRUE_MIN,
                           DBL_MIN / 3.0,
                           -DBL_TRUE_MIN,
                           static_cast<double>(FLT_MAX),
                           static_cast<double>(FLT_MIN),
                           HUGE_VAL,
                           -HUGE_VAL,
                           std::nan(""),
                           -std::nan("")};
  for (const char* fmt : kFixedFormats)
    for (double v : values) EXPECT_EQ(by_format(fmt, v), by_snprintf(fmt, v)) << fmt << " of " << v;
}

TEST(Format, IntegerEdgeValues) {
  const int ints[] = {0, 1, -1, 7, 9, 10, 99, 100, 255, 4096, 65535, INT_MAX, INT_MIN, INT_MIN + 1};
  const char* const int_formats[] = {"%d",  "%.2d", "%.4d", "%5d|", "%-5d|", "%05d", "%+d", "% d",
                                     "%.0d", "%i",  "%c",   "%hd",  "%hhd",  "%3c|"};
  for (const char* fmt : int_formats)
    for (int v : ints) EXPECT_EQ(by_format(fmt, v), by_snprintf(fmt, v)) << fmt << " of " << v;

  const unsigned uints[] = {0u, 1u, 9u, 10u, 0xABu, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u, UINT_MAX};
  const char* const uint_formats[] = {"%u",   "%X",  "%x",  "%.8X", "%.8x",  "%0.8x", "%.2X", "%.X",
                                      "%08X", "%#x", "%#X", "%o",   "%#o",   "%.0x",  "%hu",  "%hhX"};
  for (const char* fmt : uint_formats)
    for (unsigned v : uints) EXPECT_EQ(by_format(fmt, v), by_snprintf(fmt, v)) << fmt << " of " << v;

  const unsigned long long wide[] = {0ull,          1ull,        0xFFFFFFFFull, 0x100000000ull, 9999999999999999999ull,
                                     10000000000000000000ull, ULLONG_MAX};
  for (const char* fmt : {"%llu", "%llX", "%08llX", "%llx", "%llo"})
    for (unsigned long long v : wide) EXPECT_EQ(by_format(fmt, v), by_snprintf(fmt, v)) << fmt << " of " << v;
  for (long long v : {0ll, -1ll, LLONG_MIN, LLONG_MAX}) EXPECT_EQ(by_format("%lld", v), by_snprintf("%lld", v));
  for (long v : {0l, -1l, LONG_MIN, LONG_MAX}) EXPECT_EQ(by_format("%ld", v), by_snprintf("%ld", v));
  for (unsigned long v : {0ul, ULONG_MAX}) EXPECT_EQ(by_format("%lu|%lx", v, v), by_snprintf("%lu|%lx", v, v));
  std::size_t size = 12345;
  EXPECT_EQ(by_format("%zu", size), by_snprintf("%zu", size));
}

TEST(Format, TextsAndMixedFormats) {
  EXPECT_EQ(by_format("%s", ""), "");
  EXPECT_EQ(by_format("a%%b%s", "c"), by_snprintf("a%%b%s", "c"));
  EXPECT_EQ(by_format("[%6s|%-6s|%.2s]", "ab", "cd", "efgh"), by_snprintf("[%6s|%-6s|%.2s]", "ab", "cd", "efgh"));
  EXPECT_EQ(by_format("%*d|%-*d|%.*f", 5, 42, 4, 7, 3, 2.0), by_snprintf("%*d|%-*d|%.*f", 5, 42, 4, 7, 3, 2.0));
  // Conversions the writers do not take on go through snprintf for their value.
  EXPECT_EQ(by_format("%e %g %.3G %Lf", 1234.5, 0.0001, 1e20, 2.5L),
            by_snprintf("%e %g %.3G %Lf", 1234.5, 0.0001, 1e20, 2.5L));
  EXPECT_EQ(by_format("%.50f", 0.1), by_snprintf("%.50f", 0.1));
  const char* record = "\n\t<!-- %s, offset 0x%.8X (%d) -->\n";
  EXPECT_EQ(by_format(record, "VOR", 0x1234u, 0x1234), by_snprintf(record, "VOR", 0x1234u, 0x1234));
  const char* vor = "\t<Vor lat=\"%s\" lon=\"%s\" alt=%s type=\"%s\"\n\t\tfrequency=\"%.3f\" magvar=\"%.2f\"";
  EXPECT_EQ(by_format(vor, "47.500000", "-122.250000", "\"110.00\"", "HIGH", 116.8, -17.0),
            by_snprintf(vor, "47.500000", "-122.250000", "\"110.00\"", "HIGH", 116.8, -17.0));
}

// A few million values from a fixed seed: any bit pattern (every exponent,
// subnormals, NaN and infinities), values of the sizes the decoder
// writes, values at and a step or two from the decimal ties of each
// precision (where the double product alone cannot tell), exact binary
// ties (multiples of a power of one half), and small values whose
// digits lie far below the point.
TEST(Format, RandomValuesMatchSnprintf) {
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> everyday(-100000.0, 100000.0);
  const char* const formats[] = {"%.2f", "%.3f", "%.4f", "%0.5lf", "%0.6lf", "%.0f"};
  const int precisions[] = {2, 3, 4, 5, 6, 0};
  int mismatches = 0;
  for (int i = 0; i < 1000000 && mismatches < 5; ++i) {
    double v;
    switch (i % 5) {
      case 0: {
        std::uint64_t bits = random();
        std::memcpy(&v, &bits, sizeof v);
        break;
      }
      case 1: v = everyday(random); break;
      case 2: {
        double whole = static_cast<double>(static_cast<std::int64_t>(random() % 20000001) - 10000000);
        v = std::ldexp(whole, -static_cast<int>(random() % 12));
        break;
      }
      case 3: v = std::ldexp(everyday(random), -static_cast<int>(random() % 64)); break;
      default: {
        const double unit = std::pow(10.0, -precisions[i % 6]);
        double tie = (static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) + 0.5) * unit;
        const int steps = static_cast<int>(random() % 3);  // the double nearest the tie, or one or two away
        for (int step = 0; step < steps; ++step) tie = std::nextafter(tie, (random() & 1) ? 1e9 : -1e9);
        v = tie;
      }
    }
    const char* fmt = formats[i % 6];
    std::string want = by_snprintf(fmt, v), got = by_format(fmt, v);
    if (got != want) {
      ++mismatches;
      ADD_FAILURE() << fmt << " of " << std::hexfloat << v << ": " << got << " instead of " << want;
    }
    std::uint32_t u = static_cast<std::uint32_t>(random());
    int d = static_cast<int>(u);
    const char* ints = "%d %u %.8X %.2X %x";
    if (by_format(ints, d, u, u, u & 0xFF, u) != by_snprintf(ints, d, u, u, u & 0xFF, u)) {
      ++mismatches;
      ADD_FAILURE() << "integers of " << u;
    }
  }
}

TEST(Format, WritersAlone) {
  char text[kNumberTextMax];
  EXPECT_EQ(std::string(text, write_fixed(text, 2.675, 2)), "2.67");
  EXPECT_EQ(std::string(text, write_fixed(text, -0.0, 2)), "-0.00");
  EXPECT_EQ(std::string(text, write_signed(text, LLONG_MIN, 1)), "-9223372036854775808");
  EXPECT_EQ(std::string(text, write_signed(text, -7, 3)), "-007");
  EXPECT_EQ(std::string(text, write_unsigned(text, 0xBEEF, 16, 8, true)), "0000BEEF");
  EXPECT_EQ(std::string(text, write_unsigned(text, 0, 10, 0, false)), "");
  EXPECT_EQ(std::string(text, write_hex8(text, 0xBEEF, true)), "0000BEEF");
  EXPECT_EQ(std::string(text, write_hex8(text, 0xABCDEF09u, false)), "abcdef09");
}

// A format is parsed once and kept by its address: other text at the same
// address, shorter or longer, and a sink that ends lines the other way,
// are written from their own parse.
TEST(Format, KeptFormatsFollowTheirText) {
  char fmt[32];
  std::strcpy(fmt, "a%db\n");
  EXPECT_EQ(format_text(fmt, 1), "a1b\n");
  EXPECT_EQ(format_text(fmt, 2), "a2b\n");
  std::strcpy(fmt, "%s|%.2f|%*d");
  EXPECT_EQ(format_text(fmt, "x", 0.125, 3, 7), "x|0.12|  7");
  std::strcpy(fmt, "%s");
  EXPECT_EQ(format_text(fmt, "y"), "y");
  std::strcpy(fmt, "%s%");  // a conversion cut short writes nothing more
  EXPECT_EQ(format_text(fmt, "z"), "z");

  std::string path = ::testing::TempDir() + "format_test_kept.txt";
  static const char kLine[] = "<%s>\n";
  {
    Output out;
    ASSERT_TRUE(out.open(path.c_str()));
    out.write(kLine, "file");
    EXPECT_EQ(format_text(kLine, "text"), "<text>\n");
    out.write(kLine, "file");
    ASSERT_EQ(out.close(), 0);
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char got[64] = {};
  std::size_t n = std::fread(got, 1, sizeof got - 1, f);
  std::fclose(f);
  std::remove(path.c_str());
  EXPECT_EQ(std::string(got, n), "<file>\r\n<file>\r\n");
}

// The writer turns every LF into CR LF, also across its buffer's end and
// in a literal run longer than its buffer.
TEST(Format, OutputWritesCrLf) {
  std::string path = ::testing::TempDir() + "format_test_output.txt";
  std::string want;
  {
    Output out;
    ASSERT_TRUE(out.open(path.c_str()));
    for (int i = 0; i < 3000; ++i) {
      out.write("\t<Line n=\"%d\" x=\"%.2f\" text=\"%s\" />\n", i, i * 0.5, "a\nb");
      want += by_snprintf("\t<Line n=\"%d\" x=\"%.2f\" text=\"%s\" />\r\n", i, i * 0.5, "a\r\nb");
      out.put_char('\n');
      want += "\r\n";
    }
    // A format whose text is longer than the whole buffer, and the same
    // long text as a value.
    std::string literal(40000, 'x');
    literal[100] = literal[16383] = literal[39999] = '\n';
    std::string crlf;
    for (char c : literal) crlf += c == '\n' ? "\r\n" : "x";
    out.write((literal + "%d").c_str(), 7);
    out.write("%s|", literal.c_str());
    want += crlf + "7" + crlf + "|";
    out.put("end\n");
    want += "end\r\n";
    ASSERT_EQ(out.close(), 0);
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string got;
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) got.append(block, n);
  std::fclose(f);
  std::remove(path.c_str());
  EXPECT_EQ(got, want);
}

// The whole of a file's bytes.
std::string file_bytes(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "(cannot open " + path + ")";
  std::string got;
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) got.append(block, n);
  std::fclose(f);
  return got;
}

// A format cut by the compiler gives write()'s bytes, wherever the
// buffer ends: every kind of piece, numbers too wide for the room left,
// LFs in values, a value longer than the buffer, a std::string with a
// NUL in it (written up to the NUL, as its c_str() would be), words
// of every length from 0 to 39, a NumberText.
TEST(Format, PrintGivesWriteBytes) {
  std::string by_write = ::testing::TempDir() + "format_test_write.txt";
  std::string by_print = ::testing::TempDir() + "format_test_print.txt";
  Output a, b;
  ASSERT_TRUE(a.open(by_write.c_str()));
  ASSERT_TRUE(b.open(by_print.c_str()));
  std::mt19937 random(7);
  const std::string long_text = std::string(20000, 'y') + "\n" + std::string(100, 'z');
  const std::string with_nul("ab\0cd", 5);
  const char* volatile null_holder = nullptr;  // unknown to the compiler's format checks
  const char* const null_text = null_holder;
#define BOTH(fmt, ...)          \
  a.write(fmt, __VA_ARGS__); \
  b.print<fmt>(__VA_ARGS__)
  for (int i = 0; i < 4000; ++i) {
    int d = static_cast<int>(random());
    unsigned u = static_cast<unsigned>(random());
    double x = std::ldexp(static_cast<double>(d), static_cast<int>(u % 64) - 40);
    BOTH("\t<Line n=\"%d\" u=\"%u\" x=\"%.2lf\" y=\"%0.6lf\" z=\"%f\"\n", d, u, x, x, x);
    BOTH("%.8X|%X|%x|%.2X|%.X|%i%%%c%c\n", u, u, u, u & 0xFF, 0u, d % 100, 'q', '\n');
    BOTH("<%s><%s>%s\n", "a\nb", i % 7 == 0 ? "" : "text", null_text);
    BOTH("%.3f %.0f %.9f\n", 1e300 * (i % 3), -x, std::nan(""));
    a.write("[%s|%s]", (i % 500 == 0 ? long_text : std::string("short")).c_str(), with_nul.c_str());
    b.print<"[%s|%s]">(i % 500 == 0 ? long_text : std::string("short"), with_nul);
    BOTH("%s", "");
    // Values around the length that is copied in one pass.
    const std::string word(static_cast<std::size_t>(i % 40), static_cast<char>('a' + i % 26));
    a.write("(%s|%s)", word.c_str(), word.c_str());
    b.print<"(%s|%s)">(word, word.c_str());
    NumberText number;
    number.end_at(write_fixed(number.begin(), x, 3));
    a.write("<%s>", number.c_str());
    b.print<"<%s>">(number);
  }
#undef BOTH
  a.print<"no conversion\n">();
  b.write("no conversion\n");
  ASSERT_EQ(a.close(), 0);
  ASSERT_EQ(b.close(), 0);
  std::string want = file_bytes(by_write), got = file_bytes(by_print);
  std::remove(by_write.c_str());
  std::remove(by_print.c_str());
  EXPECT_GT(want.size(), 400000u);
  EXPECT_TRUE(want == got) << "the outputs differ from byte "
                           << std::mismatch(want.begin(), want.end(), got.begin(), got.end()).first - want.begin();
}

}  // namespace
