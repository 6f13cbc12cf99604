// Facility files made for later simulator generations carry the FS2004
// header mark, but their airport records have other ids and other
// layouts: the decoder says so, steps over them, and decodes the FS2004
// records around them as always.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/airport_records.h"
#include "tests/support/bgl_builder.h"
#include "tests/support/expected_text.h"
#include "tests/support/generation_file.h"
#include "tests/support/vexor_runner.h"

namespace {

std::string other_generation_comment(std::uint32_t id, std::uint32_t offset) {
  return printf_text("\t<!-- airport record of another simulator generation (id 0x%.4X) at offset 0x%.8X: "
                     "not decoded -->\n\n",
                     id, offset);
}

std::string generation_line(std::uint32_t id, std::uint32_t offset) {
  return printf_text("Airport record of id 0x%.4X at offset 0x%.8X: the file appears to be made for a later "
                     "simulator generation; its airports are not decoded, and other records may not be FS2004 "
                     "records either\n",
                     id, offset);
}

const char kSaved[] = "Output saved as in.xml\n";

bool has(const std::vector<std::string>& args, const char* s) {
  for (const std::string& a : args)
    if (a == s) return true;
  return false;
}

// Three FS2004 airports with records of three later generations between
// them; the one with id 0x3C is laid out as FS2004 lays out an airport,
// sub-records included, the others their own way.
struct Interleaved {
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint32_t> offsets;
};

Interleaved interleaved_file() {
  auto field = [](const char* ident, LatLon at) {
    return airport_record({.ident = ident, .name = "Field", .position = at});
  };
  Bytes name_past_the_record;  // FS2004's reading would find a name record of 0x330000 bytes
  name_past_the_record.zeros(0x2E).u16(0x19).u32(0x330000).zeros(0x10);
  BglBuilder bgl(1);
  BuiltSection s = bgl.add_section(
      0x03, {Subsection({field("KSEA", {47.5, -122.25}),
                         airport_record({.ident = "LOWW", .name = "Other", .position = {48.0, 16.5},
                                         .subrecords = {start_record({.number = 1})}, .record_id = 0x3C}),
                         field("KBFI", {47.5, -122.5}), other_generation_airport_record(0x56, name_past_the_record),
                         other_generation_airport_record(0xAB, Bytes()), field("KPAE", {48.0, -122.25})})});
  return {bgl.build(), s.record_offsets[0]};
}

std::string field_element(const char* ident, const char* latlon) {
  return std::string("\t<Airport ident=\"") + ident + "\" name=\"Field\"\n\t\t" + latlon +
         "\n\t\tmagvar=\"0.00\" alt=\"0.00\">\n\t</Airport>\n\n";
}

TEST(OtherGeneration, RecordsBesideFs2004AirportsAreSteppedOverInOrder) {
  Interleaved f = interleaved_file();
  const std::vector<std::uint32_t>& at = f.offsets;
  const std::string body[] = {
      field_element("KSEA", "lat=\"47.500000\" lon=\"-122.250000\""), other_generation_comment(0x3C, at[1]),
      field_element("KBFI", "lat=\"47.500000\" lon=\"-122.500000\""), other_generation_comment(0x56, at[3]),
      other_generation_comment(0xAB, at[4]), field_element("KPAE", "lat=\"48.000000\" lon=\"-122.250000\"")};
  const bool fs2004[] = {true, false, true, false, false, true};
  for (bool quiet : {false, true}) {
    VexorResult r = run_vexor({.args = with_input(quiet ? std::vector<std::string>{"-t"} : std::vector<std::string>{}),
                               .input = f.bytes});
    std::string expected = xml_head();
    if (!quiet)
      expected += printf_text("<!--\n\tObject type: 0x00000003\n\toffset: 0x0000004C\n\tgroup count: 1\n"
                              "\tunknown1: 0x00000000\n\ttable size: 0x00000010\n-->\n"
                              "<!--\n\tLatInfo: 0x00000000, offset: 0x0000005C, length: 0x%.8X, count: 6\n-->\n",
                              static_cast<unsigned>(f.bytes.size() - 0x5C));
    for (std::size_t i = 0; i < 6; ++i)
      expected += (fs2004[i] && !quiet ? record_comment("Airport", at[i]) : "") + body[i];
    EXPECT_EQ(r.xml, crlf(expected + xml_tail())) << "quiet " << quiet;
    EXPECT_EQ(r.console,
              console_head() + generation_line(0x3C, at[1]) +
                  "Left out: 3 airport records of another simulator generation\n" + kSaved);
    EXPECT_EQ(r.exit_code, 251);
  }
}

// Against the same file with the later-generation records left out: the
// FS2004 records (navaids, scenery objects, airports with their signs and
// ILS) come out byte for byte the same under every switch set, and the
// later-generation airports neither take the sign and ILS placed for them
// nor write anything but their comments.
TEST(OtherGeneration, MixedWithNavaidsAndSceneryObjectsUnderEverySwitchSet) {
  const std::vector<std::vector<std::string>> switch_sets = {
      {}, {"-t"}, {"-d", "-f", "-m"}, {"-t", "-d", "-f", "-m"}, {"-n", "N47:27", "-e", "W122:18", "-r", "50"}};
  MixedGenerationFile reference = mixed_generation_file(false);
  MixedGenerationFile mixed = mixed_generation_file(true);
  ASSERT_EQ(mixed.other_generation.size(), 3u);
  for (const std::vector<std::string>& switches : switch_sets) {
    std::string what = switches.empty() ? "no switch" : switches.front();
    VexorResult ref = run_vexor({.args = with_input(switches), .input = reference.bytes});
    ASSERT_EQ(ref.exit_code, 0) << what << "\n" << ref.console;
    EXPECT_NE(ref.xml.find("label=\"A1\""), std::string::npos) << what;
    EXPECT_NE(ref.xml.find("ident=\"ISEA\""), std::string::npos) << what;

    std::string expected = ref.xml;
    if (!has(switches, "-t")) {
      std::string empty = printf_text("offset: 0x%.8X, length: 0x00000000, count: 0\r\n",
                                      mixed.second_subsection_offset);
      std::size_t at = expected.find(empty);
      ASSERT_NE(at, std::string::npos) << what;
      expected.replace(at, empty.size(),
                       printf_text("offset: 0x%.8X, length: 0x%.8X, count: 3\r\n", mixed.second_subsection_offset,
                                   mixed.second_subsection_length));
    }
    std::string comments;
    for (const MixedGenerationFile::Record& rec : mixed.other_generation)
      comments += other_generation_comment(rec.id, rec.offset);
    expected.insert(expected.rfind("</FSData>"), crlf(comments));

    VexorResult r = run_vexor({.args = with_input(switches), .input = mixed.bytes});
    EXPECT_EQ(r.xml, expected) << what;
    EXPECT_EQ(r.xml.find("label=\"B1\""), std::string::npos) << what;
    EXPECT_EQ(r.xml.find("ident=\"IOTH\""), std::string::npos) << what;
    EXPECT_EQ(r.console, console_head() + generation_line(0x3C, mixed.other_generation[0].offset) +
                             "Left out: 3 airport records of another simulator generation\n" + kSaved)
        << what;
    EXPECT_EQ(r.exit_code, 251) << what;
  }
}

// Real damage wins the exit code; a later-generation record is stepped
// over only when it fits, like any record, and is announced only then.
TEST(OtherGeneration, DamageWinsAndBoundsHoldForEveryRecord) {
  const std::uint32_t kFirst = 0x5C;  // the first record of a one-section file
  auto file = [](std::vector<Bytes> records) {
    BglBuilder bgl(1);
    bgl.add_section(0x03, {Subsection(std::move(records))});
    return bgl.build();
  };
  Bytes other = other_generation_airport_record(0x56, Bytes().zeros(10));
  Bytes damaged_airport = airport_record({.ident = "KSEA", .name = "Field"});
  damaged_airport.set_u32(2, 0x1000);
  Bytes long_other = other_generation_airport_record(0x3C, Bytes().zeros(10));
  long_other.set_u32(2, 0x1000);
  Bytes tiny_other = other_generation_airport_record(0xAB, Bytes());
  tiny_other.set_u32(2, 4);

  struct Case {
    std::vector<std::uint8_t> bgl;
    std::string lines;  // between "Analyzing" and "Output saved as"
    std::string body;   // the document under -t between head and tail
  };
  const char kDamaged[] = "The input is damaged: the output holds what could be decoded.\n";
  const Case cases[] = {
      {file({other, damaged_airport}),
       generation_line(0x56, kFirst) + "Damaged input at offset 0x0000006C: airport record of size 0x1000 goes past the "
                                        "end of the file (0x3F bytes left)\n" +
           kDamaged + "Left out: 1 airport record of another simulator generation\n",
       other_generation_comment(0x56, kFirst)},
      {file({long_other}),
       std::string("Damaged input at offset 0x0000005C: airport record of size 0x1000 goes past the end of the file "
                   "(0x10 bytes left)\n") +
           kDamaged,
       ""},
      {file({tiny_other}),
       std::string("Damaged input at offset 0x0000005C: airport record of size 0x4 is smaller than its 0x6 bytes\n") +
           kDamaged,
       ""},
  };
  for (const Case& c : cases) {
    VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = c.bgl});
    EXPECT_EQ(r.console, console_head() + c.lines + kSaved);
    EXPECT_EQ(r.xml, crlf(xml_head() + c.body + xml_tail()));
    EXPECT_EQ(r.exit_code, 250);
  }
}

}  // namespace
