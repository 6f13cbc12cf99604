// The merged airport: definitions of one ident across layers, files of one
// area and inactive areas, with and without DeleteAirport records; each
// part kept with its source, each part removed with the record that
// removed it, and the taxiway networks of different definitions apart.
#include "scenery_index/merged_airport.h"

#include "airport_checks/checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "scenery_index/content.h"
#include "scenery_index/decode.h"
#include "scenery_index/library_rules.h"
#include "scenery_index/database.h"
#include "tests/support/temp_folder.h"

namespace scenery_index {
namespace {


// One definition: its area (title, layer, active), file name and the
// airport's elements as the decoder writes them.
struct DefinitionText {
  // Serves as the area's key, title and folder name alike, so two definitions with the same text
  // here are two files of one area.
  const char* area;
  int layer;
  bool active;
  // Also written as the airport's name, which lets the "header" line of the merged airport show
  // whose header was taken.
  const char* file;
  // May be empty: the tests that write decoded content themselves use that to get the area and
  // file rows.
  std::string body;
};

// An element after the comment that gives its record offset.
std::string at(int offset, const std::string& element) {
  // The longest text an int can give is 48 characters, so it fits with its terminator.
  char comment[64];
  std::snprintf(comment, sizeof comment, "<!-- Record, offset 0x%08X (%d) -->", offset, offset);
  return comment + element;
}

// Heading and number are independent; a runway 09 has to be given 90 or it lies along 160.
std::string runway(int offset, const char* number, double heading = 160) {
  return at(offset, std::string("<Runway lat=\"47.5\" lon=\"-122.3\" heading=\"") + std::to_string(heading) +
                        "\" length=\"3000\" width=\"45\" number=\"" + number +
                        "\" designator=\"NONE\" surface=\"ASPHALT\" />");
}
std::string start(int offset, const char* number) {
  return at(offset, std::string("<Start type=\"RUNWAY\" lat=\"47.5\" lon=\"-122.3\" heading=\"160\" number=\"") +
                        number + "\" designator=\"NONE\" />");
}
std::string com(int offset, const char* mhz) {
  return at(offset, std::string("<Com frequency=\"") + mhz + "\" type=\"TOWER\" name=\"Tower\" />");
}
// A small network: points 0 and 1, parking 0, a taxi path and a parking path.
std::string network(int offset) {
  // One offset comment stands before the whole group, so its points and its parking share a record
  // offset, as the repeated 0x60 in the expected lines shows. The end of the PARKING path is a
  // parking index, not a point index: it runs from point 1 to parking 0.
  return at(offset,
            "<TaxiwayPoint index=\"0\" type=\"NORMAL\" lat=\"47.5\" lon=\"-122.3\" />"
            "<TaxiwayPoint index=\"1\" type=\"HOLD_SHORT\" lat=\"47.501\" lon=\"-122.3\" />"
            "<TaxiwayParking index=\"0\" lat=\"47.502\" lon=\"-122.3\" heading=\"0\" radius=\"18\" type=\"GATE_MEDIUM\""
            " name=\"GATE_A\" number=\"1\" pushBack=\"NONE\" />"
            "<TaxiName index=\"0\" name=\"A\" />"
            "<TaxiwayPath type=\"TAXI\" start=\"0\" end=\"1\" width=\"15\" name=\"0\" />"
            "<TaxiwayPath type=\"PARKING\" start=\"1\" end=\"0\" width=\"15\" name=\"0\" />");
}
// The flags are attribute text put in as given and the items are child elements. Either may be
// empty, so a record can hold just flags or just single deletes.
std::string deletes(int offset, const std::string& flags, const std::string& items = "") {
  return at(offset, "<DeleteAirport " + flags + ">" + items + "</DeleteAirport>");
}

// A database filled by SQL and the content writer, with no scenery files on disk and no scan. Each
// add gives one definition of KXYZ, and ids count up in the order of the adds, which some tests
// rely on when they use 1 and 2.
class Library {
 public:
  Library() {
    std::string error;
    db_ = Database::open(tree_ / "lib.sqlite", "test library", {}, error);
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed open
    // is thrown and ends the test before the null pointer is used.
    if (!db_) throw std::runtime_error(error);
    // Skips waiting for the disk. The database goes away with its folder, so surviving a power
    // loss does not matter.
    db_->exec("PRAGMA synchronous = OFF");
  }

