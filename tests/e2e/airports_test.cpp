// The airport section end to end: airports with their names, tower and
// services, and every kind of sub-record, with and without the switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/airport_records.h"
#include "tests/support/bgl_builder.h"
#include "tests/support/expected_text.h"
#include "tests/support/navaid_records.h"
#include "tests/support/vexor_runner.h"

namespace {

// One airport section of one subsection; its records start at 0x5C.
constexpr std::uint32_t kFirstRecord = 0x5C;

// Builds a file whose one section, of type 0x03, has one subsection with the records in the order
// given. The subsection table sits at 0x4C and takes 0x10 bytes, so the first record lands on
// kFirstRecord, 0x5C; the offsets in the expected texts below all count from there.
std::vector<std::uint8_t> airport_file(const std::vector<Bytes>& airports) {
  BglBuilder bgl(1);
  bgl.add_section(0x03, {Subsection(airports)});
  return bgl.build();
}

// Runs the program with -t, which leaves out the comments, so that a test can compare the whole
// document without spelling out offsets. The extra switches go between -t and the file name, which
// stays last.
VexorResult run_quiet(const std::vector<std::uint8_t>& file, std::vector<std::string> switches = {}) {
  std::vector<std::string> args = {"-t"};
  args.insert(args.end(), switches.begin(), switches.end());
  args.push_back("in.bgl");
  return run_vexor({.args = args, .input = file});
}

// The plain airport most tests start from: no tower, no services and no sub-records, which the
// tests then fill in. Its record takes 0x41 bytes (0x34 fixed, then a name record of 6 bytes and
// the 7 letters of the name), so its first sub-record starts at 0x5C + 0x41 = 0x9D.
AirportFields small_airport() {
  return {.ident = "KSEA", .name = "Sea-Tac", .position = {47.45, -122.3}, .alt_mm = 130000};
}

// The opening tag that small_airport() gives in the default units, and it must change together
// with that function. Tests that switch units or add attributes to the tag spell out their own
// head instead.
std::string small_airport_head() {
  return "\t<Airport ident=\"KSEA\" name=\"Sea&#x2D;Tac\"\n"
         "\t\tlat=\"47.450000\" lon=\"-122.300000\"\n"
         "\t\tmagvar=\"0.00\" alt=\"130.00\">\n";
}

// Closes an airport that small_airport_head() or a head of the test's own opened. The empty line
// after the tag is part of the output and is compared too.
std::string airport_tail() { return "\t</Airport>\n\n"; }

// --- The airport record ---

TEST(Airport, RecordWithTowerServicesAndComments) {
  // Tower, magnetic variation and services are all set, so that the optional parts of the record
  // appear together. A variation of 341 is written as 341 - 360 = -19.00.
  AirportFields a{.ident = "KSEA", .name = "Seattle-Tacoma Int'l", .position = {47.45, -122.3}, .alt_mm = 130000,
                .tower = true, .tower_position = {47.4489, -122.3094}, .tower_alt_mm = 150000, .magvar = 341.0f,
                .services = 0x40000003};
  // Without -t, so the section, subsection and airport comments are compared as well. The length
  // 0x4E in them is 78 bytes: 52 of the fixed part, 6 of the name record's head and 20 letters of
  // the name.
  VexorResult r = run_vexor({.args = {"in.bgl"}, .input = airport_file({airport_record(a)})});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, done_console());
  EXPECT_EQ(r.xml, crlf(xml_head() +
                        "<!--\n\tObject type: 0x00000003\n\toffset: 0x0000004C\n\tgroup count: 1\n"
                        "\tunknown1: 0x00000000\n\ttable size: 0x00000010\n-->\n"
                        "<!--\n\tLatInfo: 0x00000000, offset: 0x0000005C, length: 0x0000004E, count: 1\n-->\n"
                        "\n\t<!-- Airport, offset 0x0000005C (92) -->\n"
                        "\t<Airport ident=\"KSEA\" name=\"Seattle&#x2D;Tacoma Int&#x27;l\"\n"
                        "\t\tlat=\"47.450000\" lon=\"-122.300000\"\n"
                        "\t\tmagvar=\"-19.00\" alt=\"130.00\">\n"
                        "\t\t<Tower lat=\"47.448900\" lon=\"-122.309400\" alt=\"150.00\" />\n"
                        "\t\t<Services>\n"
                        "\t\t\t<Fuel type=\"73\" availability=\"YES\" />\n"
                        "\t\t</Services>\n"
                        "\t</Airport>\n\n" +
                        xml_tail()));
}

TEST(Airport, UnitsSwitchesReachEveryFormattedValue) {
  // Positions the packing holds exactly, so the minutes carry no rounding.
  AirportFields a{.ident = "EGLL", .name = "H", .position = {22.5, -0.46875}, .alt_mm = 25000,
                .tower = true, .tower_position = {-0.3515625, 15.0}, .tower_alt_mm = 1000, .magvar = 359.5f};
  // With -d an angle is written as degrees and minutes, with -f a height is in feet and ends in F.
  // No value of this airport is a long distance, so -m must leave the text alone.
  VexorResult r = run_quiet(airport_file({airport_record(a)}), {"-d", "-f", "-m"});
  EXPECT_EQ(r.exit_code, 0);
  // The longitude -0.46875 is 28.125 minutes west of zero, and its sign has to survive on the zero
  // degrees: "-0 28.12500". The altitude of 25 m times 3.2808 gives 82.020F, and the variation
  // 359.5 gives -0.50.
  EXPECT_EQ(r.xml, document("\t<Airport ident=\"EGLL\" name=\"H\"\n"
                                  "\t\tlat=\"22 30.00000\" lon=\"-0 28.12500\"\n"
                                  "\t\tmagvar=\"-0.50\" alt=\"82.020F\">\n"
                                  "\t\t<Tower lat=\"-0 21.09375\" lon=\"15 0.00000\" alt=\"3.281F\" />\n" +
                                  airport_tail()));
}

// Two edge values in one airport: a tower whose altitude word is zero, and a magnetic variation of
// exactly 180.
TEST(Airport, TowerNeedsAllThreeWordsAndMagvarWrapsAt180) {
  AirportFields a = small_airport();
  a.tower = true;
  a.tower_position = {47.0, -122.0};
  // The tower's latitude and longitude are set, but a zero altitude is enough for the Tower
  // element to be left out.
  a.tower_alt_mm = 0;
  a.magvar = 180.0f;
  VexorResult r = run_quiet(airport_file({airport_record(a)}));
  // A variation of 180 already wraps: 180 - 360 gives -180.00, so the written range includes -180
  // and not +180.
  EXPECT_EQ(r.xml, document("\t<Airport ident=\"KSEA\" name=\"Sea&#x2D;Tac\"\n"
                                  "\t\tlat=\"47.450000\" lon=\"-122.300000\"\n"
                                  "\t\tmagvar=\"-180.00\" alt=\"130.00\">\n" +
                                  airport_tail()));
}

// The top bits of the word choose the group of fuels, 0x40000000 or 0x80000000, and lower bits the
// grade and its availability. A word that matches no single grade of its group gets the default
// line.
TEST(Airport, ServicesWordsAndTheDefaultLine) {
  struct Case {
    std::uint32_t word;
    std::string fuel;
  };
  // The default line has the same attributes as the word 0x80000000, and only the comment behind
  // it tells the two apart. That comment belongs to the expected text although run_quiet passes
  // -t, which does not remove it.
  const Case cases[] = {
      {0x40000003, "\t\t\t<Fuel type=\"73\" availability=\"YES\" />\n"},
      {0x40000000, "\t\t\t<Fuel type=\"100\" availability=\"NO\" />\n"},
      {0x80000000, "\t\t\t<Fuel type=\"JET\" availability=\"NO\" />\n"},
      {0x40008000, "\t\t\t<Fuel type=\"MOGAS\" availability=\"PRIOR_REQUEST\" />\n"},
      {0x80004000, "\t\t\t<Fuel type=\"JETA\" availability=\"UNKNOWN\" />\n"},
      {0x83000000, "\t\t\t<Fuel type=\"JET5\" availability=\"YES\" />\n"},
      // Two grades at once, and a grade in the wrong group, match nothing.
      {0x4000000F, "\t\t\t<Fuel type=\"JET\" availability=\"NO\" /> <!-- default val -->\n"},
      {0x80000003, "\t\t\t<Fuel type=\"JET\" availability=\"NO\" /> <!-- default val -->\n"},
      {0x00000001, "\t\t\t<Fuel type=\"JET\" availability=\"NO\" /> <!-- default val -->\n"},
  };
  // One file and one run per word, so a wrong line is reported with the word that caused it,
  // printed in hexadecimal.
  for (const Case& c : cases) {
    AirportFields a = small_airport();
    a.services = c.word;
    VexorResult r = run_quiet(airport_file({airport_record(a)}));
    EXPECT_EQ(r.xml, document(small_airport_head() + "\t\t<Services>\n" + c.fuel + "\t\t</Services>\n" +
                                    airport_tail()))
        << std::hex << c.word;
  }
}

TEST(Airport, OutsideThePartialCircleNothingIsWritten) {
  // This airport is the centre of the circle itself: N47:27 is 47.45 degrees and W122:18 is 122.3
  // degrees west.
  AirportFields near = small_airport();
  AirportFields far = small_airport();
  far.ident = "KPDX";
  // About 1.86 degrees of latitude to the south, more than 200 km away, which is outside a radius
  // of 50 in kilometres as well as in nautical miles.
  far.position = {45.5887, -122.5975};
  // The far airport is put first so that its record is the one at 0x5C and the near one follows
  // it: leaving an airport out must not end the section. The run has no -t, so that its comment
  // can be looked for too.
  VexorResult r = run_vexor({.args = {"-n", "N47:27", "-e", "W122:18", "-r", "50", "in.bgl"},
                             .input = airport_file({airport_record(far), airport_record(near)})});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.xml.find("KPDX"), std::string::npos);
  // The subsection's own comment also names this offset, but writes it as "offset: 0x0000005C"
  // with a colon. Searching without the colon finds only the comment of the airport that was left
  // out.
  EXPECT_EQ(r.xml.find("offset 0x0000005C"), std::string::npos);
  EXPECT_NE(r.xml.find("<Airport ident=\"KSEA\""), std::string::npos);
}

TEST(Airport, UnknownSubRecordsAreDumpedExceptId30) {
  AirportFields a = small_airport();
  // Both sizes count the six bytes of id and size: 2 + 4 + 2 + 2 = 10 for the first, 2 + 4 + 2 = 8
  // for the second. The second carries id 0x30, the one id that is passed over in silence.
  a.subrecords = {Bytes().u16(0x2A).u32(10).u16(0xBEEF).u16(0x0102), Bytes().u16(0x30).u32(8).u16(0x0303)};
  VexorResult r = run_vexor({.args = {"in.bgl"}, .input = airport_file({airport_record(a)})});
  std::string xml = r.xml;
  // The dump shows the whole sub-record with its id and size, byte by byte as stored, so the
  // little-endian word 0xBEEF reads EF BE. A second blank follows the eighth byte.
  std::string expected = "\n\t<!-- Unknown (0x2a), len: 10, offset 0x0000009D (157) -->\n"
                         "\t\t<!--\n\t\t\t2A 00 0A 00 00 00 EF BE  02 01 \n\t\t-->\n\n"
                         "\t</Airport>\n";
  EXPECT_NE(xml.find(crlf(expected)), std::string::npos) << xml;
  // The id appears nowhere, neither as a dump nor in a heading. A record with this id is an
  // apron's follower when it stands behind an apron, as the apron tests show.
  EXPECT_EQ(xml.find("0x30"), std::string::npos);
  // Under -t the dump goes as well, being a comment, and the airport reads as if it had no
  // sub-records.
  VexorResult quiet = run_quiet(airport_file({airport_record(a)}));
  EXPECT_EQ(quiet.xml, document(small_airport_head() + airport_tail()));
}

// --- Runways ---

RunwayFields runway_16l() {
  // The runway that most runway tests start from. Surface 4 is written as ASPHALT and designator 1
  // as LEFT; markings, lights, pattern flags and nested records are left for the tests to set.
  return {.surface = 4, .number = 16, .designator = 1, .center = {47.45, -122.3}, .alt_mm = 130000,
          .length = 3000, .width = 45, .heading = 180.0f, .pattern_altitude = 300};
}

