// A facility file that mixes FS2004 airports with airport records of
// later simulator generations, beside navaids and scenery objects, as a
// folder of add-on scenery may hand the decoder.
#ifndef TESTS_GENERATION_FILE_H
#define TESTS_GENERATION_FILE_H

#include <cstdint>
#include <vector>

// The airport section has two subsections: the FS2004 airports, then the
// records of later generations.  Without them the second subsection is
// empty, and every other byte of the file stays where it was.
struct MixedGenerationFile {
  std::vector<std::uint8_t> bytes;
  // Id and file offset of each later-generation record, in file order.
  struct Record {
    std::uint32_t id;
    std::uint32_t offset;
  };
  std::vector<Record> other_generation;
  std::uint32_t second_subsection_offset = 0;
  std::uint32_t second_subsection_length = 0;
};
MixedGenerationFile mixed_generation_file(bool with_other_generations);

#endif