  void add(const DefinitionText& d) {
    // A repeated area updates its layer rather than doing nothing, because RETURNING gives a row
    // only for one inserted or updated, and the second file of an area needs the id too. The
    // active flag keeps its value from the first add. The position is the count of areas already
    // present, so the first gets 0.
    Statement area = db_->prepare(
        "INSERT INTO areas (area_key, cfg_number, title, local, folder, layer, active, required, position) "
        "VALUES (?1, ?2, ?1, ?1, '/lib/' || ?1, ?2, ?3, 0, (SELECT count(*) FROM areas)) "
        "ON CONFLICT (area_key) DO UPDATE SET layer = ?2 RETURNING area_id");
    area.bind(1, std::string_view(d.area)).bind(2, std::int64_t{d.layer}).bind(3, std::int64_t{d.active}).step();
    const std::int64_t area_id = area.int64(0);
    // In autocommit mode the insert is complete only once its statement finishes, so it is reset
    // as soon as the id has been read, before the next statement runs.
    area.reset();
    // Size and time are fixed at 1, as no file stands behind the row. The path joins area and
    // name: APX.bgl of Base becomes /lib/Base/APX.bgl.
    Statement file = db_->prepare(
        "INSERT INTO files (area_id, path, name, size_bytes, mtime_ns, kind) "
        "VALUES (?1, '/lib/' || ?2 || '/' || ?3, ?3, 1, 1, 0) RETURNING file_id");
    file.bind(1, area_id).bind(2, std::string_view(d.area)).bind(3, std::string_view(d.file)).step();
    const std::int64_t file_id = file.int64(0);
    file.reset();
    const std::string xml = "<FSData>" + at(0x10, "<Airport ident=\"KXYZ\" name=\"" + std::string(d.file) +
                                                     "\" lat=\"47.5\" lon=\"-122.3\" alt=\"10\">" + d.body +
                                                     "</Airport>") +
                            "</FSData>";
    // Goes through the same document reader and content writer as other text, so the tests start
    // from rows in their stored form rather than from hand-made ones.
    ContentWriter(*db_).write(file_id, fsdata::read_document_text(xml));
  }

  Database& db() { return *db_; }

 private:
  // Declared before the database so that it is destroyed after it: the database closes before its
  // folder is removed.
  TempFolder tree_;
  std::unique_ptr<Database> db_;
};

std::string hex(std::int64_t offset) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<long long>(offset));
  return buffer;
}

// "FILE@OFFSET" of a part.
std::string source(const MergedAirport& m, const PartOrigin& o, std::uint64_t offset) {
  // The file comes from the part's origin but the offset from the part itself, so a line is right
  // only if the two still belong together after the merge.
  return m.definitions[o.definition].place.file_name + "@" + hex(static_cast<std::int64_t>(offset));
}

// The merged airport as lines: the header's file, each part with its
// source, each removal with the record that made it.
std::vector<std::string> lines(const MergedAirport& m) {
  // The order here, runways, starts, coms, points, parkings, paths and then removals, is the order
  // the expected lists must follow.
  const fsdata::Airport& a = m.airport;
  std::vector<std::string> out{"header " + a.name};
  for (std::size_t i = 0; i < a.runways.size(); ++i)
    out.push_back("runway " + a.runways[i].number + " " + source(m, m.origins.runways[i], a.runways[i].offset));
  // The origins run parallel to the airport's marks of every kind, so i has to count the marks
  // that are skipped too; counting starts alone would pair a start with another mark's source.
  for (std::size_t i = 0; i < a.marks.size(); ++i)
    if (a.marks[i].kind == fsdata::MarkKind::Start)
      out.push_back("start " + a.marks[i].runway + " " + source(m, m.origins.marks[i], a.marks[i].offset));
  // Rounded to whole kilohertz, so 118.300 reads 118300 whatever the last digits of the stored
  // value.
  for (std::size_t i = 0; i < a.coms.size(); ++i)
    out.push_back("com " + std::to_string(std::lround(a.coms[i].frequency * 1000)) + " " +
                  source(m, m.origins.coms[i], a.coms[i].offset));
  // First the merged index, then the file's own in brackets: "point 2 (0)" of APX.bgl is its point
  // 0, moved past the add-on's 0 and 1.
  for (std::size_t i = 0; i < a.network.points.size(); ++i)
    out.push_back("point " + std::to_string(a.network.points[i].index) + " (" +
                  std::to_string(m.origins.points[i].index) + ") " +
                  source(m, m.origins.points[i], a.network.points[i].offset));
  for (std::size_t i = 0; i < a.parkings.size(); ++i)
    out.push_back("parking " + std::to_string(a.parkings[i].index) + " (" +
                  std::to_string(m.origins.parkings[i].index) + ") " +
                  source(m, m.origins.parkings[i], a.parkings[i].offset));
  // Paths are listed without a source; their renumbered ends and name show which network they
  // belong to.
  for (const fsdata::TaxiwayPath& p : a.network.paths)
    out.push_back("path " + p.type + " " + std::to_string(p.start) + "-" + std::to_string(p.end) + " name " +
                  std::to_string(p.name));
  // Names both sides of a removal: the file that lost the part, then the file and offset of the
  // DeleteAirport record that took it.
  for (const MergedRemoval& r : m.removed)
    out.push_back("removed " + r.kind + " " + r.what + " of " + m.definitions[r.definition].place.file_name +
                  " by " + m.definitions[r.by_definition].place.file_name + "@" +
                  hex(static_cast<std::int64_t>(r.by_offset)));
  return out;
}