// The Runway tag as runway_16l() gives it in the default units. The caller passes the lines of the
// pattern attributes, which must end with the closing bracket of the tag: kDefaultPattern, or
// lines of its own when it sets the pattern flags.
std::string runway_16l_head(const std::string& pattern_lines) {
  return "\t\t<Runway lat=\"47.450000\" lon=\"-122.300000\" alt=\"130.00\"\n"
         "\t\t\tsurface=\"ASPHALT\" heading=\"180.00\" length=\"3000.00\" width=\"45.00\"\n"
         "\t\t\tnumber=\"16\" designator=\"LEFT\" patternAltitude=\"300.00\"\n" +
         pattern_lines;
}

// The lines for a pattern word of 0. The bits of that word turn the defaults off: 0x24 makes both
// patterns RIGHT and 0x1B makes the four takeoff and landing attributes NO.
const std::string kDefaultPattern =
    "\t\t\tprimaryTakeoff=\"YES\" primaryLanding=\"YES\" primaryPattern=\"LEFT\"\n"
    "\t\t\tsecondaryTakeoff=\"YES\" secondaryLanding=\"YES\" secondaryPattern=\"LEFT\">\n";

// Nested records come out in the order of the file, whatever their kind or end, while Markings and
// Lights, which are words of the runway itself, come before them.
TEST(Runway, EquipmentInFileOrder) {
  RunwayFields rw = runway_16l();
  // Sets only the two lowest markings, edges and threshold. A later test sets the other eleven
  // with 0x1FFC, so that the two tests together see each marking both TRUE and FALSE.
  rw.markings = 0x0003;
  rw.lights = 0x05;
  rw.pattern = 0x24;
  // The id carries both the kind and the end: 6 is the secondary offset threshold, 7 the primary
  // blast pad, 10 the secondary overrun, 12 and 13 a primary right and a secondary left VASI, 15
  // and 16 the two ends' approach lights. The values 99 and 0 are in no table and are written as
  // numbers, while surface 254 has the word UNKNOWN.
  rw.nested = {runway_extension_record({.id = 6, .surface = 1, .length = 100, .width = 45}),
               vasi_record({.id = 12, .type = 8, .bias_x = 10, .bias_z = 20, .spacing = 5, .pitch = 3}),
               approach_lights_record({.id = 15, .flags = 0xE3, .strobes = 3}),
               runway_extension_record({.id = 7, .surface = 254, .length = 60, .width = 50}),
               runway_extension_record({.id = 10, .surface = 99, .length = 30, .width = 40}),
               vasi_record({.id = 13, .type = 0, .bias_x = -1.5f, .pitch = 2.5f}),
               approach_lights_record({.id = 16, .flags = 0x0B, .strobes = 0})};
  AirportFields a = small_airport();
  a.subrecords = {runway_record(rw)};
  VexorResult r = run_quiet(airport_file({airport_record(a)}));
  EXPECT_EQ(r.exit_code, 0);
  // Flags 0xE3 split into the three top bits, which set touchdown, reil and endLights, and the
  // value 3 below them, the system MALSR. Flags 0x0B have none of the top bits and give the system
  // NONE.
  EXPECT_EQ(r.xml,
            document(small_airport_head() +
                           runway_16l_head("\t\t\tprimaryTakeoff=\"YES\" primaryLanding=\"YES\" primaryPattern=\"RIGHT\"\n"
                                           "\t\t\tsecondaryTakeoff=\"YES\" secondaryLanding=\"YES\" secondaryPattern=\"RIGHT\">\n") +
                           "\t\t\t<Markings edges=\"TRUE\" threshold=\"TRUE\"\n"
                           "\t\t\t\tfixedDistance=\"FALSE\" touchdown=\"FALSE\"\n"
                           "\t\t\t\tdashes=\"FALSE\" ident=\"FALSE\"\n"
                           "\t\t\t\tprecision=\"FALSE\" edgePavement=\"FALSE\"\n"
                           "\t\t\t\tsingleEnd=\"FALSE\" primaryClosed=\"FALSE\"\n"
                           "\t\t\t\tsecondaryClosed=\"FALSE\"\n"
                           "\t\t\t\tprimaryStol=\"FALSE\" secondaryStol=\"FALSE\" />\n"
                           "\t\t\t<Lights center=\"LOW\" edge=\"LOW\" centerRed=\"FALSE\" />\n"
                           "\t\t\t<OffsetThreshold end=\"SECONDARY\" length=\"100.00\" width=\"45.00\" surface=\"GRASS\" />\n"
                           "\t\t\t<Vasi end=\"PRIMARY\" side=\"RIGHT\" type=\"PAPI4\"\n"
                           "\t\t\t\tbiasX=\"10.00\" biasZ=\"20.00\" spacing=\"5.00\" pitch=\"3.00\" />\n"
                           "\t\t\t<ApproachLights end=\"PRIMARY\" strobes=\"3\"\n"
                           "\t\t\t\ttouchdown=\"TRUE\" reil=\"TRUE\" endLights=\"TRUE\"\n"
                           "\t\t\t\tsystem=\"MALSR\" />\n"
                           "\t\t\t<BlastPad end=\"PRIMARY\" length=\"60.00\" width=\"50.00\" surface=\"UNKNOWN\" />\n"
                           "\t\t\t<Overrun end=\"SECONDARY\" length=\"30.00\" width=\"40.00\" surface=\"99\" />\n"
                           "\t\t\t<Vasi end=\"SECONDARY\" side=\"LEFT\" type=\"0\"\n"
                           "\t\t\t\tbiasX=\"-1.50\" biasZ=\"0.00\" spacing=\"0.00\" pitch=\"2.50\" />\n"
                           "\t\t\t<ApproachLights end=\"SECONDARY\" strobes=\"0\"\n"
                           "\t\t\t\ttouchdown=\"FALSE\" reil=\"FALSE\" endLights=\"FALSE\"\n"
                           "\t\t\t\tsystem=\"NONE\" />\n"
                           "\t\t</Runway>\n" +
                           airport_tail()));
}

// Lights are tried one word at a time; markings, pattern flags and the number 0 then share one
// runway.
TEST(Runway, LightsMarkingsAndPatternFlags) {
  struct Case {
    std::uint32_t lights;
    std::string line;
  };
  // The word holds two levels of two bits each, for center and edge, and the bit 0x10 for
  // centerRed: 0x1A is 2, 2 and red, thus MEDIUM, MEDIUM and TRUE. A level of 0 leaves its
  // attribute out. The word 0x20 sets none of these, yet the element is written because the word
  // is not zero.
  const Case lights[] = {
      {0x0F, "\t\t\t<Lights center=\"HIGH\" edge=\"HIGH\" centerRed=\"FALSE\" />\n"},
      {0x10, "\t\t\t<Lights centerRed=\"TRUE\" />\n"},
      {0x20, "\t\t\t<Lights centerRed=\"FALSE\" />\n"},
      {0x1A, "\t\t\t<Lights center=\"MEDIUM\" edge=\"MEDIUM\" centerRed=\"TRUE\" />\n"},
  };
  for (const Case& c : lights) {
    RunwayFields rw = runway_16l();
    rw.lights = c.lights;
    AirportFields a = small_airport();
    a.subrecords = {runway_record(rw)};
    VexorResult r = run_quiet(airport_file({airport_record(a)}));
    EXPECT_EQ(r.xml, document(small_airport_head() + runway_16l_head(kDefaultPattern) + c.line +
                                    "\t\t</Runway>\n" + airport_tail()));
  }
  RunwayFields rw = runway_16l();
  // The eleven markings above the two lowest: edges and threshold must read FALSE and the rest
  // TRUE.
  rw.markings = 0x1FFC;
  // 0x1B is the complement of 0x24 within six bits, so takeoff and landing are NO at both ends
  // while both patterns stay LEFT.
  rw.pattern = 0x1B;
  // A runway number of 0 is written as 36, with no word for north in its place; designator 4 is
  // WATER.
  rw.number = 0;
  rw.designator = 4;
  AirportFields a = small_airport();
  a.subrecords = {runway_record(rw)};
  VexorResult r = run_quiet(airport_file({airport_record(a)}));
  EXPECT_EQ(r.xml, document(small_airport_head() +
                                  "\t\t<Runway lat=\"47.450000\" lon=\"-122.300000\" alt=\"130.00\"\n"
                                  "\t\t\tsurface=\"ASPHALT\" heading=\"180.00\" length=\"3000.00\" width=\"45.00\"\n"
                                  "\t\t\tnumber=\"36\" designator=\"WATER\" patternAltitude=\"300.00\"\n"
                                  "\t\t\tprimaryTakeoff=\"NO\" primaryLanding=\"NO\" primaryPattern=\"LEFT\"\n"
                                  "\t\t\tsecondaryTakeoff=\"NO\" secondaryLanding=\"NO\" secondaryPattern=\"LEFT\">\n"
                                  "\t\t\t<Markings edges=\"FALSE\" threshold=\"FALSE\"\n"
                                  "\t\t\t\tfixedDistance=\"TRUE\" touchdown=\"TRUE\"\n"
                                  "\t\t\t\tdashes=\"TRUE\" ident=\"TRUE\"\n"
                                  "\t\t\t\tprecision=\"TRUE\" edgePavement=\"TRUE\"\n"
                                  "\t\t\t\tsingleEnd=\"TRUE\" primaryClosed=\"TRUE\"\n"
                                  "\t\t\t\tsecondaryClosed=\"TRUE\"\n"
                                  "\t\t\t\tprimaryStol=\"TRUE\" secondaryStol=\"TRUE\" />\n"
                                  "\t\t</Runway>\n" +
                                  airport_tail()));
}

TEST(Runway, NumbersDesignatorsAndUnitsWithComment) {
  RunwayFields rw = runway_16l();
  // Numbers above 36 stand for compass directions, here 44 for NORTHWEST. Designator 9 and surface
  // 30 have no word and come out as numbers.
  rw.number = 44;
  rw.designator = 9;
  rw.surface = 30;
  // A position the packing holds exactly, so that the minutes under -d are whole.
  rw.center = {22.5, 7.5};
  rw.nested = {runway_extension_record({.id = 5, .surface = 0, .length = 100, .width = 10})};
  AirportFields a = small_airport();
  a.subrecords = {runway_record(rw)};
  // Run without -t to see the runway's comment, whose offset is that of the first sub-record, 0x9D
  // or 157. The feet come from a factor of 3.2808: the 3000 m of length become 9842.400F and the
  // 45 m of width 147.636F.
  VexorResult r = run_vexor({.args = {"-f", "-d", "in.bgl"}, .input = airport_file({airport_record(a)})});
  std::string expected = "\n\t<!-- Runway, offset 0x0000009D (157) -->\n"
                         "\t\t<Runway lat=\"22 30.00000\" lon=\"7 30.00000\" alt=\"426.504F\"\n"
                         "\t\t\tsurface=\"30\" heading=\"180.00\" length=\"9842.400F\" width=\"147.636F\"\n"
                         "\t\t\tnumber=\"NORTHWEST\" designator=\"9\" patternAltitude=\"984.240F\"\n" +
                         kDefaultPattern +
                         "\t\t\t<OffsetThreshold end=\"PRIMARY\" length=\"328.080F\" width=\"32.808F\" surface=\"CONCRETE\" />\n"
                         "\t\t</Runway>\n";
  // Only the runway is looked for, as the comments around it belong to other tests. The failure
  // prints the whole document.
  EXPECT_NE(r.xml.find(crlf(expected)), std::string::npos) << r.xml;
}

