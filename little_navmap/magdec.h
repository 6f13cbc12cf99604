// The declination grid the planner requires: 360 x 181 values, one per
// whole degree, longitudes 0 to 180 east then 179 west to 1 west, each with
// its latitudes from 90 south to 90 north; degrees, east positive.
//
// From the library's magdec.bgl when it holds a grid of that shape, else
// from a centred-dipole model of the earth's field.
#ifndef LITTLE_NAVMAP_MAGDEC_H
#define LITTLE_NAVMAP_MAGDEC_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace little_navmap {

inline constexpr int kGridLons = 360;
inline constexpr int kGridLats = 181;

struct DeclinationGrid {
  std::vector<float> values;  // kGridLons * kGridLats
  int year = 0, month = 0, day = 0;  // the reference date
  std::string source;  // the file it came from, or "model"
};

// The grid of a magdec.bgl: nothing, with `error` set, when the file
// cannot be read or is not a grid of 360 by 181 values.
//
//   0x80 u16 longitudes (360)   0x82 u16 latitudes (181)
//   0x84 u8 day   0x85 u8 month, as hex digits   0x86 u16 year, as hex digits (0x1993)
//   0x88 s16 values, little-endian, in the grid's order: degrees = v * 360 / 65536
bool read_magdec_bgl(const std::filesystem::path& file, DeclinationGrid& grid, std::string& error);

// The model: the declination of a centred dipole whose north pole stands
// at 79.54 N 71.57 W (the dipole terms of the reference field of 2000),
// that is the initial bearing from each node to that pole.  A rough
// stand-in (errors of several degrees, more near the poles) for a library
// without its grid; the reference date is 2000-01-01.
DeclinationGrid model_grid();

// The grid's index of a whole-degree node, longitude -180..180 (-180 is
// 180), latitude -90..90.
int grid_index(int lon, int lat);

// The grid's value at a position, bilinear between the four nodes around it.
double declination_at(const DeclinationGrid& grid, double lon, double lat);

}  // namespace little_navmap

#endif
