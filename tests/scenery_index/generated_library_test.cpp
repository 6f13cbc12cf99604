// The benchmark's generated library: make_library writes a small one,
// the same bytes on a second run, and vexscan reads every area of it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scenery_index/database.h"
#include "scenery_index/findings.h"
#include "scenery_index/library_rules.h"
#include "scenery_index/named_library.h"
#include "scenery_index/scan.h"
#include "tests/support/temp_folder.h"
#include "vexscan/vexscan.h"

namespace scenery_index {

using namespace vexscan;

namespace {

namespace fs = std::filesystem;

// Runs make_library without a shell; its exit code, or -1.
int make_library(const fs::path& dir, const char* scale) {
  pid_t pid = fork();
  if (pid == 0) {
    std::string target = dir.string();
    const char* argv[] = {MAKE_LIBRARY_EXE, target.c_str(), "--scale", scale, nullptr};
    if (!freopen("/dev/null", "w", stdout)) _exit(127);
    execv(MAKE_LIBRARY_EXE, const_cast<char* const*>(argv));
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Every file under `dir` with its bytes.
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[fs::relative(e.path(), dir).string()].assign(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

TEST(GeneratedLibrary, WritesTheSameBytesTwiceAndScans) {
  TempFolder t;
  const fs::path dir = t / "fs9";
  ASSERT_EQ(make_library(dir, "0.01"), 0);
  const std::map<std::string, std::string> first = contents(dir);
  ASSERT_EQ(make_library(dir, "0.01"), 0);
  EXPECT_TRUE(first == contents(dir)) << "a second run wrote other files or other bytes";

  std::ostringstream out, err;
  const int code = run_vexscan({"--db", (t / "lib.sqlite").string(), (dir / "scenery.cfg").string()}, out, err);
  EXPECT_TRUE(code == 0 || code == 1) << code << "\n" << out.str() << err.str();
  // Every line of scenery.cfg is understood and every area is placed,
  // the absolute ones under the Windows folder learned from them.
  EXPECT_EQ(out.str().find("scenery.cfg line"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("\narea "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Windows folder: C:\\Program Files\\Games\\FS9\n"), std::string::npos) << out.str();
}

std::vector<std::vector<std::string>> tsv_rows(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// Every rule of the airport checks that FS2004 data can break (the rules
// by their number in the checks' notes; L1 and L2 the two that only the
// library view has), planted once each.
const char* const kPlantedRules[] = {
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15", "16", "19",
    "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32", "33", "34", "35", "36",
    "37", "38", "39", "40", "41", "42", "43", "44", "45", "46", "47", "48", "49", "50", "51", "52", "53",
    "54", "55", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11", "c12", "c13", "c15", "L1", "L2"};

// planted_errors.tsv names every planted error once, in a file the scan
// reads as a sound facility file that defines the airport named.
TEST(GeneratedLibrary, ListsEveryPlantedErrorWhereTheScanFindsItsAirport) {
  TempFolder t;
  const fs::path dir = t / "fs9";
  ASSERT_EQ(make_library(dir, "0.01"), 0);
  const auto rows = tsv_rows(dir / "planted_errors.tsv");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"ident", "rule", "cause", "also", "file", "where", "planted", "check",
                                               "view"}));
  std::multiset<std::string> planted;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 9u) << i;
    EXPECT_TRUE(rows[i][8] == "file" || rows[i][8] == "library") << i;
    EXPECT_TRUE(fs::is_regular_file(dir / rows[i][4])) << rows[i][4];
    if (rows[i][2] == "planted") planted.insert(rows[i][1]);
  }
  EXPECT_EQ(planted, std::multiset<std::string>(std::begin(kPlantedRules), std::end(kPlantedRules)));

  const std::string db = (t / "lib.sqlite").string();
  std::ostringstream out, err;
  ASSERT_LE(run_vexscan({"--db", db, (dir / "scenery.cfg").string()}, out, err), 1) << err.str();
  EXPECT_EQ(out.str().find("Problem files: 7\n"), out.str().find("Problem files:")) << out.str();
  for (std::size_t i = 1; i < rows.size(); ++i) {
    std::ostringstream story, story_err;
    EXPECT_EQ(run_vexscan({"--db", db, "--no-scan", "--icao", rows[i][0]}, story, story_err), 0)
        << rows[i][0] << "\n" << story.str() << story_err.str();
    EXPECT_NE(story.str().find(fs::path(rows[i][4]).filename().string()), std::string::npos)
        << rows[i][0] << " is not defined in " << rows[i][4] << "\n" << story.str();
  }
}

// The planted_errors.tsv columns the checks are held against.
enum Column { kIdent = 0, kRule = 1, kCause = 2, kFile = 4, kCheck = 7, kView = 8 };

// "IDENT rule" for each finding `vexscan --check FILE` prints: an airport
// line is indented by two spaces, its findings by four.
std::set<std::string> checked_in_file(const fs::path& file) {
  std::ostringstream out, err;
  run_vexscan({"--check", file.string()}, out, err);
  std::set<std::string> found;
  std::istringstream lines(out.str());
  std::string ident;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("    ", 0) == 0 && line.rfind("      ", 0) != 0) {
      std::istringstream words(line);
      std::string severity, rule;
      words >> severity >> rule;
      if (!rule.empty() && rule.back() == ':') rule.pop_back();
      found.insert(ident + " " + rule);
    } else if (line.rfind("  ", 0) == 0 && line[2] != ' ') {
      ident = line.substr(2, line.find(' ', 2) - 2);
    }
  }
  return found;
}

// Each planted error fires the check planted_errors.tsv names at its
// airport: in a check of its file alone, or in the library's findings
// (and its --report checks) for those only the library view shows.  The
// merged airports of the library hold no marker beacons, so the file's
// check is the one that finds a marker off its ILS.
TEST(GeneratedLibrary, ChecksFindEveryPlantedErrorAtItsAirport) {
  TempFolder t;
  const fs::path dir = t / "fs9";
  ASSERT_EQ(make_library(dir, "0.01"), 0);
  const auto rows = tsv_rows(dir / "planted_errors.tsv");
  const std::string db = (t / "lib.sqlite").string();
  std::ostringstream out, err;
  ASSERT_LE(run_vexscan({"--db", db, (dir / "scenery.cfg").string()}, out, err), 1) << err.str();
  std::string error;
  NamedLibrary named;
  ASSERT_TRUE(name_library({(dir / "scenery.cfg").string()}, "", named, error)) << error;
  auto opened = Database::open(db, named.key, {}, error);
  ASSERT_TRUE(opened) << error;
  std::set<std::string> in_library;
  std::map<std::string, std::set<std::string>> library_rule_idents;  // by rule: where the library's own fired
  for (const StoredFinding& f : all_findings(*opened)) {
    in_library.insert(f.ident + " " + f.rule);
    for (const airport_checks::RuleInfo& rule : library_rules())
      if (f.rule == rule.id) library_rule_idents[f.rule].insert(f.ident);
  }
  std::ostringstream report, report_err;
  ASSERT_LE(run_vexscan({"--db", db, "--no-scan", "--report", "checks"}, report, report_err), 1) << report_err.str();
  std::size_t files = 0, layered = 0;
  std::map<std::string, std::set<std::string>> truth_idents;  // every line, layering ones too
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string>& r = rows[i];
    if (r.size() == 9u && library_rule_idents.count(r[kCheck])) truth_idents[r[kCheck]].insert(r[kIdent]);
    if (r.size() != 9u || r[kCause] != "planted") continue;
    const std::string wanted = r[kIdent] + " " + r[kCheck];
    SCOPED_TRACE(r[kRule] + " " + wanted + " in " + r[kFile]);
    if (r[kView] == "file") {
      ++files;
      EXPECT_EQ(checked_in_file(dir / r[kFile]).count(wanted), 1u);
    } else {
      ++layered;
      EXPECT_EQ(in_library.count(wanted), 1u);
      EXPECT_NE(report.str().find(" " + r[kCheck] + ": "), std::string::npos) << report.str();
    }
  }
  EXPECT_GT(files, 50u);
  EXPECT_EQ(layered, 5u);
  // The library's own rules fire where planted_errors.tsv says, and nowhere else.
  EXPECT_EQ(library_rule_idents.size(), library_rules().size());
  EXPECT_EQ(truth_idents, library_rule_idents);
}

// The rows of the checks' tables, one line each, in the order written.
std::string checks_rows(Database& db) {
  std::string out;
  for (const char* sql :
       {"SELECT ident || '|' || inputs || '|' || errors || '|' || warnings || '|' || notes FROM merged_airports "
        "ORDER BY rowid",
        "SELECT finding_id || '|' || ident || '|' || rule || '|' || severity || '|' || text || '|' || lat_deg || "
        "'|' || lon_deg FROM findings ORDER BY rowid",
        "SELECT finding_id || '|' || kind || '|' || merged_index || '|' || element_index || '|' || record_offset || "
        "'|' || coalesce(path, '-') FROM finding_elements ORDER BY rowid"})
    for (Statement s = db.prepare(sql); s.step();) out += s.text(0) + "\n";
  return out;
}

// The checks a scan makes of each airport alone, where it is decoded,
// store what the checks of the merged airports read back from the
// database store: every planted error, the layered idents among them.
TEST(GeneratedLibrary, AirportsCheckedAloneAsReadBackAndMerged) {
  TempFolder t;
  const fs::path dir = t / "fs9";
  ASSERT_EQ(make_library(dir, "0.01"), 0);
  NamedLibrary named;
  std::string error;
  ASSERT_TRUE(name_library({(dir / "scenery.cfg").string()}, "", named, error)) << error;
  std::string stored[2];
  for (int read_back = 0; read_back < 2; ++read_back) {
    auto db = Database::open(t / ("lib" + std::to_string(read_back) + ".sqlite"), named.key, {}, error);
    ASSERT_TRUE(db) << error;
    ScanOptions options;
    options.threads = 3;
    // A checker of the caller's own is run after the scan, on definitions read back.
    if (read_back) options.check = [](const fsdata::Airport& a) { return default_checker()(a); };
    ScanSummary summary;
    ASSERT_TRUE(scan_library(*db, named.lib, summary, error, options)) << error;
    EXPECT_GT(summary.checked, 300u);
    stored[read_back] = checks_rows(*db);
  }
  EXPECT_NE(stored[0].find("|error|"), std::string::npos);
  EXPECT_TRUE(stored[0] == stored[1]) << "the lone checks store other rows";
}

TEST(GeneratedLibrary, RefusesAFolderItDidNotWrite) {
  TempFolder t;
  t.write("mine/notes.txt", "keep");
  EXPECT_EQ(make_library(t / "mine", "0.01"), 2);
  EXPECT_TRUE(fs::exists(t / "mine/notes.txt"));
}

}  // namespace
}  // namespace scenery_index
