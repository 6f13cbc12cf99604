// Geopolitical lines and airspace boundaries, reached through their
// section's index of record references, end to end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/bgl_builder.h"
#include "tests/support/boundary_records.h"
#include "tests/support/expected_text.h"
#include "tests/support/vexor_runner.h"

namespace {

// ---- expected text ----------------------------------------------------

VexorResult run_with(std::vector<std::string> switches, const std::vector<std::uint8_t>& input) {
  // The file name goes in last, after the switches. The list is taken by value, so a caller's own
  // vector is left as it was.
  switches.push_back("in.bgl");
  return run_vexor({.args = switches, .input = input});
}

// Upper-case digits without a prefix or padding; callers put "0x" in front themselves, so 40
// becomes "28" and is shown as 0x28.
std::string hex(std::uint32_t v) { return printf_text("%X", v); }

// Overwrites four bytes in place, lowest byte first: 0x12345678 is stored as 78 56 34 12. The
// vector never grows, and at() throws if the field does not lie wholly inside it.
void patch_u32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

// Index lengths and table sizes are 32-bit fields, so the narrowing is done here once. The records
// built in these tests are far too small to lose bits.
std::uint32_t size_of(const Bytes& b) { return static_cast<std::uint32_t>(b.size()); }

// ---- geopolitical lines -----------------------------------------------

// Both kind bits: BOUNDARY wins.
GeopolRecord border() {
  // Latitude comes first in each pair. The two vertices make the record 40 bytes long, 24 of
  // header and 8 for each vertex, which the damage cases below count on.
  return {.line_kind = kLineBoundary | kLineCoastline,
          .min = {45.0, -90.0},
          .max = {46.5, -88.25},
          .vertices = {{45.5, -89.75}, {46.25, -88.5}}};
}

GeopolRecord coast() {
  return {.line_kind = kLineCoastline, .min = {10.0, 20.0}, .max = {11.0, 21.0}, .vertices = {{10.5, 20.5}}};
}

// Neither bit: an empty type; no vertices.
GeopolRecord bare() { return {.line_kind = 0x01, .min = {-10.0, -20.0}, .max = {-9.0, -19.0}}; }

// The extent prints longitude (East) before latitude (North), the reverse of the pairs in the
// record, with four decimals where the vertices have six.
const char* const kBorderExtent =
    "\t<!--\n\t\tMin East  = -90.0000\n\t\tMin North = 45.0000\n\t\tMax East  = -88.2500\n\t\tMax North = "
    "46.5000\n\t-->\n";
const char* const kCoastExtent =
    "\t<!--\n\t\tMin East  = 20.0000\n\t\tMin North = 10.0000\n\t\tMax East  = 21.0000\n\t\tMax North = "
    "11.0000\n\t-->\n";
const char* const kBareExtent =
    "\t<!--\n\t\tMin East  = -20.0000\n\t\tMin North = -10.0000\n\t\tMax East  = -19.0000\n\t\tMax North = "
    "-9.0000\n\t-->\n";

const char* const kBorderElement =
    "\t<Geopol type=\"BOUNDARY\">\n"
    "\t\t<Vertex lat=\"45.500000\" lon=\"-89.750000\" />\n"
    "\t\t<Vertex lat=\"46.250000\" lon=\"-88.500000\" />\n"
    "\t</Geopol>\n";
const char* const kCoastElement =
    "\t<Geopol type=\"COASTLINE\">\n"
    "\t\t<Vertex lat=\"10.500000\" lon=\"20.500000\" />\n"
    "\t</Geopol>\n";
// An unknown line kind still gives a type attribute, only empty, and a record without vertices
// still gets separate opening and closing tags.
const char* const kBareElement = "\t<Geopol type=\"\">\n\t</Geopol>\n";

// The built file together with the offsets the builder handed out. The section and record comments
// print these offsets, so the expected text cannot be written without them.
struct GeopolFile {
  std::vector<std::uint8_t> bytes;
  std::uint32_t border = 0, coast = 0, bare = 0, table = 0, table_size = 0;
};

// Three records; the index lists them out of order and several times:
// coast, border x5 (one in between), bare.
GeopolFile listed_geopol_file() {
  BglBuilder bgl(1);
  GeopolFile f;
  // The packed records are kept as Bytes because their sizes are needed again as index lengths.
  Bytes b = geopol_record(border()), c = geopol_record(coast()), n = geopol_record(bare());
  f.border = bgl.append(b);
  f.coast = bgl.append(c);
  f.bare = bgl.append(n);
  // The coast leads although the border lies lower in the file, so output sorted by offset would
  // fail. The repeats cover neighbours (border, border), a return after another record (coast) and
  // a last entry that was met long before (border).
  std::vector<IndexEntry> index = {{f.coast, size_of(c)},  {f.border, size_of(b)}, {f.border, size_of(b)},
                                   {f.coast, size_of(c)},  {f.border, size_of(b)}, {f.border, size_of(b)},
                                   {f.bare, size_of(n)},   {f.border, size_of(b)}};
  f.table = add_boundary_index(bgl, kGeopolSectionType, index);
  // A table is 16 bytes of subsection entry followed by 8 bytes per index entry. With 8 entries
  // here that is 16 + 64 = 80, the size the section comment must show.
  f.table_size = static_cast<std::uint32_t>(16 + 8 * index.size());
  f.bytes = bgl.build();
  return f;
}

// Eight index entries must give three elements, in the order coast, border, bare. Each element is
// preceded by its record comment and its extent, and the section comment appears once at the top.
TEST(Geopol, EachRecordOnceAtItsFirstListingWithComments) {
  GeopolFile f = listed_geopol_file();
  VexorResult r = run_with({}, f.bytes);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, done_console());
  EXPECT_EQ(r.xml, document(section_comment(0x23, f.table, 1, f.table_size) +  //
                            record_comment("Geopol", f.coast) + kCoastExtent + kCoastElement +
                            record_comment("Geopol", f.border) + kBorderExtent + kBorderElement +
                            record_comment("Geopol", f.bare) + kBareExtent + kBareElement));
}

