// VOR/DME, ILS, NDB, marker and waypoint sections, end to end: exact
// document bytes in every switch combination, and damaged records.
#include <gtest/gtest.h>

#include "tests/support/bgl_builder.h"
#include "tests/support/expected_text.h"
#include "tests/support/navaid_records.h"
#include "tests/support/vexor_runner.h"

namespace {

// Positions that pack exactly, so every unit prints without rounding
// doubt.  The circle of the partial cases is 50 km around kLat/kLon.
constexpr double kLat = 47.8125, kLon = -121.875;
constexpr double kEastLon = -121.40625;  // 35 km east of the centre
constexpr double kSouthLat = 47.109375;  // 78 km south
// More than 300 km from the centre by latitude alone, so a record placed here falls outside the 50
// km circle whatever the rounding of the distance.
constexpr double kFarLat = 45.0, kFarLon = -120.0;

// One file with every navaid kind, spread over several sections and
// subsections; the directory lists the VOR section first, the walk
// decodes it last.
struct MixedFile {
  // The finished file image, handed to the decoder as its input.
  std::vector<std::uint8_t> bytes;
  // Where the builder put each section's records, indexed by subsection and then by record:
  // vor.record_offsets[1][0] is the first record of the second VOR subsection. The expected
  // comments take their offsets from here, so none has to be worked out by hand.
  BuiltSection vor, ndb, marker, waypoint;
  // The records as built, one vector for each subsection. They are kept beside the image because
  // the expected subsection comments need their total length and length_of works it out from them.
  // vor1 and vor2 are two subsections of the same section.
  std::vector<Bytes> vor1, vor2, ndbs, markers, waypoints;
};

// Builds the input shared by the three MixedFile tests. The field values are tied to the k...
// texts below: a change to a record here has to be made in its expected text, and in the version
// with other units, too.
MixedFile mixed_file() {
  MixedFile f;
  // Flags 0x11 set bit 0 and bit 4, which gives dme="TRUE" with dmeOnly="FALSE" and a Dme child.
  // The DME stands apart from the VOR, 35 km east and 5 m higher, so a mix-up of the two positions
  // or altitudes would show. The ILS shares the section and the subsection, to prove that it is
  // passed over without disturbing the record walk.
  f.vor1 = {vor_record({.kind = 3, .flags = 0x11, .lat = kLat, .lon = kLon, .alt_mm = 120000,
                        .frequency_hz = 116800000, .range_m = 130000.0f, .magvar = 340.0f, .ident = "SEA",
                        .region = "K1", .name = "Seattle", .dme_lat = kLat, .dme_lon = kEastLon,
                        .dme_alt_mm = 125000, .dme_range_m = 100000.0f}),
            ils_record({.flags = 0x0C, .lat = kLat, .lon = kLon, .frequency_hz = 110300000, .ident = "ISEA",
                        .heading = 90.0f, .width = 3.0f, .name = "ILS 16L"})};
  // Flags 0x01 leave bit 4 clear, so no Dme child is expected. The magnetic variation of 359.5
  // lies just below a full turn and has to come out as -0.50.
  f.vor2 = {vor_record({.kind = 1, .flags = 0x01, .lat = kFarLat, .lon = kFarLon, .alt_mm = 300000,
                        .frequency_hz = 113900000, .range_m = 74080.0f, .magvar = 359.5f, .ident = "OLM",
                        .region = "K1", .name = "St. John's"})};
  // Lies 35 km from the centre, inside the circle but not at its middle, so the partial run tests
  // a real distance and not just a match of equal positions. The name holds three characters that
  // XML reserves.
  f.ndbs = {ndb_record({.kind = 2, .frequency_hz = 344000, .lat = kLat, .lon = kEastLon, .alt_mm = 50000,
                        .range_m = 27780.0f, .magvar = 350.0f, .ident = "LK", .region = "K1",
                        .name = "Lake & <Pond>"})};
  // The first marker lies 78 km south, outside the circle, and leaves its ident and region words
  // at the helper's defaults. The second is at the centre and has both words packed. The heading
  // bytes 128 and 255 test the middle and the top of the byte's range.
  f.markers = {marker_record({.heading_byte = 128, .kind = 2, .lat = kSouthLat, .lon = kLon}),
               marker_record({.heading_byte = 255, .kind = 0, .lat = kLat, .lon = kLon,
                              .ident_word = pack_ident("IM", 0x47), .region_word = pack_region("K1")})};
  // Previous and next get different idents and altitudes, so swapping them would be noticed; the
  // output puts Previous first although next is given first here. The route byte acts as a flag,
  // not as a count: 1 here and 0xFF in RecordKindsAndEdges both lead to one Route element.
  f.waypoints = {waypoint_record({.kind = 1, .route_byte = 1, .lat = kLat, .lon = kLon, .magvar = 15.0f,
                                  .ident = "ALPHA", .region = "K1", .route_kind = 1, .route_name = "V2",
                                  .next = {"BRAVO", "K1", 3000.5f}, .previous = {"CHARL", "K1", 2500.25f}}),
                 waypoint_record({.kind = 2, .lat = kFarLat, .lon = kFarLon, .ident = "D1234", .region = "K7"})};
  // The number given to the builder matches the number of add_section calls that follow, here and
  // in the other tests.
  BglBuilder bgl(4);
  // Each subsection has its own second argument, 0x111 to 0x555, which returns as the first value
  // of its subsection comment. A comment printed for the wrong subsection would therefore not
  // match.
  f.vor = bgl.add_section(0x13, {Subsection(f.vor1, 0x111), Subsection(f.vor2, 0x222)});
  f.ndb = bgl.add_section(0x17, {Subsection(f.ndbs, 0x333)});
  f.marker = bgl.add_section(0x18, {Subsection(f.markers, 0x444)});
  f.waypoint = bgl.add_section(0x22, {Subsection(f.waypoints, 0x555)});
  f.bytes = bgl.build();
  return f;
}

// Sums the record sizes, which equals the length of a subsection because its records lie back to
// back. An empty list gives 0.
std::uint32_t length_of(const std::vector<Bytes>& records) {
  std::size_t n = 0;
  for (const Bytes& r : records) n += r.size();
  return static_cast<std::uint32_t>(n);
}

// The elements in metres and decimal degrees.
const std::string kWaypointAlpha =
    "\t<Waypoint lat=\"47.812500\" lon=\"-121.875000\" waypointType=\"NAMED\"\n"
    "\t\tmagvar=\"15.00\" waypointRegion=\"K1\" waypointIdent=\"ALPHA\" >\n"
    "\t\t<Route routeType=\"VICTOR\" name=\"V2\" >\n"
    "\t\t\t<Previous waypointType=\"UNNAMED\" waypointRegion=\"K1\"\n"
    "\t\t\t\twaypointIdent=\"CHARL\" altitudeMinimum=\"2500.250\" />\n"
    "\t\t\t<Next waypointType=\"UNNAMED\" waypointRegion=\"K1\"\n"
    "\t\t\t\twaypointIdent=\"BRAVO\" altitudeMinimum=\"3000.500\" />\n"
    "\t\t</Route>\n"
    "\t</Waypoint>\n\n";
// Without a route the element closes itself on its second line; with one, as in kWaypointAlpha, it
// stays open for the Route child.
const std::string kWaypointFar =
    "\t<Waypoint lat=\"45.000000\" lon=\"-120.000000\" waypointType=\"UNNAMED\"\n"
    "\t\tmagvar=\"0.00\" waypointRegion=\"K7\" waypointIdent=\"D1234\" />\n\n";
// The heading byte is scaled by 360/255, not 360/256: 128 * 360 / 255 = 180.71, where 256 steps
// would give 180.00. An unset region prints as "0" while an unset ident prints as an empty string.
const std::string kMarkerSouth =
    "\t<Marker type=\"OUTER\" lat=\"47.109375\" lon=\"-121.875000\"\n"
    "\t\talt=\"0.00\" heading=\"180.71\" region=\"0\" ident=\"\" />\n\n";
// With 255 steps to the turn, the byte 255 prints as 360.00 and does not wrap to 0.00.
const std::string kMarkerInner =
    "\t<Marker type=\"INNER\" lat=\"47.812500\" lon=\"-121.875000\"\n"
    "\t\talt=\"0.00\" heading=\"360.00\" region=\"K1\" ident=\"IM\" />\n\n";
// Names of NDB and VOR records have their punctuation written as hexadecimal character references,
// even where XML would allow the plain character, while spaces stay. The route names in
// RecordKindsAndEdges follow another rule: there ">" stays as it is and the byte 0x01 is dropped.
// The frequency goes from 344000 Hz to 344.00, in kHz.
const std::string kNdb =
    "\t<Ndb type=\"H\" name=\"Lake &#x26; &#x3C;Pond&#x3E;\" lat=\"47.812500\" lon=\"-121.406250\"\n"
    "\t\talt=\"50.00\" frequency=\"344.00\" range=\"27780.00\" magvar=\"-10.00\"\n"
    "\t\tregion=\"K1\" ident=\"LK\" />\n\n";
// VOR frequencies are printed in MHz with three decimals, 116800000 Hz as 116.800, and altitudes
// go from millimetres to metres. The variation of 340 becomes 340 - 360 = -20.00.
const std::string kVorDme =
    "\t<Vor lat=\"47.812500\" lon=\"-121.875000\" alt=\"120.00\" type=\"HIGH\"\n"
    "\t\tfrequency=\"116.800\" magvar=\"-20.00\" range=\"130000.00\" region=\"K1\"\n"
    "\t\tident=\"SEA\" name=\"Seattle\" dme=\"TRUE\" dmeOnly=\"FALSE\" >\n"
    "\t\t<Dme lat=\"47.812500\" lon=\"-121.406250\" alt=\"125.00\" range=\"100000.00\" />\n"
    "\t</Vor>\n\n";
// No Dme child is written, yet the element keeps its separate closing tag, unlike a waypoint
// without a route.
const std::string kVorFar =
    "\t<Vor lat=\"45.000000\" lon=\"-120.000000\" alt=\"300.00\" type=\"TERMINAL\"\n"
    "\t\tfrequency=\"113.900\" magvar=\"-0.50\" range=\"74080.00\" region=\"K1\"\n"
    "\t\tident=\"OLM\" name=\"St&#x2E; John&#x27;s\" dme=\"FALSE\" dmeOnly=\"FALSE\" >\n"
    "\t</Vor>\n\n";

// With -t the document holds nothing but elements. The sections come out in the reverse of the
// order in which mixed_file adds them, but the subsections of a section, and the records in them,
// keep their file order.
TEST(Navaids, MixedFileQuiet) {
  MixedFile f = mixed_file();
  VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = f.bytes});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, done_console());
  EXPECT_EQ(r.xml, document(kWaypointAlpha + kWaypointFar + kMarkerSouth + kMarkerInner + kNdb + kVorDme + kVorFar));
}

