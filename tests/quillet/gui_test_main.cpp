// Runs the window tests inside a wxWidgets application (under a virtual X
// display in CI).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include "tests/quillet/gui_test_support.h"

class CTestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// A failed wxWidgets assertion fails the test instead of opening a
// message box that would wait for a click.
static void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg) {
  ADD_FAILURE() << "wxWidgets assertion \"" << cond.utf8_str() << "\" in " << func.utf8_str() << " at "
                << file.utf8_str() << ":" << line << ": " << msg.utf8_str();
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new CTestApp);
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  delete wxLog::SetActiveTarget(new wxLogStderr);
  wxSetAssertHandler(FailOnAssert);
  // The tests pump events with Yield, which hands window messages to the
  // active loop on Windows: without one, keys and paints stay queued.
  wxGUIEventLoop loop;
  wxEventLoopActivator activate(&loop);
  const int rc = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
