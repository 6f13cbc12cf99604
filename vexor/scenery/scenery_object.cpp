#include "decoders.h"
#include "run.h"

// Not decoded yet: the section walk writes only its comments.
void decode_scenery_object_section(Run&, std::int32_t, std::uint32_t, std::int32_t) {}
