// The bounds-checked reader of the mapped input.
//
// Every read of the BGL goes through Input: a read that would leave the
// file touches no memory, yields 0 and reports the damage once.
#ifndef VEXOR_INPUT_H
#define VEXOR_INPUT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "vexor/platform/platform.h"

// Where the damage lines go instead of the console, each with its line
// end.
class DamageLineSink {
 public:
  virtual void damage_line(const char* line) = 0;

 protected:
  ~DamageLineSink() = default;
};

// A bounds-checked view of the input.  Offsets are 64-bit so that an
// offset from the file plus a field position can never wrap around.
class Input {
 public:
  Input() = default;
  Input(const std::uint8_t* data, std::uint32_t size) : data_(data), size_(size) {}

  std::uint32_t size() const { return size_; }
  const std::uint8_t* data() const { return data_; }

  // True when `length` bytes at `offset` lie inside the file.
  bool contains(std::uint64_t offset, std::uint64_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }

  // The field readers: 0, and a damage report, for a field outside the
  // file.  Inline, as the decoder reads millions of fields.
  std::uint8_t u8(std::uint64_t offset) { return contains(offset, 1) ? data_[offset] : read_failed(offset, 1); }
  std::uint16_t u16(std::uint64_t offset) {
    return contains(offset, 2) ? little_u16(data_ + offset) : static_cast<std::uint16_t>(read_failed(offset, 2));
  }
  std::uint32_t u32(std::uint64_t offset) {
    return contains(offset, 4) ? little_u32(data_ + offset) : read_failed(offset, 4);
  }
  std::int32_t s32(std::uint64_t offset) { return static_cast<std::int32_t>(u32(offset)); }
  std::int16_t s16(std::uint64_t offset) { return static_cast<std::int16_t>(u16(offset)); }
  float f32(std::uint64_t offset);
  double f64(std::uint64_t offset);

  // Reads that report nothing, for a look at the file before the walk:
  // 0 outside the file.
  std::uint16_t peek_u16(std::uint64_t offset) const { return contains(offset, 2) ? little_u16(data_ + offset) : 0; }
  std::uint32_t peek_u32(std::uint64_t offset) const { return contains(offset, 4) ? little_u32(data_ + offset) : 0; }

  // Copies `length` bytes into `out`; bytes outside the file read as 0.
  void bytes(std::uint64_t offset, void* out, std::size_t length);

  // Prints one damaged-input line, "Damaged input at offset 0x...: <what>",
  // and marks the run.  Lines after the first hundred are counted only.
  void report_damage(std::uint64_t offset, const char* fmt, ...)
      VEXOR_PRINTF_FORMAT(3, 4);

  // Damage lines go to `sink` instead of the console (nullptr: the
  // console again).
  void send_damage_lines(DamageLineSink* sink) { damage_lines_ = sink; }

  bool damaged() const { return damage_count_ > 0; }
  unsigned damage_count() const { return damage_count_; }

 private:
  static std::uint16_t little_u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
  static std::uint32_t little_u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  }
  bool check_read(std::uint64_t offset, std::uint64_t length);
  // Reports a read of `length` bytes at `offset` outside the file; 0.
  std::uint8_t read_failed(std::uint64_t offset, std::uint64_t length);

  const std::uint8_t* data_ = nullptr;
  std::uint32_t size_ = 0;
  unsigned damage_count_ = 0;
  DamageLineSink* damage_lines_ = nullptr;
};

#endif