// The three unit switches are given together, so this checks their joint result and not which
// switch does what. Route altitudes, magnetic variations, headings and frequencies must stay as
// they are in the quiet run.
TEST(Navaids, MixedFileInOtherUnits) {
  MixedFile f = mixed_file();
  VexorResult r = run_vexor({.args = {"-t", "-d", "-f", "-m", "in.bgl"}, .input = f.bytes});
  EXPECT_EQ(r.exit_code, 0);
  // Worked values: 47.8125 degrees is 47 and 0.8125 * 60 = 48.75 minutes. 120 m times 3.2808 is
  // 393.696F. Ranges come out at about 1853.2 m to the unit, not 1852: 130000 m gives 70.15N where
  // 1852 would give 70.19N, so replacing the factor with the exact nautical mile would break this
  // text.
  EXPECT_EQ(r.xml,
            document("\t<Waypoint lat=\"47 48.75000\" lon=\"-121 52.50000\" waypointType=\"NAMED\"\n"
                     "\t\tmagvar=\"15.00\" waypointRegion=\"K1\" waypointIdent=\"ALPHA\" >\n"
                     "\t\t<Route routeType=\"VICTOR\" name=\"V2\" >\n"
                     "\t\t\t<Previous waypointType=\"UNNAMED\" waypointRegion=\"K1\"\n"
                     "\t\t\t\twaypointIdent=\"CHARL\" altitudeMinimum=\"2500.250\" />\n"
                     "\t\t\t<Next waypointType=\"UNNAMED\" waypointRegion=\"K1\"\n"
                     "\t\t\t\twaypointIdent=\"BRAVO\" altitudeMinimum=\"3000.500\" />\n"
                     "\t\t</Route>\n"
                     "\t</Waypoint>\n\n"
                     "\t<Waypoint lat=\"45 0.00000\" lon=\"-120 0.00000\" waypointType=\"UNNAMED\"\n"
                     "\t\tmagvar=\"0.00\" waypointRegion=\"K7\" waypointIdent=\"D1234\" />\n\n"
                     "\t<Marker type=\"OUTER\" lat=\"47 6.56250\" lon=\"-121 52.50000\"\n"
                     "\t\talt=\"0.000F\" heading=\"180.71\" region=\"0\" ident=\"\" />\n\n"
                     "\t<Marker type=\"INNER\" lat=\"47 48.75000\" lon=\"-121 52.50000\"\n"
                     "\t\talt=\"0.000F\" heading=\"360.00\" region=\"K1\" ident=\"IM\" />\n\n"
                     "\t<Ndb type=\"H\" name=\"Lake &#x26; &#x3C;Pond&#x3E;\" lat=\"47 48.75000\" "
                     "lon=\"-121 24.37500\"\n"
                     "\t\talt=\"164.040F\" frequency=\"344.00\" range=\"14.99N\" magvar=\"-10.00\"\n"
                     "\t\tregion=\"K1\" ident=\"LK\" />\n\n"
                     "\t<Vor lat=\"47 48.75000\" lon=\"-121 52.50000\" alt=\"393.696F\" type=\"HIGH\"\n"
                     "\t\tfrequency=\"116.800\" magvar=\"-20.00\" range=\"70.15N\" region=\"K1\"\n"
                     "\t\tident=\"SEA\" name=\"Seattle\" dme=\"TRUE\" dmeOnly=\"FALSE\" >\n"
                     "\t\t<Dme lat=\"47 48.75000\" lon=\"-121 24.37500\" alt=\"410.100F\" range=\"53.96N\" />\n"
                     "\t</Vor>\n\n"
                     "\t<Vor lat=\"45 0.00000\" lon=\"-120 0.00000\" alt=\"984.240F\" type=\"TERMINAL\"\n"
                     "\t\tfrequency=\"113.900\" magvar=\"-0.50\" range=\"39.97N\" region=\"K1\"\n"
                     "\t\tident=\"OLM\" name=\"St&#x2E; John&#x27;s\" dme=\"FALSE\" dmeOnly=\"FALSE\" >\n"
                     "\t</Vor>\n\n"));
}

