// The main dialog: input file, decoder switches, partial-decode circle,
// "&Go!" and Cancel. Its contents are kept in the profile between runs.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>

#include "quillet/numeric_edit.h"
#include "quillet/profile.h"

class CMainDialog : public wxDialog {
 public:
  explicit CMainDialog(wxWindow* parent, CProfile profile = CProfile());

  void LoadSettings();
  void SaveSettings();
  void EnablePartialFields(bool enable);
  void BrowseInput();
  // Asks for the output file and runs the decoder on the input.
  void Go();
  // Opens the scenery library window (when the library index is built); its
  // "Decode in main dialog" fills the input file and nothing else.
  void OpenLibrary();
  // Builds the command line, starts the decoder and shows its output in the
  // output window; returns when that window has been closed.
  void RunDecoder(const wxString& inputName, const wxString& outputPath);

  // The decoder started by "&Go!"; beside the program's executable unless
  // set otherwise.
  void SetDecoderPath(const wxString& path) { m_decoderPath = path; }
  const wxString& GetDecoderPath() const { return m_decoderPath; }
  const CProfile& GetProfile() const { return m_profile; }

  CNumericEdit* GetRadiusField() const { return m_radius; }
  CNumericEdit* GetLongitudeField() const { return m_longitude; }
  CNumericEdit* GetLatitudeField() const { return m_latitude; }

 protected:
  // What a file dialog is shown with.
  struct FileRequest {
    wxString message, directory, wildcard;
    long style = 0;
  };
  // Shows the platform's file dialog; true, with the chosen path, when the
  // user chose a file. Tests replace it so that no native dialog opens.
  virtual bool ChooseFile(const FileRequest& request, wxString& path);

 private:
  void CreateControls();
  void ConfigureNumericFields();
  wxCheckBox* Check(int id) const;

  void OnInitDialog(wxInitDialogEvent& event);
  void OnGo(wxCommandEvent& event);
  void OnBrowse(wxCommandEvent& event);
  void OnPartial(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnLibrary(wxCommandEvent& event);
  void OnCharHook(wxKeyEvent& event);

  // Members in the order the dialog attaches them.
  CNumericEdit* m_radius = nullptr;
  CNumericEdit* m_longitude = nullptr;
  CNumericEdit* m_latitude = nullptr;
  wxTextCtrl* m_inFile = nullptr;
  wxButton* m_go = nullptr;
  CProfile m_profile;
  wxString m_decoderPath;

  wxDECLARE_EVENT_TABLE();
};

// The decoder beside this program's executable.
wxString DefaultDecoderPath();
