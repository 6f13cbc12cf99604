// Small text helpers shared by the library index: ASCII letter case and
// blanks.  Names in a library are compared without regard to the case of
// ASCII letters, as Windows does for the names users type.
#ifndef SCENERY_INDEX_TEXT_UTIL_H
#define SCENERY_INDEX_TEXT_UTIL_H

#include <string>
#include <string_view>

namespace scenery_index {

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

// Without blanks (spaces, tabs, CR) at either end.
inline std::string_view trim(std::string_view s) {
  const char* const kBlanks = " \t\r";
  std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace scenery_index

#endif