TEST(Runway, UnknownNestedRecordStepsByTheLowHalfOfItsSize) {
  RunwayFields rw = runway_16l();
  // The size word 0x00010008 has a low half of 8, which is what the record takes (2 + 4 + 2). Read
  // as a whole it would be 65544 and lead far past the runway, and the overrun behind it would be
  // lost.
  rw.nested = {Bytes().u16(17).u32(0x00010008).u16(0),
               runway_extension_record({.id = 9, .surface = 1, .length = 1, .width = 2})};
  AirportFields a = small_airport();
  a.subrecords = {runway_record(rw)};
  VexorResult r = run_quiet(airport_file({airport_record(a)}));
  EXPECT_EQ(r.exit_code, 0);
  // The overrun proves that the step was right. The unknown nested record itself leaves nothing in
  // the document, and the exit code of 0 shows that it does not count as damage.
  EXPECT_EQ(r.xml, document(small_airport_head() + runway_16l_head(kDefaultPattern) +
                                  "\t\t\t<Overrun end=\"PRIMARY\" length=\"1.00\" width=\"2.00\" surface=\"GRASS\" />\n"
                                  "\t\t</Runway>\n" + airport_tail()));
}

// --- Starts, helipads, frequencies ---

// A position the packing holds exactly.
constexpr LatLon kHere = {45.0, 7.5};
// The attributes of kHere in the default units, shared by the expected texts below. It holds for
// runs without -d only, because -d would write degrees and minutes.
const std::string kHereText = "lat=\"45.000000\" lon=\"7.500000\"";

// Wraps the sub-records in the small airport, runs it with -t and hands back the document alone.
// The exit code and console are dropped, so a test about damage has to call run_quiet itself.
std::string airport_with(const std::vector<Bytes>& subrecords, std::vector<std::string> switches = {}) {
  AirportFields a = small_airport();
  a.subrecords = subrecords;
  return run_quiet(airport_file({airport_record(a)}), switches).xml;
}

// Each kind is given values from inside its table, from its edges and from beyond it. What has no
// word is written as its number, so nothing in the file is lost.
TEST(StartsHelipadsComs, TypesDesignatorsAndWordsBeyondTheTables) {
  std::string xml = airport_with({
      start_record({.number = 0, .type = 1, .designator = 2, .position = kHere, .alt_mm = 1000, .heading = 163.5f}),
      start_record({.number = 37, .type = 3, .designator = 0, .position = kHere}),
      start_record({.number = 200, .type = 7, .designator = 9, .position = kHere}),
      helipad_record({.surface = 1, .kind = 0x31, .position = kHere, .alt_mm = 1000, .length = 20, .width = 21,
                      .heading = 90}),
      helipad_record({.surface = 254, .kind = 0x04, .position = kHere}),
      helipad_record({.surface = 0, .kind = 0xC0, .position = kHere}),
      com_record({.type = 0, .frequency_hz = 118300000, .name = "A&B \"Twr\" <1>"}),
      com_record({.type = 6, .frequency_hz = 121900000, .name = "Ground"}),
      com_record({.type = 14, .frequency_hz = 122800000, .name = ""}),
  });
  // Number 0 reads 36, 37 is the first compass word, NORTH, and 200 stays a number. In a helipad's
  // kind byte 0x10 and 0x20 are the closed and transparent flags and the rest is the type: 0x31 is
  // both flags and type 1, H, while 0xC0 has neither flag and is written as 192. Com type 0 is a
  // single blank. In names the signs &, " and < are escaped and > is not.
  EXPECT_EQ(xml, document(
                     small_airport_head() +
                     "\t\t<Start type=\"RUNWAY\" " + kHereText + "\n"
                     "\t\t\talt=\"1.00\" heading=\"163.50\" number=\"36\" designator=\"RIGHT\" />\n"
                     "\t\t<Start type=\"HELIPAD\" " + kHereText + "\n"
                     "\t\t\talt=\"0.00\" heading=\"0.00\" number=\"NORTH\" designator=\"NONE\" />\n"
                     "\t\t<Start type=\"7\" " + kHereText + "\n"
                     "\t\t\talt=\"0.00\" heading=\"0.00\" number=\"200\" designator=\"9\" />\n"
                     "\t\t<Helipad " + kHereText + " alt=\"1.00\"\n"
                     "\t\t\tsurface=\"GRASS\" heading=\"90.00\"\n"
                     "\t\t\tlength=\"20.00\" width=\"21.00\"\n"
                     "\t\t\tclosed=\"TRUE\" transparent=\"TRUE\" type=\"H\" />\n"
                     "\t\t<Helipad " + kHereText + " alt=\"0.00\"\n"
                     "\t\t\tsurface=\"UNKNOWN\" heading=\"0.00\"\n"
                     "\t\t\tlength=\"0.00\" width=\"0.00\"\n"
                     "\t\t\tclosed=\"FALSE\" transparent=\"FALSE\" type=\"MEDICAL\" />\n"
                     "\t\t<Helipad " + kHereText + " alt=\"0.00\"\n"
                     "\t\t\tsurface=\"CONCRETE\" heading=\"0.00\"\n"
                     "\t\t\tlength=\"0.00\" width=\"0.00\"\n"
                     "\t\t\tclosed=\"FALSE\" transparent=\"FALSE\" type=\"192\" />\n"
                     "\t\t<Com frequency=\"118.300\" type=\" \" name=\"A&#x26;B &#x22;Twr&#x22; &#x3C;1>\" />\n"
                     "\t\t<Com frequency=\"121.900\" type=\"TOWER\" name=\"Ground\" />\n"
                     "\t\t<Com frequency=\"122.800\" type=\"14\" name=\"\" />\n" +
                     airport_tail()));
}

TEST(StartsHelipadsComs, CommentsForStartsAndComsOnly) {
  AirportFields a = small_airport();
  // The helipad stands between the other two, so that its missing comment can be seen from the
  // line before it.
  a.subrecords = {start_record({.position = kHere}), helipad_record({.position = kHere}), com_record({.name = "X"})};
  std::string xml = run_vexor({.args = {"in.bgl"}, .input = airport_file({airport_record(a)})}).xml;
  EXPECT_NE(xml.find(crlf("\n\t<!-- Start, offset 0x0000009D (157) -->\n\t\t<Start ")), std::string::npos) << xml;
  // The start's last line runs straight into the helipad, with no empty line and no comment
  // between them.
  EXPECT_NE(xml.find(crlf("designator=\"NONE\" />\n\t\t<Helipad ")), std::string::npos) << xml;
  // The start and the helipad take 0x3C bytes together, which puts the Com at 0x9D + 0x3C = 0xD9.
  EXPECT_NE(xml.find(crlf("\n\t<!-- Com, offset 0x000000D9 (217) -->\n\t\t<Com ")), std::string::npos) << xml;
}

TEST(StartsHelipadsComs, ComNameIsCutAt47AndOnlyTheLowHalfOfItsSizeCounts) {
  // Longer than the 47 characters that are kept, so the expected text can show where the cut
  // falls.
  std::string long_name(60, 'N');
  Bytes com = com_record({.type = 5, .frequency_hz = 121700000, .name = "Short"});
  // Offset 2 is the size field, behind the two bytes of the id. The true size is 17, the 12 fixed
  // bytes and the five letters of "Short"; a bit in the upper half must not change how far the
  // walk steps.
  com.set_u32(2, 0x00010000 | 17);
  std::string xml = airport_with({com_record({.type = 1, .frequency_hz = 128000000, .name = long_name}), com,
                                  start_record({.position = kHere})});
  // The start behind the second Com shows that the walk took 17 bytes and no more. The name
  // "Short" shows that its length comes from the low half as well.
  EXPECT_EQ(xml, document(small_airport_head() +
                                "\t\t<Com frequency=\"128.000\" type=\"ATIS\" name=\"" + std::string(47, 'N') + "\" />\n"
                                "\t\t<Com frequency=\"121.700\" type=\"GROUND\" name=\"Short\" />\n"
                                "\t\t<Start type=\"NONE\" " + kHereText + "\n"
                                "\t\t\talt=\"0.00\" heading=\"0.00\" number=\"36\" designator=\"NONE\" />\n" +
                                airport_tail()));
}

// --- Taxiway network ---

TEST(Taxiways, PointsFillTheirRecordWhateverTheCount) {
  // The stored count is 7 while the record holds three points; the size of the record decides and
  // three are written. Type 3 is a blank, type 0 has no word and is written as 0, and an
  // orientation other than 1 reads FORWARD, as the value 2 shows.
  std::string xml = airport_with({taxiway_points_record({{.type = 1, .orientation = 1, .position = kHere},
                                                         {.type = 3, .orientation = 0, .position = kHere},
                                                         {.type = 0, .orientation = 2, .position = kHere}},
                                                        7)});
  EXPECT_EQ(xml, document(small_airport_head() +
                                "\t\t<TaxiwayPoint index=\"0\" type=\"NORMAL\"\n"
                                "\t\t\torientation=\"REVERSE\" " + kHereText + " />\n"
                                "\t\t<TaxiwayPoint index=\"1\" type=\" \"\n"
                                "\t\t\torientation=\"FORWARD\" " + kHereText + " />\n"
                                "\t\t<TaxiwayPoint index=\"2\" type=\"0\"\n"
                                "\t\t\torientation=\"FORWARD\" " + kHereText + " />\n" +
                                airport_tail()));
}

TEST(Taxiways, ParkingsNamesPushBackAndAirlineCodes) {
  // The first list stores four parkings beside a count of 1, and all four are written. The second
  // stores one beside a count of 0, and nothing is written for it.
  std::string xml = airport_with(
      {taxiway_parkings_record({{.push_back = 3, .name = 12, .type = 1, .number = 23, .radius = 18, .heading = 270,
                                 .position = kHere, .airline_codes = {"UAL", "AA&", "DLH1"}},
                                {.push_back = 2, .name = 10, .type = 0, .number = 4095, .position = kHere},
                                {.push_back = 1, .name = 37, .type = 11, .position = kHere},
                                {.push_back = 0, .name = 38, .type = 12, .position = kHere}},
                               1),
       taxiway_parkings_record({{.name = 1, .position = kHere}}, 0)});
  // push_back runs from 0 to 3 as NONE, LEFT, RIGHT and BOTH. Name 37 is the last with a word,
  // GATE_Z, and 38 is written as a number; type 11 is likewise the last before 12. A code of four
  // characters fills its field and must not run on, and a parking without codes has no
  // airlineCodes attribute.
  EXPECT_EQ(xml, document(small_airport_head() +
                                "\t\t<TaxiwayParking pushBack=\"BOTH\" " + kHereText + "\n"
                                "\t\t\theading=\"270.00\" radius=\"18.00\" name=\"GATE_A\" type=\"RAMP_GA\"\n"
                                "\t\t\tnumber=\"23\" index=\"0\"\n"
                                "\t\t\tairlineCodes=\"UAL,AA&#x26;,DLH1\" />\n"
                                "\t\t<TaxiwayParking pushBack=\"RIGHT\" " + kHereText + "\n"
                                "\t\t\theading=\"0.00\" radius=\"0.00\" name=\"GATE\" type=\"0\"\n"
                                "\t\t\tnumber=\"4095\" index=\"1\" />\n"
                                "\t\t<TaxiwayParking pushBack=\"LEFT\" " + kHereText + "\n"
                                "\t\t\theading=\"0.00\" radius=\"0.00\" name=\"GATE_Z\" type=\"DOCK_GA\"\n"
                                "\t\t\tnumber=\"0\" index=\"2\" />\n"
                                "\t\t<TaxiwayParking pushBack=\"NONE\" " + kHereText + "\n"
                                "\t\t\theading=\"0.00\" radius=\"0.00\" name=\"38\" type=\"12\"\n"
                                "\t\t\tnumber=\"0\" index=\"3\" />\n" +
                                airport_tail()));
}

