// MD5 message digest (RFC 1321), computed incrementally: start with
// md5_init, feed any number of pieces with md5_update, finish with
// md5_final.  Feeding pieces one after the other gives the same digest as
// feeding their concatenation at once.
#ifndef UIDGEN_MD5_H
#define UIDGEN_MD5_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using Md5Digest = std::array<std::uint8_t, 16>;

struct Md5Context {
  std::uint32_t state[4];     // A, B, C, D
  std::uint64_t length;       // bytes fed so far
  std::uint8_t block[64];     // the bytes of the unfinished block
};

void md5_init(Md5Context& context);
void md5_update(Md5Context& context, const void* data, std::size_t size);
// Pads the message, appends its bit length and gives the 16 digest bytes
// (A, B, C, D, each little-endian).  The context must be started again
// before further use.
Md5Digest md5_final(Md5Context& context);

// The digest of one whole text.
Md5Digest md5_digest(std::string_view text);

#endif
