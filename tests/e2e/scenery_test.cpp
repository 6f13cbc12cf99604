// Scenery objects, models and exclusion rectangles, end to end.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/support/airport_records.h"
#include "vexor/airports/taxiway_signs.h"
#include "tests/support/bgl_builder.h"
#include "tests/support/expected_text.h"
#include "tests/support/scenery_records.h"
#include "tests/support/vexor_runner.h"

namespace {

// Builds small BGL files in memory, runs vexor on them, and compares the exit code, the console
// text and the written XML with expected text spelled out by hand. Records from the support
// builders go into subsections, BglBuilder lays out the file, and run_vexor returns the three
// results. Object tests can go through decode_objects; tests that patch bytes, need real offsets
// or use other sections drive the builder themselves. Expected text uses plain line feeds, which
// document() and crlf() turn into the CRLF that the output carries. Damaged input is expected to
// give exit code 250 and still leave closed elements. Model tests also read back .mdl files from a
// TempFolder, and sign tests put objects and airports in one file.
const ObjectPlacement kSeattle{.lat = 47.5, .lon = -122.25, .alt_mm = 12500, .heading = 0x8000};

// Puts the records into one subsection of one object section, so the first record starts at offset
// 92 (0x5C): 56 + 20 + 16 bytes of headers and tables come before it. The offsets in the expected
// damage messages rest on this layout. An args list passed in replaces the default, so a caller
// that still wants the quiet "-t" has to repeat it.
VexorResult decode_objects(const std::vector<Bytes>& records, std::vector<std::string> args = {"-t"},
                           const std::string& catalogue = "") {
  BglBuilder bgl(1);
  bgl.add_section(kSceneryObjectSection, {Subsection(records)});
  return run_vexor({.args = with_input(args), .input = bgl.build(), .catalogue = catalogue});
}

// For runs that are given a catalogue. Runs without one expect console_head() instead, so the two
// are not interchangeable.
std::string console_head_with_catalogue() { return banner() + "Analyzing in.bgl...\n"; }

// The defaults are kSeattle as text: 12500 mm gives 12.50, and heading 0x8000 is half of the 65536
// steps in a circle, so 180.00. The alt argument carries its own quotes, unlike the others.
// Altitude reference, pitch, bank and complexity are fixed here, so a test that varies them must
// write out the whole start element.
std::string object_start(const char* lat = "47.500000", const char* lon = "-122.250000",
                         const char* alt = "\"12.50\"", const char* heading = "180.00") {
  return std::string("\t<SceneryObject lat=\"") + lat + "\" lon=\"" + lon + "\" alt=" + alt +
         "\n\t\taltitudeIsAgl=\"FALSE\" pitch=\"0.00\" bank=\"0.00\" heading=\"" + heading +
         "\"\n\t\timageComplexity=\"NORMAL\">\n";
}
// A char array, not a std::string: joining it to a bare literal with + does not compile, which is
// why some tests wrap it in std::string first.
const char kObjectEnd[] = "\t</SceneryObject>\n\n";

// ---------------------------------------------------------------------------
// The object frame

TEST(SceneryObject, HeaderAttributesAndCommentsWithoutSwitches) {
  // Values picked for the edges of each conversion. Angles are value * 360 / 65536: pitch 0x4000
  // gives 90.00, bank 0xFFFF gives 359.9945 and so 359.99 rather than 360.00, and heading 1 gives
  // 0.0055, rounded to 0.01. The altitude of -2500 mm checks the sign, and complexity 9 has no
  // word of its own and comes out as VERY_SPARSE.
  ObjectPlacement at{.lat = -33.75, .lon = 151.5, .alt_mm = -2500, .above_ground = 1, .pitch = 0x4000,
                     .bank = 0xFFFF, .heading = 0x0001, .image_complexity = 9};
  BglBuilder bgl(1);
  // 0x42 goes into the first field of the subsection's table entry and must come back as the
  // LatInfo value in the comment. The body is empty, so the record is just its 28-byte header, the
  // 0x1C shown as length.
  BuiltSection s = bgl.add_section(kSceneryObjectSection, {Subsection({unknown_object(6, at, Bytes())}, 0x42)});
  VexorResult r = run_vexor({.args = {"in.bgl"}, .input = bgl.build()});
  // Taken from the builder rather than written as a number, because without "-t" the comments
  // print real file offsets. The body starts at rec + 28, right after the object header.
  std::uint32_t rec = s.record_offsets[0][0];
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, console_head() + done());
  EXPECT_EQ(r.xml, document("<!--\n\tObject type: 0x00000025\n\toffset: 0x" + hex8(s.table_offset) +
                            "\n\tgroup count: 1\n\tunknown1: 0x00000000\n\ttable size: 0x00000010\n-->\n"
                            "<!--\n\tLatInfo: 0x00000042, offset: 0x" + hex8(rec) +
                            ", length: 0x0000001C, count: 1\n-->\n" + record_comment("SceneryObject", rec) +
                            "\t<SceneryObject lat=\"-33.750000\" lon=\"151.500000\" alt=\"-2.50\"\n"
                            "\t\taltitudeIsAgl=\"TRUE\" pitch=\"90.00\" bank=\"359.99\" heading=\"0.01\"\n"
                            "\t\timageComplexity=\"VERY_SPARSE\">\n"
                            "<!-- current offset: 0x" + hex8(rec + 28) + " -->\n"
                            "\n\t\t<!-- dumping unknown object (ID: 0x6), length: 0\n\t\t-->\n\n" + kObjectEnd));
}

// Runs the same frame with the unit and format switches on. Latitude 45.0 becomes degrees and
// minutes, and 1000 mm becomes 3.281 feet.
TEST(SceneryObject, SwitchesActThroughTheFormatters) {
  // Longitude -0.5 is the hard case for degrees and minutes: its whole degrees are zero, yet the
  // minus must survive, giving "-0 30.00000".
  ObjectPlacement at{.lat = 45.0, .lon = -0.5, .alt_mm = 1000, .image_complexity = 5};
  VexorResult r = decode_objects({unknown_object(8, at, Bytes().u8(0xAB))}, {"-t", "-d", "-f", "-m"});
  EXPECT_EQ(r.xml, document("\t<SceneryObject lat=\"45 0.00000\" lon=\"-0 30.00000\" alt=\"3.281F\"\n"
                            "\t\taltitudeIsAgl=\"FALSE\" pitch=\"0.00\" bank=\"0.00\" heading=\"0.00\"\n"
                            "\t\timageComplexity=\"EXTREMELY_DENSE\">\n"
                            "\n\t\t<!-- dumping unknown object (ID: 0x8), length: 1\n\t\t\tAB \n\t\t-->\n\n" +
                            std::string(kObjectEnd)));
}

// The flag and the complexity treat odd values differently: altitudeIsAgl falls back to the bare
// number 7, while a complexity of -1 still gets the word VERY_SPARSE.
TEST(SceneryObject, ValuesWithoutWordsAreWrittenAsNumbers) {
  ObjectPlacement at = kSeattle;
  at.above_ground = 7;
  at.image_complexity = -1;
  // Seventeen bytes are one more than a dump row holds, so the expected dump has a full row of 16
  // and a second row with one byte.
  VexorResult r = decode_objects({unknown_object(0, at, Bytes().zeros(17))});
  EXPECT_EQ(r.xml, document("\t<SceneryObject lat=\"47.500000\" lon=\"-122.250000\" alt=\"12.50\"\n"
                            "\t\taltitudeIsAgl=\"7\" pitch=\"0.00\" bank=\"0.00\" heading=\"180.00\"\n"
                            "\t\timageComplexity=\"VERY_SPARSE\">\n"
                            "\n\t\t<!-- dumping unknown object (ID: 0x0), length: 17"
                            "\n\t\t\t00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \n\t\t\t00 \n\t\t-->\n\n" +
                            std::string(kObjectEnd)));
}

// The walk over a subsection goes by its length in bytes, not by the record count in the table.
// The sign object comes first and yields not even an empty SceneryObject frame, since signs are
// written with airports and this file has none.
TEST(SceneryObject, CountPlaysNoPartAndSignsWriteNothingHere) {
  BglBuilder bgl(1);
  // Order matters: were the count obeyed, the walk would stop after the sign and the unknown
  // object, the one thing with visible output, would be missing.
  BuiltSection s = bgl.add_section(kSceneryObjectSection,
                                   {Subsection({taxiway_sign_object(kSeattle, {{.label = "A"}}),
                                                unknown_object(6, kSeattle, Bytes())})});
  bgl.bytes()[s.table_offset + 4] = 1;  // the entry says one record; two are read
  VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = bgl.build()});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.xml, document(object_start() + "\n\t\t<!-- dumping unknown object (ID: 0x6), length: 0\n\t\t-->\n\n" +
                            kObjectEnd));
}

