#include "vexor/io/format.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// 10^0 to 10^19, every power of ten a 64-bit unsigned integer holds.
constexpr std::uint64_t kPowersOf10[] = {
    1u, 10u, 100u, 1000u, 10000u,
    100000u, 1000000u, 10000000u, 100000000u, 1000000000u,
    10000000000u, 100000000000u, 1000000000000u, 10000000000000u, 100000000000000u,
    1000000000000000u, 10000000000000000u, 100000000000000000u, 1000000000000000000u, 10000000000000000000u};

constexpr double kDoublePowersOf10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The number of decimal digits of v; none for 0.  The bit width gives
// the count or one less (1233 / 4096 is just above log10 2).
int decimal_digit_count(std::uint64_t v) {
  int guess = std::bit_width(v) * 1233 >> 12;
  return guess + (v >= kPowersOf10[guess] ? 1 : 0);
}

// Writes the last `count` decimal digits of v, zeros where v has fewer,
// so that they end at `end`; two at a time from the right.  Returns
// what is left of v.  Unsigned is 32 bits wide where v fits: dividing
// by 100 is then a single multiplication and shift.
template <typename Unsigned>
Unsigned put_digits_before(char* end, Unsigned v, int count) {
  for (; count >= 2; count -= 2) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (count == 1) {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return v;
}

// put_digits_before for a count known when compiling: no loop.
template <int Count, typename Unsigned>
Unsigned put_digits_before(char* end, Unsigned v) {
  if constexpr (Count >= 2) {
    std::memcpy(end - 2, kDigitPairs + 2 * (v % 100), 2);
    return put_digits_before<Count - 2>(end - 2, static_cast<Unsigned>(v / 100));
  } else if constexpr (Count == 1) {
    end[-1] = static_cast<char>('0' + v % 10);
    return static_cast<Unsigned>(v / 10);
  } else {
    return v;
  }
}

// Writes scaled / 10^P with P decimals after the point; the whole part
// is at least "0".  Every digit is written in its place.
template <int P, typename Unsigned>
char* put_fixed_digits(char* out, Unsigned scaled) {
  int digits = decimal_digit_count(scaled);
  if (digits <= P) digits = P + 1;
  char* const end = out + digits + (P > 0 ? 1 : 0);
  scaled = put_digits_before<P>(end, scaled);
  if constexpr (P > 0) end[-P - 1] = '.';
  put_digits_before(out + (digits - P), scaled, digits - P);
  return end;
}

// The eight hex digits of v, zeros in front, made in one 64-bit word:
// each nibble is moved to a byte of its own, the bytes of nibbles above 9
// are marked, and '0' (and the gap from '9' to 'A' or 'a') is added to
// every byte at once.
void put_eight_hex_digits(char* out, std::uint32_t v, bool upper) {
  std::uint64_t x = v;
  x = ((x & 0xFFFF0000u) << 16) | (x & 0x0000FFFFu);
  x = ((x & 0x0000FF000000FF00u) << 8) | (x & 0x000000FF000000FFu);
  x = ((x & 0x00F000F000F000F0u) << 4) | (x & 0x000F000F000F000Fu);
  const std::uint64_t above_nine = ((x + 0x0606060606060606u) >> 4) & 0x0101010101010101u;
  x += 0x3030303030303030u + above_nine * (upper ? 'A' - '9' - 1 : 'a' - '9' - 1);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(x >> (56 - 8 * i));
}

// mantissa x scale / 2^shift rounded half to even, for mantissa < 2^53,
// scale < 2^30 and 0 < shift < 120, when the result fits 63 bits.  The
// product is kept as two 64-bit halves: not every compiler has a 128-bit
// integer.
inline std::uint64_t shifted_and_rounded(std::uint64_t mantissa, std::uint64_t scale, int shift) {
  const std::uint64_t low_product = (mantissa & 0xFFFFFFFFu) * scale;  // below 2^62
  const std::uint64_t high_product = (mantissa >> 32) * scale;         // below 2^51
  const std::uint64_t lo = low_product + (high_product << 32);
  const std::uint64_t hi = (high_product >> 32) + (lo < low_product ? 1 : 0);
  // kept: the product shifted by one bit less, so that its last bit is
  // the one worth a half; below: whether any bit under that one is set.
  const int s = shift - 1;
  std::uint64_t kept, below;
  if (s == 0) {
    kept = lo;
    below = 0;
  } else if (s < 64) {
    kept = (lo >> s) | (hi << (64 - s));
    below = lo & ((std::uint64_t{1} << s) - 1);
  } else {
    kept = hi >> (s - 64);
    below = lo | (hi & ((std::uint64_t{1} << (s - 64)) - 1));
  }
  std::uint64_t rounded = kept >> 1;
  if ((kept & 1) && (below != 0 || (rounded & 1))) ++rounded;
  return rounded;
}

// magnitude x 10^P rounded half to even, exactly, for a finite
// magnitude whose result is below 9e18.  The double is m x 2^e exactly,
// so m x 10^P is shifted right by -e with the remainder rounded half to
// even: the exact decimal rounding that printf does.
template <int P>
std::uint64_t exact_scaled_and_rounded(double magnitude) {
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  int exponent_field = static_cast<int>(bits >> 52);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent_field != 0) mantissa |= std::uint64_t{1} << 52;
  int shift = 1075 - (exponent_field != 0 ? exponent_field : 1);  // magnitude = mantissa / 2^shift
  if (shift <= 0) return (mantissa << -shift) * kPowersOf10[P];   // below 9e18: checked by the caller
  if (shift >= 120) return 0;                                     // below 2^53 x 10^9 / 2^120: far under a half
  return shifted_and_rounded(mantissa, kPowersOf10[P], shift);
}

