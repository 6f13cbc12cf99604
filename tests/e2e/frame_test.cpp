// The run sequence, the document frame and the section walk, end to end.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "tests/support/bgl_builder.h"
#include "tests/support/expected_text.h"
#include "tests/support/vexor_runner.h"

namespace {

// The usage line is kept apart from its two endings: a mistake on the command line is expected to
// print it with the hint, and a request for help to print it with the switch list.
const std::string kUsage = "Usage: vexor [-switches] infile.bgl [outfile.xml]\n";
const std::string kHint = "Type vexor -? for help\n";
const std::string kHelp =
    "\nSwitches:\n"
    "  -t       Do not print verbose information to output file\n"
    "  -d       Print lat/lon as DD/MM/SS instead of decimal deg\n"
    "  -f       Print altitudes in feet instead of meters\n"
    "  -m       Print ranges in nautical miles instead of meters\n"
    "  -n<arg>  Center latitude of circle for partial decoding\n"
    "  -e<arg>  Center longitude of circle for partial decoding\n"
    "  -r<arg>  Radius of circle (in KM) for partial decoding\n";

// The catalogue failure comes first because these runs supply no catalogue and the decoder looks
// for one before it announces the input. Expected console text is compared whole, so this order
// matters.
std::string analyzing(const std::string& name = "in.bgl") {
  return missing_catalogue_lines() + "Analyzing " + name + "...\n";
}

// These runs stop before the catalogue lookup, hence no missing-catalogue lines after the banner.
// Exit code 0 covers help and most usage errors, so the console text is what tells those cases
// apart. A missing input name gives 2, and an input that can't be opened gives the system's own
// error code.
TEST(Frame, CommandLineConsoleAndExitCodes) {
  const struct {
    std::vector<std::string> args;
    std::string console;
    int exit_code;
  } cases[] = {
      {{}, kUsage + kHint, 0},
      {{"-?"}, kUsage + kHelp, 0},
      {{"-h"}, kUsage + kHelp, 0},
      {{"-H", "in.bgl"}, kUsage + kHelp, 0},
      {{"a.bgl", "b.xml", "c"}, kUsage + kHint, 0},
      {{"-x", "in.bgl"}, "? -- unrecognized option x\n" + kUsage + kHint, 0},
      {{"in.bgl", "-r"}, "? -- expect an argument after r\n" + kUsage + kHint, 0},
      {{"-r", "abc", "in.bgl"}, kUsage + kHint, 0},
      {{"-t", "-d"}, "Error: missing an input file name\n" + kUsage + kHint, 2},
      {{"missing.bgl"}, system_error_lines("Can't open missing.bgl", system_error_code(SystemError::kFileNotFound)),
       system_error_code(SystemError::kFileNotFound)},
  };
  for (const auto& c : cases) {
    VexorResult r = run_vexor({.args = c.args, .input = empty_bgl()});
    // The first argument labels a failure; the empty list needs its own label because it has no
    // element 0.
    std::string line = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(r.console, banner() + c.console) << line;
    EXPECT_EQ(r.exit_code, c.exit_code) << line;
    EXPECT_FALSE(r.has_xml) << line;
  }
}

// Each row changes the size or one of three header bytes. The 55-byte row differs from the first
// accepted row in size alone, which pins 56 as the smallest accepted length.
TEST(Frame, HeaderCheck) {
  std::vector<std::uint8_t> good = empty_bgl();  // 56 bytes, byte 0 is 1
  ASSERT_EQ(good.size(), 56u);
  // Resizing comes before the patches so that they land in the final buffer. Sizes must be at
  // least 2 for the writes to bytes 0 and 1; the byte at 16 is guarded separately.
  auto with = [&](std::size_t size, std::uint8_t b0, std::uint8_t b1, std::uint8_t mark0) {
    std::vector<std::uint8_t> f = good;
    f.resize(size);
    f[0] = b0;
    f[1] = b1;
    if (size > 16) f[16] = mark0;
    return f;
  };
  const std::string rejected = "Input file: not a valid FS2004 facility data BGL!\n";
  const struct {
    std::vector<std::uint8_t> file;
    bool accepted;
  } cases[] = {
      {with(56, 1, 0, 0x03), true},  {with(56, 2, 1, 0x03), true}, {with(55, 1, 0, 0x03), false},
      {with(56, 2, 2, 0x03), false}, {with(56, 1, 1, 0x04), false},
  };
  for (const auto& c : cases) {
    VexorResult r = run_vexor({.args = {"in.bgl"}, .input = c.file});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.has_xml, c.accepted);
    // A rejected file shows neither the catalogue lines nor "Analyzing", so the header check has
    // to run before both. The exit code is 0 either way and can't tell the outcomes apart.
    EXPECT_EQ(r.console, banner() + (c.accepted ? analyzing() + done() : rejected));
  }
}