// With -t the section comment, record comments and extents all go, while order and removal of
// repeats stay as in the full output.
TEST(Geopol, QuietLeavesOutBothCommentsAndKeepsTheElements) {
  GeopolFile f = listed_geopol_file();
  VexorResult r = run_with({"-t"}, f.bytes);
  EXPECT_EQ(r.exit_code, 0);
  // One operand has to be a std::string, as two plain character pointers cannot be added.
  EXPECT_EQ(r.xml, document(std::string(kCoastElement) + kBorderElement + kBareElement));
}

TEST(Geopol, DegreesAndMinutesForVerticesOnlyOtherUnitSwitchesChangeNothing) {
  GeopolFile f = listed_geopol_file();
  // The extent stays in decimal degrees whatever -d says.  A packed
  // longitude is a multiple of 120/2^28 degrees: the fifth decimal of
  // the minutes shows it.
  VexorResult r = run_with({"-d", "-f", "-m"}, f.bytes);
  // The step of 120/2^28 degrees is about 0.000027 minutes, so 20.5 degrees may come back as
  // 30.00001 minutes and -89.75 as 44.99999. Six decimals of a degree are too coarse to show this,
  // which is why the other tests see round values.
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.xml, document(section_comment(0x23, f.table, 1, f.table_size) +  //
                            record_comment("Geopol", f.coast) + kCoastExtent +
                            "\t<Geopol type=\"COASTLINE\">\n"
                            "\t\t<Vertex lat=\"10 30.00000\" lon=\"20 30.00001\" />\n"
                            "\t</Geopol>\n" +
                            record_comment("Geopol", f.border) + kBorderExtent +
                            "\t<Geopol type=\"BOUNDARY\">\n"
                            "\t\t<Vertex lat=\"45 30.00000\" lon=\"-89 44.99999\" />\n"
                            "\t\t<Vertex lat=\"46 15.00000\" lon=\"-88 30.00001\" />\n"
                            "\t</Geopol>\n" +
                            record_comment("Geopol", f.bare) + kBareExtent + kBareElement));
}

// Repeats are dropped within one section only. The first section lists the border twice and the
// second once, so the output holds it exactly twice: three would mean no removal, one would mean
// the memory of met records leaked from section to section.
TEST(Geopol, ARecordListedInTwoSectionsIsWrittenInEach) {
  BglBuilder bgl(2);
  Bytes b = geopol_record(border());
  std::uint32_t at = bgl.append(b);
  add_boundary_index(bgl, kGeopolSectionType, {{at, size_of(b)}, {at, size_of(b)}});
  add_boundary_index(bgl, kGeopolSectionType, {{at, size_of(b)}}, 2);
  VexorResult r = run_with({"-t"}, bgl.build());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.xml, document(std::string(kBorderElement) + kBorderElement));
}

TEST(Geopol, ShortLengthsGiveAnElementWithoutVertices) {
  // The index length, not the record's own size, bounds the vertices.
  BglBuilder bgl(1);
  Bytes b = geopol_record(border());
  std::uint32_t at = bgl.append(b);
  std::uint32_t second = bgl.append(geopol_record(coast()));
  // 24 covers the header alone, leaving no room for a vertex. 5 is even shorter than the header,
  // yet the type is still read as COASTLINE and the run ends with 0, so a short non-zero length is
  // not damage here.
  add_boundary_index(bgl, kGeopolSectionType, {{at, 24}, {second, 5}});
  VexorResult r = run_with({"-t"}, bgl.build());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.xml, document("\t<Geopol type=\"BOUNDARY\">\n\t</Geopol>\n\t<Geopol type=\"COASTLINE\">\n\t</Geopol>\n"));
}

