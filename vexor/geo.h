// Coordinates, altitudes, distances and angles.
#ifndef VEXOR_GEO_H
#define VEXOR_GEO_H

#include <cstdint>
#include <string>

#include "vexor/io/format.h"
#include "vexor/units.h"

struct Switches;
struct PartialCircle;

inline constexpr unsigned long kLargestRadiusKm = 4000;

double decode_latitude(std::int32_t v);
double decode_longitude(std::int32_t v);

// The formatted texts are returned whole: a value too large for the
// usual 23 characters is never cut.
NumberText format_latlon(const Switches& sw, double degrees);
NumberText format_altitude_mm(const Switches& sw, std::int32_t mm);  // with its quotes
NumberText format_altitude_m(const Switches& sw, float metres);      // with its quotes
NumberText format_range_m(const Switches& sw, float metres);         // with its quotes

double great_circle_distance(double lat1, double lon1, double lat2, double lon2);
double initial_bearing(double lat1, double lon1, double lat2, double lon2);
double parse_angle(const char* text);

bool in_partial_circle(const PartialCircle& circle, double lat, double lon);

// Magnetic variations of 180 degrees or more are written as west
// (negative).
double corrected_magvar(float degrees);

// A double as a 32-bit integer without undefined behaviour: truncated
// toward zero, saturated at the ends of the range, NaN as 0.
std::int32_t double_to_s32(double value);

#endif