// The test writes the zero-byte file into the folder itself and gives the run no input of its own.
TEST(Frame, EmptyInput) {
  TempFolder dir;
  dir.write("in.bgl", std::string());
  VexorResult r = run_vexor({.args = {"in.bgl"}}, dir);
  EXPECT_EQ(r.exit_code, 5);
  EXPECT_EQ(r.console, banner() + "in.bgl is 0 bytes in size. Nothing to decode\n");
  EXPECT_FALSE(r.has_xml);
}

TEST(Frame, FileWithoutSectionsGivesHeadAndTail) {
  VexorResult r = run_vexor({.args = {"in.bgl"}, .input = empty_bgl()});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, banner() + analyzing() + done());
  ASSERT_TRUE(r.has_xml);
  EXPECT_EQ(r.xml, crlf(xml_head() + xml_tail()));
}

// The document is read straight from the folder, because the digits of the real date are what is
// checked here.
TEST(Frame, HeaderDateHasFixedWidths) {
  TempFolder dir;
  VexorResult r = run_vexor({.args = {"in.bgl", "out.xml"}, .input = empty_bgl(), .output_name = ""}, dir);
  std::string xml = dir.read("out.xml");
  // This also keeps substr within range when " on " is absent: npos + 4 wraps to 3, and the
  // pattern check then fails instead of an exception being thrown.
  ASSERT_GT(xml.size(), 50u);
  std::string date = xml.substr(xml.find(" on ") + 4, 21);
  ASSERT_EQ(date.size(), 21u);
  for (std::size_t i = 0; i < 20; ++i) {
    // In the pattern 'd' stands for any digit and other characters for themselves. It is 20
    // characters long, so index 20 must already be the carriage return that ends the line.
    char expected = "dddd-dd-dd, dd:dd:dd"[i];
    if (expected == 'd')
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(date[i]))) << date;
    else
      EXPECT_EQ(date[i], expected) << date;
  }
  EXPECT_EQ(date[20], '\r');
}

// The last dot of "my.dir/apt" belongs to the folder, not to an extension. Cutting the name there
// would produce "my.xml", so the default name has to be built by looking for a dot in the last
// path component.
TEST(Frame, OutputNames) {
  TempFolder dir;
  dir.write("my.dir/.keep", std::string());
  std::filesystem::create_directories(dir.file("my.dir"));
  dir.write("my.dir/apt", empty_bgl());
  VexorResult r = run_vexor({.args = {"my.dir/apt"}, .output_name = "my.dir/apt.xml"}, dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(r.has_xml);
  EXPECT_FALSE(dir.exists("my.xml"));
  EXPECT_EQ(r.console, banner() + analyzing("my.dir/apt") + done("my.dir/apt.xml"));
}

// Nothing follows the banner, so the output file has to be opened before the catalogue lookup and
// the "Analyzing" line.
TEST(Frame, OutputThatCannotBeCreated) {
  VexorResult r = run_vexor({.args = {"in.bgl", "no/such/dir/out.xml"}, .input = empty_bgl()});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.console, banner());
}

// The input name is checked first: 1030 characters would make the default output name too long as
// well, yet the input is the one reported. In the last row 1021 fits, but 1021 + 4 = 1025 exceeds
// 1023.
TEST(Frame, OverlongFileNamesAreRefused) {
  std::string long_name(1030, 'a');
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{long_name}, "Error: the input file name is longer than 1023 characters\n"},
      {{"in.bgl", long_name}, "Error: the output file name is longer than 1023 characters\n"},
      // The default output name adds ".xml" to a name that just fits.
      {{std::string(1021, 'b')}, "Error: the output file name is longer than 1023 characters\n"},
  };
  for (const auto& c : cases) {
    // A fresh folder for each row keeps the file count below exact; a refused name must leave no
    // output behind.
    TempFolder dir;
    VexorResult r = run_vexor({.args = c.args, .input = empty_bgl()}, dir);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.console, banner() + c.message);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "only in.bgl and vexor";
  }
}

// On Linux /dev/full opens normally and fails writes with "no space left", so the run gets past
// "Analyzing" and must end with the error in place of the done lines.
TEST(Frame, WriteErrorIsReported) {
  VexorResult r = run_vexor({.args = {"in.bgl", "/dev/full"}, .input = empty_bgl()});
  const int disk_full = system_error_code(SystemError::kDiskFull);
  EXPECT_EQ(r.exit_code, disk_full);
  EXPECT_EQ(r.console, banner() + analyzing() + system_error_lines("Can't write /dev/full", disk_full));
}

