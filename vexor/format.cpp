#include "format.h"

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

namespace {

enum class Length { kNone, kChar, kShort, kLong, kLongLong, kMax, kSize, kPtrdiff, kLongDouble };

// One conversion of a format: %[flags][width][.precision][length]conversion.
// A '*' width or precision is taken from the arguments when the
// conversion is written.
struct Conversion {
  bool left = false, plus = false, space = false, alternate = false, zero = false;
  bool width_from_args = false, precision_from_args = false;
  int width = 0;
  int precision = -1;  // -1: none given
  Length length = Length::kNone;
  char conversion = 0;
};

void put_padding(TextSink& sink, char c, int count) {
  char block[64];
  std::memset(block, c, sizeof block);
  while (count > 0) {
    int n = count < 64 ? count : 64;
    sink.put_plain(block, static_cast<std::size_t>(n));
    count -= n;
  }
}

// text is a prefix (sign, "0x") of prefix_length bytes and then the body;
// it is padded to the width as printf pads: spaces before, zeros between
// prefix and body, or spaces after.  A plain text holds no LF.
void put_padded(TextSink& sink, const Conversion& s, const char* text, std::size_t prefix_length,
                std::size_t length, bool zero_pad, bool plain) {
  auto put = [&](const char* p, std::size_t n) {
    if (plain) sink.put_plain(p, n);
    else sink.put(p, n);
  };
  int fill = s.width > 0 && static_cast<std::size_t>(s.width) > length ? s.width - static_cast<int>(length) : 0;
  if (fill == 0) return put(text, length);
  if (!s.left && !zero_pad) put_padding(sink, ' ', fill);
  put(text, prefix_length);
  if (!s.left && zero_pad) put_padding(sink, '0', fill);
  put(text + prefix_length, length - prefix_length);
  if (s.left) put_padding(sink, ' ', fill);
}

void put_integer(TextSink& sink, const Conversion& s, bool negative, unsigned long long magnitude) {
  unsigned base = 10;
  if (s.conversion == 'o') base = 8;
  if (s.conversion == 'x' || s.conversion == 'X') base = 16;
  // The digits go after room for the longest prefix, which is then
  // written right before them.
  char text[2 + kNumberTextMax];
  char* const body = text + 2;
  char* end = write_unsigned(body, magnitude, base, s.precision < 0 ? 1 : s.precision, s.conversion == 'X');
  char* first = body;
  bool is_signed = s.conversion == 'd' || s.conversion == 'i';
  if (is_signed && negative) *--first = '-';
  else if (is_signed && s.plus) *--first = '+';
  else if (is_signed && s.space) *--first = ' ';
  if (s.alternate && base == 16 && magnitude != 0) {
    *--first = s.conversion;
    *--first = '0';
  }
  if (s.alternate && base == 8 && (end == body || body[0] != '0')) *--first = '0';
  put_padded(sink, s, first, static_cast<std::size_t>(body - first), static_cast<std::size_t>(end - first),
             s.zero && !s.left && s.precision < 0, true);
}

void put_fixed(TextSink& sink, const Conversion& s, double value) {
  char text[1 + kNumberTextMax + 1];
  char* const body = text + 1;
  char* end = write_fixed(body, value, s.precision < 0 ? 6 : s.precision);
  bool finite = std::isfinite(value);
  if (finite && s.alternate && s.precision == 0) *end++ = '.';
  if (s.conversion == 'F')
    for (char* p = body; p != end; ++p)
      if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  char* first = body;
  if (*body != '-' && s.plus) *--first = '+';
  else if (*body != '-' && s.space) *--first = ' ';
  std::size_t prefix_length = *first == '-' || first != body ? 1 : 0;
  put_padded(sink, s, first, prefix_length, static_cast<std::size_t>(end - first), s.zero && !s.left && finite, true);
}

void put_text(TextSink& sink, const Conversion& s, const char* text) {
  if (!text) text = s.precision < 0 || s.precision >= 6 ? "(null)" : "";
  std::size_t length;
  if (s.precision < 0) {
    length = std::strlen(text);
  } else {
    // At most `precision` bytes; the text need not be terminated.
    const void* nul = std::memchr(text, 0, static_cast<std::size_t>(s.precision));
    length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text)
                 : static_cast<std::size_t>(s.precision);
  }
  put_padded(sink, s, text, 0, length, false, false);
}

