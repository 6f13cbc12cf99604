// One BGL file of the library read: its kind from the header, and for a
// facility file its records, decoded in-process by the decoder core into
// memory and read into the document model.
//
// Nothing here prints or writes a file: the damage lines are kept as the
// reason, the model files are not written.  A file whose document would
// pass `document_limit` bytes is a problem file with that reason.
#ifndef SCENERY_INDEX_DECODE_H
#define SCENERY_INDEX_DECODE_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "scenery_index/classify.h"
#include "scenery_index/findings.h"
#include "fsdata/document.h"

namespace scenery_index {

// What one file's document may take in memory while it is read.
inline constexpr std::size_t kDocumentLimit = std::size_t{128} << 20;

struct ContentRows;

struct DecodedFile {
  Classification kind;
  // The records of a facility file, also of a damaged one (what could be
  // decoded); empty for the other kinds.
  fsdata::Document document;
  std::uint64_t bytes_read = 0;
  // The checks of each of document.airports taken alone, when the scan
  // has them made where the file is decoded; else empty.
  std::vector<LoneCheck> alone;
  // The document's rows, when the scan has them gathered where the file is
  // decoded (the document is then dropped there); else null.
  std::shared_ptr<const ContentRows> rows;
};

DecodedFile decode_library_file(const std::filesystem::path& file, std::size_t document_limit = kDocumentLimit);

// The bytes of a facility file, decoded and read as decode_library_file
// does once it has read them; `bytes_read` is left 0.  Bytes that are not
// a facility file give that kind.
DecodedFile decode_facility_bytes(std::span<const std::uint8_t> bytes, std::size_t document_limit = kDocumentLimit);

}  // namespace scenery_index

#endif
