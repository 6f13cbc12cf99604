// The library's scan off the window thread: names the library, brings its
// database up to date and reads what the window lists, posting its
// progress and its end to the window as events.
#pragma once

#include <wx/event.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "scenery_index/answers.h"
#include "scenery_index/findings.h"
#include "scenery_index/scan.h"

namespace library_model {

struct ScanJob {
  std::vector<std::string> inputs;  // one scenery.cfg, or folders (UTF-8)
  std::string database;             // empty: the library's default database
  bool scan = true;                 // false: only read the database as it is
};

// Where a scan is; the payload of EVT_LIBRARY_PROGRESS.
struct ScanStep {
  size_t done = 0, total = 0;
  std::string area;
};

// How a job ended; the payload of EVT_LIBRARY_DONE.
struct ScanOutcome {
  bool ok = false;
  bool cancelled = false;
  std::string error;
  std::string database;  // the database file used (UTF-8)
  scenery_index::ScanSummary summary;
  std::vector<std::string> notes;  // scenery.cfg lines and areas that could not be used
  std::vector<scenery_index::MapAirport> airports;
  std::vector<scenery_index::ProblemEntry> problems;
  scenery_index::ChecksReport checks;  // the merged airports' counts of findings
};

wxDECLARE_EVENT(EVT_LIBRARY_PROGRESS, wxThreadEvent);
wxDECLARE_EVENT(EVT_LIBRARY_DONE, wxThreadEvent);

// One job at a time on a thread of its own. The owner's window gets the
// events; the destructor cancels a job that runs and waits for its end.
class CLibraryScan {
 public:
  explicit CLibraryScan(wxEvtHandler* sink) : m_sink(sink) {}
  ~CLibraryScan();
  CLibraryScan(const CLibraryScan&) = delete;
  CLibraryScan& operator=(const CLibraryScan&) = delete;

  // False while a job runs.
  bool Start(ScanJob job);
  // Asks the job to stop after the file it reads: a scan then leaves the
  // database as it was.
  void Cancel() { m_cancel = true; }
  bool Running() const { return m_running; }
  // Waits for the job's thread (after its end event was posted).
  void Join();

  // Called on the scan's thread at each file, before the progress is
  // posted; tests hold the scan there.
  std::function<void(const scenery_index::ScanProgress&)> onFile;

 private:
  void Run(const ScanJob& job);
  ScanOutcome Work(const ScanJob& job);

  wxEvtHandler* m_sink;
  std::thread m_thread;
  std::atomic<bool> m_cancel{false};
  std::atomic<bool> m_running{false};
};

}  // namespace library_model