// The conversion rebuilt as a format of its own, with width and precision
// as numbers, for snprintf.
std::string conversion_format(const Conversion& s) {
  std::string f = "%";
  if (s.left) f += '-';
  if (s.plus) f += '+';
  if (s.space) f += ' ';
  if (s.alternate) f += '#';
  if (s.zero) f += '0';
  if (s.width > 0) f += std::to_string(s.width);
  if (s.precision >= 0) {
    f += '.';
    f += std::to_string(s.precision);
  }
  static const char* const kLengths[] = {"", "hh", "h", "l", "ll", "j", "z", "t", "L"};
  f += kLengths[static_cast<int>(s.length)];
  f += s.conversion;
  return f;
}

// snprintf of one value with the rebuilt conversion, however long.
template <typename T>
void put_by_snprintf(TextSink& sink, const Conversion& s, T value) {
  std::string f = conversion_format(s);
  char local[512];
  int n = std::snprintf(local, sizeof local, f.c_str(), value);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof local) {
    sink.put(local, static_cast<std::size_t>(n));
    return;
  }
  std::vector<char> big(static_cast<std::size_t>(n) + 1);
  std::snprintf(big.data(), big.size(), f.c_str(), value);
  sink.put(big.data(), static_cast<std::size_t>(n));
}

// Reads the flags, width, precision and length of the conversion that
// starts after a '%'; returns the position of its conversion character.
const char* parse_conversion(const char* p, Conversion& s) {
  for (;; ++p) {
    if (*p == '-') s.left = true;
    else if (*p == '+') s.plus = true;
    else if (*p == ' ') s.space = true;
    else if (*p == '#') s.alternate = true;
    else if (*p == '0') s.zero = true;
    else break;
  }
  if (*p == '*') {
    s.width_from_args = true;
    ++p;
  } else {
    while (*p >= '0' && *p <= '9' && s.width < 100000000) s.width = s.width * 10 + (*p++ - '0');
  }
  if (*p == '.') {
    ++p;
    s.precision = 0;
    if (*p == '*') {
      s.precision_from_args = true;
      ++p;
    } else {
      while (*p >= '0' && *p <= '9' && s.precision < 100000000) s.precision = s.precision * 10 + (*p++ - '0');
    }
  }
  switch (*p) {
    case 'h': s.length = p[1] == 'h' ? Length::kChar : Length::kShort; p += p[1] == 'h' ? 2 : 1; break;
    case 'l': s.length = p[1] == 'l' ? Length::kLongLong : Length::kLong; p += p[1] == 'l' ? 2 : 1; break;
    case 'j': s.length = Length::kMax; ++p; break;
    case 'z': s.length = Length::kSize; ++p; break;
    case 't': s.length = Length::kPtrdiff; ++p; break;
    case 'L': s.length = Length::kLongDouble; ++p; break;
    default: break;
  }
  s.conversion = *p;
  return p;
}

// A '*' width or precision from the arguments, as printf reads them: a
// negative width is a left-justified one, a negative precision none.
void take_star_arguments(Conversion& s, va_list& args) {
  if (s.width_from_args) {
    int w = va_arg(args, int);
    if (w < 0) {
      s.left = true;
      w = w == -2147483647 - 1 ? 2147483647 : -w;
    }
    s.width = w;
  }
  if (s.precision_from_args) {
    int v = va_arg(args, int);
    s.precision = v < 0 ? -1 : v;
  }
}

long long signed_arg(Length length, va_list& args) {
  switch (length) {
    case Length::kChar: return static_cast<signed char>(va_arg(args, int));
    case Length::kShort: return static_cast<short>(va_arg(args, int));
    case Length::kLong: return va_arg(args, long);
    case Length::kLongLong: return va_arg(args, long long);
    case Length::kMax: return static_cast<long long>(va_arg(args, std::intmax_t));
    case Length::kSize: return static_cast<long long>(va_arg(args, std::ptrdiff_t));
    case Length::kPtrdiff: return static_cast<long long>(va_arg(args, std::ptrdiff_t));
    default: return va_arg(args, int);
  }
}

unsigned long long unsigned_arg(Length length, va_list& args) {
  switch (length) {
    case Length::kChar: return static_cast<unsigned char>(va_arg(args, unsigned));
    case Length::kShort: return static_cast<unsigned short>(va_arg(args, unsigned));
    case Length::kLong: return va_arg(args, unsigned long);
    case Length::kLongLong: return va_arg(args, unsigned long long);
    case Length::kMax: return static_cast<unsigned long long>(va_arg(args, std::uintmax_t));
    case Length::kSize: return va_arg(args, std::size_t);
    case Length::kPtrdiff: return static_cast<unsigned long long>(va_arg(args, std::ptrdiff_t));
    default: return va_arg(args, unsigned);
  }
}

