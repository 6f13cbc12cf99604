// Runs the window tests inside a wxWidgets application (under a virtual X
// display in CI).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include "gui_test_support.h"

class CTestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new CTestApp);
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  const int rc = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