TEST(Taxiways, PathsRunwayAndTaxiKinds) {
  // The first path is of the runway kind and the other two are not: a RUNWAY path reads the shared
  // field as a runway number and writes a designator, the others write it as a name. The
  // designator 15 on the last path is therefore never seen.
  std::string xml = airport_with({taxiway_paths_record(
      {{.type = 2, .start = 3, .end = 300, .designator = 2, .draw_surface = true, .number_or_name = 9, .lines = 0x0D,
        .surface = 4, .width = 30},
       {.type = 1, .start = 0, .end = 1, .draw_detail = true, .number_or_name = 7, .lines = 0x60, .weight_limit = -5},
       {.type = 0, .start = 4095, .end = 4095, .designator = 15, .number_or_name = 255, .lines = 0x92}})});
  // The lines byte is read in pieces: 0x0D is the centre line (0x01) and a left edge of 3 (0x0C),
  // SOLID_DASHED; 0x60 is a right edge of 3; 0x92 is the three lighted bits, 0x02, 0x10 and 0x80.
  // The weight limit is signed, as -5 shows, and number 9 is written as 09.
  EXPECT_EQ(xml, document(small_airport_head() +
                                "\t\t<TaxiwayPath type=\"RUNWAY\" start=\"3\" end=\"300\"\n"
                                "\t\t\tsurface=\"ASPHALT\" width=\"30.00\" weightLimit=\"0\"\n"
                                "\t\t\tdrawSurface=\"TRUE\" drawDetail=\"FALSE\"\n"
                                "\t\t\tcenterLine=\"TRUE\" centerLineLighted=\"FALSE\" leftEdge=\"SOLID_DASHED\"\n"
                                "\t\t\tleftEdgeLighted=\"FALSE\" rightEdgeLighted=\"FALSE\" rightEdge=\"NONE\"\n"
                                "\t\t\tnumber=\"09\" designator=\"RIGHT\" />\n"
                                "\t\t<TaxiwayPath type=\"TAXI\" start=\"0\" end=\"1\"\n"
                                "\t\t\tsurface=\"CONCRETE\" width=\"0.00\" weightLimit=\"-5\"\n"
                                "\t\t\tdrawSurface=\"FALSE\" drawDetail=\"TRUE\"\n"
                                "\t\t\tcenterLine=\"FALSE\" centerLineLighted=\"FALSE\" leftEdge=\"NONE\"\n"
                                "\t\t\tleftEdgeLighted=\"FALSE\" rightEdgeLighted=\"FALSE\" rightEdge=\"SOLID_DASHED\"\n"
                                "\t\t\tname=\"7\" />\n"
                                "\t\t<TaxiwayPath type=\"0\" start=\"4095\" end=\"4095\"\n"
                                "\t\t\tsurface=\"CONCRETE\" width=\"0.00\" weightLimit=\"0\"\n"
                                "\t\t\tdrawSurface=\"FALSE\" drawDetail=\"FALSE\"\n"
                                "\t\t\tcenterLine=\"FALSE\" centerLineLighted=\"TRUE\" leftEdge=\"NONE\"\n"
                                "\t\t\tleftEdgeLighted=\"TRUE\" rightEdgeLighted=\"TRUE\" rightEdge=\"NONE\"\n"
                                "\t\t\tname=\"255\" />\n" +
                                airport_tail()));
}

TEST(Taxiways, TaxiNamesWithCommentsAndEscapes) {
  AirportFields a = small_airport();
  // A name has eight bytes, so BRAVO123 fills its entry with no room for a terminator and must not
  // run into the next one. The empty name still gets its element, which keeps the indices of those
  // behind it.
  a.subrecords = {taxi_names_record({"ALPHA", "BRAVO123", "", "A<B&\"C"})};
  std::string xml = run_vexor({.args = {"in.bgl"}, .input = airport_file({airport_record(a)})}).xml;
  // One comment stands before the whole list, not one per name.
  EXPECT_NE(xml.find(crlf("\n\t<!-- TaxiName, offset 0x0000009D (157) -->\n"
                          "\t\t<TaxiName index=\"0\" name=\"ALPHA\" />\n"
                          "\t\t<TaxiName index=\"1\" name=\"BRAVO123\" />\n"
                          "\t\t<TaxiName index=\"2\" name=\"\" />\n"
                          "\t\t<TaxiName index=\"3\" name=\"A&#x3C;B&#x26;&#x22;C\" />\n"
                          "\t</Airport>\n")),
            std::string::npos)
      << xml;
}

// --- Aprons ---

const std::string kApronVertex = "\t\t\t\t<Vertex " + kHereText + " />\n";

TEST(Aprons, FollowerFlagsEdgeLightsAndOneWrapperEach) {
  // An apron record holds the surface and the vertices; its drawing flags are in the follower
  // record right behind it. The second apron has no follower, and the one behind the third belongs
  // to that apron alone.
  std::string xml = airport_with({apron_record(4, {kHere, kHere}), apron_follower_record(0x03),
                                  apron_record(1, {}), apron_record(254, {kHere}), apron_follower_record(0x02),
                                  apron_edge_lights_record({kHere, kHere, kHere, kHere})});
  // Follower flags 0x03 set both attributes and 0x02 only drawDetail; an apron with no follower
  // has both FALSE. Each apron gets an Aprons wrapper of its own, even the one without vertices.
  EXPECT_EQ(xml, document(small_airport_head() +
                                "\t\t<Aprons>\n"
                                "\t\t\t<Apron surface=\"ASPHALT\" drawSurface=\"TRUE\" drawDetail=\"TRUE\">\n" +
                                kApronVertex + kApronVertex +
                                "\t\t\t</Apron>\n\t\t</Aprons>\n"
                                "\t\t<Aprons>\n"
                                "\t\t\t<Apron surface=\"GRASS\" drawSurface=\"FALSE\" drawDetail=\"FALSE\">\n"
                                "\t\t\t</Apron>\n\t\t</Aprons>\n"
                                "\t\t<Aprons>\n"
                                "\t\t\t<Apron surface=\"UNKNOWN\" drawSurface=\"FALSE\" drawDetail=\"TRUE\">\n" +
                                kApronVertex +
                                "\t\t\t</Apron>\n\t\t</Aprons>\n"
                                "\t\t<ApronEdgeLights><EdgeLights>\n"
                                "\t\t\t<Vertex " + kHereText + " />\n\t\t\t<Vertex " + kHereText + " />\n"
                                "\t\t\t<Vertex " + kHereText + " />\n\t\t\t<Vertex " + kHereText + " />\n"
                                "\t\t</EdgeLights></ApronEdgeLights>\n" +
                                airport_tail()));
}

// Looking for the follower means reading past the apron. Where the apron is the airport's last
// sub-record, the bytes there belong to the next airport and must not be taken.
TEST(Aprons, LastApronDoesNotTakeTheNextAirportForItsFollower) {
  AirportFields a = small_airport();
  a.subrecords = {apron_record(4, {kHere})};
  AirportFields b = small_airport();
  b.ident = "KBFI";
  b.name = "B";
  // A record of a later generation can begin like a follower: id 0x30,
  // drawing flags in byte 7.
  Bytes other = airport_record(b);
  // Writes over the airport's id, so that the bytes behind the apron now start as a follower
  // would.
  other.set_u16(0, 0x30);
  other.data[7] = 0x03;
  // Where the second record lies: the first record's start plus its size, apron included. The
  // message for a record that is not decoded names this offset.
  const std::uint32_t other_at = kFirstRecord + static_cast<std::uint32_t>(airport_record(a).size());
  struct Case {
    Bytes next;
    int exit_code;
    std::string written;
  };
  // The first case is an ordinary airport and the run ends with 0. The second has the id 0x30, is
  // named in a comment even under -t, and the run ends with 251.
  const Case cases[] = {
      {airport_record(b), 0,
       "\t<Airport ident=\"KBFI\" name=\"B\"\n"
       "\t\tlat=\"47.450000\" lon=\"-122.300000\"\n"
       "\t\tmagvar=\"0.00\" alt=\"130.00\">\n" +
           airport_tail()},
      {other, 251,
       printf_text("\t<!-- airport record of another simulator generation (id 0x0030) at offset 0x%.8X: "
                   "not decoded -->\n\n",
                   other_at)},
  };
  for (const Case& c : cases) {
    VexorResult r = run_quiet(airport_file({airport_record(a), c.next}));
    EXPECT_EQ(r.exit_code, c.exit_code) << r.console;
    // The apron reads FALSE and FALSE in both cases. Had the second case's byte 7, 0x03, been
    // taken for flags, both would be TRUE.
    EXPECT_EQ(r.xml, document(small_airport_head() +
                                    "\t\t<Aprons>\n"
                                    "\t\t\t<Apron surface=\"ASPHALT\" drawSurface=\"FALSE\" drawDetail=\"FALSE\">\n" +
                                    kApronVertex + "\t\t\t</Apron>\n\t\t</Aprons>\n" + airport_tail() + c.written));
  }
}

// --- Approaches ---

LegFields tf_leg() {
  // A leg with every optional value set, so that kTfLeg shows the full list of attributes. Two of
  // its values are chosen to come out round in other units: 1853.2 m is exactly 1.00N, and 600 m
  // is 1968.480F.
  return {.type = 18, .altitude_descriptor = 2, .turn = 1, .flags = 0x05, .fix = pack_fix(2, "SEA"),
          .fix_region = "K1", .recommended = pack_fix(3, "NB"), .recommended_region = "K2", .theta = 12.5f,
          .rho = 3.25f, .course = 163.0f, .time_or_distance = 1853.2f, .altitude1 = 600, .altitude2 = 900};
}

// What tf_leg() gives in the default units; the two must change together. Flags 0x05 make the
// course a true one, the shared value a distance and flyOver YES.
const std::string kTfLeg =
    "\t\t\t\t<Leg type=\"TF\"\n"
    "\t\t\t\t\taltitude1=\"600.00\"\n"
    "\t\t\t\t\taltitude2=\"900.00\"\n"
    "\t\t\t\t\taltitudeDescriptor=\"+\"\n"
    "\t\t\t\t\ttheta=\"12.5000\"\n"
    "\t\t\t\t\trho=\"3.2500\"\n"
    "\t\t\t\t\ttrueCourse=\"163.00\"\n"
    "\t\t\t\t\tdistance=\"1853.20\"\n"
    "\t\t\t\t\tflyOver=\"YES\"\n"
    "\t\t\t\t\tturnDirection=\"L\"\n"
    "\t\t\t\t\tfixType=\"VOR\"\n"
    "\t\t\t\t\tfixIdent=\"SEA\"\n"
    "\t\t\t\t\tfixRegion=\"K1\"\n"
    "\t\t\t\t\trecommendedType=\"NDB\"\n"
    "\t\t\t\t\trecommendedIdent=\"NB\"\n"
    "\t\t\t\t\trecommendedRegion=\"K2\" />\n";

// An approach with each kind of nested record: legs (0x2D), two transitions and missed approach
// legs (0x2E). It is used here for its exact text, and again in the test that compares a run with
// comments to one without.
ApproachFields ils_16l_approach() {
  // This leg names no fix and does not appear in the expected document. The VI leg below has no
  // fix either and is written, so it is the kind of leg that decides.
  LegFields cf{.type = 4, .course = 1};
  LegFields vi{.type = 21, .flags = 0x02, .course = 90};
  LegFields initial{.type = 15, .fix = pack_fix(5, "ALPHA"), .fix_region = "K1", .altitude1 = 1000};
  // A transition of type 2 is a DME arc and gets a DmeArc element from the dme fields; type 1 is
  // FULL and has none. Its legs sit one level deeper, in a record with the id 0x2F.
  TransitionFields dme{.type = 2, .fix = pack_fix(2, "SEA"), .fix_region = "K1", .altitude = 1500,
                       .dme_ident = "SEA", .dme_region = "K1", .radial = 270, .distance = 18532,
                       .nested = {legs_record(0x2F, {initial})}};
  // The low bits of a packed fix are its type. Adding 7 gives a type whose word is a blank, while
  // the ident X still reads correctly.
  TransitionFields full{.type = 1, .fix = pack_ident("X", 64) + 7};
  // The empty list of missed approach legs comes last, so that the walk has to accept a record
  // with nothing behind its head at the very end of the approach.
  return {.suffix = 'Z', .runway = 16, .type = 4, .designator = 1, .gps_overlay = true, .fix = pack_fix(5, "CIVIC"),
          .fix_region = "K1", .altitude = 600, .heading = 163.5f, .missed_altitude = 1200,
          .nested = {legs_record(0x2D, {tf_leg(), cf, vi}), transition_record(dme), transition_record(full),
                     legs_record(0x2E, {})}};
}

