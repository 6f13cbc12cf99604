// What kind of file a BGL of the library is.
//
// A file that is not a facility file is told apart from its 56-byte header
// alone, without mapping the whole file.  The later-generation and damaged
// kinds come from decoding the file.
#ifndef SCENERY_INDEX_CLASSIFY_H
#define SCENERY_INDEX_CLASSIFY_H

#include <filesystem>
#include <string>
#include <string_view>

namespace scenery_index {

// The stored numbers of the kinds are part of the database: keep them.
enum class FileKind {
  facility = 0,          // an FS2004 facility file
  later_generation = 1,  // a facility header, records of a later simulator generation
  not_facility = 2,      // a BGL of another kind: terrain, land class, traffic ...
  damaged = 3,           // a facility file the decoder found damaged
  unreadable = 4,        // the system would not let us read it
};
inline constexpr int kFileKindCount = 5;

// "facility", "later generation", "not a facility file", "damaged", "unreadable".
std::string_view kind_name(FileKind kind);

// True for the kinds that a user should hear about.
inline bool is_problem(FileKind kind) {
  return kind == FileKind::later_generation || kind == FileKind::damaged || kind == FileKind::unreadable;
}

struct Classification {
  FileKind kind = FileKind::not_facility;
  std::string reason;  // why it is not a sound facility file; empty for one
};

// Classifies the file from its first 56 bytes with the decoder's own header
// check: a facility file, not a facility file (with why), or unreadable
// (with the system's reason).
Classification classify_header(const std::filesystem::path& file);

}  // namespace scenery_index

#endif