// ---- airspace boundaries ----------------------------------------------

std::vector<ShapeEntry> every_shape_kind() {
  return {{.kind = kShapeStart, .at = {45.0, -90.0}},
          {.kind = kShapeLine, .at = {45.5, -90.0}},
          {.kind = kShapeOrigin, .at = {45.25, -89.5}},
          {.kind = kShapeArcClockwise, .index = 1, .at = {45.25, -89.0}},
          {.kind = kShapeArcCounterClockwise, .index = 2, .at = {45.0, -89.5}},
          {.kind = kShapeCircle, .index = 3, .radius_m = 1852.0f},
          {.kind = 0, .index = 4, .at = {1.0, 1.0}},
          {.kind = 7, .index = 5, .at = {1.0, 1.0}}};
}

// A restricted area with a centre, a name with markup characters, a
// sub-record to skip and every shape kind.
BoundaryRecord restricted_area() {
  // The altitudes are in millimetres: 304800 becomes 304.80 m and 1524000 becomes 1524.00 m. The
  // two altitude types differ, so swapping minimum and maximum would be noticed.
  return {.airspace_type = 15,
          .maximum_altitude_type = 1,
          .minimum_altitude_type = 2,
          .minimum_mm = 304800,
          .maximum_mm = 1524000,
          .sub_records = {boundary_centre("Lake--Tower\xE9", 119100000), boundary_name("R&D <\"Zone\">"),
                          boundary_sub_record(0x55, Bytes().u32(0xFFFFFFFF)), boundary_shapes(every_shape_kind())}};
}

// No name, no centre, values beyond the tables.
BoundaryRecord unnamed_area() {
  // Type 24 and altitude type 5 have no name in the output and must appear as plain numbers, while
  // 3 still maps to UNLIMITED. The negative minimum checks that altitudes are read as signed:
  // -1000 mm is -1.00 m.
  return {.airspace_type = 24,
          .maximum_altitude_type = 5,
          .minimum_altitude_type = 3,
          .minimum_mm = -1000,
          .maximum_mm = 0,
          .sub_records = {boundary_shapes({{.kind = kShapeStart, .at = {-33.5, 151.25}},
                                           {.kind = kShapeCircle, .index = 0, .radius_m = 500.0f}})}};
}

// XML forbids two hyphens in a row inside a comment, so "--" is split by a space. The byte 0xE9
// becomes a character reference, and the frequency 119100000 is shown in millions with three
// decimals.
const char* const kCentreComment = "\t<!--\n\t\tCenter Lake- -Tower&#xE9;, Freq: 119.100\n\t-->\n";

// Builds the expected element for the restricted area under different unit switches. Altitudes and
// radius are passed in as finished text because -f and -m change them; the flag picks the
// coordinate form that -d produces.
std::string restricted_element(const std::string& alt_min, const std::string& alt_max, const std::string& radius,
                               bool minutes) {
  // Both spellings of a coordinate stand side by side at each call, so the expected text does not
  // depend on a conversion that could share a mistake with the decoder.
  auto pos = [minutes](const char* decimal, const char* dm) { return std::string(minutes ? dm : decimal); };
  // In the name attribute &, < and the quote are written as character references, while > stays as
  // it is. The trailing space after BoundaryStart belongs to the expected output, as the
  // comparison is exact.
  return "\t<Boundary type=\"RESTRICTED\" name=\"R&#x26;D &#x3C;&#x22;Zone&#x22;>\">\n"
         "\t\t<BoundaryStart \n"
         "\t\t\tmaximumAltitudeType=\"MEAN_SEA_LEVEL\" minimumAltitudeType=\"ABOVE_GROUND_LEVEL\"\n"
         "\t\t\taltitudeMinimum=\"" + alt_min + "\" altitudeMaximum=\"" + alt_max + "\"\n" +
         "\t\t\tlat=\"" + pos("45.000000", "45 0.00000") + "\" lon=\"" + pos("-90.000000", "-90 0.00000") +
         "\" />\n"
         "\t\t<Line lat=\"" + pos("45.500000", "45 30.00000") + "\" lon=\"" + pos("-90.000000", "-90 0.00000") +
         "\" />\n"
         "\t\t<Origin lat=\"" + pos("45.250000", "45 15.00000") + "\" lon=\"" + pos("-89.500000", "-89 30.00000") +
         "\" />\n"
         "\t\t<Arc type=\"CLOCKWISE\" index=\"1\" lat=\"" + pos("45.250000", "45 15.00000") + "\" lon=\"" +
         pos("-89.000000", "-89 0.00000") + "\" />\n"
         "\t\t<Arc type=\"COUNTER_CLOCKWISE\" index=\"2\" lat=\"" + pos("45.000000", "45 0.00000") + "\" lon=\"" +
         pos("-89.500000", "-89 30.00000") + "\" />\n"
         "\t\t<Circle index=\"3\" radius=\"" + radius + "\" />\n"
         "\t\t<!-- unknown shape kind 0 -->\n"
         "\t\t<!-- unknown shape kind 7 -->\n"
         "\t</Boundary>\n";
}

