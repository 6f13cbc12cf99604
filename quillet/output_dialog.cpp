/*
 * Runs the decoder behind a dialog and turns its printed bytes into list entries. Start hands the
 * process to a reader, whose callbacks only queue thread events through the shared EventTarget.
 * OnChunk and OnEnd take those events on the window's thread, where m_lines joins partial lines
 * and AddLine shows them. EndOfOutput ends a run, a failed start included, and settles the state
 * of both buttons.
 */
#include "quillet/output_dialog.h"

#include <wx/settings.h>
#include <wx/strconv.h>
#include <wx/thread.h>

#include <mutex>

#include "quillet/control_ids.h"
#include "quillet/map/map_window.h"

#ifdef __WXMSW__
#include <wx/msw/wrapwin.h>
#endif

namespace {

enum { ID_DECODER_CHUNK = wxID_HIGHEST + 1, ID_DECODER_END };

constexpr int OutputWidth = 260, OutputHeight = 204;

// The last write time of a non-empty file; nothing when there is none.
std::optional<std::filesystem::file_time_type> written_at(const wxString& path) {
  std::error_code error;
  const std::filesystem::path file = file_path(path);
  // A failed file_size returns the largest value, not 0, so the error test at the end is what
  // catches it.
  if (!std::filesystem::is_regular_file(file, error) || std::filesystem::file_size(file, error) == 0 || error)
    return std::nullopt;
  const auto time = std::filesystem::last_write_time(file, error);
  if (error) return std::nullopt;
  return time;
}

// The decoder prints bytes; UTF-8 is taken as such, anything else byte for
// byte as Latin-1, so no line is ever lost to a failed conversion.
wxString line_text(const std::string& bytes) {
  wxString text = wxString::FromUTF8(bytes);
  // FromUTF8 gives an empty string for invalid bytes, so an empty result from non-empty input
  // marks a failed conversion.
  if (text.empty() && !bytes.empty()) text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
  return text;
}

}  // namespace

// Kept alive by the shared pointers in the reader callbacks, so a late event still finds a live
// mutex after the dialog is gone. The lock makes testing the handler and queueing one step, which
// the destructor cannot split by clearing the handler; with no handler to take ownership, Queue
// deletes the event.
struct COutputDialog::EventTarget {
  std::mutex mutex;
  wxEvtHandler* handler;

  void Queue(wxEvent* event) {
    std::lock_guard<std::mutex> lock(mutex);
    if (handler) wxQueueEvent(handler, event);
    else delete event;
  }
};

wxBEGIN_EVENT_TABLE(COutputDialog, wxDialog)
  EVT_THREAD(ID_DECODER_CHUNK, COutputDialog::OnChunk)
  EVT_THREAD(ID_DECODER_END, COutputDialog::OnEnd)
  EVT_BUTTON(wxID_CANCEL, COutputDialog::OnOk)
  EVT_BUTTON(IDC_MAP, COutputDialog::OnMap)
  EVT_CLOSE(COutputDialog::OnClose)
wxEND_EVENT_TABLE()

COutputDialog::COutputDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Dialog", wxDefaultPosition, wxDefaultSize, wxCAPTION) {
#ifdef __WINDOWS__
  // Set before any ConvertDialogToPixels call, because dialog units scale with the font.
  SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "MS Sans Serif"));
#endif
  // With wxID_CANCEL as its id, this button also answers Escape.
  m_ok = new wxButton(this, wxID_CANCEL, "Ok", ConvertDialogToPixels(wxPoint(104, 183)),
                      ConvertDialogToPixels(wxSize(50, 14)));
  m_list = new wxListBox(this, IDC_OUTPUT_LIST, ConvertDialogToPixels(wxPoint(7, 7)),
                         ConvertDialogToPixels(wxSize(246, 168)), 0, nullptr,
                         wxLB_SINGLE | wxLB_HSCROLL | wxLB_ALWAYS_SB | wxBORDER_SUNKEN);
  m_map = new wxButton(this, IDC_MAP, "&Map", ConvertDialogToPixels(wxPoint(203, 183)),
                       ConvertDialogToPixels(wxSize(50, 14)));
  SetClientSize(ConvertDialogToPixels(wxSize(OutputWidth, OutputHeight)));
  m_ok->Disable();
  m_map->Disable();
  CentreOnParent();
}

