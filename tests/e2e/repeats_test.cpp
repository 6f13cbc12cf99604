// Files that point many entries at the same bytes: each subsection table
// is walked once and each byte of one section type's records is decoded
// once, so what the decoder does and writes stays a small multiple of the
// file's size.  Under -t the document of such a file is the document of
// the same file without the repeats.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/bgl_builder.h"
#include "tests/support/boundary_records.h"
#include "tests/support/navaid_records.h"
#include "tests/support/scenery_records.h"
#include "tests/support/vexor_runner.h"
#include "tests/support/xml_check.h"

namespace {

// At least eight upper-case digits, padded with zeros, as the damage line prints its offset: 76
// becomes 0000004C. A larger value keeps its extra digits. Twenty characters hold the sixteen
// digits of a 64-bit value and the terminator.
std::string hex8(std::uint64_t v) {
  char text[20];
  std::snprintf(text, sizeof text, "%.8llX", static_cast<unsigned long long>(v));
  return text;
}

// No padding here: the ranges inside a damage line are written without leading zeros, so 76 is 4C.
std::string hex(std::uint64_t v) {
  char text[20];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(v));
  return text;
}

// The damage line of a refused repeat.
std::string repeat_line(std::uint64_t at, const std::string& what, std::uint64_t begin, std::uint64_t end,
                        std::uint64_t before_begin, std::uint64_t before_end) {
  // Both ends must match to count as a repeat. A range lying wholly inside the earlier one is
  // still called an overlap.
  bool same = begin == before_begin && end == before_end;
  return "Damaged input at offset 0x" + hex8(at) + ": " + what + " (0x" + hex(begin) + " to 0x" + hex(end) + ") " +
         (same ? "repeats" : "overlaps") + " bytes already read (0x" + hex(before_begin) + " to 0x" +
         hex(before_end) + "); skipped\n";
}

// The console's damage lines joined in the order printed, each with its line end, so that a test
// compares their number and order along with their wording.
std::string damage_lines(const std::string& console) {
  std::string lines;
  std::size_t at = 0;
  while (at < console.size()) {
    std::size_t end = console.find('\n', at);
    // A last line without a line end stops at the end of the text. substr cuts the one character
    // too many, and the next start lies past the end, which ends the loop.
    if (end == std::string::npos) end = console.size();
    std::string line = console.substr(at, end - at + 1);
    if (line.rfind("Damaged input", 0) == 0) lines += line;
    at = end + 1;
  }
  return lines;
}

// File offset of a section's directory entry: 20-byte entries follow the 56-byte header, so entry
// 1 is at 76 (0x4C) and entry 2 at 96 (0x60).
std::uint64_t directory_entry(int index) { return 56 + 20 * static_cast<std::uint64_t>(index); }

// One 16-byte row of a subsection table. The count is written as given and not checked against the
// length, so callers can list ranges that disagree with it.
Bytes subsection_entry(std::uint32_t count, std::uint32_t offset, std::uint32_t length) {
  Bytes e;
  e.u32(0).u32(count).u32(offset).u32(length);
  return e;
}

// The records differ in frequency, latitude and ident, so a record lost or written twice shows up
// as a difference in the XML.
std::vector<Bytes> some_ndbs(int n) {
  std::vector<Bytes> ndbs;
  for (int i = 0; i < n; ++i)
    ndbs.push_back(ndb_record({.frequency_hz = 300000 + 1000 * i, .lat = 47.0 + i, .lon = 8.0, .range_m = 1000,
                               .ident = "N" + std::to_string(i), .region = "LS", .name = "Beacon"}));
  return ndbs;
}

// Length of the records when they are appended back to back, as a subsection entry states it.
std::uint32_t total_size(const std::vector<Bytes>& records) {
  std::size_t n = 0;
  for (const Bytes& b : records) n += b.size();
  return static_cast<std::uint32_t>(n);
}

// An input with repeats, paired with the outcome expected of it: the document of without_repeats
// and exactly the lines in damage, in the order the decoder meets the repeats.
struct Case {
  std::string name;
  std::vector<std::uint8_t> file;
  std::vector<std::uint8_t> without_repeats;  // the same content, each byte listed once
  std::string damage;
};

