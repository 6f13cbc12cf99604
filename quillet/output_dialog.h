// The output window: every line the decoder prints, as it arrives. "Ok"
// stays disabled until the decoder's output has ended; "Map" is enabled
// then when the decoder has written its document.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "quillet/command_line.h"
#include "quillet/decoder_process.h"
#include "quillet/output_lines.h"

class wxThreadEvent;

class COutputDialog : public wxDialog {
 public:
  explicit COutputDialog(wxWindow* parent);
  ~COutputDialog() override;

  // Starts the decoder and its reader. A decoder that cannot be started
  // gives one line that says so, and "Ok" at once.
  void Start(const DecoderRequest& request);

  // Adds one line of output at the end of the list and widens the list's
  // horizontal extent when the line is the widest so far.
  void AddLine(const wxString& line);

  wxListBox* GetList() const { return m_list; }
  wxButton* GetOk() const { return m_ok; }
  wxButton* GetMap() const { return m_map; }
  bool IsRunning() const { return m_running; }
  bool IsClosed() const { return m_closed != 0; }
  int GetWidestExtent() const { return m_extent.GetWidest(); }

 private:
  void OnChunk(wxThreadEvent& event);
  void OnEnd(wxThreadEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnMap(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void EndOfOutput();

  wxButton* m_ok = nullptr;
  wxButton* m_map = nullptr;
  // The document the decoder writes, and its state before the run: "Map"
  // opens it only when the run has written it.
  wxString m_xmlPath;
  std::optional<std::filesystem::file_time_type> m_xmlBefore;
  wxListBox* m_list = nullptr;
  int32_t m_closed = 0;
  bool m_running = false;
  COutputLines m_lines;
  CExtentTracker m_extent;
  // Where the reader thread queues its events; cleared when the window goes,
  // so a reader still running never reaches a destroyed window.
  struct EventTarget;
  std::shared_ptr<EventTarget> m_target;
  std::unique_ptr<CDecoderReader> m_reader;

  wxDECLARE_EVENT_TABLE();
};