TEST(Frame, MappingNameInUse) {
  if (decoder_is_windows_build()) GTEST_SKIP() << "the lock file holds the name on POSIX only";
  TempFolder dir;
  int fd = open(dir.file("vexor_file.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // The lock belongs to this open file description, so the decoder's own open of the same file
  // conflicts with it. LOCK_NB makes the test fail at once instead of hanging if the lock is
  // already taken.
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  VexorResult r = run_vexor({.args = {"in.bgl"}, .input = empty_bgl()}, dir);
  // Closing the descriptor releases the lock, which the second run in the same folder depends on.
  close(fd);
  EXPECT_EQ(r.exit_code, 183);
  EXPECT_EQ(r.console, banner() + "File mapping failed, object already exists\n, file: in.bgl\n(" +
                           system_error_text(183) + ")\nError code: 183\n");
  EXPECT_FALSE(r.has_xml);
  // Once the holder is gone the name is free again.
  r = run_vexor({.args = {"in.bgl"}, .input = empty_bgl()}, dir);
  EXPECT_EQ(r.exit_code, 0);
}

// A directory listed in any order is decoded in descending type order,
// equal types in directory order; every section and subsection gets its
// comment unless -t is given.
TEST(Frame, SectionWalkOrderAndComments) {
  BglBuilder bgl(4);
  BuiltSection a = bgl.add_section(0x03, {Subsection({}, 0x11)}, 0xA1);
  BuiltSection b = bgl.add_section(0x65, {Subsection({}, 0x22), Subsection({}, 0x33)}, 0xB2);
  BuiltSection c = bgl.add_section(0xFFFFFFF0, {}, 0xC3);  // negative as a signed type: last
  BuiltSection d = bgl.add_section(0x65, {}, 0xD4);
  // A subsection table takes 16 bytes per entry, so two groups give a table size of 32.
  auto section = [](std::uint32_t type, const BuiltSection& s, std::uint32_t groups, std::uint32_t unknown1) {
    return section_comment(type, s.table_offset, groups, groups * 16, unknown1);
  };
  auto sub = [](std::uint32_t info, std::uint32_t offset) { return subsection_comment(info, offset, 0, 0); };
  // As signed numbers the types are 3, 101, -16 and 101, so the walk is b, d, a, c. The differing
  // last values, 0xB2 and 0xD4, would expose a swap of the two equal types.
  std::string body = section(0x65, b, 2, 0xB2) + sub(0x22, b.subsection_offsets[0]) +
                     sub(0x33, b.subsection_offsets[1]) + section(0x65, d, 0, 0xD4) + section(0x03, a, 1, 0xA1) +
                     sub(0x11, a.subsection_offsets[0]) + section(0xFFFFFFF0, c, 0, 0xC3);
  VexorResult r = run_vexor({.args = {"in.bgl"}, .input = bgl.build()});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.xml, crlf(xml_head() + body + xml_tail()));
  r = run_vexor({.args = {"-t", "in.bgl"}, .input = bgl.build()});
  EXPECT_EQ(r.xml, crlf(xml_head() + xml_tail()));
}

// References outside the file: one damaged-input line each, a complete
// document, exit code 250.
TEST(Frame, DamagedDirectoryAndTables) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> file;
    std::string console;
  } cases[] = {
      {"directory past the end",
       [] {
         auto f = empty_bgl();
         // Byte 20 is the low byte of the section count. The file ends at 56 (0x38), exactly where
         // the directory would begin, so none of the three entries exists.
         f[20] = 3;
         return f;
       }(),
       "Damaged input at offset 0x00000038: the section directory of 3 entries goes past the end of the file\n"},
      {"subsection table past the end",
       [] {
         BglBuilder bgl(1);
         // The table is declared at 76, just behind the 56-byte header and one 20-byte directory
         // entry, but no table bytes are appended. The walk must stop at entry 0 rather than
         // report both entries.
         bgl.add_raw_section(0x65, 2, 76, 32);
         return bgl.build();
       }(),
       "Damaged input at offset 0x0000004C: subsection entry 0 of 2 goes past the end of the file\n"},
      {"records past the end",
       [] {
         BglBuilder bgl(1);
         bgl.add_raw_section(0x13, 1, 76, 16);
         Bytes entry;
         // Here the 16-byte table entry is really present, and its third word, the offset of the
         // records, points far beyond the end.
         entry.u32(0).u32(1).u32(0x7FFFFFF0).u32(0x40);
         bgl.append(entry);
         return bgl.build();
       }(),
       "Damaged input at offset 0x7FFFFFF0: subsection 0 of section type 0x13 starts past the end of the file\n"},
  };
  for (const auto& c : cases) {
    // With -t the section comments are left out, so the expected document is the bare head and
    // tail in each case. Damage must not cut off the tail.
    VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = c.file});
    EXPECT_EQ(r.exit_code, 250) << c.name;
    EXPECT_EQ(r.console, banner() + analyzing() + c.console + damaged_end()) << c.name;
    EXPECT_EQ(r.xml, crlf(xml_head() + xml_tail())) << c.name;
  }
}

}  // namespace
