// Reading the decoder's document into the model: every element the
// map draws, in both unit forms, and damaged documents.
#include <gtest/gtest.h>

#include "fsdata/document.h"

namespace {

using namespace fsdata;

// One airport with one of each kind, in the decoder's layout; `lat` and
// `len` turn a decimal-degree/metre text into the document's form.
std::string airport_document(bool minutes, bool feet) {
  auto lat = [&](const char* deg, const char* dm) { return std::string(minutes ? dm : deg); };
  auto len = [&](const char* m, const char* f) { return std::string(feet ? f : m); };
  return "<?xml version=\"1.0\"?>\r\n<FSData version=\"9.0\">\r\n"
         "<!-- a comment -->\r\n"
         "\t<Airport ident=\"KHPF\" name=\"Harbor Point Field\" lat=\"" + lat("47.502683", "47 30.16100") +
         "\" lon=\"" + lat("-122.306833", "-122 18.41000") + "\" alt=\"" + len("95.00", "311.676F") + "\">\r\n"
         "\t\t<Tower lat=\"47.503914\" lon=\"-122.301827\" alt=\"120.00\" />\r\n"
         "\t\t<Runway lat=\"" + lat("47.502683", "47 30.16100") + "\" lon=\"" + lat("-122.306833", "-122 18.41000") +
         "\" heading=\"160.00\" length=\"" + len("3000.00", "9842.400F") + "\" width=\"" + len("45.00", "147.636F") +
         "\" number=\"16\" designator=\"LEFT\" surface=\"ASPHALT\">\r\n"
         "\t\t\t<Ils lat=\"47.490000\" lon=\"-122.300000\" heading=\"160.00\" width=\"5.00\" ident=\"IHPF\" range=\"" +
         std::string(feet ? "26.98N" : "50000.00") + "\" />\r\n"
         "\t\t</Runway>\r\n"
         "\t\t<Start type=\"RUNWAY\" lat=\"47.514521\" lon=\"-122.313213\" heading=\"160.00\" number=\"16\" />\r\n"
         "\t\t<TaxiwayPoint index=\"0\" type=\"NORMAL\" lat=\"47.502314\" lon=\"-122.308335\" />\r\n"
         "\t\t<TaxiwayPoint index=\"1\" type=\"NORMAL\" lat=\"47.502499\" lon=\"-122.307585\" />\r\n"
         "\t\t<TaxiwayParking lat=\"47.501760\" lon=\"-122.310589\" heading=\"70.00\" radius=\"20.00\" "
         "name=\"GATE_A\" number=\"1\" index=\"0\" />\r\n"
         "\t\t<TaxiwayPath type=\"PARKING\" start=\"0\" end=\"0\" width=\"20.00\" />\r\n"
         "\t\t<TaxiwayPath type=\"TAXI\" start=\"0\" end=\"1\" width=\"15.00\" />\r\n"
         "\t\t<Aprons><Apron surface=\"ASPHALT\">\r\n"
         "\t\t\t<Vertex lat=\"47.5\" lon=\"-122.31\" /><Vertex lat=\"47.5\" lon=\"-122.30\" />"
         "<Vertex lat=\"47.51\" lon=\"-122.30\" />\r\n"
         "\t\t</Apron></Aprons>\r\n"
         "\t\t<Helipad lat=\"47.504530\" lon=\"-122.299323\" heading=\"70.00\" length=\"" + len("20.00", "65.616F") +
         "\" width=\"" + len("20.00", "65.616F") + "\" />\r\n"
         "\t\t<TaxiwaySign lat=\"47.502345\" lon=\"-122.308210\" heading=\"90.00\" label=\"lA-&gt;16\" />\r\n"
         "\t</Airport>\r\n"
         "\t<Vor lat=\"47.5\" lon=\"-122.25\" ident=\"HPT\" />\r\n"
         "\t<Ndb lat=\"47.42\" lon=\"-122.28\" ident=\"HP\" />\r\n"
         "\t<Marker type=\"OUTER\" lat=\"47.6\" lon=\"-122.35\" heading=\"159.53\" ident=\"HP\" />\r\n"
         "\t<Waypoint lat=\"47.55\" lon=\"-122.4\" waypointIdent=\"ORCAS\" />\r\n"
         "\t<SceneryObject lat=\"47.503\" lon=\"-122.302\" heading=\"64.69\"><GenericBuilding /></SceneryObject>\r\n"
         "\t<SceneryObject lat=\"47.501\" lon=\"-122.310\" heading=\"0.00\"><LibraryObject /></SceneryObject>\r\n"
         "\t<Geopol type=\"COASTLINE\"><Vertex lat=\"47.25\" lon=\"-122.5\" /><Vertex lat=\"47.75\" lon=\"-122.25\" />"
         "</Geopol>\r\n"
         "\t<Boundary type=\"CLASS_C\" name=\"Harbor Class C\">\r\n"
         "\t\t<BoundaryStart lat=\"47.5\" lon=\"-122.5\" />\r\n"
         "\t\t<Origin lat=\"47.5\" lon=\"-122.25\" />\r\n"
         "\t\t<Arc type=\"CLOCKWISE\" index=\"1\" lat=\"47.5\" lon=\"-122.0\" />\r\n"
         "\t\t<Line lat=\"47.75\" lon=\"-122.5\" />\r\n"
         "\t\t<Circle index=\"3\" radius=\"" + std::string(feet ? "5.00N" : "9266.00") + "\" />\r\n"
         "\t</Boundary>\r\n"
         "</FSData>\r\n";
}

TEST(Document, ReadsEveryKindInEveryUnitForm) {
  for (const bool minutes : {false, true}) {
    for (const bool feet : {false, true}) {
      SCOPED_TRACE(testing::Message() << "minutes " << minutes << " feet " << feet);
      const Document doc = read_document_text(airport_document(minutes, feet));
      EXPECT_TRUE(doc.wellFormed);
      EXPECT_EQ(doc.skipped, 0u);
      ASSERT_EQ(doc.airports.size(), 1u);
      const Airport& ap = doc.airports[0];
      EXPECT_EQ(ap.ident, "KHPF");
      EXPECT_EQ(ap.name, "Harbor Point Field");
      EXPECT_NEAR(ap.at.lat, 47.502683, 1e-6);
      ASSERT_EQ(ap.runways.size(), 1u);
      EXPECT_NEAR(ap.runways[0].length, 3000.0, 0.01);
      EXPECT_NEAR(ap.runways[0].width, 45.0, 0.01);
      EXPECT_EQ(ap.runways[0].designator, "LEFT");
      ASSERT_EQ(ap.paths.size(), 2u);
      EXPECT_EQ(ap.paths[0].type, "PARKING");
      EXPECT_NEAR(ap.paths[0].to.lon, -122.310589, 1e-9);  // a parking path ends at its parking
      EXPECT_NEAR(ap.paths[1].to.lon, -122.307585, 1e-9);
      EXPECT_NEAR(ap.paths[1].width, 15.0, 0.01);
      ASSERT_EQ(ap.parkings.size(), 1u);
      EXPECT_EQ(ap.parkings[0].name, "GATE_A 1");
      EXPECT_EQ(ap.aprons.size(), 1u);
      ASSERT_EQ(ap.helipads.size(), 1u);
      EXPECT_NEAR(ap.helipads[0].length, 20.0, 0.01);
      ASSERT_EQ(ap.marks.size(), 4u);  // tower, ILS, start, sign
      EXPECT_EQ(ap.marks[1].kind, MarkKind::Ils);
      EXPECT_EQ(ap.marks[1].label, "IHPF");
      EXPECT_DOUBLE_EQ(ap.marks[1].width, 5.0);
      EXPECT_EQ(ap.marks[3].label, "lA->16");
      ASSERT_EQ(doc.marks.size(), 6u);
      EXPECT_EQ(doc.marks[4].kind, MarkKind::Building);
      EXPECT_EQ(doc.marks[5].label, "LibraryObject");
      ASSERT_EQ(doc.outlines.size(), 2u);
      EXPECT_FALSE(doc.outlines[0].boundary);
      ASSERT_EQ(doc.outlines[1].steps.size(), 5u);
      EXPECT_NEAR(doc.outlines[1].steps[4].radius, 9266.0, 0.01);
    }
  }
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
  EXPECT_EQ(doc.skipped, 8u);
  ASSERT_EQ(doc.marks.size(), 1u);
  EXPECT_EQ(doc.marks[0].label, "OK");
  ASSERT_EQ(doc.airports.size(), 1u);
  EXPECT_TRUE(doc.airports[0].runways.empty());
  EXPECT_TRUE(doc.airports[0].paths.empty());
}

TEST(Document, BrokenDocumentsGiveWhatWasRead) {
  const std::string whole = airport_document(true, true);
  const size_t cut = whole.find("<Marker");
  const Document partial = read_document_text(whole.substr(0, cut + 10));
  EXPECT_FALSE(partial.wellFormed);
  EXPECT_FALSE(partial.parseError.empty());
  ASSERT_EQ(partial.airports.size(), 1u);
  EXPECT_EQ(partial.airports[0].runways.size(), 1u);
  EXPECT_EQ(partial.marks.size(), 2u);  // VOR and NDB

  // Every cut of the document reads without a fault.
  for (size_t length = 0; length <= whole.size(); length += 7) {
    const Document doc = read_document_text(whole.substr(0, length));
    EXPECT_LE(doc.airports.size(), 1u);
  }
  EXPECT_FALSE(read_document_text("not xml at all").wellFormed);
  EXPECT_FALSE(read_document("/nonexistent/none.xml").wellFormed);
}

}  // namespace
