// Geopolitical lines (section 35) and airspace boundaries (section 32):
// records reached through the section's index, each written once.
#ifndef VEXOR_BOUNDARIES_BOUNDARIES_H
#define VEXOR_BOUNDARIES_BOUNDARIES_H

#include <cstdint>
#include <string>

struct Run;

// One `Geopol` element from the record at `record`, `length` bytes long
// as its index entry says.
void decode_geopol_record(Run& run, std::uint64_t record, std::uint32_t length);

// One `Boundary` element from the record at `record`; its own size field
// decides its end, the index length is not used.
void decode_boundary_record(Run& run, std::uint64_t record, std::uint32_t index_length);

// The shape entries of the shapes sub-record at `sub_record` (`size`
// bytes), `record` being the boundary record whose header holds the
// altitudes of a start point.
void write_boundary_shapes(Run& run, std::uint64_t sub_record, std::uint64_t size, std::uint64_t record);

// The altitude attributes of a start point, from the record's header.
void write_boundary_altitudes(Run& run, std::uint64_t record);

// Within one section a record listed again is written once, at its first
// listing.  A record listed by several sections of its type is written in
// each, for this many sections at most; a record sharing bytes with
// another one is damage.  So one record cannot fill the document.
inline constexpr unsigned kMostSectionsPerRecord = 8;

// The words of the airspace and altitude type tables; a value the table
// has no word for as its decimal number.
std::string airspace_type_word(std::uint32_t value);
std::string altitude_type_word(std::uint32_t value);

#endif
