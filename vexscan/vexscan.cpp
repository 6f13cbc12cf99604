#include "vexscan/vexscan.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <system_error>

#include "scenery_index/answers.h"
#include "scenery_index/classify.h"
#include "scenery_index/database.h"
#include "scenery_index/findings.h"
#include "scenery_index/merged_airport.h"
#include "scenery_index/named_library.h"
#include "scenery_index/paths.h"
#include "scenery_index/progress.h"
#include "scenery_index/report.h"
#include "scenery_index/scan.h"
#include "scenery_index/scenery_cfg.h"
#include "scenery_index/session.h"
#include "vexscan/check_command.h"
#include "vexscan/little_navmap_option.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace vexscan {

using namespace scenery_index;

namespace {

const char* const kUsage =
    "Usage: vexscan [options] SCENERY.CFG\n"
    "       vexscan [options] SIMULATOR_FOLDER\n"
    "       vexscan [options] FOLDER...\n"
    "       vexscan --check [--json] FILE.bgl...\n"
    "\n"
    "Scans a scenery library into its database and lists the files that need attention.\n"
    "The library is the simulator's scenery.cfg (its areas, their layers and Exclude= lines;\n"
    "a single folder that holds a scenery.cfg is the simulator's folder, and that file is read),\n"
    "or folders of BGL files, each a layer in the order given (a folder's BGL files are in its\n"
    "scenery subfolder when that holds any). A re-scan reads only new and changed files.\n"
    "\n"
    "Options:\n"
    "  --db PATH            the database to write; by default one per library in\n"
    "                       $XDG_DATA_HOME/vexor (else ~/.local/share/vexor; %LOCALAPPDATA%\\vexor on Windows)\n"
    "  --windows-root DIR   the simulator's folder as it was on Windows (for example 'C:\\Games\\FS9'):\n"
    "                       absolute Local folders under it are found under the folder of scenery.cfg.\n"
    "                       Without it, the folder is learned from the absolute Local folders that\n"
    "                       can be found.\n"
    "  --rebuild            start the database anew, also when it is of another version or program\n"
    "  --no-scan            read nothing of the library: answer from its database as it is\n"
    "                       (the library's default one, or --db PATH, then naming the library is optional)\n"
    "  --report LIST        after the summary, the reports named (comma-separated):\n"
    "                       problems   problem files by area\n"
    "                       conflicts  airport idents defined in more than one file, the one in effect\n"
    "                       hidden     what DeleteAirport records, exclusion rectangles and\n"
    "                                  scenery.cfg Exclude= lines hide\n"
    "                       checks     the airport checks over the merged airports: those with\n"
    "                                  errors, then those with warnings, and the findings by rule\n"
    "                       all        the four\n"
    "                       With --no-scan and neither --report nor --icao: problems.\n"
    "  --icao IDENT         one airport's story: every definition, its runways, the deletes and\n"
    "                       exclusions over it, the one in effect (the ident in any letter case);\n"
    "                       then, apart, its definitions in inactive areas (not loaded); then the\n"
    "                       merged airport, each part with its file and record, what deletes\n"
    "                       removed and by which record, and the checks' findings there. Repeat\n"
    "                       it for more airports.\n"
    "  --json               the answers as one JSON document on standard output, in place of text\n"
    "                       (the scan's scenery.cfg lines and area problems, the problem files\n"
    "                       always, the reports asked for)\n"
    "  --geojson FILE       the airports (points), runways (rectangles) and the checks' findings\n"
    "                       (points) as GeoJSON into FILE\n"
    "  --check              check the airports of the BGL files named, with no database: each\n"
    "                       file decoded as a scan decodes it, the findings of the airport checks\n"
    "                       per airport (errors: AI traffic or ATC will fail; warnings: likely\n"
    "                       wrong; notes), as text or with --json as one JSON document\n"
    "@EXPORT@"
    "  -h, --help           this text\n"
    "\n"
    "In effect: a higher layer wins; areas of one layer: the later in scenery.cfg; files of one\n"
    "area: the name last as Windows lists them, letter case aside. This is an approximation of\n"
    "the simulator.\n"
    "The merged airport of an ident: the header from the definition in effect; every part of\n"
    "every definition kept unless a DeleteAirport record of a higher one removes it. Each scan\n"
    "checks the merged airports whose definitions changed. This too is an approximation.\n"
    "\n"
    "Exit codes:\n"
    "  0  scanned (or read); no problem\n"
    "  1  scanned; with problem files (later generation, damaged, unreadable), areas that\n"
    "     could not be read, folders without BGL files, or scenery.cfg lines that could not\n"
    "     be used; with --no-scan:\n"
    "     the database lists problem files\n"
    "  2  nothing scanned: a wrong command line, scenery.cfg unreadable or without areas,\n"
    "     or the database could not be opened or written (it is left as it was; a new one is\n"
    "     removed); with --no-scan: there is none, it holds no finished scan, or the journal an\n"
    "     interrupted scan left cannot be rolled back\n"
    "  3  an airport named with --icao is not defined in any active area\n"
    "  4  the GeoJSON file could not be written\n"
    "  6  the Little Navmap database could not be written (a file already there is left as it\n"
    "     was: --force replaces it)\n"
    "  With --check: 0 no error or warning (notes may be listed); 1 warnings, or a file that is\n"
    "     not a sound facility file (damaged, unreadable, of another kind); 2 a wrong command\n"
    "     line; 5 an error found in an airport\n"
    "  130  stopped by Ctrl-C during the scan, which is rolled back: the database is as it was\n"
    "  143  stopped by SIGTERM (on Windows Ctrl-Break) during the scan; as 130\n";

void print_summary(const NamedLibrary& named, const fs::path& db_file, const ScanSummary& s, std::ostream& out) {
  out << "Library:  " << named.what << ", " << s.areas << (s.areas == 1 ? " area (" : " areas (") << s.active_areas
      << " active)\n";
  if (named.cfg_of_folder) out << "          the scenery.cfg of the simulator's folder named\n";
  if (!named.lib.windows_root.empty()) out << "Windows folder: " << readable_value(named.lib.windows_root) << "\n";
  out << "Database: " << utf8_of(db_file) << "\n";
  for (const Diagnostic& d : named.diagnostics) out << "scenery.cfg line " << d.line << ": " << d.reason << "\n";
  for (const std::string& p : s.area_problems) out << p << "\n";
  out << "Files:    " << s.files << " BGL files";
  const char* sep = ": ";
  for (int k = 0; k < kFileKindCount; ++k) {
    if (s.by_kind[k] == 0) continue;
    out << sep << s.by_kind[k] << " " << kind_name(static_cast<FileKind>(k));
    sep = ", ";
  }
  out << "\nRead:     " << s.read << " new or changed (" << s.decoded << " facility files decoded, "
      << (s.bytes_decoded + 500000) / 1000000 << " MB), " << s.removed << " removed\n";
  out << "Indexed:  " << s.airports << " airports, " << s.navaids << " navaids, " << s.objects << " placed objects\n";
  if (s.problems.empty()) return;
  out << "Problem files: " << s.problems.size() << "\n";
  for (const ProblemFile& p : s.problems)
    out << "  " << kind_name(p.kind) << ": " << p.path << (p.reason.empty() ? "" : ": ") << p.reason << "\n";
}

// The names --report takes.
struct ReportName {
  const char* name;
  unsigned bits;
};
constexpr ReportName kReportNames[] = {{"problems", kReportProblems},
                                       {"conflicts", kReportConflicts},
                                       {"hidden", kReportHidden},
                                       {"checks", kReportChecks},
                                       {"all", kReportProblems | kReportConflicts | kReportHidden | kReportChecks}};

bool add_reports(std::string_view list, unsigned& bits, std::string& error) {
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t end = std::min(list.find(',', start), list.size());
    std::string_view name = list.substr(start, end - start);
    const ReportName* found = nullptr;
    for (const ReportName& r : kReportNames)
      if (name == r.name) found = &r;
    if (!found) {
      error = "--report takes problems, conflicts, hidden, checks or all, not '" + std::string(name) + "'";
      return false;
    }
    bits |= found->bits;
    start = end + 1;
  }
  return true;
}

