/*
 * Turns the paths a user names into a placed Library with its key, label and summary. name_library
 * sorts the inputs: one regular file, or one folder holding a scenery.cfg, goes to
 * name_cfg_library, which reads, parses and places it; otherwise the inputs must be folders, and
 * each becomes an area. Both ways resolve the paths before building the key, so that different
 * spellings of one path lead to one key.
 */
#include "scenery_index/named_library.h"

#include <cstdint>
#include <optional>
#include <system_error>

#include "scenery_index/file_read.h"

namespace scenery_index {

namespace {

constexpr std::uint64_t kMostCfgBytes = std::uint64_t{64} << 20;

// canonical fails on a path it cannot resolve; the absolute path then still keeps the key
// independent of the working directory.
fs::path canonical_or_absolute(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::canonical(p, ec);
  return ec ? fs::absolute(p, ec) : c;
}

// The library of one scenery.cfg; false, with `error` set, when it cannot
// be read or holds no area.
bool name_cfg_library(const fs::path& file, std::string_view windows_root, NamedLibrary& named, std::string& error) {
  fs::path cfg_file = canonical_or_absolute(file);
  std::string text;
  if (!read_whole_file(cfg_file, text, error, kMostCfgBytes, "64 MiB, which no scenery.cfg comes near")) {
    error = "cannot read " + utf8_of(cfg_file) + ": " + error;
    return false;
  }
  SceneryCfg cfg = parse_scenery_cfg(text);
  // Most likely another file: its database is not touched.
  if (cfg.areas.empty()) {
    error = utf8_of(cfg_file) + " holds no [Area.NNN] section with a Local folder; nothing scanned";
    return false;
  }
  // Areas are placed before the diagnostics are moved out of `cfg` below. Relative Locals start
  // from the folder of the resolved file.
  named.lib = place_cfg_areas(cfg, cfg_file.parent_path(), windows_root);
  named.key = "scenery.cfg:" + utf8_of(cfg_file);
  named.label = utf8_of(cfg_file.parent_path().filename());
  named.what = utf8_of(cfg_file);
  named.diagnostics = std::move(cfg.diagnostics);
  return true;
}

// The scenery.cfg in `folder` (its name in any letter case), if any.
std::optional<fs::path> cfg_in(const fs::path& folder) {
  std::optional<fs::path> cfg = find_case_insensitive(folder, {"scenery.cfg"});
  std::error_code ec;
  // A folder that happens to be called scenery.cfg does not count.
  if (cfg && !fs::is_regular_file(*cfg, ec)) return std::nullopt;
  return cfg;
}

}  // namespace

bool name_library(const std::vector<std::string>& inputs, std::string_view windows_root, NamedLibrary& named,
                  std::string& error) {
  if (inputs.empty()) {
    error = "name a scenery.cfg or one or more folders";
    return false;
  }
  std::error_code ec;
  if (inputs.size() == 1) {
    const fs::path input = path_from_utf8(inputs[0]);
    if (fs::is_regular_file(input, ec)) return name_cfg_library(input, windows_root, named, error);
    // The simulator's folder: the library is its scenery.cfg.
    if (std::optional<fs::path> cfg = fs::is_directory(input, ec) ? cfg_in(input) : std::nullopt) {
      named.cfg_of_folder = true;
      return name_cfg_library(*cfg, windows_root, named, error);
    }
  }
  std::vector<fs::path> folders;
  // The key lists the folders in the order given, so the same folders in another order make
  // another key. It grows while inputs are still being checked: after a false return `named` may
  // be partly filled.
  named.key = "folders:";
  for (const std::string& input : inputs) {
    fs::path p = path_from_utf8(input);
    if (!fs::is_directory(p, ec)) {
      error = input + (fs::exists(p, ec) ? ": a scenery.cfg must be named alone; the others must be folders"
                                         : ": no such file or folder");
      return false;
    }
    folders.push_back(canonical_or_absolute(p));
    named.key += '\n';
    named.key += utf8_of(folders.back());
  }
  named.lib = place_folders(folders);
  named.label = utf8_of(folders.front().filename());
  named.what = std::to_string(folders.size()) + (folders.size() == 1 ? " folder" : " folders");
  return true;
}

}  // namespace scenery_index