// With comments: every section and subsection, every record; an ILS
// leaves only its "VOR" comment.  In the circle, NDB, marker and waypoint
// records outside it leave no trace, a VOR record keeps its "VOR" comment.
TEST(Navaids, MixedFileWithCommentsWholeAndInCircle) {
  // Both runs below read this one image, so their section and subsection comments must be equal
  // and just the record parts may differ.
  MixedFile f = mixed_file();
  const auto& v = f.vor.record_offsets;
  const auto& w = f.waypoint.record_offsets[0];
  const auto& m = f.marker.record_offsets[0];
  // A written VOR has two record comments for the same offset: "VOR" when the record is met, then
  // "Vor" together with the flags comment and the element.
  std::string vor_dme = record_comment("VOR", v[0][0]) + record_comment("Vor", v[0][0]) +
                        "<!-- VOR flags, 0x11-->\n" + kVorDme;
  std::string ils = record_comment("VOR", v[0][1]);
  std::string vor_far = record_comment("VOR", v[1][0]) + record_comment("Vor", v[1][0]) +
                        "<!-- VOR flags, 0x1-->\n" + kVorFar;
  // Puts the record texts into the frame of section and subsection comments, in the order in which
  // the sections are decoded. The lengths and counts come from the file, so they stay at 2 or 1
  // even when the circle drops records. A subsection starts at its first record, which is why that
  // record's offset serves as the subsection's.
  auto sections = [&](const std::string& waypoints, const std::string& markers, const std::string& ndbs,
                      const std::string& vor1, const std::string& vor2) {
    return section_comment(0x22, f.waypoint) +
           subsection_comment(0x555, w[0], length_of(f.waypoints), 2) + waypoints +
           section_comment(0x18, f.marker) + subsection_comment(0x444, m[0], length_of(f.markers), 2) + markers +
           section_comment(0x17, f.ndb) +
           subsection_comment(0x333, f.ndb.record_offsets[0][0], length_of(f.ndbs), 1) + ndbs +
           section_comment(0x13, f.vor) + subsection_comment(0x111, v[0][0], length_of(f.vor1), 2) + vor1 +
           subsection_comment(0x222, v[1][0], length_of(f.vor2), 1) + vor2;
  };

  VexorResult whole = run_vexor({.args = {"in.bgl"}, .input = f.bytes});
  EXPECT_EQ(whole.exit_code, 0);
  EXPECT_EQ(whole.xml, document(sections(record_comment("Waypoint", w[0]) + kWaypointAlpha +
                                             record_comment("Waypoint", w[1]) + kWaypointFar,
                                         record_comment("Marker", m[0]) + kMarkerSouth +
                                             record_comment("Marker", m[1]) + kMarkerInner,
                                         record_comment("NDB", f.ndb.record_offsets[0][0]) + kNdb,
                                         vor_dme + ils, vor_far)));

  // The centre is kLat/kLon written out as text, and 50 is the radius in km. Inside are the first
  // waypoint, the inner marker, the VOR-DME and the ILS at distance 0, and the NDB at 35 km. The
  // outer marker at 78 km and the two far records are outside.
  VexorResult circle =
      run_vexor({.args = {"-n", "47.8125", "-e", "-121.875", "-r", "50", "in.bgl"}, .input = f.bytes});
  EXPECT_EQ(circle.exit_code, 0);
  EXPECT_EQ(circle.console, done_console());
  // The far VOR contributes its "VOR" comment alone; the "Vor" comment, the flags comment and the
  // element are all absent. The far waypoint and the outer marker have no text at all.
  EXPECT_EQ(circle.xml, document(sections(record_comment("Waypoint", w[0]) + kWaypointAlpha,
                                          record_comment("Marker", m[1]) + kMarkerInner,
                                          record_comment("NDB", f.ndb.record_offsets[0][0]) + kNdb,
                                          vor_dme + ils, record_comment("VOR", v[1][0]))));
}

}  // namespace

