// Scans and re-scans: only new and changed files are read; files and areas
// that are gone leave the database; the files of inactive areas are indexed
// but counted nowhere in the summary.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "scenery_index/database.h"
#include "tests/scenery_index/file_access.h"
#include "scenery_index/paths.h"
#include "scenery_index/scan.h"
#include "scenery_index/scenery_cfg.h"
#include "tests/support/temp_folder.h"

namespace scenery_index {
namespace {


// A 56-byte facility header, then `extra` bytes.
std::string facility(std::size_t extra = 0) {
  // The string starts as zeros, so apart from the first byte and the four bytes at offsets 16 to
  // 19 everything stays 0. `extra` changes the size and nothing else: facility() is 56 bytes long,
  // facility(10) is 66. The rescan cases use this to write files whose size does or does not
  // change.
  std::string h(56 + extra, '\0');
  h[0] = 1;
  const char mark[4] = {0x03, 0x18, 0x05, 0x08};
  for (int i = 0; i < 4; ++i) h[static_cast<std::size_t>(16 + i)] = mark[i];
  return h;
}

// Filled with 0x42 throughout, so neither the first byte nor those at 16 to 19 match what
// facility() writes, and the tests expect the kind "not a facility file". One rescan case counts
// on the default size of 200; a new default has to be carried over there.
std::string terrain(std::size_t size = 200) { return std::string(size, '\x42'); }

// The tests edit this text by searching it, so its shape matters: the last "Active=TRUE" must be
// Seattle's, "Layer=2" must occur once, [Area.002] must come last so that cutting there removes
// that area alone, and the text must end with a line end so that sections can be appended. The one
// Exclude line belongs to Seattle.
const char* const kCfg =
    "[General]\r\nTitle=FS9 World Scenery\r\n\r\n"
    "[Area.001]\r\nTitle=Base\r\nLocal=Scenery\\Base\r\nActive=TRUE\r\nLayer=1\r\n\r\n"
    "[Area.002]\r\nTitle=Seattle\r\nLocal=Addon Scenery\\KSEA\r\nActive=TRUE\r\nLayer=2\r\n"
    "Exclude=N47 30,W122 20,N47 20,W122 10,objects\r\n";

// A small library: a stock area with a facility file, a terrain file and
// things that are no BGL files to list, and an add-on area.
struct Tree {
  // Three files count: APX1.bgl, TERRAIN.BGL and AF2_KSEA.bgl. The others must be passed over:
  // readme.txt has the wrong extension, sub.bgl is a folder despite its name, and HIDDEN.bgl lies
  // one folder too deep. The two areas spell their inner folder "scenery" and "Scenery", so on a
  // file system that tells case apart both spellings have to be found.
  Tree() {
    t.write("fs9/Scenery/Base/scenery/APX1.bgl", facility(100));
    t.write("fs9/Scenery/Base/scenery/TERRAIN.BGL", terrain());
    t.write("fs9/Scenery/Base/scenery/readme.txt", "not a BGL");
    t.dir("fs9/Scenery/Base/scenery/sub.bgl");
    t.write("fs9/Scenery/Base/scenery/deeper/HIDDEN.bgl", facility());
    t.write("fs9/Addon Scenery/KSEA/Scenery/AF2_KSEA.bgl", facility(10));
    write_cfg(kCfg);
  }

  void write_cfg(const std::string& text) { t.write("fs9/scenery.cfg", text); }

