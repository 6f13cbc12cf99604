// The state of one run of the decoder, passed by reference to every
// decoder: the input, the output, the switches, the partial-decoding
// circle, where models and console lines go, and the collections.
#ifndef VEXOR_RUN_H
#define VEXOR_RUN_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "vexor/io/byte_ranges.h"
#include "vexor/collections.h"
#include "vexor/decode_bgl.h"
#include "vexor/files.h"
#include "vexor/io/input.h"
#include "vexor/io/output.h"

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
  // A run with an output of its own, or one that writes to the caller's.
  Run() : own_output_(std::make_unique<Output>()), out(*own_output_) {}
  explicit Run(Output& output) : out(output) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

 private:
  // The output of a run made without one; before `out`, which refers to it.
  std::unique_ptr<Output> own_output_;

 public:
  Input in;
  Output& out;
  Switches switches;
  PartialCircle partial_circle;
  const ObjectCatalogue* catalogue = nullptr;  // none: no object names
  ModelSink* models = nullptr;                 // none: no model files
  DecodeLines* lines = nullptr;                // none: the notes are dropped
  Collections collections;
  // Airport records of another simulator generation the walk stepped over.
  unsigned other_generation_airports = 0;
  std::shared_ptr<TaxiwaySignIndex> sign_index;
  TakenRanges taken;
};

// Sets PartialCircle from the -n, -e and -r switches.
void set_partial_circle(Run& run);

// Writes the document for an input already accepted: head, section walk,
// tail.  The output must be open and the collections allocated; they are
// freed here.
void decode_document(Run& run);

#endif
