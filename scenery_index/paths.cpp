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

// True when `folder` holds a BGL file (a folder named so is none), and
// when it cannot be read: listing it then tells why.
bool holds_bgl_files(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fec;
    if (is_bgl_name(utf8_of(it->path().filename())) && it->is_regular_file(fec)) return true;
  }
  return bool(ec);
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

// The most characters of a path the simulator opens (Windows' MAX_PATH,
// less its terminating NUL): a longer part of a Local below a candidate
// Windows folder cannot be a folder the simulator reads, so it is not
// looked for.  This also bounds the walks on a deep folder tree.
constexpr std::size_t kMostPathChars = 259;

// Folders under the main folder, found as find_case_insensitive does,
// with each folder listed once however many Locals pass through it.
class FolderLookup {
 public:
  explicit FolderLookup(const fs::path& base) : base_(base) {}

  // True when `names` lead to a folder under the base folder.
  bool has_folder(const std::vector<std::string>& names, std::size_t from) {
    fs::path at = base_;
    for (std::size_t i = from; i < names.size(); ++i) {
      if (names[i] == "..") {
        at = at.parent_path();
        continue;
      }
      std::optional<fs::path> next = entry(at, names[i]);
      if (!next) return false;
      at = std::move(*next);
    }
    return is_dir(at);
  }

  std::size_t folders_listed() const { return listings_.size(); }

 private:
  struct Listing {
    bool listed = false;
    std::map<std::string, std::vector<fs::path>> by_lower;  // entries by their name in lower case
  };

  std::optional<fs::path> entry(const fs::path& folder, const std::string& name) {
    auto [it, fresh] = listings_.try_emplace(folder);
    Listing& listing = it->second;
    if (fresh) {
      std::error_code ec;
      fs::directory_iterator entries(folder, ec), end;
      listing.listed = !ec;
      for (; !ec && entries != end; entries.increment(ec))
        listing.by_lower[to_lower(utf8_of(entries->path().filename()))].push_back(entries->path());
    }
    auto found = listing.by_lower.find(to_lower(name));
    if (found == listing.by_lower.end()) {
      // A folder that may be passed but not listed.
      std::error_code ec;
      if (listing.listed || !fs::exists(folder / path_from_utf8(name), ec)) return std::nullopt;
      return folder / path_from_utf8(name);
    }
    const fs::path* best = nullptr;
    for (const fs::path& p : found->second) {
      if (utf8_of(p.filename()) == name) return p;
      if (!best || p.filename() < best->filename()) best = &p;
    }
    return *best;
  }

  fs::path base_;
  std::map<fs::path, Listing> listings_;
};

// The directory prefixes of the drive paths as a tree: each prefix is one
// node, its last name (lower case) below its parent, so what is held grows
// with the number of names, not with the prefixes' lengths.
class PrefixTree {
 public:
  struct Node {
    std::size_t depth = 0;  // its number of names
    std::size_t path = 0;   // spelled as the first `depth` names of this drive path
    int placed = 0;         // drive paths found in the main folder below it
  };

  PrefixTree() : nodes_(1) {}

  // The node of `names` [0, k) below `parent`, the node of [0, k - 1).
  std::size_t child(std::size_t parent, const std::vector<std::string>& names, std::size_t k, std::size_t path) {
    auto [it, fresh] = children_.try_emplace({parent, to_lower(names[k - 1])}, nodes_.size());
    if (fresh) {
      name_bytes_ += names[k - 1].size();
      nodes_.push_back({k, path, 0});
    }
    return it->second;
  }

  Node& operator[](std::size_t i) { return nodes_[i]; }
  const std::vector<Node>& nodes() const { return nodes_; }
  std::size_t name_bytes() const { return name_bytes_; }

