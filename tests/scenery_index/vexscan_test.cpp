// The vexscan program: what it prints and its exit codes.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/scenery_index/file_access.h"
#include "tests/support/airport_records.h"
#include "tests/support/bgl_builder.h"
#include "tests/support/navaid_records.h"
#include "tests/support/temp_folder.h"
#include "vexscan/vexscan.h"

namespace scenery_index {

using namespace vexscan;

namespace {

namespace fs = std::filesystem;

// A header of 56 bytes with nothing behind it. The scan counts it as a facility file that adds no
// airport, navaid or object, which keeps the expected summaries at zero.
std::string facility() {
  std::string h(56, '\0');
  h[0] = 1;
  h[16] = 0x03, h[17] = 0x18, h[18] = 0x05, h[19] = 0x08;
  return h;
}

// What one run gave back. Both texts have the temporary root put back to "{root}", so that they
// can be compared with fixed strings although the folder differs from run to run.
struct Outcome {
  int code;
  std::string out, err;
};

// Runs vexscan with `{root}` in the arguments standing for the tree's root.
Outcome run(const TempFolder& t, std::vector<std::string> args) {
  // Replaces every "{root}", 6 characters long, in each argument. The search starts anew after
  // each replacement, so it ends only because the root's path does not itself hold "{root}".
  for (std::string& a : args)
    for (std::size_t at; (at = a.find("{root}")) != std::string::npos;) a.replace(at, 6, t.root().string());
  std::ostringstream out, err;
  // Calls the program's entry in this process, with string streams in place of the standard ones.
  int code = run_vexscan(args, out, err);
  std::string o = out.str(), e = err.str();
  // The reverse of the replacement above, for the output and the error output alike.
  for (std::string* s : {&o, &e})
    for (std::size_t at; (at = s->find(t.root().string())) != std::string::npos;)
      s->replace(at, t.root().string().size(), "{root}");
  return {code, o, e};
}

// A library of two active areas and three BGL files, two of them facility files. Area 1 has a
// relative folder and area 2 an absolute Windows one. The folder of area 2 lies in the tree as
// fs9/Addon Scenery/KSEA, so the scan has to work out that C:\FS9 stands for fs9.
void make_library(const TempFolder& t) {
  t.write("fs9/scenery.cfg",
         "[Area.1]\r\nTitle=Base\r\nLocal=Scenery\\Base\r\nLayer=1\r\n"
         "[Area.2]\r\nTitle=Seattle\r\nLocal=C:\\FS9\\Addon Scenery\\KSEA\r\nLayer=2\r\n");
  t.write("fs9/Scenery/Base/scenery/APX1.bgl", facility());
  t.write("fs9/Scenery/Base/scenery/TERRAIN.bgl", "terrain");
  t.write("fs9/Addon Scenery/KSEA/scenery/AF2_KSEA.bgl", facility());
}

TEST(Vexscan, CleanScanAndRescan) {
  TempFolder t;
  make_library(t);
  // The first run has no database yet, so all three files count as new. Only the two facility
  // files are decoded.
  Outcome first = run(t, {"--db", "{root}/lib.sqlite", "{root}/fs9/scenery.cfg"});
  EXPECT_EQ(first.code, 0);
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(first.out,
            "Library:  {root}/fs9/scenery.cfg, 2 areas (2 active)\n"
            "Windows folder: C:\\FS9\n"
            "Database: {root}/lib.sqlite\n"
            "Files:    3 BGL files: 2 facility, 1 not a facility file\n"
            "Read:     3 new or changed (2 facility files decoded, 0 MB), 0 removed\n"
            "Indexed:  0 airports, 0 navaids, 0 placed objects\n");
  // The same database, now given with "=" and after the input. None of the files has changed since
  // the first run, so none is read again.
  Outcome again = run(t, {"{root}/fs9/scenery.cfg", "--db={root}/lib.sqlite"});
  EXPECT_EQ(again.code, 0);
  EXPECT_NE(again.out.find("Read:     0 new or changed (0 facility files decoded, 0 MB), 0 removed\n"), std::string::npos) << again.out;
}

// Each row runs in a folder of its own. In these rows code 2 comes with a message on the error
// output, while 0, 1 and 3 leave its first line empty and report on the normal output. A file that
// is no database is refused with 2 and replaced under --rebuild, which gives 0.
TEST(Vexscan, ExitCodes) {
  const struct {
    const char* name;
    // Fills the folder before the run. With nullptr the std::function is empty and the folder
    // stays bare.
    std::function<void(const TempFolder&)> prepare;
    std::vector<std::string> args;
    int code;
    // The empty string is found in any output, so "" checks nothing here. Text that runs over a
    // line break also checks order: "placed objects\nConflicts:" holds only if the report directly
    // follows the summary.
    const char* out;  // a line the output holds
    const char* err;  // the first line of the error output
    bool needs_permissions = false;  // holds only where root can be made to meet file permissions
  } cases[] = {
      {"help", nullptr, {"--help"}, 0, "Exit codes:\n", ""},
      {"no library", nullptr, {}, 2, "", "vexscan: name a scenery.cfg or one or more folders"},
      {"unknown option", nullptr, {"--fast", "x"}, 2, "", "vexscan: unknown option --fast"},
      {"option without its value", nullptr, {"x", "--db"}, 2, "", "vexscan: --db needs a value"},
      {"Windows folder without a drive", nullptr, {"--windows-root", "FS9", "x"}, 2, "",
       "vexscan: --windows-root takes a Windows folder with its drive, such as 'C:\\FS9'"},
      {"missing scenery.cfg", nullptr, {"{root}/none/scenery.cfg"}, 2, "",
       "vexscan: {root}/none/scenery.cfg: no such file or folder"},
      {"a scenery.cfg without areas", [](const TempFolder& t) { t.write("notes.txt", "Local=x\n[General]\n"); },
       {"--db", "{root}/lib.sqlite", "{root}/notes.txt"}, 2, "",
       "vexscan: {root}/notes.txt holds no [Area.NNN] section with a Local folder; nothing scanned"},
      {"a file among folders", make_library, {"{root}/fs9", "{root}/fs9/scenery.cfg"}, 2, "",
       "vexscan: {root}/fs9/scenery.cfg: a scenery.cfg must be named alone; the others must be folders"},
      {"not a database", [](const TempFolder& t) { make_library(t), t.write("lib.sqlite", std::string(2000, 'x')); },
       {"--db", "{root}/lib.sqlite", "{root}/fs9/scenery.cfg"}, 2, "",
       "vexscan: '{root}/lib.sqlite' is not an SQLite database; it is left as it is (--rebuild replaces it)"},
      {"not a database, rebuilt", [](const TempFolder& t) { make_library(t), t.write("lib.sqlite", "x"); },
       {"--rebuild", "--db", "{root}/lib.sqlite", "{root}/fs9/scenery.cfg"}, 0, "Read:     3 new or changed", ""},
      {"scenery.cfg lines not used",
       [](const TempFolder& t) { make_library(t), t.write("fs9/scenery.cfg", "[Area.1]\nLocal=Scenery\\Base\n"); },
       {"--db", "{root}/lib.sqlite", "{root}/fs9/scenery.cfg"}, 1,
       "scenery.cfg line 1: [Area.1] has no Layer; its area number is taken as its layer\n", ""},
      {"an area not found",
       [](const TempFolder& t) { make_library(t), fs::remove_all(t / "fs9/Addon Scenery"); },
       {"--db", "{root}/lib.sqlite", "{root}/fs9/scenery.cfg"}, 1,
       "area 2 (Seattle): the absolute folder C:\\FS9\\Addon Scenery\\KSEA cannot be placed here; name the "
       "simulator's Windows folder with --windows-root\n",
       ""},
      {"an unreadable file",
       [](const TempFolder& t) { make_library(t), ::chmod((t / "fs9/Scenery/Base/scenery/APX1.bgl").c_str(), 0); },
       {"--db", "{root}/lib.sqlite", "{root}/fs9/scenery.cfg"}, 1,
       "Problem files: 1\n  unreadable: {root}/fs9/Scenery/Base/scenery/APX1.bgl: Permission denied\n", "", true},
      {"an empty airport ident", nullptr, {"--icao", "", "x"}, 2, "", "vexscan: --icao needs an airport ident"},
      {"an empty airport ident after =", nullptr, {"--icao=", "x"}, 2, "", "vexscan: --icao needs an airport ident"},
      {"an unknown report", nullptr, {"--report", "conflicts,everything", "x"}, 2, "",
       "vexscan: --report takes problems, conflicts, hidden, checks or all, not 'everything'"},
      {"no scan without a library or database", nullptr, {"--no-scan"}, 2, "",
       "vexscan: name a scenery.cfg, folders or the database (--db)"},
      {"no scan and rebuild", nullptr, {"--no-scan", "--rebuild", "--db", "x"}, 2, "",
       "vexscan: --rebuild scans anew; it cannot go with --no-scan"},
      {"reports after the summary", make_library,
       {"--db", "{root}/lib.sqlite", "--report", "conflicts", "{root}/fs9/scenery.cfg"}, 0,
       "placed objects\nConflicts: 0 airport idents defined in more than one file", ""},
      {"an unknown airport after the scan", make_library,
       {"--db", "{root}/lib.sqlite", "--icao", "KSEA", "{root}/fs9/scenery.cfg"}, 3,
       "Airport KSEA: not defined in any active area\n", ""},
      {"the simulator's folder: its scenery.cfg", make_library, {"--db", "{root}/lib.sqlite", "{root}/fs9"}, 0,
       "Library:  {root}/fs9/scenery.cfg, 2 areas (2 active)\n"
       "          the scenery.cfg of the simulator's folder named\nWindows folder: C:\\FS9\n",
       ""},
      {"a folder without BGL files", [](const TempFolder& t) { t.write("empty/scenery/readme.txt", "x"); },
       {"--db", "{root}/lib.sqlite", "{root}/empty"}, 1,
       "area 1 ({root}/empty): no BGL files in {root}/empty nor in its scenery folder\nFiles:    0 BGL files\n", ""},
      {"folders as layers", make_library,
       {"--db", "{root}/lib.sqlite", "{root}/fs9/Scenery/Base", "{root}/fs9/Addon Scenery/KSEA"}, 0,
       "Library:  2 folders, 2 areas (2 active)\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tree for each row, as many rows use the same name lib.sqlite and would otherwise find
    // the database of the row before.
    TempFolder t;
    if (c.prepare) c.prepare(t);
    // Made after `prepare`, so the tree is written with the process's usual rights, and it lasts
    // through the run. It is destroyed before `t`, so the tree is removed after it has ended.
    library_test::WithoutFileOverride as_a_user;
    // Root reads a file of mode 0 all the same, and the row would then fail without reason. It is
    // skipped where that cannot be turned off.
    if (c.needs_permissions && !as_a_user.holds()) continue;
    Outcome got = run(t, c.args);
    EXPECT_EQ(got.code, c.code);
    EXPECT_NE(got.out.find(c.out), std::string::npos) << got.out;
    // Only the first line is compared. Without a line break find gives npos, and substr takes the
    // whole text.
    EXPECT_EQ(got.err.substr(0, got.err.find('\n')), c.err);
  }
}

// The JSON document carries what the text's summary says of scenery.cfg
// and the areas.
TEST(Vexscan, JsonCarriesTheScansNotes) {
  TempFolder t;
  make_library(t);
  // Replaces the scenery.cfg of make_library. Area 1 now lacks its Layer and area 2 names a folder
  // that is not in the tree, which gives one note of each kind.
  t.write("fs9/scenery.cfg",
         "[Area.1]\r\nTitle=Base\r\nLocal=Scenery\\Base\r\n"
         "[Area.2]\r\nTitle=Seattle\r\nLocal=Addon Scenery\\Gone\r\nLayer=2\r\n");
  Outcome got = run(t, {"--json", "--db", "{root}/lib.sqlite", "{root}/fs9/scenery.cfg"});
  EXPECT_EQ(got.code, kExitProblems);
  EXPECT_EQ(got.err, "");
  // The four backslashes are two in the output, which is how JSON writes the single one of the
  // path. "problems" stays empty although the exit code is kExitProblems: notes on scenery.cfg and
  // the areas go under keys of their own.
  EXPECT_EQ(got.out,
            "{\"database\":\"{root}/lib.sqlite\","
            "\"scenery_cfg\":[{\"line\":1,\"reason\":\"[Area.1] has no Layer; its area number is taken as its layer\"}],"
            "\"area_problems\":[\"area 2 (Seattle): folder not found: Addon Scenery\\\\Gone\"],\"problems\":[]}\n");
  // Without a scan there is nothing to note.
  Outcome read = run(t, {"--json", "--no-scan", "--db", "{root}/lib.sqlite"});
  // The same database gives a clean exit here, and the keys "scenery_cfg" and "area_problems" are
  // left out rather than empty.
  EXPECT_EQ(read.code, kExitClean);
  EXPECT_EQ(read.out, "{\"database\":\"{root}/lib.sqlite\",\"problems\":[]}\n");
}

// An airport file; `damaged` cuts it inside its second section, after the
// airport.
std::string airport_bgl(const std::string& ident, bool damaged) {
  AirportFields a;
  a.ident = ident;
  a.name = ident + " Field";
  a.position = {47.5, -122.3};
  BglBuilder bgl(2);
  bgl.add_section(0x03, {Subsection({airport_record(a)})});
  // The VOR is there to give the file a second section that can be cut while the airport before it
  // stays whole.
  bgl.add_section(0x13, {Subsection({vor_record({.lat = 47.6, .lon = -122.2, .ident = "HPT"})})});
  std::vector<std::uint8_t> bytes = bgl.build();
  // Takes 10 bytes off the last subsection. Its length says 0x2E, 46 bytes, and 36 remain, which
  // is the 0x24 in the damage message of the test below.
  if (damaged) bytes.resize(bytes.size() - 10);
  return std::string(bytes.begin(), bytes.end());
}

// Scanned: an airport of an inactive area is named, never counted; one
// from a damaged file is marked.
TEST(Vexscan, StoriesOfInactiveAreasAndDamagedFiles) {
  // Both files are damaged, but the summary counts one file, one airport and one problem, all from
  // the active area. KOFF shows up only in the answer to its --icao.
  TempFolder t;
  t.write("fs9/scenery.cfg",
         "[Area.1]\r\nTitle=Base\r\nLocal=Scenery\\Base\r\nLayer=1\r\n"
         "[Area.2]\r\nTitle=Off\r\nLocal=Addon Scenery\\Off\r\nLayer=2\r\nActive=FALSE\r\n");
  t.write("fs9/Scenery/Base/scenery/AP_KAAA.bgl", airport_bgl("KAAA", true));
  t.write("fs9/Addon Scenery/Off/scenery/AP_KOFF.bgl", airport_bgl("KOFF", true));
  // "kaaa" must find KAAA, so letter case does not matter. The answers follow the order of the
  // --icao options, KOFF first.
  Outcome got = run(t, {"--db", "{root}/lib.sqlite", "--icao", "KOFF", "--icao", "kaaa", "{root}/fs9/scenery.cfg"});
  // The damaged file alone would be a problem of the scan, but the airport missing from the active
  // areas decides the exit code.
  EXPECT_EQ(got.code, kExitUnknownAirport);
  EXPECT_EQ(got.err, "");
  const std::string damage =
      "Damaged input at offset 0x000000C4: subsection of length 0x2E goes past the end of the file (0x24 bytes left) "
      "(and 1 more)";
  // The story, then the merged airport of what the damaged file held.
  const std::size_t merged = got.out.find("  Merged airport KAAA (");
  // Must stop here when the text is missing, since `merged` would be npos and the resize below
  // would throw.
  ASSERT_NE(merged, std::string::npos) << got.out;
  EXPECT_NE(got.out.find("\n    header \"KAAA Field\": {root}/fs9/Scenery/Base/scenery/AP_KAAA.bgl at 0x70", merged),
            std::string::npos);
  // Cuts the merged airport off, so that everything before it can be compared word for word.
  got.out.resize(merged);
  EXPECT_EQ(got.out,
            "Library:  {root}/fs9/scenery.cfg, 2 areas (1 active)\n"
            "Database: {root}/lib.sqlite\n"
            "Files:    1 BGL files: 1 damaged\n"
            "Read:     1 new or changed (1 facility files decoded, 0 MB), 0 removed\n"
            "Indexed:  1 airports, 0 navaids, 0 placed objects\n"
            "Problem files: 1\n"
            "  damaged: {root}/fs9/Scenery/Base/scenery/AP_KAAA.bgl: " +
                damage +
                "\n"
                "Airport KOFF: not defined in any active area\n"
            "  Not loaded (inactive areas, never in effect): 1 definition\n"
                "    layer 2, area \"Off\": {root}/fs9/Addon Scenery/Off/scenery/AP_KOFF.bgl at 0x70 \"KOFF Field\" at "
                "47.500000,-122.300000\n"
                "      from a damaged file: " +
                damage +
                "\n"
                "Airport KAAA: 1 definition; * the one in effect: a higher layer wins; areas of one layer: the later "
                "in scenery.cfg; files of one area: the name last as Windows lists them, letter case aside (an "
                "approximation of the simulator)\n"
                "  * layer 1, area \"Base\": {root}/fs9/Scenery/Base/scenery/AP_KAAA.bgl at 0x70 \"KAAA Field\" at "
                "47.500000,-122.300000\n"
                "      from a damaged file: " +
                damage + "\n");
}

TEST(Vexscan, DefaultDatabaseInTheDataFolder) {
  TempFolder t;
  make_library(t);
  const char* saved = getenv("XDG_DATA_HOME");
  // Copies the value, because the pointer from getenv may no longer be valid once setenv has
  // changed the variable.
  std::string keep = saved ? saved : "";
  setenv("XDG_DATA_HOME", (t / "data").c_str(), 1);
  Outcome got = run(t, {"{root}/fs9/scenery.cfg"});
  // Put back before the first check, so that a failed ASSERT cannot leave the changed folder to
  // later tests. A variable that was not set is removed again, as empty is not the same as unset.
  if (saved) setenv("XDG_DATA_HOME", keep.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(got.code, 0) << got.err;
  // The file name starts with the name of the folder that holds scenery.cfg. What follows "fs9-"
  // is left open.
  std::size_t at = got.out.find("Database: {root}/data/vexor/fs9-");
  ASSERT_NE(at, std::string::npos) << got.out;
  int databases = 0;
  // Adds 1 for each .sqlite file, so other files in the folder do not count.
  for (const auto& e : fs::directory_iterator(t / "data/vexor")) databases += e.path().extension() == ".sqlite";
  EXPECT_EQ(databases, 1);
}

// Runs the built program through the shell, to check that the code of run_vexscan arrives as the
// exit status of the process. The other tests call the function directly.
TEST(Vexscan, TheProgramsExitCode) {
  const std::string exe = VEXSCAN_EXE;
  const struct {
    const char* args;
    int code;
  } cases[] = {{" --help", 0}, {"", 2}, {" --no-such-option x", 2}};
  for (const auto& c : cases) {
    // Each non-empty `args` starts with a space, which parts it from the program's path.
    int status = std::system((exe + c.args + " >/dev/null 2>&1").c_str());
    // WEXITSTATUS has a meaning only when the process ended by exiting.
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), c.code) << c.args;
  }
}

}  // namespace
}  // namespace scenery_index