// Without a name sub-record the name attribute is left out altogether, but the space before the
// closing bracket remains. That sets it apart from an empty name, which gives name="".
const char* const kUnnamedElement =
    "\t<Boundary type=\"24\" >\n"
    "\t\t<BoundaryStart \n"
    "\t\t\tmaximumAltitudeType=\"5\" minimumAltitudeType=\"UNLIMITED\"\n"
    "\t\t\taltitudeMinimum=\"-1.00\" altitudeMaximum=\"0.00\"\n"
    "\t\t\tlat=\"-33.500000\" lon=\"151.250000\" />\n"
    "\t\t<Circle index=\"0\" radius=\"500.00\" />\n"
    "\t</Boundary>\n";

// As with the geopolitical file, the offsets are kept for the section and record comments.
struct BoundaryFile {
  std::vector<std::uint8_t> bytes;
  std::uint32_t restricted = 0, unnamed = 0, table = 0, table_size = 0;
};

// The unnamed area listed first and again after the restricted one; the
// index lengths are 0: a boundary record's own size decides.
BoundaryFile listed_boundary_file() {
  BglBuilder bgl(1);
  BoundaryFile f;
  f.restricted = bgl.append(boundary_record(restricted_area()));
  f.unnamed = bgl.append(boundary_record(unnamed_area()));
  // The restricted area lies first in the file but is listed second, so the output order must come
  // from the index. Lengths of 0 are accepted here, whereas the same length on a geopolitical
  // record is reported as damage.
  std::vector<IndexEntry> index = {{f.unnamed, 0}, {f.restricted, 0}, {f.unnamed, 0}, {f.restricted, 0}};
  f.table = add_boundary_index(bgl, kBoundarySectionType, index);
  f.table_size = static_cast<std::uint32_t>(16 + 8 * index.size());
  f.bytes = bgl.build();
  return f;
}

TEST(Boundary, EveryShapeKindWithCentreNameAndComments) {
  BoundaryFile f = listed_boundary_file();
  VexorResult r = run_with({}, f.bytes);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, done_console());
  // The centre comment comes before the record comment.
  EXPECT_EQ(r.xml, document(section_comment(0x20, f.table, 1, f.table_size) +  //
                            record_comment("Boundary", f.unnamed) + kUnnamedElement + kCentreComment +
                            record_comment("Boundary", f.restricted) +
                            restricted_element("304.80", "1524.00", "1852.00", false)));
}

// The centre comment carries data from the record, and -t does not remove it as it does the
// section and record comments.
TEST(Boundary, QuietKeepsTheCentreComment) {
  BoundaryFile f = listed_boundary_file();
  VexorResult r = run_with({"-t"}, f.bytes);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.xml, document(std::string(kUnnamedElement) + kCentreComment +
                            restricted_element("304.80", "1524.00", "1852.00", false)));
}

// The expected feet fit a factor of 3.2808: 304.80 m gives 999.988 and not 1000, and 1524.00 m
// gives 4999.939. A radius of 500 m is 500 / 1852 = 0.27 nautical miles. Altitudes carry the
// suffix F and radii N.
TEST(Boundary, FeetNauticalMilesAndDegreesMinutes) {
  BoundaryFile f = listed_boundary_file();
  VexorResult r = run_with({"-t", "-f", "-m", "-d"}, f.bytes);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.xml, document(
                       "\t<Boundary type=\"24\" >\n"
                       "\t\t<BoundaryStart \n"
                       "\t\t\tmaximumAltitudeType=\"5\" minimumAltitudeType=\"UNLIMITED\"\n"
                       "\t\t\taltitudeMinimum=\"-3.281F\" altitudeMaximum=\"0.000F\"\n"
                       "\t\t\tlat=\"-33 30.00000\" lon=\"151 15.00001\" />\n"
                       "\t\t<Circle index=\"0\" radius=\"0.27N\" />\n"
                       "\t</Boundary>\n" +
                       std::string(kCentreComment) +
                       restricted_element("999.988F", "4999.939F", "1.00N", true)));
}