COutputDialog::~COutputDialog() {
  if (m_target) {
    // The lock ends before the reader is reset, so a callback waiting in Queue can go on, find no
    // handler and finish.
    std::lock_guard<std::mutex> lock(m_target->mutex);
    m_target->handler = nullptr;
  }
  m_reader.reset();
}

void COutputDialog::Start(const DecoderRequest& request) {
  m_xmlPath = wxString::FromUTF8(remove_quotes(request.outputPath));
  // Taken before the decoder starts, or its own write could pass for the earlier state.
  m_xmlBefore = written_at(m_xmlPath);
  auto process = std::make_unique<CDecoderProcess>();
  std::string error;
  if (!process->SpawnWithPipe(request, error)) {
    AddLine(line_text("Cannot start the decoder \"" + request.decoderPath + "\": " + error));
    EndOfOutput();
    return;
  }
  m_running = true;
  // The reader thread only queues events; the lines are built here, on the
  // window's thread. The end event is the last one it sends.
  m_target = std::make_shared<EventTarget>();
  // Must be set before the reader exists, since an event queued without a handler is deleted.
  m_target->handler = this;
  m_reader = std::make_unique<CDecoderReader>(
      std::move(process),
      [target = m_target](std::string chunk) {
        auto* event = new wxThreadEvent(wxEVT_THREAD, ID_DECODER_CHUNK);
        event->SetPayload(std::move(chunk));
        target->Queue(event);
      },
      [target = m_target] { target->Queue(new wxThreadEvent(wxEVT_THREAD, ID_DECODER_END)); });
}

void COutputDialog::AddLine(const wxString& line) {
  m_list->Append(line);
  const int width = m_list->GetTextExtent(line).x;
  // An unavailable metric is reported as -1 and counts as 0 below.
  const int scrollBar = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, m_list);
  if (m_extent.Add(width, scrollBar > 0 ? scrollBar : 0)) {
#ifdef __WXMSW__
    ::SendMessage(static_cast<HWND>(m_list->GetHWND()), LB_SETHORIZONTALEXTENT,
                  static_cast<WPARAM>(m_extent.GetWidest()), 0);
#endif
  }
  m_list->EnsureVisible(static_cast<int>(m_list->GetCount()) - 1);
}

void COutputDialog::OnChunk(wxThreadEvent& event) {
  const std::string chunk = event.GetPayload<std::string>();
  std::vector<std::string> lines;
  m_lines.Feed(chunk.data(), chunk.size(), lines);
  // A chunk may end in mid-line; m_lines keeps that piece for the next one.
  if (lines.empty()) return;
  m_list->Freeze();
  for (const std::string& line : lines) AddLine(line_text(line));
  m_list->Thaw();
}

void COutputDialog::OnEnd(wxThreadEvent&) { EndOfOutput(); }

// A last line without a line feed is not shown.
void COutputDialog::EndOfOutput() {
  m_lines.Finish();
  m_running = false;
  const auto written = m_xmlPath.empty() ? std::nullopt : written_at(m_xmlPath);
  // No file before and one now enables Map, as does a changed time; an unchanged time, or an empty
  // or missing file, leaves it disabled.
  m_map->Enable(written && written != m_xmlBefore);
  m_ok->Enable();
  m_ok->SetFocus();
}

void COutputDialog::OnMap(wxCommandEvent&) {
  if (m_running || !m_map->IsEnabled()) return;
  CMapWindow map(this, m_xmlPath);
  map.ShowModal();
}

void COutputDialog::OnOk(wxCommandEvent&) {
  if (m_running) return;
  m_closed = 1;
  EndDialog(wxID_CANCEL);
}

// The window closes only once the decoder's output has ended.
void COutputDialog::OnClose(wxCloseEvent& event) {
  // A close that cannot be vetoed goes through even during a run.
  if (m_running && event.CanVeto()) {
    event.Veto();
    return;
  }
  m_closed = 1;
  EndDialog(wxID_CANCEL);
}
