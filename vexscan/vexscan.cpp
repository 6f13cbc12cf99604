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
#include "vexscan/options.h"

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

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  VexscanOptions o;
  std::string error;
  if (!parse_vexscan_options(args, o, error)) {
    err << "vexscan: " << error << "\n\n" << vexscan_usage();
    return kExitFailed;
  }
  if (o.help) {
    out << vexscan_usage();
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
