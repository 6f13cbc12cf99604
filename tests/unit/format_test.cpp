// The compile-time formats give exactly the bytes of the C library's
// snprintf with the same format, every LF written as CR LF.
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

#include "vexor/io/format.h"
#include "vexor/io/format_fixed.h"
#include "vexor/io/output.h"
#include "tests/support/temp_folder.h"

namespace {

template <typename... Args>
std::string by_snprintf(const char* fmt, Args... args) {
  int n = std::snprintf(nullptr, 0, fmt, args...);
  std::string text(static_cast<std::size_t>(n), '\0');
  std::snprintf(text.data(), text.size() + 1, fmt, args...);
  return text;
}

std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A sink that appends to a string through a small window, so that pieces
// meet its end often.
class StringSink {
 public:
  OutputWindow window() {
    used_ = text_.size();
    text_.resize(used_ + 24);
    return {text_.data() + used_, text_.data() + text_.size()};
  }
  void take(char* next) { text_.resize(static_cast<std::size_t>(next - text_.data())); }
  void put(const char* text, std::size_t length) { text_ += crlf(std::string(text, length)); }
  void put_plain(const char* text, std::size_t length) { text_.append(text, length); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::size_t used_ = 0;
};

template <FormatText F, typename... Args>
std::string printed(const Args&... args) {
  StringSink sink;
  print_to<F>(sink, args...);
  return sink.text();
}

// print<F> of the values against snprintf of F's text.
template <FormatText F, typename... Args>
void expect_snprintf_bytes(const Args&... args) {
  static constexpr auto kFormat = F;
  EXPECT_EQ(printed<F>(args...), crlf(by_snprintf(kFormat.text, args...))) << kFormat.text;
}

template <FormatText... F, typename T>
void expect_each_format(T value) {
  (expect_snprintf_bytes<F>(value), ...);
}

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
  // Every fixed-point format the decoder uses, and a few more.
  for (double v : values)
    expect_each_format<"%.2f", "%.2lf", "%0.2lf", "%.3f", "%0.3lf", "%.4lf", "%0.5lf", "%0.6lf", "%.0f", "%f",
                       "%.1f", "%.9f", "%.10f", "%.17f", "%.40f", "%.3fF">(v);
  for (float v : {0.125f, -2.5f, FLT_MAX, FLT_TRUE_MIN}) expect_each_format<"%.2f", "%f">(v);
}

TEST(Format, IntegerEdgeValues) {
  for (int v : {0, 1, -1, 7, 9, 10, 99, 100, 255, 4096, 65535, INT_MAX, INT_MIN, INT_MIN + 1})
    expect_each_format<"%d", "%.2d", "%.4d", "%.0d", "%i", "<%c>">(v);
  for (unsigned v : {0u, 1u, 9u, 10u, 0xABu, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u, UINT_MAX})
    expect_each_format<"%u", "%X", "%x", "%.8X", "%.8x", "%0.8x", "%.2X", "%.X", "%.0x", "%.0u">(v);
  for (std::uint16_t v : {0, 1, 65535}) expect_each_format<"%.4d", "%u">(v);
  for (std::int8_t v : {-128, 0, 127}) expect_each_format<"%d">(v);
}

TEST(Format, TextsAndMixedFormats) {
  const char* volatile null_holder = nullptr;  // unknown to the compiler's format checks
  const char* const null_text = null_holder;
  expect_snprintf_bytes<"%s">("");
  expect_snprintf_bytes<"a%%b%s">("c");
  expect_snprintf_bytes<"<%s>">("a\nb\n");
  expect_snprintf_bytes<"<%s>">(null_text);
  expect_snprintf_bytes<"\n\t<!-- %s, offset 0x%.8X (%d) -->\n">("VOR", 0x1234u, 0x1234);
  expect_snprintf_bytes<"\t<Vor lat=\"%s\" lon=\"%s\" alt=%s type=\"%s\"\n\t\tfrequency=\"%.3f\" magvar=\"%.2f\"">(
      "47.500000", "-122.250000", "\"110.00\"", "HIGH", 116.8, -17.0);
  expect_snprintf_bytes<"<!--\n\tdecoded by vexor on %.4d-%.2d-%.2d, %.2d:%.2d:%.2d\n-->\n">(2026, 1, 9, 0, 5, 59);
  // A std::string is written up to its first NUL, as its c_str() would be.
  EXPECT_EQ(printed<"[%s]">(std::string("ab\0cd", 5)), "[ab]");
  NumberText number;
  number.end_at(write_fixed(number.begin(), 2.675, 2));
  EXPECT_EQ(printed<"<%s>">(number), "<2.67>");
  EXPECT_EQ(static_cast<std::string>(number), "2.67");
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
    std::string got;
    switch (i % 6) {
      case 0: got = printed<"%.2f">(v); break;
      case 1: got = printed<"%.3f">(v); break;
      case 2: got = printed<"%.4f">(v); break;
      case 3: got = printed<"%0.5lf">(v); break;
      case 4: got = printed<"%0.6lf">(v); break;
      default: got = printed<"%.0f">(v); break;
    }
    const char* fmt = formats[i % 6];
    std::string want = by_snprintf(fmt, v);
    if (got != want) {
      ++mismatches;
      ADD_FAILURE() << fmt << " of " << std::hexfloat << v << ": " << got << " instead of " << want;
    }
    std::uint32_t u = static_cast<std::uint32_t>(random());
    int d = static_cast<int>(u);
    if (printed<"%d %u %.8X %.2X %x">(d, u, u, u & 0xFF, u) != by_snprintf("%d %u %.8X %.2X %x", d, u, u, u & 0xFF, u)) {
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

// The writer turns every LF into CR LF, also across its buffer's end and
// in a literal run longer than its buffer.
TEST(Format, OutputWritesCrLf) {
  TempFolder dir;
  std::string path = dir.file("format_test_output.txt");
  std::string want;
  {
    Output out;
    ASSERT_TRUE(out.open(path.c_str()));
    for (int i = 0; i < 3000; ++i) {
      out.print<"\t<Line n=\"%d\" x=\"%.2f\" text=\"%s\" />\n">(i, i * 0.5, "a\nb");
      want += by_snprintf("\t<Line n=\"%d\" x=\"%.2f\" text=\"%s\" />\r\n", i, i * 0.5, "a\r\nb");
      out.put_char('\n');
      want += "\r\n";
    }
    // A text longer than the whole buffer, as a value and put alone.
    std::string literal(40000, 'x');
    literal[100] = literal[16383] = literal[39999] = '\n';
    out.print<"%s|">(literal);
    out.put(literal.data(), literal.size());
    want += crlf(literal) + "|" + crlf(literal);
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

// Through the output's buffer the formats give snprintf's bytes wherever
// the buffer ends: every kind of piece, numbers too wide for the room
// left, LFs in values, a value longer than the buffer, words of every
// length from 0 to 39, a NumberText.
TEST(Format, OutputGivesSnprintfBytesAcrossItsBuffer) {
  TempFolder dir;
  std::string path = dir.file("format_test_print.txt");
  Output out;
  ASSERT_TRUE(out.open(path.c_str()));
  std::string want;
  std::mt19937 random(7);
  const std::string long_text = std::string(20000, 'y') + "\n" + std::string(100, 'z');
#define BOTH(fmt, ...)            \
  out.print<fmt>(__VA_ARGS__); \
  want += crlf(by_snprintf(fmt, __VA_ARGS__))
  for (int i = 0; i < 4000; ++i) {
    int d = static_cast<int>(random());
    unsigned u = static_cast<unsigned>(random());
    double x = std::ldexp(static_cast<double>(d), static_cast<int>(u % 64) - 40);
    BOTH("\t<Line n=\"%d\" u=\"%u\" x=\"%.2lf\" y=\"%0.6lf\" z=\"%f\"\n", d, u, x, x, x);
    BOTH("%.8X|%X|%x|%.2X|%.X|%i%%%c%c\n", u, u, u, u & 0xFF, 0u, d % 100, 'q', '\n');
    BOTH("<%s><%s>\n", "a\nb", i % 7 == 0 ? "" : "text");
    BOTH("%.3f %.0f %.9f\n", 1e300 * (i % 3), -x, std::nan(""));
    BOTH("[%s]", (i % 500 == 0 ? long_text : std::string("short")).c_str());
    // Values around the length that is copied in one pass.
    const std::string word(static_cast<std::size_t>(i % 40), static_cast<char>('a' + i % 26));
    out.print<"(%s|%s)">(word, word.c_str());
    want += "(" + word + "|" + word + ")";
    NumberText number;
    number.end_at(write_fixed(number.begin(), x, 3));
    out.print<"<%s>">(number);
    want += "<" + by_snprintf("%.3f", x) + ">";
  }
#undef BOTH
  out.print<"no conversion\n">();
  want += "no conversion\r\n";
  ASSERT_EQ(out.close(), 0);
  std::string got = file_bytes(path);
  std::remove(path.c_str());
  EXPECT_GT(want.size(), 400000u);
  EXPECT_TRUE(want == got) << "the outputs differ from byte "
                           << std::mismatch(want.begin(), want.end(), got.begin(), got.end()).first - want.begin();
}

}  // namespace
