/*
 * Converts between plane metres, with y upwards, and window pixels, with y downwards, from a
 * centre and a scale that Fit, Zoom and Pan change.
 */
#include "quillet/map/map_view.h"

#include <algorithm>
#include <cmath>

namespace map {

void CMapView::SetSize(int width, int height) {
  // At least one pixel, even for a collapsed window.
  m_width = std::max(1, width);
  m_height = std::max(1, height);
}

Vec2 CMapView::ToScreen(Vec2 p) const {
  return {m_width / 2.0 + (p.x - m_centre.x) * m_scale, m_height / 2.0 - (p.y - m_centre.y) * m_scale};
}

Vec2 CMapView::ToPlane(Vec2 screen) const {
  return {m_centre.x + (screen.x - m_width / 2.0) / m_scale, m_centre.y - (screen.y - m_height / 2.0) / m_scale};
}

Box CMapView::Visible() const {
  Box box;
  box.Add(ToPlane({0, 0}));
  box.Add(ToPlane({static_cast<double>(m_width), static_cast<double>(m_height)}));
  return box;
}

void CMapView::Fit(const Box& box, int margin) {
  if (box.Empty()) {
    m_centre = {};
    m_scale = 1.0;
    return;
  }
  m_centre = box.Centre();
  const double w = std::max(1.0, m_width - 2.0 * margin), h = std::max(1.0, m_height - 2.0 * margin);
  const double spanX = box.maxX - box.minX, spanY = box.maxY - box.minY;
  double scale = 1.0;
  // The tighter axis decides: 760 by 560 usable pixels for 1520 by 560 metres gives 0.5. A flat
  // axis offers MaxScale, leaving the choice to the other.
  if (spanX > 0 || spanY > 0) scale = std::min(spanX > 0 ? w / spanX : MaxScale, spanY > 0 ? h / spanY : MaxScale);
  m_scale = std::clamp(scale, MinScale, MaxScale);
}

void CMapView::Zoom(double factor, Vec2 anchor) {
  // Written as a negation so that NaN is refused too.
  if (!(factor > 0) || !std::isfinite(factor)) return;
  const Vec2 fixed = ToPlane(anchor);
  m_scale = std::clamp(m_scale * factor, MinScale, MaxScale);
  // Move the centre so `fixed` lands on `anchor` again.
  m_centre = {fixed.x - (anchor.x - m_width / 2.0) / m_scale, fixed.y + (anchor.y - m_height / 2.0) / m_scale};
}

void CMapView::Pan(double dx, double dy) {
  // Dragging right by 10 pixels at scale 2 moves the centre 5 metres left.
  m_centre.x -= dx / m_scale;
  m_centre.y += dy / m_scale;
}

}  // namespace map