// ---------------------------------------------------------------------------
// Generic buildings

std::vector<std::uint16_t> counting_block(std::size_t n) {
  // Fills the block with 1, 2, 3 and so on, so a field's value is its one-based position. Two
  // fields swapped in the decoder then show up as two wrong numbers.
  std::vector<std::uint16_t> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(static_cast<std::uint16_t>(i + 1));
  return v;
}

// One building shape and the text expected for it. The body begins directly after the scale
// attribute, still inside the start tag, so it must supply the texture attributes and the closing
// bracket itself.
struct BuildingCase {
  std::uint16_t shape;
  std::string body;  // after the GenericBuilding start line
};

// Has no state of its own; it exists so that one test body can run for every entry in the table of
// shapes below.
class GenericBuildingShapes : public ::testing::TestWithParam<BuildingCase> {};

// Builds a block of the full size for the shape, halving the byte size because the fields are 16
// bits wide. For the four rectangular roofs the first 18 fields are the same and the later ones
// depend on the roof: PEAKED uses 19 and 20, RIDGE adds 21 and 22, SLANT goes on to 25. The
// multi-sided building ends with a roof index of 256 and smoothing TRUE, which are not positions
// and so do not come from the block.
TEST_P(GenericBuildingShapes, WriteEveryFieldInItsPlace) {
  const BuildingCase& c = GetParam();
  VexorResult r = decode_objects(
      {generic_building(kSeattle, {.scale = 1.5f, .shape = c.shape, .block = counting_block(building_block_size(c.shape) / 2)})});
  EXPECT_EQ(r.exit_code, 0) << r.console;
  EXPECT_EQ(r.xml, document(object_start() + "\t\t<GenericBuilding scale=\"1.50\"" + c.body +
                            "\t\t</GenericBuilding>\n" + kObjectEnd));
}

// Block fields hold their position (1, 2, 3 ...), so each attribute shows
// which field it came from.
INSTANTIATE_TEST_SUITE_P(
    AllShapes, GenericBuildingShapes,
    ::testing::Values(
        BuildingCase{4, " bottomTexture=\"3\"\n\t\t\troofTexture=\"16\" topTexture=\"12\" windowTexture=\"7\" >\n"
                        "\t\t\t<RectangularBuilding\n\t\t\t\troofType=\"FLAT\"\n\t\t\t\tsizeX=\"1\"\n\t\t\t\tsizeZ=\"2\"\n"
                        "\t\t\t\tsizeBottomY=\"4\"\n\t\t\t\ttextureIndexBottomX=\"5\"\n\t\t\t\ttextureIndexBottomZ=\"6\"\n"
                        "\t\t\t\tsizeWindowY=\"8\"\n\t\t\t\ttextureIndexWindowX=\"9\"\n\t\t\t\ttextureIndexWindowY=\"10\"\n"
                        "\t\t\t\ttextureIndexWindowZ=\"11\"\n\t\t\t\tsizeTopY=\"13\"\n\t\t\t\ttextureIndexTopX=\"14\"\n"
                        "\t\t\t\ttextureIndexTopZ=\"15\"\n\t\t\t\ttextureIndexRoofX=\"17\"\n"
                        "\t\t\t\ttextureIndexRoofZ=\"18\" />\n"},
        BuildingCase{7, " bottomTexture=\"3\"\n\t\t\troofTexture=\"16\" topTexture=\"12\" windowTexture=\"7\" >\n"
                        "\t\t\t<RectangularBuilding\n\t\t\t\troofType=\"PEAKED\"\n\t\t\t\tsizeX=\"1\"\n\t\t\t\tsizeZ=\"2\"\n"
                        "\t\t\t\tsizeBottomY=\"4\"\n\t\t\t\ttextureIndexBottomX=\"5\"\n\t\t\t\ttextureIndexBottomZ=\"6\"\n"
                        "\t\t\t\tsizeWindowY=\"8\"\n\t\t\t\ttextureIndexWindowX=\"9\"\n\t\t\t\ttextureIndexWindowY=\"10\"\n"
                        "\t\t\t\ttextureIndexWindowZ=\"11\"\n\t\t\t\tsizeTopY=\"13\"\n\t\t\t\ttextureIndexTopX=\"14\"\n"
                        "\t\t\t\ttextureIndexTopZ=\"15\"\n\t\t\t\ttextureIndexRoofX=\"17\"\n"
                        "\t\t\t\ttextureIndexRoofZ=\"18\"\n\t\t\t\tsizeRoofY=\"19\"\n"
                        "\t\t\t\ttextureIndexRoofY=\"20\" />\n"},
        BuildingCase{6, " bottomTexture=\"3\"\n\t\t\troofTexture=\"16\" topTexture=\"12\" windowTexture=\"7\" >\n"
                        "\t\t\t<RectangularBuilding\n\t\t\t\troofType=\"RIDGE\"\n\t\t\t\tsizeX=\"1\"\n\t\t\t\tsizeZ=\"2\"\n"
                        "\t\t\t\tsizeBottomY=\"4\"\n\t\t\t\ttextureIndexBottomX=\"5\"\n\t\t\t\ttextureIndexBottomZ=\"6\"\n"
                        "\t\t\t\tsizeWindowY=\"8\"\n\t\t\t\ttextureIndexWindowX=\"9\"\n\t\t\t\ttextureIndexWindowY=\"10\"\n"
                        "\t\t\t\ttextureIndexWindowZ=\"11\"\n\t\t\t\tsizeTopY=\"13\"\n\t\t\t\ttextureIndexTopX=\"14\"\n"
                        "\t\t\t\ttextureIndexTopZ=\"15\"\n\t\t\t\ttextureIndexRoofX=\"17\"\n"
                        "\t\t\t\ttextureIndexRoofZ=\"18\"\n\t\t\t\tsizeRoofY=\"19\"\n\t\t\t\tgableTexture=\"21\"\n"
                        "\t\t\t\ttextureIndexGableY=\"20\"\n\t\t\t\ttextureIndexGableZ=\"22\" />\n"},
        BuildingCase{8, " bottomTexture=\"3\"\n\t\t\troofTexture=\"16\" topTexture=\"12\" windowTexture=\"7\" >\n"
                        "\t\t\t<RectangularBuilding\n\t\t\t\troofType=\"SLANT\"\n\t\t\t\tsizeX=\"1\"\n\t\t\t\tsizeZ=\"2\"\n"
                        "\t\t\t\tsizeBottomY=\"4\"\n\t\t\t\ttextureIndexBottomX=\"5\"\n\t\t\t\ttextureIndexBottomZ=\"6\"\n"
                        "\t\t\t\tsizeWindowY=\"8\"\n\t\t\t\ttextureIndexWindowX=\"9\"\n\t\t\t\ttextureIndexWindowY=\"10\"\n"
                        "\t\t\t\ttextureIndexWindowZ=\"11\"\n\t\t\t\tsizeTopY=\"13\"\n\t\t\t\ttextureIndexTopX=\"14\"\n"
                        "\t\t\t\ttextureIndexTopZ=\"15\"\n\t\t\t\ttextureIndexRoofX=\"17\"\n"
                        "\t\t\t\ttextureIndexRoofZ=\"18\"\n\t\t\t\tsizeRoofY=\"19\"\n\t\t\t\tgableTexture=\"21\"\n"
                        "\t\t\t\ttextureIndexGableY=\"20\"\n\t\t\t\ttextureIndexGableZ=\"22\"\n"
                        "\t\t\t\tfaceTexture=\"23\"\n\t\t\t\ttextureIndexFaceX=\"24\"\n\t\t\t\ttextureIndexFaceY=\"25\" />\n"},
        BuildingCase{9, " bottomTexture=\"5\"\n\t\t\troofTexture=\"18\" topTexture=\"14\" windowTexture=\"9\" >\n"
                        "\t\t\t<PyramidalBuilding\n\t\t\t\tsizeX=\"1\"\n\t\t\t\tsizeZ=\"2\"\n\t\t\t\tsizeTopX=\"3\"\n"
                        "\t\t\t\tsizeTopZ=\"4\"\n\t\t\t\tsizeBottomY=\"6\"\n\t\t\t\ttextureIndexBottomX=\"7\"\n"
                        "\t\t\t\ttextureIndexBottomZ=\"8\"\n\t\t\t\tsizeWindowY=\"10\"\n\t\t\t\ttextureIndexWindowX=\"11\"\n"
                        "\t\t\t\ttextureIndexWindowY=\"12\"\n\t\t\t\ttextureIndexWindowZ=\"13\"\n\t\t\t\tsizeTopY=\"15\"\n"
                        "\t\t\t\ttextureIndexTopX=\"16\"\n\t\t\t\ttextureIndexTopZ=\"17\"\n"
                        "\t\t\t\ttextureIndexRoofX=\"19\"\n\t\t\t\ttextureIndexRoofZ=\"20\" />\n"},
        BuildingCase{10, " bottomTexture=\"4\"\n\t\t\troofTexture=\"14\" topTexture=\"11\" windowTexture=\"7\" >\n"
                         "\t\t\t<!-- WARNING: \"textureIndexRoofY\" and \"smoothing\" are ignored\n"
                         "\t\t\t\t(do not compare in BGL files), although required by BglComp -->\n"
                         "\t\t\t<MultiSidedBuilding\n\t\t\t\tbuildingSides=\"1\"\n\t\t\t\tsizeX=\"2\"\n\t\t\t\tsizeZ=\"3\"\n"
                         "\t\t\t\tsizeBottomY=\"5\"\n\t\t\t\ttextureIndexBottomX=\"6\"\n\t\t\t\tsizeWindowY=\"8\"\n"
                         "\t\t\t\ttextureIndexWindowX=\"9\"\n\t\t\t\ttextureIndexWindowY=\"10\"\n\t\t\t\tsizeTopY=\"12\"\n"
                         "\t\t\t\ttextureIndexTopX=\"13\"\n\t\t\t\tsizeRoofY=\"15\"\n\t\t\t\ttextureIndexRoofX=\"16\"\n"
                         "\t\t\t\ttextureIndexRoofZ=\"17\"\n\t\t\t\ttextureIndexRoofY=\"256\"\n"
                         "\t\t\t\tsmoothing=\"TRUE\" />\n"},
        BuildingCase{5, " >\n\t\t\t<!-- unknown building shape 5 -->\n"}));

