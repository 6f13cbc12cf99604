// The view of the map: which point of the plane is at the middle of the
// window and how many pixels a metre takes. Window-free, so zooming and
// panning are tested alone.
#pragma once

#include "quillet/map/map_geometry.h"

namespace map {

class CMapView {
 public:
  // Scale limits: a whole hemisphere down to a few centimetres per pixel.
  static constexpr double MinScale = 1e-6, MaxScale = 50.0;

  void SetSize(int width, int height);
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  double Scale() const { return m_scale; }
  Vec2 Centre() const { return m_centre; }

  Vec2 ToScreen(Vec2 p) const;
  Vec2 ToPlane(Vec2 screen) const;
  // The part of the plane the window shows.
  Box Visible() const;

  // Shows all of `box` with a margin of `margin` pixels on each side; an
  // empty or point-like box is shown at a scale of about 1 pixel per metre.
  void Fit(const Box& box, int margin = 20);
  // Multiplies the scale by `factor`, keeping the plane point under the
  // screen point `anchor` where it is.
  void Zoom(double factor, Vec2 anchor);
  // Moves the picture by a screen offset (a drag).
  void Pan(double dx, double dy);

 private:
  int m_width = 1, m_height = 1;
  double m_scale = 1.0;
  Vec2 m_centre;
};

}  // namespace map
