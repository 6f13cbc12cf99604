#include "scenery_index/paths.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>

#include "scenery_index/text_util.h"

namespace scenery_index {

namespace {

std::string join_windows(const std::vector<std::string>& names, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count && i < names.size(); ++i) {
    if (i > 0) out += '\\';
    out += names[i];
  }
  return out;
}

bool is_dir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// True when the first names of `path` are those of `prefix`, letter case aside.
bool starts_with_names(const std::vector<std::string>& path, const std::vector<std::string>& prefix) {
  if (prefix.size() > path.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (!iequals(path[i], prefix[i])) return false;
  return true;
}

// A folder under the main folder, found without regard to letter case.
std::optional<fs::path> find_folder(const fs::path& base, const std::vector<std::string>& names) {
  std::optional<fs::path> found = find_case_insensitive(base, names);
  if (found && !is_dir(*found)) return std::nullopt;
  return found;
}

std::vector<std::string> tail(const std::vector<std::string>& names, std::size_t from) {
  return {names.begin() + static_cast<std::ptrdiff_t>(std::min(from, names.size())), names.end()};
}

// The prefix (a number of leading names) of the drive paths under which the
// most of them lie inside the main folder; 0 when none does.
std::size_t learn_windows_root(const std::vector<std::vector<std::string>>& drive_paths, const fs::path& main_folder,
                               std::vector<std::string>& root) {
  struct Score {
    std::vector<std::string> names;
    int placed = 0;
  };
  std::map<std::string, Score> candidates;  // by the prefix in lower case
  for (const auto& names : drive_paths)
    for (std::size_t k = 1; k < names.size(); ++k) {
      Score& s = candidates[to_lower(join_windows(names, k))];
      s.names.assign(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(k));
      if (find_folder(main_folder, tail(names, k))) ++s.placed;
    }
  const Score* best = nullptr;
  for (const auto& [key, s] : candidates)
    if (s.placed > 0 && (!best || s.placed > best->placed ||
                         (s.placed == best->placed && s.names.size() < best->names.size())))
      best = &s;
  if (!best) return 0;
  root = best->names;
  return root.size();
}

// Places one area's folder: sets `folder` or `problem`.
void place_area(LibraryArea& area, const fs::path& main_folder, const std::vector<std::string>& root) {
  std::vector<std::string> names = path_names(area.local);
  std::optional<fs::path> found;
  if (is_drive_path(area.local)) {
    fs::path native = path_from_utf8(area.local);
    if (native.is_absolute() && is_dir(native)) {
      found = native;  // on Windows, the folder as written
    } else if (!root.empty() && starts_with_names(names, root)) {
      found = find_folder(main_folder, tail(names, root.size()));
    } else {
      area.problem = root.empty() ? "the absolute folder " + area.local +
                                        " cannot be placed here; name the simulator's Windows folder with --windows-root"
                                  : "the absolute folder " + area.local + " lies outside the simulator's folder " +
                                        join_windows(root, root.size()) + " and cannot be placed here";
      return;
    }
  } else if (area.local.size() >= 2 && (area.local.substr(0, 2) == "\\\\" || area.local[1] == ':')) {
    area.problem = "the folder " + area.local + " (a network share or a drive's current folder) cannot be placed here";
    return;
  } else if (path_from_utf8(area.local).is_absolute()) {
    found = find_folder(path_from_utf8(area.local).root_path(), names);
  } else {
    found = find_folder(main_folder, names);
  }
  if (!found) {
    area.problem = "folder not found: " + area.local;
    return;
  }
  // Users sometimes write the scenery subfolder into Local themselves.
  std::optional<fs::path> scenery = find_folder(*found, {"scenery"});
  if (!scenery && iequals(utf8_of(found->filename()), "scenery")) scenery = found;
  if (!scenery) {
    area.problem = "no scenery folder in " + utf8_of(*found);
    return;
  }
  std::error_code ec;
  fs::path canonical = fs::canonical(*scenery, ec);
  area.folder = ec ? *scenery : canonical;
}

// Two areas with one folder: the active one, else the higher layer, keeps it.
void count_shared_folders_once(std::vector<LibraryArea>& areas) {
  std::map<fs::path, std::size_t> owner;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (areas[i].folder.empty()) continue;
    auto [it, fresh] = owner.emplace(areas[i].folder, i);
    if (fresh) continue;
    LibraryArea& old = areas[it->second];
    LibraryArea& now = areas[i];
    bool now_wins = now.active != old.active ? now.active : now.layer >= old.layer;
    LibraryArea& loser = now_wins ? old : now;
    const LibraryArea& keeper = now_wins ? now : old;
    loser.problem = "the same folder as area " + std::to_string(keeper.number) + " (" + keeper.title +
                    "); read there only";
    loser.folder.clear();
    if (now_wins) it->second = i;
  }
}

void sort_by_layer(std::vector<LibraryArea>& areas) {
  std::stable_sort(areas.begin(), areas.end(),
                   [](const LibraryArea& a, const LibraryArea& b) { return a.layer < b.layer; });
}

}  // namespace