struct MergeCase {
  const char* name;
  std::vector<DefinitionText> definitions;
  std::vector<std::string> merged;
};

// Each part, or group of parts, has an offset of its own, so a line names it without doubt. This
// must stay above kCases, which copies it: globals of one file are initialised in the order they
// are defined.
const std::string kStock = runway(0x20, "16") + runway(0x30, "09", 90) + start(0x40, "16") + com(0x50, "118.300") +
                           com(0x58, "121.700") + network(0x60);

// The definition in effect comes first although it was added last. In the first case the stock
// network moves behind the add-on's: points 0 and 1 become 2 and 3, parking 0 and name 0 become 1,
// so the stock path PARKING 1-0 reads 3-1. In the third, an entry for 34 removes 16, the same
// runway from its other end. The fifth adds B.bgl before A.bgl and the base last, so rank cannot
// come from the order of the adds.
const MergeCase kCases[] = {
    {"no delete: every part of both layers, the header from the top",
     {{"Base", 1, true, "APX.bgl", kStock}, {"Addon", 5, true, "AF2.bgl", runway(0x20, "17") + network(0x60)}},
     {"header AF2.bgl", "runway 17 AF2.bgl@0x20", "runway 16 APX.bgl@0x20", "runway 09 APX.bgl@0x30",
      "start 16 APX.bgl@0x40", "com 118300 APX.bgl@0x50", "com 121700 APX.bgl@0x58", "point 0 (0) AF2.bgl@0x60",
      "point 1 (1) AF2.bgl@0x60", "point 2 (0) APX.bgl@0x60", "point 3 (1) APX.bgl@0x60",
      "parking 0 (0) AF2.bgl@0x60", "parking 1 (0) APX.bgl@0x60", "path TAXI 0-1 name 0", "path PARKING 1-0 name 0",
      "path TAXI 2-3 name 1", "path PARKING 3-1 name 1"}},
    {"every flag: nothing of the lower layer but what no flag names",
     {{"Base", 1, true, "APX.bgl", kStock},
      {"Addon", 5, true, "AF2.bgl",
       deletes(0x18, "deleteAllRunways=\"TRUE\" deleteAllStarts=\"TRUE\" deleteAllFrequencies=\"TRUE\" "
                     "deleteAllTaxiways=\"TRUE\"") +
           runway(0x20, "17")}},
     {"header AF2.bgl", "runway 17 AF2.bgl@0x20", "removed runway 16/34 of APX.bgl by AF2.bgl@0x18",
      "removed runway 09/27 of APX.bgl by AF2.bgl@0x18", "removed frequency TOWER 118.300 of APX.bgl by AF2.bgl@0x18",
      "removed frequency TOWER 121.700 of APX.bgl by AF2.bgl@0x18",
      "removed start RUNWAY 16 of APX.bgl by AF2.bgl@0x18",
      "removed taxiways 2 points, 1 parking spots, 2 paths, 1 names of APX.bgl by AF2.bgl@0x18"}},
    {"single runway, start and frequency: only the matching ones",
     {{"Base", 1, true, "APX.bgl", kStock},
      {"Addon", 5, true, "AF2.bgl",
       deletes(0x18, "",
               "<DeleteRunway number=\"34\" designator=\"NONE\" /><DeleteStart number=\"16\" designator=\"NONE\" />"
               "<DeleteFrequency frequency=\"118.300\" />")}},
     {"header AF2.bgl", "runway 09 APX.bgl@0x30", "com 121700 APX.bgl@0x58", "point 0 (0) APX.bgl@0x60",
      "point 1 (1) APX.bgl@0x60", "parking 0 (0) APX.bgl@0x60", "path TAXI 0-1 name 0", "path PARKING 1-0 name 0",
      "removed runway 16/34 of APX.bgl by AF2.bgl@0x18", "removed frequency TOWER 118.300 of APX.bgl by AF2.bgl@0x18",
      "removed start RUNWAY 16 of APX.bgl by AF2.bgl@0x18"}},
    {"two delete records in one airport: each keeps its own single entries",
     {{"Base", 1, true, "APX.bgl", kStock},
      {"Addon", 5, true, "AF2.bgl",
       deletes(0x18, "deleteAllStarts=\"TRUE\"") +
           deletes(0x1C, "", "<DeleteRunway number=\"16\" designator=\"NONE\" />")}},
     {"header AF2.bgl", "runway 09 APX.bgl@0x30", "com 118300 APX.bgl@0x50", "com 121700 APX.bgl@0x58",
      "point 0 (0) APX.bgl@0x60", "point 1 (1) APX.bgl@0x60", "parking 0 (0) APX.bgl@0x60", "path TAXI 0-1 name 0",
      "path PARKING 1-0 name 0", "removed runway 16/34 of APX.bgl by AF2.bgl@0x1C",
      "removed start RUNWAY 16 of APX.bgl by AF2.bgl@0x18"}},
    {"two files of one area: the later name ranks higher; a lower delete removes nothing above it",
     {{"Addon", 5, true, "B.bgl", deletes(0x18, "deleteAllRunways=\"TRUE\"") + runway(0x20, "16")},
      {"Addon", 5, true, "A.bgl", runway(0x20, "09", 90)},
      {"Base", 1, true, "APX.bgl", deletes(0x18, "deleteAllRunways=\"TRUE\"")}},
     {"header B.bgl", "runway 16 B.bgl@0x20", "removed runway 09/27 of A.bgl by B.bgl@0x18"}},
    {"an inactive area counts for nothing, its deletes neither",
     {{"Base", 1, true, "APX.bgl", runway(0x20, "16")},
      {"Off", 9, false, "AF2.bgl", deletes(0x18, "deleteAllRunways=\"TRUE\"") + runway(0x20, "17")}},
     {"header APX.bgl", "runway 16 APX.bgl@0x20"}},
};