// With each field at 0xFFFF, a signed read would print -1 where 65535 is expected. The second
// subject is the warning comment of the multi-sided shape: it must appear even though "-t"
// silences the offset comments.
TEST(GenericBuilding, FieldsAreUnsignedAndTheWarningStaysUnderQuiet) {
  std::vector<std::uint16_t> block(18, 0xFFFF);
  VexorResult r = decode_objects({generic_building(kSeattle, {.scale = 2.0f, .shape = 10, .block = block})});
  // The fragment holds no line break, so it can be searched for as it stands; fragments that span
  // lines have to go through crlf() first.
  EXPECT_NE(r.xml.find("\t\t\t<!-- WARNING: \"textureIndexRoofY\""), std::string::npos);
  EXPECT_NE(r.xml.find("buildingSides=\"65535\""), std::string::npos);
  EXPECT_EQ(r.xml.find("=\"-1\""), std::string::npos);
}

// A building whose data is too short is dropped whole, but its SceneryObject frame is still opened
// and closed, and the walk goes on to the next record.
TEST(GenericBuilding, RecordShorterThanItsBlockWritesNoBuilding) {
  // The full record is 28 header bytes, 10 bytes of building data and a block of 26 * 2 = 52
  // bytes, 90 in all.
  Bytes rec = generic_building(kSeattle, {.shape = 8, .block = counting_block(26)});
  // The size field at byte 2 and the real length are cut together. The next record therefore
  // begins exactly where the shortened one says it ends, and only the building is damaged, not the
  // walk.
  rec.set_u16(2, 28 + 10 + 50);  // two bytes short of the SLANT block
  rec.data.resize(28 + 10 + 50);
  VexorResult r = decode_objects({rec, unknown_object(6, kSeattle, Bytes())});
  EXPECT_EQ(r.exit_code, 250);
  // File header, section entry, subsection entry and object header: 120, or 0x78, where the
  // building's own data begins. From there 10 + 50 = 60 bytes (0x3C) are present and 10 + 52 = 62
  // (0x3E) are needed.
  std::uint32_t data = 56 + 20 + 16 + 28;
  EXPECT_EQ(r.console, console_head() + "Damaged input at offset 0x" + hex8(data) +
                           ": GenericBuilding data of 0x3C bytes is shorter than the 0x3E bytes it needs\n" +
                           damaged_end());
  EXPECT_EQ(r.xml, document(object_start() + kObjectEnd + object_start() +
                            "\n\t\t<!-- dumping unknown object (ID: 0x6), length: 0\n\t\t-->\n\n" + kObjectEnd));
}

// ---------------------------------------------------------------------------
// Library objects

const ObjectId kHangar{0x12345678, 0x9ABCDEF0, 0x0F1E2D3C, 0x4B5A6978};

// The comment with the catalogue name is content, not tracing, so "-t" leaves it in.
TEST(LibraryObject, CatalogueNameAsCommentAlsoUnderQuiet) {
  // The name is built to need three changes. Capitals become lower case, the double hyphen is
  // split because XML forbids "--" inside a comment, and the byte 0xE9 becomes the character
  // reference &#xE9;.
  std::string catalogue = object_name(kHangar) + ",Big--Hangar\xE9\n";
  VexorResult r = decode_objects({library_object(kSeattle, {.id = kHangar, .scale = 0.25f})}, {"-t"}, catalogue);
  EXPECT_EQ(r.console, console_head_with_catalogue() + done());
  EXPECT_EQ(r.xml, document(object_start() + "\n\t\t<!-- Object big- -hangar&#xE9; -->\n"
                            "\t\t<LibraryObject name=\"123456789abcdef00f1e2d3c4b5a6978\" scale=\"0.25\" />\n" +
                            kObjectEnd));
}

// The catalogue is there but lists another identifier, so this covers a failed lookup rather than
// a run without a catalogue. The identifier is written as four words of eight hex digits, leading
// zeros kept.
TEST(LibraryObject, WithoutCatalogueEntryNoComment) {
  VexorResult r = decode_objects({library_object(kSeattle, {.id = {0, 0, 0, 1}})}, {"-t"},
                                 object_name(kHangar) + ",hangar\n");
  EXPECT_EQ(r.xml, document(object_start() +
                            "\t\t<LibraryObject name=\"00000000000000000000000000000001\" scale=\"1.00\" />\n" +
                            kObjectEnd));
}

// The attachment lies after the library object's 48 bytes and is not counted in its size, so a
// walk that only added the size would land inside the attachment. The second library object proves
// that the walk steps over it.
TEST(LibraryObject, AttachedObjectIsASiblingAndTheWalkStepsOverIt) {
  // The angles use the same 65536 steps as the object header: 0x2000 is 45, 0x4000 is 90 and
  // 0xC000 is 270 degrees. In the name, the less-than sign, ampersand and quote become numeric
  // references, while the greater-than sign stays as it is.
  AttachmentFields beacon{.pitch = 0x2000, .bank = 0x4000, .heading = 0xC000, .beacon = 0xFA,
                        .attach_point = "attach<&\">"};
  VexorResult r = decode_objects({library_object(kSeattle, {.id = kHangar, .attachment = beacon}),
                                  library_object(kSeattle, {.id = {0, 0, 0, 2}})});
  EXPECT_EQ(r.exit_code, 0) << r.console;
  EXPECT_EQ(r.xml, document(object_start() +
                            "\t\t<LibraryObject name=\"123456789abcdef00f1e2d3c4b5a6978\" scale=\"1.00\" />\n"
                            "\t\t\t<AttachedObject attachpointName=\"attach&#x3C;&#x26;&#x22;>\"\n"
                            "\t\t\t\tpitch=\"45.00\" bank=\"90.00\" heading=\"270.00\">\n"
                            "\t\t\t\t<Beacon type=\"MILITARY\" baseType=\"HELIPORT\" />\n"
                            "\t\t\t</AttachedObject>\n" +
                            kObjectEnd + object_start() +
                            "\t\t<LibraryObject name=\"00000000000000000000000000000002\" scale=\"1.00\" />\n" +
                            kObjectEnd));
}

// A beacon code and the two attributes expected for it, as one piece of text.
struct BeaconCase {
  std::uint8_t code;
  const char* words;
};

