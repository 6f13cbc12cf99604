/*
 * Turns text into doubles, giving nullopt rather than a partial result. Every parser relies on
 * whole_number to decide what counts as a number; parse_coordinate and parse_length take off the
 * sign, minutes or unit suffix around it and scale what it returns.
 */
#include "fsdata/values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "vexor/units.h"

namespace fsdata {

namespace {

// The whole text as one finite decimal number (no sign of its own).
std::optional<double> whole_number(std::string_view text) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  // from_chars stops at the first character it cannot use, so the ptr test refuses "12x", and
  // "1e5" under the fixed format; "inf" and "nan" do parse, hence isfinite.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<double> parse_number(std::string_view text) { return whole_number(text); }

std::optional<double> parse_coordinate(std::string_view text, double limit) {
  std::optional<double> value;
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) {
    value = whole_number(text);
  } else {
    // Kept apart from the degrees because adding minutes to -0 would lose the sign: "-0 30.0"
    // gives (0 + 0.5) * -1 = -0.5.
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view degrees = text.substr(negative ? 1 : 0, blank - (negative ? 1 : 0));
    const std::optional<double> minutes = whole_number(text.substr(blank + 1));
    if (!all_digits(degrees) || degrees.size() > 3 || !minutes || *minutes < 0.0 || *minutes >= 60.0)
      return std::nullopt;
    double whole = 0.0;
    std::from_chars(degrees.data(), degrees.data() + degrees.size(), whole);
    value = (whole + *minutes / 60.0) * (negative ? -1.0 : 1.0);
  }
  if (!value || std::fabs(*value) > limit) return std::nullopt;
  return value;
}

std::optional<double> parse_length(std::string_view text) {
  double factor = 1.0;
  if (!text.empty() && text.back() == 'F') factor = 1.0 / kFeetPerMetre;
  if (!text.empty() && text.back() == 'N') factor = 1000.0 / kNauticalMilesPerKm;
  // A factor other than 1 means a suffix was seen; a lone "F" leaves empty text, which
  // whole_number refuses.
  if (factor != 1.0) text.remove_suffix(1);
  const std::optional<double> value = whole_number(text);
  if (!value) return std::nullopt;
  return *value * factor;
}

}  // namespace fsdata