TEST(Approaches, LegsTransitionsAndAShortLastRecord) {
  std::string xml = airport_with({approach_record(ils_16l_approach())});
  // The spacing is part of what is compared: two blanks before fixRegion in a Transition, and
  // TransitionLegs no deeper than the Transition around it. An empty list still opens and closes
  // its element, and a recommended fix of 0 gives a type without an ident.
  EXPECT_EQ(xml, document(small_airport_head() +
                                "\t\t<Approach type=\"ILS\" runway=\"16\" suffix=\"Z\"\n"
                                "\t\t\tgpsOverlay=\"TRUE\" designator=\"LEFT\" fixType=\"WAYPOINT\"\n"
                                "\t\t\tfixRegion=\"K1\" fixIdent=\"CIVIC\" altitude=\"600.00\"\n"
                                "\t\t\theading=\"163.50\" missedAltitude=\"1200.00\">\n"
                                "\t\t\t<ApproachLegs>\n" +
                                kTfLeg +
                                "\t\t\t\t<Leg type=\"VI\"\n"
                                "\t\t\t\t\tmagneticCourse=\"90.00\" />\n"
                                "\t\t\t</ApproachLegs>\n"
                                "\t\t\t<Transition transitionType=\"DME\" fixType=\"VOR\"  fixRegion=\"K1\"\n"
                                "\t\t\t\tfixIdent=\"SEA\" altitude=\"1500.00\">\n"
                                "\t\t\t\t<DmeArc radial=\"270\" distance=\"18532.00\" dmeRegion=\"K1\"\n"
                                "\t\t\t\t\tdmeIdent=\"SEA\" />\n"
                                "\t\t\t<TransitionLegs>\n"
                                "\t\t\t\t<Leg type=\"IF\"\n"
                                "\t\t\t\t\taltitude1=\"1000.00\"\n"
                                "\t\t\t\t\taltitude2=\"0.00\"\n"
                                "\t\t\t\t\ttheta=\"0.0000\"\n"
                                "\t\t\t\t\trho=\"0.0000\"\n"
                                "\t\t\t\t\tfixType=\"WAYPOINT\"\n"
                                "\t\t\t\t\tfixIdent=\"ALPHA\"\n"
                                "\t\t\t\t\tfixRegion=\"K1\"\n"
                                "\t\t\t\t\trecommendedType=\"TERMINAL_WAYPOINT\" />\n"
                                "\t\t\t</TransitionLegs>\n"
                                "\t\t\t</Transition>\n"
                                "\t\t\t<Transition transitionType=\"FULL\" fixType=\" \"  fixRegion=\"\"\n"
                                "\t\t\t\tfixIdent=\"X\" altitude=\"0.00\">\n"
                                "\t\t\t</Transition>\n"
                                "\t\t\t<MissedApproachLegs>\n"
                                "\t\t\t</MissedApproachLegs>\n"
                                "\t\t</Approach>\n" +
                                airport_tail()));
}

TEST(Approaches, UnitsTimeTurnAndUnwrittenFixTypes) {
  // A copy of the full leg with its flags, turn and descriptor changed, so that the two legs of
  // the list differ only in what is under test.
  LegFields timed = tf_leg();
  // Turns the shared value into a time and the course into a magnetic one, with flyOver NO. The
  // 2.5 set below is then written without a unit, whatever the switches.
  timed.flags = 0x02;
  timed.turn = 3;
  // A descriptor outside those that have a sign; the attribute is left out and not written as a
  // number.
  timed.altitude_descriptor = 5;
  timed.recommended = 0;
  timed.recommended_region = "";
  timed.time_or_distance = 2.5f;
  // The fix type 8 keeps the whole approach out of the document. The approach behind it must still
  // be written.
  ApproachFields skipped{.type = 2, .fix = pack_fix(8, "ILOC")};
  // Values at the edges of the tables: the suffix ' ' becomes an empty string, runway 40 is
  // SOUTHEAST, and type 12 and designator 6 have no word.
  ApproachFields written{.suffix = ' ', .runway = 40, .type = 12, .designator = 6, .fix = pack_fix(6, "FF16"),
                         .altitude = 100, .missed_altitude = 200,
                         .nested = {legs_record(0x2E, {timed, tf_leg()})}};
  std::string xml = airport_with({approach_record(skipped), approach_record(written)}, {"-f", "-m"});
  // Spelled out because -f changes the airport's altitude too: 130 m become 426.504F. Of the two
  // legs only the second has a distance, and -m writes its 1853.2 m as 1.00N.
  EXPECT_EQ(xml, document("\t<Airport ident=\"KSEA\" name=\"Sea&#x2D;Tac\"\n"
                                "\t\tlat=\"47.450000\" lon=\"-122.300000\"\n"
                                "\t\tmagvar=\"0.00\" alt=\"426.504F\">\n"
                                "\t\t<Approach type=\"12\" runway=\"SOUTHEAST\" suffix=\"\"\n"
                                "\t\t\tgpsOverlay=\"FALSE\" designator=\"6\" fixType=\"TERMINAL_WAYPOINT\"\n"
                                "\t\t\tfixRegion=\"\" fixIdent=\"FF16\" altitude=\"328.080F\"\n"
                                "\t\t\theading=\"0.00\" missedAltitude=\"656.160F\">\n"
                                "\t\t\t<MissedApproachLegs>\n"
                                "\t\t\t\t<Leg type=\"TF\"\n"
                                "\t\t\t\t\taltitude1=\"1968.480F\"\n"
                                "\t\t\t\t\taltitude2=\"2952.720F\"\n"
                                "\t\t\t\t\ttheta=\"12.5000\"\n"
                                "\t\t\t\t\trho=\"3.2500\"\n"
                                "\t\t\t\t\tmagneticCourse=\"163.00\"\n"
                                "\t\t\t\t\ttime=\"2.50\"\n"
                                "\t\t\t\t\tflyOver=\"NO\"\n"
                                "\t\t\t\t\tturnDirection=\"E\"\n"
                                "\t\t\t\t\tfixType=\"VOR\"\n"
                                "\t\t\t\t\tfixIdent=\"SEA\"\n"
                                "\t\t\t\t\tfixRegion=\"K1\"\n"
                                "\t\t\t\t\trecommendedType=\"TERMINAL_WAYPOINT\" />\n"
                                "\t\t\t\t<Leg type=\"TF\"\n"
                                "\t\t\t\t\taltitude1=\"1968.480F\"\n"
                                "\t\t\t\t\taltitude2=\"2952.720F\"\n"
                                "\t\t\t\t\taltitudeDescriptor=\"+\"\n"
                                "\t\t\t\t\ttheta=\"12.5000\"\n"
                                "\t\t\t\t\trho=\"3.2500\"\n"
                                "\t\t\t\t\ttrueCourse=\"163.00\"\n"
                                "\t\t\t\t\tdistance=\"1.00N\"\n"
                                "\t\t\t\t\tflyOver=\"YES\"\n"
                                "\t\t\t\t\tturnDirection=\"L\"\n"
                                "\t\t\t\t\tfixType=\"VOR\"\n"
                                "\t\t\t\t\tfixIdent=\"SEA\"\n"
                                "\t\t\t\t\tfixRegion=\"K1\"\n"
                                "\t\t\t\t\trecommendedType=\"NDB\"\n"
                                "\t\t\t\t\trecommendedIdent=\"NB\"\n"
                                "\t\t\t\t\trecommendedRegion=\"K2\" />\n"
                                "\t\t\t</MissedApproachLegs>\n"
                                "\t\t</Approach>\n" +
                                airport_tail()));
}

// --- DeleteAirport ---

const std::string kAllFalseFlags =
    "\t\t\tdeleteAllApproaches = \"FALSE\"\n\t\t\tdeleteAllAprons = \"FALSE\"\n"
    "\t\t\tdeleteAllFrequencies = \"FALSE\"\n\t\t\tdeleteAllHelipads = \"FALSE\"\n"
    "\t\t\tdeleteAllRunways = \"FALSE\"\n\t\t\tdeleteAllStarts = \"FALSE\"\n"
    "\t\t\tdeleteAllTaxiways = \"FALSE\"";

TEST(DeleteAirport, BeforeTheNameAndAmongTheSubRecords) {
  // A DeleteAirport record can stand before the airport's name or among its sub-records, and both
  // places are filled here.
  AirportFields a = small_airport();
  a.tower = true;
  a.tower_position = kHere;
  a.tower_alt_mm = 1000;
  a.services = 0x80000000;
  // This field places the record ahead of the name record. In the document it comes behind the
  // tower and before the services. The flags 0x00FF set each of the seven attributes.
  a.delete_airport = {delete_airport_record({.flags = 0x00FF,
                                             .runways = {{.surface = 4, .number = 9, .designator = 2}},
                                             .starts = {{.number = 36, .designator = 3, .type = 1}},
                                             .frequencies = {{.type = 6, .frequency_hz = 118010000}}})};
  // Flag 0x0002 belongs to none of the seven attributes, so they all read FALSE. The second record
  // has no flags but two entries with values beyond the tables.
  a.subrecords = {delete_airport_record({.flags = 0x0002}),
                  delete_airport_record({.starts = {{.number = 1, .designator = 7, .type = 9}},
                                         .frequencies = {{.type = 15, .frequency_hz = 0x0FFFFFFF}}})};
  VexorResult r = run_quiet(airport_file({airport_record(a)}));
  EXPECT_EQ(r.exit_code, 0);
  // A record without entries closes its tag at once with />, one with entries gets a closing tag.
  // The largest frequency that fits beside a type of 15 is 0x0FFFFFFF, or 268435455 Hz, written as
  // 268.435.
  EXPECT_EQ(r.xml, document(small_airport_head() +
                                  "\t\t<Tower " + kHereText + " alt=\"1.00\" />\n"
                                  "\t\t<DeleteAirport\n"
                                  "\t\t\tdeleteAllApproaches = \"TRUE\"\n\t\t\tdeleteAllAprons = \"TRUE\"\n"
                                  "\t\t\tdeleteAllFrequencies = \"TRUE\"\n\t\t\tdeleteAllHelipads = \"TRUE\"\n"
                                  "\t\t\tdeleteAllRunways = \"TRUE\"\n\t\t\tdeleteAllStarts = \"TRUE\"\n"
                                  "\t\t\tdeleteAllTaxiways = \"TRUE\">\n"
                                  "\t\t\t<DeleteRunway surface=\"ASPHALT\" number=\"09\" designator=\"RIGHT\" />\n"
                                  "\t\t\t<DeleteStart type=\"RUNWAY\" number=\"36\" designator=\"CENTER\" />\n"
                                  "\t\t\t<DeleteFrequency frequency=\"118.010\" type=\"TOWER\" />\n"
                                  "\t\t</DeleteAirport>\n"
                                  "\t\t<Services>\n"
                                  "\t\t\t<Fuel type=\"JET\" availability=\"NO\" />\n"
                                  "\t\t</Services>\n"
                                  "\t\t<DeleteAirport\n" +
                                  kAllFalseFlags + " />\n"
                                  "\t\t<DeleteAirport\n" +
                                  kAllFalseFlags + ">\n"
                                  "\t\t\t<DeleteStart type=\"9\" number=\"01\" designator=\"7\" />\n"
                                  "\t\t\t<DeleteFrequency frequency=\"268.435\" type=\"15\" />\n"
                                  "\t\t</DeleteAirport>\n" +
                                  airport_tail()));
}

// --- ILS records under the runways they serve ---

// Latitudes the packing holds exactly, on the meridian of kHere: about
// 1223 m and 611 m north and south of the runway centre.
constexpr double kFar = 180.0 / 16384;
// Half of kFar, for ILS records that lie well within the runway's own length.
constexpr double kNear = 180.0 / 32768;

// Airports in section 0x03, ILS records in 0x13 and, if there are any, name lists in 0x27. The
// sections lie behind the airport's, yet their contents appear inside it, so they have to be read
// before the airport is written.
std::vector<std::uint8_t> ils_file(const std::vector<Bytes>& ils, const std::vector<Bytes>& subrecords,
                                   const std::vector<Bytes>& name_lists = {}) {
  AirportFields a = small_airport();
  a.subrecords = subrecords;
  // The builder is told the number of sections up front, so this must agree with the add_section
  // calls below: two, or three with name lists.
  BglBuilder bgl(name_lists.empty() ? 2 : 3);
  bgl.add_section(0x03, {Subsection({airport_record(a)})});
  bgl.add_section(0x13, {Subsection(ils)});
  if (!name_lists.empty()) bgl.add_section(0x27, {Subsection(name_lists)});
  return bgl.build();
}

