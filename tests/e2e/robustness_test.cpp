// Damaged files never crash or hang the decoder, and whatever it writes
// is a well-formed document: the demo file and a file mixing simulator
// generations, cut short at many lengths and with bytes overwritten, in
// several switch combinations.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>

#include "samples/demo.h"
#include "tests/support/generation_file.h"
#include "tests/support/vexor_runner.h"
#include "tests/support/xml_check.h"

namespace {

const std::vector<std::vector<std::string>> kSwitchSets = {
    {"in.bgl"},
    {"-t", "-d", "-f", "-m", "in.bgl"},
    {"-n", "N47:00", "-e", "W122:20", "-r", "40", "in.bgl"},
};

std::vector<std::uint8_t> demo_catalogue_bytes() {
  std::ifstream f(VEXOR_SOURCE_DIR "/samples/objfile.txt", std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void expect_sound_run(const std::vector<std::uint8_t>& file, const std::vector<std::string>& args,
                      const std::string& what) {
  std::vector<std::uint8_t> catalogue = demo_catalogue_bytes();
  VexorResult r = run_vexor({.args = args, .input = file, .catalogue = std::string(catalogue.begin(), catalogue.end())});
  std::string where = what + " with " + args.front();
  if (file.size() < 56) {
    EXPECT_EQ(r.exit_code, 0) << where;
    return;
  }
  ASSERT_TRUE(r.exit_code == 0 || r.exit_code == 250 || r.exit_code == 251)
      << where << " exited with " << r.exit_code << "\n" << r.console;
  bool damaged = r.console.find("Damaged input at offset 0x") != std::string::npos;
  bool announced = r.console.find("appears to be made for a later simulator generation") != std::string::npos;
  bool left_out = r.console.find("\nLeft out: ") != std::string::npos;
  EXPECT_EQ(r.exit_code == 250, damaged) << where;
  EXPECT_EQ(r.exit_code == 251, announced && !damaged) << where;
  // The look before the walk finds a later-generation record exactly when
  // the walk steps over one.
  EXPECT_EQ(announced, left_out) << where << "\n" << r.console;
  ASSERT_TRUE(r.has_xml) << where;
  EXPECT_EQ(check_well_formed(r.xml), "") << where;
}

// The decoding logic is the same on every platform; one platform's runs
// suffice, and hundreds of starts under an emulator would not.
bool skip_under_runner() {
  const char* runner = std::getenv("VEXOR_TEST_RUNNER");
  return runner && *runner;
}

TEST(Robustness, DemoCutShortAtManyLengths) {
  if (skip_under_runner()) GTEST_SKIP() << "decoding is the same on every platform";
  std::vector<std::uint8_t> demo = build_demo_bgl();
  for (std::size_t length = 40; length < demo.size(); length += 37) {
    std::vector<std::uint8_t> cut(demo.begin(), demo.begin() + static_cast<std::ptrdiff_t>(length));
    expect_sound_run(cut, kSwitchSets[length % kSwitchSets.size()], "cut at " + std::to_string(length));
  }
}

TEST(Robustness, DemoWithBytesOverwritten) {
  if (skip_under_runner()) GTEST_SKIP() << "decoding is the same on every platform";
  std::vector<std::uint8_t> demo = build_demo_bgl();
  std::uint32_t state = 12345;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  const std::uint8_t kValues[] = {0x00, 0xFF, 0x7F, 0x80, 0x01};
  for (int round = 0; round < 400; ++round) {
    std::vector<std::uint8_t> damaged = demo;
    // Keep the header's mark so the walk runs; damage one to four bytes
    // past it with values that make sizes, counts and offsets extreme.
    int bytes = 1 + static_cast<int>(next() % 4);
    for (int i = 0; i < bytes; ++i) {
      std::size_t at = 56 + next() % (demo.size() - 56);
      damaged[at] = kValues[next() % 5];
    }
    expect_sound_run(damaged, kSwitchSets[static_cast<std::size_t>(round) % kSwitchSets.size()],
                     "round " + std::to_string(round));
  }
}

TEST(Robustness, LaterGenerationFileCutShortAndWithBytesOverwritten) {
  if (skip_under_runner()) GTEST_SKIP() << "decoding is the same on every platform";
  std::vector<std::uint8_t> file = mixed_generation_file(true).bytes;
  for (std::size_t length = 40; length < file.size(); length += 23) {
    std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
    expect_sound_run(cut, kSwitchSets[length % kSwitchSets.size()], "cut at " + std::to_string(length));
  }
  std::uint32_t state = 777;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  const std::uint8_t kValues[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0x03};
  for (int round = 0; round < 150; ++round) {
    std::vector<std::uint8_t> damaged = file;
    for (int i = 0, bytes = 1 + static_cast<int>(next() % 4); i < bytes; ++i)
      damaged[56 + next() % (file.size() - 56)] = kValues[next() % 6];
    expect_sound_run(damaged, kSwitchSets[static_cast<std::size_t>(round) % kSwitchSets.size()],
                     "round " + std::to_string(round));
  }
}

TEST(Robustness, CheckerRefusesIllFormedDocuments) {
  const char* bad[] = {
      "<a><b></a>",       "<a x=\"1\" x=\"2\"/>", "<a>&bogus;</a>",     "<a><!-- x -- y --></a>",
      "<a x=\"<\"/>",     "<a/><b/>",             "<a>\x01</a>",        "<a>&#x01;</a>",
      "<a x=1/>",         "<a>\xE9</a>",          "<a><!-- x---></a>",  "<a>",
  };
  for (const char* doc : bad) EXPECT_NE(check_well_formed(doc), "") << doc;
  EXPECT_EQ(check_well_formed("<!-- c -->\r\n<a x='1' y=\"&#x26;&lt;\">t<b/><!-- - - --></a>\r\n"), "");
}

}  // namespace
