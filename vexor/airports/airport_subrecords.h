// The airport family's own interfaces: the sub-record handlers that the
// airport walk dispatches to, the word tables several of them share, and
// the ILS lookup the runways use.
#ifndef VEXOR_AIRPORT_SUBRECORDS_H
#define VEXOR_AIRPORT_SUBRECORDS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vexor/text.h"

struct Run;
class Input;

// Every nested record of an airport starts with a u16 id and a u32 size.
inline constexpr std::uint64_t kNestedHeaderSize = 6;

// A sub-record handler writes the sub-record at `offset` and returns the
// step to the next one.  `end` is the end of the airport record (never
// past the end of the file); a handler whose own size does not fit before
// it reports the damage, writes nothing and returns 0, which ends the
// airport's sub-record walk.  Damage inside a sub-record that fits ends
// only the walk inside it: its elements are closed and its size returned.
using SubRecordHandler = std::uint64_t (*)(Run& run, const char* element, std::uint64_t offset,
                                           std::uint64_t end, std::uint32_t ident);

std::uint64_t decode_runway(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                            std::uint32_t ident);
std::uint64_t decode_start(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                           std::uint32_t ident);
std::uint64_t decode_com(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                         std::uint32_t ident);
std::uint64_t decode_helipad(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                             std::uint32_t ident);
std::uint64_t decode_taxiway_points(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                                    std::uint32_t ident);
std::uint64_t decode_taxiway_parkings(Run& run, const char* element, std::uint64_t offset,
                                      std::uint64_t end, std::uint32_t ident);
std::uint64_t decode_taxiway_paths(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                                   std::uint32_t ident);
std::uint64_t decode_taxi_names(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                                std::uint32_t ident);
std::uint64_t decode_approach(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                              std::uint32_t ident);
std::uint64_t decode_apron(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                           std::uint32_t ident);
std::uint64_t decode_apron_edge_lights(Run& run, const char* element, std::uint64_t offset,
                                       std::uint64_t end, std::uint32_t ident);
std::uint64_t decode_delete_airport(Run& run, const char* element, std::uint64_t offset, std::uint64_t end,
                                    std::uint32_t ident);

// Writes the Services element of a non-zero services word.
void write_services(Run& run, std::uint32_t word);

// Start types (0 NONE ... 3 HELIPAD) and frequency types (0 " " ... 13
// ASOS), shared by the starts, the frequencies and the deletions.
std::string start_type_word(std::uint32_t value);
std::string frequency_type_word(std::uint32_t value);

// --- ILS records on runways ---

// One ILS record of IlsList, with what the matching needs.
struct IlsCandidate {
  double lat;
  double lon;
  double heading;
  std::uint32_t list_position;  // its place in IlsList
  std::uint32_t record_offset;
  std::uint32_t name_length;    // the name's bytes inside the record, at most 47
};

// The difference of two headings reduced to -180..180 (its absolute
// value is the angle between them).
double heading_difference(double a, double b);

// True when the ILS at (lat, lon) with `ils_heading` serves one end of the
// runway whose centre is (runway_lat, runway_lon): inside the runway's
// half-degree box, nearer than 0.899 x its length, and lined up within
// half a degree with the runway heading or its reciprocal.
bool ils_serves_runway(double lat, double lon, double ils_heading, double runway_lat, double runway_lon,
                       double length, double runway_heading);

// The ILS records by where they lie and where they point.  An ILS can
// serve a runway only when it lies within the runway's half-degree box and
// its heading within one degree of the runway's heading or of its
// reciprocal.  So the records are kept by one-degree cell of latitude and
// longitude, and within a cell by whole degree of heading: a runway looks
// at the few cells its box touches and, in each, at the ten headings near
// its own two.  A cell that holds every record still holds them by
// heading.
class IlsIndex {
 public:
  explicit IlsIndex(std::vector<IlsCandidate> candidates);
  // The ILS records serving the runway, in IlsList order: the same
  // matches, in the same order, as a walk of the whole list would give.
  std::vector<const IlsCandidate*> matches(double runway_lat, double runway_lon, double length,
                                           double runway_heading) const;

 private:
  struct Entry {
    std::uint64_t cell;
    std::uint32_t heading_group;
    std::uint32_t candidate;  // its place in candidates_
  };
  struct CellRange {
    std::uint64_t cell;
    std::uint32_t begin, end;  // its entries
  };
  struct HeadingRange {
    std::uint32_t first, last;
  };

  std::vector<IlsCandidate> candidates_;
  std::vector<Entry> entries_;    // by cell, then heading group, then place in candidates_
  std::vector<CellRange> cells_;  // by cell
  // Records placed beyond any cell (a position no valid record has):
  // every runway looks at all of them.
  std::vector<std::uint32_t> far_;
};

// Writes every ILS of IlsList that serves the runway, as Ils elements.
void attach_ils(Run& run, double lat, double lon, double length, double heading);

// Builds the ILS index from IlsList, leaving out (and reporting) records
// too short for the sub-records their flags announce.
IlsIndex build_ils_index(Run& run);

// --- Lookups built once per run ---

struct AirportLookups {
  IlsIndex ils;
  // (ident word, position in the airport index), sorted: the first entry
  // of an ident is its first in index order.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> index_by_ident;
  // How many runways each ILS (by its place in IlsList) was written under.
  std::vector<std::uint8_t> ils_writes;
};

// The run's lookups, built on the first call.
AirportLookups& airport_lookups(Run& run);

#endif
