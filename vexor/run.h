// The state of one run of the decoder, passed by reference to every
// decoder: the mapped input, the output, the switches, the
// partial-decoding circle, the output directory and the collections.
#ifndef VEXOR_RUN_H
#define VEXOR_RUN_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "vexor/io/byte_ranges.h"
#include "vexor/collections.h"
#include "vexor/files.h"
#include "vexor/io/input.h"
#include "vexor/io/output.h"

struct Switches {
  std::int32_t quiet = 0;            // -t: no comments in the output
  std::int32_t degrees_minutes = 0;  // -d: degrees and decimal minutes
  std::int32_t feet = 0;             // -f: altitudes and lengths in feet
  std::int32_t nautical_miles = 0;   // -m: ranges in nautical miles
  const char* center_lat_text = nullptr;  // -n
  const char* center_lon_text = nullptr;  // -e
  unsigned long radius_km = 0;            // -r
};

struct PartialCircle {
  std::int32_t active = 0;
  double radius_m = 0.0;
  double center_lat = 0.0;
  double center_lon = 0.0;
};

// Taxiway signs by position, built on the first airport's call.
struct TaxiwaySignIndex;

// What the walks have taken of the file: a file may point many entries at
// the same bytes, and each byte is decoded once by each kind of walk.
struct TakenRanges {
  ByteRanges subsection_tables;                 // of every section
  std::map<std::uint32_t, ByteRanges> records;  // by section type
  ByteRanges models;                            // the bytes written to model files
};

struct Run {
  MappedFile input_file;
  Input in;
  Output out;
  Switches switches;
  PartialCircle partial_circle;
  std::string output_dir;  // OutputDir: with its trailing separator, or empty
  // False for a caller that decodes in-process: the ModelData elements are
  // written, their model files are not (and nothing is said of them).
  bool write_model_files = true;
  Collections collections;
  // Airport records of another simulator generation the walk stepped over.
  unsigned other_generation_airports = 0;
  std::shared_ptr<TaxiwaySignIndex> sign_index;
  TakenRanges taken;
};

#endif
