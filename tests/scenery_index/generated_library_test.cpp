// The benchmark's generated library: make_library writes a small one,
// the same bytes on a second run, and vexscan reads every area of it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "vexscan/vexscan.h"

namespace scenery_index {

using namespace vexscan;

namespace {

namespace fs = std::filesystem;

// Runs make_library without a shell; its exit code, or -1.
int make_library(const fs::path& dir, const char* scale) {
  pid_t pid = fork();
  if (pid == 0) {
    std::string target = dir.string();
    const char* argv[] = {MAKE_LIBRARY_EXE, target.c_str(), "--scale", scale, nullptr};
    if (!freopen("/dev/null", "w", stdout)) _exit(127);
    execv(MAKE_LIBRARY_EXE, const_cast<char* const*>(argv));
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Every file under `dir` with its bytes.
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[fs::relative(e.path(), dir).string()].assign(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

TEST(GeneratedLibrary, WritesTheSameBytesTwiceAndScans) {
  TempFolder t;
  const fs::path dir = t / "fs9";
  ASSERT_EQ(make_library(dir, "0.01"), 0);
  const std::map<std::string, std::string> first = contents(dir);
  ASSERT_EQ(make_library(dir, "0.01"), 0);
  EXPECT_TRUE(first == contents(dir)) << "a second run wrote other files or other bytes";

  std::ostringstream out, err;
  const int code = run_vexscan({"--db", (t / "lib.sqlite").string(), (dir / "scenery.cfg").string()}, out, err);
  EXPECT_TRUE(code == 0 || code == 1) << code << "\n" << out.str() << err.str();
  // Every line of scenery.cfg is understood and every area is placed,
  // the absolute ones under the Windows folder learned from them.
  EXPECT_EQ(out.str().find("scenery.cfg line"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("\narea "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Windows folder: C:\\Program Files\\Games\\FS9\n"), std::string::npos) << out.str();
}

TEST(GeneratedLibrary, RefusesAFolderItDidNotWrite) {
  TempFolder t;
  t.write("mine/notes.txt", "keep");
  EXPECT_EQ(make_library(t / "mine", "0.01"), 2);
  EXPECT_TRUE(fs::exists(t / "mine/notes.txt"));
}

}  // namespace
}  // namespace scenery_index
