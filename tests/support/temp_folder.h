// A fresh folder of its own for one test, under the system's temporary
// folder, removed with everything in it at the end.  The one way every
// suite makes the files it works on; it builds on Windows too, for the
// cross-built tests.
#ifndef TESTS_TEMP_FOLDER_H
#define TESTS_TEMP_FOLDER_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TempFolder {
 public:
  // The folder's name starts with `prefix` and a dash.
  explicit TempFolder(std::string_view prefix = "vexor-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::string path() const { return root_.string(); }
  std::filesystem::path operator/(std::string_view relative) const { return root_ / relative; }
  // The path of `relative` in the folder, as a string.
  std::string file(std::string_view relative) const { return (root_ / relative).string(); }

  // Makes the folder `relative` and those above it.
  std::filesystem::path dir(std::string_view relative) const;
  // Writes `bytes` to the file `relative`, making its folders.
  std::filesystem::path write(std::string_view relative, std::string_view bytes) const;
  std::filesystem::path write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const;
  bool exists(std::string_view relative) const;
  // The whole file; empty when it cannot be read.
  std::string read(std::string_view relative) const;

 private:
  std::filesystem::path root_;
};

#endif
