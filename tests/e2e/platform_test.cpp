// What the operating system supplies, end to end, on whichever build is
// under test (the native one, or the Windows one under wine): the system's
// texts and codes, console line ends, named mappings shared between two
// decoders, and XML that is the same to the byte as the native build's.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/airport_records.h"
#include "tests/support/bgl_builder.h"
#include "samples/demo.h"
#include "tests/support/expected_text.h"
#include "tests/support/vexor_runner.h"

namespace {

// A file whose sections all point at one subsection that starts past the
// end: one damage line per section, enough to fill a pipe of one page.
std::vector<std::uint8_t> file_with_many_damage_lines() {
  const int sections = 120;
  BglBuilder bgl(sections);
  Bytes entry;
  entry.u32(0).s32(1).u32(0x7FFFFF00).s32(16);
  std::uint32_t table = bgl.append(entry);
  for (int i = 0; i < sections; ++i) bgl.add_raw_section(0x13, 1, table, 16);
  return bgl.build();
}

// Airports with a runway each, enough for a document of a few MiB: past
// the first MiB the output's buffers are written by a thread of their own.
std::vector<std::uint8_t> file_with_long_document() {
  std::vector<Bytes> airports;
  for (int i = 0; i < 2500; ++i) {
    LatLon here{40.0 + 0.01 * (i / 50), -120.0 + 0.01 * (i % 50)};
    airports.push_back(airport_record({.ident = "K" + std::to_string(1000 + i),
                                       .name = "Field " + std::to_string(i),
                                       .position = here,
                                       .alt_mm = 1000 * i,
                                       .subrecords = {runway_record({.surface = 4,
                                                                     .number = 1 + static_cast<std::uint32_t>(i % 36),
                                                                     .center = here,
                                                                     .length = 1000.0f + static_cast<float>(i),
                                                                     .width = 30,
                                                                     .heading = 10.0f * static_cast<float>(i % 36),
                                                                     .markings = 0xFF,
                                                                     .lights = 0x17})}}));
  }
  BglBuilder bgl(1);
  bgl.add_section(0x03, {Subsection(airports)});
  return bgl.build();
}

TEST(Platform, MissingInputGivesTheSystemsTextAndCode) {
  VexorResult r = run_vexor({.args = {"missing.bgl"}});
  const int code = system_error_code(SystemError::kFileNotFound);
  EXPECT_EQ(code, 2);  // ENOENT and ERROR_FILE_NOT_FOUND alike
  EXPECT_EQ(r.exit_code, 2);
  const std::string text = system_error_text(code);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '.');
  EXPECT_EQ(r.console, banner() + "Can't open missing.bgl\n(" + text + ")\nError code: 2\n");
  EXPECT_FALSE(r.has_xml);
}

// Text-mode console on Windows: every line ends in CR LF (the runner
// hands on the console with LF alone only when no line ends otherwise).
// The native build prints LF alone.
TEST(Platform, ConsoleLineEnds) {
  VexorResult r = run_vexor({.args = {"in.bgl"}, .input = empty_bgl()});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, done_console());
  const auto line_ends = std::count(r.raw_console.begin(), r.raw_console.end(), '\n');
  const auto returns = std::count(r.raw_console.begin(), r.raw_console.end(), '\r');
  EXPECT_EQ(line_ends, 7);
  EXPECT_EQ(returns, decoder_is_windows_build() ? line_ends : 0);
}

// While one decoder has its input mapped, a second one in the same logon
// (the same folder, on POSIX) is refused the mapping name with 183 and
// writes nothing; the first one ends normally afterwards.
TEST(Platform, TwoDecodersMappingAtOnce) {
  TempFolder dir;
  VexorRun first_run{.args = {"-t", "in.bgl", "first.xml"},
                     .input = file_with_many_damage_lines(),
                     .output_name = "first.xml"};
  StalledVexor first(first_run, dir);
  ASSERT_TRUE(first.wait_for_analyzing()) << "the first decoder never reached its input";

  VexorRun second_run{.args = {"-t", "in.bgl", "second.xml"}, .output_name = "second.xml"};
  VexorResult second = run_vexor(second_run, dir);
  EXPECT_EQ(second.exit_code, 183);
  EXPECT_EQ(second.console, banner() + "File mapping failed, object already exists\n, file: in.bgl\n(" +
                                system_error_text(183) + ")\nError code: 183\n");
  EXPECT_FALSE(second.has_xml);

  VexorResult held = first.finish();
  EXPECT_EQ(held.exit_code, 250);
  EXPECT_GT(held.raw_console.size(), 8192u) << "too little console to hold the first decoder";
  EXPECT_NE(held.console.find("The input is damaged"), std::string::npos);
  EXPECT_TRUE(held.has_xml);

  // Both gone: the name is free again.
  VexorResult third = run_vexor(second_run, dir);
  EXPECT_EQ(third.exit_code, 250);
  EXPECT_TRUE(third.has_xml);
}

// The same input through this build's own decoder and the one under test:
// the same XML to the byte (the date line masked) and the same console.
// Trivially so when both are the native build.
TEST(Platform, XmlIsTheSameAsTheNativeBuilds) {
  if (!decoder_is_windows_build()) GTEST_SKIP() << "the decoder under test is the native build";
  const std::vector<std::string> switch_sets[] = {{}, {"-t"}, {"-d", "-f", "-m"}, {"-t", "-d", "-f"}};
  for (const auto& switches : switch_sets) {
    std::vector<std::string> args = switches;
    args.push_back("in.bgl");
    VexorResult native = run_vexor({.args = args, .input = build_demo_bgl(), .native = true});
    VexorResult tested = run_vexor({.args = args, .input = build_demo_bgl()});
    ASSERT_TRUE(native.has_xml);
    ASSERT_TRUE(tested.has_xml);
    EXPECT_EQ(tested.exit_code, native.exit_code);
    EXPECT_TRUE(tested.xml == native.xml) << "XML differs with " << args.size() - 1 << " switches";
    EXPECT_EQ(tested.console.substr(tested.console.find("Analyzing")),
              native.console.substr(native.console.find("Analyzing")));
  }
}

TEST(Platform, LongXmlIsTheSameAsTheNativeBuilds) {
  if (!decoder_is_windows_build()) GTEST_SKIP() << "the decoder under test is the native build";
  const std::vector<std::uint8_t> input = file_with_long_document();
  VexorResult native = run_vexor({.args = {"in.bgl"}, .input = input, .native = true});
  VexorResult tested = run_vexor({.args = {"in.bgl"}, .input = input});
  ASSERT_TRUE(native.has_xml);
  ASSERT_TRUE(tested.has_xml);
  EXPECT_GT(native.xml.size(), 2u << 20);
  EXPECT_EQ(tested.exit_code, native.exit_code);
  EXPECT_TRUE(tested.xml == native.xml);
}

}  // namespace
