// Reading the decoder's document into the model: every element of the
// committed demo document, bad attributes and damaged documents.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "fsdata/document.h"

namespace {

using namespace fsdata;

// The committed demo document: what the decoder writes for samples/demo.bgl
// (an end-to-end test keeps the two in step).
std::string demo_text() {
  // Binary mode keeps the bytes as stored, so positions found in the text match the file. A file
  // that cannot be opened yields an empty string rather than an error, which is why the caller
  // asserts that the text is not empty before cutting it up.
  std::ifstream file(FSDATA_DEMO_XML, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The expected values are tied to the committed demo document, so a change to that document has to
// be carried over here. Sizes are checked with ASSERT before elements are indexed: a short list
// ends the test instead of reading past its end.
TEST(Document, ReadsEveryKindOfTheDemoDocument) {
  const Document doc = read_document(FSDATA_DEMO_XML);
  EXPECT_TRUE(doc.wellFormed) << doc.parseError;
  // Zero here means that no element of the demo was dropped or left undrawn. The tests with bad
  // attributes below show what raises this count.
  EXPECT_EQ(doc.skipped, 0u);
  ASSERT_EQ(doc.airports.size(), 1u);
  const Airport& ap = doc.airports[0];
  EXPECT_EQ(ap.ident, "KHPF");
  EXPECT_EQ(ap.name, "Harbor Point Field");
  EXPECT_NEAR(ap.at.lat, 47.502683, 1e-9);
  EXPECT_NEAR(ap.at.lon, -122.306833, 1e-9);
  ASSERT_EQ(ap.runways.size(), 2u);
  EXPECT_DOUBLE_EQ(ap.runways[0].length, 3000.0);
  EXPECT_DOUBLE_EQ(ap.runways[0].width, 45.0);
  EXPECT_EQ(ap.runways[0].number, "16");
  EXPECT_EQ(ap.runways[1].surface, "GRASS");
  // Runway 16's closed ends and offset thresholds, its ILS's end, the approach.
  EXPECT_FALSE(ap.runways[0].primary_closed);
  EXPECT_FALSE(ap.runways[0].secondary_closed);
  EXPECT_DOUBLE_EQ(ap.runways[0].primary_offset, 0.0);
  EXPECT_DOUBLE_EQ(ap.runways[0].secondary_offset, 150.0);
  ASSERT_EQ(ap.approaches.size(), 1u);
  EXPECT_EQ(ap.approaches[0].type, "ILS");
  EXPECT_EQ(ap.approaches[0].runway, "16");
  EXPECT_EQ(ap.approaches[0].offset, 0x68Au);
  ASSERT_EQ(ap.apron_offsets.size(), 1u);
  EXPECT_EQ(ap.apron_offsets[0], 0x60Du);
  // The airport holds its taxiway paths twice: here with end points resolved to coordinates, ready
  // to draw, and in the network as the indices the document gives. Path 1 shows the link: its
  // network entry ends at index 1, and point 1 has longitude -122.307584, the same value as the
  // end of the drawn path.
  ASSERT_EQ(ap.paths.size(), 2u);
  EXPECT_EQ(ap.paths[0].type, "PARKING");
  EXPECT_NEAR(ap.paths[0].to.lon, -122.310589, 1e-9);  // a parking path ends at its parking
  EXPECT_NEAR(ap.paths[1].to.lon, -122.307584, 1e-9);
  EXPECT_DOUBLE_EQ(ap.paths[1].width, 20.0);
  ASSERT_EQ(ap.parkings.size(), 2u);
  EXPECT_EQ(ap.parkings[0].name, "GATE_A 1");
  EXPECT_DOUBLE_EQ(ap.parkings[1].radius, 8.0);
  EXPECT_EQ(ap.parkings[1].index, 1);
  EXPECT_EQ(ap.parkings[1].push_back, "NONE");
  EXPECT_EQ(ap.parkings[1].offset, 0x599u);
  // The network in index form, each entry with its list's record offset.
  const TaxiwayNetwork& net = ap.network;
  ASSERT_EQ(net.points.size(), 2u);
  EXPECT_EQ(net.points[1].index, 1);
  EXPECT_EQ(net.points[1].type, "HOLD_SHORT");
  EXPECT_EQ(net.points[1].orientation, "FORWARD");
  EXPECT_NEAR(net.points[1].at.lon, -122.307584, 1e-9);
  EXPECT_EQ(net.points[1].offset, 0x579u);
  // Start, end and name are plain indices. Name 0 refers to the entry of the names list with index
  // 0, here "A", and is not itself a text.
  ASSERT_EQ(net.paths.size(), 2u);
  EXPECT_EQ(net.paths[0].type, "PARKING");
  EXPECT_EQ(net.paths[1].start, 0);
  EXPECT_EQ(net.paths[1].end, 1);
  EXPECT_EQ(net.paths[1].surface, "ASPHALT");
  EXPECT_DOUBLE_EQ(net.paths[1].width, 20.0);
  EXPECT_EQ(net.paths[1].name, 0);
  EXPECT_EQ(net.paths[1].offset, 0x5CDu);
  ASSERT_EQ(net.names.size(), 1u);
  EXPECT_EQ(net.names[0].name, "A");
  EXPECT_EQ(net.names[0].offset, 0x5FDu);
  EXPECT_EQ(ap.aprons.size(), 1u);
  ASSERT_EQ(ap.helipads.size(), 1u);
  EXPECT_DOUBLE_EQ(ap.helipads[0].length, 20.0);
  // The tower, the runway's ILS, two signs, the start.
  ASSERT_EQ(ap.marks.size(), 5u);
  const MarkKind airportKinds[] = {MarkKind::Tower, MarkKind::Ils, MarkKind::TaxiwaySign, MarkKind::TaxiwaySign,
                                   MarkKind::Start};
  // The order matters as well as the kinds. The size assertion above matches the five entries of
  // the array, so the loop stays inside both.
  for (size_t i = 0; i < ap.marks.size(); ++i) EXPECT_EQ(ap.marks[i].kind, airportKinds[i]) << i;
  EXPECT_EQ(ap.marks[1].label, "IHPF");
  EXPECT_DOUBLE_EQ(ap.marks[1].width, 5.0);
  EXPECT_EQ(ap.marks[1].end, "PRIMARY");
  EXPECT_EQ(ap.marks[2].label, "lA->16");
  EXPECT_EQ(ap.marks[4].label, "16");

  // Eight scenery objects, two waypoints, two markers, an NDB, two VORs (the
  // DME of the first is part of it).
  ASSERT_EQ(doc.marks.size(), 15u);
  // The marks outside airports are indexed by their position in the list: scenery objects take 0
  // to 7, waypoints 8 and 9, markers 10 and 11, the NDB 12 and the VORs 13 and 14. Another object
  // in the demo would shift the later indices.
  EXPECT_EQ(doc.marks[0].kind, MarkKind::Building);
  EXPECT_EQ(doc.marks[2].label, "LibraryObject");
  EXPECT_EQ(doc.marks[8].label, "ORCAS");
  EXPECT_EQ(doc.marks[10].label, "OUTER");
  EXPECT_DOUBLE_EQ(doc.marks[10].heading, 159.53);
  EXPECT_EQ(doc.marks[13].label, "HPT");
  ASSERT_EQ(doc.outlines.size(), 2u);
  EXPECT_FALSE(doc.outlines[0].boundary);
  EXPECT_EQ(doc.outlines[0].name, "COASTLINE");
  EXPECT_EQ(doc.outlines[1].name, "Harbor Class C");
  const OutlineStep::Kind steps[] = {OutlineStep::Start, OutlineStep::Line, OutlineStep::Origin,
                                     OutlineStep::ArcClockwise, OutlineStep::ArcCounterClockwise, OutlineStep::Circle};
  // The steps are compared in drawing order, one of each kind. Equal sizes are required first
  // because the loop runs over the expected array and indexes the outline with it.
  ASSERT_EQ(doc.outlines[1].steps.size(), std::size(steps));
  for (size_t i = 0; i < std::size(steps); ++i) EXPECT_EQ(doc.outlines[1].steps[i].kind, steps[i]) << i;
  EXPECT_DOUBLE_EQ(doc.outlines[1].steps[5].radius, 9260.0);
}

// A closed end, both offset thresholds and an approach with a designator.
TEST(Document, ReadsRunwayEndsAndApproaches) {
  // The runway has one open and one closed end, and two different offsets, so swapping the primary
  // and secondary ends would fail. The offsets also differ in unit: the "F" suffix marks feet, and
  // a bare number is taken as metres.
  const Document doc = read_document_text(
      "<FSData><Airport ident=\"A\" name=\"A\" lat=\"1\" lon=\"1\">"
      "<Runway lat=\"1\" lon=\"1\" heading=\"90\" length=\"1000\" width=\"30\" number=\"09\" designator=\"LEFT\">"
      "<Markings primaryClosed=\"FALSE\" secondaryClosed=\"TRUE\" />"
      "<OffsetThreshold end=\"PRIMARY\" length=\"328.084F\" width=\"30\" surface=\"ASPHALT\" />"
      "<OffsetThreshold end=\"SECONDARY\" length=\"50.00\" width=\"30\" surface=\"ASPHALT\" />"
      "</Runway>"
      "<Approach type=\"VOR\" runway=\"27\" designator=\"RIGHT\" suffix=\"\" />"
      "</Airport></FSData>");
  ASSERT_EQ(doc.airports.size(), 1u);
  const Airport& ap = doc.airports[0];
  ASSERT_EQ(ap.runways.size(), 1u);
  EXPECT_FALSE(ap.runways[0].primary_closed);
  EXPECT_TRUE(ap.runways[0].secondary_closed);
  // 328.084 feet times 0.3048 is about 100 metres. The tolerance leaves room for a slightly
  // different conversion factor.
  EXPECT_NEAR(ap.runways[0].primary_offset, 100.0, 0.01);  // the decoder's feet factor
  EXPECT_DOUBLE_EQ(ap.runways[0].secondary_offset, 50.0);
  ASSERT_EQ(ap.approaches.size(), 1u);
  EXPECT_EQ(ap.approaches[0].type, "VOR");
  // The designator is folded into the runway text as its first letter: "27" with "RIGHT" becomes
  // "27R".
  EXPECT_EQ(ap.approaches[0].runway, "27R");
}

TEST(Document, BadAttributesAreSkippedAndCounted) {
  const std::string text =
      "<FSData>"
      "<Vor lat=\"47.5\" ident=\"NOLON\" />"                           // missing
      "<Ndb lat=\"47.5x\" lon=\"1\" ident=\"BAD\" />"                  // unparsable
      "<Ndb lat=\"95\" lon=\"1\" ident=\"FAR\" />"                     // out of range
      "<Ndb lat=\"47.5\" lon=\"1\" ident=\"OK\" />"
      "<Airport ident=\"A\" name=\"A\" lat=\"1\" lon=\"1\">"
      "<Runway lat=\"1\" lon=\"1\" heading=\"x\" length=\"10\" width=\"1\" number=\"01\" designator=\"NONE\" />"
      "<TaxiwayPoint index=\"0\" lat=\"1\" lon=\"1\" />"
      "<TaxiwayPath type=\"TAXI\" start=\"0\" end=\"7\" width=\"10\" />"  // no point 7
      "<Aprons><Apron><Vertex lat=\"1\" lon=\"1\" /></Apron></Aprons>"    // too few vertices
      "</Airport>"
      "<Airport ident=\"B\" lat=\"1\" />"
      "<Boundary name=\"X\"><BoundaryStart lat=\"1\" lon=\"1\" /><Circle radius=\"?\" /></Boundary>"
      "</FSData>";
  const Document doc = read_document_text(text);
  EXPECT_TRUE(doc.wellFormed);
  // The eight are the VOR without a longitude, the two bad NDBs, the runway with an unreadable
  // heading, the path to point 7, the apron with one vertex, airport B without a longitude and the
  // boundary whose circle has no readable radius. Each counts once, and the document still counts
  // as well formed, since its markup is sound.
  EXPECT_EQ(doc.skipped, 8u);
  ASSERT_EQ(doc.marks.size(), 1u);
  EXPECT_EQ(doc.marks[0].label, "OK");
  // A bad child does not take its airport with it: A stays although its runway, path and apron are
  // dropped, while B goes because its own position is incomplete.
  ASSERT_EQ(doc.airports.size(), 1u);
  EXPECT_TRUE(doc.airports[0].runways.empty());
  EXPECT_TRUE(doc.airports[0].paths.empty());
}

// The network keeps what the file holds: repeated indices, paths to points
// that are not there; an index that no list can hold is bad.
TEST(Document, NetworkKeepsEveryIndexAsWritten) {
  const std::string text =
      "<FSData><Airport ident=\"A\" name=\"A\" lat=\"1\" lon=\"1\">"
      "<TaxiwayPoint index=\"0\" type=\"NORMAL\" lat=\"1\" lon=\"1\" />"
      "<TaxiwayPoint index=\"0\" type=\"ILS_HOLD_SHORT\" orientation=\"REVERSE\" lat=\"2\" lon=\"2\" />"
      "<TaxiwayPoint index=\"99999999999\" lat=\"1\" lon=\"1\" />"  // too large
      "<TaxiwayPoint index=\"-1\" lat=\"1\" lon=\"1\" />"
      "<TaxiwayParking index=\"99999999999\" lat=\"1\" lon=\"1\" radius=\"5\" />"
      "<TaxiwayParking index=\"3\" pushBack=\"BOTH\" lat=\"1\" lon=\"1\" radius=\"5\" number=\"99999999999\" />"
      "<TaxiwayPath type=\"TAXI\" start=\"0\" end=\"7\" width=\"10\" name=\"3\" />"  // no point 7
      "<TaxiwayPath type=\"RUNWAY\" start=\"0\" end=\"0\" width=\"10\" number=\"16\" designator=\"LEFT\" />"
      "<TaxiwayPath type=\"PARKING\" start=\"0\" end=\"1.5\" width=\"10\" />"   // not whole
      "<TaxiName index=\"0\" name=\"A\" />"
      "</Airport></FSData>";
  const Document doc = read_document_text(text);
  // Two points and one parking have an index that is refused, one path has a fractional end, and
  // the path to point 7 cannot be drawn. That last one is counted here and yet kept in the
  // network.
  EXPECT_EQ(doc.skipped, 5u);
  ASSERT_EQ(doc.airports.size(), 1u);
  const Airport& ap = doc.airports[0];
  ASSERT_EQ(ap.network.points.size(), 2u);
  EXPECT_EQ(ap.network.points[1].type, "ILS_HOLD_SHORT");
  EXPECT_EQ(ap.network.points[1].orientation, "REVERSE");
  ASSERT_EQ(ap.parkings.size(), 1u);
  EXPECT_EQ(ap.parkings[0].index, 3);
  EXPECT_EQ(ap.parkings[0].push_back, "BOTH");
  // A parking number too large for the field is held at the largest 32-bit signed value and the
  // parking is kept, whereas the same digits as an index cause the element to be refused.
  EXPECT_EQ(ap.parkings[0].number, 2147483647);
  ASSERT_EQ(ap.network.paths.size(), 2u);
  EXPECT_EQ(ap.network.paths[0].end, 7);
  EXPECT_EQ(ap.network.paths[0].name, 3);
  EXPECT_EQ(ap.network.paths[1].runway_number, "16");
  EXPECT_EQ(ap.network.paths[1].runway_designator, "LEFT");
  // A path without a name attribute gets -1, which cannot be mistaken for the valid name index 0.
  EXPECT_EQ(ap.network.paths[1].name, -1);
  // Index 0 occurs twice, at latitude 1 and latitude 2. The first one wins when a path is
  // resolved, hence the latitude of 1 below.
  ASSERT_EQ(ap.paths.size(), 1u);  // the runway path, drawn from the first point 0
  EXPECT_DOUBLE_EQ(ap.paths[0].to.lat, 1.0);
  // The two counts work differently. Points are counted by distinct index, so the repeated 0 gives
  // 1; paths are counted per element, so the one with end 1.5 is included although the network
  // holds only two.
  EXPECT_EQ(ap.taxiway_points, 1u);  // the indices found
  EXPECT_EQ(ap.taxiway_paths, 3u);
  EXPECT_EQ(ap.network.names.size(), 1u);
}

TEST(Document, BrokenDocumentsGiveWhatWasRead) {
  const std::string whole = demo_text();
  ASSERT_FALSE(whole.empty()) << FSDATA_DEMO_XML;
  // The text is cut ten characters into the second runway's tag, three past "<Runway", so the
  // first runway is complete and the second is left unfinished. The marks outside the airport
  // stand before the cut, so all 15 survive.
  const size_t cut = whole.find("<Runway", whole.find("<Airport"));
  const Document partial = read_document_text(whole.substr(0, whole.find("<Runway", cut + 1) + 10));
  EXPECT_FALSE(partial.wellFormed);
  EXPECT_FALSE(partial.parseError.empty());
  ASSERT_EQ(partial.airports.size(), 1u);
  EXPECT_EQ(partial.airports[0].runways.size(), 1u);
  EXPECT_EQ(partial.marks.size(), 15u);

  // Every cut of the document reads without a fault.
  for (size_t length = 0; length <= whole.size(); length += 7) {
    // Lengths rise in steps of 7 from the empty text, so the cuts fall inside names, values and
    // tags alike. Depending on the cut the airport has been reached or not, so one is an upper
    // limit.
    const Document doc = read_document_text(whole.substr(0, length));
    EXPECT_LE(doc.airports.size(), 1u);
  }
  // Text without markup and a file that does not exist are both reported through the result, not
  // by an exception.
  EXPECT_FALSE(read_document_text("not xml at all").wellFormed);
  EXPECT_FALSE(read_document("/nonexistent/none.xml").wellFormed);
}

}  // namespace
