// Writes the demo BGL: make_demo <file>.
#include <cstdio>
#include <fstream>

#include "samples/demo.h"

std::vector<std::uint8_t> build_demo_bgl() {
  std::vector<DemoSection> sections;
  add_frame_demo(sections);
  add_navaids_demo(sections);
  add_airports_demo(sections);
  add_scenery_demo(sections);
  add_boundaries_demo(sections);
  // The builder takes the section count before any section is added, so the lambdas are collected
  // first. The count is right only while each lambda adds exactly one section.
  BglBuilder bgl(static_cast<int>(sections.size()));
  for (const DemoSection& add : sections) add(bgl);
  return bgl.build();
}

#ifndef DEMO_NO_MAIN
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo <file.bgl>\n");
    return 2;
  }
  std::vector<std::uint8_t> bytes = build_demo_bgl();
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened leaves the stream failed, so the status is 1.
  return out ? 0 : 1;
}
#endif
