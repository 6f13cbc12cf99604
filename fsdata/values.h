// The values of the decoder's documents read back into numbers:
// coordinates, lengths and plain numbers, in every unit form its switches
// give.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fsdata {

struct GeoPoint {
  double lat = 0.0;  // degrees, north positive
  double lon = 0.0;  // degrees, east positive
};

// A coordinate as the decoder writes it: decimal degrees ("-122.302077") or,
// with -d, degrees and decimal minutes ("-122 18.12462", the sign also on a
// 0-degree value: "-0 30.00000"). Nothing else: no stray characters, minutes
// below 60, and the result within `limit` degrees.
std::optional<double> parse_coordinate(std::string_view text, double limit);

// A length, altitude or range as the decoder writes it, in metres: plain
// metres ("9842.40"), feet with -f ("3.281F") or nautical miles with -m
// ("10.00N"), converted back with the decoder's own factors.
std::optional<double> parse_length(std::string_view text);

// A plain decimal number (headings, radii, indexes), finite, nothing after it.
std::optional<double> parse_number(std::string_view text);

}  // namespace fsdata
