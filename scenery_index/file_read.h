// Reading the library's files by their path, in any file name the system
// allows (wide names on Windows).
#ifndef SCENERY_INDEX_FILE_READ_H
#define SCENERY_INDEX_FILE_READ_H

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace scenery_index {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens `file` to read bytes; nullptr with errno set when it cannot.
FilePtr open_for_reading(const std::filesystem::path& file);

// Reads the whole file into `bytes`; false with the system's reason, or
// with "larger than <what>" for a file of more than `limit` bytes.
bool read_whole_file(const std::filesystem::path& file, std::string& bytes, std::string& reason,
                     std::uint64_t limit, const char* what);

}  // namespace scenery_index

#endif
