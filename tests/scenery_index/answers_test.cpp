// The library index's answers over a database filled row by row: which
// definition is in effect, what deletes and exclusions hide, one airport's
// story.
#include "scenery_index/answers.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "scenery_index/database.h"
#include "scenery_index/report.h"
#include "tests/scenery_index/index_rows.h"
#include "tests/support/temp_folder.h"
#include "vexscan/vexscan.h"

namespace scenery_index {

using namespace vexscan;

namespace {

using library_test::Rows;

// What --icao adds after a story: the merged airport's header (these
// databases hold no parts and no checks).
const char* const kMergeRule =
    "the header from the definition in effect; every part of every definition kept unless a DeleteAirport record of "
    "a higher one removes it; the taxiway indices of lower definitions moved past those above (their own in "
    "brackets); an approximation of the simulator";
// Builds the closing part of an expected story: the merged header, passed in ready quoted, and a
// findings count of 0. The tests append it to the definitions they spell out, so this wording is
// kept in one place.
std::string merged_text(const std::string& ident, const std::string& header) {
  return "  Merged airport " + ident + " (" + kMergeRule + "):\n    header " + header + "\n  Findings: 0\n";
}

// North, west, south, east in degrees. The airports added without a position stand at 47.45,
// -122.31 and so lie inside; a position such as 10, 10 is how a case puts one outside.
const Rect kSeattle{47.6, -122.5, 47.3, -122.1};

// "KSEA: *Addon/B.bgl Base/A.bgl" for each conflict, the one in effect starred.
std::string conflicts_line(Database& db) {
  // Definitions are printed in the order find_conflicts returns them, highest rank first. The star
  // is separate from that order: it may stand on a later one when the first is hidden.
  std::string out;
  for (const Conflict& c : find_conflicts(db)) {
    out += (out.empty() ? "" : "; ") + c.ident + ":";
    for (const Definition& d : c.definitions)
      out += std::string(" ") + (d.in_effect ? "*" : "") + d.place.area_title + "/" + d.place.file_name;
  }
  return out;
}

// A case runs on a database of its own, filled by its lambda. An airport with fewer than two files
// in active areas gives no conflict, so the expected text is then empty.
TEST(Answers, TheDefinitionInEffect) {
  const struct {
    const char* name;
    std::function<void(Rows&)> fill;
    const char* expected;
  } cases[] = {
      {"a higher layer wins",
       [](Rows& r) {
         // The file names run against the layers, Z.bgl below and A.bgl above, so the case fails
         // if names are compared before layers.
         r.airport(r.file(r.area("Base", 1), "Z.bgl"), 0x40, "KSEA");
         r.airport(r.file(r.area("Addon", 2), "A.bgl"), 0x40, "KSEA");
       },
       "KSEA: *Addon/A.bgl Base/Z.bgl"},
      // Windows' order: ASCII letters upper-cased, then bytes ('.' 0x2E <
      // 'P' 0x50 < '_' 0x5F); names equal so by their bytes ('A' before 'a').
      {"within an area the name last in Windows' order wins",
       [](Rows& r) {
         // B.bgl leads although a.bgl has the larger first byte (0x61 against 0x42) and would come
         // out on top in a plain byte comparison. The rows go in out of order, so the order of
         // insertion does not give the expected result either.
         std::int64_t a = r.area("Base", 1);
         r.airport(r.file(a, "B.bgl"), 0x40, "KSEA");
         r.airport(r.file(a, "a.bgl"), 0x40, "KSEA");
         r.airport(r.file(a, "APX.bgl"), 0x40, "KSEA");
         r.airport(r.file(a, "A_B.bgl"), 0x40, "KSEA");
         r.airport(r.file(a, "A.bgl"), 0x40, "KSEA");
       },
       "KSEA: *Base/B.bgl Base/A_B.bgl Base/APX.bgl Base/a.bgl Base/A.bgl"},
      {"of two areas of one layer the later wins",
       [](Rows& r) {
         // Both areas are on layer 5, and the one added later wins even though its file name A.bgl
         // sorts before Z.bgl: the order of areas is settled before file names.
         r.airport(r.file(r.area("First", 5), "Z.bgl"), 0x40, "KSEA");
         r.airport(r.file(r.area("Later", 5), "A.bgl"), 0x40, "KSEA");
       },
       "KSEA: *Later/A.bgl First/Z.bgl"},
      {"inactive areas do not count",
       [](Rows& r) {
         // Off would win with layer 9 if it were active. KBFI is a second ident, so both airports
         // are left with one active definition.
         r.airport(r.file(r.area("Base", 1), "A.bgl"), 0x40, "KSEA");
         r.airport(r.file(r.area("Off", 9, false), "A.bgl"), 0x40, "KSEA");
         r.airport(r.file(r.area("Addon", 2), "A.bgl"), 0x40, "KBFI");
       },
       ""},
      {"two records in one file are no conflict",
       [](Rows& r) {
         std::int64_t f = r.file(r.area("Base", 1), "A.bgl");
         r.airport(f, 0x40, "KSEA"), r.airport(f, 0x80, "KSEA");
       },
       ""},
      {"an Exclude= line of a higher area hides the highest",
       [](Rows& r) {
         // Base's airport stands at 10, 10, outside kSeattle, and Addon's stands inside it. The
         // line in Cover, on layer 4, lies above both, so it hides Addon's alone, and the star
         // moves to the lower definition while the order stays.
         r.airport(r.file(r.area("Base", 1), "A.bgl"), 0x40, "KSEA", 10, 10);
         r.airport(r.file(r.area("Addon", 3), "A.bgl"), 0x40, "KSEA");
         r.cfg_exclude(r.area("Cover", 4), 12, kSeattle, "objects,airports");
       },
       "KSEA: Addon/A.bgl *Base/A.bgl"},
      {"an Exclude= line of other categories hides nothing",
       [](Rows& r) {
         r.airport(r.file(r.area("Base", 1), "A.bgl"), 0x40, "KSEA");
         r.airport(r.file(r.area("Addon", 3), "A.bgl"), 0x40, "KSEA");
         r.cfg_exclude(r.area("Cover", 4), 12, kSeattle, "objects");
       },
       "KSEA: *Addon/A.bgl Base/A.bgl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rows rows;
    c.fill(rows);
    EXPECT_EQ(conflicts_line(rows.db()), c.expected);
  }
}

TEST(Answers, TheDefinitionInEffectUnderAnExcludeLine) {
  // The Exclude= line covers the two lower ones; the one outside it wins.
  Rows r;
  // Both airports take the default position inside kSeattle and lie below Cover, and an empty
  // category list covers airports too. So neither is in effect, yet the conflict itself is still
  // reported with both definitions.
  r.airport(r.file(r.area("Base", 1), "A.bgl"), 0x40, "KSEA");
  r.airport(r.file(r.area("Addon", 3), "A.bgl"), 0x40, "KSEA");
  r.cfg_exclude(r.area("Cover", 4), 12, kSeattle, "");
  std::vector<Conflict> c = find_conflicts(r.db());
  ASSERT_EQ(c.size(), 1u);
  EXPECT_FALSE(c[0].definitions[0].in_effect);
  EXPECT_FALSE(c[0].definitions[1].in_effect);
}

// "runway 16L/34R, start RUNWAY 16L" for each hidden definition.
std::string removed_line(Database& db) {
  // Flattens delete, hidden definition and removed part into one line. A definition from which
  // nothing was removed still prints its area title, as in "Base:".
  std::string out;
  for (const DeleteEffect& e : find_hidden(db).deletes)
    for (const HiddenDefinition& h : e.hidden) {
      out += (out.empty() ? "" : "; ") + h.definition.place.area_title + ":";
      for (const RemovedPart& p : h.parts) out += " [" + p.kind + (p.what.empty() ? "" : " " + p.what) + "]";
    }
  return out;
}

// Addon's DeleteAirport record is applied to the KSEA definition below it. Deletes come in two
// forms: categories such as "runways", which take out the whole kind, and items such as "runway
// 34L", which take out one thing.
TEST(Answers, WhatADeleteRemoves) {
  const struct {
    const char* name;
    const char* deletes;
    std::vector<std::string> items;
    const char* expected;
  } cases[] = {
      {"all runways", "runways", {}, "Base: [runway 16L/34R] [runway 16R/34L]"},
      {"one runway by either end", "", {"runway 34L"}, "Base: [runway 16R/34L]"},
      {"starts and a frequency", "starts", {"frequency 119.900"}, "Base: [start RUNWAY 16L] [frequency TOWER 119.900]"},
      {"parts not indexed one by one", "taxiways,approaches", {}, "Base: [taxiways 120 points, 80 paths] [approaches]"},
      {"nothing that is there", "", {"runway 09", "frequency 121.500"}, "Base:"},
  };
  // A runway is found by either of its ends, so 34L removes 16R/34L and leaves 16L/34R. Frequency
  // 119.900 matches the stored 119.9. Taxiways are reported as counts, and approaches by the bare
  // word, as these rows hold none of them. Items that match nothing leave the definition listed
  // without parts.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rows r;
    std::int64_t base = r.airport(r.file(r.area("Base", 1), "APX.bgl"), 0x40, "KSEA");
    r.runway(base, 0x60, "16L/34R"), r.runway(base, 0x90, "16R/34L");
    r.start(base, 0xC0, "16L");
    r.com(base, 0xD0, "TOWER", 119.9), r.com(base, 0xE0, "GROUND", 121.7);
    r.taxiways(base, 120, 80);
    std::int64_t addon = r.airport(r.file(r.area("Addon", 2), "AF2_KSEA.bgl"), 0x40, "KSEA");
    r.delete_airport(addon, 0x58, c.deletes, c.items);
    // Higher and other definitions are not touched.
    r.runway(r.airport(r.file(r.area("Top", 3), "T.bgl"), 0x40, "KSEA"), 0x60, "16L/34R");
    // KBFI shares layer 1 and the runway name with Base's KSEA; it stays out because a delete is
    // bound to its own airport's ident.
    r.runway(r.airport(r.file(r.area("Base2", 1), "B.bgl"), 0x40, "KBFI"), 0x60, "16L/34R");
    EXPECT_EQ(removed_line(r.db()), c.expected);
  }
}

TEST(Answers, ADeleteWithinOneArea) {
  // The later file of one area deletes from the earlier one, not the reverse;
  // "a.bgl" comes before "B.bgl" as Windows lists them.
  Rows r;
  std::int64_t a = r.area("Base", 1);
  std::int64_t early = r.airport(r.file(a, "a.bgl"), 0x40, "KSEA");
  r.runway(early, 0x60, "16L/34R");
  r.delete_airport(early, 0x58, "runways");
  std::int64_t late = r.airport(r.file(a, "B.bgl"), 0x40, "KSEA");
  r.runway(late, 0x60, "16C/34C");
  r.delete_airport(late, 0x58, "runways");
  std::vector<DeleteEffect> d = find_hidden(r.db()).deletes;
  // Both deletes are listed, the higher holder first. The one in B.bgl removes 16L/34R from a.bgl
  // and leaves its own 16C/34C, hence one hidden definition; the one in a.bgl has nothing below it
  // and keeps an empty list.
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].holder.place.file_name, "B.bgl");
  ASSERT_EQ(d[0].hidden.size(), 1u);
  EXPECT_EQ(d[0].hidden[0].parts.at(0).what, "16L/34R");
  EXPECT_TRUE(d[1].hidden.empty());
}

