// A library named by the user: one scenery.cfg, or folders.  The console
// program and the front end name a library the same way, so both find the
// same database for it.
#ifndef SCENERY_INDEX_NAMED_LIBRARY_H
#define SCENERY_INDEX_NAMED_LIBRARY_H

#include <string>
#include <string_view>
#include <vector>

#include "scenery_index/paths.h"
#include "scenery_index/scenery_cfg.h"

namespace scenery_index {

// The library with what identifies it.
struct NamedLibrary {
  Library lib;
  std::string key;    // what identifies the library in its database
  std::string label;  // a readable part of the database's name
  std::string what;   // for a summary: the scenery.cfg, or "2 folders"
  bool cfg_of_folder = false;  // a folder was named, and its scenery.cfg is the library
  std::vector<Diagnostic> diagnostics;  // scenery.cfg lines that could not be used
};

// `inputs` (UTF-8) is one scenery.cfg file, or one or more folders, the
// first the lowest layer.  A single folder that holds a scenery.cfg is the
// simulator's folder: the library is that scenery.cfg, with the database
// of naming the file itself.  `windows_root` is as for place_cfg_areas.  False,
// with `error` set, when a file cannot be read or holds no area, or an input
// is neither.
bool name_library(const std::vector<std::string>& inputs, std::string_view windows_root, NamedLibrary& named,
                  std::string& error);

}  // namespace scenery_index

#endif
