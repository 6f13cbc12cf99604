// The files of a run: the mapped input and catalogue, whole files written
// at once (the models), and the reports of what the system refused.
#ifndef VEXOR_FILES_H
#define VEXOR_FILES_H

#include <cstddef>
#include <cstdint>

#include "vexor/platform/platform.h"

struct MappedFile {
  PlatformHandle file = kNoHandle;
  PlatformHandle mapping = kNoHandle;
  const std::uint8_t* view = nullptr;
  std::uint32_t size = 0;
};

// Mapping-object names of the input and of the object-name catalogue.
inline constexpr const char* kInputMappingName = "vexor_file";
inline constexpr const char* kCatalogueMappingName = "xml_obj_file";

// Returns 0, 5 for an empty file, or the system error code of the step
// that failed; the message has then been printed and `mf` holds nothing.
int map_file(const char* file_name, const char* mapping_name, MappedFile& mf);
void unmap_file(MappedFile& mf);

// Prints "<message>\n(<the system's text>)\nError code: <code>".
void report_system_error(const char* message, int code);

// Writes a block of bytes as a new file; 0, or the system code after the
// "Can't open" or "Can't write" report.
int write_whole_file(const char* path, const void* bytes, std::size_t length);

#endif
