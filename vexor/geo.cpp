/*
 * Converts raw integer coordinates to degrees, formats angles and lengths according to the unit
 * switches, computes distance and bearing on a sphere, and reads angles from text. Angles are
 * passed in degrees and become radians only for the trigonometry. The formatters share fixed_text,
 * and the circle test rests on great_circle_distance.
 */
#include "vexor/geo.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "vexor/io/format.h"
#include "vexor/run.h"

// Runs from north to south: 0 gives 90, 2^28 gives 0 and 2^29 gives -90.
double decode_latitude(std::int32_t v) {
  return 90.0 - static_cast<double>(v) * 180.0 * (1.0 / 536870912.0);
}

double decode_longitude(std::int32_t v) {
  return static_cast<double>(v) * 360.0 * 1.241763432820638e-9 - 180.0;
}

namespace {

// "%.Pf" of value between the given prefix and suffix, as one text.
template <int P>
NumberText fixed_text(const char* prefix, double value, const char* suffix) {
  NumberText text;
  char* p = text.begin();
  while (*prefix) *p++ = *prefix++;
  p = write_fixed_at_precision<P>(p, value);
  while (*suffix) *p++ = *suffix++;
  // Also writes the NUL; format_latlon later appends its minutes at this end.
  text.end_at(p);
  return text;
}

}  // namespace

NumberText format_latlon(const Switches& sw, double value) {
  if (!sw.degrees_minutes) return fixed_text<6>("", value, "");
  // "%.0f %0.5lf" of the whole degrees and the minutes.
  const char* sign = "";
  double d = std::trunc(value) + 0.0;  // never a negative zero
  // Written as a negation so that NaN comes here too. The sign is kept as text because the whole
  // degrees of -0.5 are 0 and would lose it: the result is "-0 30.00000".
  if (!(value >= 0.0)) {
    sign = "-";
    value = -value;
    d = std::trunc(value);
  }
  NumberText text = fixed_text<0>(sign, d, " ");
  text.end_at(write_fixed_at_precision<5>(text.end(), (value - d) * 60.0));
  return text;
}

NumberText format_altitude_mm(const Switches& sw, std::int32_t mm) {
  double x = static_cast<double>(mm) * 0.001;
  if (sw.feet) return fixed_text<3>("\"", x * kFeetPerMetre, "F\"");
  return fixed_text<2>("\"", x, "\"");
}

NumberText format_altitude_m(const Switches& sw, float metres) {
  double m = metres;
  if (sw.feet) return fixed_text<3>("\"", m * kFeetPerMetre, "F\"");
  return fixed_text<2>("\"", m, "\"");
}

NumberText format_range_m(const Switches& sw, float metres) {
  double m = metres;
  if (sw.nautical_miles) return fixed_text<2>("\"", m * 0.001 * kNauticalMilesPerKm, "N\"");
  return fixed_text<2>("\"", m, "\"");
}

double great_circle_distance(double lat1, double lon1, double lat2, double lon2) {
  double c = std::cos((lon2 - lon1) * kRadiansPerDegree);
  double a = lat1 * kRadiansPerDegree;
  double b = lat2 * kRadiansPerDegree;
  // Equal to sin a sin b + cos a cos b c, the spherical law of cosines.
  double s = (std::cos(b - a) * (c + 1.0) - std::cos(b + a) * (1.0 - c)) * 0.5;
  // Rounding can carry s just past 1 or -1, where acos would return NaN.
  if (s > 1.0) s = 1.0;
  if (s < -1.0) s = -1.0;
  return std::acos(s) * kEarthRadius;
}

double initial_bearing(double lat1, double lon1, double lat2, double lon2) {
  double a = lat1 * kRadiansPerDegree;
  double b = lat2 * kRadiansPerDegree;
  double delta = (lon2 - lon1) * kRadiansPerDegree;
  double theta = std::atan2(std::sin(delta), std::cos(a) * std::tan(b) - std::sin(a) * std::cos(delta)) *
                 kDegreesPerRadian;
  // atan2 gives -180 to 180, so a bearing of -90 becomes 270.
  if (theta < 0.0) theta += 360.0;
  return theta;
}

// A field's decimal value: leading blanks, sign, digits, fraction and
// exponent; the rest of the field ignored; 0 when there is no number.
static double field_value(const char* begin, const char* end) {
  std::string field(begin, end);
  return std::strtod(field.c_str(), nullptr);
}

double parse_angle(const char* text) {
  double sign = 1.0;
  // Taken off first so that the sign covers minutes and seconds too: "S12:30:36" is -(12 + 0.5 +
  // 0.01) = -12.51.
  if (*text == 'N' || *text == 'E' || *text == '+') {
    ++text;
  } else if (*text == 'S' || *text == 'W' || *text == '-') {
    sign = -1.0;
    ++text;
  }
  static const double kScale[3] = {1.0, 0.016666666666666666, 0.0002777777777777778};
  double degrees = 0.0;
  int fields = 0;
  const char* p = text;
  while (*p && fields < 3) {
    // A colon does not count as a field, so in "12::30" the 30 is still minutes.
    if (*p == ':') {
      ++p;
      continue;
    }
    const char* start = p;
    while (*p && *p != ':') ++p;
    degrees += field_value(start, p) * kScale[fields];
    ++fields;
  }
  if (fields == 0) return field_value(text, text + std::char_traits<char>::length(text));
  return sign * degrees;
}

bool in_partial_circle(const PartialCircle& circle, double lat, double lon) {
  if (!circle.active) return true;
  double d = great_circle_distance(circle.center_lat, circle.center_lon, lat, lon);
  // A point exactly on the radius is inside, and so is a NaN distance.
  return !(d > circle.radius_m);
}

double corrected_magvar(float degrees) {
  double value = degrees;
  // 350 becomes -10, and exactly 180 becomes -180.
  if (value >= 180.0) value -= 360.0;
  return value;
}

std::int32_t double_to_s32(double value) {
  if (std::isnan(value)) return 0;
  // Tested before the cast, which is undefined for values out of range.
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(value);
}