// Writes one conversion, taking its value from args.
void put_conversion(TextSink& sink, Conversion& s, va_list& args) {
  bool wide_precision = s.precision > kMaxFixedPrecision;
  switch (s.conversion) {
    case '%':
      sink.put_plain("%", 1);
      return;
    case 'd':
    case 'i': {
      long long v = signed_arg(s.length, args);
      s.length = Length::kLongLong;
      if (wide_precision) return put_by_snprintf(sink, s, v);
      unsigned long long magnitude = static_cast<unsigned long long>(v);
      if (v < 0) magnitude = 0 - magnitude;
      return put_integer(sink, s, v < 0, magnitude);
    }
    case 'u':
    case 'o':
    case 'x':
    case 'X': {
      unsigned long long v = unsigned_arg(s.length, args);
      s.length = Length::kLongLong;
      if (wide_precision) return put_by_snprintf(sink, s, v);
      return put_integer(sink, s, false, v);
    }
    case 'c': {
      char c = static_cast<char>(va_arg(args, int));
      return put_padded(sink, s, &c, 0, 1, false, false);
    }
    case 's':
      return put_text(sink, s, va_arg(args, const char*));
    case 'f':
    case 'F':
      if (s.length == Length::kLongDouble) return put_by_snprintf(sink, s, va_arg(args, long double));
      if (wide_precision) return put_by_snprintf(sink, s, va_arg(args, double));
      return put_fixed(sink, s, va_arg(args, double));
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      if (s.length == Length::kLongDouble) return put_by_snprintf(sink, s, va_arg(args, long double));
      return put_by_snprintf(sink, s, va_arg(args, double));
    case 'p':
      return put_by_snprintf(sink, s, va_arg(args, void*));
    case 'n':
      (void)va_arg(args, void*);  // never writes through a pointer
      return;
    default:
      return;  // not a conversion: nothing is written, as with printf
  }
}

// A format cut into what is written in turn: runs of its own text (its
// LFs already written as the sink ends lines), a plain "%s", the number
// conversions without flags or width that make up most of the decoder's
// output ("%d", "%u", "%.8X", "%.6lf"), and other conversions.
struct Piece {
  enum class Kind : std::uint8_t { kText, kString, kInt, kUnsigned, kHex, kUpperHex, kFixed, kConversion };
  Kind kind;
  std::size_t offset = 0, length = 0;  // kText: the run within `lines`
  Conversion conversion;                // the conversion as parsed
};

// The kind of a parsed conversion: a plain number kind when no flag,
// width or length changes what its writer gives.
Piece::Kind conversion_kind(const Conversion& s) {
  bool plain = !s.left && !s.plus && !s.space && !s.alternate && !s.zero && s.width == 0 && !s.width_from_args &&
               !s.precision_from_args && s.precision <= kMaxFixedPrecision;
  if (!plain) return Piece::Kind::kConversion;
  if (s.conversion == 'f' && (s.length == Length::kNone || s.length == Length::kLong)) return Piece::Kind::kFixed;
  if (s.length != Length::kNone) return Piece::Kind::kConversion;
  switch (s.conversion) {
    case 'd':
    case 'i': return Piece::Kind::kInt;
    case 'u': return Piece::Kind::kUnsigned;
    case 'x': return Piece::Kind::kHex;
    case 'X': return Piece::Kind::kUpperHex;
    default: return Piece::Kind::kConversion;
  }
}

struct ParsedFormat {
  std::string text;   // the format itself, to check a hit
  bool crlf = false;  // its LFs are CR LF in `lines`
  std::string lines;  // its text runs one after the other
  std::vector<Piece> pieces;
};

void add_text(ParsedFormat& parsed, const char* run, const char* end) {
  std::size_t offset = parsed.lines.size();
  for (; run != end; ++run) {
    if (*run == '\n' && parsed.crlf) parsed.lines += '\r';
    parsed.lines += *run;
  }
  std::size_t length = parsed.lines.size() - offset;
  if (length > 0) parsed.pieces.push_back(Piece{Piece::Kind::kText, offset, length, {}});
}

