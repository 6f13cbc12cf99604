// Taxiway signs: where each sign lands, how its entries are written, and
// the index that must take exactly the signs, in exactly the order, that a
// walk over the whole sign list would take.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "vexor/airports/taxiway_signs.h"
#include "vexor/geo.h"
#include "vexor/run.h"
#include "tests/support/scenery_records.h"
#include "tests/support/temp_folder.h"
#include "tests/support/vexor_runner.h"

namespace {

// An in-memory file of taxiway-sign objects, each on an even offset, with
// a SignList entry for each, and a run that writes into a temporary file.
class SignRun {
 public:
  // Leading zero bytes put the first object at offset 56 rather than 0.
  SignRun() { file_.zeros(56); }
  // start fills the sign list, so its nodes are released here.
  ~SignRun() { list_free(run_.collections.sign_list); }

  // Pads to an even offset, appends the object and returns where it begins. Every object must be
  // added before start, which lays Input over the buffer; appending later could move the bytes.
  std::uint32_t add(const Bytes& object) {
    if (file_.size() % 2) file_.u8(0);
    std::uint32_t at = static_cast<std::uint32_t>(file_.size());
    file_.append(object);
    offsets_.push_back(at);
    return at;
  }

  // Opens the run over the file; every added object is in SignList.
  Run& start(bool quiet = true) {
    run_.in = Input(file_.data.data(), static_cast<std::uint32_t>(file_.size()));
    run_.switches.quiet = quiet;
    // Nodes are appended in the order of the objects, which fixes the order the signs are expected
    // in. Each begins with pending 1, and taking the sign clears it.
    for (std::uint32_t at : offsets_) list_append(run_.collections.sign_list, at, 1);
    EXPECT_TRUE(run_.out.open(path_.c_str()));
    return run_;
  }