// Codes 0xF5 to 0xFA run through the three base types, first civilian, then military. The last two
// rows cover codes outside that range, 0xFB being the first one above it: both fall back to a
// civilian airport rather than to a number.
TEST(LibraryObject, BeaconCodes) {
  const BeaconCase cases[] = {
      {0xF5, "type=\"CIVILIAN\" baseType=\"AIRPORT\""},  {0xF6, "type=\"CIVILIAN\" baseType=\"SEA_BASE\""},
      {0xF7, "type=\"CIVILIAN\" baseType=\"HELIPORT\""}, {0xF8, "type=\"MILITARY\" baseType=\"AIRPORT\""},
      {0xF9, "type=\"MILITARY\" baseType=\"SEA_BASE\""}, {0xFA, "type=\"MILITARY\" baseType=\"HELIPORT\""},
      {0x00, "type=\"CIVILIAN\" baseType=\"AIRPORT\""},  {0xFB, "type=\"CIVILIAN\" baseType=\"AIRPORT\""},
  };
  for (const BeaconCase& c : cases) {
    VexorResult r = decode_objects({library_object(kSeattle, {.attachment = AttachmentFields{.beacon = c.code}})});
    // The code is converted to int for the failure message because a uint8_t would be streamed as
    // a character.
    EXPECT_NE(r.xml.find(std::string("<Beacon ") + c.words + " />"), std::string::npos) << int(c.code);
  }
}

// An attachment is recognised by the 16-bit value 0x1000 directly behind the object. With another
// value there, the object itself is still written whole, and the trouble begins only with the
// bytes after it.
TEST(LibraryObject, MarkerOtherThan0x1000MeansNoAttachment) {
  Bytes rec = library_object(kSeattle, {.attachment = AttachmentFields{}});
  // Byte 48 is the first one past the object: 28 of header, 16 of identifier and 4 of scale.
  rec.set_u16(48, 0x1001);
  // What followed as an attachment is now read as the next record: a
  // header whose size field (0x0000) ends the walk.
  VexorResult r = decode_objects({rec});
  EXPECT_EQ(r.exit_code, 250);
  EXPECT_EQ(r.xml, document(object_start() +
                            "\t\t<LibraryObject name=\"00000000000000000000000000000000\" scale=\"1.00\" />\n" +
                            kObjectEnd));
}

TEST(LibraryObject, PlainObjectAtTheEndOfTheFileIsWhole) {
  // Its marker would lie past the end of the file: not read, no damage.
  VexorResult r = decode_objects({library_object(kSeattle, {})});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, console_head() + done());
}

// Objects outside the circle are left out of the output, but their attachments must still be
// stepped over. If that were done only for written objects, the walk would lose its place after
// Sydney and object 3 would be missing.
TEST(LibraryObject, AttachmentsInsideAndOutsideTheCircle) {
  // Inside: Seattle.  Outside: Sydney, with an attachment, stepped over
  // whole, then an object inside again.
  ObjectPlacement sydney{.lat = -33.9, .lon = 151.2};
  AttachmentFields beacon{.attach_point = "far"};
  // The switches put the centre at N47:30 W122:15, which is exactly kSeattle (47.5, -122.25), with
  // a radius of 50. The identifiers 1, 2 and 3 show which objects got through.
  VexorResult r = decode_objects({library_object(kSeattle, {.id = {1, 0, 0, 0}, .attachment = AttachmentFields{.attach_point = "near"}}),
                                  library_object(sydney, {.id = {2, 0, 0, 0}, .attachment = beacon}),
                                  library_object(kSeattle, {.id = {3, 0, 0, 0}})},
                                 {"-t", "-n", "N47:30", "-e", "W122:15", "-r", "50"});
  EXPECT_EQ(r.exit_code, 0) << r.console;
  EXPECT_EQ(r.xml, document(object_start() +
                            "\t\t<LibraryObject name=\"00000001000000000000000000000000\" scale=\"1.00\" />\n"
                            "\t\t\t<AttachedObject attachpointName=\"near\"\n"
                            "\t\t\t\tpitch=\"0.00\" bank=\"0.00\" heading=\"0.00\">\n"
                            "\t\t\t\t<Beacon type=\"CIVILIAN\" baseType=\"AIRPORT\" />\n"
                            "\t\t\t</AttachedObject>\n" +
                            kObjectEnd + object_start() +
                            "\t\t<LibraryObject name=\"00000003000000000000000000000000\" scale=\"1.00\" />\n" +
                            kObjectEnd));
}

// The attachment claims 200 bytes, more than the subsection holds, so there is no telling where
// the next record starts and the walk has to stop.
TEST(LibraryObject, AttachmentPastTheSubsectionEndsTheWalk) {
  Bytes rec = library_object(kSeattle, {.attachment = AttachmentFields{.attach_point = "x", .length = 200}});
  // The length is checked whether or not the object is wanted. Outside the circle nothing is
  // written, yet the damage is reported with the same message and exit code; inside, the library
  // object is already out and its frame is closed.
  for (bool outside : {false, true}) {
    std::vector<std::string> args = {"-t"};
    if (outside) args = {"-t", "-n", "S10", "-e", "E10", "-r", "5"};
    VexorResult r = decode_objects({rec}, args);
    EXPECT_EQ(r.exit_code, 250);
    // The offset is that of the library object's record (92), not of the attachment behind it.
    EXPECT_EQ(r.console, console_head() + "Damaged input at offset 0x0000005C: the attached object of a library "
                                          "object goes past the end of the subsection\n" +
                             damaged_end());
    EXPECT_EQ(r.xml, outside ? document("")
                             : document(object_start() +
                                        "\t\t<LibraryObject name=\"00000000000000000000000000000000\" scale=\"1.00\" />\n" +
                                        kObjectEnd));
  }
}

// A string that reaches the end of its data without a zero is kept up to that point and reported,
// instead of being read on into whatever follows.
TEST(LibraryObject, AttachPointNameWithoutItsZeroIsCut) {
  Bytes rec = library_object(kSeattle, {.attachment = AttachmentFields{.attach_point = "beacon"}});
  rec.data.back() = 'X';  // the terminating zero overwritten: the name runs to the attachment's end
  VexorResult r = decode_objects({rec});
  EXPECT_EQ(r.exit_code, 250);
  // 0xAC is 172: the record at 92, its 48 bytes, then 32 bytes into the attachment, where the name
  // starts. The seven bytes are the six letters of the name and the X that took the place of the
  // zero.
  EXPECT_EQ(r.console, console_head() + "Damaged input at offset 0x000000AC: attach point name runs past the end of "
                                        "its data; cut after 7 bytes\n" + damaged_end());
  EXPECT_NE(r.xml.find(crlf("<AttachedObject attachpointName=\"beaconX\"\n")), std::string::npos);
  // The damage must not leave elements open: both the attachment and the object around it are
  // still closed.
  EXPECT_NE(r.xml.find(crlf("\t\t\t</AttachedObject>\n\t</SceneryObject>\n")), std::string::npos);
}

// ---------------------------------------------------------------------------
// Windsocks, effects, triggers

TEST(Windsock, ColoursInRedBlueGreenOrder) {
  // The second windsock has lighted set to 2, a value that is neither true nor false and is
  // therefore written as the number.
  VexorResult r = decode_objects({windsock(kSeattle, {.pole_height = 4.5f, .sock_length = 2.25f, .pole_red = 0x30,
                                                      .pole_green = 0x20, .pole_blue = 0x10, .sock_red = 255,
                                                      .sock_green = 1, .sock_blue = 2, .lighted = 1}),
                                  windsock(kSeattle, {.lighted = 2})});
  EXPECT_EQ(r.xml, document(object_start() +
                            "\t\t<Windsock poleHeight=\"4.50\" sockLength=\"2.25\" lighted=\"TRUE\">\n"
                            "\t\t\t<PoleColor red=\"48\" blue=\"16\" green=\"32\" />\n"
                            "\t\t\t<SockColor red=\"255\" blue=\"2\" green=\"1\" />\n"
                            "\t\t</Windsock>\n" +
                            kObjectEnd + object_start() +
                            "\t\t<Windsock poleHeight=\"0.00\" sockLength=\"0.00\" lighted=\"2\">\n"
                            "\t\t\t<PoleColor red=\"0\" blue=\"0\" green=\"0\" />\n"
                            "\t\t\t<SockColor red=\"0\" blue=\"0\" green=\"0\" />\n"
                            "\t\t</Windsock>\n" + kObjectEnd));
}