TEST(MergedAirport, DefinitionsAcrossLayers) {
  for (const MergeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh library for each case, since they reuse the same area and file names.
    Library lib;
    for (const DefinitionText& d : c.definitions) lib.add(d);
    // Asked for in lower case while the definitions say KXYZ, so this also holds the look-up to
    // ignoring case.
    const std::optional<MergedAirport> merged = find_merged_airport(lib.db(), "kxyz");
    ASSERT_TRUE(merged);
    EXPECT_EQ(lines(*merged), c.merged);
  }
}

// The source of an element the checks name: found by its merged index,
// with its own index and record offset.
TEST(MergedAirport, ElementsLeadBackToTheirFiles) {
  Library lib;
  // The sign comes after the one start of kStock, which makes it mark 1 of the merged airport, as
  // AF2.bgl brings no marks.
  lib.add({"Base", 1, true, "APX.bgl",
           kStock + at(0x70, "<TaxiwaySign lat=\"47.5\" lon=\"-122.3\" heading=\"0\" label=\"l1\" />")});
  lib.add({"Addon", 5, true, "AF2.bgl", runway(0x20, "17") + network(0x60)});
  const std::optional<MergedAirport> m = find_merged_airport(lib.db(), "KXYZ");
  ASSERT_TRUE(m);
  // What is asked, kind and merged index, beside what must come back: the file, the index in that
  // file and the record offset. The own index is -1 for kinds that carry none, such as runways and
  // coms.
  struct Asked {
    const char* kind;
    long index;
    const char* file;
    long own;
    std::int64_t offset;
  };
  // Runway 1 is the stock 16, because the add-on's 17 takes place 0. Point 3 is the stock point 1
  // behind the add-on's two, while parking 0 is still the add-on's. The start and the coms exist
  // only in the stock file and keep their places.
  const Asked asked[] = {{"runway", 1, "APX.bgl", -1, 0x20}, {"taxiway point", 3, "APX.bgl", 1, 0x60},
                         {"parking", 0, "AF2.bgl", 0, 0x60}, {"start", 0, "APX.bgl", -1, 0x40},
                         {"com", 1, "APX.bgl", -1, 0x58}};
  for (const Asked& a : asked) {
    SCOPED_TRACE(std::string(a.kind) + " " + std::to_string(a.index));
    const std::optional<PartSource> s = part_source(*m, a.kind, a.index);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->place.file_name, a.file);
    EXPECT_EQ(s->index, a.own);
    EXPECT_EQ(s->place.record_offset, a.offset);
  }
  // A mark by its place among the airport's marks, as the checks name it:
  // the sign follows the start.
  const std::optional<PartSource> sign = part_source(*m, "sign", 1);
  ASSERT_TRUE(sign);
  EXPECT_EQ(sign->place.file_name, "APX.bgl");
  EXPECT_EQ(sign->place.record_offset, 0x70);
  // Place 0 is taken, but by another kind of mark; the kind must match as well, or a finding would
  // be led to the wrong element.
  EXPECT_FALSE(part_source(*m, "sign", 0));  // the start
  // Out of range on either side gives nothing: the airport has three runways, at 0 to 2, and the
  // next line asks for a negative index.
  EXPECT_FALSE(part_source(*m, "runway", 7));
  EXPECT_FALSE(part_source(*m, "taxiway point", -1));
  EXPECT_FALSE(part_source(*m, "no such kind", 0));
}