// Joins the hidden things in the order they were returned, so the tests below check that order
// too.
std::string labels(const std::vector<HiddenThing>& things) {
  std::string out;
  for (const HiddenThing& t : things) out += (out.empty() ? "" : ", ") + t.kind + " " + t.label;
  return out;
}

TEST(Answers, WhatAnExclusionRectangleHides) {
  const Rect kAcross{10, 179, -10, -179};  // west above east: across 180°
  const struct {
    const char* name;
    Rect rect;
    const char* categories;
    const char* expected;
  } cases[] = {
      {"its categories only", kAcross, "library,windsock", "object library, object windsock"},
      {"all", kAcross, "all", "object library, object windsock, object beacon"},
      {"not across 180°", Rect{10, -1, -10, 1}, "all", "object library"},
      {"a category nothing has", kAcross, "trigger", ""},
  };
  // kAcross runs from 179 east to 179 west, so 179.5, -179.5 and 180 are inside and 0.5 is not. A
  // comparison that took west as the smaller number would find nothing there. The rectangle from
  // -1 to 1 holds just the object at 0.5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rows r;
    std::int64_t low = r.file(r.area("Base", 1), "OBJ.bgl");
    r.object(low, 0x40, "library", 0, 179.5);
    r.object(low, 0x80, "windsock", 5, -179.5);
    r.object(low, 0xC0, "beacon", -9, 180);
    r.object(low, 0x100, "library", 0, 0.5);     // inside only the rectangle that does not cross
    r.object(low, 0x140, "library", 11, 179.5);  // north of it
    std::int64_t high = r.file(r.area("Addon", 2), "X.bgl");
    r.exclusion(high, 0x20, c.rect, c.categories);
    r.object(high, 0x40, "library", 0, 179.5);  // its own file: not hidden
    r.object(r.file(r.area("Top", 3), "T.bgl"), 0x40, "library", 0, 179.5);
    std::vector<ExclusionEffect> e = find_hidden(r.db()).exclusions;
    // An exclusion is reported even when it hides nothing, as with "trigger", whose expected text
    // is empty.
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(labels(e[0].hidden), c.expected);
  }
}