// The name takes a fixed 80 bytes, and what follows it in the record is the parameter text. A
// single byte there counts as no parameters; from two bytes on the attribute is written, even if
// the text is empty.
TEST(Effect, ParametersOnlyWhenMoreThanOneByteFollowsTheName) {
  Bytes eighty = effect(kSeattle, {.name = "fx_beacon"});
  Bytes eighty_one = effect(kSeattle, {.name = "fx_beacon", .params = ""});
  Bytes eighty_two = effect(kSeattle, {.name = "fx_beacon", .params = "", });
  // The added byte makes two bytes after the name, both zero. The size field at byte 2 has to
  // follow, since it tells the reader how long the record is.
  eighty_two.u8(0);
  eighty_two.set_u16(2, static_cast<std::uint32_t>(eighty_two.size()));
  // A name of 80 characters fills its field and leaves no room for a zero. That is valid input
  // here: the exit code stays 0 and the parameters are read from the byte after it.
  Bytes full = effect(kSeattle, {.name = std::string(80, 'n'), .params = "a=\"1\" & b<2>"});
  VexorResult r = decode_objects({eighty, eighty_one, eighty_two, full});
  EXPECT_EQ(r.exit_code, 0) << r.console;
  std::string plain = "\t\t<Effect\n\t\t\teffectName=\"fx_beacon\" />\n";
  EXPECT_EQ(r.xml, document(object_start() + plain + kObjectEnd + object_start() + plain + kObjectEnd +
                            object_start() + "\t\t<Effect\n\t\t\teffectName=\"fx_beacon\"\n\t\t\teffectParams=\"\" />\n" +
                            kObjectEnd + object_start() + "\t\t<Effect\n\t\t\teffectName=\"" + std::string(80, 'n') +
                            "\"\n\t\t\teffectParams=\"a=&#x22;1&#x22; &#x26; b&#x3C;2>\" />\n" + kObjectEnd));
}

// Two kinds of cut: parameters without a zero, and a record that ends inside the name field. In
// both, the text that is present is kept, and the second record shows that the first one did not
// stop the walk.
TEST(Effect, StringsRunningPastTheRecordAreCut) {
  Bytes rec = effect(kSeattle, {.name = "fx", .params = "abc"});
  rec.data.back() = 'd';  // no zero before the record's end
  Bytes short_name = scenery_object(4, kSeattle, Bytes().text("fx_short"));
  VexorResult r = decode_objects({rec, short_name});
  EXPECT_EQ(r.exit_code, 250);
  // The first record's parameters start at 92 + 28 + 80 = 200 (0xC8). That record is 28 + 80 + 4 =
  // 112 bytes long, so the next starts at 204 and its name at 232 (0xE8).
  EXPECT_EQ(r.console, console_head() +
                           "Damaged input at offset 0x000000C8: effect parameters runs past the end of its data; cut after 4 bytes\n"
                           "Damaged input at offset 0x000000E8: effect name runs past the end of its data; cut after 8 bytes\n" +
                           damaged_end());
  EXPECT_EQ(r.xml, document(object_start() + "\t\t<Effect\n\t\t\teffectName=\"fx\"\n\t\t\teffectParams=\"abcd\" />\n" +
                            kObjectEnd + object_start() + "\t\t<Effect\n\t\t\teffectName=\"fx_short\" />\n" + kObjectEnd));
}

// The fuel word carries both type and availability. The high bit alone gives JET and NO, and
// 0x40000003 gives 73 and YES. 0x4000000F is a case of its own: it is written as the default, JET
// and NO, although it shares its top bits with the word that gives YES.
TEST(Trigger, RefuelWithAndWithoutAFuelWord) {
  VexorResult r = decode_objects({refuel_trigger(kSeattle, {.height = 10.0f, .fuel = 0x80000000}),
                                  refuel_trigger(kSeattle, {.height = 2.5f, .fuel = 0x40000003}),
                                  refuel_trigger(kSeattle, {.fuel = 0x4000000F})});
  EXPECT_EQ(r.xml, document(object_start() + "\t\t<Trigger type=\"REFUEL_REPAIR\" triggerHeight=\"10.00\" >\n"
                            "\t\t\t<Fuel type=\"JET\" availability=\"NO\" /> <!-- val: 80000000 -->\n"
                            "\t\t</Trigger>\n" + kObjectEnd + object_start() +
                            "\t\t<Trigger type=\"REFUEL_REPAIR\" triggerHeight=\"2.50\" >\n"
                            "\t\t\t<Fuel type=\"73\" availability=\"YES\" /> <!-- val: 40000003 -->\n"
                            "\t\t</Trigger>\n" + kObjectEnd + object_start() +
                            "\t\t<Trigger type=\"REFUEL_REPAIR\" triggerHeight=\"0.00\" >\n"
                            "\t\t\t<Fuel type=\"JET\" availability=\"NO\" /> <!-- default val -->\n"
                            "\t\t</Trigger>\n" + kObjectEnd));
}

// Covers the three ways a weather trigger can vary without being damaged: its vertices, its kind
// and its weather code.
TEST(Trigger, WeatherVerticesAndKinds) {
  // Kind 3 is still written as WEATHER, weather codes 0 and 9 have no word and stay numbers, and a
  // count of -3 means an empty vertex list. The negative count is not treated as damage, so the
  // exit code is 0.
  VexorResult r = decode_objects(
      {weather_trigger(kSeattle, {.height = 100.0f, .weather = 4, .heading = 90.0f, .scalar = 1.5f,
                                  .vertices = {{-10.0f, 20.0f}, {30.5f, -40.25f}}}),
       weather_trigger(kSeattle, {.trigger_kind = 3, .weather = 0}),
       weather_trigger(kSeattle, {.weather = 9, .count = -3})});
  EXPECT_EQ(r.exit_code, 0) << r.console;
  std::string empty_end = "\t\t</Trigger>\n" + std::string(kObjectEnd);
  EXPECT_EQ(r.xml, document(object_start() + "\t\t<Trigger type=\"WEATHER\" triggerHeight=\"100.00\" >\n"
                            "\t\t\t<Vertex biasX = \"-10.00\" biasZ=\"20.00\" />\n"
                            "\t\t\t<Vertex biasX = \"30.50\" biasZ=\"-40.25\" />\n"
                            "\t\t\t<TriggerWeatherData type=\"THERMAL\"\n\t\t\t\theading=\"90.00\" scalar=\"1.50\" />\n" +
                            empty_end + object_start() + "\t\t<Trigger type=\"WEATHER\" triggerHeight=\"0.00\" >\n"
                            "\t\t\t<TriggerWeatherData type=\"0\"\n\t\t\t\theading=\"0.00\" scalar=\"0.00\" />\n" +
                            empty_end + object_start() + "\t\t<Trigger type=\"WEATHER\" triggerHeight=\"0.00\" >\n"
                            "\t\t\t<TriggerWeatherData type=\"9\"\n\t\t\t\theading=\"0.00\" scalar=\"0.00\" />\n" +
                            empty_end));
}

