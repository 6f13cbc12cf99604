#include "names.h"

#include "decoders.h"
#include "run.h"

void load_name_list(Run&, std::int32_t, std::uint32_t, std::int32_t) {}

void load_object_catalogue(Run&, const char* path) {
  MappedFile catalogue;
  if (map_file(path, kCatalogueMappingName, catalogue) != 0) return;
  unmap_file(catalogue);
}
