#include "scenery_index/decode.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

#include "vexor/decode_bgl.h"
#include "scenery_index/file_read.h"

namespace scenery_index {

namespace {

// The first damage line, and how many followed.
std::string damage_reason(const DecodeOutcome& outcome) {
  std::string reason = outcome.first_damage;
  if (outcome.damage_count > 1) reason += " (and " + std::to_string(outcome.damage_count - 1) + " more)";
  return reason;
}

std::string other_generation_reason(const DecodeOutcome& outcome) {
  char text[200];
  unsigned n = outcome.other_generation_airports;
  std::snprintf(text, sizeof text,
                "%u airport record%s of another simulator generation, the first of id 0x%.4X at offset 0x%.8llX", n,
                n == 1 ? "" : "s", static_cast<unsigned>(outcome.first_other_id),
                static_cast<unsigned long long>(outcome.first_other_offset));
  return text;
}

// What a file is when the decoder did not write its document.
Classification not_decoded(DecodeStatus status) {
  if (status == DecodeStatus::no_memory) return {FileKind::unreadable, "not enough memory to decode it"};
  if (status == DecodeStatus::too_large) return {FileKind::unreadable, "it is larger than the 4 GiB a facility file can address"};
  return {FileKind::not_facility, "no facility mark in the header"};  // changed since its header was read
}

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
  DecodedFile decoded = decode_facility_bytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                              document_limit);
  decoded.bytes_read = bytes.size();
  return decoded;
}

DecodedFile decode_facility_bytes(std::span<const std::uint8_t> bytes, std::size_t document_limit) {
  DecodedFile result;
  result.kind = {FileKind::facility, {}};
  // Documents are about seven times their file: room for eight spares
  // copying the text as it grows.
  std::string xml;
  xml.reserve(std::min<std::size_t>(document_limit, 8 * bytes.size() + 4096));
  auto out = std::make_unique<Output>();
  out->open_memory(&xml, document_limit);
  // No model sink: the ModelData elements are indexed, no model file is
  // written.
  const DecodeOutcome outcome = decode_bgl(bytes, *out, DecodeRequest{});
  if (outcome.status != DecodeStatus::decoded) {
    result.kind = not_decoded(outcome.status);
    return result;
  }
  if (outcome.write_error != 0) {
    result.kind = {FileKind::damaged, "its document passes the " + std::to_string(document_limit >> 20) +
                                          " MiB one file may take in memory; its records are not indexed"};
    return result;
  }
  if (outcome.damaged()) {
    result.kind = {FileKind::damaged, damage_reason(outcome)};
  } else if (outcome.other_generation_airports > 0) {
    // Its other records may not be laid out as FS2004 lays them out
    // either: none of them is indexed.
    result.kind = {FileKind::later_generation, other_generation_reason(outcome)};
    return result;
  }
  result.document = fsdata::read_document_in_place(xml.data(), xml.size());
  return result;
}

}  // namespace scenery_index
