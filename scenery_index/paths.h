// The areas of a library placed on this machine's file system.
//
// A library copied from Windows must work here: Local folders are written
// with backslashes and matched without regard to letter case, each name
// against the real entries of its folder.  A relative Local lies under the
// simulator's main folder (the folder of scenery.cfg).  An absolute Local
// with a drive letter is found under the main folder when it lies under the
// simulator's own Windows folder: that folder is named by the user
// (--windows-root) or learned from the absolute Locals themselves (below).
// An absolute Local that cannot be placed so is reported with its area,
// never guessed.
#ifndef SCENERY_INDEX_PATHS_H
#define SCENERY_INDEX_PATHS_H

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenery_index/scenery_cfg.h"

namespace scenery_index {

namespace fs = std::filesystem;

// UTF-8 text to a path and back, the same on every system.
fs::path path_from_utf8(std::string_view text);
std::string utf8_of(const fs::path& path);

// The names of a path written either way: split at '\' and '/', empty and
// "." names left out.  "C:\A\\b" gives {"C:", "A", "b"}.
std::vector<std::string> path_names(std::string_view text);

// True for "X:\..." or "X:/...": a Windows path from a drive's root.
bool is_drive_path(std::string_view text);

// Finds the path made of `names` under `base`, each name matched without
// regard to the letter case of ASCII letters ("..": the parent), and
// spelled as the entry on the disk.  Where several entries match one name,
// the exact spelling wins, else the first in byte order.  Nothing when a
// name has no match.
std::optional<fs::path> find_case_insensitive(const fs::path& base, const std::vector<std::string>& names);

// One area of the library, placed or not.
struct LibraryArea {
  int number = 0;        // NNN of [Area.NNN]; the position (from 1) for a folder named on the command line
  std::string title;
  std::string local;     // as written in scenery.cfg, or the folder as named
  int layer = 0;
  bool active = true;
  bool required = false;
  std::vector<CfgExclude> excludes;
  fs::path folder;       // the folder of its BGL files; empty when not placed
  std::string problem;   // why it was not placed; empty when placed
};

struct Library {
  std::vector<LibraryArea> areas;  // by layer, lowest first; equal layers in the order given
  std::string windows_root;        // the simulator's Windows folder in use ("C:\FS9"); empty when none
};

// The simulator's Windows folder learned from the absolute Locals of
// `cfg`: of their directory prefixes, the one under which the most of them
// exist as folders in `main_folder` (each with at least one name below the
// prefix, and at most 259 characters, the longest path the simulator
// opens), and among those the shortest, which matches the most names, then
// the first in the file.  Time and memory grow with the length of the
// Locals, not with the number of their prefixes times their length.
struct RootLearning {
  std::vector<std::string> root;  // its names as first spelled; empty when no Local was found
  std::size_t prefixes = 0;       // distinct prefixes weighed
  std::size_t name_bytes = 0;     // bytes of the names held for them
  std::size_t folders_listed = 0; // folders read under the main folder
};
RootLearning learn_windows_root(const SceneryCfg& cfg, const fs::path& main_folder);

// The areas of a parsed scenery.cfg, placed under `main_folder`.
// `windows_root` names the simulator's Windows folder; when empty it is
// learned (learn_windows_root).  Two areas with one folder are counted
// once: the active one, else the higher layer, keeps it and the other gets
// a problem.  A problem quotes a Local as readable_value does.
Library place_cfg_areas(const SceneryCfg& cfg, const fs::path& main_folder, std::string_view windows_root);

// Folders named on the command line: each is an area of its own, the first
// the lowest layer.  A folder's BGL files are in its `scenery` subfolder
// when that holds any, else in the folder itself; when neither does, the
// area keeps the folder and has that as its problem.
Library place_folders(const std::vector<fs::path>& folders);

// True for a file name ending in ".bgl" in any letter case.
bool is_bgl_name(std::string_view name);

}  // namespace scenery_index

#endif
