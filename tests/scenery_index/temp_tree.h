// A temporary folder tree for the library tests, removed at the end.
#ifndef SCENERY_INDEX_TESTS_TEMP_TREE_H
#define SCENERY_INDEX_TESTS_TEMP_TREE_H

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace library_test {

namespace fs = std::filesystem;

class TempTree {
 public:
  TempTree() {
    std::string pattern = (fs::temp_directory_path() / "vexor-library-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
  }
  ~TempTree() {
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const fs::path& root() const { return root_; }
  fs::path operator/(std::string_view relative) const { return root_ / relative; }

  // Makes the folder `relative` and those above it.
  fs::path dir(std::string_view relative) const {
    fs::create_directories(root_ / relative);
    return root_ / relative;
  }

  // Writes `bytes` to the file `relative`, making its folders.
  fs::path file(std::string_view relative, std::string_view bytes) const {
    fs::path p = root_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
  }

 private:
  fs::path root_;
};

}  // namespace library_test

#endif