TEST(Answers, WhatAnExcludeLineHides) {
  const struct {
    const char* categories;
    const char* expected;
  } cases[] = {
      {"", "airport KSEA, runway 16L/34R, navaid VOR SEA, navaid NDB BF, object library"},
      {"airports,vors", "airport KSEA, navaid VOR SEA"},
      {"objects, ndbs", "navaid NDB BF, object library"},
  };
  // An empty list covers the runway as well, while "airports" names the airport but not its
  // runway. The blank after the comma in "objects, ndbs" does not matter, and the navaid still
  // comes before the object although the words stand the other way round.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.categories);
    Rows r;
    std::int64_t low = r.file(r.area("Base", 1), "APX.bgl");
    r.runway(r.airport(low, 0x40, "KSEA"), 0x60, "16L/34R");
    r.navaid(low, 0x100, "VOR", "SEA", 47.43, -122.3);
    r.navaid(low, 0x140, "NDB", "BF", 47.5, -122.2);
    r.object(low, 0x180, "library", 47.4, -122.4);
    r.airport(low, 0x200, "KPAE", 47.9, -122.28);  // outside
    std::int64_t cover = r.area("Cover", 2);
    r.cfg_exclude(cover, 12, kSeattle, c.categories);
    r.airport(r.file(cover, "OWN.bgl"), 0x40, "KSEA");  // its own area: not hidden
    r.airport(r.file(r.area("Top", 3), "T.bgl"), 0x40, "KSEA");
    std::vector<CfgExclusionEffect> e = find_hidden(r.db()).cfg_exclusions;
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(labels(e[0].hidden), c.expected);
  }
}

