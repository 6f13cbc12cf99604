// The demo BGL: each record family adds the sections it shows.
#ifndef SAMPLES_DEMO_H
#define SAMPLES_DEMO_H

#include <functional>
#include <vector>

#include "tests/support/bgl_builder.h"

using DemoSection = std::function<void(BglBuilder&)>;

// One function per record family; each appends its sections.
void add_frame_demo(std::vector<DemoSection>& sections);
void add_navaids_demo(std::vector<DemoSection>& sections);
void add_airports_demo(std::vector<DemoSection>& sections);
void add_scenery_demo(std::vector<DemoSection>& sections);
void add_boundaries_demo(std::vector<DemoSection>& sections);

// The whole demo file.
std::vector<std::uint8_t> build_demo_bgl();

#endif
