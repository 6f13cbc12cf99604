/*
 * Runs one library job on a worker thread and reports to the window by queued events. Start
 * launches Run, which calls Work and turns an exception into an error outcome; the end event is
 * the last thing the thread posts. The two atomics m_cancel and m_running are shared between the
 * threads, while results travel inside the event payloads.
 */
#include "library_scan.h"

#include <chrono>
#include <memory>

#include "database.h"
#include "named_library.h"

namespace libwin {

wxDEFINE_EVENT(EVT_LIBRARY_PROGRESS, wxThreadEvent);
wxDEFINE_EVENT(EVT_LIBRARY_DONE, wxThreadEvent);

namespace {

// Progress is posted at most this often, and after the last file.
constexpr auto ProgressEvery = std::chrono::milliseconds(100);

// wxQueueEvent takes ownership of the event and may be called from the worker thread.
void post(wxEvtHandler* sink, const wxEventType& type, auto payload) {
  auto* event = new wxThreadEvent(type);
  event->SetPayload(std::move(payload));
  wxQueueEvent(sink, event);
}

// What the window lists, read in one transaction.
void read_answers(library::Database& db, ScanOutcome& outcome) {
  db.exec("BEGIN");
  outcome.airports = library::find_map_airports(db);
  outcome.problems = library::find_problems(db);
  db.rollback();
}

}  // namespace

CLibraryScan::~CLibraryScan() {
  Cancel();
  Join();
}

void CLibraryScan::Join() {
  if (m_thread.joinable()) m_thread.join();
}

bool CLibraryScan::Start(ScanJob job) {
  if (m_running) return false;
  // The last job's thread may have ended without being joined, and assigning to a joinable
  // std::thread ends the program.
  Join();
  m_cancel = false;
  m_running = true;
  m_thread = std::thread([this, job = std::move(job)] { Run(job); });
  return true;
}

// Whatever a job meets (a database error, memory) ends it with a message.
void CLibraryScan::Run(const ScanJob& job) {
  ScanOutcome outcome;
  try {
    outcome = Work(job);
  } catch (const std::exception& e) {
    // Drops whatever a half-finished job had gathered.
    outcome = ScanOutcome();
    outcome.error = e.what();
  }
  // Cleared before the event is posted, so its handler finds Running() false and can start the
  // next job.
  m_running = false;
  post(m_sink, EVT_LIBRARY_DONE, std::move(outcome));
}

ScanOutcome CLibraryScan::Work(const ScanJob& job) {
  ScanOutcome outcome;
  library::NamedLibrary named;
  if (!library::name_library(job.inputs, "", named, outcome.error)) return outcome;
  for (const library::Diagnostic& d : named.diagnostics)
    outcome.notes.push_back("scenery.cfg line " + std::to_string(d.line) + ": " + d.reason);
  // A database named by the job wins; otherwise the path comes from the library's key and label.
  library::fs::path file;
  if (!job.database.empty()) {
    file = library::path_from_utf8(job.database);
  } else if (auto d = library::default_database_path(named.key, named.label, outcome.error)) {
    file = *d;
  } else {
    return outcome;
  }
  outcome.database = library::utf8_of(file);
  library::Database::Options options;
  options.read_only = !job.scan;
  std::unique_ptr<library::Database> db = library::Database::open(file, named.key, options, outcome.error);
  if (!db) return outcome;
  if (job.scan) {
    library::ScanOptions scanOptions;
    scanOptions.cancel = &m_cancel;
    // Set one interval back, so the first file is reported at once.
    auto last = std::chrono::steady_clock::now() - ProgressEvery;
    scanOptions.progress = [&](const library::ScanProgress& p) {
      if (onFile) onFile(p);
      const auto now = std::chrono::steady_clock::now();
      if (now - last < ProgressEvery && p.done < p.total) return;
      last = now;
      post(m_sink, EVT_LIBRARY_PROGRESS, ScanStep{p.done, p.total, std::string(p.area)});
    };
    if (!library::scan_library(*db, named.lib, outcome.summary, outcome.error, scanOptions)) {
      // A cancelled scan also comes back as a failure and is told apart by its error text.
      outcome.cancelled = outcome.error == library::kScanCancelled;
      return outcome;
    }
    for (const std::string& p : outcome.summary.area_problems) outcome.notes.push_back(p);
  }
  read_answers(*db, outcome);
  outcome.ok = true;
  return outcome;
}

}  // namespace libwin