  // Closes the output and returns it.
  std::string output() {
    // Closing first brings everything written into the file. The run cannot write afterwards, so
    // this is called once the last sign has been offered.
    run_.out.close();
    // Binary mode keeps the line ends as they were written.
    std::ifstream f(path_, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  Bytes& file() { return file_; }

 private:
  TempFolder folder_;
  // Built from folder_, which must therefore be declared above it.
  std::string path_ = folder_.file("signs.xml");
  Bytes file_;
  std::vector<std::uint32_t> offsets_;
  Run run_;
};

// The labels written, in order.
std::vector<std::string> labels_of(const std::string& xml) {
  std::vector<std::string> labels;
  for (std::size_t at = 0; (at = xml.find("label=\"", at)) != std::string::npos;) {
    // Steps over the 7 characters of label=" to the text itself. Entities are left as written, so
    // the tests that use this keep to plain labels.
    at += 7;
    labels.push_back(xml.substr(at, xml.find('"', at) - at));
  }
  return labels;
}

std::string line(const std::string& text) { return crlf(text); }

// ---------------------------------------------------------------------------
// offset_position

TEST(OffsetPosition, NorthMovesOnlyTheLatitudeAndEastOnlyTheLongitude) {
  SignPosition north = offset_position(47.0, 8.0, 0.0, 100.0);
  EXPECT_EQ(north.lon, 8.0);
  // 100 m out of a polar circumference of 40007000 m is about 0.0009 degrees.
  EXPECT_NEAR(north.lat - 47.0, 100.0 / 40007000.0 * 360.0, 1e-12);
  EXPECT_NEAR(north.lat - 47.0, 0.0009, 0.00001);

  SignPosition east = offset_position(47.0, 8.0, 100.0, 0.0);
  EXPECT_DOUBLE_EQ(east.lat, 47.0);
  EXPECT_GT(east.lon, 8.0);
  // A degree of longitude shrinks with cos(lat), so 100 m at 47 degrees is about 0.0013 degrees,
  // not 0.0009. The tolerance is wider than for the latitude because acos loses digits for small
  // angles.
  EXPECT_NEAR(east.lon - 8.0, 100.0 / 40075000.0 * 360.0 / std::cos(47.0 * kRadiansPerDegree), 1e-6);

  SignPosition west = offset_position(47.0, 8.0, -100.0, 0.0);
  // The same distance west must mirror the move east.
  EXPECT_NEAR(8.0 - west.lon, east.lon - 8.0, 1e-12);
}

TEST(OffsetPosition, PolesAndLongOffsetsStayInRange) {
  // At the pole cos(lat) is below 1e-6: no longitude change.
  EXPECT_EQ(offset_position(90.0, 8.0, 500.0, 0.0).lon, 8.0);
  // An offset so long that the acos argument drops below -1: pi.
  SignPosition far = offset_position(60.0, 0.0, 3.0e7, 0.0);
  // The start is at longitude 0, so an angle of pi ends at 180.
  EXPECT_NEAR(far.lon, 180.0, 1e-9);
  // A NaN offset gives NaN, never undefined behaviour.
  EXPECT_TRUE(std::isnan(offset_position(10.0, 10.0, std::nan(""), 0.0).lon));
}

// ---------------------------------------------------------------------------
// Taking signs

const ObjectPlacement kField{.lat = 47.0, .lon = 8.0};

// Takes the northward distance first, whereas offset_position wants east before north.
ObjectPlacement at_distance(double north_m, double east_m = 0.0) {
  SignPosition p = offset_position(kField.lat, kField.lon, east_m, north_m);
  return {.lat = p.lat, .lon = p.lon};
}

TEST(AttachTaxiwaySigns, TakesOnlyWithin6000MetresAndLeavesTheRestPending) {
  SignRun s;
  // 5900 m and 7000 m lie on either side of the 6000 m limit; the third sign is about 1100 m away
  // to the south.
  s.add(taxiway_sign_object(at_distance(5900), {{.label = "near"}}));
  s.add(taxiway_sign_object(at_distance(7000), {{.label = "far"}}));
  s.add(taxiway_sign_object(at_distance(-1000, 500), {{.label = "south"}}));
  ::Run& run = s.start();
  SignOffer field;
  attach_taxiway_signs(run, kField.lat, kField.lon, field);
  attach_taxiway_signs(run, kField.lat, kField.lon, field);  // the next sub-record takes nothing new
  // An airport right beside the far sign takes it: it was never consumed.
  ObjectPlacement beside = at_distance(7100);
  // This airport is also only 1200 m from the near sign, but that one is already taken, so it gets
  // just the far one.
  SignOffer other;
  attach_taxiway_signs(run, beside.lat, beside.lon, other);
  EXPECT_EQ(labels_of(s.output()), (std::vector<std::string>{"near", "south", "far"}));
}

TEST(AttachTaxiwaySigns, FirstAirportTakesEverySignNearIt) {
  SignRun s;
  // The first sign lies 100 m from the second airport and 2900 m from the first. The airport
  // offered first still gets it, since nearness is not compared between airports.
  ObjectPlacement second = at_distance(3000);
  s.add(taxiway_sign_object(at_distance(2900), {{.label = "by-second"}}));
  s.add(taxiway_sign_object(kField, {{.label = "by-first"}}));
  ::Run& run = s.start();
  SignOffer first, next;
  attach_taxiway_signs(run, kField.lat, kField.lon, first);
  // output closes the file, so the labels are counted before the second airport is offered.
  std::size_t after_first = labels_of(s.output()).size();
  EXPECT_EQ(after_first, 2u);
  // The list's head is the sign beside the second airport; 0 shows that the first airport has used
  // it up.
  EXPECT_EQ(run.collections.sign_list.head->pending, 0);
  attach_taxiway_signs(run, second.lat, second.lon, next);
}

TEST(AttachTaxiwaySigns, NonFinitePositionTakesNothing) {
  SignRun s;
  s.add(taxiway_sign_object(kField, {{.label = "A"}}));
  ::Run& run = s.start();
  SignOffer a, b;
  // Once with NaN as latitude and once with infinity as longitude, each as an airport of its own,
  // so that neither offer can influence the other.
  attach_taxiway_signs(run, std::nan(""), kField.lon, a);
  attach_taxiway_signs(run, kField.lat, INFINITY, b);
  // The sign lies exactly on the field and would be taken for any usable position; it must still
  // be waiting.
  EXPECT_EQ(run.collections.sign_list.head->pending, 1);
  EXPECT_EQ(s.output(), "");
}

// "S" and the sign's number.  (Built by appending: GCC 12 at -O3 warns
// wrongly on "S" + std::to_string(i).)
std::string sign_label(std::size_t i) {
  std::string label(1, 'S');
  label += std::to_string(i);
  return label;
}

// The rule applied to the whole list, as it would be without an index.
struct Sign {
  double lat, lon;
  bool pending = true;
};

// Gives the labels in the order of the calls and, within a call, in list order. The signs are
// passed by value, so marking them as taken leaves the caller's list alone.
std::vector<std::string> walk_whole_list(std::vector<Sign> signs, const std::vector<std::pair<double, double>>& calls) {
  std::vector<std::string> taken;
  for (const auto& [lat, lon] : calls)
    for (std::size_t i = 0; i < signs.size(); ++i) {
      Sign& sign = signs[i];
      // The half-degree box compares plain differences. Near the poles it excludes signs that are
      // well within 6000 m, and across the date line it excludes every sign, so the index has to
      // do the same.
      if (sign.pending && std::fabs(lat - sign.lat) < 0.5 && std::fabs(lon - sign.lon) < 0.5 &&
          great_circle_distance(lat, lon, sign.lat, sign.lon) < 6000.0) {
        sign.pending = false;
        taken.push_back(sign_label(i));
      }
    }
  return taken;
}

TEST(TaxiwaySignIndex, SameSignsInTheSameOrderAsTheWholeWalk) {
  // A fixed seed makes a failing round come up again on the next run.
  std::mt19937 random(4242);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int round = 0; round < 12; ++round) {
    // Airports at mid latitudes, near the poles, past the poles, at the
    // date line and on cell boundaries; signs scattered around them.
    std::vector<std::pair<double, double>> fields = {
        {47.0 + unit(random), 8.0 + unit(random)}, {89.7 + unit(random) * 0.25, 10.0}, {90.2, -40.0},
        {-89.9, 100.0},                            {0.0, 179.8},                       {0.0, -179.9},
        {45.125, 7.25},                            {-33.0 - unit(random), 151.0},      {-630.0, 700.0}};
    SignRun s;
    std::vector<Sign> signs;
    for (int i = 0; i < 400; ++i) {
      // Signs are dealt out to the nine fields in turn, about 44 for each.
      const auto& [lat, lon] = fields[static_cast<std::size_t>(i) % fields.size()];
      // The narrow spread keeps latitudes within 0.04 degrees of the field, about 4.4 km, so many
      // signs are in reach. The wide one, up to 0.3 degrees, puts many beyond it. Longitudes
      // scatter three times as far.
      double spread = i % 3 == 0 ? 0.6 : 0.08;
      ObjectPlacement at{.lat = lat + (unit(random) - 0.5) * spread, .lon = lon + (unit(random) - 0.5) * spread * 3};
      s.add(taxiway_sign_object(at, {{.label = sign_label(static_cast<std::size_t>(i))}}));
      // Packing rounds a position, so the reference rule gets the value that comes back out of the
      // stored integers. With the unrounded one, a sign close to a limit could fall on the other
      // side.
      signs.push_back({decode_latitude(static_cast<std::int32_t>(pack_lat(at.lat))),
                       decode_longitude(static_cast<std::int32_t>(pack_lon(at.lon)))});
    }
    std::vector<std::pair<double, double>> calls;
    for (int i = 0; i < 300; ++i) {
      const auto& [lat, lon] = fields[static_cast<std::size_t>(random()) % fields.size()];
      // Offered positions also scatter, up to 0.1 degrees in latitude, so fields are visited
      // repeatedly from different sides while their signs run out.
      calls.push_back({lat + (unit(random) - 0.5) * 0.2, lon + (unit(random) - 0.5) * 0.3});
    }
    ::Run& run = s.start();
    for (const auto& [lat, lon] : calls) {
      // Every call counts as a new airport with its own offer, just as the reference walk starts
      // at the head of the list each time.
      SignOffer airport;
      attach_taxiway_signs(run, lat, lon, airport);
    }
    std::vector<std::string> expected = walk_whole_list(signs, calls);
    EXPECT_EQ(labels_of(s.output()), expected) << "round " << round;
    // Two empty lists would also be equal; this makes sure each round really takes signs.
    EXPECT_GT(expected.size(), 50u);
  }
}

TEST(TaxiwaySignIndex, SignsAddedAfterTheFirstCallAreIndexedToo) {
  SignRun s;
  s.add(taxiway_sign_object(kField, {{.label = "first"}}));
  s.add(taxiway_sign_object(kField, {{.label = "second"}}));
  ::Run& run = s.start();
  // The second node is held here while the list is cut short, so that it can be linked in again
  // after the first call.
  ListNode* second = run.collections.sign_list.head->next;
  run.collections.sign_list.head->next = nullptr;  // the list holds only the first sign
  // The tail has to move together with the cut, or the list would still end at the detached node.
  run.collections.sign_list.tail = run.collections.sign_list.head;
  SignOffer field;
  attach_taxiway_signs(run, kField.lat, kField.lon, field);
  run.collections.sign_list.head->next = second;
  run.collections.sign_list.tail = second;
  // Passing the same SignOffer again must not stop it from finding a sign that joined the list in
  // between.
  attach_taxiway_signs(run, kField.lat, kField.lon, field);  // the same airport sees the new sign
  EXPECT_EQ(labels_of(s.output()), (std::vector<std::string>{"first", "second"}));
}

// ---------------------------------------------------------------------------
// Writing signs

TEST(WriteTaxiwaySigns, EntriesWithCommentsPositionsAndWords) {
  SignRun s;
  // The first entry holds the edge values: heading 65535 must print as 360.00, where a scale of
  // 65536 would give 359.99, and the label needs escapes. Justification 9 has no word and is
  // written as a number. The last two entries use the helper's defaults.
  std::uint32_t object = s.add(taxiway_sign_object(
      {.lat = 45.0, .lon = 15.0},
      {{.east = 0, .north = 0, .heading = 65535, .size = 3, .justification = 2, .label = "<A>&\"b\"\xE9"},
       {.east = 12.5f, .north = -3.25f, .heading = 32768, .size = 5, .justification = 9, .label = "ab"},
       {.label = "abc"},
       {.label = "d"}}));
  ::Run& run = s.start(false);
  write_taxiway_signs(run, object);
  // The entries begin 32 bytes into the object.
  std::uint32_t first = object + 32;
  // The expected position comes from offset_position, which has tests of its own above; here only
  // its use and the printing matter.
  SignPosition p = offset_position(45.0, 15.0, 12.5, -3.25);
  char second_pos[100];
  std::snprintf(second_pos, sizeof second_pos, "lat=\"%.6f\" lon=\"%.6f\"", p.lat, p.lon);
  char comments[4][120];
  std::snprintf(comments[0], sizeof comments[0], "\n\t<!-- TaxiwaySign x: 0.0000, y: 0.0000, offset 0x%.8X (%u) -->\n",
                first, first);
  // 12 + 8 + 1 padded to 22; labels of 2 and 3 characters both take 16.
  std::snprintf(comments[1], sizeof comments[1],
                "\n\t<!-- TaxiwaySign x: 12.5000, y: -3.2500, offset 0x%.8X (%u) -->\n", first + 22, first + 22);
  // 22 + 16 = 38 for the third entry, and another 16 gives 54 for the fourth.
  std::snprintf(comments[2], sizeof comments[2], "\n\t<!-- TaxiwaySign x: 0.0000, y: 0.0000, offset 0x%.8X (%u) -->\n",
                first + 38, first + 38);
  std::snprintf(comments[3], sizeof comments[3], "\n\t<!-- TaxiwaySign x: 0.0000, y: 0.0000, offset 0x%.8X (%u) -->\n",
                first + 54, first + 54);
  EXPECT_EQ(s.output(), line(std::string(comments[0]) +
                             "\t\t<TaxiwaySign lat=\"45.000000\" lon=\"15.000000\" heading=\"360.00\"\n"
                             "\t\t\tsize=\"SIZE3\" justification=\"RIGHT\" label=\"&lt;A&gt;&#x26;&#x22;b&#x22;&#xE9;\" />\n" +
                             comments[1] + "\t\t<TaxiwaySign " + second_pos + " heading=\"180.00\"\n"
                             "\t\t\tsize=\"SIZE5\" justification=\"9\" label=\"ab\" />\n" +
                             comments[2] + "\t\t<TaxiwaySign lat=\"45.000000\" lon=\"15.000000\" heading=\"0.00\"\n"
                             "\t\t\tsize=\"SIZE1\" justification=\"LEFT\" label=\"abc\" />\n" +
                             comments[3] + "\t\t<TaxiwaySign lat=\"45.000000\" lon=\"15.000000\" heading=\"0.00\"\n"
                             "\t\t\tsize=\"SIZE1\" justification=\"LEFT\" label=\"d\" />\n"));
}

TEST(WriteTaxiwaySigns, CountOfZeroOrBelowWritesNothing) {
  // The lowest int32 is included because counting down from it or negating it would overflow.
  for (std::int32_t count : {0, -1, INT32_MIN}) {
    SignRun s;
    std::uint32_t object = s.add(taxiway_sign_object(kField, {{.label = "A"}}, count));
    ::Run& run = s.start();
    write_taxiway_signs(run, object);
    EXPECT_EQ(s.output(), "");
    // Such a count is a valid empty object, not damage.
    EXPECT_FALSE(run.in.damaged());
  }
}

TEST(WriteTaxiwaySigns, EntriesPastTheObjectStopAtItsEnd) {
  SignRun s;
  // The object claims 1000 entries but holds two.
  std::uint32_t object = s.add(taxiway_sign_object(kField, {{.label = "A"}, {.label = "B"}}, 1000));
  ::Run& run = s.start();
  testing::internal::CaptureStdout();
  write_taxiway_signs(run, object);
  std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(labels_of(s.output()), (std::vector<std::string>{"A", "B"}));
  char expected[200];
  // Each entry here takes 12 + 1 + 1 = 14 bytes, so the third would start 28 bytes behind the
  // first, which itself is at 32.
  std::snprintf(expected, sizeof expected,
                "Damaged input at offset 0x%.8X: taxiway sign entry 3 of 1000 goes past the end of its object\n",
                object + 32 + 28);
  EXPECT_EQ(console, expected);
}

TEST(WriteTaxiwaySigns, LabelWithoutItsZeroIsCutAtTheObjectsEnd) {
  SignRun s;
  // CDE makes the last entry 12 + 3 + 1 = 16 bytes, already even, so the object's final byte is
  // the terminator and not padding.
  Bytes object = taxiway_sign_object(kField, {{.label = "AB"}, {.label = "CDE"}});
  object.data.back() = 'F';  // the last label's terminator
  std::uint32_t at = s.add(object);
  ::Run& run = s.start();
  testing::internal::CaptureStdout();
  write_taxiway_signs(run, at);
  std::string console = testing::internal::GetCapturedStdout();
  // The overwritten terminator now counts as text, and the object's end closes the label after 4
  // bytes.
  EXPECT_EQ(labels_of(s.output()), (std::vector<std::string>{"AB", "CDEF"}));
  EXPECT_NE(console.find("taxiway sign label runs past the end of its data; cut after 4 bytes"), std::string::npos)
      << console;
}

TEST(WriteTaxiwaySigns, ObjectTooSmallForItsCountWritesNothing) {
  SignRun s;
  // Two bytes of content give a size of 0x1E, which ends the object before the full 0x20 bytes
  // that must be there ahead of the entries.
  std::uint32_t at = s.add(scenery_object(5, kField, Bytes().u16(1)));
  ::Run& run = s.start();
  testing::internal::CaptureStdout();
  write_taxiway_signs(run, at);
  std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(s.output(), "");
  EXPECT_NE(console.find("taxiway sign object of size 0x1E is smaller than its 0x20 bytes"), std::string::npos)
      << console;
}

}  // namespace