// The geopolitical section is added between the two boundary sections yet its line comes out
// first. The area appears twice, once for each section that lists it, although the last section
// lists it two times.
TEST(Boundary, ListedInTwoSectionsWithGeopolLinesFirst) {
  // Sections are decoded by type, largest first: 0x23 before 0x20.
  BglBuilder bgl(3);
  std::uint32_t area = bgl.append(boundary_record(unnamed_area()));
  Bytes line = geopol_record(coast());
  std::uint32_t coast_at = bgl.append(line);
  add_boundary_index(bgl, kBoundarySectionType, {{area, 0}});
  add_boundary_index(bgl, kGeopolSectionType, {{coast_at, size_of(line)}});
  add_boundary_index(bgl, kBoundarySectionType, {{area, 0}, {area, 0}}, 3);
  VexorResult r = run_with({"-t"}, bgl.build());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.xml, document(std::string(kCoastElement) + kUnnamedElement + kUnnamedElement));
}

TEST(Boundary, HeadSubRecordsOnlyAtTheHeadAndOnlyInTheOrderCentreName) {
  // A name after the centre is the name; a centre after a name, or a
  // name after another sub-record, is skipped like any other sub-record.
  BglBuilder bgl(1);
  // The centre comes too late here, so "Beta" must leave no centre comment at all.
  BoundaryRecord name_first = {.airspace_type = 2,
                               .sub_records = {boundary_name("Alpha"), boundary_centre("Beta", 118000000)}};
  // An empty shapes sub-record is enough to end the head: "Gamma" is then passed over, and the
  // shapes themselves add nothing to the element.
  BoundaryRecord late_name = {.airspace_type = 3,
                              .sub_records = {boundary_shapes({}), boundary_name("Gamma")}};
  // A centre without a name gives the comment, and the element has no name attribute.
  BoundaryRecord centre_only = {.airspace_type = 4, .sub_records = {boundary_centre("Delta", 121500000)}};
  std::uint32_t a = bgl.append(boundary_record(name_first));
  std::uint32_t b = bgl.append(boundary_record(late_name));
  std::uint32_t c = bgl.append(boundary_record(centre_only));
  add_boundary_index(bgl, kBoundarySectionType, {{a, 0}, {b, 0}, {c, 0}});
  VexorResult r = run_with({"-t"}, bgl.build());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.xml, document("\t<Boundary type=\"CLASS_A\" name=\"Alpha\">\n\t</Boundary>\n"
                            "\t<Boundary type=\"CLASS_B\" >\n\t</Boundary>\n"
                            "\t<!--\n\t\tCenter Delta, Freq: 121.500\n\t-->\n"
                            "\t<Boundary type=\"CLASS_C\" >\n\t</Boundary>\n"));
}

TEST(Boundary, NameAndCentreTooSmallForTheirTextsGiveEmptyTexts) {
  BglBuilder bgl(1);
  // A centre of 8 bytes holds no frequency and no name; a name of 6
  // bytes holds an empty name.  A name is cut at its first zero byte.
  BoundaryRecord small = {.airspace_type = 9,
                          .sub_records = {boundary_sub_record(0x12, Bytes().u16(0)), boundary_name(""),
                                          boundary_shapes({{.kind = kShapeLine, .at = {1.5, 2.5}}})}};
  // The explicit length of 5 is needed to carry the zero byte and "cd" into the record; a view
  // made from the literal alone would stop after "Ab" and test nothing.
  BoundaryRecord cut = {.airspace_type = 10, .sub_records = {boundary_name(std::string_view("Ab\0cd", 5))}};
  std::uint32_t a = bgl.append(boundary_record(small));
  std::uint32_t b = bgl.append(boundary_record(cut));
  add_boundary_index(bgl, kBoundarySectionType, {{a, 0}, {b, 0}});
  VexorResult r = run_with({"-t"}, bgl.build());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.xml, document("\t<!--\n\t\tCenter , Freq: 0.000\n\t-->\n"
                            "\t<Boundary type=\"TOWER\" name=\"\">\n"
                            "\t\t<Line lat=\"1.500000\" lon=\"2.500000\" />\n"
                            "\t</Boundary>\n"
                            "\t<Boundary type=\"CLEARANCE\" name=\"Ab\">\n\t</Boundary>\n"));
}

// ---- damaged indexes and records ---------------------------------------

struct DamageCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  std::string xml_body;  // under -t
  std::string damage;    // the console's damage lines
};

