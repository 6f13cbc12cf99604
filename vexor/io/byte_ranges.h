// The byte ranges of the input that one kind of walk has already taken.
//
// A file can point many directory entries, subsection entries or index
// entries at the same bytes.  Each walk that follows such references keeps
// the ranges it has taken here and refuses one that overlaps, so that no
// byte of the file is decoded (or written out) twice by one walk and the
// work of a run stays a small multiple of the file's size.
#ifndef VEXOR_BYTE_RANGES_H
#define VEXOR_BYTE_RANGES_H

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>

struct ByteRange {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;  // past the last byte

  bool empty() const { return begin >= end; }
};

class ByteRanges {
 public:
  // Takes `range` when it overlaps none of those taken so far; otherwise
  // takes nothing, sets *taken_before to the first range it overlaps and
  // returns false.  A range that begins where a kept one begins and ends
  // no later may be taken again `allowed_repeats` times.  An empty range overlaps nothing
  // and is not kept.  Logarithmic in the number of ranges kept.
  bool take(ByteRange range, ByteRange* taken_before, unsigned allowed_repeats = 0) {
    if (range.empty()) return true;
    auto next = ranges_.upper_bound(range.begin);  // the first range beginning after range.begin
    if (next != ranges_.begin()) {
      auto previous = std::prev(next);
      if (previous->first == range.begin && range.end <= previous->second.end &&
          previous->second.repeats < allowed_repeats) {
        ++previous->second.repeats;
        return true;
      }
      if (previous->second.end > range.begin) return refuse(*previous, taken_before);
    }
    if (next != ranges_.end() && next->first < range.end) return refuse(*next, taken_before);
    ranges_.emplace_hint(next, range.begin, Kept{range.end, 0});
    return true;
  }

  std::size_t size() const { return ranges_.size(); }

 private:
  struct Kept {
    std::uint64_t end;
    unsigned repeats;
  };

  static bool refuse(const std::pair<const std::uint64_t, Kept>& kept, ByteRange* taken_before) {
    if (taken_before) *taken_before = {kept.first, kept.second.end};
    return false;
  }

  std::map<std::uint64_t, Kept> ranges_;  // by begin, none overlapping another
};

#endif
