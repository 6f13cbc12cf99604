/*
 * Formats in two passes, one to measure and one to write; each uses up its own copy of the
 * arguments.
 */
#include "text_format.h"

#include <cstdarg>
#include <cstdio>

std::string format_text(const char* fmt, ...) {
  va_list args, again;
  va_start(args, fmt);
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, fmt, again);
  va_end(again);
  return text;
}