// Sections 1 and 2 list the table of section 0 again.
Case sections_sharing_a_table() {
  std::vector<Bytes> ndbs = some_ndbs(3);
  BglBuilder bgl(3);
  // Writes the records and their table once. The two raw sections below add directory entries
  // alone, each giving this table's offset and its 16 bytes, the size of one row.
  BuiltSection s = bgl.add_section(0x17, {Subsection(ndbs)});
  bgl.add_raw_section(0x17, 1, s.table_offset, 16);
  bgl.add_raw_section(0x17, 1, s.table_offset, 16);
  BglBuilder once(1);
  once.add_section(0x17, {Subsection(ndbs)});
  std::string damage;
  for (int i = 1; i <= 2; ++i)
    damage += repeat_line(directory_entry(i), "section entry " + std::to_string(i) + " (type 0x17): its subsection table",
                          s.table_offset, s.table_offset + 16, s.table_offset, s.table_offset + 16);
  return {"sections sharing a table", bgl.build(), once.build(), damage};
}

// A table of four entries: the second repeats the first's records, the
// third overlaps them, the fourth lists the last record alone, inside them.
Case entries_sharing_records() {
  std::vector<Bytes> ndbs = some_ndbs(3);
  BglBuilder bgl(1);
  Bytes records;
  for (const Bytes& b : ndbs) records.append(b);
  std::uint32_t at = bgl.append(records);
  std::uint32_t length = total_size(ndbs);
  // Start of the last record, found from the end of the run: it ends where the whole run ends.
  std::uint32_t last = at + length - static_cast<std::uint32_t>(ndbs.back().size());
  Bytes table;
  // The order matters: the first row claims the bytes, so the other three are the ones refused.
  // The third is moved by four bytes but keeps the full length, so it ends four bytes past the
  // last record.
  table.append(subsection_entry(3, at, length))
      .append(subsection_entry(3, at, length))
      .append(subsection_entry(2, at + 4, length))
      .append(subsection_entry(1, last, static_cast<std::uint32_t>(ndbs.back().size())));
  std::uint32_t t = bgl.append(table);
  bgl.add_raw_section(0x17, 4, t, 64);
  BglBuilder once(1);
  once.add_section(0x17, {Subsection(ndbs)});
  // Rows are 16 bytes apart, hence t + 16, t + 32 and t + 48. All three lines name the first row's
  // range as the one already read, since a refused range does not take its place. The fourth row
  // ends at the same byte as the first but starts later, so it overlaps.
  std::string damage = repeat_line(t + 16, "subsection 1 of section type 0x17", at, at + length, at, at + length) +
                       repeat_line(t + 32, "subsection 2 of section type 0x17", at + 4, at + 4 + length, at, at + length) +
                       repeat_line(t + 48, "subsection 3 of section type 0x17", last, at + length, at, at + length);
  return {"entries sharing records", bgl.build(), once.build(), damage};
}

// The second model entry lists the first one's bytes: one model file.
Case models_sharing_bytes() {
  const ObjectId first{1, 2, 3, 4}, second{5, 6, 7, 8};
  // Different fill bytes keep the two models distinct until the second entry is redirected.
  std::vector<std::uint8_t> model(40, 0xAB), other(40, 0xCD);
  BglBuilder bgl(1);
  BuiltModels m = add_model_data_section(bgl, {{first, model}, {second, other}});
  // The builder lays out each model's bytes itself, so the sharing has to be patched into the
  // finished file.
  std::vector<std::uint8_t> file = bgl.build();
  // Entry 1 takes the start and length of entry 0.
  for (int i = 16; i < 24; ++i) file[m.entry_offsets[1] + i] = file[m.entry_offsets[0] + i];
  BglBuilder once(1);
  add_model_data_section(once, {{first, model}});
  // An entry's start is relative to its subsection. The two low bytes are joined with the lower
  // one first, so 0x34 0x12 gives 0x1234; this holds as long as the start is below 65536.
  std::uint32_t start = m.subsection_offset + (file[m.entry_offsets[0] + 16] | file[m.entry_offsets[0] + 17] << 8);
  // The second entry keeps its own id, so the line names the second model while giving the range
  // of the first. Its offset is that of the entry, not of the model's bytes.
  std::string damage = repeat_line(m.entry_offsets[1], "the model " + object_name(second), start, start + 40, start,
                                   start + 40);
  return {"models sharing bytes", file, once.build(), damage};
}

