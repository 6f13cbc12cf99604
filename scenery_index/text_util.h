// Small text helpers shared by the library index: ASCII letter case and
// blanks.  Names in a library are compared without regard to the case of
// ASCII letters, as Windows does for the names users type.
#ifndef SCENERY_INDEX_TEXT_UTIL_H
#define SCENERY_INDEX_TEXT_UTIL_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace scenery_index {

// "1 airport", "2 airports".
inline std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

inline bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

inline std::string to_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

// The order in which Windows lists the files of a folder (NTFS keeps a
// folder's names sorted so): the names compared with ASCII letters in
// upper case, byte by byte, so "A_B.bgl" (0x5F) comes after "AB.bgl" and
// "b.bgl" before "C.bgl"; other characters keep their case, compared by
// code point (UTF-8 bytes sort so).  Names equal so, which only a file
// system that tells letter case apart can hold, go by their bytes.
inline std::string windows_name_key(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  return key;
}

inline bool windows_name_order(std::string_view a, std::string_view b) {
  const std::string ka = windows_name_key(a), kb = windows_name_key(b);
  return ka != kb ? ka < kb : a < b;
}

// Without blanks (spaces, tabs, CR) at either end.
inline std::string_view trim(std::string_view s) {
  const char* const kBlanks = " \t\r";
  std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// A record offset as the reports write it: "0x1A0".
inline std::string hex_offset(std::uint64_t offset) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<unsigned long long>(offset));
  return buffer;
}

// `v` with `decimals` decimals, as printf writes it.
inline std::string fixed_text(double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

}  // namespace scenery_index

#endif