namespace {

// A file with one section of `type` holding these records in one
// subsection.
struct OneSection {
  std::vector<std::uint8_t> bytes;
  // File offset of each record, in the order given; the damage tests use the second one to predict
  // the reported position.
  std::vector<std::uint32_t> offsets;
};

// Suits tests that care about one kind of record: it keeps the offsets of the single subsection
// and drops the rest of what the builder reports.
OneSection one_section(std::uint32_t type, const std::vector<Bytes>& records) {
  BglBuilder bgl(1);
  BuiltSection s = bgl.add_section(type, {Subsection(records)});
  return {bgl.build(), s.record_offsets[0]};
}

// Seven characters longer than what is printed, so the cut is visible in both VOR and NDB names.
const std::string kName70(70, 'n');
const std::string kName63(63, 'n');

// One row of the table below: `what` labels a failure, `type` is the section type the records go
// into, and `body` is the text expected between the document's head and tail.
struct ElementCase {
  const char* what;
  std::uint32_t type;
  std::vector<Bytes> records;
  std::string body;
};

// Single records with -t: word tables and their values beyond the end,
// the flag rule, names, magnetic variation, idents and regions.
TEST(Navaids, RecordKindsAndEdges) {
  // A kind past the end of its word table prints as its number, such as "6" for a VOR or "4" for
  // an NDB. Kind 0 prints as a space for VORs, waypoints and routes, but has a word for NDBs and
  // markers. Bit 4 of the VOR flags gives a DME, and dmeOnly is TRUE when bit 0 is clear as well:
  // 0x10 and 0x30 give TRUE, 0x31 gives FALSE. A variation of exactly 180 already turns negative.
  // The region word 1443 is 38 * 38 - 1 and prints as "ZZ".
  const ElementCase cases[] = {
      {"DME only, kind 0",
       0x13,
       {vor_record({.kind = 0, .flags = 0x10, .lat = kLat, .lon = kLon, .frequency_hz = 113900000,
                    .magvar = 180.0f, .ident = "Z", .dme_lat = kLat, .dme_lon = kLon, .name_size = 6})},
       "\t<Vor lat=\"47.812500\" lon=\"-121.875000\" alt=\"0.00\" type=\" \"\n"
       "\t\tfrequency=\"113.900\" magvar=\"-180.00\" range=\"0.00\" region=\"\"\n"
       "\t\tident=\"Z\" name=\"\" dme=\"TRUE\" dmeOnly=\"TRUE\" >\n"
       "\t\t<Dme lat=\"47.812500\" lon=\"-121.875000\" alt=\"0.00\" range=\"0.00\" />\n"
       "\t</Vor>\n\n"},
      {"VOT with flags 0x31, a name cut to 63 bytes",
       0x13,
       {vor_record({.kind = 5, .flags = 0x31, .lat = kLat, .lon = kLon, .name = kName70})},
       "\t<Vor lat=\"47.812500\" lon=\"-121.875000\" alt=\"0.00\" type=\"VOT\"\n"
       "\t\tfrequency=\"0.000\" magvar=\"0.00\" range=\"0.00\" region=\"\"\n"
       "\t\tident=\"\" name=\"" + kName63 + "\" dme=\"TRUE\" dmeOnly=\"FALSE\" >\n"
       "\t\t<Dme lat=\"0.000000\" lon=\"0.000000\" alt=\"0.00\" range=\"0.00\" />\n"
       "\t</Vor>\n\n"},
      {"kind beyond the table, flags 0: no DME; a name size below 6",
       0x13,
       {vor_record({.kind = 6, .flags = 0x00, .lat = kLat, .lon = kLon, .name = "x", .name_size = 2})},
       "\t<Vor lat=\"47.812500\" lon=\"-121.875000\" alt=\"0.00\" type=\"6\"\n"
       "\t\tfrequency=\"0.000\" magvar=\"0.00\" range=\"0.00\" region=\"\"\n"
       "\t\tident=\"\" name=\"\" dme=\"FALSE\" dmeOnly=\"FALSE\" >\n"
       "\t</Vor>\n\n"},
      {"flags 0x30: DME, bit 0 clear",
       0x13,
       {vor_record({.kind = 2, .flags = 0x30, .lat = kLat, .lon = kLon, .name = "A-B"})},
       "\t<Vor lat=\"47.812500\" lon=\"-121.875000\" alt=\"0.00\" type=\"LOW\"\n"
       "\t\tfrequency=\"0.000\" magvar=\"0.00\" range=\"0.00\" region=\"\"\n"
       "\t\tident=\"\" name=\"A&#x2D;B\" dme=\"TRUE\" dmeOnly=\"TRUE\" >\n"
       "\t\t<Dme lat=\"0.000000\" lon=\"0.000000\" alt=\"0.00\" range=\"0.00\" />\n"
       "\t</Vor>\n\n"},
      {"ILS alone: nothing", 0x13, {ils_record({.lat = kLat, .lon = kLon, .name = "ILS"})}, ""},
      {"NDB kinds 0 and 4, a long name cut",
       0x17,
       {ndb_record({.kind = 0, .frequency_hz = 415500, .lat = kLat, .lon = kLon, .magvar = 5.0f,
                    .ident = "ABCDE", .region = "A", .name = kName70}),
        ndb_record({.kind = 4, .lat = kLat, .lon = kLon, .name = "x", .name_size = 0})},
       "\t<Ndb type=\"COMPASS_POINT\" name=\"" + kName63 + "\" lat=\"47.812500\" lon=\"-121.875000\"\n"
       "\t\talt=\"0.00\" frequency=\"415.50\" range=\"0.00\" magvar=\"5.00\"\n"
       "\t\tregion=\"A\" ident=\"ABCDE\" />\n\n"
       "\t<Ndb type=\"4\" name=\"\" lat=\"47.812500\" lon=\"-121.875000\"\n"
       "\t\talt=\"0.00\" frequency=\"0.00\" range=\"0.00\" magvar=\"0.00\"\n"
       "\t\tregion=\"\" ident=\"\" />\n\n"},
      {"marker kinds 1, 3 and 4; idents below 71 use bias 0",
       0x18,
       {marker_record({.kind = 1, .lat = kLat, .lon = kLon, .alt_mm = -2500, .ident_word = 0x20}),
        marker_record({.heading_byte = 64, .kind = 3, .lat = kLat, .lon = kLon, .ident_word = 71,
                       .region_word = 1443}),
        marker_record({.kind = 4, .lat = kLat, .lon = kLon, .ident_word = 70})},
       "\t<Marker type=\"MIDDLE\" lat=\"47.812500\" lon=\"-121.875000\"\n"
       "\t\talt=\"-2.50\" heading=\"0.00\" region=\"0\" ident=\"1\" />\n\n"
       "\t<Marker type=\"BACKCOURSE\" lat=\"47.812500\" lon=\"-121.875000\"\n"
       "\t\talt=\"0.00\" heading=\"90.35\" region=\"ZZ\" ident=\"0\" />\n\n"
       "\t<Marker type=\"4\" lat=\"47.812500\" lon=\"-121.875000\"\n"
       "\t\talt=\"0.00\" heading=\"0.00\" region=\"0\" ident=\"2\" />\n\n"},
      {"waypoint kinds 0 and 8, route kinds 0 and 4, empty route, 8-byte and escaped names",
       0x22,
       {waypoint_record({.kind = 0, .route_byte = 1, .lat = kLat, .lon = kLon, .magvar = 200.0f,
                         .route_kind = 0, .route_name = "ABCDEFGH"}),
        waypoint_record({.kind = 8, .route_byte = 0xFF, .lat = kLat, .lon = kLon, .route_kind = 4,
                         .route_name = "J\"1&<\xE9\x01>", .next = {"N", "", 0.0f}})},
       "\t<Waypoint lat=\"47.812500\" lon=\"-121.875000\" waypointType=\" \"\n"
       "\t\tmagvar=\"-160.00\" waypointRegion=\"\" waypointIdent=\"\" >\n"
       "\t\t<Route routeType=\" \" name=\"ABCDEFGH\" >\n"
       "\t\t</Route>\n"
       "\t</Waypoint>\n\n"
       "\t<Waypoint lat=\"47.812500\" lon=\"-121.875000\" waypointType=\"8\"\n"
       "\t\tmagvar=\"0.00\" waypointRegion=\"\" waypointIdent=\"\" >\n"
       "\t\t<Route routeType=\"4\" name=\"J&#x22;1&#x26;&#x3C;&#xE9;>\" >\n"
       "\t\t\t<Next waypointType=\"UNNAMED\" waypointRegion=\"\"\n"
       "\t\t\t\twaypointIdent=\"N\" altitudeMinimum=\"0.000\" />\n"
       "\t\t</Route>\n"
       "\t</Waypoint>\n\n"},
  };
  // Each row gets a file and a run of its own, so one row's records cannot affect another's. The
  // exit code must be 0 throughout: odd kinds, short name sizes and overlong names do not count as
  // damage.
  for (const ElementCase& c : cases) {
    VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = one_section(c.type, c.records).bytes});
    EXPECT_EQ(r.exit_code, 0) << c.what << "\n" << r.console;
    EXPECT_EQ(r.xml, document(c.body)) << c.what;
  }
}

