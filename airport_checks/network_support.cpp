/*
 * Turns an airport's runways into oriented rectangles in plane coordinates and finds which of them
 * a RUNWAY path names. The graph builds the frames on first request and keeps them in the
 * airport's runway order, so one index serves both lists. Its table from path to runway is filled
 * from those frames, also on first request.
 */
#include "airport_checks/network_support.h"

#include <algorithm>

#include "fsdata/runway.h"

namespace airport_checks {

bool has_runway_paths(const fsdata::Airport& a) {
  return std::any_of(a.network.paths.begin(), a.network.paths.end(),
                     [](const fsdata::TaxiwayPath& p) { return path_kind(p.type) == PathKind::runway; });
}

Box RunwayFrame::box(double margin) const {
  // One diagonal of a slanted rectangle can miss the other two corners: for a square at 45 degrees
  // its box would be flat. Hence the second diagonal and the merge.
  const Vec half_across = Vec{along.y, -along.x} * (half_width + margin);
  const Vec half_along = along * (half_length + margin);
  Box b = box_of(centre - half_along - half_across, centre + half_along + half_across);
  const Box other = box_of(centre - half_along + half_across, centre + half_along - half_across);
  b.lo = {std::fmin(b.lo.x, other.lo.x), std::fmin(b.lo.y, other.lo.y)};
  b.hi = {std::fmax(b.hi.x, other.hi.x), std::fmax(b.hi.y, other.hi.y)};
  return b;
}

const std::vector<RunwayFrame>& NetworkGraph::runway_frames() const {
  if (frames_) return *frames_;
  std::vector<RunwayFrame> frames;
  frames.reserve(airport_.runways.size());
  for (const fsdata::Runway& r : airport_.runways) {
    RunwayFrame f;
    f.centre = plane_.at(r.centre);
    f.along = heading_vector(r.heading);
    f.half_length = std::fabs(r.length) / 2;
    f.half_width = std::fabs(r.width) / 2;
    f.primary = fsdata::runway_ident(r.number, r.designator);
    f.far = fsdata::far_end_ident(r.number, r.designator);
    frames.push_back(std::move(f));
  }
  frames_ = std::make_unique<const std::vector<RunwayFrame>>(std::move(frames));
  return *frames_;
}

long NetworkGraph::named_runway(std::size_t p) const {
  if (named_runway_.size() != path_count()) {
    const std::vector<RunwayFrame>& frames = runway_frames();
    named_runway_.resize(path_count());
    // The qualified name is needed because the member function hides the free one.
    for (std::size_t q = 0; q < path_count(); ++q)
      named_runway_[q] = kind(q) == PathKind::runway ? airport_checks::named_runway(frames, path(q)) : -1;
  }
  return named_runway_[p];
}

long named_runway(const std::vector<RunwayFrame>& frames, const fsdata::TaxiwayPath& path) {
  const std::string ident = fsdata::runway_ident(path.runway_number, path.runway_designator);
  // Where two runways share a name the first one wins; -1 means that none matches.
  for (std::size_t r = 0; r < frames.size(); ++r)
    if (frames[r].named(ident)) return static_cast<long>(r);
  return -1;
}

Element runway_element(const fsdata::Airport& a, std::size_t r) {
  return {"runway", static_cast<long>(r), a.runways[r].offset, {}};
}

}  // namespace airport_checks
