/*
 * Converts between numbers and the text of a numeric field in integer, float and hex modes. The
 * free functions scan like the C library's, skipping leading blanks, stopping at the first
 * unfitting character and giving 0 when nothing can be read, but do not depend on the locale.
 * CNumericValue picks among them by mode and reaches its text through ReadValueText and
 * WriteValueText. SetValue clamps before it writes, while GetValue returns what the text says,
 * even out of range; passing the result back to SetValue brings the text into range.
 */
#include "quillet/numeric_value.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for anything but a hex digit, which the scanners use as their stop sign.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Skips leading blanks and one sign; returns true for a minus.
bool take_sign(std::string_view& text) {
  // The caller's view is advanced past what was read: "  -12" becomes "12" with true returned. A
  // second sign stays in the text, where the integer scanners stop at it and give 0.
  size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  text.remove_prefix(i);
  return negative;
}

// from_chars reports a value beyond the double range without a value; atof
// gives infinity for an overflow and zero for an underflow. The decimal
// magnitude of the matched text tells which one it was.
double out_of_range_value(std::string_view number) {
  // Estimates the power of ten from the digits before the point, or from the zeros after it, plus
  // the exponent. "1e400" gives 1 + 400, above zero, so infinity; "0.001e-400" gives -2 - 400, so
  // zero.
  size_t i = 0;
  long long magnitude = 0;
  bool seen_nonzero = false;
  long long leading_fraction_zeros = 0;
  while (i < number.size() && is_digit(number[i])) {
    if (number[i] != '0' || seen_nonzero) {
      seen_nonzero = true;
      ++magnitude;
    }
    ++i;
  }
  if (i < number.size() && number[i] == '.') {
    ++i;
    while (i < number.size() && is_digit(number[i])) {
      if (!seen_nonzero) {
        if (number[i] == '0') ++leading_fraction_zeros;
        else seen_nonzero = true;
      }
      ++i;
    }
  }
  // No digit other than 0 stood before the point, so the zeros directly after it count downwards.
  if (magnitude == 0) magnitude = -leading_fraction_zeros;
  long long exponent = 0;
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    std::string_view rest = number.substr(i + 1);
    bool negative = take_sign(rest);
    for (char c : rest) {
      if (!is_digit(c)) break;
      // Further digits are dropped once the exponent reaches a billion, which keeps it far from
      // overflowing.
      if (exponent < 1000000000) exponent = exponent * 10 + (c - '0');
    }
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

int32_t scan_decimal_int(std::string_view text) {
  const bool negative = take_sign(text);
  int64_t value = 0;
  for (char c : text) {
    if (!is_digit(c)) break;
    value = value * 10 + (c - '0');
    // The cap lies beyond the int32_t range with either sign, so a long number still ends at the
    // right limit: "99999999999" gives 2147483647.
    if (value > int64_t{1} << 32) value = int64_t{1} << 32;  // saturated, stays small
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int32_t scan_hex_int(std::string_view text) {
  const bool negative = take_sign(text);
  // The prefix is skipped only when a hex digit follows. Otherwise the "0" is read as the number
  // and the scan stops at the "x".
  if (text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
      hex_digit(text[2]) >= 0)
    text.remove_prefix(2);
  uint64_t value = 0;
  for (char c : text) {
    const int digit = hex_digit(c);
    if (digit < 0) break;
    value = value * 16 + static_cast<unsigned>(digit);
    // More than eight significant digits saturate to FFFFFFFF, which comes back as -1.
    if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu;
  }
  uint32_t bits = static_cast<uint32_t>(value);
  // Negation wraps in 32 bits, so "-1" and "FFFFFFFF" both give -1.
  if (negative) bits = 0u - bits;
  return static_cast<int32_t>(bits);  // modulo 2^32
}

double scan_float(std::string_view text) {
  const bool negative = take_sign(text);
  // from_chars accepts a minus of its own, so without this test "--5" would be read as a number.
  if (text.empty() || text[0] == '+' || text[0] == '-') return 0.0;
  double value = 0.0;
  std::from_chars_result result{};
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    // from_chars takes hex digits without a prefix, so it starts behind the "0x".
    result = std::from_chars(text.data() + 2, text.data() + text.size(), value,
                             std::chars_format::hex);
    if (result.ec == std::errc::invalid_argument) value = 0.0;  // just the "0"
    else if (result.ec == std::errc::result_out_of_range) value = 0.0;
  } else {
    result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::invalid_argument) value = 0.0;
    else if (result.ec == std::errc::result_out_of_range)
      value = out_of_range_value(text.substr(0, static_cast<size_t>(result.ptr - text.data())));
  }
  return negative ? -value : value;
}

std::string format_fixed(double value, int decimals) {
  char buffer[400];  // the largest double has 309 integer digits
  // A sign, 309 digits, the point and 60 decimals make 371 characters, which fit the buffer.
  if (decimals > 60) decimals = 60;
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return std::string();
  return std::string(buffer, result.ptr);
}

std::string format_exponent(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
  if (result.ec != std::errc()) return std::string();
  return std::string(buffer, result.ptr);
}

// Cuts towards zero, 2.9 to 2 and -2.9 to -2. The limits are tested before the cast, because
// casting a double outside the range is undefined behaviour.
int32_t truncate_to_int32(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

// A mode other than float keeps whole steps of at least 1; the page step is
// left as it is.
void CNumericValue::SetMode(NumericMode mode) {
  if (mode == m_mode) return;
  m_mode = mode;
  if (mode != NumericFloat) {
    const double whole = std::trunc(m_step);
    // A step of 2.5 becomes 2, and 0.1 becomes 1 since a step of 0 would move nothing. Going back
    // to float does not restore the old step.
    m_step = whole < 1.0 || std::isnan(whole) ? 1.0 : whole;
  }
}

double CNumericValue::Clamp(double value) const {
  // Equal limits mean no limits, so even NaN passes through unchanged then.
  if (m_minimum == m_maximum) return value;
  if (std::isnan(value)) return m_minimum;
  if (value < m_minimum) return m_minimum;
  if (value > m_maximum) return m_maximum;
  return value;
}

std::string CNumericValue::FormatValue(double value) const {
  value = Clamp(value);
  switch (m_mode) {
    case NumericInteger:
      // Integer mode rounds where hex mode truncates: 2.7 is written as "3" here and as "2" in
      // hex.
      return format_fixed(value, 0);
    case NumericFloat:
      return format_fixed(value, m_decimals);
    case NumericHex: {
      char buffer[16];
      // Negative values appear in two's complement, -1 as "FFFFFFFF", which scan_hex_int reads
      // back as -1. Eight digits at most fit the buffer, so the result needs no check.
      const uint32_t bits = static_cast<uint32_t>(truncate_to_int32(value));
      auto result = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
      std::string text(buffer, result.ptr);
      for (char& c : text)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
      return text;
    }
  }
  return "0";
}

double CNumericValue::ParseText(std::string_view text) const {
  // An empty field counts as 0, even when 0 lies outside the limits; nothing is clamped here.
  if (text.empty()) text = "0";
  switch (m_mode) {
    case NumericInteger:
      return scan_decimal_int(text);
    case NumericFloat:
      return scan_float(text);
    case NumericHex:
      return scan_hex_int(text);
  }
  return 0.0;
}

void CNumericValue::SetValue(double value) { WriteValueText(FormatValue(value)); }

// A text that cannot be read at all (the platform ran out of memory) gives
// the minimum, as a whole number outside float mode.
double CNumericValue::GetValue() const {
  std::string text;
  try {
    text = ReadValueText();
  } catch (const std::exception&) {
    return m_mode == NumericFloat ? m_minimum : std::trunc(m_minimum);
  }
  return ParseText(text);
}

bool CNumericValue::AcceptsChar(uint32_t ch) const {
  // Relies on NumericInteger being the first mode and NumericHex the last.
  if (m_mode < NumericInteger || m_mode > NumericHex) return false;
  // Control characters such as Backspace and Tab must pass, or the field could not be edited.
  // Below, a character is judged alone, not by its place, so "1-2" can be typed and is read as 1.
  if (ch < 32) return true;
  if (ch == '+' || ch == '-' || (ch >= '0' && ch <= '9')) return true;
  if (m_mode == NumericFloat) return ch == '.' || ch == 'E' || ch == 'e';
  if (m_mode == NumericHex) return (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
  return false;
}
