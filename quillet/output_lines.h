// Turns the decoder's printed bytes into list-box lines, and keeps the
// widest line extent seen so far.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class COutputLines {
 public:
  // Lines longer than this keep their first part; the rest up to the line
  // feed is dropped, so one entry never grows without bound.
  static constexpr size_t MaxLineLength = 65536;

  // Carriage returns are dropped, a line feed ends a line; the finished
  // lines of this chunk are appended to `lines`.
  void Feed(const char* data, size_t size, std::vector<std::string>& lines);

  // Text after the last line feed when the output ends is discarded.
  void Finish() { m_line.clear(); }

 private:
  std::string m_line;
};

class CExtentTracker {
 public:
  // A line's extent is its text width plus the height of a horizontal
  // scroll bar minus 2. Returns true when it is the widest so far, which
  // then becomes the list box's horizontal extent; a narrower line never
  // shrinks it.
  bool Add(int textWidth, int scrollBarHeight);
  int GetWidest() const { return m_widest; }

 private:
  int m_widest = 0;
};