// The definition in effect keeps its indices; repeated and dangling ones
// stay so, and never reach another definition's.
TEST(MergedAirport, RenumberingKeepsWhatTheFileSays) {
  // Two points share index 5 and the path ends at 9, which no point has.
  const std::string odd = at(0x60,
                             "<TaxiwayPoint index=\"5\" type=\"NORMAL\" lat=\"47.5\" lon=\"-122.3\" />"
                             "<TaxiwayPoint index=\"5\" type=\"NORMAL\" lat=\"47.5\" lon=\"-122.3\" />"
                             "<TaxiwayPath type=\"TAXI\" start=\"5\" end=\"9\" width=\"15\" />");
  Library lib;
  lib.add({"Base", 1, true, "APX.bgl", network(0x60)});
  lib.add({"Addon", 5, true, "AF2.bgl", odd});
  const std::optional<MergedAirport> m = find_merged_airport(lib.db(), "KXYZ");
  ASSERT_TRUE(m);
  // The stock points start at 10, one past the largest index the add-on uses, and that is the
  // path's missing end 9 rather than point 5. Starting at 6 would let a later point land on 9 and
  // join the dangling path to a foreign network. The stock parking keeps 0, as the add-on has
  // none, and a path without a name reads -1.
  EXPECT_EQ(lines(*m), (std::vector<std::string>{"header AF2.bgl", "point 5 (5) AF2.bgl@0x60",
                                                 "point 5 (5) AF2.bgl@0x60", "point 10 (0) APX.bgl@0x60",
                                                 "point 11 (1) APX.bgl@0x60", "parking 0 (0) APX.bgl@0x60",
                                                 "path TAXI 5-9 name -1", "path TAXI 10-11 name 0",
                                                 "path PARKING 11-0 name 0"}));
}

// Indices that would pass the largest the model holds are ranked densely.
TEST(MergedAirport, IndicesNearTheLargestStayHeld) {
  const auto point = [](const char* index) {
    return at(0x60,
              std::string("<TaxiwayPoint index=\"") + index + "\" type=\"NORMAL\" lat=\"47.5\" lon=\"-122.3\" />");
  };
  Library lib;
  lib.add({"Base", 1, true, "APX.bgl", point("7") + point("2000")});
  lib.add({"Addon", 5, true, "AF2.bgl", point("2147483000")});
  const std::optional<MergedAirport> m = find_merged_airport(lib.db(), "KXYZ");
  ASSERT_TRUE(m);
  // Shifted by the usual amount, 2000 would become 2147483001 + 2000 = 2147485001, past
  // 2147483647, the largest signed 32-bit value. The lower points therefore take the next free
  // numbers in order, and the gap between 7 and 2000 is lost, while the definition in effect keeps
  // its index.
  EXPECT_EQ(lines(*m), (std::vector<std::string>{"header AF2.bgl", "point 2147483000 (2147483000) AF2.bgl@0x60",
                                                 "point 2147483001 (7) APX.bgl@0x60",
                                                 "point 2147483002 (2000) APX.bgl@0x60"}));
}