// The walks: count 0 writes nothing; the waypoint walk goes by length
// alone; the flags comment.
TEST(Navaids, WalksAndComments) {
  // Flags of 0 serve two checks: the element has no DME, and the flags comment has no digit to
  // print.
  Bytes vor = vor_record({.kind = 1, .flags = 0x00, .lat = kLat, .lon = kLon});
  BglBuilder bgl(2);
  BuiltSection v = bgl.add_section(0x13, {Subsection({vor})});
  BuiltSection w = bgl.add_section(0x22, {Subsection({waypoint_record({.lat = kLat, .lon = kLon}),
                                                      waypoint_record({.lat = kLat, .lon = kLon})})});
  // Kept in a variable so that counts can be patched after building, which leaves lengths and
  // offsets as they were. The count begins 4 bytes into a subsection's table entry, low byte
  // first; as the counts here are 1 and 2, clearing that one byte makes the whole count 0.
  std::vector<std::uint8_t> file = bgl.build();
  // A waypoint count of 0: both records still decode.
  file[w.table_offset + 4] = 0;
  VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = file});
  const std::string waypoint =
      "\t<Waypoint lat=\"47.812500\" lon=\"-121.875000\" waypointType=\"NAMED\"\n"
      "\t\tmagvar=\"0.00\" waypointRegion=\"\" waypointIdent=\"\" />\n\n";
  const std::string vor_element =
      "\t<Vor lat=\"47.812500\" lon=\"-121.875000\" alt=\"0.00\" type=\"TERMINAL\"\n"
      "\t\tfrequency=\"0.000\" magvar=\"0.00\" range=\"0.00\" region=\"\"\n"
      "\t\tident=\"\" name=\"\" dme=\"FALSE\" dmeOnly=\"FALSE\" >\n"
      "\t</Vor>\n\n";
  EXPECT_EQ(r.xml, document(waypoint + waypoint + vor_element));

  // A VOR count of 0: nothing, not even a record comment.  Flags 0 print
  // no digit in the flags comment.
  std::vector<std::uint8_t> none = file;
  // This copy already has the waypoint count at 0, so now both counts are 0 with both lengths
  // intact. The waypoints still appear and the VOR does not, which shows the two walks ending by
  // different rules.
  none[v.table_offset + 4] = 0;
  r = run_vexor({.args = {"-t", "in.bgl"}, .input = none});
  EXPECT_EQ(r.xml, document(waypoint + waypoint));
  // Goes back to `file`, where the VOR count is still 1, and leaves out -t so that comments are
  // written.
  r = run_vexor({.args = {"in.bgl"}, .input = file});
  std::uint32_t at = v.record_offsets[0][0];
  // Searches for a fragment, since the section and subsection comments around it are not of
  // interest here. The fragment has to pass through crlf first because the document's lines end in
  // CR LF.
  EXPECT_NE(r.xml.find(crlf(record_comment("VOR", at) + record_comment("Vor", at) + "<!-- VOR flags, 0x-->\n" +
                            vor_element)),
            std::string::npos)
      << r.xml;
}

