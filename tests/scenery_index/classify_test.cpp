// Files classified from their header alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "tests/support/airport_records.h"
#include "tests/support/bgl_builder.h"
#include "scenery_index/classify.h"
#include "tests/scenery_index/file_access.h"
#include "vexor/sections.h"
#include "tests/support/temp_folder.h"

namespace scenery_index {
namespace {

namespace fs = std::filesystem;

// Checks how classify_header() sorts a file into a kind by its 56-byte header, and the exact
// reason it gives. One table writes built and hand-made headers to a temporary folder and compares
// kind and reason; a second uses paths that cannot be read, where the reason is the system's own
// message. The last test pins the display names of the five kinds.
std::string facility_file() {
  BglBuilder b(1);
  b.add_section(kSectionAirport, {Subsection({airport_record({.ident = "KSEA", .name = "Seattle"})})});
  auto bytes = b.build();
  return std::string(bytes.begin(), bytes.end());
}

// A 56-byte header: byte 0, byte 1 and the u32 at 16 as given.
std::string header(char b0, char b1, std::uint32_t mark) {
  std::string h(56, '\0');
  h[0] = b0;
  h[1] = b1;
  // Writes the mark low byte first whatever the host's byte order: 0x08051803 becomes 03 18 05 08
  // at offsets 16 to 19.
  for (int i = 0; i < 4; ++i) h[static_cast<std::size_t>(16 + i)] = static_cast<char>(mark >> (8 * i));
  return h;
}

TEST(Classify, FromTheHeader) {
  TempFolder t;
  const std::uint32_t mark = 0x08051803;
  const struct {
    const char* name;
    // A std::string because the headers contain zero bytes, which would end a C string early.
    std::string bytes;
    FileKind kind;
    const char* reason;
  } cases[] = {
      {"a facility file from the builder", facility_file(), FileKind::facility, ""},
      {"the header alone", header(1, 0, mark), FileKind::facility, ""},
      {"byte 1 holds the 1", header(0, 1, mark), FileKind::facility, ""},
      {"a header and terrain data", header(1, 0, mark) + std::string(4000, '\x7F'), FileKind::facility, ""},
      {"empty", "", FileKind::not_facility, "shorter than a header (0 bytes)"},
      {"one byte short", header(1, 0, mark).substr(0, 55), FileKind::not_facility, "shorter than a header (55 bytes)"},
      {"another mark", header(1, 0, 0x08051804), FileKind::not_facility, "no facility mark in the header"},
      {"neither byte 0 nor byte 1 is 1", header(2, 2, mark), FileKind::not_facility,
       "no facility mark in the header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Classification got = classify_header(t.write("f.bgl", c.bytes));
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.reason, c.reason);
  }
}

TEST(Classify, UnreadableWithTheSystemsReason) {
  TempFolder t;
  t.dir("folder.bgl");
  // The content is a good facility file, so only the cleared mode can make it unreadable.
  fs::path locked = t.write("locked.bgl", facility_file());
  ::chmod(locked.c_str(), 0);
  // Root ignores mode bits, so the locked case means something only if holds() is true. The skip
  // ends the whole test, so the missing file and the folder are not tried either.
  library_test::WithoutFileOverride as_a_user;
  if (!as_a_user.holds()) GTEST_SKIP() << "file permissions cannot be made to hold for root here";
  const struct {
    fs::path file;
    const char* reason;
  } cases[] = {
      {t / "missing.bgl", "No such file or directory"},
      {t / "folder.bgl", "Is a directory"},
      {locked, "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    Classification got = classify_header(c.file);
    EXPECT_EQ(got.kind, FileKind::unreadable);
    EXPECT_EQ(got.reason, c.reason);
  }
}

TEST(Classify, KindNames) {
  EXPECT_EQ(kind_name(FileKind::facility), "facility");
  EXPECT_EQ(kind_name(FileKind::later_generation), "later generation");
  EXPECT_EQ(kind_name(FileKind::not_facility), "not a facility file");
  EXPECT_EQ(kind_name(FileKind::damaged), "damaged");
  EXPECT_EQ(kind_name(FileKind::unreadable), "unreadable");
}

}  // namespace
}  // namespace scenery_index