  // Reads scenery.cfg from disk at each call, so a scan sees the last write_cfg(). Binary mode
  // hands the CR LF line ends to the parser unchanged.
  Library place() {
    std::ifstream in(t / "fs9/scenery.cfg", std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    return place_cfg_areas(parse_scenery_cfg(text), t / "fs9", "");
  }

  // Places the areas afresh before scanning. A test that needs the folders as they were placed
  // earlier keeps a Library and calls the other overload.
  ScanSummary scan() { return scan(place()); }

  // The database is opened for this one scan and closed on return, so what one scan passes to the
  // next has gone through lib.sqlite. EXPECT is used because gtest's ASSERT macros need a function
  // returning void; if the open fails, the empty summary is returned and the test is already
  // marked as failed.
  ScanSummary scan(const Library& lib) {
    std::string error;
    auto db = Database::open(t / "lib.sqlite", "test library", Database::Options{}, error);
    EXPECT_TRUE(db) << error;
    ScanSummary summary;
    if (db) {
      EXPECT_TRUE(scan_library(*db, lib, summary, error)) << error;
    }
    return summary;
  }

  // The files as the database holds them: "layer:name:kind", by layer and name.
  std::vector<std::string> files() {
    // Inner joins: a file whose area or kind has no matching row would be missing from the list,
    // and the comparison would fail.
    return query("SELECT a.layer || ':' || f.name || ':' || k.name FROM files f JOIN areas a USING (area_id) "
                 "JOIN file_kinds k USING (kind) ORDER BY a.layer, f.name");
  }

  // The areas: "number:title:active", by layer.
  std::vector<std::string> areas() {
    return query("SELECT cfg_number || ':' || title || ':' || active FROM areas ORDER BY layer");
  }

  // Returns the first column of each row, so a query with several values joins them with ||. A
  // failed open gives an empty list, which no expected list here equals. The statement is declared
  // after the database and so is destroyed before it.
  std::vector<std::string> query(const char* sql) {
    std::string error;
    auto db = Database::open(t / "lib.sqlite", "test library", Database::Options{}, error);
    std::vector<std::string> out;
    if (!db) return out;
    Statement s = db->prepare(sql);
    while (s.step()) out.push_back(s.text(0));
    return out;
  }

  // Shifts the time relative to the file's own, not to the clock, so the change is certain even
  // when the file was written a moment ago. The size stays the same.
  void touch(const char* relative, int seconds) {
    fs::path p = t / relative;
    fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(seconds));
  }

