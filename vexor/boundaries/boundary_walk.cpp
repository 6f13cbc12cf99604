#include "decoders.h"
#include "run.h"

// Not decoded yet: the section walk writes only its comments.
void walk_boundary_section(Run&, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