void parse_format(const char* fmt, bool crlf, ParsedFormat& parsed) {
  parsed.text.assign(fmt);
  parsed.crlf = crlf;
  parsed.lines.clear();
  parsed.pieces.clear();
  const char* p = parsed.text.c_str();
  for (;;) {
    const char* run = p;
    while (*p && *p != '%') ++p;
    add_text(parsed, run, p);
    if (!*p) return;
    if (p[1] == 's') {  // the commonest conversion, written without the general path
      parsed.pieces.push_back(Piece{Piece::Kind::kString, 0, 0, {}});
      p += 2;
      continue;
    }
    Conversion s;
    p = parse_conversion(p + 1, s);
    if (!*p) return;  // a format that ends inside a conversion writes nothing more
    parsed.pieces.push_back(Piece{conversion_kind(s), 0, 0, s});
    ++p;
  }
}

// The parsed form of fmt from this thread's table, parsing it on a miss.
// The table is indexed by the format's address, with a few slots after
// the first to settle collisions; a slot is parsed again when the text at
// its address has changed, or for a sink that ends lines the other way.
const ParsedFormat& parsed_format(const char* fmt, bool crlf) {
  constexpr unsigned kSlotBits = 10;
  constexpr std::size_t kSlots = std::size_t{1} << kSlotBits, kProbes = 8;
  struct Slot {
    const char* key = nullptr;
    ParsedFormat format;
  };
  thread_local std::vector<Slot> table(kSlots);
  std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(fmt)) * 0x9E3779B97F4A7C15u;
  const std::size_t home = static_cast<std::size_t>(h >> (64 - kSlotBits));
  Slot* slot = &table[home];  // taken over when the probes find neither fmt nor room
  for (std::size_t i = 0; i < kProbes; ++i) {
    Slot& probe = table[(home + i) % kSlots];
    if (probe.key == fmt || probe.key == nullptr) {
      slot = &probe;
      break;
    }
  }
  // strncmp stops at the first difference or NUL, so it never reads
  // past the end of fmt.
  if (slot->key != fmt || slot->format.crlf != crlf ||
      std::strncmp(slot->format.text.c_str(), fmt, slot->format.text.size() + 1) != 0) {
    slot->key = nullptr;
    parse_format(fmt, crlf, slot->format);
    slot->key = fmt;
  }
  return slot->format;
}

// Writes a plain number piece at out (room for kNumberTextMax + 1 bytes):
// the same writers as the general path, with nothing to pad or prefix
// but a minus sign.  Returns the end of the number.
char* write_plain_number(char* out, const Piece& piece, va_list& args) {
  const int precision = piece.conversion.precision;
  const int min_digits = precision < 0 ? 1 : precision;
  switch (piece.kind) {
    case Piece::Kind::kInt:
      return write_signed(out, va_arg(args, int), min_digits);
    case Piece::Kind::kUnsigned:
      return write_unsigned(out, va_arg(args, unsigned), 10, min_digits, false);
    case Piece::Kind::kHex:
    case Piece::Kind::kUpperHex:
      return write_unsigned(out, va_arg(args, unsigned), 16, min_digits, piece.kind == Piece::Kind::kUpperHex);
    default:
      return write_fixed(out, va_arg(args, double), precision < 0 ? 6 : precision);
  }
}

}  // namespace

void vformat_to(TextSink& sink, const char* fmt, va_list args) {
  // The parsed format is used in place: no sink formats from inside a
  // put, so its slot is not taken over while it is written.
  const ParsedFormat& parsed = parsed_format(fmt, sink.ends_lines_with_crlf());
  va_list rest;
  va_copy(rest, args);
  {
    WindowWriter<TextSink> out(sink);
    const char* const lines = parsed.lines.data();
    for (const Piece& piece : parsed.pieces) {
      switch (piece.kind) {
        case Piece::Kind::kText:
          out.text(lines + piece.offset, piece.length);
          break;
        case Piece::Kind::kString: {
          const char* s = va_arg(rest, const char*);
          if (!s) s = "(null)";
          out.string(s, std::strlen(s));
          break;
        }
        case Piece::Kind::kInt:
        case Piece::Kind::kUnsigned:
        case Piece::Kind::kHex:
        case Piece::Kind::kUpperHex:
        case Piece::Kind::kFixed:
          out.number([&](char* at) { return write_plain_number(at, piece, rest); });
          break;
        case Piece::Kind::kConversion: {
          Conversion s = piece.conversion;
          take_star_arguments(s, rest);
          out.through_sink([&](TextSink& to) { put_conversion(to, s, rest); });
          break;
        }
      }
    }
  }
  va_end(rest);
}

void format_to(TextSink& sink, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  vformat_to(sink, fmt, args);
  va_end(args);
}
