/*
 * Runs one library job on a thread of its own and hands the results to the window through queued
 * events. Start launches Run, which calls Work and turns an exception into an outcome with its
 * message; Work opens a session, scans if asked and then reads the lists. The window's thread and
 * the job share two atomics: m_cancel, which the scan polls through a pointer, and m_running,
 * which refuses a second job.
 */
#include "quillet/library_window/library_scan.h"

#include <chrono>
#include <memory>

#include "scenery_index/session.h"

namespace library_model {

wxDEFINE_EVENT(EVT_LIBRARY_PROGRESS, wxThreadEvent);
wxDEFINE_EVENT(EVT_LIBRARY_DONE, wxThreadEvent);

namespace {

// Progress is posted at most this often, and after the last file.
constexpr auto ProgressEvery = std::chrono::milliseconds(100);

void post(wxEvtHandler* sink, const wxEventType& type, auto payload) {
  // wxQueueEvent takes ownership of the event, so nothing here deletes it.
  auto* event = new wxThreadEvent(type);
  event->SetPayload(std::move(payload));
  wxQueueEvent(sink, event);
}

// What the window lists, read in one transaction.
void read_answers(scenery_index::Database& db, ScanOutcome& outcome) {
  scenery_index::Transaction read(db, scenery_index::Transaction::read);
  outcome.airports = scenery_index::find_map_airports(db);
  outcome.problems = scenery_index::find_problems(db);
  outcome.checks = scenery_index::find_checks_report(db);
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
  // A finished thread stays joinable, and assigning to a joinable std::thread would terminate the
  // program.
  Join();
  // Reset after the join, so a cancel meant for the last job does not stop this one.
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
  // Cleared before the event is queued, so the window's handler finds Running() false and may
  // start another job.
  m_running = false;
  post(m_sink, EVT_LIBRARY_DONE, std::move(outcome));
}

ScanOutcome CLibraryScan::Work(const ScanJob& job) {
  ScanOutcome outcome;
  scenery_index::SessionRequest request;
  request.inputs = job.inputs;
  request.database = job.database;
  request.scan = job.scan;
  request.scan_options.cancel = &m_cancel;
  // One interval back, so the first file's progress passes the check below.
  auto last = std::chrono::steady_clock::now() - ProgressEvery;
  request.scan_options.progress = [&](const scenery_index::ScanProgress& p) {
    if (onFile) onFile(p);
    const auto now = std::chrono::steady_clock::now();
    // Files done at 0, 40 and 120 ms post at 0 and 120.
    if (now - last < ProgressEvery && p.done < p.total) return;
    last = now;
    post(m_sink, EVT_LIBRARY_PROGRESS, ScanStep{p.done, p.total, std::string(p.area)});
  };
  scenery_index::Session session;
  const bool opened = scenery_index::open_session(request, session, outcome.error);
  if (!session.database_file.empty()) outcome.database = scenery_index::utf8_of(session.database_file);
  if (!opened) return outcome;
  if (!scenery_index::scan_session(request, session, outcome.error)) {
    outcome.cancelled = outcome.error == scenery_index::kScanCancelled;
    return outcome;
  }
  outcome.summary = std::move(session.summary);
  outcome.notes = scenery_index::session_notes(session);
  if (!session.named.lib.windows_root.empty())
    outcome.notes.push_back("Windows folder: " + session.named.lib.windows_root);
  read_answers(*session.db, outcome);
  outcome.ok = true;
  return outcome;
}

}  // namespace library_model
