// A runway as its readers name and draw it: the ident of each end from the
// number and designator words of the decoder's documents, and the corners
// from the centre, heading, length and width. The map of a decoded file,
// the library's map, its database and its GeoJSON all take them from here.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "fsdata/values.h"

namespace fsdata {

// The short ident of a runway end from the number and designator words as
// the decoder writes them: ("16", "LEFT") gives "16L", ("04", "WATER")
// "04W", ("NORTH", "NONE") "NORTH". The designator byte 5, which the
// decoder writes with the side word BOTH, is the simulator's runway A
// ("04A"), and byte 6, written as the number 6, its runway B ("04B").
// NONE, an empty designator and any other word add no letter.
std::string runway_ident(std::string_view number, std::string_view designator);

// The ident of the far end of that runway: the number turned by 180
// degrees, written with as many digits as it has ("09" gives "27", "9"
// "27", "27" "09"), a compass word turned ("NORTH" gives "SOUTH"), LEFT and
// RIGHT swapped, any other letter kept ("04A" gives "22A"). "" when the
// number is neither 1 to 36 nor a compass word.
std::string far_end_ident(std::string_view number, std::string_view designator);

// Metres from a runway's centre: east and north.
struct GroundOffset {
  double east = 0.0;
  double north = 0.0;
};

// The four corners of a runway-like rectangle `length` along the heading
// (degrees clockwise from true north) and `width` across it, in the order
// start left, end left, end right, start right (the start lies behind the
// centre, where the primary number is painted).
std::array<GroundOffset, 4> rectangle_offsets(double heading_deg, double length, double width);

// The same corners as points of the earth around `centre`, with the
// decoder's earth radius; east-west metres are scaled by the cosine of the
// centre's latitude, which keeps a runway true.
std::array<GeoPoint, 4> rectangle_corners(GeoPoint centre, double heading_deg, double length, double width);

}  // namespace fsdata
