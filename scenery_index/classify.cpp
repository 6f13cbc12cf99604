/*
 * Judges a BGL by its first bytes, so that other files of the library need no decoding, and names
 * the kinds. The read tells a system failure from a file that is merely short.
 */
#include "scenery_index/classify.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "vexor/decode_bgl.h"
#include "scenery_index/file_read.h"

namespace scenery_index {

namespace {

constexpr std::string_view kKindNames[kFileKindCount] = {"facility", "later generation", "not a facility file",
                                                         "damaged", "unreadable"};

}  // namespace

std::string_view kind_name(FileKind kind) {
  auto i = static_cast<std::size_t>(kind);
  // The cast makes a negative number huge, so one test covers both ends of the range.
  return i < kFileKindCount ? kKindNames[i] : "unknown";
}

Classification classify_header(const std::filesystem::path& file) {
  errno = 0;
  FilePtr f = open_for_reading(file);
  if (!f) return {FileKind::unreadable, std::strerror(errno)};
  std::uint8_t header[kFacilityHeaderSize];
  // Cleared again so that a failed read does not report an older error; fread may leave errno at
  // 0, and then EIO stands in.
  errno = 0;
  std::size_t got = std::fread(header, 1, sizeof header, f.get());
  if (got < sizeof header && std::ferror(f.get()))
    return {FileKind::unreadable, std::strerror(errno ? errno : EIO)};
  if (got < sizeof header)
    return {FileKind::not_facility, "shorter than a header (" + std::to_string(got) + " bytes)"};
  if (!is_facility_bgl({header, got})) return {FileKind::not_facility, "no facility mark in the header"};
  return {FileKind::facility, {}};
}

}  // namespace scenery_index