// Every field of an airport the merged airport is made of, as text.
std::string dump(const fsdata::Airport& a) {
  // Two airports count as equal when these texts are equal, so a field added to the model goes
  // unchecked until it is written here too.
  std::ostringstream o;
  // Seventeen significant digits tell any two different doubles apart, so a value changed slightly
  // by storage shows up.
  o.precision(17);
  o << a.ident << "|" << a.name << "|" << a.at.lat << "," << a.at.lon << "|" << a.elevation << "|" << a.magvar << "|"
    << a.region << "|" << a.city << "|" << a.state << "|" << a.country << "|" << a.offset << "\n";
  for (const fsdata::Runway& r : a.runways)
    o << "runway " << r.centre.lat << "," << r.centre.lon << " " << r.heading << " " << r.length << " " << r.width
      << " " << r.elevation << " " << r.number << " " << r.designator << " " << r.surface << " " << r.primary_closed
      << r.secondary_closed << " " << r.primary_offset << " " << r.secondary_offset << " " << r.offset << "\n";
  for (const fsdata::Helipad& h : a.helipads)
    o << "helipad " << h.centre.lat << "," << h.centre.lon << " " << h.heading << " " << h.length << " " << h.width
      << " " << h.elevation << " " << h.type << " " << h.surface << " " << h.offset << "\n";
  for (const fsdata::Mark& m : a.marks)
    o << "mark " << static_cast<int>(m.kind) << " " << m.at.lat << "," << m.at.lon << " " << m.heading << " "
      << m.width << " " << m.label << " " << m.elevation << " " << m.frequency << " " << m.range << " " << m.magvar
      << " " << m.ident << "|" << m.region << "|" << m.name << "|" << m.type << "|" << m.runway << "|" << m.end << " "
      << m.offset << "\n";
  for (const fsdata::Com& c : a.coms)
    o << "com " << c.frequency << " " << c.type << " " << c.name << " " << c.offset << "\n";
  for (const fsdata::Parking& p : a.parkings)
    o << "parking " << p.centre.lat << "," << p.centre.lon << " " << p.radius << " " << p.name << "|" << p.base_name
      << "|" << p.type << "|" << p.airline_codes << " " << p.number << " " << p.heading << " " << p.index << " "
      << p.push_back << " " << p.offset << "\n";
  for (const fsdata::TaxiwayPoint& p : a.network.points)
    o << "point " << p.index << " " << p.type << " " << p.orientation << " " << p.at.lat << "," << p.at.lon << " "
      << p.offset << "\n";
  for (const fsdata::TaxiwayPath& p : a.network.paths)
    o << "path " << p.type << " " << p.start << " " << p.end << " " << p.width << " " << p.surface << " "
      << p.runway_number << " " << p.runway_designator << " " << p.name << " " << p.offset << "\n";
  for (const fsdata::TaxiName& n : a.network.names) o << "name " << n.index << " " << n.name << " " << n.offset << "\n";
  // Apron offsets are held in a list of their own, parallel to the outlines. With at() a list that
  // is too short throws and fails the test instead of reading past its end.
  for (std::size_t i = 0; i < a.aprons.size(); ++i) {
    o << "apron " << a.apron_offsets.at(i);
    for (const fsdata::GeoPoint& v : a.aprons[i]) o << " " << v.lat << "," << v.lon;
    o << "\n";
  }
  for (const fsdata::Approach& p : a.approaches)
    o << "approach " << p.type << " " << p.runway << " " << p.offset << "\n";
  for (const fsdata::AirportDelete& d : a.deletes) {
    o << "delete " << d.flags << " " << d.offset;
    // Each list gets its own brackets, so an entry that moved from one list to another changes the
    // text.
    for (const auto* list : {&d.all, &d.runways, &d.starts, &d.frequencies}) {
      o << " [";
      for (const std::string& w : *list) o << w << ",";
      o << "]";
    }
    o << "\n";
  }
  // These counts are fields apart from the network's lists, so they are compared on their own.
  o << "counts " << a.taxiway_points << " " << a.taxiway_paths << " " << a.taxi_names << " " << a.paths.size() << "\n";
  return o.str();
}

