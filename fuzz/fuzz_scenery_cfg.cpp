// Fuzz target: one input as the text of a scenery.cfg, parsed and its
// areas placed under a small simulator folder made once, so that Locals
// relative and absolute, in any letter case, find folders to match.
//
// Every diagnostic names a line of the text (or 0 for the whole file),
// and every placed area's folder is a folder: anything else is a finding,
// as are a crash, a timeout and memory out of all proportion to the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "scenery_index/paths.h"
#include "scenery_index/scenery_cfg.h"

namespace fs = std::filesystem;

namespace {

fs::path g_main;

// The folders a scenery.cfg of the simulator names.
constexpr const char* kFolders[] = {"Scenery/World/scenery", "Scenery/Base/scenery", "Addon Scenery/scenery",
                                    "Addon Scenery/Harbor/Scenery", "FS9/Addon Scenery/scenery"};

// An upper bound: CR LF counts twice.
std::size_t lines_of(std::string_view text) {
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n' || c == '\r';
  return lines;
}

void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/vexor-fuzz-cfg-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  g_main = pattern;
  for (const char* folder : kFolders) fs::create_directories(g_main / folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  scenery_index::SceneryCfg cfg = scenery_index::parse_scenery_cfg(text);
  const std::size_t lines = lines_of(text);
  for (const scenery_index::Diagnostic& d : cfg.diagnostics)
    check(d.line >= 0 && static_cast<std::size_t>(d.line) <= lines, "a diagnostic names a line past the text");
  // The last byte chooses between a Windows folder named and one learned.
  const char* windows_root = size && (data[size - 1] & 1) ? "C:\\FS9" : "";
  scenery_index::Library lib = scenery_index::place_cfg_areas(cfg, g_main, windows_root);
  for (const scenery_index::LibraryArea& area : lib.areas) {
    std::error_code ec;
    check(area.folder.empty() || fs::is_directory(area.folder, ec), "an area placed in what is not a folder");
  }
  return 0;
}