// A damaged record ends its walk with one line; what came before stays.
TEST(Navaids, DamagedRecordsEndTheWalk) {
  // Good records to go in front of the damaged ones, one for each record type the walks read apart
  // from the ILS, whose case shares the VOR section and so starts with ok_vor.
  Bytes ok_vor = vor_record({.flags = 0x01, .lat = kLat, .lon = kLon, .name = "OK"});
  Bytes ok_ndb = ndb_record({.lat = kLat, .lon = kLon});
  Bytes ok_marker = marker_record({.lat = kLat, .lon = kLon});
  Bytes ok_waypoint = waypoint_record({.lat = kLat, .lon = kLon});
  // A size of 0 matters because a walk that trusted it would never move on. The smallest size
  // allowed can depend on the record's own contents: a DME flag raises a VOR from 0x2E to 0x46
  // bytes, a route raises a waypoint from 0x1C to 0x3D. In the name case the reported room is 8
  // bytes, to the end of the record, although another record follows it in the file. The good
  // third record there must not be decoded either.
  const struct {
    const char* what;
    std::uint32_t type;
    std::vector<Bytes> records;
    std::string damage;  // reported at the second record, or `at` bytes into it
    std::uint32_t at = 0;
  } cases[] = {
      {"VOR of size 0", 0x13, {ok_vor, vor_record({.size = 0})},
       "VOR record of size 0x0 is smaller than its 0x2E bytes"},
      {"VOR-DME too small for its DME", 0x13, {ok_vor, vor_record({.flags = 0x11, .size = 0x30})},
       "VOR record of size 0x30 is smaller than its 0x46 bytes"},
      {"ILS too small", 0x13, {ok_vor, ils_record({.size = 0x28})},
       "ILS record of size 0x28 is smaller than its 0x38 bytes"},
      {"VOR past its subsection", 0x13, {ok_vor, vor_record({.size = 0x100})},
       "VOR record of size 0x100 goes past the end of the file (0x2E bytes left)"},
      {"VOR name past its record", 0x13, {ok_vor, vor_record({.name = "AB", .name_size = 0x40}), ok_vor},
       "VOR name sub-record of size 0x40 goes past the end of what encloses it (0x8 bytes left)", 0x28},
      {"NDB of size 5", 0x17, {ok_ndb, ndb_record({.size = 5})},
       "NDB record of size 0x5 is smaller than its 0x2E bytes"},
      {"marker of size 0", 0x18, {ok_marker, marker_record({.size = 0})},
       "marker record of size 0x0 is smaller than its 0x1C bytes"},
      {"waypoint of size 0", 0x22, {ok_waypoint, waypoint_record({.size = 0})},
       "waypoint record of size 0x0 is smaller than its 0x1C bytes"},
      {"waypoint too small for its route", 0x22, {ok_waypoint, waypoint_record({.route_byte = 1, .size = 0x1C})},
       "waypoint record of size 0x1C is smaller than its 0x3D bytes"},
      {"a record header cut by the subsection", 0x22, {ok_waypoint, Bytes().u16(0x22).u16(0)},
       "waypoint record header of 6 bytes goes past the end of its subsection (0x4 bytes left)"},
  };
  for (const auto& c : cases) {
    // Index 1 is the damaged record in each row; `at` moves the expected position into it when a
    // sub-record is to blame, as with the name at 0x28.
    OneSection f = one_section(c.type, c.records);
    VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = f.bytes});
    EXPECT_EQ(r.exit_code, 250) << c.what;
    EXPECT_EQ(r.console, damaged_console(damage_line(f.offsets[1] + c.at, c.damage))) << c.what;
    // The first record is written whole, the document is complete.
    VexorResult good = run_vexor({.args = {"-t", "in.bgl"}, .input = one_section(c.type, {c.records[0]}).bytes});
    // The reference is a run on a file holding the first record alone. The two documents can be
    // compared whole because -t leaves out the comments, whose counts, lengths and offsets would
    // differ.
    EXPECT_EQ(r.xml, good.xml) << c.what;
  }
}

}  // namespace
