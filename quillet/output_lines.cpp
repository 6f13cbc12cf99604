/*
 * Splits a byte stream into lines that may span several chunks, and tracks a running maximum
 * extent.
 */
#include "quillet/output_lines.h"

void COutputLines::Feed(const char* data, size_t size, std::vector<std::string>& lines) {
  for (size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(std::move(m_line));
      m_line.clear();
    } else if (m_line.size() < MaxLineLength) {
      m_line += c;
    }
  }
}

bool CExtentTracker::Add(int textWidth, int scrollBarHeight) {
  // Summed in long long so it cannot overflow; width 300 with scroll bar 17 gives 315.
  const long long extent = static_cast<long long>(textWidth) + scrollBarHeight - 2;
  if (extent <= m_widest) return false;
  m_widest = extent > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(extent);
  return true;
}
