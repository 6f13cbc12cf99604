// File names in any script: the demo decoded from and into folders named
// in Cyrillic, Greek and CJK letters and in characters outside the Basic
// Multilingual Plane.  The document, the models and the console are those
// of a run with plain names, the names printed as they were typed (UTF-8)
// and the models beside the output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "samples/demo.h"
#include "tests/support/vexor_runner.h"

namespace {

namespace fs = std::filesystem;

std::string demo_catalogue() {
  std::ifstream f(VEXOR_SOURCE_DIR "/samples/objfile.txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The ".mdl" files of a folder, name to bytes.
std::map<std::string, std::string> models_in(const std::string& folder) {
  std::map<std::string, std::string> models;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    if (e.path().extension() != ".mdl") continue;
    std::ifstream f(e.path(), std::ios::binary);
    models[e.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  return models;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct Folders {
  const char* what;
  const char* input;   // the input's folder, below the run's folder
  const char* output;  // the output's folder
};

const Folders kFolders[] = {
    {"Cyrillic, into the same folder", "Аэропорты", "Аэропорты"},
    {"Cyrillic and CJK into Greek", "Аэропорты/机场", "Ελλάδα"},
    {"CJK into a folder with a blank", "机场", "空港 出力"},
    {"outside the Basic Multilingual Plane", "\U0001D509\U0001D516", "\U0001F6EB out"},
};

TEST(UnicodeNames, DemoFromAndIntoFoldersInAnyScript) {
  const std::string catalogue = demo_catalogue();
  ASSERT_FALSE(catalogue.empty());
  TempFolder plain_dir;
  VexorResult plain = run_vexor({.args = {"in.bgl"}, .input = build_demo_bgl(), .catalogue = catalogue}, plain_dir);
  ASSERT_EQ(plain.exit_code, 0) << plain.console;
  const std::map<std::string, std::string> plain_models = models_in(plain_dir.path());
  ASSERT_FALSE(plain_models.empty());

  for (const Folders& f : kFolders) {
    SCOPED_TRACE(f.what);
    TempFolder dir;
    const std::string input = std::string(f.input) + "/demo.bgl";
    const std::string output = std::string(f.output) + "/demo.xml";
    fs::create_directories(dir.file(f.input));
    fs::create_directories(dir.file(f.output));
    std::vector<std::uint8_t> bgl = build_demo_bgl();
    dir.write(input, bgl);
    VexorResult r = run_vexor({.args = {input, output}, .catalogue = catalogue, .output_name = output}, dir);
    EXPECT_EQ(r.exit_code, 0) << r.console;
    std::string console = replaced(plain.console, "Analyzing in.bgl...", "Analyzing " + input + "...");
    EXPECT_EQ(r.console, replaced(console, "Output saved as in.xml", "Output saved as " + output));
    EXPECT_TRUE(r.has_xml);
    EXPECT_TRUE(r.xml == plain.xml) << "the document differs from the one of plain names";
    EXPECT_TRUE(models_in(dir.file(f.output)) == plain_models) << "the models are not beside the output";
  }
}

}  // namespace
