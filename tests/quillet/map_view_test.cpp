// Fitting, zooming around the pointer and panning.
#include <gtest/gtest.h>

#include "quillet/map/map_view.h"

namespace {

using namespace map;

// Fit takes the smaller of the two scales that fit, so the whole box stays visible and the other
// axis shows extra ground around it. The centre of the box, (-1000 + 3000) / 2 = 1000, becomes the
// centre of the view.
TEST(MapView, FitShowsTheWholeBox) {
  CMapView view;
  view.SetSize(440, 240);
  Box box;
  box.Add(Vec2{-1000, -500});
  box.Add(Vec2{3000, 500});
  view.Fit(box, 20);
  EXPECT_DOUBLE_EQ(view.Scale(), 0.1);  // 400 px for 4000 m; 200 px for 1000 m would allow 0.2
  EXPECT_DOUBLE_EQ(view.Centre().x, 1000);
  const Box visible = view.Visible();
  EXPECT_LE(visible.minX, -1000);
  EXPECT_GE(visible.maxX, 3000);
  // A single point and an empty box give a usable view.
  Box point;
  point.Add(Vec2{5, 5});
  view.Fit(point);
  EXPECT_DOUBLE_EQ(view.Scale(), 1.0);
  EXPECT_DOUBLE_EQ(view.Centre().x, 5);
  view.Fit(Box());
  EXPECT_DOUBLE_EQ(view.Scale(), 1.0);
}

TEST(MapView, ZoomKeepsThePointUnderThePointer) {
  CMapView view;
  view.SetSize(400, 300);
  const Vec2 anchors[] = {{0, 0}, {200, 150}, {399, 17}, {50, 299}};
  for (const Vec2 anchor : anchors) {
    // The view is never reset between rounds: the three factors multiply to 1.25, so each later
    // anchor starts from a different scale and centre than the one before.
    for (const double factor : {2.0, 0.5, 1.25}) {
      // The plane point has to be read before Zoom, while the old scale still applies.
      const Vec2 before = view.ToPlane(anchor);
      view.Zoom(factor, anchor);
      const Vec2 after = view.ToPlane(anchor);
      EXPECT_NEAR(after.x, before.x, 1e-9);
      EXPECT_NEAR(after.y, before.y, 1e-9);
    }
  }
  // A factor this large is cut to MaxScale instead of overflowing the scale.
  view.Zoom(1e30, {0, 0});
  EXPECT_DOUBLE_EQ(view.Scale(), CMapView::MaxScale);
  view.Zoom(0.0, {0, 0});  // ignored
  EXPECT_DOUBLE_EQ(view.Scale(), CMapView::MaxScale);
}

TEST(MapView, DragMovesThePicture) {
  CMapView view;
  view.SetSize(100, 100);
  const Vec2 p{10, 20};
  const Vec2 before = view.ToScreen(p);
  // Pan works in screen pixels, so the same plane point shifts by exactly these amounts.
  view.Pan(15, -7);
  const Vec2 after = view.ToScreen(p);
  EXPECT_NEAR(after.x - before.x, 15, 1e-9);
  EXPECT_NEAR(after.y - before.y, -7, 1e-9);
}

}  // namespace