// An airport decoded in a scan merges as the same airport read back from
// the database later: the demo's, which has every kind of part.
TEST(MergedAirport, DecodedAsStoredIsWhatTheDatabaseGivesBack) {
  std::ifstream in(std::string(VEXOR_SOURCE_DIR) + "/samples/demo.bgl", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  DecodedFile decoded = decode_facility_bytes(bytes);
  ASSERT_FALSE(decoded.document.airports.empty());
  Library lib;
  // The empty definition is there to create the area and the file row with id 1, which the next
  // write puts the decoded airports under.
  lib.add({"Base", 1, true, "demo.bgl", ""});
  const std::vector<std::int64_t> ids = ContentWriter(lib.db()).write(1, decoded.document);
  // The ids are matched to the decoded airports by place in the loop below, so the two lists must
  // be equally long.
  ASSERT_EQ(ids.size(), decoded.document.airports.size());
  DefinitionReader reader(lib.db());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const fsdata::Airport& a = decoded.document.airports[i];
    // Guards against an empty comparison: two airports without content would dump alike and prove
    // little.
    EXPECT_FALSE(a.network.points.empty() && a.runways.empty());
    // The decoded airport goes through as_stored first, since the promise is that its result
    // equals what the reader returns, not that the raw decoded airport does.
    EXPECT_EQ(dump(reader.read(ids[i])), dump(as_stored(a)));
  }
}

// Damaged and mutated files go through the database, the merge and the
// checks without a fault, and every element a finding names leads back to
// its file or to nothing.
TEST(MergedAirport, MutatedFilesMergeAndCheck) {
  std::ifstream in(std::string(VEXOR_SOURCE_DIR) + "/samples/demo.bgl", std::ios::binary);
  const std::vector<std::uint8_t> demo{std::istreambuf_iterator<char>(in), {}};
  // Without this, a sample that could not be read would leave both loops below with no input and
  // the test would pass on nothing.
  ASSERT_FALSE(demo.empty());
  std::vector<std::vector<std::uint8_t>> inputs;
  // Cut lengths are 0, 61, 122 and so on, so the empty file is among the inputs.
  for (std::size_t cut = 0; cut < demo.size(); cut += 61) inputs.emplace_back(demo.begin(), demo.begin() + cut);
  // One byte inverted per copy, at 0, 37, 74, 111 and so on. The odd step moves through every
  // position within a four-byte field.
  for (std::size_t at = 0; at < demo.size(); at += 37) {
    inputs.push_back(demo);
    inputs.back()[at] ^= 0xFF;
  }
  Library lib;
  lib.add({"Base", 1, true, "demo.bgl", ""});
  lib.add({"Addon", 5, true, "AF2.bgl", deletes(0x18, "deleteAllTaxiways=\"TRUE\"") + network(0x60)});
  ContentWriter writer(lib.db());
  for (const std::vector<std::uint8_t>& bytes : inputs) {
    const DecodedFile decoded = decode_facility_bytes(bytes);
    // Clears what file 1 held before, so that each input is judged alone and airports of earlier
    // inputs do not stay behind as further definitions.
    writer.clear(1);
    writer.write(1, decoded.document);
    for (const fsdata::Airport& a : decoded.document.airports) {
      const std::optional<MergedAirport> m = find_merged_airport(lib.db(), a.ident);
      // A damaged ident may find no airport; such an input has still been through the decoder and
      // the database, and there is nothing to merge.
      if (!m) continue;
      std::vector<airport_checks::Finding> found = airport_checks::check_airport(m->airport);
      // One entry for each element, in the order of the findings, with an empty one where the
      // element leads to no file.
      std::vector<std::optional<PartSource>> sources;
      for (const airport_checks::Finding& f : found)
        for (const airport_checks::Element& e : f.elements) sources.push_back(part_source(*m, e.kind, e.index));
      // The library's rules too: each element of theirs comes with its source.
      add_library_findings(*m, found, sources);
      // Holds the pairing of the two lists: the library's rules append findings and sources
      // together, and if they added one without the other, later elements would be matched to the
      // wrong file. The findings themselves are not judged, as damaged input may give any.
      std::size_t elements = 0;
      for (const airport_checks::Finding& f : found) elements += f.elements.size();
      EXPECT_EQ(sources.size(), elements);
    }
  }
}

