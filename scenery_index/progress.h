// The scan's progress on a terminal: files read of those to read, MB/s
// and the current area, on one line that is written over, at most a few
// times a second.  Nothing is written when the stream is not a terminal.
#ifndef SCENERY_INDEX_PROGRESS_H
#define SCENERY_INDEX_PROGRESS_H

#include <chrono>
#include <cstdio>

#include "scenery_index/scan.h"

namespace scenery_index {

// True when `stream` is a terminal (a console on Windows).
bool is_terminal(std::FILE* stream);

class TerminalProgress {
 public:
  explicit TerminalProgress(std::FILE* stream) : stream_(stream), start_(Clock::now()) {}
  // Writes the line for `p` unless one was written a moment ago (the last
  // file's line is always written).
  void show(const ScanProgress& p);
  // Clears the line, if one was written.
  void finish();

 private:
  using Clock = std::chrono::steady_clock;
  std::FILE* stream_;
  Clock::time_point start_, last_{};
  int width_ = 0;  // of the line written last
};

}  // namespace scenery_index

#endif