// The count claims a million vertices while the record holds two. The reader has to limit itself
// to the room left in the record, report the difference, and still write the weather data.
TEST(Trigger, VertexListPastTheRecordKeepsTheVerticesInside) {
  Bytes rec = weather_trigger(kSeattle, {.weather = 2, .vertices = {{1, 2}, {3, 4}}, .count = 1000000});
  // The windsock behind the trigger checks that the next record is found from the record's size,
  // not from the vertex count.
  VexorResult r = decode_objects({rec, windsock(kSeattle, {})});
  EXPECT_EQ(r.exit_code, 250);
  // 0x8C is 140, which is 48 bytes into the record that starts at 92.
  EXPECT_EQ(r.console, console_head() + "Damaged input at offset 0x0000008C: a vertex list of 1000000 vertices goes "
                                        "past the end of its trigger (room for 2)\n" + damaged_end());
  EXPECT_NE(r.xml.find(crlf("\t\t\t<Vertex biasX = \"3.00\" biasZ=\"4.00\" />\n"
                            "\t\t\t<TriggerWeatherData type=\"NONDIRECTIONAL_TURBULENCE\"")),
            std::string::npos);
  EXPECT_NE(r.xml.find("<Windsock"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Damaged records

TEST(SceneryDamage, SizesOfZeroOrBelowTheHeaderEndTheWalk) {
  for (std::uint16_t size : {0, 1, 27}) {
    Bytes bad = scenery_object(6, kSeattle, Bytes(), size);
    // The first windsock must be written and the last must not, which shows that the walk stops at
    // the bad record rather than before it or after it. A windsock is 46 bytes long, so the bad
    // record is at 92 + 46 = 138, the 0x8A in the message.
    VexorResult r = decode_objects({windsock(kSeattle, {}), bad, windsock(kSeattle, {})});
    EXPECT_EQ(r.exit_code, 250);
    char line[200];
    std::snprintf(line, sizeof line,
                  "Damaged input at offset 0x0000008A: scenery object of size 0x%X is smaller than its 0x1C bytes\n",
                  size);
    EXPECT_EQ(r.console, console_head() + line + damaged_end());
    EXPECT_EQ(r.xml, document(object_start() +
                              "\t\t<Windsock poleHeight=\"0.00\" sockLength=\"0.00\" lighted=\"FALSE\">\n"
                              "\t\t\t<PoleColor red=\"0\" blue=\"0\" green=\"0\" />\n"
                              "\t\t\t<SockColor red=\"0\" blue=\"0\" green=\"0\" />\n"
                              "\t\t</Windsock>\n" + kObjectEnd));
  }
}

// Here the record's own size is right and the file is too short. An object that is not wholly
// there gets no frame at all, so the document stays empty.
TEST(SceneryDamage, RecordPastTheEndOfTheFile) {
  BglBuilder bgl(1);
  bgl.add_section(kSceneryObjectSection, {Subsection({windsock(kSeattle, {})})});
  std::vector<std::uint8_t> file = bgl.build();
  file.resize(file.size() - 4);  // the subsection's length now reaches past the file
  VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = file});
  EXPECT_EQ(r.exit_code, 250);
  EXPECT_EQ(r.xml, document(""));
  EXPECT_NE(r.console.find("scenery object of size 0x2E goes past the end of"), std::string::npos) << r.console;
}

// Cuts a file with one object of several kinds at many places and checks what must hold at each:
// damage is reported, frames are paired and the document is finished. The exact text is left to
// the other tests.
TEST(SceneryDamage, EveryCutOfAGoodFileStaysWellFormed) {
  BglBuilder bgl(1);
  bgl.add_section(kSceneryObjectSection,
                  {Subsection({generic_building(kSeattle, {.shape = 6}),
                               library_object(kSeattle, {.attachment = AttachmentFields{}}),
                               effect(kSeattle, {.name = "fx", .params = "p"}),
                               weather_trigger(kSeattle, {.vertices = {{1, 2}}}), windsock(kSeattle, {})})});
  std::vector<std::uint8_t> whole = bgl.build();
  // 92 is the first cut that leaves the header and tables whole, so the damage lies in the
  // records. The whole file is not among the cuts, because it would give exit code 0.
  for (std::size_t cut = 92; cut < whole.size(); cut += 3) {
    std::vector<std::uint8_t> file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = file});
    EXPECT_EQ(r.exit_code, 250) << cut;
    std::size_t opened = 0, closed = 0;
    // The search restarts one character past each match, or it would find the same one again. The
    // closing tags are not counted here, as their slash comes between the bracket and the name.
    for (std::size_t at = 0; (at = r.xml.find("<SceneryObject", at)) != std::string::npos; ++at) ++opened;
    for (std::size_t at = 0; (at = r.xml.find("</SceneryObject>", at)) != std::string::npos; ++at) ++closed;
    EXPECT_EQ(opened, closed) << cut;
    EXPECT_TRUE(r.xml.ends_with("</FSData>\r\n")) << cut;
  }
}

// ---------------------------------------------------------------------------
// Models

const ObjectId kTower{0x1f2e3d4c, 0x5b6a7988, 0x0796a5b4, 0xc3d2e1f0};

// Gives each model different contents through its seed, so that mixed-up files are noticed. Each
// byte is 7 more than the last, modulo 256; as 7 and 256 share no factor, the pattern repeats only
// after 256 bytes. With seed 1 it begins 1, 8, 15.
std::vector<std::uint8_t> model_bytes(std::size_t n, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(seed + i * 7));
  return bytes;
}

// The folder helper returns file contents as a string, so the expected bytes are brought into the
// same form. Zero bytes are kept, as the length comes from the vector.
std::string text_of(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The name is the model's identifier, while the source may be the catalogue name or, failing that,
// the identifier again.
std::string model_element(const std::string& name, const std::string& source) {
  return "\t<ModelData\n\t\tname=\"" + name + "\"\n\t\tsourceFile=\"" + source + ".mdl\"\n\t\tfileOffset=\"0\" />\n";
}

// The catalogue name, in lower case, is used for the file, the console line and sourceFile, but
// the name attribute keeps the identifier. Models without an entry use the identifier throughout
// and get no comment.
TEST(ModelData, CatalogueNamesTheFileAndEveryModelIsWrittenWhole) {
  // The sizes are 300, 17 and 0 bytes. The empty model checks that a file is created even when
  // there is nothing to put in it.
  std::vector<ModelFields> models = {{kHangar, model_bytes(300, 1)}, {kTower, model_bytes(17, 9)}, {{0, 0, 0, 7}, {}}};
  BglBuilder bgl(1);
  add_model_data_section(bgl, models);
  // The test holds the folder itself and passes it to the run, so the model files can still be
  // read afterwards.
  TempFolder dir;
  VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = bgl.build(),
                             .catalogue = object_name(kHangar) + ",Hangar_Large\n"},
                            dir);
  std::string tower = object_name(kTower), empty = "00000000000000000000000000000007";
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, console_head_with_catalogue() + "Writing model hangar_large.mdl...\nWriting model " + tower +
                           ".mdl...\nWriting model " + empty + ".mdl...\n" + done());
  EXPECT_EQ(r.xml, document("\n\t<!-- Object \"hangar_large\" -->\n" +
                            model_element(object_name(kHangar), "hangar_large") + model_element(tower, tower) +
                            model_element(empty, empty)));
  EXPECT_EQ(dir.read("hangar_large.mdl"), text_of(models[0].bytes));
  EXPECT_EQ(dir.read(tower + ".mdl"), text_of(models[1].bytes));
  EXPECT_TRUE(dir.exists(empty + ".mdl"));
  EXPECT_EQ(dir.read(empty + ".mdl"), "");
}

// A catalogue name becomes part of a path, so a name that will not do as a plain file name is
// replaced by the model's identifier. The model is still written whole, and the run ends without
// an error.
TEST(ModelData, CatalogueNamesThatLeaveTheOutputFolderAreNotUsed) {
  // The list mixes several reasons for refusal: path separators, two dots in a row, a colon (drive
  // or stream on Windows), Windows device names, which are reserved even with an extension, and
  // characters that Windows file names cannot hold.
  const char* unsafe[] = {"../escape", "sub/model", "sub\\model", "c:model", "model:stream", "x..y",
                          "con",       "nul.old",   "lpt1 .txt", "a|b",     "a?b",          "a\"b"};
  for (const char* name : unsafe) {
    BglBuilder bgl(1);
    add_model_data_section(bgl, {{kHangar, model_bytes(5, 3)}});
    TempFolder dir;
    VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = bgl.build(),
                               .catalogue = object_name(kHangar) + "," + name + "\n"},
                              dir);
    std::string id = object_name(kHangar);
    EXPECT_EQ(r.console, console_head_with_catalogue() + "Writing model " + id + ".mdl...\n" + done()) << name;
    EXPECT_NE(r.xml.find(crlf(model_element(id, id))), std::string::npos) << name;
    EXPECT_EQ(dir.read(id + ".mdl"), text_of(model_bytes(5, 3))) << name;
  }
}

// Only the file name falls back here. The comment in the document still shows the long name, so
// the name in the catalogue and the name of the file are handled apart.
TEST(ModelData, NameThatMakesThePathTooLongFallsBackToTheIdentifier) {
  BglBuilder bgl(1);
  add_model_data_section(bgl, {{kHangar, model_bytes(3, 1)}});
  TempFolder dir;
  std::string id = object_name(kHangar);
  std::string long_name(1020, 'h');  // 1020 + ".mdl" is past 1023 characters
  VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = bgl.build(), .catalogue = id + "," + long_name + "\n"},
                            dir);
  EXPECT_EQ(r.console, console_head_with_catalogue() + "Writing model " + id + ".mdl...\n" + done());
  EXPECT_EQ(r.xml, document("\n\t<!-- Object \"" + long_name + "\" -->\n" + model_element(id, id)));
  EXPECT_EQ(dir.read(id + ".mdl"), text_of(model_bytes(3, 1)));
}