 private:
  std::vector<Node> nodes_;  // [0]: the empty prefix
  std::map<std::pair<std::size_t, std::string>, std::size_t> children_;
  std::size_t name_bytes_ = 0;
};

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
      const std::string local = readable_value(area.local);
      area.problem = root.empty() ? "the absolute folder " + local +
                                        " cannot be placed here; name the simulator's Windows folder with --windows-root"
                                  : "the absolute folder " + local + " lies outside the simulator's folder " +
                                        readable_value(join_windows(root, root.size())) + " and cannot be placed here";
      return;
    }
  } else if (area.local.size() >= 2 && (area.local.substr(0, 2) == "\\\\" || area.local[1] == ':')) {
    area.problem = "the folder " + readable_value(area.local) +
                   " (a network share or a drive's current folder) cannot be placed here";
    return;
  } else if (path_from_utf8(area.local).is_absolute()) {
    found = find_folder(path_from_utf8(area.local).root_path(), names);
  } else {
    found = find_folder(main_folder, names);
  }
  if (!found) {
    area.problem = "folder not found: " + readable_value(area.local);
    return;
  }
  // Users sometimes write the scenery subfolder into Local themselves.
  std::optional<fs::path> scenery = find_folder(*found, {"scenery"});
  if (!scenery && iequals(utf8_of(found->filename()), "scenery")) scenery = found;
  if (!scenery) {
    area.problem = "no scenery folder in " + readable_value(utf8_of(*found));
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
    loser.problem = "the same folder as area " + std::to_string(keeper.number) + " (" + readable_value(keeper.title) +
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

RootLearning learn_windows_root(const SceneryCfg& cfg, const fs::path& main_folder) {
  std::vector<std::vector<std::string>> drive_paths;
  for (const CfgArea& a : cfg.areas)
    if (is_drive_path(a.local)) drive_paths.push_back(path_names(a.local));
  PrefixTree tree;
  FolderLookup lookup(main_folder);
  for (std::size_t p = 0; p < drive_paths.size(); ++p) {
    const std::vector<std::string>& names = drive_paths[p];
    // The characters of names [k, end) joined with '\', for each k.
    std::vector<std::size_t> tail_chars(names.size() + 1, 0);
    for (std::size_t k = names.size(); k-- > 0;)
      tail_chars[k] = tail_chars[k + 1] + names[k].size() + (k + 1 < names.size() ? 1 : 0);
    std::size_t node = 0;
    for (std::size_t k = 1; k < names.size(); ++k) {
      node = tree.child(node, names, k, p);
      if (tail_chars[k] <= kMostPathChars && lookup.has_folder(names, k)) ++tree[node].placed;
    }
  }
  RootLearning learnt;
  learnt.prefixes = tree.nodes().size() - 1;
  learnt.name_bytes = tree.name_bytes();
  learnt.folders_listed = lookup.folders_listed();
  // The most paths placed; among equals the fewest names, then the first in the file.
  const PrefixTree::Node* best = nullptr;
  for (const PrefixTree::Node& n : tree.nodes())
    if (n.placed > 0 && (!best || n.placed > best->placed || (n.placed == best->placed && n.depth < best->depth)))
      best = &n;
  if (best) {
    const std::vector<std::string>& names = drive_paths[best->path];
    learnt.root.assign(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(best->depth));
  }
  return learnt;
}

Library place_cfg_areas(const SceneryCfg& cfg, const fs::path& main_folder, std::string_view windows_root) {
  Library lib;
  std::vector<std::string> root;
  if (!windows_root.empty()) {
    root = path_names(windows_root);
  } else {
    root = learn_windows_root(cfg, main_folder).root;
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

bool is_bgl_name(std::string_view name) { return name.size() > 4 && iequals(name.substr(name.size() - 4), ".bgl"); }

Library place_folders(const std::vector<fs::path>& folders) {
  Library lib;
  int position = 0;
  for (const fs::path& folder : folders) {
    LibraryArea area;
    area.number = area.layer = ++position;
    area.title = area.local = utf8_of(folder);
    if (!is_dir(folder)) {
      area.problem = "folder not found: " + readable_value(area.local);
    } else {
      std::optional<fs::path> scenery = find_folder(folder, {"scenery"});
      fs::path chosen = scenery && (holds_bgl_files(*scenery) || !holds_bgl_files(folder)) ? *scenery : folder;
      if (!holds_bgl_files(chosen))
        area.problem = "no BGL files in " + readable_value(area.local) + (scenery ? " nor in its scenery folder" : "");
      std::error_code ec;
      fs::path canonical = fs::canonical(chosen, ec);
      area.folder = ec ? chosen : canonical;
    }
    lib.areas.push_back(std::move(area));
  }
  count_shared_folders_once(lib.areas);
  return lib;
}

}  // namespace scenery_index
