/*
 * Reads a file in binary through a handle that closes itself on every return path, growing the
 * caller's buffer chunk by chunk until end of file, error or limit.
 */
#include "scenery_index/file_read.h"

#include <cerrno>
#include <cstring>

namespace scenery_index {

FilePtr open_for_reading(const std::filesystem::path& file) {
#ifdef _WIN32
  return FilePtr(_wfopen(file.c_str(), L"rb"));
#else
  return FilePtr(std::fopen(file.c_str(), "rb"));
#endif
}

bool read_whole_file(const std::filesystem::path& file, std::string& bytes, std::string& reason,
                     std::uint64_t limit, const char* what) {
  // Cleared so that an errno left by earlier work is not reported as this read's failure; still 0
  // after a read error, it becomes EIO.
  errno = 0;
  FilePtr f = open_for_reading(file);
  if (!f) {
    reason = std::strerror(errno);
    return false;
  }
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  std::size_t got = 0;
  do {
    // A 1.5 MiB file grows the empty buffer to 1 MiB, then 2 MiB; the final resize cuts it to 1.5.
    if (bytes.size() - got < kChunk) bytes.resize(got + kChunk);
    got += std::fread(bytes.data() + got, 1, kChunk, f.get());
    if (got > limit) {
      reason = std::string("larger than ") + what;
      return false;
    }
  } while (!std::feof(f.get()) && !std::ferror(f.get()));
  if (std::ferror(f.get())) {
    reason = std::strerror(errno ? errno : EIO);
    return false;
  }
  bytes.resize(got);
  return true;
}

}  // namespace scenery_index