// Two geopolitical sections share one index; the index of a third lists
// a record starting inside the first record.
Case boundary_records_listed_again() {
  GeopolRecord line{.vertices = {{47.0, 8.0}, {47.5, 8.5}}};
  Bytes record = geopol_record(line);
  BglBuilder bgl(2);
  std::uint32_t at = bgl.append(record);
  std::uint32_t length = static_cast<std::uint32_t>(record.size());
  std::uint32_t table = add_boundary_index(bgl, 0x23, {{at, length}});
  // The 16-byte subsection row and eight bytes for the one record listed after it. The second
  // section must state the same size, or its range would overlap instead of repeat.
  std::uint32_t table_size = 16 + 8;
  bgl.add_raw_section(0x23, 1, table, table_size);
  BglBuilder once(1);
  // The directory here has one entry fewer, so the record's offset is taken afresh and not reused
  // from the other file.
  std::uint32_t at_once = once.append(record);
  add_boundary_index(once, 0x23, {{at_once, length}});
  // The table is refused before its index is read again, so the line speaks of the table and none
  // follows for the Geopol record.
  std::string damage = repeat_line(directory_entry(1), "section entry 1 (type 0x23): its subsection table", table,
                                   table + table_size, table, table + table_size);
  return {"boundary index listed again", bgl.build(), once.build(), damage};
}

// A geopolitical line listed by the indexes of ten sections is written in
// eight of them; one starting inside it is refused.
TEST(Repeats, ABoundaryRecordIsWrittenForEightSectionsAtMost) {
  Bytes record = geopol_record({.vertices = {{47.0, 8.0}, {47.5, 8.5}, {48.0, 9.0}}});
  std::uint32_t length = static_cast<std::uint32_t>(record.size());
  // Ten sections list the whole record and one lists its tail.
  BglBuilder bgl(11);
  std::uint32_t at = bgl.append(record);
  std::string damage;
  for (int i = 0; i < 10; ++i) {
    // Each call makes a table of its own, so no table is repeated and the limit on the record
    // itself is what gets tested. The calls with i of 8 and 9 are the ones refused.
    add_boundary_index(bgl, 0x23, {{at, length}});
    if (i >= 8)
      damage += repeat_line(at, "a Geopol record", at, at + length, at, at + length);
  }
  // Starts eight bytes in and is eight bytes shorter, so it ends with the record and is reported
  // as an overlap.
  add_boundary_index(bgl, 0x23, {{at + 8, length - 8}});
  damage += repeat_line(at + 8, "a Geopol record", at + 8, at + length, at, at + length);
  VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = bgl.build()});
  EXPECT_EQ(r.exit_code, 250);
  EXPECT_EQ(damage_lines(r.console), damage);
  std::size_t written = 0;
  // The blank after the name matches opening tags that carry attributes and leaves closing tags
  // out.
  for (std::size_t p = r.xml.find("<Geopol "); p != std::string::npos; p = r.xml.find("<Geopol ", p + 1)) ++written;
  EXPECT_EQ(written, 8u);
}

// Runs both files of each case with the same switch. Exit code 0 for the second shows that the
// reference document comes from an undamaged input.
TEST(Repeats, EachTableAndEachRecordByteIsDecodedOnce) {
  for (const Case& c : {sections_sharing_a_table(), entries_sharing_records(), models_sharing_bytes(),
                        boundary_records_listed_again()}) {
    VexorResult r = run_vexor({.args = {"-t", "in.bgl"}, .input = c.file});
    VexorResult once = run_vexor({.args = {"-t", "in.bgl"}, .input = c.without_repeats});
    EXPECT_EQ(r.exit_code, 250) << c.name;
    EXPECT_EQ(once.exit_code, 0) << c.name << "\n" << once.console;
    EXPECT_EQ(damage_lines(r.console), c.damage) << c.name;
    EXPECT_EQ(r.xml, once.xml) << c.name;
    // Each model file is written once.
    EXPECT_EQ(r.console.find("Writing model"), r.console.rfind("Writing model")) << c.name;
  }
}

// The files that made the decoder write hundreds of times their size:
// many sections sharing one table of many subsections over the same
// records, overlapping ranges, one range listed by several types.
std::vector<std::uint8_t> shared_table_file(std::uint32_t type, const std::vector<Bytes>& records,
                                            int sections, int subsections) {
  BglBuilder bgl(sections);
  Bytes all;
  for (const Bytes& b : records) all.append(b);
  std::uint32_t at = bgl.append(all);
  Bytes table;
  for (int i = 0; i < subsections; ++i)
    table.append(subsection_entry(static_cast<std::uint32_t>(records.size()), at, static_cast<std::uint32_t>(all.size())));
  std::uint32_t t = bgl.append(table);
  // The sections multiply what the rows already multiply: 512 sections of 512 rows over 8 records
  // would be 2,097,152 records if each listing were decoded.
  for (int i = 0; i < sections; ++i) bgl.add_raw_section(type, static_cast<std::uint32_t>(subsections), t,
                                                           static_cast<std::uint32_t>(table.size()));
  return bgl.build();
}

