// Numbers written without the C library's printf.
//
// The decoder writes hundreds of millions of small numbers; printf's
// general machinery cost more than everything else together.  These
// writers give the same bytes as printf with the same format ("%.2f" is
// correctly rounded, ties to even on the exact binary value, like glibc's
// and mingw's) and allocate nothing.  Decimal separator is always '.'.
#ifndef VEXOR_FORMAT_H
#define VEXOR_FORMAT_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "vexor/platform/platform.h"

// Room for any number the writers below produce: the widest double in
// "%.*f" with kMaxFixedPrecision decimals, its sign and point.
inline constexpr int kMaxFixedPrecision = 40;
inline constexpr std::size_t kNumberTextMax = 320 + kMaxFixedPrecision;

// "%.*f" of value (precision 0 to kMaxFixedPrecision); NaN and the
// infinities as the system's printf writes them.  Returns the end of the text.
char* write_fixed(char* out, double value, int precision);
// write_fixed for a precision known when the decoder is built, from 0 to
// kMaxShortPrecision: the writer for that precision, called directly.
inline constexpr int kMaxShortPrecision = 9;
template <int P>
char* write_fixed_at_precision(char* out, double value);
// value in base 10 with at least min_digits digits, after a '-' when it
// is negative ("%.*lld").
char* write_signed(char* out, long long value, int min_digits);
// value in base 8, 10 or 16 with at least min_digits digits ("%.*llX").
char* write_unsigned(char* out, unsigned long long value, unsigned base, int min_digits, bool upper);
// The eight hex digits of value, zeros in front ("%.8X" or "%.8x").
char* write_hex8(char* out, std::uint32_t value, bool upper);

// The text of a number with a few characters around it (a sign, quotes,
// a unit letter, or a second number), made on the stack: nothing is
// allocated and its length is known.  It never holds a NUL or an LF.
class NumberText {
 public:
  static constexpr std::size_t kCapacity = 2 * kNumberTextMax;

  char* begin() { return text_; }
  char* end() { return text_ + length_; }
  // The text now ends at `end`, which lies within the capacity.
  void end_at(char* end) {
    length_ = static_cast<std::size_t>(end - text_);
    text_[length_] = '\0';
  }
  const char* data() const { return text_; }
  const char* c_str() const { return text_; }
  std::size_t size() const { return length_; }
  explicit operator std::string() const { return std::string(text_, length_); }

 private:
  char text_[kCapacity + 1];
  std::size_t length_ = 0;
};

// The free part of a writer's buffer, where plain bytes may be written.
struct OutputWindow {
  char* next;
  char* end;
};

// memcpy for the short pieces that most are: sixteen bytes or fewer are
// moved as two overlapping words, without a call.
inline void copy_short(char* to, const char* from, std::size_t n) {
  if (n >= 8 && n <= 16) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  } else {
    std::memcpy(to, from, n);
  }
}

// Writes pieces into a sink's window while they fit, and through its put
// calls when they do not, so a buffered sink still writes out whole
// buffers, and gives the same bytes wherever the buffer ends.  A sink
// has window() (its free part, where plain bytes may be written) and
// take(next) (the bytes up to `next` are now part of the text; every
// window() is followed by its take() before any other call), put(text,
// length) (an LF among the bytes is a line end) and put_plain(text,
// length) (bytes that need no LF translation: numbers, and a format's
// own text, whose line ends are already as the sink writes them).
template <typename Sink>
class WindowWriter {
 public:
  explicit WindowWriter(Sink& sink) : sink_(sink), w_(sink.window()) {}
  ~WindowWriter() { sink_.take(w_.next); }
  WindowWriter(const WindowWriter&) = delete;
  WindowWriter& operator=(const WindowWriter&) = delete;

  // Text that needs no LF translation: a run of a format's own text,
  // whose line ends are already as the sink writes them, or a number.
  void text(const char* p, std::size_t n) {
    if (n <= room()) return copy_in(p, n);
    through_sink([p, n](Sink& sink) { sink.put_plain(p, n); });
  }

  // Text of a value: an LF in it is a line end, written as the sink
  // writes line ends.
  void string(const char* s, std::size_t n) {
    if (n <= room() && !std::memchr(s, '\n', n)) return copy_in(s, n);
    through_sink([s, n](Sink& sink) { sink.put(s, n); });
  }

  // The text of a value up to its first NUL, as "%s" of its c_str()
  // writes it.  Most values are words of a few letters: those are copied
  // in the same pass that finds their end and looks for LFs.
  void c_string(const char* s) {
    if (copy_short_value(s, std::min(room(), kShortValue))) return;
    string(s, std::strlen(s));
  }
  void c_string(const std::string& s) {
    // The limit takes in the NUL that ends every std::string.
    if (s.size() < std::min(room(), kShortValue) && copy_short_value(s.c_str(), s.size() + 1)) return;
    const void* nul = std::memchr(s.data(), 0, s.size());
    string(s.data(), nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - s.data()) : s.size());
  }

  // A number, made by write(at) which returns its end: written in place
  // when the widest number fits, else through a small buffer.
  template <typename Write>
  void number(Write write) {
    if (room() > kNumberTextMax) {
      w_.next = write(w_.next);
      return;
    }
    char text[1 + kNumberTextMax];
    const std::size_t n = static_cast<std::size_t>(write(text) - text);
    through_sink([&text, n](Sink& sink) { sink.put_plain(text, n); });
  }

  // Hands the sink to put(sink) for writing through its own calls.
  template <typename Put>
  void through_sink(Put put) {
    sink_.take(w_.next);
    put(sink_);
    w_ = sink_.window();
  }

 private:
  static constexpr std::size_t kShortValue = 32;

  std::size_t room() const { return static_cast<std::size_t>(w_.end - w_.next); }
  // Copies s up to its NUL into the window and takes it, when the NUL
  // lies within the first `limit` bytes (limit <= room()) and no LF comes
  // before it; else false, with nothing taken.
  bool copy_short_value(const char* s, std::size_t limit) {
    char* const to = w_.next;
    for (std::size_t i = 0; i < limit; ++i) {
      const char c = s[i];
      if (c == '\0') {
        w_.next += i;
        return true;
      }
      if (c == '\n') return false;
      to[i] = c;
    }
    return false;
  }
  void copy_in(const char* p, std::size_t n) {
    copy_short(w_.next, p, n);
    w_.next += n;
  }

  Sink& sink_;
  OutputWindow w_;
};

#endif