// --check takes files and --json only.
bool check_options_valid(const VexscanOptions& o, std::string& error) {
  const bool library = !o.db.empty() || !o.windows_root.empty() || o.rebuild || o.no_scan || o.reports != 0 ||
                       !o.icaos.empty() || !o.geojson.empty();
  if (library) error = "--check takes BGL files and --json only";
  else if (o.inputs.empty()) error = "--check needs one or more BGL files";
  return error.empty();
}

}  // namespace

bool parse_vexscan_options(const std::vector<std::string>& args, VexscanOptions& o, std::string& error) {
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* name, std::string& into) {
      std::string flag = name;
      if (a.compare(0, flag.size() + 1, flag + "=") == 0) {
        into = a.substr(flag.size() + 1);
        return true;
      }
      if (a != flag) return false;
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return true;
      }
      into = args[++i];
      return true;
    };
    if (options_end || a.empty() || a[0] != '-' || a == "-") {
      o.inputs.push_back(a);
    } else if (a == "--") {
      options_end = true;
    } else if (a == "-h" || a == "--help") {
      o.help = true;
    } else if (a == "--rebuild") {
      o.rebuild = true;
    } else if (a == "--no-scan") {
      o.no_scan = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--check") {
      o.check = true;
    } else if (parse_little_navmap_option(a, o.little_navmap, o.little_navmap_file, o.force)) {
    } else if (value("--db", o.db) || value("--windows-root", o.windows_root) || value("--geojson", o.geojson)) {
      if (!error.empty()) return false;
    } else if (std::string ident; value("--icao", ident)) {
      if (error.empty() && ident.empty()) error = "--icao needs an airport ident";
      if (!error.empty()) return false;
      o.icaos.push_back(std::move(ident));
    } else if (std::string list; value("--report", list)) {
      if (!error.empty() || !add_reports(list, o.reports, error)) return false;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  if (o.help) return true;
  if (o.check) return check_options_valid(o, error);
  if (o.inputs.empty() && !(o.no_scan && !o.db.empty())) {
    error = o.no_scan ? "name a scenery.cfg, folders or the database (--db)"
                      : "name a scenery.cfg or one or more folders";
    return false;
  }
  if (o.no_scan && o.rebuild) {
    error = "--rebuild scans anew; it cannot go with --no-scan";
    return false;
  }
  if (!o.windows_root.empty() && !is_drive_path(o.windows_root)) {
    error = "--windows-root takes a Windows folder with its drive, such as 'C:\\FS9'";
    return false;
  }
  return true;
}