// The story comes from the database alone, as vexscan --no-scan reads it.
TEST(Answers, OneAirportsStory) {
  // Three active definitions, with marks that come from higher areas. Top, at latitude 48.5, is
  // outside both rectangles and carries no mark. Addon lies under Cover's line but is not marked
  // by its own exclusion rectangle. Base gets three marks: the delete, the rectangle and the line.
  Rows r;
  std::int64_t base = r.airport(r.file(r.area("Base", 1), "APX.bgl"), 0x40, "KSEA", 47.45, -122.31, "Seattle");
  r.runway(base, 0x60, "16L/34R");
  r.com(base, 0xD0, "TOWER", 119.9);
  std::int64_t addon_area = r.area("Addon", 2);
  std::int64_t addon_file = r.file(addon_area, "AF2_KSEA.bgl");
  std::int64_t addon = r.airport(addon_file, 0x40, "KSEA", 47.4499, -122.3118, "Seattle-Tacoma \"Intl\"");
  r.runway(addon, 0x60, "16C/34C", 161.5, 47.44, -122.31);
  r.delete_airport(addon, 0x58, "runways", {"frequency 119.900"});
  r.exclusion(addon_file, 0x400, kSeattle, "all");
  r.cfg_exclude(r.area("Cover", 3), 7, Rect{48, -123, 47, -122}, "airports");
  r.airport(r.file(r.area("Top", 4), "T.bgl"), 0x40, "KSEA", 48.5, -122.31, "Moved");
  std::ostringstream out, err;
  // With --no-scan the run keeps to the rows above, and the files under /lib need not exist. The
  // ident is given in lower case and still finds KSEA.
  int code = run_vexscan({"--no-scan", "--db", r.file_name(), "--icao", "ksea"}, out, err);
  EXPECT_EQ(code, kExitClean);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(out.str(),
            "Airport KSEA: 3 definitions; * the one in effect: a higher layer wins; areas of one layer: the later in "
            "scenery.cfg; files of one area: the name last as Windows lists them, letter case aside (an "
            "approximation of the simulator)\n"
            "  * layer 4, area \"Top\": /lib/Top/T.bgl at 0x40 \"Moved\" at 48.500000,-122.310000\n"
            "    layer 2, area \"Addon\": /lib/Addon/AF2_KSEA.bgl at 0x40 \"Seattle-Tacoma \"Intl\"\" at "
            "47.449900,-122.311800\n"
            "      runway 16C/34C: centre 47.440000,-122.310000, heading 161.50, 3000.0 m x 45.0 m, ASPHALT\n"
            "      DeleteAirport at 0x58: deletes runways; frequency 119.900\n"
            "      hidden by scenery.cfg line 7 (layer 3, area \"Cover\"): airports\n"
            "    layer 1, area \"Base\": /lib/Base/APX.bgl at 0x40 \"Seattle\" at 47.450000,-122.310000\n"
            "      runway 16L/34R: centre 47.450000,-122.310000, heading 160.00, 3000.0 m x 45.0 m, ASPHALT\n"
            "      removed by the DeleteAirport in layer 2, area \"Addon\": /lib/Addon/AF2_KSEA.bgl at 0x58: runway "
            "16L/34R, frequency TOWER 119.900\n"
            "      under the exclusion rectangle in layer 2, area \"Addon\": /lib/Addon/AF2_KSEA.bgl at 0x400: all\n"
            "      hidden by scenery.cfg line 7 (layer 3, area \"Cover\"): airports\n" +
                merged_text("KSEA", "\"Moved\": /lib/Top/T.bgl at 0x40 (layer 4, area \"Top\")"));
  // An unknown ident is answered in words on the normal output; the exit code is what tells a
  // calling program that the airport was not found.
  std::ostringstream unknown_out, unknown_err;
  EXPECT_EQ(run_vexscan({"--no-scan", "--db", r.file_name(), "--icao", "KXXX"}, unknown_out, unknown_err),
            kExitUnknownAirport);
  EXPECT_EQ(unknown_out.str(), "Airport KXXX: not defined in any active area\n");
}