// A runway 3000 m long on the meridian through kHere, heading just west
// of north, so that its ILS headings are compared across north.
RunwayFields meridian_runway(LatLon center = kHere) {
  // The altitude and the pattern altitude are left at zero, as meridian_runway_head() expects.
  return {.surface = 4, .number = 36, .center = center, .length = 3000, .width = 45, .heading = 359.8f};
}

// The tag for meridian_runway() in the default units and with the default pattern; the ILS
// elements of a test follow directly behind it.
std::string meridian_runway_head(const std::string& lat = "45.000000") {
  return "\t\t<Runway lat=\"" + lat + "\" lon=\"7.500000\" alt=\"0.00\"\n"
         "\t\t\tsurface=\"ASPHALT\" heading=\"359.80\" length=\"3000.00\" width=\"45.00\"\n"
         "\t\t\tnumber=\"36\" designator=\"NONE\" patternAltitude=\"0.00\"\n" +
         kDefaultPattern;
}

// An ILS north of the runway centre with all its parts. The bits of flags 0x1C are back course
// (0x04), glide slope (0x08) and DME (0x10), which the records of the next test set one by one.
// Its heading of 0.1 lies 0.3 degrees from the runway's 359.8, on the other side of north.
IlsRecord north_ils() {
  return {.flags = 0x1C, .lat = 45.0 + kFar, .lon = 7.5, .alt_mm = 100000, .frequency_hz = 110300000,
          .range_m = 27780, .magvar = 200, .ident = "ISEA", .heading = 0.1f, .width = 5, .gs_lat = 45.0,
          .gs_lon = 7.5, .gs_alt_mm = 1000, .gs_range_m = 18520, .gs_pitch = 3, .dme_lat = 45.0 + kFar,
          .dme_lon = 7.5, .dme_alt_mm = 100000, .dme_range_m = 27780, .name = "Seattle ILS 34R"};
}

// The text of north_ils() in the default units. A variation of 200 is written as 200 - 360 =
// -160.00, as for an airport.
const std::string kNorthIls =
    "\t\t\t<Ils lat=\"45.010986\" lon=\"7.500000\"\n"
    "\t\t\t\talt=\"100.00\" heading=\"0.10\"\n"
    "\t\t\t\tfrequency=\"110.300\" end=\"PRIMARY\" backCourse=\"TRUE\"\n"
    "\t\t\t\trange=\"27780.00\" magvar=\"-160.00\" ident=\"ISEA\" width=\"5.00\"\n"
    "\t\t\t\tname=\"Seattle ILS 34R\">\n"
    "\t\t\t\t<GlideSlope lat=\"45.000000\" lon=\"7.500000\"\n"
    "\t\t\t\t\talt=\"1.00\" pitch=\"3.00\" range=\"18520.00\" />\n"
    "\t\t\t\t<Dme lat=\"45.010986\" lon=\"7.500000\" alt=\"100.00\" range=\"27780.00\" />\n"
    "\t\t\t</Ils>\n";

// An ILS is written under a runway if it lies near enough and its heading agrees with the bearing
// from the runway's centre. Here that bearing is 0 for the records to the north and 180 for those
// to the south.
TEST(RunwayIls, PrimaryAndSecondaryEndsInListOrderAcrossNorth) {
  // Only the back course bit is set, so no GlideSlope or Dme follows and the element closes
  // itself. End 1 is SECONDARY.
  IlsRecord south{.flags = 0x04, .lat = 45.0 - kFar, .lon = 7.5, .frequency_hz = 109900000, .ident = "IBC",
                  .end = 1, .heading = 179.8f, .name = "B-C"};
  // Heading 359.6 is 0.4 degrees from a bearing of 0, just inside the limit that the next comment
  // gives. End 7 has no word and is written as a number.
  IlsRecord near_north{.flags = 0x0C, .lat = 45.0 + kNear, .lon = 7.5, .frequency_hz = 111000000, .ident = "IGS",
                       .end = 7, .heading = 359.6f, .gs_lat = 45.0, .gs_lon = 7.5, .gs_pitch = 2.5f, .name = "G"};
  IlsRecord near_south{.flags = 0x10, .lat = 45.0 - kNear, .lon = 7.5, .frequency_hz = 108500000, .ident = "IDM",
                       .end = 1, .heading = 180.2f, .dme_lat = 45.0, .dme_lon = 7.5, .name = "D"};
  // Half a degree off the bearing is already too much.
  IlsRecord on_the_edge = near_north;
  on_the_edge.heading = 359.5f;
  on_the_edge.ident = "IEDG";
  IlsRecord misaligned = north_ils();
  // A full degree off the bearing, and at the same place as the good record, so that only the
  // heading can keep it out.
  misaligned.heading = 1.0f;
  misaligned.ident = "IBAD";
  IlsRecord too_far = north_ils();
  // Nearly 4.9 km from the centre of a runway 3000 m long. The heading still agrees, so only the
  // distance can keep this one out.
  too_far.lat = 45.0 + 4 * kFar;
  too_far.ident = "IFAR";
  // The three records that must be left out stand between the good ones, and north and south
  // alternate, so the expected text also proves that the order is that of the list and not of the
  // ends.
  std::vector<std::uint8_t> file = ils_file({ils_record(misaligned), ils_record(north_ils()), ils_record(too_far),
                                             ils_record(south), ils_record(near_north), ils_record(on_the_edge),
                                             ils_record(near_south)},
                                            {runway_record(meridian_runway())});
  VexorResult r = run_quiet(file);
  EXPECT_EQ(r.exit_code, 0) << r.console;
  // Four of the seven records remain. Each shows another mix of parts: all, none, glide slope only
  // and DME only.
  EXPECT_EQ(r.xml, document(small_airport_head() + meridian_runway_head() + kNorthIls +
                                  "\t\t\t<Ils lat=\"44.989014\" lon=\"7.500000\"\n"
                                  "\t\t\t\talt=\"0.00\" heading=\"179.80\"\n"
                                  "\t\t\t\tfrequency=\"109.900\" end=\"SECONDARY\" backCourse=\"TRUE\"\n"
                                  "\t\t\t\trange=\"0.00\" magvar=\"0.00\" ident=\"IBC\" width=\"0.00\"\n"
                                  "\t\t\t\tname=\"B&#x2D;C\" />\n"
                                  "\t\t\t<Ils lat=\"45.005493\" lon=\"7.500000\"\n"
                                  "\t\t\t\talt=\"0.00\" heading=\"359.60\"\n"
                                  "\t\t\t\tfrequency=\"111.000\" end=\"7\" backCourse=\"TRUE\"\n"
                                  "\t\t\t\trange=\"0.00\" magvar=\"0.00\" ident=\"IGS\" width=\"0.00\"\n"
                                  "\t\t\t\tname=\"G\">\n"
                                  "\t\t\t\t<GlideSlope lat=\"45.000000\" lon=\"7.500000\"\n"
                                  "\t\t\t\t\talt=\"0.00\" pitch=\"2.50\" range=\"0.00\" />\n"
                                  "\t\t\t</Ils>\n"
                                  "\t\t\t<Ils lat=\"44.994507\" lon=\"7.500000\"\n"
                                  "\t\t\t\talt=\"0.00\" heading=\"180.20\"\n"
                                  "\t\t\t\tfrequency=\"108.500\" end=\"SECONDARY\" backCourse=\"FALSE\"\n"
                                  "\t\t\t\trange=\"0.00\" magvar=\"0.00\" ident=\"IDM\" width=\"0.00\"\n"
                                  "\t\t\t\tname=\"D\">\n"
                                  "\t\t\t\t<Dme lat=\"45.000000\" lon=\"7.500000\" alt=\"0.00\" range=\"0.00\" />\n"
                                  "\t\t\t</Ils>\n"
                                  "\t\t</Runway>\n" +
                                  airport_tail()));
}

TEST(RunwayIls, ParallelRunwaysOnOneCentreLineBothTakeTheIlsAndOthersNone) {
  // The same runway five degrees of latitude further south, far from the ILS.
  RunwayFields other = meridian_runway({40.0, 7.5});
  // The second runway's centre is kNear north of the first, on the same meridian, so the ILS at
  // kFar lies to the north of both.
  std::vector<std::uint8_t> file =
      ils_file({ils_record(north_ils())},
               {runway_record(meridian_runway()), runway_record(meridian_runway({45.0 + kNear, 7.5})),
                runway_record(other)});
  VexorResult r = run_quiet(file, {"-f", "-m"});
  std::string xml = r.xml;
  std::size_t first = xml.find("ident=\"ISEA\"");
  ASSERT_NE(first, std::string::npos) << xml;
  std::size_t second = xml.find("ident=\"ISEA\"", first + 1);
  ASSERT_NE(second, std::string::npos) << xml;
  // After the two finds above there must be no third, so the runway in the south has taken
  // nothing.
  EXPECT_EQ(xml.find("ident=\"ISEA\"", second + 1), std::string::npos);
  // The mile in use is 1853.2 m: 27780 m become 14.99N and, in the glide slope below, 18520 m
  // become 9.99N and not 10.00N.
  EXPECT_NE(xml.find(crlf("\t\t\t\trange=\"14.99N\" magvar=\"-160.00\" ident=\"ISEA\" width=\"5.00\"\n")),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find(crlf("\t\t\t\t\talt=\"3.281F\" pitch=\"3.00\" range=\"9.99N\" />\n")), std::string::npos);
  // The third runway, far to the south, closes without an Ils.
  EXPECT_NE(xml.find(crlf("secondaryPattern=\"LEFT\">\n\t\t</Runway>\n\t</Airport>\n")), std::string::npos) << xml;
}

// Runways stacked on one spot each take the ILS, up to eight of them: a
// file cannot make one ILS record fill the document.
TEST(RunwayIls, OneIlsIsWrittenUnderEightRunwaysAtMost) {
  // Twelve copies on one spot, so that four of them are over the limit of eight.
  std::vector<Bytes> stacked(12, runway_record(meridian_runway()));
  std::vector<std::uint8_t> file = ils_file({ils_record(north_ils())}, stacked);
  VexorResult r = run_quiet(file);
  // Reaching the limit counts as damage and sets the exit code to 250, although the document is
  // complete apart from the repeats.
  EXPECT_EQ(r.exit_code, 250);
  std::size_t written = 0;
  // Counts the ILS by its ident, which this file contains only once as a record.
  for (std::size_t at = r.xml.find("ident=\"ISEA\""); at != std::string::npos; at = r.xml.find("ident=\"ISEA\"", at + 1))
    ++written;
  EXPECT_EQ(written, 8u);
  EXPECT_NE(r.console.find(": the ILS lines up with more than 8 runways; it is not written again\n"), std::string::npos)
      << r.console;
  // The first and the last report are at the same place: four runways go without the ILS, but the
  // console says so only once.
  EXPECT_EQ(r.console.find("Damaged input"), r.console.rfind("Damaged input")) << r.console;
}

TEST(RunwayIls, NamesAreCutAt47AndBrokenRecordsAreLeftOut) {
  IlsRecord long_name = north_ils();
  // No glide slope and no DME, so the name is the element's last attribute and the tag closes
  // right behind it.
  long_name.flags = 0;
  long_name.name = std::string(50, 'L');
  IlsRecord empty_name = long_name;
  // Smaller than the name record's own head. The ILS itself is sound, so it is still written, with
  // an empty name.
  empty_name.name_size = 3;
  IlsRecord short_record = north_ils();
  short_record.size = 0x40;  // too short for the glide slope, DME and name its flags announce
  VexorResult r = run_quiet(ils_file({ils_record(long_name), ils_record(empty_name), ils_record(short_record)},
                                     {runway_record(meridian_runway())}));
  EXPECT_EQ(r.exit_code, 250);
  EXPECT_NE(r.console.find("ILS name record of size 0x3 is smaller than its header"), std::string::npos) << r.console;
  EXPECT_NE(r.console.find("ILS record of size 0x40 is smaller than its 0x72 bytes"), std::string::npos) << r.console;
  // The cut takes three of the 50 letters and is not reported. The two messages above come from
  // the other records.
  EXPECT_NE(r.xml.find(crlf("\t\t\t\tname=\"" + std::string(47, 'L') + "\" />\n")), std::string::npos) << r.xml;
  // The runway closes directly behind the empty name, which proves that the third, too short
  // record was not written.
  EXPECT_NE(r.xml.find(crlf("\t\t\t\tname=\"\" />\n\t\t</Runway>\n")), std::string::npos) << r.xml;
}