// Definitions read a table at a time are those read one by one.
TEST(MergedAirport, PreloadedAsReadOneByOne) {
  Library lib;
  lib.add({"Base", 1, true, "APX.bgl", kStock + deletes(0x90, "deleteAllAprons=\"TRUE\"")});
  lib.add({"Addon", 5, true, "AF2.bgl",
           deletes(0x18, "deleteAllStarts=\"TRUE\"") +
               deletes(0x1C, "", "<DeleteRunway number=\"16\" designator=\"NONE\" />") + network(0x60)});
  // Definition ids in the fresh database, one for each add above in order.
  const std::vector<std::int64_t> ids = {1, 2};
  // Two readers, so that the one-by-one reads cannot be served from what the other has preloaded.
  DefinitionReader one(lib.db()), many(lib.db());
  many.preload({ids.begin(), ids.end()});
  for (std::int64_t id : ids) {
    EXPECT_TRUE(many.has(id));
    // Taking hands the definition over and drops it from the reader, which is why has() turns
    // false afterwards and each id is taken once.
    EXPECT_EQ(dump(many.take(id)), dump(one.read(id)));
    EXPECT_FALSE(many.has(id));
  }
}

// Single deletes are held against the parts below by look-up, not one by
// one: a record of 20,000 entries over 20,000 runways merges at once, and
// only the entries that match nothing are named.
TEST(MergedAirport, ManySingleDeletesOverManyRunways) {
  constexpr int kMany = 20000;
  // Place 0 is the definition in effect, with the deletes; place 1 lies below it, with the parts
  // they are held against.
  std::vector<fsdata::Airport> airports(2);
  fsdata::AirportDelete d;
  d.offset = 0x40;
  for (int i = 0; i < kMany; ++i) d.runways.push_back("X" + std::to_string(i));
  // Spaces around the number are ignored and 34 is the other end of 16, so this one entry removes
  // all 20,000 runways, while the X entries match none.
  d.runways.push_back(" 34 ");
  // 122.8004 is within half a kilohertz of the UNICOM's 122.8 and removes it. The entry "nan" must
  // match nothing, not even the com below whose frequency is not a number, and 121.5 has no
  // counterpart.
  d.frequencies = {"122.8004", "nan", "121.5"};
  airports[0].deletes.push_back(d);
  fsdata::Runway r;
  r.number = "16";
  r.designator = "NONE";
  airports[1].runways.assign(kMany, r);
  airports[1].coms.push_back({122.8, "UNICOM", "Unicom", 0x80});
  airports[1].coms.push_back({std::nan(""), "TOWER", "Tower", 0x90});
  // Definitions and airports are matched by place, so both lists have two entries. The airports
  // are moved in and must not be used afterwards.
  const MergedAirport m = merge_definitions(std::vector<Definition>(2), std::move(airports));
  // The 20,000 X entries, then "nan" and "121.5", in the order of the record with runways before
  // frequencies. This is an ASSERT because the lines below index into the list.
  ASSERT_EQ(m.void_deletes.size(), static_cast<std::size_t>(kMany) + 2);
  EXPECT_EQ(m.void_deletes.front().item, "X0");
  EXPECT_EQ(m.void_deletes[kMany].item, "nan");
  EXPECT_EQ(m.void_deletes.back().item, "121.5");
  EXPECT_EQ(m.void_deletes.back().kind, "frequency");
  EXPECT_EQ(m.void_deletes.back().offset, 0x40u);
  EXPECT_TRUE(m.airport.runways.empty());
}

// An ident known only to an inactive area gives the same empty result as one that no file defines,
// rather than an airport without parts.
TEST(MergedAirport, NothingForAnIdentNoActiveAreaDefines) {
  Library lib;
  lib.add({"Off", 9, false, "AF2.bgl", runway(0x20, "17")});
  EXPECT_FALSE(find_merged_airport(lib.db(), "KXYZ"));
  EXPECT_FALSE(find_merged_airport(lib.db(), "KABC"));
}

}  // namespace
}  // namespace scenery_index