// An index of `whole` complete entries for `record` followed by `extra`
// bytes of a cut-off entry.
DamageCase partial_entry_case(std::uint32_t whole, std::uint32_t extra) {
  BglBuilder bgl(1);
  Bytes b = geopol_record(border());
  std::uint32_t at = bgl.append(b);
  std::vector<IndexEntry> entries(whole, IndexEntry{at, size_of(b)});
  Bytes table = boundary_index_table(entries);
  // The cut-off entry is complete and valid in the file, only outside the claimed size. With no
  // whole entries, a decoder that walked it anyway would write a border element where none is
  // expected.
  table.u32(at).u32(size_of(b));
  std::uint32_t table_size = size_of(table) - 8 + extra;
  std::uint32_t table_at = bgl.append(table);
  bgl.add_raw_section(kGeopolSectionType, 1, table_at, table_size);
  std::uint32_t cut = table_at + 16 + 8 * whole;
  // All whole entries name the same record, so any number above zero gives one element.
  return {"partial entry", bgl.build(), whole ? kBorderElement : "",
          damage_line(cut, "the index of section type 0x23 ends in a partial entry of " + std::to_string(extra) +
                               " bytes")};
}

TEST(BoundaryDamage, PartialTrailingEntriesAreReportedNotWalked) {
  // 0 whole entries (no slots: no division by zero), and 1, 2, 3 and 5
  // (slot count = entry count: a sixth insertion would probe for ever).
  for (std::uint32_t whole : {0u, 1u, 2u, 3u, 5u}) {
    // These cover both ends of the possible remainders 1 to 7, and 4, where the offset is complete
    // and the length is missing.
    for (std::uint32_t extra : {1u, 4u, 7u}) {
      DamageCase c = partial_entry_case(whole, extra);
      VexorResult r = run_with({"-t"}, c.bytes);
      EXPECT_EQ(r.exit_code, 250) << whole << " + " << extra;
      EXPECT_EQ(r.console, damaged_console(c.damage)) << whole << " + " << extra;
      EXPECT_EQ(r.xml, document(c.xml_body)) << whole << " + " << extra;
    }
  }
}

TEST(BoundaryDamage, AnEntryOfOffsetZeroIsNoRecord) {
  BglBuilder bgl(1);
  Bytes b = geopol_record(coast());
  std::uint32_t at = bgl.append(b);
  // Offset 0 marks an unused entry whatever its length says: both {0, 24} and {0, 0} are passed
  // over without a damage line, and the real entry between them is still written.
  add_boundary_index(bgl, kGeopolSectionType, {{0, 24}, {at, size_of(b)}, {0, 0}});
  VexorResult r = run_with({"-t"}, bgl.build());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, done_console());
  EXPECT_EQ(r.xml, document(kCoastElement));
}