// --- Names from the name lists ---

TEST(AirportNames, FirstMatchingIndexEntryOnlyWithAttributeEscapes) {
  std::uint32_t ksea = pack_ident("KSEA", 0x41);
  NameListRecord names{.regions = {"K1", "K7"},
                       .countries = {"United States"},
                       .states = {"Washington"},
                       .cities = {"Seattle", "A&B <\"C\">"},
                       .index = {{.region = 1, .ident = pack_ident("KBFI", 0x41)},
                                 {.region = 0, .country = 0, .state = 0, .city = 0, .ident = ksea},
                                 {.region = 1, .country = 0, .state = 0, .city = 1, .ident = ksea}}};
  VexorResult r = run_quiet(ils_file({}, {}, {name_list_record(names)}));
  EXPECT_EQ(r.exit_code, 0) << r.console;
  EXPECT_EQ(r.xml, document("\t<Airport ident=\"KSEA\" name=\"Sea&#x2D;Tac\"\n"
                                  "\t\tlat=\"47.450000\" lon=\"-122.300000\"\n"
                                  "\t\tmagvar=\"0.00\" alt=\"130.00\"\n"
                                  "\t\tcity=\"A&#x26;B &#x3C;&#x22;C&#x22;>\"\n"
                                  "\t\tstate=\"Washington\"\n"
                                  "\t\tcountry=\"United States\"\n"
                                  "\t\tregion=\"K1\">\n" +
                                  airport_tail()));
}

TEST(AirportNames, PositionsOutsideTheirTablesLeaveTheAttributeOut) {
  // Region 3, country 0 and city 9 all lie outside their tables, the country because its table is
  // empty. State 0 is the only position that exists.
  NameListRecord names{.regions = {"K1"},
                       .countries = {},
                       .states = {"Washington"},
                       .cities = {"Seattle"},
                       .index = {{.region = 3, .country = 0, .state = 0, .city = 9,
                                  .ident = pack_ident("KSEA", 0x41)}}};
  VexorResult r = run_quiet(ils_file({}, {}, {name_list_record(names)}));
  // Each attribute is decided on its own: the state is written although its neighbours are
  // missing, and none of them appears as an empty string.
  EXPECT_EQ(r.xml, document("\t<Airport ident=\"KSEA\" name=\"Sea&#x2D;Tac\"\n"
                                  "\t\tlat=\"47.450000\" lon=\"-122.300000\"\n"
                                  "\t\tmagvar=\"0.00\" alt=\"130.00\"\n"
                                  "\t\tstate=\"Washington\">\n" +
                                  airport_tail()));
}

// Every airport that names a place writes the name again: one far longer
// than any place's is cut to 127 bytes and reported.
TEST(AirportNames, ANameFarLongerThanAnyPlacesIsCut) {
  // The letters X and Y mark the cut: index 126 is the last byte kept and index 127 the first one
  // dropped, so a cut that is off by one shows up as a missing X or an extra Y.
  std::string long_city(300, 'c');
  long_city[126] = 'X';
  long_city[127] = 'Y';
  // Only the city has a table. The other attributes are left out, so the tag ends right behind the
  // city.
  NameListRecord names{.cities = {long_city}, .index = {{.ident = pack_ident("KSEA", 0x41)}}};
  VexorResult r = run_quiet(ils_file({}, {}, {name_list_record(names)}));
  EXPECT_EQ(r.exit_code, 250);
  EXPECT_NE(r.console.find(": name 1 of a name list of 1 is 300 bytes long; its first 127 are kept\n"),
            std::string::npos)
      << r.console;
  EXPECT_NE(r.xml.find(crlf("\t\tcity=\"" + long_city.substr(0, 127) + "\">\n")), std::string::npos) << r.xml;
}

// --- Damaged records: the walk stops, reports once and closes what it opened ---

TEST(AirportDamage, SubRecordOfSizeZeroEndsTheWalk) {
  AirportFields a = small_airport();
  // A size of zero would keep the walk on the same spot for ever. The sound runway behind it is
  // there to show that the walk ends and does not look for the next record.
  a.subrecords = {Bytes().u16(0x2A).u32(0).u16(0), runway_record(runway_16l())};
  VexorResult r = run_quiet(airport_file({airport_record(a)}));
  EXPECT_EQ(r.exit_code, 250);
  // The offset is that of the sub-record itself, 0x9D. The smallest size allowed is the six bytes
  // of id and size.
  EXPECT_EQ(r.console, damaged_console("Damaged input at offset 0x0000009D: airport sub-record of size 0x0 is "
                                       "smaller than its 0x6 bytes\n"));
  // The airport is still opened and closed as usual; only its sub-records are missing.
  EXPECT_EQ(r.xml, document(small_airport_head() + airport_tail()));
}

TEST(AirportDamage, RunwayRunningPastItsAirportIsNotWritten) {
  AirportFields a = small_airport();
  Bytes rw = runway_record(runway_16l());
  // The stored size is made larger than what is left of the airport, while the bytes of the runway
  // stay as they were.
  rw.set_u32(2, 0x1000);
  a.subrecords = {start_record({.number = 1}), rw};
  AirportFields b = small_airport();
  b.ident = "KBFI";
  VexorResult r = run_quiet(airport_file({airport_record(a), airport_record(b)}));
  EXPECT_EQ(r.exit_code, 250);
  EXPECT_NE(r.console.find("Runway record of size 0x1000 goes past the end of what encloses it"), std::string::npos)
      << r.console;
  std::string xml = r.xml;
  // Nothing of the runway is written, not even its tag: the size is checked before the first line
  // goes out. The start in front of it stays.
  EXPECT_EQ(xml.find("<Runway"), std::string::npos);
  EXPECT_NE(xml.find(crlf("\t\t\talt=\"0.00\" heading=\"0.00\" number=\"01\" designator=\"NONE\" />\n\t</Airport>\n")),
            std::string::npos)
      << xml;
  // The damage is inside the first airport, whose own size is sound, so the section goes on with
  // the next airport.
  EXPECT_NE(xml.find("KBFI"), std::string::npos);
}

TEST(AirportDamage, NestedRunwayRecordRunningPastTheRunwayClosesIt) {
  RunwayFields fields = runway_16l();
  // The second nested record announces 0x40 bytes but has only 24, 6 of its head and 18 zeros, and
  // nothing follows it in the runway.
  fields.nested = {runway_extension_record({.id = 5, .length = 1, .width = 1}),
                 Bytes().u16(11).u32(0x40).zeros(18)};
  AirportFields a = small_airport();
  a.subrecords = {runway_record(fields), start_record({.number = 2})};
  VexorResult r = run_quiet(airport_file({airport_record(a)}));
  EXPECT_EQ(r.exit_code, 250);
  EXPECT_NE(r.console.find("VASI record of size 0x40 goes past the end of what encloses it"), std::string::npos);
  // The first nested record stays, the runway is closed, and the walk goes on with the start:
  // damage in a nested record does not reach beyond the runway, whose size is sound.
  EXPECT_NE(r.xml.find(crlf("surface=\"CONCRETE\" />\n\t\t</Runway>\n\t\t<Start ")), std::string::npos) << r.xml;
}

TEST(AirportDamage, AirportSizeZeroOrPastTheFileEndsTheSection) {
  Bytes a = airport_record(small_airport());
  // With a size of zero there is no way to reach a next airport, so the section ends and the
  // document has no airport at all.
  a.set_u32(2, 0);
  VexorResult zero = run_quiet(airport_file({a}));
  EXPECT_EQ(zero.exit_code, 250);
  EXPECT_EQ(zero.xml, document(""));

  std::vector<std::uint8_t> file = airport_file({airport_record(small_airport())});
  // The airport record now reaches three bytes past the end of the file. It is left out whole and
  // not written in part.
  file.resize(file.size() - 3);
  VexorResult cut = run_quiet(file);
  EXPECT_EQ(cut.exit_code, 250);
  EXPECT_EQ(cut.xml, document(""));
}

TEST(AirportDamage, NameRecordPastTheAirportKeepsTheAirportWithoutSubRecords) {
  AirportFields fields = small_airport();
  fields.subrecords = {start_record({.number = 1})};
  Bytes a = airport_record(fields);
  // The name record follows the 0x34 bytes of the airport's fixed part, and its size lies two
  // bytes in. Without a valid size the place of the sub-records is unknown.
  a.set_u32(0x34 + 2, 0x400);  // the name record's size
  VexorResult r = run_quiet(airport_file({a}));
  EXPECT_EQ(r.exit_code, 250);
  EXPECT_NE(r.console.find("airport name record of size 0x400 goes past"), std::string::npos) << r.console;
  // The start is sound in itself but cannot be reached, so it is left out; the fixed part of the
  // airport is still written below.
  EXPECT_EQ(r.xml.find("<Start"), std::string::npos);
  EXPECT_NE(r.xml.find(crlf("\t\tmagvar=\"0.00\" alt=\"130.00\">\n\t</Airport>\n")), std::string::npos) << r.xml;
}

TEST(AirportDamage, EveryCutOfAnAirportGivesAWellClosedDocument) {
  AirportFields fields = small_airport();
  fields.subrecords = {runway_record(runway_16l()), start_record({.number = 1})};
  std::vector<std::uint8_t> whole = airport_file({airport_record(fields)});
  // Cuts from the airport's first byte onwards, in steps of 7 so that they fall at many different
  // places within the fields. The step keeps the number of runs low.
  for (std::size_t cut = kFirstRecord; cut < whole.size(); cut += 7) {
    std::vector<std::uint8_t> file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    VexorResult r = run_quiet(file);
    EXPECT_EQ(r.exit_code, 250) << cut;
    std::string xml = r.xml;
    std::size_t opened = 0, closed = 0;
    // The blank behind the name is part of the search, and the step of one behind each find moves
    // on to the next.
    for (std::size_t p = 0; (p = xml.find("<Airport ", p)) != std::string::npos; ++p) ++opened;
    for (std::size_t p = 0; (p = xml.find("</Airport>", p)) != std::string::npos; ++p) ++closed;
    // A cut may leave the airport out or write it in part, so the number itself is open; what
    // matters is that nothing stays open and that the document has its end tag.
    EXPECT_EQ(opened, closed) << cut;
    EXPECT_NE(xml.find("</FSData>"), std::string::npos);
  }
}

