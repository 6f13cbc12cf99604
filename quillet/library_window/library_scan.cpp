#include "quillet/library_window/library_scan.h"

#include <chrono>
#include <memory>

#include "scenery_index/database.h"
#include "scenery_index/named_library.h"

namespace library_model {

wxDEFINE_EVENT(EVT_LIBRARY_PROGRESS, wxThreadEvent);
wxDEFINE_EVENT(EVT_LIBRARY_DONE, wxThreadEvent);

namespace {

// Progress is posted at most this often, and after the last file.
constexpr auto ProgressEvery = std::chrono::milliseconds(100);

void post(wxEvtHandler* sink, const wxEventType& type, auto payload) {
  auto* event = new wxThreadEvent(type);
  event->SetPayload(std::move(payload));
  wxQueueEvent(sink, event);
}

// What the window lists, read in one transaction.
void read_answers(scenery_index::Database& db, ScanOutcome& outcome) {
  scenery_index::Transaction read(db, scenery_index::Transaction::read);
  outcome.airports = scenery_index::find_map_airports(db);
  outcome.problems = scenery_index::find_problems(db);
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
    outcome = ScanOutcome();
    outcome.error = e.what();
  }
  m_running = false;
  post(m_sink, EVT_LIBRARY_DONE, std::move(outcome));
}

ScanOutcome CLibraryScan::Work(const ScanJob& job) {
  ScanOutcome outcome;
  scenery_index::NamedLibrary named;
  if (!scenery_index::name_library(job.inputs, "", named, outcome.error)) return outcome;
  for (const scenery_index::Diagnostic& d : named.diagnostics)
    outcome.notes.push_back("scenery.cfg line " + std::to_string(d.line) + ": " + d.reason);
  scenery_index::fs::path file;
  if (!job.database.empty()) {
    file = scenery_index::path_from_utf8(job.database);
  } else if (auto d = scenery_index::default_database_path(named.key, named.label, outcome.error)) {
    file = *d;
  } else {
    return outcome;
  }
  outcome.database = scenery_index::utf8_of(file);
  scenery_index::Database::Options options;
  options.read_only = !job.scan;
  std::unique_ptr<scenery_index::Database> db = scenery_index::Database::open(file, named.key, options, outcome.error);
  if (!db) return outcome;
  if (job.scan) {
    scenery_index::ScanOptions scanOptions;
    scanOptions.cancel = &m_cancel;
    auto last = std::chrono::steady_clock::now() - ProgressEvery;
    scanOptions.progress = [&](const scenery_index::ScanProgress& p) {
      if (onFile) onFile(p);
      const auto now = std::chrono::steady_clock::now();
      if (now - last < ProgressEvery && p.done < p.total) return;
      last = now;
      post(m_sink, EVT_LIBRARY_PROGRESS, ScanStep{p.done, p.total, std::string(p.area)});
    };
    if (!scenery_index::scan_library(*db, named.lib, outcome.summary, outcome.error, scanOptions)) {
      outcome.cancelled = outcome.error == scenery_index::kScanCancelled;
      // A first scan that did not end leaves no database behind.
      scenery_index::close_and_discard_if_created(db);
      return outcome;
    }
    for (const std::string& p : outcome.summary.area_problems) outcome.notes.push_back(p);
  }
  read_answers(*db, outcome);
  outcome.ok = true;
  return outcome;
}

}  // namespace library_model
