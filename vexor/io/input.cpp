/*
 * Backs the inline field readers with their failure path, the floating-point and block reads, and
 * the damage report. A failed read does not stop the caller, which goes on with zeros while the
 * damage count rises.
 */
#include "vexor/io/input.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

bool Input::check_read(std::uint64_t offset, std::uint64_t length) {
  if (contains(offset, length)) return true;
  report_damage(offset, "a read of %u bytes goes past the end of the file (size 0x%08X)",
                static_cast<unsigned>(length), static_cast<unsigned>(size_));
  return false;
}

// Reached once contains() has failed, so check_read only reports here.
std::uint8_t Input::read_failed(std::uint64_t offset, std::uint64_t length) {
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
  // One check covers all 8 bytes, so a double cut by the file's end gives one report and 0, not
  // half its bits.
  if (check_read(offset, 8))
    bits = static_cast<std::uint64_t>(u32(offset)) | static_cast<std::uint64_t>(u32(offset + 4)) << 32;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void Input::bytes(std::uint64_t offset, void* out, std::size_t length) {
  std::memset(out, 0, length);
  if (length == 0) return;
  if (!check_read(offset, length)) {
    // Reading 8 bytes at offset 12 of a 16-byte file keeps 4 and leaves 4 zeros.
    if (offset < size_) std::memcpy(out, data_ + offset, size_ - offset);
    return;
  }
  std::memcpy(out, data_ + offset, length);
}

void Input::report_damage(std::uint64_t offset, const char* fmt, ...) {
  ++damage_count_;
  char line[600];
  if (damage_count_ > 100) {
    // Incident 101 prints the closing notice; later ones are only counted.
    if (damage_count_ != 101) return;
    std::snprintf(line, sizeof line, "Damaged input: further incidents are not reported\n");
  } else {
    char what[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(what, sizeof what, fmt, args);
    va_end(args);
    std::snprintf(line, sizeof line, "Damaged input at offset 0x%08llX: %s\n", static_cast<unsigned long long>(offset),
                  what);
  }
  if (damage_lines_) damage_lines_->damage_line(line);
  else std::fputs(line, stdout);
}
