// The front end's application object: runs the main dialog modally, and
// the program ends with it.
#include <wx/app.h>

#include "quillet/main_dialog.h"

class CFrontEndApp : public wxApp {
 public:
  bool OnInit() override;
  int OnRun() override;

 private:
  CMainDialog* m_dialog = nullptr;
};

wxIMPLEMENT_APP(CFrontEndApp);

bool CFrontEndApp::OnInit() {
  m_dialog = new CMainDialog(nullptr);
  SetTopWindow(m_dialog);
  return true;
}

// No message loop follows the dialog; its result is not used.
int CFrontEndApp::OnRun() {
  m_dialog->ShowModal();
  m_dialog->Destroy();
  return 0;
}
