/*
 * Maps an input file read-only into memory, releases it again, and writes whole buffers out,
 * printing a message for each failure. Mapping goes through size check, open, mapping object and
 * view, and a failing step undoes the earlier ones before it reports. The handles live in the
 * caller's struct, which must go to the unmapping call once the view is no longer read.
 */
#include "vexor/files.h"

#include <cstdio>
#include <string>

namespace {

void clear(MappedFile& mf) { mf = MappedFile{}; }

}  // namespace

void report_system_error(const char* message, int code) {
  std::string text = platform_error_text(code);
  std::printf("%s\n(%s)\nError code: %d\n", message, text.c_str(), code);
}

// Formats a report into the 512-byte message buffer with the file name.
static void report_with_name(const char* fmt, const char* file_name, int code) {
  // A longer message is cut to 511 characters plus the terminator.
  char message[512];
  std::snprintf(message, sizeof message, fmt, file_name);
  report_system_error(message, code);
}

int map_file(const char* file_name, const char* mapping_name, MappedFile& mf) {
  clear(mf);
  std::uint64_t size = 0;
  int code = platform_file_size(file_name, &size);
  if (code != 0) {
    report_with_name("Can't open %s", file_name, code);
    return code;
  }
  // The low 32 bits of the size are the file's size for the decoder.
  std::uint32_t size32 = static_cast<std::uint32_t>(size);
  // Nothing has been opened yet, so this return has nothing to release.
  if (size32 == 0) {
    std::printf("%s is 0 bytes in size. Nothing to decode\n", file_name);
    return 5;
  }
  code = platform_open_read(file_name, &mf.file);
  if (code != 0) {
    // Drops whatever the failed open stored, so a later unmap_file does not close it.
    mf.file = kNoHandle;
    report_with_name("Can't open %s", file_name, code);
    return code;
  }
  code = platform_create_mapping(mf.file, mapping_name, &mf.mapping);
  if (code != 0) {
    // A handle can come back together with an error, as when the named object already exists; that
    // case counts as failure, so the handle is closed here.
    if (mf.mapping != kNoHandle) platform_close_mapping(mf.mapping);
    platform_close_file(mf.file);
    clear(mf);
    if (code == kErrorAlreadyExists)
      report_with_name("File mapping failed, object already exists\n, file: %s", file_name, code);
    else
      report_with_name("File mapping failed file: %s", file_name, code);
    return code;
  }
  const void* view = nullptr;
  code = platform_map_view(mf.file, mf.mapping, size32, &view);
  if (code != 0) {
    platform_close_mapping(mf.mapping);
    platform_close_file(mf.file);
    clear(mf);
    report_with_name("Could not map %s - MapViewOfFile() failed", file_name, code);
    return code;
  }
  mf.view = static_cast<const std::uint8_t*>(view);
  mf.size = size32;
  return 0;
}

// Releases in reverse order of map_file and resets each field, so a second call, or one after a
// failed map_file, does nothing.
void unmap_file(MappedFile& mf) {
  if (mf.view) platform_unmap_view(mf.view, mf.size);
  mf.view = nullptr;
  if (mf.mapping != kNoHandle) platform_close_mapping(mf.mapping);
  mf.mapping = kNoHandle;
  if (mf.file != kNoHandle) platform_close_file(mf.file);
  mf.file = kNoHandle;
  mf.size = 0;
}


int write_whole_file(const char* path, const void* bytes, std::size_t length) {
  int step = 0;
  int code = platform_write_whole_file(path, bytes, length, &step);
  if (code != 0) {
    char message[512];
    // Step 1 means the open failed; any other value is reported as a write failure.
    std::snprintf(message, sizeof message, step == 1 ? "Can't open %s" : "Can't write %s", path);
    report_system_error(message, code);
  }
  return code;
}
