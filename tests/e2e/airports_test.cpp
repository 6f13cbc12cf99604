// The airport section end to end: airports with their names, tower and
// services, and every kind of sub-record, with and without the switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "airport_records.h"
#include "bgl_builder.h"
#include "vexor_runner.h"

namespace {

// One airport section of one subsection; its records start at 0x5C.
constexpr std::uint32_t kFirstRecord = 0x5C;

std::vector<std::uint8_t> airport_file(const std::vector<Bytes>& airports) {
  BglBuilder bgl(1);
  bgl.add_section(0x03, {Subsection(airports)});
  return bgl.build();
}

std::string done_console() {
  return banner() + missing_catalogue_lines() + "Analyzing in.bgl...\nDone!\nOutput saved as in.xml\n";
}

// The console of a run that met damaged input: one line per incident.
std::string damaged_console(const std::string& lines) {
  return banner() + missing_catalogue_lines() + "Analyzing in.bgl...\n" + lines +
         "The input is damaged: the output holds what could be decoded.\nOutput saved as in.xml\n";
}

// The document of a run under -t: head, the airports' elements, tail.
std::string quiet_document(const std::string& body) { return crlf(xml_head() + body + xml_tail()); }

VexorResult run_quiet(const std::vector<std::uint8_t>& file, std::vector<std::string> switches = {}) {
  std::vector<std::string> args = {"-t"};
  args.insert(args.end(), switches.begin(), switches.end());
  args.push_back("in.bgl");
  return run_vexor({.args = args, .input = file});
}

AirportFields small_airport() {
  return {.ident = "KSEA", .name = "Sea-Tac", .position = {47.45, -122.3}, .alt_mm = 130000};
}

std::string small_airport_head() {
  return "\t<Airport ident=\"KSEA\" name=\"Sea&#x2D;Tac\"\n"
         "\t\tlat=\"47.450000\" lon=\"-122.300000\"\n"
         "\t\tmagvar=\"0.00\" alt=\"130.00\">\n";
}

std::string airport_tail() { return "\t</Airport>\n\n"; }

// --- The airport record ---

TEST(Airport, RecordWithTowerServicesAndComments) {
  AirportFields a{.ident = "KSEA", .name = "Seattle-Tacoma Int'l", .position = {47.45, -122.3}, .alt_mm = 130000,
                .tower = true, .tower_position = {47.4489, -122.3094}, .tower_alt_mm = 150000, .magvar = 341.0f,
                .services = 0x40000003};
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
  VexorResult r = run_quiet(airport_file({airport_record(a)}), {"-d", "-f", "-m"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.xml, quiet_document("\t<Airport ident=\"EGLL\" name=\"H\"\n"
                                  "\t\tlat=\"22 30.00000\" lon=\"-0 28.12500\"\n"
                                  "\t\tmagvar=\"-0.50\" alt=\"82.020F\">\n"
                                  "\t\t<Tower lat=\"-0 21.09375\" lon=\"15 0.00000\" alt=\"3.281F\" />\n" +
                                  airport_tail()));
}

TEST(Airport, TowerNeedsAllThreeWordsAndMagvarWrapsAt180) {
  AirportFields a = small_airport();
  a.tower = true;
  a.tower_position = {47.0, -122.0};
  a.tower_alt_mm = 0;
  a.magvar = 180.0f;
  VexorResult r = run_quiet(airport_file({airport_record(a)}));
  EXPECT_EQ(r.xml, quiet_document("\t<Airport ident=\"KSEA\" name=\"Sea&#x2D;Tac\"\n"
                                  "\t\tlat=\"47.450000\" lon=\"-122.300000\"\n"
                                  "\t\tmagvar=\"-180.00\" alt=\"130.00\">\n" +
                                  airport_tail()));
}

TEST(Airport, ServicesWordsAndTheDefaultLine) {
  struct Case {
    std::uint32_t word;
    std::string fuel;
  };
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
  for (const Case& c : cases) {
    AirportFields a = small_airport();
    a.services = c.word;
    VexorResult r = run_quiet(airport_file({airport_record(a)}));
    EXPECT_EQ(r.xml, quiet_document(small_airport_head() + "\t\t<Services>\n" + c.fuel + "\t\t</Services>\n" +
                                    airport_tail()))
        << std::hex << c.word;
  }
}

TEST(Airport, OutsideThePartialCircleNothingIsWritten) {
  AirportFields near = small_airport();
  AirportFields far = small_airport();
  far.ident = "KPDX";
  far.position = {45.5887, -122.5975};
  VexorResult r = run_vexor({.args = {"-n", "N47:27", "-e", "W122:18", "-r", "50", "in.bgl"},
                             .input = airport_file({airport_record(far), airport_record(near)})});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.xml.find("KPDX"), std::string::npos);
  EXPECT_EQ(r.xml.find("offset 0x0000005C"), std::string::npos);
  EXPECT_NE(r.xml.find("<Airport ident=\"KSEA\""), std::string::npos);
}

TEST(Airport, UnknownSubRecordsAreDumpedExceptId30) {
  AirportFields a = small_airport();
  a.subrecords = {Bytes().u16(0x2A).u32(10).u16(0xBEEF).u16(0x0102), Bytes().u16(0x30).u32(8).u16(0x0303)};
  VexorResult r = run_vexor({.args = {"in.bgl"}, .input = airport_file({airport_record(a)})});
  std::string xml = r.xml;
  std::string expected = "\n\t<!-- Unknown (0x2a), len: 10, offset 0x0000009D (157) -->\n"
                         "\t\t<!--\n\t\t\t2A 00 0A 00 00 00 EF BE  02 01 \n\t\t-->\n\n"
                         "\t</Airport>\n";
  EXPECT_NE(xml.find(crlf(expected)), std::string::npos) << xml;
  EXPECT_EQ(xml.find("0x30"), std::string::npos);
  VexorResult quiet = run_quiet(airport_file({airport_record(a)}));
  EXPECT_EQ(quiet.xml, quiet_document(small_airport_head() + airport_tail()));
}

// --- Runways ---

RunwayFields runway_16l() {
  return {.surface = 4, .number = 16, .designator = 1, .center = {47.45, -122.3}, .alt_mm = 130000,
          .length = 3000, .width = 45, .heading = 180.0f, .pattern_altitude = 300};
}

std::string runway_16l_head(const std::string& pattern_lines) {
  return "\t\t<Runway lat=\"47.450000\" lon=\"-122.300000\" alt=\"130.00\"\n"
         "\t\t\tsurface=\"ASPHALT\" heading=\"180.00\" length=\"3000.00\" width=\"45.00\"\n"
         "\t\t\tnumber=\"16\" designator=\"LEFT\" patternAltitude=\"300.00\"\n" +
         pattern_lines;
}

const std::string kDefaultPattern =
    "\t\t\tprimaryTakeoff=\"YES\" primaryLanding=\"YES\" primaryPattern=\"LEFT\"\n"
    "\t\t\tsecondaryTakeoff=\"YES\" secondaryLanding=\"YES\" secondaryPattern=\"LEFT\">\n";

TEST(Runway, EquipmentInFileOrder) {
  RunwayFields rw = runway_16l();
  rw.markings = 0x0003;
  rw.lights = 0x05;
  rw.pattern = 0x24;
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
  EXPECT_EQ(r.xml,
            quiet_document(small_airport_head() +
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

TEST(Runway, LightsMarkingsAndPatternFlags) {
  struct Case {
    std::uint32_t lights;
    std::string line;
  };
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
    EXPECT_EQ(r.xml, quiet_document(small_airport_head() + runway_16l_head(kDefaultPattern) + c.line +
                                    "\t\t</Runway>\n" + airport_tail()));
  }
  RunwayFields rw = runway_16l();
  rw.markings = 0x1FFC;
  rw.pattern = 0x1B;
  rw.number = 0;
  rw.designator = 4;
  AirportFields a = small_airport();
  a.subrecords = {runway_record(rw)};
  VexorResult r = run_quiet(airport_file({airport_record(a)}));
  EXPECT_EQ(r.xml, quiet_document(small_airport_head() +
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
  rw.number = 44;
  rw.designator = 9;
  rw.surface = 30;
  rw.center = {22.5, 7.5};
  rw.nested = {runway_extension_record({.id = 5, .surface = 0, .length = 100, .width = 10})};
  AirportFields a = small_airport();
  a.subrecords = {runway_record(rw)};
  VexorResult r = run_vexor({.args = {"-f", "-d", "in.bgl"}, .input = airport_file({airport_record(a)})});
  std::string expected = "\n\t<!-- Runway, offset 0x0000009D (157) -->\n"
                         "\t\t<Runway lat=\"22 30.00000\" lon=\"7 30.00000\" alt=\"426.504F\"\n"
                         "\t\t\tsurface=\"30\" heading=\"180.00\" length=\"9842.400F\" width=\"147.636F\"\n"
                         "\t\t\tnumber=\"NORTHWEST\" designator=\"9\" patternAltitude=\"984.240F\"\n" +
                         kDefaultPattern +
                         "\t\t\t<OffsetThreshold end=\"PRIMARY\" length=\"328.080F\" width=\"32.808F\" surface=\"CONCRETE\" />\n"
                         "\t\t</Runway>\n";
  EXPECT_NE(r.xml.find(crlf(expected)), std::string::npos) << r.xml;
}

TEST(Runway, UnknownNestedRecordStepsByTheLowHalfOfItsSize) {
  RunwayFields rw = runway_16l();
  rw.nested = {Bytes().u16(17).u32(0x00010008).u16(0),
               runway_extension_record({.id = 9, .surface = 1, .length = 1, .width = 2})};
  AirportFields a = small_airport();
  a.subrecords = {runway_record(rw)};
  VexorResult r = run_quiet(airport_file({airport_record(a)}));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.xml, quiet_document(small_airport_head() + runway_16l_head(kDefaultPattern) +
                                  "\t\t\t<Overrun end=\"PRIMARY\" length=\"1.00\" width=\"2.00\" surface=\"GRASS\" />\n"
                                  "\t\t</Runway>\n" + airport_tail()));
}

// --- Damaged records: the walk stops, reports once and closes what it opened ---

TEST(AirportDamage, SubRecordOfSizeZeroEndsTheWalk) {
  AirportFields a = small_airport();
  a.subrecords = {Bytes().u16(0x2A).u32(0).u16(0), runway_record(runway_16l())};
  VexorResult r = run_quiet(airport_file({airport_record(a)}));
  EXPECT_EQ(r.exit_code, 250);
  EXPECT_EQ(r.console, damaged_console("Damaged input at offset 0x0000009D: airport sub-record of size 0x0 is "
                                       "smaller than its 0x6 bytes\n"));
  EXPECT_EQ(r.xml, quiet_document(small_airport_head() + airport_tail()));
}

TEST(AirportDamage, RunwayRunningPastItsAirportIsNotWritten) {
  AirportFields a = small_airport();
  Bytes rw = runway_record(runway_16l());
  rw.set_u32(2, 0x1000);
  a.subrecords = {start_record({.number = 1}), rw};
  AirportFields b = small_airport();
  b.ident = "KBFI";
  VexorResult r = run_quiet(airport_file({airport_record(a), airport_record(b)}));
  EXPECT_EQ(r.exit_code, 250);
  EXPECT_NE(r.console.find("Runway record of size 0x1000 goes past the end of what encloses it"), std::string::npos)
      << r.console;
  std::string xml = r.xml;
  EXPECT_EQ(xml.find("<Runway"), std::string::npos);
  EXPECT_NE(xml.find(crlf("\t\t\talt=\"0.00\" heading=\"0.00\" number=\"01\" designator=\"NONE\" />\n\t</Airport>\n")),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("KBFI"), std::string::npos);
}

TEST(AirportDamage, NestedRunwayRecordRunningPastTheRunwayClosesIt) {
  RunwayFields fields = runway_16l();
  fields.nested = {runway_extension_record({.id = 5, .length = 1, .width = 1}),
                 Bytes().u16(11).u32(0x40).zeros(18)};
  AirportFields a = small_airport();
  a.subrecords = {runway_record(fields), start_record({.number = 2})};
  VexorResult r = run_quiet(airport_file({airport_record(a)}));
  EXPECT_EQ(r.exit_code, 250);
  EXPECT_NE(r.console.find("VASI record of size 0x40 goes past the end of what encloses it"), std::string::npos);
  EXPECT_NE(r.xml.find(crlf("surface=\"CONCRETE\" />\n\t\t</Runway>\n\t\t<Start ")), std::string::npos) << r.xml;
}

TEST(AirportDamage, AirportSizeZeroOrPastTheFileEndsTheSection) {
  Bytes a = airport_record(small_airport());
  a.set_u32(2, 0);
  VexorResult zero = run_quiet(airport_file({a}));
  EXPECT_EQ(zero.exit_code, 250);
  EXPECT_EQ(zero.xml, quiet_document(""));

  std::vector<std::uint8_t> file = airport_file({airport_record(small_airport())});
  file.resize(file.size() - 3);
  VexorResult cut = run_quiet(file);
  EXPECT_EQ(cut.exit_code, 250);
  EXPECT_EQ(cut.xml, quiet_document(""));
}

TEST(AirportDamage, NameRecordPastTheAirportKeepsTheAirportWithoutSubRecords) {
  AirportFields fields = small_airport();
  fields.subrecords = {start_record({.number = 1})};
  Bytes a = airport_record(fields);
  a.set_u32(0x34 + 2, 0x400);  // the name record's size
  VexorResult r = run_quiet(airport_file({a}));
  EXPECT_EQ(r.exit_code, 250);
  EXPECT_NE(r.console.find("airport name record of size 0x400 goes past"), std::string::npos) << r.console;
  EXPECT_EQ(r.xml.find("<Start"), std::string::npos);
  EXPECT_NE(r.xml.find(crlf("\t\tmagvar=\"0.00\" alt=\"130.00\">\n\t</Airport>\n")), std::string::npos) << r.xml;
}

TEST(AirportDamage, EveryCutOfAnAirportGivesAWellClosedDocument) {
  AirportFields fields = small_airport();
  fields.subrecords = {runway_record(runway_16l()), start_record({.number = 1})};
  std::vector<std::uint8_t> whole = airport_file({airport_record(fields)});
  for (std::size_t cut = kFirstRecord; cut < whole.size(); cut += 7) {
    std::vector<std::uint8_t> file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    VexorResult r = run_quiet(file);
    EXPECT_EQ(r.exit_code, 250) << cut;
    std::string xml = r.xml;
    std::size_t opened = 0, closed = 0;
    for (std::size_t p = 0; (p = xml.find("<Airport ", p)) != std::string::npos; ++p) ++opened;
    for (std::size_t p = 0; (p = xml.find("</Airport>", p)) != std::string::npos; ++p) ++closed;
    EXPECT_EQ(opened, closed) << cut;
    EXPECT_NE(xml.find("</FSData>"), std::string::npos);
  }
}

}  // namespace