// Model files follow the folder of the XML output, not the working directory. The last check makes
// sure that no copy was left beside the input.
TEST(ModelData, FilesGoBesideTheOutput) {
  BglBuilder bgl(1);
  add_model_data_section(bgl, {{kTower, model_bytes(4, 0)}});
  TempFolder dir;
  std::filesystem::create_directory(dir.file("out"));
  VexorResult r = run_vexor({.args = {"in.bgl", "out/doc.xml"}, .input = bgl.build(), .output_name = "out/doc.xml"},
                            dir);
  EXPECT_EQ(r.exit_code, 0) << r.console;
  EXPECT_EQ(dir.read("out/" + object_name(kTower) + ".mdl"), text_of(model_bytes(4, 0)));
  EXPECT_FALSE(dir.exists(object_name(kTower) + ".mdl"));
}

// A model file that cannot be opened is an output problem, not damaged input: the console gets the
// system's error, the exit code stays 0, and the document still lists the model.
TEST(ModelData, FailedWriteIsReportedAndTheRunGoesOn) {
  BglBuilder bgl(1);
  add_model_data_section(bgl, {{kTower, model_bytes(4, 0)}, {kHangar, model_bytes(6, 0)}});
  TempFolder dir;
  std::string tower = object_name(kTower);
  // A directory with the model's file name makes opening it for writing fail, and needs no change
  // of permissions.
  std::filesystem::create_directory(dir.file(tower + ".mdl"));
  VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = bgl.build()}, dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, console_head() + "Writing model " + tower + ".mdl...\n" +
                           system_error_lines("Can't open " + tower + ".mdl", system_error_code(SystemError::kIsADirectory)) +
                           "Writing model " + object_name(kHangar) + ".mdl...\n" + done());
  EXPECT_EQ(r.xml, document(model_element(tower, tower) + model_element(object_name(kHangar), object_name(kHangar))));
  EXPECT_EQ(dir.read(object_name(kHangar) + ".mdl"), text_of(model_bytes(6, 0)));
}

// The range is checked before the file is opened, so not even an empty .mdl is left behind. The
// element is still written, and the next model is not affected.
TEST(ModelData, ByteRangeOutsideTheFileWritesNoFile) {
  BglBuilder bgl(1);
  BuiltModels built = add_model_data_section(bgl, {{kTower, model_bytes(8, 0)}, {kHangar, model_bytes(2, 0)}});
  std::vector<std::uint8_t> file = bgl.build();
  // Byte 20 is the start of the last four bytes of the 24-byte entry. The length was 8, so
  // changing the low byte alone makes it 255.
  file[built.entry_offsets[0] + 20] = 0xFF;  // length 0xFF: past the end of the file
  TempFolder dir;
  VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = file}, dir);
  std::string tower = object_name(kTower), hangar = object_name(kHangar);
  EXPECT_EQ(r.exit_code, 250);
  // The offset points at the model's bytes, which start after the two 24-byte entries, 48 bytes
  // into the subsection.
  EXPECT_EQ(r.console, console_head() + "Damaged input at offset 0x" + hex8(built.subsection_offset + 48) +
                           ": the model " + tower + " of 0xFF bytes goes past the end of the file; " + tower +
                           ".mdl is not written\nWriting model " + hangar + ".mdl...\n" + damaged_end());
  EXPECT_EQ(r.xml, document(model_element(tower, tower) + model_element(hangar, hangar)));
  EXPECT_FALSE(dir.exists(tower + ".mdl"));
  EXPECT_EQ(dir.read(hangar + ".mdl"), text_of(model_bytes(2, 0)));
}

// The number of entries comes from the table, unlike in the object section, so a wrong count has
// to be caught by the end of the file. The model is empty, so nothing follows its entry that could
// be taken for a second one.
TEST(ModelData, EntriesPastTheEndOfTheFileEndTheList) {
  BglBuilder bgl(1);
  BuiltModels built = add_model_data_section(bgl, {{kTower, {}}});
  std::vector<std::uint8_t> file = bgl.build();
  // The 16-byte table entry lies directly before the subsection, with its count at byte 4.
  file[built.subsection_offset - 16 + 4] = 0xFF;  // 255 entries declared, one present
  // This is the highest byte of the same little-endian count, which makes it 0x7F0000FF in total.
  // The list must therefore end at the missing entry, without relying on the count for anything.
  file[built.subsection_offset - 16 + 7] = 0x7F;
  VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = file});
  EXPECT_EQ(r.exit_code, 250);
  EXPECT_EQ(r.xml, document(model_element(object_name(kTower), object_name(kTower))));
  EXPECT_NE(r.console.find("model data entry of size 0x18 goes past the end of the file"), std::string::npos)
      << r.console;
}

// ---------------------------------------------------------------------------
// Exclusion rectangles

TEST(Exclusion, AllObjectsStandsAlone) {
  BglBuilder bgl(1);
  bgl.add_section(kExclusionSection,
                  {Subsection({exclusion_record({.flags = 0x0F08, .lat_min = 45, .lat_max = 45.5, .lon_min = -15,
                                                 .lon_max = 15}),
                               exclusion_record({.flags = 0x0010})})});
  VexorResult r = run_vexor({.args = {"-t", "-d", "in.bgl"}, .input = bgl.build()});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.xml, document("\t<ExclusionRectangle\n\t\tlatitudeMinimum = \"45 0.00000\"\n"
                            "\t\tlatitudeMaximum = \"45 30.00000\"\n\t\tlongitudeMinimum = \"-15 0.00000\"\n"
                            "\t\tlongitudeMaximum = \"15 0.00000\"\n\t\texcludeAllObjects = \"TRUE\" />\n"));
}

// Checks one bit at a time, then all seven together and none. In each of these cases
// excludeAllObjects is FALSE and the seven separate attributes are all written, including those
// that are FALSE.
TEST(Exclusion, EachKindByItsBit) {
  struct Case {
    std::uint16_t flags;
    const char* words;  // beacon, effect, building, library, sign, trigger, windsock
  };
  // The beacon row has two bits set, 0x0010 and 0x0008. Bit 0x0008 thus does not mean all objects
  // when 0x0010 is set beside it, whereas 0x0F08 in the test above, without 0x0010, does.
  const Case cases[] = {{0x0018, "TFFFFFF"}, {0x0020, "FTFFFFF"}, {0x0040, "FFTFFFF"}, {0x0080, "FFFTFFF"},
                        {0x0100, "FFFFTFF"}, {0x0200, "FFFFFTF"}, {0x0400, "FFFFFFT"}, {0x07F0, "TTTTTTT"},
                        {0x0000, "FFFFFFF"}};
  // Same order as the letters in words, as the loop below uses one index for both. A new kind
  // needs an entry here, a letter in each row and a higher loop limit.
  const char* attributes[] = {"Beacon", "Effect", "GenericBuilding", "Library", "TaxiwaySign", "Trigger", "WindSock"};
  for (const Case& c : cases) {
    BglBuilder bgl(1);
    bgl.add_section(kExclusionSection, {Subsection({exclusion_record({.flags = c.flags, .lat_min = -10, .lat_max = 10,
                                                                      .lon_min = 20, .lon_max = 30})})});
    VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = bgl.build()});
    std::string body = "\t<ExclusionRectangle\n\t\tlatitudeMinimum = \"-10.000000\"\n\t\tlatitudeMaximum = \"10.000000\"\n"
                       "\t\tlongitudeMinimum = \"20.000000\"\n\t\tlongitudeMaximum = \"30.000000\"\n"
                       "\t\texcludeAllObjects = \"FALSE\"";
    for (int i = 0; i < 7; ++i)
      body += std::string("\n\t\texclude") + attributes[i] + "Objects = \"" + (c.words[i] == 'T' ? "TRUE" : "FALSE") + "\"";
    EXPECT_EQ(r.xml, document(body + " />\n")) << c.flags;
  }
}

// The twelve bytes hold the flags but not the whole rectangle. Nothing is written for it, not even
// an element with the fields that are there.
TEST(Exclusion, RecordPastTheEndOfTheFileWritesNothing) {
  BglBuilder bgl(1);
  bgl.add_section(kExclusionSection, {Subsection({Bytes().u16(8).zeros(10)})});
  VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = bgl.build()});
  EXPECT_EQ(r.exit_code, 250);
  EXPECT_EQ(r.xml, document(""));
}

// ---------------------------------------------------------------------------
// Taxiway signs, written inside the airport that takes them

Bytes com(const char* name) { return com_record({.type = 1, .frequency_hz = 127650000, .name = name}); }

// The expected line for a record made by com(): 127650000 Hz is shown as 127.650 MHz and type 1 as
// ATIS. The two helpers have to be changed together.
std::string com_line(const char* name) {
  return std::string("\t\t<Com frequency=\"127.650\" type=\"ATIS\" name=\"") + name + "\" />\n";
}