// What a story says of definitions outside the ranking and of lines over
// it: --icao from the database alone.
TEST(Answers, StoryMarks) {
  const char* const kRule =
      "; * the one in effect: a higher layer wins; areas of one layer: the later in scenery.cfg; files of one area: "
      "the name last as Windows lists them, letter case aside (an approximation of the simulator)\n";
  const struct {
    const char* name;
    std::function<void(Rows&)> fill;
    int code;
    std::string expected;
  } cases[] = {
      {"only in an inactive area",
       [](Rows& r) {
         // Off on layer 9 and Off2 on layer 2 both lie above Base, yet Base keeps the star and its
         // text has no removal line. Inactive definitions are listed apart, with their own runways
         // and deletes, from the higher layer down.
         std::int64_t off = r.airport(r.file(r.area("Off", 9, false), "A.bgl"), 0x40, "KSEA", 47.45, -122.31, "Old");
         r.runway(off, 0x60, "16L/34R");
         r.delete_airport(off, 0x58, "runways");
         r.airport(r.file(r.area("Base", 1), "A.bgl"), 0x40, "KSEA", 47.45, -122.31, "Seattle");
         r.delete_airport(r.airport(r.file(r.area("Off2", 2, false), "A.bgl"), 0x40, "KSEA"), 0x58, "runways");
       },
       kExitClean,
       std::string("Airport KSEA: 1 definition") + kRule +
           "  * layer 1, area \"Base\": /lib/Base/A.bgl at 0x40 \"Seattle\" at 47.450000,-122.310000\n"
           "  Not loaded (inactive areas, never in effect): 2 definitions\n"
           "    layer 9, area \"Off\": /lib/Off/A.bgl at 0x40 \"Old\" at 47.450000,-122.310000\n"
           "      runway 16L/34R: centre 47.450000,-122.310000, heading 160.00, 3000.0 m x 45.0 m, ASPHALT\n"
           "      DeleteAirport at 0x58: deletes runways\n"
           "    layer 2, area \"Off2\": /lib/Off2/A.bgl at 0x40 \"\" at 47.450000,-122.310000\n"
           "      DeleteAirport at 0x58: deletes runways\n" +
           merged_text("KSEA", "\"Seattle\": /lib/Base/A.bgl at 0x40 (layer 1, area \"Base\")")},
      {"defined in inactive areas alone",
       [](Rows& r) { r.airport(r.file(r.area("Off", 9, false), "A.bgl"), 0x40, "KSEA", 47.45, -122.31, "Old"); },
       kExitUnknownAirport,
       "Airport KSEA: not defined in any active area\n"
       "  Not loaded (inactive areas, never in effect): 1 definition\n"
       "    layer 9, area \"Off\": /lib/Off/A.bgl at 0x40 \"Old\" at 47.450000,-122.310000\n"},
      {"from a damaged file",
       [](Rows& r) {
         // B.bgl stays in effect although damaged: damage adds a mark and does not change the
         // rank. The reason is printed after the mark when the file has one, as A.bgl does.
         std::int64_t a = r.area("Base", 1);
         r.airport(r.file(a, "A.bgl", 3, "the section table runs past the end"), 0x40, "KSEA");
         r.airport(r.file(a, "B.bgl", 3), 0x40, "KSEA");
       },
       kExitClean,
       std::string("Airport KSEA: 2 definitions") + kRule +
           "  * layer 1, area \"Base\": /lib/Base/B.bgl at 0x40 \"\" at 47.450000,-122.310000\n"
           "      from a damaged file\n"
           "    layer 1, area \"Base\": /lib/Base/A.bgl at 0x40 \"\" at 47.450000,-122.310000\n"
           "      from a damaged file: the section table runs past the end\n" +
           merged_text("KSEA", "\"\": /lib/Base/B.bgl at 0x40 (layer 1, area \"Base\")")},
      {"Exclude= lines that hide only other things",
       [](Rows& r) {
         r.airport(r.file(r.area("Base", 1), "A.bgl"), 0x40, "KSEA");
         std::int64_t cover = r.area("Cover", 3);
         r.cfg_exclude(cover, 7, kSeattle, "objects");
         r.cfg_exclude(cover, 8, kSeattle, "navaids,library");
         r.cfg_exclude(cover, 9, Rect{10, 10, 9, 11}, "objects");   // not over it
         r.cfg_exclude(r.area("Under", 0), 3, kSeattle, "objects");  // below it
       },
       kExitClean,
       std::string("Airport KSEA: 1 definition") + kRule +
           "  * layer 1, area \"Base\": /lib/Base/A.bgl at 0x40 \"\" at 47.450000,-122.310000\n"
           "      under scenery.cfg line 7 (layer 3, area \"Cover\"): objects\n"
           "      under scenery.cfg line 8 (layer 3, area \"Cover\"): navaids,library\n" +
           merged_text("KSEA", "\"\": /lib/Base/A.bgl at 0x40 (layer 1, area \"Base\")")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rows r;
    c.fill(r);
    std::ostringstream out, err;
    EXPECT_EQ(run_vexscan({"--no-scan", "--db", r.file_name(), "--icao", "KSEA"}, out, err), c.code);
    EXPECT_EQ(out.str(), c.expected);
    EXPECT_EQ(err.str(), "");
  }
}

TEST(Answers, EveryAirportAskedIsAnswered) {
  Rows r;
  r.airport(r.file(r.area("Off", 9, false), "A.bgl", 3, "cut short"), 0x40, "KOFF");
  r.cfg_exclude(r.area("Cover", 10), 7, kSeattle, "objects");
  r.airport(r.file(r.area("Base", 1), "A.bgl"), 0x40, "KSEA");
  std::ostringstream text, text_err;
  // Three idents, the last given in lower case and as a single argument with "=". Two of them are
  // in no active area, which decides the exit code, yet KSEA's story is still told, and the
  // answers follow the order asked.
  EXPECT_EQ(run_vexscan({"--no-scan", "--db", r.file_name(), "--icao", "KSEA", "--icao", "KXXX", "--icao=koff"},
                        text, text_err),
            kExitUnknownAirport);
  EXPECT_EQ(text.str().substr(0, text.str().find(':')), "Airport KSEA");
  EXPECT_NE(text.str().find("\nAirport KXXX: not defined in any active area\n"
                            "Airport KOFF: not defined in any active area\n"
                            "  Not loaded (inactive areas, never in effect): 1 definition\n"),
            std::string::npos)
      << text.str();
  // The arrays of a definition that has nothing to tell: they appear empty and are not left out,
  // so a reader of the JSON finds the same keys.
  const std::string kNone = "\"runways\":[],\"deletes\":[],\"removed_by\":[],\"exclusions\":[],\"cfg_exclusions\":[]";
  const struct {
    std::vector<std::string> idents;
    int code;
    std::string airports;
  } cases[] = {
      {{"KXXX"}, kExitUnknownAirport, "\"airport\":null"},
      {{"ksea", "KOFF", "KXXX"},
       kExitUnknownAirport,
       "\"airports\":[{\"ident\":\"KSEA\",\"definitions\":[{\"definition\":{\"ident\":\"KSEA\",\"name\":\"\","
       "\"lat\":47.45,\"lon\":-122.31,\"file\":\"/lib/Base/A.bgl\",\"area\":\"Base\",\"layer\":1,\"offset\":64,"
       "\"in_effect\":true,\"loaded\":true,\"damage\":null}," +
           kNone +
           ",\"cfg_exclusions_over\":[{\"line\":7,\"area\":\"Cover\",\"layer\":10,\"north\":47.6,\"west\":-122.5,"
           "\"south\":47.3,\"east\":-122.1,\"categories\":\"objects\"}]}],\"not_loaded\":[],"
           "\"merged\":{\"ident\":\"KSEA\",\"model\":\"" + kMergeRule + "\",\"header\":{\"name\":\"\",\"lat\":47.45,"
           "\"lon\":-122.31,\"elevation_m\":0,\"magvar_deg\":0,\"file\":\"/lib/Base/A.bgl\",\"area\":\"Base\","
           "\"layer\":1,\"offset\":64},\"parts\":[],\"removed\":[]},\"findings\":[]},"
           "{\"ident\":\"KOFF\",\"definitions\":[],\"not_loaded\":[{\"definition\":{\"ident\":\"KOFF\",\"name\":\"\","
           "\"lat\":47.45,\"lon\":-122.31,\"file\":\"/lib/Off/A.bgl\",\"area\":\"Off\",\"layer\":9,\"offset\":64,"
           "\"in_effect\":false,\"loaded\":false,\"damage\":\"cut short\"}," +
           kNone + ",\"cfg_exclusions_over\":[]}],\"merged\":null,\"findings\":[]},null]"},
  };
  // One ident gives an "airport" value, several an "airports" array. In the array an ident without
  // a definition stays as null, so places match the order asked. KOFF is not null, as it has a
  // definition that was not loaded, but its "merged" is. Offset 64 is 0x40 in decimal.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.airports);
    std::vector<std::string> args = {"--no-scan", "--db", r.file_name(), "--json"};
    for (const std::string& ident : c.idents) args.insert(args.end(), {"--icao", ident});
    std::ostringstream out, err;
    EXPECT_EQ(run_vexscan(args, out, err), c.code);
    EXPECT_EQ(out.str(), "{\"database\":" + json_quoted(r.file_name()) + ",\"problems\":[]," + c.airports + "}\n");
    EXPECT_EQ(err.str(), "");
  }
}

TEST(Answers, NoScanNeedsADatabase) {
  TempFolder t;
  std::ostringstream out, err;
  EXPECT_EQ(run_vexscan({"--no-scan", "--db", (t / "none.sqlite").string()}, out, err), kExitFailed);
  EXPECT_EQ(err.str(),
            "vexscan: there is no database '" + (t / "none.sqlite").string() + "': scan the library first\n");
  // Opening a missing SQLite file creates it by default, so this shows that the refusal leaves no
  // empty database behind for a later run to find.
  EXPECT_FALSE(fs::exists(t / "none.sqlite"));
}

}  // namespace
}  // namespace scenery_index
