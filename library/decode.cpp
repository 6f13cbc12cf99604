#include "decode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "decoders.h"
#include "run.h"
#include "sections.h"
#include "vexor.h"

namespace library {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::FILE* open_for_reading(const std::filesystem::path& file) {
#ifdef _WIN32
  return _wfopen(file.c_str(), L"rb");
#else
  return std::fopen(file.c_str(), "rb");
#endif
}

// Reads the whole file; false with the system's reason.  The decoder's
// offsets are 32-bit: a larger file is refused, not cut.
bool read_whole(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes, std::string& reason) {
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> f(open_for_reading(file));
  if (!f) {
    reason = std::strerror(errno);
    return false;
  }
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  std::size_t got = 0;
  do {
    if (bytes.size() - got < kChunk) bytes.resize(got + kChunk);
    got += std::fread(bytes.data() + got, 1, kChunk, f.get());
    if (got > std::numeric_limits<std::uint32_t>::max()) {
      reason = "larger than the 4 GiB a facility file can address";
      return false;
    }
  } while (!std::feof(f.get()) && !std::ferror(f.get()));
  if (std::ferror(f.get())) {
    reason = std::strerror(errno ? errno : EIO);
    return false;
  }
  bytes.resize(got);
  return true;
}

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

  std::vector<std::uint8_t> bytes;
  std::string reason;
  if (!read_whole(file, bytes, reason)) {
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
  run->in = Input(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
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

}  // namespace library
