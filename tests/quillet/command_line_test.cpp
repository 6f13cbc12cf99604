// The decoder's command line and argument vector.
#include <gtest/gtest.h>

#include "quillet/command_line.h"

namespace {

// Sets only the three names and leaves the rest at the defaults of DecoderRequest; the NoSwitches
// case holds only if those defaults turn no switch on.
DecoderRequest request(std::string input = "C:\\scenery\\ap.bgl", std::string output = "C:\\out\\ap.xml") {
  DecoderRequest r;
  r.decoderPath = "C:\\tools\\vexor.exe";
  r.inputName = std::move(input);
  r.outputPath = std::move(output);
  return r;
}

// The directory is cut after the last slash or backslash, whichever comes later: in
// C:/mixed\dir/quillet.exe that is the slash after dir. A separator at index 0 is treated as none,
// and double quotes are dropped from the result.
TEST(DecoderPath, IsBesideTheOwnExecutable) {
  struct Case {
    const char* own;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\tools\\quillet.exe", "vexor.exe", "C:\\tools\\vexor.exe"},
      {"/usr/local/bin/quillet", "vexor", "/usr/local/bin/vexor"},
      {"C:/mixed\\dir/quillet.exe", "vexor.exe", "C:/mixed\\dir/vexor.exe"},
      {"quillet.exe", "vexor.exe", "vexor.exe"},  // no separator: empty directory
      {"/quillet", "vexor", "vexor"},              // the first character never counts
      {"C:\\odd\"dir\\quillet.exe", "vexor.exe", "C:\\odddir\\vexor.exe"},
  };
  for (const Case& c : cases) EXPECT_EQ(decoder_path(c.own, c.name), c.expected) << c.own;
}

struct LineCase {
  const char* name;
  DecoderRequest request;
  const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of the struct's raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Changes its own copy and returns it, so a case can be written as one expression. The plain
// function pointer accepts only lambdas without captures.
DecoderRequest with(DecoderRequest r, void (*change)(DecoderRequest&)) {
  change(r);
  return r;
}

class CommandLine : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLine, IsBuiltExactly) {
  // The comparison is exact down to the blank that ends each expected line, after the last
  // argument.
  EXPECT_EQ(build_command_line(GetParam().request), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(
        LineCase{"NoSwitches", request(),
                 "\"C:\\tools\\vexor.exe\" \"C:\\scenery\\ap.bgl\" \"C:\\out\\ap.xml\" "},
        LineCase{"FullExample", with(request(), [](DecoderRequest& r) {
                   r.latLonDms = r.terse = r.partial = true;
                   // A negative latitude becomes the letter S and the absolute value to three
                   // decimals, -33.9461 giving -nS33.946; the positive longitude gets no letter.
                   r.latitude = -33.9461;
                   r.longitude = 151.1772;
                   r.radius = 25;
                 }),
                 "\"C:\\tools\\vexor.exe\" \"C:\\scenery\\ap.bgl\" \"C:\\out\\ap.xml\" "
                 "-d -t -r25 -nS33.946 -e151.177 "},
        LineCase{"EverySwitchInOrder", with(request(), [](DecoderRequest& r) {
                   r.latLonDms = r.miles = r.feet = r.terse = r.partial = true;
                   r.latitude = 12.3456;
                   r.longitude = -0.5;
                   // The fraction of the radius is cut off, giving -r150, whereas the latitude
                   // above is rounded, 12.3456 to 12.346.
                   r.radius = 150.9;
                 }),
                 "\"C:\\tools\\vexor.exe\" \"C:\\scenery\\ap.bgl\" \"C:\\out\\ap.xml\" "
                 "-d -m -f -t -r150 -n12.346 -eW0.500 "},
        LineCase{"ZeroAndMinusHalf", with(request(), [](DecoderRequest& r) {
                   r.partial = true;
                   // Zero counts as non-negative and gets no letter. With partial on, a zero
                   // radius is still written, as -r0.
                   r.latitude = 0.0;
                   r.longitude = -0.5;
                   r.radius = 0;
                 }),
                 "\"C:\\tools\\vexor.exe\" \"C:\\scenery\\ap.bgl\" \"C:\\out\\ap.xml\" "
                 "-r0 -n0.000 -eW0.500 "},
        LineCase{"PartialValuesIgnoredWhenOff", with(request(), [](DecoderRequest& r) {
                   r.miles = true;
                   r.latitude = 10;
                   r.radius = 5;
                 }),
                 "\"C:\\tools\\vexor.exe\" \"C:\\scenery\\ap.bgl\" \"C:\\out\\ap.xml\" -m "},
        LineCase{"QuotesRemoved", request("C:\\my \"best\" ap.bgl", "\"C:\\out\\a b.xml\""),
                 "\"C:\\tools\\vexor.exe\" \"C:\\my best ap.bgl\" \"C:\\out\\a b.xml\" "},
        LineCase{"EmptyInputStillQuoted", request(""),
                 "\"C:\\tools\\vexor.exe\" \"\" \"C:\\out\\ap.xml\" "},
        // A name ending in a backslash must not escape its closing quote and
        // swallow the next argument.
        LineCase{"TrailingBackslashDoubled", request("C:\\scenery\\", "C:\\out\\x.xml"),
                 "\"C:\\tools\\vexor.exe\" \"C:\\scenery\\\\\" \"C:\\out\\x.xml\" "},
        LineCase{"InjectionAttemptStaysOneArgument",
                 request("a.bgl\" -t \"b", "C:\\out\\x.xml"),
                 "\"C:\\tools\\vexor.exe\" \"a.bgl -t b\" \"C:\\out\\x.xml\" "}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(DecoderArguments, OneArgumentPerNameAndSwitch) {
  DecoderRequest r = request("/home/u/my \"scenery\"/ap.bgl", "/tmp/out dir/ap.xml");
  r.decoderPath = "/opt/q/vexor";
  r.latLonDms = r.partial = true;
  r.latitude = -33.9461;
  r.longitude = 151.1772;
  r.radius = 25;
  // Names carry no surrounding quotes here, as each element is already one argument, but quotes
  // inside a name are still removed.
  const std::vector<std::string> expected{"/opt/q/vexor", "/home/u/my scenery/ap.bgl",
                                          "/tmp/out dir/ap.xml", "-d", "-r25", "-nS33.946",
                                          "-e151.177"};
  EXPECT_EQ(build_decoder_arguments(r), expected);
}

TEST(DecoderArguments, OutOfRangeRadiusIsStillDefined) {
  DecoderRequest r = request();
  r.partial = true;
  // Far beyond the range of int, where a plain conversion would be undefined behaviour; the
  // expected result is the largest 32-bit signed value.
  r.radius = 1e300;
  EXPECT_EQ(build_switches(r)[0], "-r2147483647");
}

TEST(QuoteArgument, DoublesOnlyTheBackslashesBeforeTheQuote) {
  EXPECT_EQ(quote_argument(""), "\"\"");
  EXPECT_EQ(quote_argument("a\\b"), "\"a\\b\"");
  // Two backslashes at the end become four, so the closing quote keeps its meaning; the single one
  // inside a\b above stays as it is.
  EXPECT_EQ(quote_argument("a\\\\"), "\"a\\\\\\\\\"");
  EXPECT_EQ(quote_argument("with blank"), "\"with blank\"");
}

}  // namespace
