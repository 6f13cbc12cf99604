/*
 * Assembles a BGL file in memory: a byte writer lays down little-endian values, the pack functions
 * turn degrees, idents and regions into the file's integers, and the builder joins header,
 * directory and sections. The constructor reserves the header and a zeroed directory; adding a
 * section then patches the next directory entry and appends table and records at the end. The
 * builder moves nothing already placed, so an offset taken from here() stays valid. build()
 * insists that every reserved entry has been used.
 */
#include "tests/support/bgl_builder.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

Bytes& Bytes::u8(std::uint32_t v) {
  data.push_back(static_cast<std::uint8_t>(v));
  return *this;
}

Bytes& Bytes::u16(std::uint32_t v) {
  u8(v & 0xFF);
  return u8((v >> 8) & 0xFF);
}

// Goes low half first through u16 and u8, so the byte order does not depend on the host:
// 0x08051803 is stored as 03 18 05 08.
Bytes& Bytes::u32(std::uint32_t v) {
  u16(v & 0xFFFF);
  return u16(v >> 16);
}

Bytes& Bytes::f32(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return u32(bits);
}

Bytes& Bytes::f64(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  u32(static_cast<std::uint32_t>(bits));
  return u32(static_cast<std::uint32_t>(bits >> 32));
}

Bytes& Bytes::zeros(std::size_t n) {
  data.resize(data.size() + n);  // new bytes are 0
  return *this;
}

Bytes& Bytes::text(std::string_view t, bool terminate) {
  data.insert(data.end(), t.begin(), t.end());
  if (terminate) data.push_back(0);
  return *this;
}

Bytes& Bytes::append(const Bytes& other) { return append(other.data); }

Bytes& Bytes::append(const std::vector<std::uint8_t>& other) {
  data.insert(data.end(), other.begin(), other.end());
  return *this;
}

// data.at throws std::out_of_range past the end, so a patch cannot grow the buffer.
void Bytes::set_u16(std::size_t at, std::uint32_t v) {
  data.at(at) = static_cast<std::uint8_t>(v);
  data.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

void Bytes::set_u32(std::size_t at, std::uint32_t v) {
  set_u16(at, v & 0xFFFF);
  set_u16(at + 2, v >> 16);
}

// Counts southwards from the north pole: 90 gives 0, the equator 0x10000000, -90 gives 0x20000000.
std::uint32_t pack_lat(double degrees) {
  return static_cast<std::uint32_t>(std::llround((90.0 - degrees) * 536870912.0 / 180.0));
}

// Counts eastwards from -180, which gives 0; 0 degrees gives 0x18000000 and 180 gives 0x30000000.
std::uint32_t pack_lon(double degrees) {
  return static_cast<std::uint32_t>(std::llround((degrees + 180.0) * 805306368.0 / 360.0));
}

static std::uint32_t alphabet_position(char c) {
  static const char kAlphabet[] = "  0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The search skips the two leading blanks, so a space is rejected, '0' is 2 and 'A' is 12.
  // strchr also finds the terminator, hence the separate test for a zero character.
  const char* p = std::strchr(kAlphabet + 2, c);
  if (!c || !p) throw std::invalid_argument("not an ident character");
  return static_cast<std::uint32_t>(p - kAlphabet);
}

// Reads the text as base-38 digits and adds a start value per length, so that "0" and "00" get
// different codes. "SEA" has the digits 28, 14, 10: n is 40974 and the result 94848 + 40974 * 32 +
// bias = 1406016 + bias.
std::uint32_t pack_ident(std::string_view text, std::uint32_t bias) {
  static const std::uint32_t kSmallest[6] = {0, 0, 2432, 94848, 3606656, 137055360};
  if (text.empty()) return 0;
  if (text.size() > 5) throw std::invalid_argument("ident longer than 5 characters");
  std::uint32_t n = 0;
  for (char c : text) n = n * 38 + (alphabet_position(c) - 2);
  return kSmallest[text.size()] + n * 32 + bias;
}

std::uint32_t pack_region(std::string_view text) {
  if (text.empty()) return 0;
  if (text.size() == 1) return alphabet_position(text[0]);
  // Positions go in without the subtraction of 2 that pack_ident makes: "K6" gives 22 * 38 + 8 =
  // 844.
  return alphabet_position(text[0]) * 38 + alphabet_position(text[1]);
}

BglBuilder::BglBuilder(int sections) : sections_(sections) {
  // The header adds up to 56 bytes (1 + 1 + 14 + 4 + 4 + 32), the directory start that
  // add_raw_section counts from.
  file_.u8(1).u8(2).zeros(14).u32(0x08051803).u32(static_cast<std::uint32_t>(sections)).zeros(32);
  file_.zeros(static_cast<std::size_t>(sections) * 20);
}

void BglBuilder::add_raw_section(std::uint32_t type, std::uint32_t count, std::uint32_t table_offset,
                                 std::uint32_t table_size, std::uint32_t unknown1) {
  if (added_ >= sections_) throw std::logic_error("more sections than the directory holds");
  std::size_t at = 56 + static_cast<std::size_t>(added_) * 20;
  file_.set_u32(at, type);
  file_.set_u32(at + 4, unknown1);
  file_.set_u32(at + 8, count);
  file_.set_u32(at + 12, table_offset);
  file_.set_u32(at + 16, table_size);
  ++added_;
}

BuiltSection BglBuilder::add_section(std::uint32_t type, const std::vector<Subsection>& subsections,
                                     std::uint32_t unknown1) {
  BuiltSection built;
  built.table_offset = here();
  std::uint32_t table_size = static_cast<std::uint32_t>(subsections.size() * 16);
  add_raw_section(type, static_cast<std::uint32_t>(subsections.size()), built.table_offset, table_size, unknown1);
  // Reserves the table ahead of the records; the loop patches each entry once its start and length
  // are known. In a one-section file the table is at 76, so with a single subsection the first
  // record lands at 92.
  file_.zeros(table_size);
  for (std::size_t i = 0; i < subsections.size(); ++i) {
    const Subsection& sub = subsections[i];
    std::uint32_t start = here();
    std::vector<std::uint32_t> offsets;
    for (const Bytes& record : sub.records) {
      offsets.push_back(here());
      file_.append(record);
    }
    std::size_t entry = built.table_offset + i * 16;
    file_.set_u32(entry, sub.lat_info);
    file_.set_u32(entry + 4, static_cast<std::uint32_t>(sub.records.size()));
    file_.set_u32(entry + 8, start);
    file_.set_u32(entry + 12, here() - start);
    built.subsection_offsets.push_back(start);
    built.record_offsets.push_back(std::move(offsets));
  }
  return built;
}

std::uint32_t BglBuilder::append(const Bytes& bytes) {
  std::uint32_t at = here();
  file_.append(bytes);
  return at;
}

std::vector<std::uint8_t> BglBuilder::build() const {
  if (added_ != sections_) throw std::logic_error("fewer sections than the directory declares");
  return file_.data;
}

std::vector<std::uint8_t> empty_bgl() { return BglBuilder(0).build(); }
