// The pieces of uidgen that do not touch the system: the generator that
// draws R, the 56-character hash input built from R, the local time and
// the volume serial number, its digest, and the printed line.
#ifndef UIDGEN_IDENTIFIER_H
#define UIDGEN_IDENTIFIER_H

#include <array>
#include <cstdint>
#include <string>

#include "uidgen/md5.h"
#include "vexor/platform/platform.h"

// R is a uniform real in [0, 1) scaled by this and truncated: 0..7FFFFFFE.
inline constexpr std::uint32_t RandomScale = 0x7FFFFFFF;

// A splitmix64 generator of uniform reals in [0, 1).
struct UniformGenerator {
  std::uint64_t state;
};

// Seeds from the millisecond tick count and a value that differs between
// processes, so that two runs started in the same millisecond still draw
// different numbers.  Both values are kept whole in the 64-bit seed.
UniformGenerator generator_seed(std::uint32_t tick_count, std::uint32_t entropy);

// The next real in [0, 1), with 53 random bits.
double generator_next_uniform(UniformGenerator& generator);

// floor(u * 7FFFFFFF) for u in [0, 1), kept within 0..7FFFFFFE.
std::uint32_t random_number_from_uniform(double u);

// A 32-bit value as 8 upper-case hexadecimal digits, most significant first.
std::string format_hex32(std::uint32_t value);

// The 16 bytes of the system time structure as it lies in memory: eight
// little-endian 16-bit fields, year first and milliseconds last.
std::array<std::uint8_t, 16> local_time_bytes(const LocalTime& time);

// The four pieces of the hash input, in the order they are hashed:
//   piece  length  content
//   1      8       R as 8 hexadecimal digits
//   2      32      the 16 time bytes from the last to the first, 2 digits each
//   3      8       the volume serial number as 8 hexadecimal digits
//   4      8       "00000000"
using HashInputPieces = std::array<std::string, 4>;
HashInputPieces hash_input_pieces(std::uint32_t random_number,
                                  const LocalTime& time, std::uint32_t serial);

// The 56-character hash input: the four pieces joined.
std::string build_hash_input(std::uint32_t random_number, const LocalTime& time,
                             std::uint32_t serial);

// The MD5 digest of the pieces, fed one after the other.
Md5Digest hash_identifier(const HashInputPieces& pieces);

// The printed line: the 16 digest bytes as upper-case hexadecimal digits
// in four groups of eight, each group followed by a blank, then CR LF
// (38 characters in all).
std::string format_identifier_line(const Md5Digest& digest);

#endif
