// Formats known when the decoder is built.
//
// `out.print<"\t\tlat=\"%s\" heading=\"%.2lf\"\n">(lat, heading)` writes
// the bytes that `out.write` gives for the same format and values, but
// the format is cut into its pieces by the compiler: each literal run is
// a copy of known length, each conversion a direct call of its writer,
// and there is no format table to search, no argument list to walk.  The
// record writers that make most of a document use it.
//
// Only the conversions the record writers need are taken: "%s" (a C
// string, a std::string or a NumberText), "%c", "%%", and "%d", "%i",
// "%u", "%x", "%X" and "%f" with an optional precision, "l" before "f",
// and a "0" flag before the precision, which changes nothing without a
// width.  Any other format, and an argument of the wrong kind or number,
// does not compile.
#ifndef VEXOR_FORMAT_FIXED_H
#define VEXOR_FORMAT_FIXED_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "vexor/io/format.h"

// A format as a template argument.
template <std::size_t N>
struct FormatText {
  char text[N];
  consteval FormatText(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

namespace fixed_format {

enum class Kind : std::uint8_t { kString, kChar, kInt, kUnsigned, kHex, kUpperHex, kFixed };

struct Conversion {
  Kind kind = Kind::kString;
  int precision = -1;  // -1: none given
};

// Walks a format: text(c) for each byte of its own text, conversion(c)
// for each conversion.  A format outside the taken set throws, which in a
// constant expression stops the build at the offending format.
template <typename Visitor>
constexpr void walk_format(const char* f, Visitor& visit) {
  for (std::size_t i = 0; f[i] != 0;) {
    if (f[i] != '%') {
      visit.text(f[i++]);
      continue;
    }
    ++i;
    if (f[i] == '%') {
      visit.text('%');
      ++i;
      continue;
    }
    if (f[i] == '0' && f[i + 1] == '.') ++i;  // zero padding without a width: none
    Conversion c;
    if (f[i] == '.') {
      ++i;
      c.precision = 0;
      while (f[i] >= '0' && f[i] <= '9') c.precision = c.precision * 10 + (f[i++] - '0');
      if (c.precision > kMaxFixedPrecision) throw "precision above the writers' range";
    }
    bool long_modifier = f[i] == 'l';
    if (long_modifier) ++i;
    switch (f[i]) {
      case 's': c.kind = Kind::kString; break;
      case 'c': c.kind = Kind::kChar; break;
      case 'd':
      case 'i': c.kind = Kind::kInt; break;
      case 'u': c.kind = Kind::kUnsigned; break;
      case 'x': c.kind = Kind::kHex; break;
      case 'X': c.kind = Kind::kUpperHex; break;
      case 'f': c.kind = Kind::kFixed; break;
      default: throw "conversion not taken by print: use write";
    }
    if (long_modifier && c.kind != Kind::kFixed) throw "'l' is taken before 'f' only";
    if (c.precision >= 0 && (c.kind == Kind::kString || c.kind == Kind::kChar)) throw "no precision for %s or %c";
    visit.conversion(c);
    ++i;
  }
}

struct Sizes {
  std::size_t conversions = 0, text = 0;
};

struct Counter {
  Sizes sizes;
  constexpr void text(char c) { sizes.text += c == '\n' ? 2 : 1; }
  constexpr void conversion(const Conversion&) { ++sizes.conversions; }
};

consteval Sizes format_sizes(const char* f) {
  Counter counter;
  walk_format(f, counter);
  return counter.sizes;
}

// A format cut at its conversions: run i of its text comes before
// conversion i, and the last run after the last conversion.  LFs are
// stored as CR LF, as the output writes them.
template <std::size_t Conversions, std::size_t TextSize>
struct Cut {
  std::array<Conversion, Conversions> conversions{};
  std::array<std::size_t, Conversions + 1> run_at{}, run_length{};
  std::array<char, TextSize> text{};
};

template <std::size_t Conversions, std::size_t TextSize>
struct Cutter {
  Cut<Conversions, TextSize> cut;
  std::size_t used = 0, run = 0;
  constexpr void text(char c) {
    if (c == '\n') cut.text[used++] = '\r';
    cut.text[used++] = c;
    cut.run_length[run] = used - cut.run_at[run];
  }
  constexpr void conversion(const Conversion& c) {
    cut.conversions[run++] = c;
    cut.run_at[run] = used;
  }
};

template <FormatText F>
struct CutFormat {
  static constexpr Sizes kSizes = format_sizes(F.text);
  static constexpr Cut<kSizes.conversions, kSizes.text> kCut = [] {
    Cutter<kSizes.conversions, kSizes.text> cutter;
    walk_format(F.text, cutter);
    return cutter.cut;
  }();
};

// One conversion of one argument, with printf's reading of it: "%d" an
// int, "%u" and "%x" an unsigned int (a smaller integer promoted first),
// "%f" a double (a float widened).
template <Conversion C, typename Sink, typename T>
void put_argument(WindowWriter<Sink>& out, const T& value) {
  if constexpr (C.kind == Kind::kString) {
    if constexpr (std::is_same_v<T, NumberText>) {
      out.text(value.data(), value.size());  // no NUL, no LF
    } else if constexpr (std::is_same_v<T, std::string>) {
      out.c_string(value);
    } else {
      static_assert(std::is_convertible_v<const T&, const char*>,
                    "%s takes a C string, a std::string or a NumberText");
      const char* s = value;
      out.c_string(s ? s : "(null)");
    }
  } else if constexpr (C.kind == Kind::kFixed) {
    static_assert(std::is_floating_point_v<T> && sizeof(T) <= sizeof(double), "%f takes a float or a double");
    const double v = static_cast<double>(value);
    constexpr int precision = C.precision < 0 ? 6 : C.precision;
    if constexpr (precision <= kMaxShortPrecision) {
      out.number([v](char* at) { return write_fixed_at_precision<precision>(at, v); });
    } else {
      out.number([v](char* at) { return write_fixed(at, v, precision); });
    }
  } else {
    static_assert(std::is_integral_v<T> && sizeof(T) <= sizeof(int), "%d, %u, %x and %c take an int or smaller");
    const int promoted = static_cast<int>(value);
    constexpr int min_digits = C.precision < 0 ? 1 : C.precision;
    if constexpr (C.kind == Kind::kChar) {
      const char c = static_cast<char>(promoted);
      out.string(&c, 1);
    } else if constexpr (C.kind == Kind::kInt) {
      out.number([promoted](char* at) { return write_signed(at, promoted, min_digits); });
    } else {
      constexpr unsigned base = C.kind == Kind::kUnsigned ? 10 : 16;
      const unsigned bits = static_cast<unsigned>(promoted);
      out.number([bits](char* at) {
        return write_unsigned(at, bits, base, min_digits, C.kind == Kind::kUpperHex);
      });
    }
  }
}

template <FormatText F, std::size_t I, typename Sink>
void put_run(WindowWriter<Sink>& out) {
  constexpr const auto& cut = CutFormat<F>::kCut;
  out.text(cut.text.data() + cut.run_at[I], cut.run_length[I]);
}

template <FormatText F, typename Sink, std::size_t... I, typename... Args>
void print_pieces(WindowWriter<Sink>& out, std::index_sequence<I...>, const Args&... args) {
  put_run<F, 0>(out);
  ((put_argument<CutFormat<F>::kCut.conversions[I]>(out, args), put_run<F, I + 1>(out)), ...);
}

}  // namespace fixed_format

// Writes format F with args into a sink that ends lines with CR LF.
template <FormatText F, typename Sink, typename... Args>
void print_to(Sink& sink, const Args&... args) {
  static_assert(fixed_format::CutFormat<F>::kSizes.conversions == sizeof...(Args),
                "the format's conversions and the arguments differ in number");
  WindowWriter<Sink> out(sink);
  fixed_format::print_pieces<F>(out, std::index_sequence_for<Args...>{}, args...);
}

#endif