// The name X, the zero variation and the zero altitude are fixed, so airports in these tests must
// be built to match. The position is passed as ready text because its form depends on "-d".
std::string airport_start(const char* ident, const std::string& latlon) {
  return std::string("\t<Airport ident=\"") + ident + "\" name=\"X\"\n\t\t" + latlon + "\n\t\tmagvar=\"0.00\" alt=\"0.00\">\n";
}
const char kAirportEnd[] = "\t</Airport>\n\n";

// Sets the position alone, so heading, altitude and the other header fields keep their defaults.
ObjectPlacement placed(LatLon p) { return {.lat = p.lat, .lon = p.lon}; }

// Signs are stored as scenery objects but written inside an airport near them, after that
// airport's first sub-record. Three airports show the cases: one that takes the signs at its own
// position, one without sub-records that can take none, and one that gets what the second left.
TEST(TaxiwaySigns, WrittenAfterTheFirstSubRecordOfTheAirportThatTakesThem) {
  const LatLon field = {45.0, 15.0};
  const LatLon far = point_along(field, 0.0, 7000.0);  // inside the 0.5-degree box, 7 km away
  // 500 m east of the far sign. KTWO and KTRE share this spot, so distance cannot explain why one
  // takes the sign and the other does not.
  const LatLon beside = point_along(far, 90.0, 500.0);
  BglBuilder bgl(2);
  // Two signs in the first object test the offset and the codes: 16384 is 90 degrees,
  // justification 1 is LEFT and 0 is NONE, and the second sign stands 100 m north of the object.
  // Its label shows that signs use the named references &lt; and &gt;, unlike attach point names.
  bgl.add_section(kSceneryObjectSection,
                  {Subsection({taxiway_sign_object({.lat = 45.0, .lon = 15.0},
                                                   {{.heading = 16384, .size = 2, .justification = 1, .label = "A1"},
                                                    {.east = 0, .north = 100, .size = 4, .justification = 0, .label = "B<>"}}),
                               taxiway_sign_object(placed(far), {{.justification = 3, .label = "FAR"}})})});
  bgl.add_section(0x03, {Subsection({airport_record({.ident = "KONE", .name = "X", .position = field,
                                                     .subrecords = {com("A"), com("B")}}),
                                     airport_record({.ident = "KTWO", .name = "X", .position = beside}),
                                     airport_record({.ident = "KTRE", .name = "X", .position = beside,
                                                     .subrecords = {com("C")}})})});
  VexorResult r = run_vexor({.args = {"-t", "-d", "in.bgl"}, .input = bgl.build()});
  EXPECT_EQ(r.exit_code, 0) << r.console;
  SignPosition moved = offset_position(45.0, 15.0, 0.0, 100.0);
  char moved_lat[40];
  // Turns the shifted latitude into the degrees and minutes that "-d" prints. The fixed 45 is
  // right because 100 m north adds only about 0.054 minutes, so the whole degrees do not change.
  std::snprintf(moved_lat, sizeof moved_lat, "45 %.5f", (moved.lat - 45.0) * 60.0);
  EXPECT_EQ(r.xml.substr(0, r.xml.find("KTWO")),
            crlf(xml_head() + airport_start("KONE", "lat=\"45 0.00000\" lon=\"15 0.00000\"") + com_line("A") +
                 "\t\t<TaxiwaySign lat=\"45 0.00000\" lon=\"15 0.00000\" heading=\"90.00\"\n"
                 "\t\t\tsize=\"SIZE2\" justification=\"LEFT\" label=\"A1\" />\n"
                 "\t\t<TaxiwaySign lat=\"" + moved_lat + "\" lon=\"15 0.00000\" heading=\"0.00\"\n"
                 "\t\t\tsize=\"SIZE4\" justification=\"NONE\" label=\"B&lt;&gt;\" />\n" +
                 com_line("B") + kAirportEnd + "\t<Airport ident=\""));
  // KTWO has no sub-records and takes nothing; KTRE, beside the far sign,
  // takes it after its first sub-record.
  std::string tail = r.xml.substr(r.xml.find("\t<Airport ident=\"KTWO\""));
  // The first mention of a sign in this part must come directly after KTRE's sub-record line. The
  // 3 covers the two tabs and the bracket before the word, and the line is measured after crlf()
  // because its line break then counts as two characters.
  EXPECT_EQ(tail.find("TaxiwaySign"), tail.find(crlf(com_line("C") + "\t\t<TaxiwaySign")) + crlf(com_line("C")).size() + 3);
  // The closing tag right after the sign shows that the far sign is the last thing in KTRE and was
  // not written twice.
  EXPECT_NE(tail.find("justification=\"CENTER\" label=\"FAR\" />\r\n\t</Airport>"), std::string::npos) << tail;
  EXPECT_LT(tail.find("KTRE"), tail.find("FAR"));
}

// Without "-t" a sign is preceded by a comment with its shift in x (east) and y (north) and its
// place in the file, given in hex and in decimal.
TEST(TaxiwaySigns, CommentsCarryTheOffsetsWithoutQuiet) {
  BglBuilder bgl(2);
  BuiltSection signs = bgl.add_section(kSceneryObjectSection,
                                       {Subsection({taxiway_sign_object({.lat = 45.0, .lon = 15.0},
                                                                        {{.east = 1.5f, .north = -2.0f, .label = "Z"}})})});
  bgl.add_section(0x03, {Subsection({airport_record({.ident = "KONE", .name = "X", .position = {45.0, 15.0},
                                                     .subrecords = {com("A")}})})});
  VexorResult r = run_vexor({.args = {"in.bgl"}, .input = bgl.build()});
  // The sign entry starts 32 bytes into the record: the 28-byte object header and 4 bytes more.
  std::uint32_t entry = signs.record_offsets[0][0] + 32;
  // The expected position comes from offset_position, so this checks that the shift is applied
  // with the right axes and signs, not the arithmetic inside that function.
  SignPosition p = offset_position(45.0, 15.0, 1.5, -2.0);
  char expected[300];
  std::snprintf(expected, sizeof expected,
                "\n\t<!-- TaxiwaySign x: 1.5000, y: -2.0000, offset 0x%.8X (%u) -->\n"
                "\t\t<TaxiwaySign lat=\"%.6f\" lon=\"%.6f\" heading=\"0.00\"\n"
                "\t\t\tsize=\"SIZE1\" justification=\"LEFT\" label=\"Z\" />\n\t</Airport>\n",
                entry, entry, p.lat, p.lon);
  EXPECT_NE(r.xml.find(crlf(expected)), std::string::npos) << r.xml;
}

// An airport that is not written must not use up signs, or they would vanish from the output. KONE
// comes first and is skipped, so the sign has to remain for KTWO.
TEST(TaxiwaySigns, AnAirportOutsideTheCircleLeavesItsSignsPending) {
  const LatLon sign = {45.0, 15.0};
  const LatLon outside = point_along(sign, 0.0, 5000.0);
  // The circle has its centre at the first sign and a radius of 3 km, which this airport is
  // within. It is 2 km from both signs, so distance to the airport does not decide between them;
  // the second sign is left out because it lies 4 km from the centre.
  const LatLon inside = point_along(sign, 180.0, 2000.0);
  const LatLon far_sign = point_along(sign, 180.0, 4000.0);  // outside the 3 km circle
  BglBuilder bgl(2);
  bgl.add_section(kSceneryObjectSection, {Subsection({taxiway_sign_object(placed(sign), {{.label = "IN"}}),
                                                      taxiway_sign_object(placed(far_sign), {{.label = "OUT"}})})});
  bgl.add_section(0x03, {Subsection({airport_record({.ident = "KONE", .name = "X", .position = outside,
                                                     .subrecords = {com("A")}}),
                                     airport_record({.ident = "KTWO", .name = "X", .position = inside,
                                                     .subrecords = {com("B")}})})});
  VexorResult r = run_vexor({.args = {"-t", "-n", "N45", "-e", "E15", "-r", "3", "in.bgl"}, .input = bgl.build()});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.xml.find("KONE"), std::string::npos);
  EXPECT_NE(r.xml.find("label=\"IN\""), std::string::npos);
  EXPECT_EQ(r.xml.find("label=\"OUT\""), std::string::npos);
  // Position in the text stands in for nesting here: the label comes after KTWO's start, and the
  // check above has shown that KONE does not appear.
  EXPECT_LT(r.xml.find("KTWO"), r.xml.find("label=\"IN\""));
}

}  // namespace
