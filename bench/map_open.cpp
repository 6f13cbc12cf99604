// Times what the map window does before its first paint: read the decoder's
// XML into the model and project it into shapes; then one view's culling.
//
//   map_open FILE.xml
#include <chrono>
#include <cstdio>

#include "quillet/map/map_scene.h"
#include "quillet/map/map_view.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: map_open FILE.xml\n");
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const fsdata::Document document = fsdata::read_document(argv[1]);
  const auto read = Clock::now();
  const map::Scene scene = map::build_scene(document);
  const auto built = Clock::now();
  // One airport's view, as after picking it from the list.
  map::CMapView view;
  view.SetSize(1000, 700);
  if (!scene.airports.empty()) view.Fit(scene.airports.front().extent);
  size_t visible = 0;
  const map::Box box = view.Visible();
  for (const map::Shape& shape : scene.shapes) visible += shape.box.Intersects(box);
  const auto culled = Clock::now();
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  std::printf("%zu airports, %zu shapes, %zu skipped, well-formed %d\n", scene.airports.size(), scene.shapes.size(),
              scene.skipped, document.wellFormed ? 1 : 0);
  std::printf("read %.0f ms, shapes %.0f ms, one view's cull %.1f ms (%zu shapes in view)\n", ms(read - start),
              ms(built - read), ms(culled - built), visible);
  return 0;
}
