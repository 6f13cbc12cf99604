#include "samples/demo.h"

// A section type the decoder does not know: only its comments are written.
void add_frame_demo(std::vector<DemoSection>& sections) {
  sections.push_back([](BglBuilder& bgl) {
    bgl.add_section(0x65, {Subsection({Bytes().u16(1).u32(8).u16(0)}, 0x00012345)});
  });
}
