/*
 * Keeps one status line on a terminal by going back to its start with a carriage return and
 * writing over it. show drops calls that come too soon after the last line; finish blanks what
 * show left, using the width show recorded.
 */
#include "scenery_index/progress.h"

#include <algorithm>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace scenery_index {

bool is_terminal(std::FILE* stream) {
#ifdef _WIN32
  return _isatty(_fileno(stream)) != 0;
#else
  return isatty(fileno(stream)) != 0;
#endif
}

void TerminalProgress::show(const ScanProgress& p) {
  const Clock::time_point now = Clock::now();
  if (p.done < p.total && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double mb_per_s = seconds > 0 ? static_cast<double>(p.bytes) / 1e6 / seconds : 0.0;
  // The area's title is cut, between characters, so that the line fits an
  // 80-column terminal.
  std::size_t cut = std::min<std::size_t>(p.area.size(), 36);
  while (cut > 0 && cut < p.area.size() && (static_cast<unsigned char>(p.area[cut]) & 0xC0) == 0x80) --cut;
  const std::string area(p.area.substr(0, cut));
  char line[160];
  int n = std::snprintf(line, sizeof line, "%llu of %llu files, %.1f MB/s, %s",
                        static_cast<unsigned long long>(p.done), static_cast<unsigned long long>(p.total), mb_per_s,
                        area.c_str());
  if (n < 0) return;
  // A shorter line must cover the longer one before it: after 50 characters, a line of 44 is
  // followed by 6 spaces.
  std::fprintf(stream_, "\r%s%*s", line, width_ > n ? width_ - n : 0, "");
  std::fflush(stream_);
  width_ = n;
}

void TerminalProgress::finish() {
  // Width 0 means that no line stands on the terminal, so a second call writes nothing.
  if (width_ == 0) return;
  std::fprintf(stream_, "\r%*s\r", width_, "");
  std::fflush(stream_);
  width_ = 0;
}

}  // namespace scenery_index
