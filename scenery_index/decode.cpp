#include "scenery_index/decode.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

#include "vexor/decoders.h"
#include "scenery_index/file_read.h"
#include "vexor/run.h"
#include "vexor/sections.h"
#include "vexor/vexor.h"

namespace scenery_index {

namespace {

// The first damage line without its line end, and how many followed.
std::string damage_reason(const std::string& lines, unsigned count) {
  std::string reason = lines.substr(0, lines.find('\n'));
  if (count > 1) reason += " (and " + std::to_string(count - 1) + " more)";
  return reason;
}

std::string other_generation_reason(const Run& run, const OtherGenerationRecord& first) {
  char text[200];
  std::snprintf(text, sizeof text,
                "%u airport record%s of another simulator generation, the first of id 0x%.4X at offset 0x%.8llX",
                run.other_generation_airports, run.other_generation_airports == 1 ? "" : "s",
                static_cast<unsigned>(first.id), static_cast<unsigned long long>(first.offset));
  return text;
}

// Frees the collections on every way out.
struct RunCollections {
  explicit RunCollections(Run& r) : run(r) {}
  ~RunCollections() { free_collections(run.collections); }
  Run& run;
};

}  // namespace

DecodedFile decode_library_file(const std::filesystem::path& file, std::size_t document_limit) {
  DecodedFile result;
  result.kind = classify_header(file);
  if (result.kind.kind != FileKind::facility) return result;

  // The decoder's offsets are 32-bit: a larger file is refused, not cut.
  std::string bytes;
  std::string reason;
  if (!read_whole_file(file, bytes, reason, std::numeric_limits<std::uint32_t>::max(),
                       "the 4 GiB a facility file can address")) {
    result.kind = {FileKind::unreadable, reason};
    return result;
  }
  result.bytes_read = bytes.size();

  auto run = std::make_unique<Run>();
  RunCollections owner(*run);
  if (!allocate_collections(run->collections)) {
    result.kind = {FileKind::unreadable, "not enough memory to decode it"};
    return result;
  }
  run->in = Input(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
  if (!check_header(run->in)) {  // changed since its header was read
    result.kind = {FileKind::not_facility, "no facility mark in the header"};
    return result;
  }
  std::string damage;
  run->in.keep_damage_lines(&damage);
  run->write_model_files = false;
  // Documents are about seven times their file: room for eight spares
  // copying the text as it grows.
  std::string xml;
  xml.reserve(std::min<std::size_t>(document_limit, 8 * bytes.size() + 4096));
  run->out.open_memory(&xml, document_limit);
  const OtherGenerationRecord other = find_other_generation_airport(*run);
  decode_document(*run);
  if (run->out.close() != 0) {
    result.kind = {FileKind::damaged, "its document passes the " + std::to_string(document_limit >> 20) +
                                          " MiB one file may take in memory; its records are not indexed"};
    return result;
  }
  if (run->in.damaged()) {
    result.kind = {FileKind::damaged, damage_reason(damage, run->in.damage_count())};
  } else if (run->other_generation_airports > 0) {
    // Its other records may not be laid out as FS2004 lays them out
    // either: none of them is indexed.
    result.kind = {FileKind::later_generation, other_generation_reason(*run, other)};
    return result;
  }
  result.document = fsdata::read_document_in_place(xml.data(), xml.size());
  return result;
}

}  // namespace scenery_index
