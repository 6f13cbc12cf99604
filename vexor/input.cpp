/*
 * Maps a whole file into memory through the platform layer and reads values out of it with bounds
 * checks. Mapping acquires file, mapping and view in that order, and a failing step gives back
 * what the earlier ones took. Reads past the end do not stop the program: they yield zeros and are
 * counted as damage, so decoding can go on.
 */
#include "input.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Only resets the fields and closes nothing, so a record that is still mapped must go through
// unmap_file before map_file uses it again.
void clear(MappedFile& mf) { mf = MappedFile{}; }

}  // namespace

void report_system_error(const char* message, int code) {
  std::string text = platform_error_text(code);
  std::printf("%s\n(%s)\nError code: %d\n", message, text.c_str(), code);
}

// Formats a report into the 512-byte message buffer with the file name.
static void report_with_name(const char* fmt, const char* file_name, int code) {
  char message[512];
  // A long file name is cut to fit the buffer; fmt must hold exactly one %s.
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
  if (size32 == 0) {
    std::printf("%s is 0 bytes in size. Nothing to decode\n", file_name);
    return 5;
  }
  code = platform_open_read(file_name, &mf.file);
  if (code != 0) {
    mf.file = kNoHandle;
    report_with_name("Can't open %s", file_name, code);
    return code;
  }
  code = platform_create_mapping(mf.file, mapping_name, &mf.mapping);
  if (code != 0) {
    // A failed call can still leave a handle behind, so it is closed whenever one is set.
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

// Releases in the reverse order of map_file and resets each field, so a second call, or one after
// a failed map_file, finds nothing to release.
void unmap_file(MappedFile& mf) {
  if (mf.view) platform_unmap_view(mf.view, mf.size);
  mf.view = nullptr;
  if (mf.mapping != kNoHandle) platform_close_mapping(mf.mapping);
  mf.mapping = kNoHandle;
  if (mf.file != kNoHandle) platform_close_file(mf.file);
  mf.file = kNoHandle;
  mf.size = 0;
}

bool Input::check_read(std::uint64_t offset, std::uint64_t length) {
  if (contains(offset, length)) return true;
  report_damage(offset, "a read of %u bytes goes past the end of the file (size 0x%08X)",
                static_cast<unsigned>(length), static_cast<unsigned>(size_));
  return false;
}

std::uint8_t Input::read_failed(std::uint64_t offset, std::uint64_t length) {
  // Repeats the failed check only for the report it prints.
  check_read(offset, length);
  return 0;
}

float Input::f32(std::uint64_t offset) {
  std::uint32_t bits = u32(offset);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double Input::f64(std::uint64_t offset) {
  std::uint64_t bits = 0;
  // Checking all eight bytes first gives one report instead of one per half, and a cut-off value
  // reads as 0.0 rather than half a number.
  if (check_read(offset, 8))
    bits = static_cast<std::uint64_t>(u32(offset)) | static_cast<std::uint64_t>(u32(offset + 4)) << 32;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void Input::bytes(std::uint64_t offset, void* out, std::size_t length) {
  // Zeroing first means the part beyond the file stays zero: with size 100, offset 96 and length
  // 8, four bytes are copied and four remain 0.
  std::memset(out, 0, length);
  if (length == 0) return;
  if (!check_read(offset, length)) {
    if (offset < size_) std::memcpy(out, data_ + offset, size_ - offset);
    return;
  }
  std::memcpy(out, data_ + offset, length);
}

void Input::report_damage(std::uint64_t offset, const char* fmt, ...) {
  ++damage_count_;
  if (damage_count_ > 100) {
    // The count keeps rising after printing stops; the first 100 incidents are printed, and the
    // 101st prints this notice once.
    if (damage_count_ == 101) std::printf("Damaged input: further incidents are not reported\n");
    return;
  }
  char what[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(what, sizeof what, fmt, args);
  va_end(args);
  std::printf("Damaged input at offset 0x%08llX: %s\n", static_cast<unsigned long long>(offset), what);
}

bool check_header(Input& in) {
  // Tested before the reads below so that a short file is refused without being reported as
  // damage.
  if (in.size() < kHeaderSize) return false;
  if (in.u8(0) != 1 && in.u8(1) != 1) return false;
  return in.u32(16) == kFacilityMark;
}