std::vector<DamageCase> damaged_files() {
  std::vector<DamageCase> cases;
  {
    // An index that claims far more than the file holds: the entries
    // inside the file are walked (here the trailing zero bytes: offset 0).
    BglBuilder bgl(1);
    Bytes b = geopol_record(coast());
    std::uint32_t at = bgl.append(b);
    Bytes table = boundary_index_table({{at, size_of(b)}, {at, size_of(b)}});
    std::uint32_t table_at = bgl.append(table);
    // The claimed size stands for (0xFFFFFFF0 - 16) / 8 = 536870908 entries, of which the 32 bytes
    // of the table hold 2. The damage is placed at the end of the file, so that offset is taken
    // once the last bytes are appended.
    bgl.add_raw_section(kGeopolSectionType, 1, table_at, 0xFFFFFFF0);
    std::uint32_t end = bgl.here();
    cases.push_back({"index past the file", bgl.build(), kCoastElement,
                     damage_line(end, "the index of section type 0x23 goes past the end of the file (2 of " +
                                          std::to_string((0xFFFFFFF0ull - 16) / 8) + " entries inside)")});
  }
  {
    // More subsection entries than the table holds.
    BglBuilder bgl(1);
    std::uint32_t at = bgl.append(boundary_record(unnamed_area()));
    Bytes table = boundary_index_table({{at, 0}});
    std::uint32_t table_at = bgl.append(table);
    // Two subsection entries need 2 * 16 = 32 bytes, but the table has 16 + 8 = 24 (0x18). The
    // section is given up as a whole: even its one valid index entry yields no element.
    bgl.add_raw_section(kBoundarySectionType, 2, table_at, size_of(table));
    cases.push_back({"subsection entries past the table", bgl.build(), "",
                     damage_line(table_at,
                                 "the 2 subsection entries of section type 0x20 run past its table of 0x18 bytes")});
  }
  {
    // A record outside the file, a length of 0 (the record counts as met:
    // a later listing is not written), a last vertex cut short.
    BglBuilder bgl(1);
    Bytes b = geopol_record(border());
    std::uint32_t first = bgl.append(b);
    std::uint32_t second = bgl.append(b);
    // The entries are, in turn, an offset outside the file, a zero length, 37 bytes of a 40-byte
    // record and a good listing of the record already met. At 37 bytes the first vertex fits, and
    // the second, starting at byte 32, has 5 of its 8 bytes left.
    add_boundary_index(bgl, kGeopolSectionType,
                       {{0x7FFFFFF0, 40}, {first, 0}, {second, size_of(b) - 3}, {first, size_of(b)}});
    cases.push_back(
        {"geopol references", bgl.build(),
         "\t<Geopol type=\"BOUNDARY\">\n"
         "\t\t<Vertex lat=\"45.500000\" lon=\"-89.750000\" />\n"
         "\t</Geopol>\n",
         damage_line(0x7FFFFFF0, "Geopol record of size 0x28 goes past the end of the file (0x0 bytes left)") +
             damage_line(first, "Geopol record listed with a length of 0") +
             damage_line(second + 32,
                         "Geopol vertex of size 0x8 goes past the end of what encloses it (0x5 bytes left)")});
  }
  {
    // A geopol record that runs past the end of the file.
    BglBuilder bgl(1);
    Bytes b = geopol_record(border());
    // The index goes in first with a placeholder entry so that the record can be the very last
    // thing in the file. Otherwise the table would follow it and the 8 extra bytes would still lie
    // inside.
    std::uint32_t table_at = add_boundary_index(bgl, kGeopolSectionType, {{0, 0}});
    std::uint32_t at = bgl.append(b);
    // The first index entry starts after the 16-byte subsection entry: offset at 16, length at 20.
    // The patch has to happen before build(). The length claims 48 bytes (0x30) where 40 (0x28)
    // remain.
    patch_u32(bgl.bytes(), table_at + 16, at);
    patch_u32(bgl.bytes(), table_at + 20, size_of(b) + 8);
    cases.push_back({"geopol past the file", bgl.build(), "",
                     damage_line(at, "Geopol record of size 0x" + hex(size_of(b) + 8) +
                                         " goes past the end of the file (0x" + hex(size_of(b)) + " bytes left)")});
  }
  {
    // Boundary records: size 0, size below the header, size past the file.
    BglBuilder bgl(1);
    Bytes zero = boundary_record(unnamed_area());
    // The size field sits at byte 2 of the record. It is overwritten after packing, so the
    // record's real bytes stay in place and only the claimed size is wrong; 0x1F is one short of
    // the 0x20-byte header.
    zero.set_u32(2, 0);
    Bytes small = boundary_record(unnamed_area());
    small.set_u32(2, 0x1F);
    Bytes big = boundary_record(unnamed_area());
    big.set_u32(2, 0x10000);
    std::uint32_t a = bgl.append(zero), b = bgl.append(small), c = bgl.append(big);
    // The last entry points outside the file, where no size can be read, so its damage line names
    // the header's 0x20 bytes instead.
    add_boundary_index(bgl, kBoundarySectionType, {{a, 0}, {b, 0}, {c, 0}, {0xFFFFFFFF, 0}});
    std::uint32_t end = bgl.here();
    cases.push_back(
        {"boundary sizes", bgl.build(), "",
         damage_line(a, "Boundary record of size 0x0 is smaller than its 0x20 bytes") +
             damage_line(b, "Boundary record of size 0x1F is smaller than its 0x20 bytes") +
             damage_line(c, "Boundary record of size 0x10000 goes past the end of the file (0x" +
                                hex(end - c) + " bytes left)") +
             damage_line(0xFFFFFFFF, "Boundary record of size 0x20 goes past the end of the file (0x0 bytes left)")});
  }
  {
    // A name whose size runs past the record is no name: the walk then
    // meets it as a sub-record that leaves the record.  A centre of size
    // 0 is met again by the walk: a step of 0.
    BglBuilder bgl(1);
    Bytes long_name = boundary_name("Long");
    long_name.set_u32(2, 0x40);
    // "Long" takes 6 + 4 = 10 bytes, and the 6 zero bytes bring the room after the header to 0x10,
    // the figure in the damage line. Its claimed 0x40 does not fit, so no name attribute may
    // appear.
    BoundaryRecord overlong = {.airspace_type = 5, .sub_records = {long_name, Bytes().zeros(6)}};
    Bytes zero_centre = boundary_sub_record(0x12, Bytes().u16(0).u32(0));
    zero_centre.set_u32(2, 0);
    // The centre is accepted at the head, so its comment is written, but a walk that advanced by
    // its size of 0 would never move on. The expected damage line shows the walk ending there.
    BoundaryRecord stuck = {.airspace_type = 6, .sub_records = {zero_centre}};
    Bytes overlong_record = boundary_record(overlong);
    std::uint32_t a = bgl.append(overlong_record);
    std::uint32_t b = bgl.append(boundary_record(stuck));
    add_boundary_index(bgl, kBoundarySectionType, {{a, 0}, {b, 0}});
    cases.push_back({"head sub-records", bgl.build(),
                     "\t<Boundary type=\"CLASS_D\" >\n\t</Boundary>\n"
                     "\t<!--\n\t\tCenter , Freq: 0.000\n\t-->\n"
                     "\t<Boundary type=\"CLASS_E\" >\n\t</Boundary>\n",
                     damage_line(a + 0x20, "Boundary sub-record of size 0x40 goes past the end of what encloses it "
                                           "(0x10 bytes left)") +
                         damage_line(b + 0x20, "Boundary sub-record of size 0x0 is smaller than its 0x6 bytes")});
  }
  {
    // Shape counts past their sub-record; a shapes sub-record too small
    // for its count; a sub-record header cut by the record's end.
    BglBuilder bgl(1);
    std::vector<ShapeEntry> two = {{.kind = kShapeLine, .at = {1.0, 2.0}}, {.kind = kShapeOrigin, .at = {3.0, 4.0}}};
    Bytes short_shapes = boundary_sub_record(0x21, Bytes().u8(0));
    BoundaryRecord counted = {.airspace_type = 7,
                              .sub_records = {boundary_shapes_counted(5, two), short_shapes, Bytes().u16(0x21).u16(0)}};
    Bytes record = boundary_record(counted);
    std::uint32_t a = bgl.append(record);
    add_boundary_index(bgl, kBoundarySectionType, {{a, 0}});
    // Sub-records begin right after the 0x20-byte header. The first is 8 + 2 * 10 = 28 bytes
    // (0x1C), which puts the second at shapes + 28 and the cut header 7 bytes further on.
    std::uint32_t shapes = a + 0x20;
    std::uint32_t small = shapes + 8 + 20;
    cases.push_back({"shape counts", bgl.build(),
                     "\t<Boundary type=\"CLASS_F\" >\n"
                     "\t\t<Line lat=\"1.000000\" lon=\"2.000000\" />\n"
                     "\t\t<Origin lat=\"3.000000\" lon=\"4.000000\" />\n"
                     "\t</Boundary>\n",
                     damage_line(shapes, "Boundary shapes sub-record of size 0x1C has room for 2 of its 5 entries") +
                         damage_line(small, "Boundary shapes sub-record of size 0x7 has no room for its entry count") +
                         damage_line(small + 7,
                                     "Boundary sub-record header goes past the end of its record (0x4 bytes left)")});
  }
  return cases;
}