// One table whose rows start at successive records and all run to the end of the last one. From
// the 65th row on the starts come round again, so exact repeats are mixed with overlaps.
std::vector<std::uint8_t> overlapping_ranges_file(int subsections) {
  std::vector<Bytes> ndbs;
  for (int i = 0; i < 64; ++i) ndbs.push_back(ndb_record({.lat = 47.0, .lon = 8.0, .ident = "N", .name = "Beacon"}));
  BglBuilder bgl(1);
  Bytes all;
  for (const Bytes& b : ndbs) all.append(b);
  std::uint32_t at = bgl.append(all);
  Bytes table;
  for (int i = 0; i < subsections; ++i) {
    // Stepping by the first record's size lands on record starts because all 64 are built from the
    // same values and are equally long.
    std::uint32_t start = static_cast<std::uint32_t>(i % 64) * static_cast<std::uint32_t>(ndbs[0].size());
    // The count stays 64 although fewer records are left: row 1 has 63, row 63 has one. The length
    // never falls below one record.
    table.append(subsection_entry(64, at + start, static_cast<std::uint32_t>(all.size()) - start));
  }
  std::uint32_t t = bgl.append(table);
  bgl.add_raw_section(0x17, static_cast<std::uint32_t>(subsections), t, static_cast<std::uint32_t>(table.size()));
  return bgl.build();
}

// The same NDB records listed under nine section types. Most of these read the bytes as records of
// another kind, which is why the caller leaves the exit code open.
std::vector<std::uint8_t> types_sharing_records_file() {
  std::vector<Bytes> ndbs = some_ndbs(3);
  const std::uint32_t types[] = {0x03, 0x13, 0x17, 0x18, 0x22, 0x25, 0x27, 0x2B, 0x2E};
  BglBuilder bgl(static_cast<int>(std::size(types)));
  Bytes all;
  for (const Bytes& b : ndbs) all.append(b);
  std::uint32_t at = bgl.append(all);
  for (std::uint32_t type : types) {
    // Each type gets a table of its own over the same records.
    std::uint32_t own = bgl.append(subsection_entry(3, at, static_cast<std::uint32_t>(all.size())));
    bgl.add_raw_section(type, 1, own, 16);
  }
  return bgl.build();
}

// A file that can't be opened gives an empty vector; the caller's size check turns that into a
// failure.
std::vector<std::uint8_t> read_repro(const char* name) {
  std::ifstream f(std::string(VEXOR_SOURCE_DIR "/fuzz/regressions/") + name, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TEST(Repeats, CraftedFilesCostASmallMultipleOfTheirSize) {
  std::vector<Bytes> waypoints;
  for (int i = 0; i < 8; ++i)
    waypoints.push_back(waypoint_record({.lat = 47.0, .lon = 8.0, .ident = "WPT" + std::to_string(i), .region = "LS"}));
  struct Crafted {
    const char* name;
    std::vector<std::uint8_t> file;
    int exit_code;  // -1: 0 or 250, whatever the records read as
  };
  const Crafted files[] = {
      {"512 NDB sections sharing a table of 512 subsections", shared_table_file(0x17, some_ndbs(8), 512, 512), 250},
      {"waypoint sections sharing a table", shared_table_file(0x22, waypoints, 200, 200), 250},
      {"overlapping ranges", overlapping_ranges_file(2000), 250},
      {"every type over the same records", types_sharing_records_file(), -1},
      {"the fuzzer's repeated sections and models", read_repro("repeated-sections-and-models.bgl"), 250},
  };
  for (const Crafted& c : files) {
    // More than the bare header is required, as the limits below are multiples of this size and
    // would mean nothing for an empty file.
    ASSERT_GT(c.file.size(), 56u) << c.name;
    for (const char* quiet : {"-t", "-d"}) {
      VexorResult r = run_vexor({.args = {quiet, "in.bgl"}, .input = c.file});
      if (c.exit_code >= 0)
        EXPECT_EQ(r.exit_code, c.exit_code) << c.name;
      else
        EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 250) << c.name << ": " << r.exit_code;
      // Without a document the XML would be empty and pass the size limit, so the test stops here.
      ASSERT_TRUE(r.has_xml) << c.name;
      EXPECT_EQ(check_well_formed(r.xml), "") << c.name;
      // The first file has 10,240 bytes of directory and 8,192 of table besides its few records,
      // so its limit is some hundred thousand bytes, far too little for two million records.
      EXPECT_LT(r.xml.size(), 20 * c.file.size()) << c.name << " with " << quiet;
      EXPECT_LT(r.console.size(), 20 * c.file.size()) << c.name << " with " << quiet;
    }
  }
}

}  // namespace