  TempFolder t;
};

TEST(Scan, FirstScan) {
  Tree tree;
  ScanSummary s = tree.scan();
  EXPECT_EQ(s.areas, 2u);
  EXPECT_EQ(s.active_areas, 2u);
  // Two files in Base and one in Seattle; on an empty database each of them has to be read.
  EXPECT_EQ(s.files, 3u);
  EXPECT_EQ(s.read, 3u);
  EXPECT_EQ(s.by_kind[static_cast<int>(FileKind::facility)], 2u);
  EXPECT_EQ(s.by_kind[static_cast<int>(FileKind::not_facility)], 1u);
  EXPECT_TRUE(s.problems.empty());
  EXPECT_EQ(tree.files(), (std::vector<std::string>{"1:APX1.bgl:facility", "1:TERRAIN.BGL:not a facility file",
                                                     "2:AF2_KSEA.bgl:facility"}));
  EXPECT_EQ(tree.areas(), (std::vector<std::string>{"1:Base:1", "2:Seattle:1"}));
  // N47 30 is 47 + 30/60 = 47.5, and W122 10 is -(122 + 10/60) = -122.1666..., which SQLite writes
  // with 15 significant digits when it turns the number into text.
  EXPECT_EQ(tree.query("SELECT north_lat_deg || ',' || east_lon_deg || ',' || categories FROM cfg_exclusions"),
            std::vector<std::string>{"47.5,-122.166666666667,objects"});
}

// Each case gets its own tree, scans it, applies one change and scans again; the expected values
// describe the second scan and the database after it.
TEST(Scan, Rescans) {
  const struct {
    const char* name;
    std::function<void(Tree&)> change;
    // `read` counts the files opened again by the second scan and `removed` those that left the
    // index; a file merely kept appears in neither.
    std::size_t read, removed;
    std::vector<std::string> files;
    std::vector<std::string> areas;
  } cases[] = {
      {"unchanged: nothing is read", [](Tree&) {}, 0, 0,
       {"1:APX1.bgl:facility", "1:TERRAIN.BGL:not a facility file", "2:AF2_KSEA.bgl:facility"},
       {"1:Base:1", "2:Seattle:1"}},
      {"a touched file is read again", [](Tree& s) { s.touch("fs9/Scenery/Base/scenery/APX1.bgl", 10); }, 1, 0,
       {"1:APX1.bgl:facility", "1:TERRAIN.BGL:not a facility file", "2:AF2_KSEA.bgl:facility"},
       {"1:Base:1", "2:Seattle:1"}},
      {"same size and time: not read, so the new content is not seen",
       [](Tree& s) {
         // facility(200 - 56) is 56 + 144 = 200 bytes, the size of the terrain file it replaces,
         // and the old time is put back after the write. Size and time are what a rescan compares,
         // so the database goes on saying "not a facility file" although the content now has the
         // facility header.
         fs::path p = s.t / "fs9/Scenery/Base/scenery/TERRAIN.BGL";
         auto time = fs::last_write_time(p);
         s.t.write("fs9/Scenery/Base/scenery/TERRAIN.BGL", facility(200 - 56));
         fs::last_write_time(p, time);
       },
       0, 0, {"1:APX1.bgl:facility", "1:TERRAIN.BGL:not a facility file", "2:AF2_KSEA.bgl:facility"},
       {"1:Base:1", "2:Seattle:1"}},
      {"a file of another size is read again",
       [](Tree& s) {
         // The counterpart: 66 bytes instead of 200 with the time put back, so the size alone must
         // trigger the reading, and the kind changes to facility.
         fs::path p = s.t / "fs9/Scenery/Base/scenery/TERRAIN.BGL";
         auto time = fs::last_write_time(p);
         s.t.write("fs9/Scenery/Base/scenery/TERRAIN.BGL", facility(10));
         fs::last_write_time(p, time);
       },
       1, 0, {"1:APX1.bgl:facility", "1:TERRAIN.BGL:facility", "2:AF2_KSEA.bgl:facility"},
       {"1:Base:1", "2:Seattle:1"}},
      {"a removed file leaves", [](Tree& s) { fs::remove(s.t / "fs9/Addon Scenery/KSEA/Scenery/AF2_KSEA.bgl"); },
       0, 1, {"1:APX1.bgl:facility", "1:TERRAIN.BGL:not a facility file"}, {"1:Base:1", "2:Seattle:1"}},
      {"a new file, its extension in capitals",
       [](Tree& s) { s.t.write("fs9/Addon Scenery/KSEA/Scenery/OBJ.BGL", terrain(10)); }, 1, 0,
       {"1:APX1.bgl:facility", "1:TERRAIN.BGL:not a facility file", "2:AF2_KSEA.bgl:facility",
        "2:OBJ.BGL:not a facility file"},
       {"1:Base:1", "2:Seattle:1"}},
      {"a new area: only its files are read",
       [](Tree& s) {
         s.t.write("fs9/Addon Scenery/EGLL/scenery/AF2_EGLL.bgl", facility());
         s.t.write("fs9/Addon Scenery/EGLL/scenery/objects.bgl", terrain());
         // The new section has no Active line, yet the expected "3:London:1" shows it as active:
         // that is the parser's default. The two files already in the other areas' folders must
         // not be opened again, so `read` is 2.
         s.write_cfg(std::string(kCfg) + "\r\n[Area.003]\r\nTitle=London\r\nLocal=Addon Scenery\\EGLL\r\nLayer=3\r\n");
       },
       2, 0,
       {"1:APX1.bgl:facility", "1:TERRAIN.BGL:not a facility file", "2:AF2_KSEA.bgl:facility",
        "3:AF2_EGLL.bgl:facility", "3:objects.bgl:not a facility file"},
       {"1:Base:1", "2:Seattle:1", "3:London:1"}},
      {"an area made inactive: its files stay, not read again, the area marked",
       [](Tree& s) {
         std::string cfg = kCfg;
         // rfind picks the last "Active=TRUE", which is Seattle's; 11 is the length of that text.
         // With find, Base would be switched off instead.
         cfg.replace(cfg.rfind("Active=TRUE"), 11, "Active=FALSE");
         s.write_cfg(cfg);
       },
       0, 0, {"1:APX1.bgl:facility", "1:TERRAIN.BGL:not a facility file", "2:AF2_KSEA.bgl:facility"},
       {"1:Base:1", "2:Seattle:0"}},
      {"an area taken out of scenery.cfg leaves with its files and exclusions",
       [](Tree& s) {
         std::string cfg = kCfg;
         // Keeps the text before [Area.002]. AF2_KSEA.bgl is still on disk, so the 1 removed comes
         // from the area leaving, not from a missing file.
         s.write_cfg(cfg.substr(0, cfg.find("[Area.002]")));
       },
       0, 1, {"1:APX1.bgl:facility", "1:TERRAIN.BGL:not a facility file"}, {"1:Base:1"}},
      {"a new layer order keeps the files",
       [](Tree& s) {
         std::string cfg = kCfg;
         // Layer 0 puts Seattle ahead of Base in both lists. With nothing read or removed, the
         // area has to be recognised despite its new layer.
         cfg.replace(cfg.find("Layer=2"), 7, "Layer=0");
         s.write_cfg(cfg);
       },
       0, 0, {"0:AF2_KSEA.bgl:facility", "1:APX1.bgl:facility", "1:TERRAIN.BGL:not a facility file"},
       {"2:Seattle:1", "1:Base:1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tree tree;
    tree.scan();
    c.change(tree);
    ScanSummary s = tree.scan();
    EXPECT_EQ(s.read, c.read);
    EXPECT_EQ(s.removed, c.removed);
    EXPECT_EQ(tree.files(), c.files);
    EXPECT_EQ(tree.areas(), c.areas);
    // The only exclusion is Seattle's, so the count is 1 as long as the area is listed, active or
    // not, and 0 in the one case that leaves Base alone.
    EXPECT_EQ(tree.query("SELECT count(*) FROM cfg_exclusions"),
              std::vector<std::string>{c.areas.size() > 1 ? "1" : "0"});
  }
}

// The steps share one tree and one database, so their order matters: the second step can read
// nothing only because the first already indexed Seattle's file while the area was inactive.
TEST(Scan, InactiveAreasAreIndexedButNotCounted) {
  Tree tree;
  const struct {
    const char* name;
    const char* active;
    // These are the summary's figures, which leave inactive areas out: the first scan reports 2
    // files read although 3 are indexed. With Seattle active, files rises to 3 and facility from 1
    // (APX1) to 2.
    std::size_t files, read, facility;
  } steps[] = {
      {"first scan, Seattle inactive", "Active=FALSE", 2, 2, 1},
      {"Seattle made active: nothing read again", "Active=TRUE", 3, 0, 2},
      {"and inactive again", "Active=FALSE", 2, 0, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    std::string text = kCfg;
    // Starts from kCfg again at each step, so the search finds Seattle's "Active=TRUE" whatever
    // the step before wrote.
    text.replace(text.rfind("Active=TRUE"), 11, step.active);
    tree.write_cfg(text);
    ScanSummary s = tree.scan();
    EXPECT_EQ(s.files, step.files);
    EXPECT_EQ(s.read, step.read);
    EXPECT_EQ(s.removed, 0u);
    EXPECT_EQ(s.by_kind[static_cast<int>(FileKind::facility)], step.facility);
    // The database keeps the three rows through all steps, unlike the summary's count.
    EXPECT_EQ(tree.files().size(), 3u);
  }
}

TEST(Scan, ProblemFilesAndAreas) {
  Tree tree;
  TempFolder& t = tree.t;
  fs::path locked = t.write("fs9/Scenery/Base/scenery/LOCKED.bgl", facility());
  ::chmod(locked.c_str(), 0);
  // Neither folder exists; the two areas differ in Active, which decides whether the summary
  // mentions them.
  tree.write_cfg(std::string(kCfg) + "[Area.9]\r\nTitle=Gone\r\nLocal=Addon Scenery\\Gone\r\nLayer=9\r\n"
                                "[Area.10]\r\nTitle=Off\r\nLocal=Addon Scenery\\Off\r\nLayer=10\r\nActive=FALSE\r\n");
  // Root can open a file whatever its permission bits say, which would make LOCKED.bgl readable;
  // the test goes on only when the bits hold for this process.
  library_test::WithoutFileOverride as_a_user;
  if (!as_a_user.holds()) GTEST_SKIP() << "file permissions cannot be made to hold for root here";
  ScanSummary s = tree.scan();
  // ASSERT, because the next lines index the first problem.
  ASSERT_EQ(s.problems.size(), 1u);
  EXPECT_EQ(s.problems[0].path, (t / "fs9/Scenery/Base/scenery/LOCKED.bgl").string());
  EXPECT_EQ(s.problems[0].kind, FileKind::unreadable);
  EXPECT_EQ(s.problems[0].reason, "Permission denied");
  // An inactive area's problem is not the user's concern.
  EXPECT_EQ(s.area_problems, std::vector<std::string>{"area 9 (Gone): folder not found: Addon Scenery\\Gone"});
  // The database keeps the problem of the inactive area 10 as well, though the summary omits it.
  // coalesce is needed because joining NULL with || gives NULL, which would blank the rows of
  // areas without a problem. The locked file is a file's problem, so Base shows "-".
  EXPECT_EQ(tree.query("SELECT cfg_number || ':' || coalesce(problem, '-') FROM areas ORDER BY layer"),
            (std::vector<std::string>{"1:-", "2:-", "9:folder not found: Addon Scenery\\Gone",
                                      "10:folder not found: Addon Scenery\\Off"}));
}

// An area folder that cannot be read when it is listed (here a file now
// stands where it was placed): its files stay as the last scan left them,
// and the area has the problem.
TEST(Scan, AnUnreadableAreaFolderKeepsItsFiles) {
  Tree tree;
  tree.scan();
  // Placed while the folder still exists and used for both later scans, so the failure arises when
  // the folder is listed, not when it is placed.
  Library lib = tree.place();
  const fs::path folder = tree.t / "fs9/Addon Scenery/KSEA/Scenery";
  fs::remove_all(folder);
  tree.t.write("fs9/Addon Scenery/KSEA/Scenery", "not a folder");
  ScanSummary s = tree.scan(lib);
  // The message holds the resolved path, so the root goes through canonical(): a temporary folder
  // may be reached by a symbolic link.
  const std::string problem = "cannot read the folder " + fs::canonical(tree.t.root()).string() +
                              "/fs9/Addon Scenery/KSEA/Scenery: Not a directory; what was indexed of it is kept "
                              "as it was";
  // The summary puts the area's number and title before the text; the database column, checked
  // below, holds the text alone.
  EXPECT_EQ(s.area_problems, std::vector<std::string>{"area 2 (Seattle): " + problem});
  EXPECT_EQ(s.removed, 0u);
  EXPECT_EQ(s.files, 3u);
  EXPECT_EQ(tree.files(), (std::vector<std::string>{"1:APX1.bgl:facility", "1:TERRAIN.BGL:not a facility file",
                                                     "2:AF2_KSEA.bgl:facility"}));
  EXPECT_EQ(tree.query("SELECT cfg_number || ':' || coalesce(problem, '-') FROM areas ORDER BY layer"),
            (std::vector<std::string>{"1:-", "2:" + problem}));
  // Readable again: the problem goes, the files stay.
  fs::remove(folder);
  tree.t.write("fs9/Addon Scenery/KSEA/Scenery/AF2_KSEA.bgl", facility(10));
  s = tree.scan(lib);
  EXPECT_TRUE(s.area_problems.empty());
  EXPECT_EQ(tree.files().size(), 3u);
}

// The files of one area are listed, and so read, in the order Windows
// lists a folder: ASCII letters upper-cased, then byte by byte ('.' 0x2E
// before '2' 0x32 before 'P' 0x50 before '_' 0x5F); names equal so, which
// only a file system that tells case apart can hold, by their bytes.
TEST(Scan, TheFilesOfOneAreaInWindowsOrder) {
  TempFolder t;
  // Written in an order unlike the expected one, with both cases and both "a.bgl" spellings.
  for (const char* name : {"b.bgl", "A_B.bgl", "APX.bgl", "A2.BGL", "a.bgl", "A.bgl", "C.bgl"})
    t.write(std::string("area/") + name, terrain(10));
  std::string error;
  auto db = Database::open(t / "lib.sqlite", "test library", Database::Options{}, error);
  ASSERT_TRUE(db) << error;
  ScanSummary summary;
  ASSERT_TRUE(scan_library(*db, place_folders({t / "area"}), summary, error)) << error;
  std::vector<std::string> names;
  Statement s = db->prepare("SELECT name FROM files ORDER BY file_id");
  while (s.step()) names.push_back(s.text(0));
  // Compared upper-cased, APX comes before A_B because 'P' is 0x50 and '_' 0x5F; lower-casing
  // would swap them, 'p' being 0x70. A.bgl and a.bgl are equal once upper-cased, so their own
  // bytes decide: 'A' 0x41 before 'a' 0x61.
  EXPECT_EQ(names, (std::vector<std::string>{"A.bgl", "a.bgl", "A2.BGL", "APX.bgl", "A_B.bgl", "b.bgl", "C.bgl"}));
}

TEST(Scan, LockedDatabaseLeavesItAsItWas) {
  Tree tree;
  TempFolder& t = tree.t;
  tree.scan();
  // Gives the blocked scan something new to store.
  t.write("fs9/Scenery/Base/scenery/NEW.bgl", facility());
  std::ifstream in0(t / "lib.sqlite", std::ios::binary);
  std::string before(std::istreambuf_iterator<char>(in0), {});
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((t / "lib.sqlite").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once and the transaction stays open, so the scan below
  // meets a lock that does not go away.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO library VALUES ('x', 'y')", nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::string error;
  Database::Options quick;
  // A short wait, since the lock is held until the scan has given up.
  quick.busy_timeout_ms = 50;
  auto db = Database::open(t / "lib.sqlite", "test library", quick, error);
  ASSERT_TRUE(db) << error;  // reading is allowed under another's write lock
  ScanSummary s;
  Library lib = place_cfg_areas(parse_scenery_cfg(kCfg), t / "fs9", "");
  EXPECT_FALSE(scan_library(*db, lib, s, error));
  EXPECT_EQ(error, "the database '" + (t / "lib.sqlite").string() +
                       "' is in use by another program (locked); it is left as it was: try again when that program "
                       "has finished");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Both connections are closed before the file is read again, so the byte comparison sees its
  // final state.
  db.reset();
  std::ifstream in1(t / "lib.sqlite", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in1), {}), before);
}

TEST(ScanNames, BglNames) {
  // The extension must be the last part of the name, include its dot and have something before it:
  // "a.bgl.bak", "abgl" and ".bgl" all fail. Letter case does not matter.
  const struct {
    const char* name;
    bool bgl;
  } cases[] = {{"a.bgl", true}, {"A.BGL", true}, {"x.Bgl", true}, {".bgl", false}, {"a.bgl.bak", false},
               {"abgl", false}, {"a.bg", false}};
  for (const auto& c : cases) EXPECT_EQ(is_bgl_name(c.name), c.bgl) << c.name;
}

}  // namespace
}  // namespace scenery_index