// Damage must not cost the rest of the output: the XML is compared in full, so elements written
// before and after the damage, and their closing tags, are checked along with the exact console
// lines.
TEST(BoundaryDamage, DamagedIndexesAndRecordsAreReportedAndEveryElementClosed) {
  for (const DamageCase& c : damaged_files()) {
    VexorResult r = run_with({"-t"}, c.bytes);
    EXPECT_EQ(r.exit_code, 250) << c.what;
    EXPECT_EQ(r.console, damaged_console(c.damage)) << c.what;
    EXPECT_EQ(r.xml, document(c.xml_body)) << c.what;
  }
}

TEST(BoundaryDamage, EveryCutOfAGoodFileEndsCleanly) {
  // The file cut at every length past the directory: the decoder must
  // neither crash nor hang, and reports the damage it meets.
  BglBuilder bgl(2);
  std::uint32_t area = bgl.append(boundary_record(restricted_area()));
  Bytes line = geopol_record(border());
  std::uint32_t line_at = bgl.append(line);
  add_boundary_index(bgl, kBoundarySectionType, {{area, 0}, {area, 0}});
  // This table is appended last, so each shortened file loses at least part of it. That is why the
  // loop can expect exit code 250 for every cut, even one that leaves all records whole.
  add_boundary_index(bgl, kGeopolSectionType, {{line_at, size_of(line)}});
  std::vector<std::uint8_t> whole = bgl.build();
  // As 5 and 8 share no factor, successive cuts shift through the positions inside the 8-byte
  // index entries instead of falling on their borders each time.
  for (std::size_t cut = 96; cut < whole.size(); cut += 5) {
    std::vector<std::uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    VexorResult r = run_with({}, part);
    EXPECT_EQ(r.exit_code, 250) << "cut at " << cut;
    // Only the presence of XML is checked, since its content differs with the place of the cut.
    EXPECT_TRUE(r.has_xml) << "cut at " << cut;
  }
}

}  // namespace
