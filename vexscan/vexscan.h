// The vexscan program: its command line, its run and its exit codes, apart
// from main so that tests run it in-process.
#ifndef VEXSCAN_VEXSCAN_H
#define VEXSCAN_VEXSCAN_H

#include <ostream>
#include <string>
#include <vector>

namespace vexscan {

enum ExitCode {
  kExitClean = 0,     // scanned; nothing to report
  kExitProblems = 1,  // scanned; problem files, areas not read or scenery.cfg lines not used
  kExitFailed = 2,    // nothing scanned: the command line, scenery.cfg or the database failed
  kExitUnknownAirport = 3,  // an airport asked for with --icao is defined in no active area
  kExitNotWritten = 4,      // the GeoJSON file could not be written
  kExitCheckErrors = 5,     // --check found an error in an airport
  kExitExportNotWritten = 6,  // the Little Navmap database could not be written
  // The scan was stopped and rolled back: 128 and the signal's number, as
  // a shell reports a program that signal ended.
  kExitInterrupted = 130,  // Ctrl-C (SIGINT)
  kExitTerminated = 143,   // SIGTERM; on Windows Ctrl-Break
};

// The reports a run can print, as bits.
enum ReportBits {
  kReportProblems = 1,
  kReportConflicts = 2,
  kReportHidden = 4,
  kReportChecks = 8,
};

struct VexscanOptions {
  std::vector<std::string> inputs;  // one scenery.cfg, or folders
  std::string db;                   // empty: the default database of the library
  std::string windows_root;
  bool rebuild = false;
  bool help = false;
  bool no_scan = false;    // only query the database
  unsigned reports = 0;    // ReportBits
  std::vector<std::string> icaos;  // the airports whose stories are asked for, in order
  bool json = false;       // the answers as one JSON document instead of text
  std::string geojson;     // a file for the airports and runways as GeoJSON; empty for none
  bool check = false;      // check the airports of the BGL files named, with no database
  bool little_navmap = false;      // write the planner's database
  std::string little_navmap_file;  // there; empty for the planner's own place
  bool force = false;              // over a file that is there
};

// Parses the arguments after the program name.  False, with `error` set,
// for a command line that cannot be run.
bool parse_vexscan_options(const std::vector<std::string>& args, VexscanOptions& options, std::string& error);

// Runs the program: the summary to `out`, failures to `err`.  Returns the exit code.
int run_vexscan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vexscan

#endif
