// The BGL builder: the executable description of the file format.
//
// Tests describe a file record by record; the builder lays out the
// header, the section directory, the subsection tables and the records,
// filling in every offset, count and size.
#ifndef TESTS_BGL_BUILDER_H
#define TESTS_BGL_BUILDER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A little-endian byte string under construction.
class Bytes {
 public:
  Bytes() = default;
  Bytes& u8(std::uint32_t v);
  Bytes& u16(std::uint32_t v);
  Bytes& u32(std::uint32_t v);
  Bytes& s32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
  Bytes& f32(float v);
  Bytes& f64(double v);
  Bytes& zeros(std::size_t n);
  // The characters of `text`, then a zero byte when `terminate` is set.
  Bytes& text(std::string_view text, bool terminate = false);
  Bytes& append(const Bytes& other);
  Bytes& append(const std::vector<std::uint8_t>& other);

  // Patches a value already written.
  void set_u16(std::size_t at, std::uint32_t v);
  void set_u32(std::size_t at, std::uint32_t v);

  std::size_t size() const { return data.size(); }
  std::vector<std::uint8_t> data;
};

// Packing helpers, the inverses of the decoder's.
std::uint32_t pack_lat(double degrees);
std::uint32_t pack_lon(double degrees);
std::uint32_t pack_ident(std::string_view text, std::uint32_t bias);
std::uint32_t pack_region(std::string_view text);

// One subsection: its records back to back.  lat_info is written as it is.
struct Subsection {
  Subsection(std::vector<Bytes> r) : records(std::move(r)) {}
  Subsection(std::vector<Bytes> r, std::uint32_t info) : records(std::move(r)), lat_info(info) {}
  std::vector<Bytes> records;
  std::uint32_t lat_info = 0;
};

struct BuiltSection {
  std::uint32_t table_offset = 0;
  // record_offsets[i][j]: the file offset of record j of subsection i.
  std::vector<std::vector<std::uint32_t>> record_offsets;
  std::vector<std::uint32_t> subsection_offsets;
};

class BglBuilder {
 public:
  // The directory holds exactly `sections` entries, filled in the order
  // the sections are added.
  explicit BglBuilder(int sections);

  // A section whose subsection table comes first, then each
  // subsection's records.
  BuiltSection add_section(std::uint32_t type, const std::vector<Subsection>& subsections,
                           std::uint32_t unknown1 = 0);

  // A directory entry with the fields as given, for layouts of their own
  // and for damaged files.
  void add_raw_section(std::uint32_t type, std::uint32_t count, std::uint32_t table_offset,
                       std::uint32_t table_size, std::uint32_t unknown1 = 0);

  // Appends bytes at the end of the file; returns their file offset.
  std::uint32_t append(const Bytes& bytes);
  std::uint32_t here() const { return static_cast<std::uint32_t>(file_.size()); }

  // The file so far, to patch (for damage tests) or to write.
  std::vector<std::uint8_t>& bytes() { return file_.data; }
  // The whole file; every declared directory entry must have been added.
  std::vector<std::uint8_t> build() const;

 private:
  Bytes file_;
  int sections_;
  int added_ = 0;
};

// A file with the header and no section: decodes to an empty document.
std::vector<std::uint8_t> empty_bgl();

#endif