// The common case without to_chars' general machinery: a finite value
// whose rounded result, value x 10^P, fits 63 bits, with P (at most nine)
// decimals, rounded as printf rounds.  False when out of range.  P is a
// constant, so the digit loops below are unrolled for each precision.
template <int P>
bool write_fixed_exact(char*& out, double value) {
  static_assert(P >= 0 && P <= kMaxShortPrecision);
  const double magnitude = std::fabs(value);
  const double scaled = magnitude * kDoublePowersOf10[P];
  if (!(scaled < 9.0e18)) return false;  // NaN too
  // Most values are settled by this double product.  Every half between
  // two integers below 2^52 is a double, and rounding keeps order, so the
  // double product lies on the same side of each half as the exact one,
  // or on it; and its fraction is exact.  Only a fraction of exactly a
  // half leaves the exact product to be worked out.
  std::uint64_t rounded;
  if (scaled < 0x1p52) {
    rounded = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(rounded);
    if (fraction > 0.5) {
      ++rounded;
    } else if (fraction == 0.5) {
      rounded = exact_scaled_and_rounded<P>(magnitude);
    }
  } else {
    rounded = exact_scaled_and_rounded<P>(magnitude);
  }
  if (std::signbit(value)) *out++ = '-';
  out = rounded <= UINT32_MAX ? put_fixed_digits<P>(out, static_cast<std::uint32_t>(rounded))
                              : put_fixed_digits<P>(out, rounded);
  return true;
}

// Every other value: NaN, the infinities, more than nine decimals, and
// results of 63 bits or more.
char* write_fixed_general(char* out, double value, int precision) {
  if (std::isnan(value)) {
    if (std::signbit(value) && platform_printf_signs_nan()) *out++ = '-';
    std::memcpy(out, "nan", 3);
    return out + 3;
  }
  if (std::isinf(value)) {
    if (value < 0) *out++ = '-';
    std::memcpy(out, "inf", 3);
    return out + 3;
  }
  // to_chars gives the exact decimal expansion rounded half to even, as
  // printf does; the buffer is wide enough for any finite double.
  return std::to_chars(out, out + kNumberTextMax, value, std::chars_format::fixed, precision).ptr;
}

// The writers for each precision from 0 to 9, by precision.
template <std::size_t... P>
constexpr std::array<char* (*)(char*, double), sizeof...(P)> fixed_writers(std::index_sequence<P...>) {
  return {&write_fixed_at_precision<static_cast<int>(P)>...};
}

}  // namespace

template <int P>
char* write_fixed_at_precision(char* out, double value) {
  if (write_fixed_exact<P>(out, value)) return out;
  return write_fixed_general(out, value, P);
}
template char* write_fixed_at_precision<0>(char*, double);
template char* write_fixed_at_precision<1>(char*, double);
template char* write_fixed_at_precision<2>(char*, double);
template char* write_fixed_at_precision<3>(char*, double);
template char* write_fixed_at_precision<4>(char*, double);
template char* write_fixed_at_precision<5>(char*, double);
template char* write_fixed_at_precision<6>(char*, double);
template char* write_fixed_at_precision<7>(char*, double);
template char* write_fixed_at_precision<8>(char*, double);
template char* write_fixed_at_precision<9>(char*, double);

char* write_fixed(char* out, double value, int precision) {
  static constexpr auto kWriters = fixed_writers(std::make_index_sequence<kMaxShortPrecision + 1>());
  if (precision >= 0 && precision <= kMaxShortPrecision)
    return kWriters[static_cast<std::size_t>(precision)](out, value);
  return write_fixed_general(out, value, precision);
}

char* write_hex8(char* out, std::uint32_t value, bool upper) {
  put_eight_hex_digits(out, value, upper);
  return out + 8;
}

char* write_unsigned(char* out, unsigned long long value, unsigned base, int min_digits, bool upper) {
  if (base == 10) {
    int count = decimal_digit_count(value);
    if (count < min_digits) count = min_digits;
    if (value <= UINT32_MAX) {
      put_digits_before(out + count, static_cast<std::uint32_t>(value), count);
    } else {
      put_digits_before(out + count, value, count);
    }
    return out + count;
  }
  if (base == 16 && value <= UINT32_MAX && min_digits <= 8) {
    int count = std::max(static_cast<int>(std::bit_width(value) + 3) / 4, min_digits);
    char eight[8];
    put_eight_hex_digits(eight, static_cast<std::uint32_t>(value), upper);
    std::memcpy(out, eight + 8 - count, static_cast<std::size_t>(count));
    return out + count;
  }
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  if (base == 16) {
    int count = (std::bit_width(value) + 3) / 4;
    if (count < min_digits) count = min_digits;
    for (char* p = out + count; p != out; value >>= 4) *--p = digits[value & 15];
    return out + count;
  }
  char reversed[64];
  int n = 0;
  for (; value != 0; value /= base) reversed[n++] = digits[value % base];
  for (int i = n; i < min_digits; ++i) *out++ = '0';
  while (n > 0) *out++ = reversed[--n];
  return out;
}

char* write_signed(char* out, long long value, int min_digits) {
  unsigned long long magnitude = static_cast<unsigned long long>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0 - magnitude;  // INT64_MIN too, without overflow
  }
  return write_unsigned(out, magnitude, 10, min_digits, false);
}