// Lists and nested records that run past what encloses them: each stops
// with one damaged-input line, closes what it opened, and the airport's
// walk goes on with the next sub-record.
TEST(AirportDamage, ListsAndNestedRecordsStopAtTheEndOfTheirRecord) {
  // One damaged sub-record: the report it must cause, and the text that must stand in the document
  // from the last sound element to the next sub-record.
  struct Case {
    const char* name;
    Bytes subrecord;
    std::string damage;
    std::string written;
  };
  // The first line of the sound start that the loop below puts behind each damaged record. Finding
  // it directly after the closing tags shows that the walk went on.
  const std::string start_after = "\t\t<Start type=\"NONE\" " + kHereText + "\n";
  std::vector<Case> cases;
  {
    Bytes points = taxiway_points_record({{.position = kHere}, {.position = kHere}});
    // Five bytes more than two whole points. The size is then set again to cover them, so the
    // record is sound for the airport's walk and only the list inside it ends badly.
    points.zeros(5);
    points.set_u32(2, static_cast<std::uint32_t>(points.size()));
    cases.push_back({"points", points, "taxiway point of size 0xC goes past the end of what encloses it (0x5 bytes left)",
                     "\t\t<TaxiwayPoint index=\"1\" type=\"NORMAL\"\n\t\t\torientation=\"FORWARD\" " + kHereText +
                         " />\n" + start_after});
  }
  {
    Bytes parkings = taxiway_parkings_record({{.position = kHere, .airline_codes = {"AB"}}});
    // The record has a head of 8 bytes, and byte 3 of a parking is its number of airline codes.
    // The parking now claims more than the record holds and is not written, so the start follows
    // the airport's head.
    parkings.data[8 + 3] = 3;  // three codes announced, one stored
    cases.push_back({"parkings", parkings, "taxiway parking of size 0x20 goes past the end of what encloses it",
                     small_airport_head() + start_after});
  }
  // A count of 4 with one path stored. The stored path is written and the second one, of 0x14
  // bytes, is the one reported.
  cases.push_back({"paths", taxiway_paths_record({{.type = 5}}, 4),
                   "taxiway path of size 0x14 goes past the end of what encloses it",
                   "\t\t\tname=\"0\" />\n" + start_after});
  // Nine names are announced and two stored, at eight bytes each; the two are written before the
  // report.
  cases.push_back({"taxi names", taxi_names_record({"A", "B"}, 9),
                   "taxi name of size 0x8 goes past the end of what encloses it",
                   "\t\t<TaxiName index=\"1\" name=\"B\" />\n" + start_after});
  {
    Bytes apron = apron_record(0, {kHere, kHere});
    // Byte 7 of the apron record is its number of vertices, now 5 with two stored. The message
    // gives both numbers, and the two vertices that exist are kept.
    apron.set_u16(7, 5);
    cases.push_back({"apron", apron, "an apron of 5 vertices goes past the end of its record (room for 2)",
                     kApronVertex + kApronVertex + "\t\t\t</Apron>\n\t\t</Aprons>\n" + start_after});
  }
  {
    Bytes lights = apron_edge_lights_record({kHere});
    // The largest count the field can hold, against one stored vertex: the list must be limited by
    // the record and not by its count.
    lights.set_u16(8, 0xFFFF);
    cases.push_back({"edge lights", lights, "an edge light line of 65535 vertices goes past the end of its record",
                     "\t\t\t<Vertex " + kHereText + " />\n\t\t</EdgeLights></ApronEdgeLights>\n" + start_after});
  }
  {
    Bytes legs = legs_record(0x2D, {{.type = 21}});
    // Offset 6 is the number of legs, right behind the id and size. The one leg that exists is
    // written, then both the list and the approach are closed.
    legs.set_u16(6, 3);
    cases.push_back({"legs", approach_record({.fix = pack_fix(5, "A"), .nested = {legs}}),
                     "a list of 3 approach legs goes past the end of its record (room for 1)",
                     "\t\t\t\t\tmagneticCourse=\"0.00\" />\n\t\t\t</ApproachLegs>\n\t\t</Approach>\n" + start_after});
  }
  {
    Bytes transition = transition_record({.type = 2});
    // The transition claims more than its approach holds and is not opened at all, while the
    // missed approach legs before it stay. The approach then closes.
    transition.set_u32(2, 0x100);
    cases.push_back({"transition", approach_record({.fix = pack_fix(5, "A"), .nested = {legs_record(0x2E, {}), transition}}),
                     "transition record of size 0x100 goes past the end of what encloses it",
                     "\t\t\t<MissedApproachLegs>\n\t\t\t</MissedApproachLegs>\n\t\t</Approach>\n" + start_after});
  }
  {
    Bytes inner = legs_record(0x2F, {});
    // Damage two levels down: a list of size zero in a transition in an approach. The transition
    // has already been opened, so both have to be closed again.
    inner.set_u32(2, 0);
    cases.push_back({"transition legs", approach_record({.fix = pack_fix(5, "A"),
                                                         .nested = {transition_record({.nested = {inner}})}}),
                     "transition legs record of size 0x0 is smaller than its 0x8 bytes",
                     "altitude=\"0.00\">\n\t\t\t</Transition>\n\t\t</Approach>\n" + start_after});
  }
  {
    Bytes deletion = delete_airport_record({.runways = {{.surface = 1, .number = 1}}});
    // Byte 9 is the number of starts. The message adds up the entries, 1 runway and 200 starts,
    // and compares them with the room for one.
    deletion.data[9] = 200;  // 200 starts announced, none stored
    cases.push_back({"deletion", deletion, "DeleteAirport entries (201) go past the end of the record (room for 1)",
                     "\t\t\tdeleteAllTaxiways = \"FALSE\">\n"
                     "\t\t\t<DeleteRunway surface=\"GRASS\" number=\"01\" designator=\"NONE\" />\n"
                     "\t\t</DeleteAirport>\n" + start_after});
  }
  for (const Case& c : cases) {
    AirportFields a = small_airport();
    a.subrecords = {c.subrecord, start_record({.position = kHere})};
    VexorResult r = run_quiet(airport_file({airport_record(a)}));
    EXPECT_EQ(r.exit_code, 250) << c.name;
    EXPECT_NE(r.console.find(c.damage), std::string::npos) << c.name << "\n" << r.console;
    // Searches again from just behind the first report: there must be exactly one, however many
    // entries were announced.
    EXPECT_EQ(r.console.find("Damaged", r.console.find("Damaged") + 1), std::string::npos) << c.name << r.console;
    EXPECT_NE(r.xml.find(crlf(c.written)), std::string::npos) << c.name << "\n" << r.xml;
  }
}

TEST(AirportDamage, ComTooShortAndDeleteAirportPastItsAirport) {
  Bytes com = com_record({.name = ""});
  // Less than the 12 fixed bytes of a Com, though more than the six that each sub-record needs.
  com.set_u32(2, 8);
  AirportFields a = small_airport();
  a.subrecords = {start_record({.position = kHere}), com, start_record({.position = kHere})};
  VexorResult r = run_quiet(airport_file({airport_record(a)}));
  EXPECT_EQ(r.exit_code, 250);
  EXPECT_NE(r.console.find("Com record of size 0x8 is smaller than its 0xC bytes"), std::string::npos) << r.console;
  EXPECT_EQ(r.xml.find("<Com"), std::string::npos);
  // The first and the last start are the same one. A sub-record shorter than its own fixed part
  // ends the walk, so the start behind it is not reached, unlike after the damaged lists of the
  // test above.
  EXPECT_EQ(r.xml.find("<Start"), r.xml.rfind("<Start"));

  AirportFields b = small_airport();
  b.delete_airport = {delete_airport_record({})};
  b.subrecords = {start_record({.position = kHere})};
  Bytes record = airport_record(b);
  // The DeleteAirport record stands where the name record otherwise is, at 0x34, so this is its
  // size field.
  record.set_u32(0x34 + 2, 0x800);
  VexorResult d = run_quiet(airport_file({record}));
  EXPECT_EQ(d.exit_code, 250);
  EXPECT_NE(d.console.find("DeleteAirport record of size 0x800 goes past"), std::string::npos) << d.console;
  // The name comes behind the damaged record and is not reached either, so the attribute is
  // written empty, and the start is missing as well.
  EXPECT_EQ(d.xml, document("\t<Airport ident=\"KSEA\" name=\"\"\n"
                                  "\t\tlat=\"47.450000\" lon=\"-122.300000\"\n"
                                  "\t\tmagvar=\"0.00\" alt=\"130.00\">\n" +
                                  airport_tail()));
}

TEST(AirportDamage, ApronFollowerThatDoesNotFitIsLeftToTheWalk) {
  Bytes follower = apron_follower_record(0x03);
  // The size now leads past the end of the airport, so the apron must not take its flags from this
  // record.
  follower.set_u32(2, 0x300);
  AirportFields a = small_airport();
  a.subrecords = {apron_record(4, {}), follower};
  VexorResult r = run_quiet(airport_file({airport_record(a)}));
  EXPECT_EQ(r.exit_code, 250);
  // The report comes from the airport's walk, which meets the same record as its next sub-record.
  // The apron was already written by then, with both flags FALSE in spite of the 0x03.
  EXPECT_NE(r.console.find("airport sub-record of size 0x300 goes past"), std::string::npos) << r.console;
  EXPECT_EQ(r.xml, document(small_airport_head() +
                                  "\t\t<Aprons>\n"
                                  "\t\t\t<Apron surface=\"ASPHALT\" drawSurface=\"FALSE\" drawDetail=\"FALSE\">\n"
                                  "\t\t\t</Apron>\n\t\t</Aprons>\n" +
                                  airport_tail()));
}

// An airport with every kind of sub-record, several of each: under -t
// the document is the one with comments, less exactly its comments.
TEST(Airport, ManySubRecordsOfEveryKindWithAndWithoutComments) {
  std::vector<Bytes> subrecords;
  // Three rounds of the same list, so that each kind also follows a record of another kind and
  // nothing carries over from one round to the next.
  for (int i = 0; i < 3; ++i) {
    RunwayFields rw = runway_16l();
    rw.markings = 0x0101;
    rw.lights = 0x07;
    rw.nested = {vasi_record({.id = 14, .type = 2}), approach_lights_record({.id = 16, .flags = 0x2C})};
    subrecords.push_back(runway_record(rw));
    subrecords.push_back(start_record({.number = 16, .type = 1, .position = kHere}));
    subrecords.push_back(com_record({.type = 6, .frequency_hz = 118300000, .name = "Tower"}));
    subrecords.push_back(taxiway_points_record({{.position = kHere}, {.type = 4, .position = kHere}}));
    subrecords.push_back(taxiway_parkings_record({{.name = 20, .type = 10, .position = kHere, .airline_codes = {"X"}}}));
    subrecords.push_back(taxiway_paths_record({{.type = 2, .number_or_name = 16}, {.type = 1}}));
    subrecords.push_back(taxi_names_record({"A", "B"}));
    subrecords.push_back(approach_record(ils_16l_approach()));
    subrecords.push_back(helipad_record({.position = kHere}));
    subrecords.push_back(apron_record(4, {kHere}));
    subrecords.push_back(apron_follower_record(1));
    subrecords.push_back(apron_edge_lights_record({kHere}));
    subrecords.push_back(delete_airport_record({.flags = 0x20}));
    // An id that is in no table, with a size of 7: the six bytes of id and size and one of
    // content. It appears in the document with comments only.
    subrecords.push_back(Bytes().u16(0x55).u32(7).u8(0xAB));
  }
  AirportFields a = small_airport();
  a.subrecords = subrecords;
  // A second, plain airport behind the full one, which is found only if the sizes of all the
  // records before it were right.
  std::vector<std::uint8_t> file = airport_file({airport_record(a), airport_record(small_airport())});
  VexorResult quiet = run_quiet(file, {"-d"});
  VexorResult verbose = run_vexor({.args = {"-d", "in.bgl"}, .input = file});
  EXPECT_EQ(quiet.exit_code, 0) << quiet.console;
  EXPECT_EQ(verbose.exit_code, 0) << verbose.console;
  // Less its comment lines and empty lines, the document with comments
  // is the one without.
  auto elements = [](const std::string& xml) {
    std::string out;
    bool in_comment = false;
    for (std::size_t at = 0; at < xml.size();) {
      std::size_t end = xml.find('\n', at);
      std::string line = xml.substr(at, end - at + 1);
      at = end + 1;
      bool opens = line.find("<!--") != std::string::npos;
      // Drops whole lines from the one that opens a comment to the one that closes it. The flag
      // carries a comment over several lines, as the dumps and the section heads have them.
      if (opens || in_comment) {
        in_comment = line.find("-->") == std::string::npos;
        continue;
      }
      // Empty lines are dropped from both documents alike: a comment brings some with it, and an
      // airport's end has one of its own.
      if (line != "\r\n") out += line;
    }
    return out;
  };
  // The quiet document goes through the same filter, so that both have lost their empty lines
  // before they are compared.
  EXPECT_EQ(elements(verbose.xml), elements(quiet.xml));
  // Guards the comparison above, which two empty strings would pass as well.
  EXPECT_NE(elements(quiet.xml).find("<Airport"), std::string::npos);
  EXPECT_NE(verbose.xml.find("<!-- Unknown (0x55), len: 7, offset"), std::string::npos);
  std::size_t runways = 0;
  for (std::size_t p = 0; (p = quiet.xml.find("<Runway ", p)) != std::string::npos; ++p) ++runways;
  // One runway for each round, counted in the quiet document: the comparison alone would not
  // notice a record missing from both.
  EXPECT_EQ(runways, 3u);
}

}  // namespace
