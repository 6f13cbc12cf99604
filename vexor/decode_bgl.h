// The decoder as a function: the bytes of one FS2004 facility BGL in,
// its XML document out.
//
// Every program that decodes calls decode_bgl.  The caller says where the
// document goes (an Output open on a file or on memory), which switches
// apply, which object names are known, where the model files go and
// where the console lines go; the function writes the whole document,
// closes the output and tells what it met.  Nothing here prints, and
// nothing here writes a file the caller did not hand it.
#ifndef VEXOR_DECODE_BGL_H
#define VEXOR_DECODE_BGL_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "vexor/io/output.h"

struct NameTable;

// The decoder's switches.
struct Switches {
  std::int32_t quiet = 0;            // -t: no comments in the output
  std::int32_t degrees_minutes = 0;  // -d: degrees and decimal minutes
  std::int32_t feet = 0;             // -f: altitudes and lengths in feet
  std::int32_t nautical_miles = 0;   // -m: ranges in nautical miles
  const char* center_lat_text = nullptr;  // -n
  const char* center_lon_text = nullptr;  // -e
  unsigned long radius_km = 0;            // -r
};

// The object-name catalogue (objfile.txt): names for 128-bit object ids,
// written as comments and used as model file names.
class ObjectCatalogue {
 public:
  ObjectCatalogue();
  ~ObjectCatalogue();
  ObjectCatalogue(const ObjectCatalogue&) = delete;
  ObjectCatalogue& operator=(const ObjectCatalogue&) = delete;

  // Adds the lines of a catalogue file.  A file that cannot be opened, or
  // an empty one, is reported on the console and adds nothing.
  void load(const char* path);
  // Adds the lines of a catalogue text: "key,name" each, ';' starting a
  // comment; the first line with a key wins.
  void add_text(const char* text, std::size_t length);
  // The name of a 32-digit object id, or null when it has none (an empty
  // name counts as none).
  const char* find(const std::string& object_name) const;

 private:
  NameTable* table_;
};

// Where the models of section 43 go, one file each.
class ModelSink {
 public:
  virtual ~ModelSink() = default;
  // The longest file name, ".mdl" included, the sink can write: a
  // catalogue name that would pass it does not name the file, the
  // model's id does.
  virtual std::size_t longest_file_name() const = 0;
  // One model's bytes under its file name (".mdl" included).  Called
  // only for bytes inside the input, after the model's element.
  virtual void write_model(const std::string& file_name, const std::uint8_t* bytes, std::uint32_t length) = 0;
};

// Where the decoder's console lines go, each with its line end.
class DecodeLines {
 public:
  virtual ~DecodeLines() = default;
  // One damaged-input incident, "Damaged input at offset 0x...: ...";
  // after a hundred, one line says that further ones are not reported.
  virtual void damage(const char* line) = 0;
  // Any other line: before the walk, that the file holds airport records
  // of another simulator generation; memory that ran out on the way.
  virtual void note(const char* line) = 0;
};

struct DecodeRequest {
  Switches switches;
  const ObjectCatalogue* catalogue = nullptr;  // none: no object names
  // None: the ModelData elements are written and no file is, which is
  // no damage.
  ModelSink* models = nullptr;
  DecodeLines* lines = nullptr;  // none: the lines are dropped (the outcome counts them)
};

enum class DecodeStatus {
  decoded,       // the document was written (the output may still have failed)
  not_facility,  // no FS2004 facility header: nothing was written
  too_large,     // past the 4 GiB the file's offsets can address: nothing was written
  no_memory,     // the decoder's tables could not be allocated: nothing was written
};

struct DecodeOutcome {
  DecodeStatus status = DecodeStatus::not_facility;
  unsigned damage_count = 0;
  std::string first_damage;  // the first damage line without its line end
  // Airport records of another simulator generation the walk stepped
  // over, and where the first of them is.
  unsigned other_generation_airports = 0;
  std::uint16_t first_other_id = 0;
  std::uint64_t first_other_offset = 0;
  int write_error = 0;  // 0, or the system code (EFBIG for memory) of the first failed write

  bool damaged() const { return damage_count > 0; }
};

// The bytes of the header, which is enough to tell a facility file.
inline constexpr std::size_t kFacilityHeaderSize = 56;

// True when the bytes start with an FS2004 facility header: at least 56
// bytes, byte 0 or byte 1 is 1, and the u32 at 16 is the facility mark.
bool is_facility_bgl(std::span<const std::uint8_t> bytes);

// Writes the document of `bytes` to `out`, which must be open, and closes
// it.  A file that is not a facility file writes nothing (and leaves the
// output open).  Damaged input is decoded as far as it can be trusted.
DecodeOutcome decode_bgl(std::span<const std::uint8_t> bytes, Output& out, const DecodeRequest& request);

#endif