namespace {

// Ctrl-C and SIGTERM during a scan: the scan stops between two files and
// rolls back.  Only lock-free atomics may be touched by a signal handler.
std::atomic<bool> g_stop{false};
std::atomic<int> g_stop_code{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void request_stop(int code) {
  g_stop_code.store(code);
  g_stop.store(true);
}

#ifdef _WIN32
BOOL WINAPI on_console_event(DWORD event) {
  if (event == CTRL_C_EVENT) request_stop(kExitInterrupted);
  else if (event == CTRL_BREAK_EVENT) request_stop(kExitTerminated);
  else return FALSE;  // the console closes or the user logs off: the system ends the process
  return TRUE;
}
#else
void on_signal(int signal) { request_stop(signal == SIGINT ? kExitInterrupted : kExitTerminated); }
#endif

// While it lives, Ctrl-C and SIGTERM ask the scan to stop instead of
// ending the program; a signal the program was started to ignore stays
// ignored.
class StopOnSignal {
 public:
  StopOnSignal() {
    g_stop = false;
    g_stop_code = 0;
#ifdef _WIN32
    SetConsoleCtrlHandler(on_console_event, TRUE);
#else
    struct sigaction act {};
    act.sa_handler = on_signal;
    sigemptyset(&act.sa_mask);
    for (std::size_t i = 0; i < 2; ++i)
      if (sigaction(kSignals[i], nullptr, &saved_[i]) == 0 && saved_[i].sa_handler != SIG_IGN)
        sigaction(kSignals[i], &act, nullptr);
#endif
  }
  ~StopOnSignal() {
#ifdef _WIN32
    SetConsoleCtrlHandler(on_console_event, FALSE);
#else
    for (std::size_t i = 0; i < 2; ++i) sigaction(kSignals[i], &saved_[i], nullptr);
#endif
  }
  StopOnSignal(const StopOnSignal&) = delete;
  StopOnSignal& operator=(const StopOnSignal&) = delete;

  const std::atomic<bool>* flag() const { return &g_stop; }
  // The exit code of the stop asked for; 0 when none was.
  int code() const { return g_stop_code.load(); }

 private:
#ifndef _WIN32
  static constexpr int kSignals[2] = {SIGINT, SIGTERM};
  struct sigaction saved_[2] = {};
#endif
};

// The one line of a scan stopped by a signal.
std::string stopped_line(int code, const fs::path& db_file, bool removed, bool written) {
  // Appended piece by piece: GCC 12 at -O3 misreads a sum of strings as an
  // overlapping copy (-Wrestrict) in the Windows build.
  std::string line = "vexscan: stopped by ";
  line += code == kExitInterrupted ? "Ctrl-C" : "SIGTERM";
  line += written ? " after the scan was written: the database '"
                  : removed ? " before the scan ended: there is no database '" : " before the scan ended: the database '";
  line += utf8_of(db_file);
  line += written ? "' is up to date\n" : removed ? "', as before\n" : "' is as it was\n";
  return line;
}

// The answers asked for, from the database; `notes` are the scan's, null
// without a scan.
Reports gather_reports(Database& db, const VexscanOptions& o, const ScanNotes* notes) {
  unsigned bits = o.reports;
  // Without a scan there is no summary: the problem files stand in for it.
  if ((!notes && bits == 0 && o.icaos.empty()) || o.json) bits |= kReportProblems;
  Reports r;
  if (notes) r.notes = *notes;
  if (bits & kReportProblems) r.problems = find_problems(db);
  if (bits & kReportConflicts) r.conflicts = find_conflicts(db);
  if (bits & kReportHidden) r.hidden = find_hidden(db);
  if (bits & kReportChecks) r.checks = find_checks_report(db);
  for (const std::string& ident : o.icaos) {
    AirportAnswer a{ident, find_airport_story(db, ident), find_merged_airport(db, ident), {}};
    if (a.merged) a.findings = findings_of(db, a.merged->airport.ident);
    r.airports.push_back(std::move(a));
  }
  return r;
}

// Writes the GeoJSON file whole; false, with `error` set, when it cannot.
bool write_geojson_file(Database& db, const std::string& file, std::string& error) {
  std::string text = geojson_text(find_map_airports(db), all_findings(db));
  std::ofstream f(path_from_utf8(file), std::ios::binary | std::ios::trunc);
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
  f.close();
  if (f.fail())
    error = "cannot write the GeoJSON file " + file + (errno ? std::string(": ") + std::strerror(errno) : "");
  return !f.fail();
}

// Answers from the database: the reports and the GeoJSON file.  Returns
// the exit code; `code` is the scan's, `notes` its notes (null without a
// scan).
int answer(Database& db, const VexscanOptions& o, const ScanNotes* notes, int code, std::ostream& out,
           std::ostream& err) {
  // One read transaction: every answer sees the same database, and SQLite
  // takes its lock once.
  // A page cache of up to 64 MiB: the answers read the airports and files
  // tables many times over.
  db.exec("PRAGMA cache_size = -65536");
  Transaction read(db, Transaction::read);  // nothing is written: it is never committed
  Reports r = gather_reports(db, o, notes);
  if (o.json) write_reports_json(r, utf8_of(db.file()), out);
  else write_reports_text(r, out);
  if (!notes && r.problems && !r.problems->empty()) code = kExitProblems;
  if (!o.geojson.empty()) {
    std::string error;
    errno = 0;
    if (!write_geojson_file(db, o.geojson, error)) {
      err << "vexscan: " << error << "\n";
      return kExitNotWritten;
    }
  }
  return any_airport_unknown(r) ? kExitUnknownAirport : code;
}

// The planner's database when asked for; a failure to write it is the
// exit code, else `code` stays.
int export_if_asked(Database& db, const VexscanOptions& o, int code, std::ostream& out, std::ostream& err) {
  if (!o.little_navmap) return code;
  return run_little_navmap_export(db, o.little_navmap_file, o.force, out, err) ? code : kExitExportNotWritten;
}

// The usage text with the export's options.
std::string usage() {
  std::string text = kUsage;
  const std::string_view marker = "@EXPORT@";
  return text.replace(text.find(marker), marker.size(), kLittleNavmapUsage);
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  VexscanOptions o;
  std::string error;
  if (!parse_vexscan_options(args, o, error)) {
    err << "vexscan: " << error << "\n\n" << usage();
    return kExitFailed;
  }
  if (o.help) {
    out << usage();
    return kExitClean;
  }
  if (o.check) return run_check(o.inputs, o.json, out);
  SessionRequest request;
  request.inputs = o.inputs;
  request.windows_root = o.windows_root;
  request.database = o.db;
  request.rebuild = o.rebuild;
  request.scan = !o.no_scan;
  TerminalProgress progress(stderr);
  if (&err == &std::cerr && is_terminal(stderr))
    request.scan_options.progress = [&progress](const ScanProgress& p) { progress.show(p); };
  Session session;
  if (!open_session(request, session, error)) {
    err << "vexscan: " << error << "\n";
    return kExitFailed;
  }
  bool scanned = true;
  int stopped = 0;
  if (request.scan) {
    StopOnSignal stop;
    request.scan_options.cancel = stop.flag();
    scanned = scan_session(request, session, error);
    stopped = stop.code();
  }
  progress.finish();
  const NamedLibrary& named = session.named;
  const fs::path& db_file = session.database_file;
  const ScanSummary& summary = session.summary;
  if (stopped) {
    err << stopped_line(stopped, db_file, session.discarded, scanned);
    return stopped;
  }
  if (!scanned) {
    err << "vexscan: " << error << "\n";
    if (session.discarded) err << "vexscan: the new database '" << utf8_of(db_file) << "' is removed\n";
    return kExitFailed;
  }
  Database& db = *session.db;
  int code = kExitClean;
  if (!o.no_scan) {
    if (!o.json) print_summary(named, db_file, summary, out);
    bool problems = !summary.problems.empty() || !summary.area_problems.empty() || !named.diagnostics.empty();
    code = problems ? kExitProblems : kExitClean;
    if (!o.json && o.reports == 0 && o.icaos.empty() && o.geojson.empty()) return export_if_asked(db, o, code, out, err);
  }
  const ScanNotes notes{named.diagnostics, summary.area_problems};
  try {
    return export_if_asked(db, o, answer(db, o, o.no_scan ? nullptr : &notes, code, out, err), out, err);
  } catch (const DatabaseError& e) {
    err << "vexscan: " << db.explain(e.code) << "\n";
    return kExitFailed;
  }
}

}  // namespace

int run_vexscan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // What no step expects (memory, a name the system cannot convert) ends
  // the run with a message, never with an abort.
  try {
    return run(args, out, err);
  } catch (const std::exception& e) {
    err << "vexscan: " << e.what() << "\n";
    return kExitFailed;
  }
}

}  // namespace vexscan