fs::path path_from_utf8(std::string_view text) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string utf8_of(const fs::path& path) {
  std::u8string s = path.u8string();
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

std::vector<std::string> path_names(std::string_view text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view name = text.substr(start, end - start);
    if (!name.empty() && name != ".") names.emplace_back(name);
    start = end + 1;
  }
  return names;
}

bool is_drive_path(std::string_view text) {
  return text.size() >= 3 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' &&
         (text[2] == '\\' || text[2] == '/');
}

std::optional<fs::path> find_case_insensitive(const fs::path& base, const std::vector<std::string>& names) {
  fs::path at = base;
  for (const std::string& name : names) {
    if (name == "..") {
      at = at.parent_path();
      continue;
    }
    // The entries are read even where the system would find the name
    // itself: Windows would accept any spelling, and the path must come out
    // spelled as on the disk, the same on every system.
    std::optional<fs::path> match;
    bool exact = false;
    std::error_code ec;
    for (fs::directory_iterator it(at, ec), end; !ec && it != end && !exact; it.increment(ec)) {
      std::string entry = utf8_of(it->path().filename());
      exact = entry == name;
      if (exact || (iequals(entry, name) && (!match || it->path().filename() < match->filename()))) match = it->path();
    }
    if (!match) {
      // A folder that may be passed but not listed.
      fs::path direct = at / path_from_utf8(name);
      if (!fs::exists(direct, ec)) return std::nullopt;
      match = direct;
    }
    at = *match;
  }
  return at;
}

Library place_cfg_areas(const SceneryCfg& cfg, const fs::path& main_folder, std::string_view windows_root) {
  Library lib;
  std::vector<std::string> root;
  if (!windows_root.empty()) {
    root = path_names(windows_root);
  } else {
    std::vector<std::vector<std::string>> drive_paths;
    for (const CfgArea& a : cfg.areas)
      if (is_drive_path(a.local)) drive_paths.push_back(path_names(a.local));
    learn_windows_root(drive_paths, main_folder, root);
  }
  lib.windows_root = join_windows(root, root.size());
  if (root.size() == 1) lib.windows_root += '\\';  // "C:\", not the drive's current folder
  for (const CfgArea& a : cfg.areas) {
    LibraryArea area;
    area.number = a.number;
    area.title = a.title;
    area.local = a.local;
    area.layer = a.layer;
    area.active = a.active;
    area.required = a.required;
    area.excludes = a.excludes;
    place_area(area, main_folder, root);
    lib.areas.push_back(std::move(area));
  }
  sort_by_layer(lib.areas);
  count_shared_folders_once(lib.areas);
  return lib;
}

Library place_folders(const std::vector<fs::path>& folders) {
  Library lib;
  int position = 0;
  for (const fs::path& folder : folders) {
    LibraryArea area;
    area.number = area.layer = ++position;
    area.title = area.local = utf8_of(folder);
    if (!is_dir(folder)) {
      area.problem = "folder not found: " + area.local;
    } else {
      std::optional<fs::path> scenery = find_folder(folder, {"scenery"});
      std::error_code ec;
      fs::path chosen = scenery ? *scenery : folder;
      fs::path canonical = fs::canonical(chosen, ec);
      area.folder = ec ? chosen : canonical;
    }
    lib.areas.push_back(std::move(area));
  }
  count_shared_folders_once(lib.areas);
  return lib;
}

}  // namespace scenery_index
