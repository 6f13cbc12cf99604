/*
 * Computes MD5 over input that arrives in pieces of any size. Updates gather bytes into 64-byte
 * blocks and mix each full one into the four state words; the final step pads through the same
 * update path and writes the state out as bytes. Between calls, the total length modulo 64 tells
 * how many bytes of the block buffer are waiting, so length and buffer must change together.
 */
#include "uidgen/md5.h"

#include <bit>
#include <cstring>

namespace {

// The additive constants: the integer part of |sin(i + 1)| * 2^32.
constexpr std::uint32_t RoundConstants[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee,
    0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be,
    0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa,
    0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c,
    0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05,
    0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039,
    0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1,
    0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left-rotation counts, four per round.
constexpr int RoundShifts[4][4] = {
    {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Works byte by byte, so neither alignment nor host byte order matters. The casts come before the
// shifts because a byte shifted by 24 as a signed int could overflow.
std::uint32_t load_le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) |
         static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 |
         static_cast<std::uint32_t>(p[3]) << 24;
}

void store_le32(std::uint8_t* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Mixes one 64-byte block into the state: four rounds of sixteen steps.
void md5_transform(std::uint32_t state[4], const std::uint8_t* block) {
  std::uint32_t words[16];
  for (int i = 0; i < 16; ++i) words[i] = load_le32(block + 4 * i);

  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    int round = i / 16;
    std::uint32_t f;
    int word;
    // Every round uses each of the 16 words once, in its own order: step 16 starts with word 81 %
    // 16 = 1, step 32 with 101 % 16 = 5, step 48 with 0.
    switch (round) {
      case 0: f = (b & c) | (~b & d); word = i; break;
      case 1: f = (d & b) | (~d & c); word = (5 * i + 1) % 16; break;
      case 2: f = b ^ c ^ d;          word = (3 * i + 5) % 16; break;
      default: f = c ^ (b | ~d);      word = (7 * i) % 16; break;
    }
    std::uint32_t sum = a + f + RoundConstants[i] + words[word];
    // The words move along in this order so that each is copied before it is overwritten; b comes
    // last, as c needs its old value.
    a = d;
    d = c;
    c = b;
    b = b + std::rotl(sum, RoundShifts[round][i % 4]);
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void md5_init(Md5Context& context) {
  context.state[0] = 0x67452301;
  context.state[1] = 0xefcdab89;
  context.state[2] = 0x98badcfe;
  context.state[3] = 0x10325476;
  context.length = 0;
  std::memset(context.block, 0, sizeof context.block);
}

void md5_update(Md5Context& context, const void* data, std::size_t size) {
  // Leaves before the pointer is used, so an empty piece may come with a null one.
  if (size == 0) return;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::size_t used = static_cast<std::size_t>(context.length % 64);
  context.length += size;

  // Top up a partly filled block first.
  if (used > 0) {
    std::size_t take = 64 - used < size ? 64 - used : size;
    std::memcpy(context.block + used, bytes, take);
    bytes += take;
    size -= take;
    // Still short of a full block, so the bytes wait for the next call.
    if (used + take < 64) return;
    md5_transform(context.state, context.block);
  }
  // Full blocks are mixed straight from the caller's memory; only the tail of under 64 bytes is
  // copied.
  for (; size >= 64; bytes += 64, size -= 64) md5_transform(context.state, bytes);
  if (size > 0) std::memcpy(context.block, bytes, size);
}

Md5Digest md5_final(Md5Context& context) {
  // A 1 bit, zeros up to 56 bytes into a block, then the message length
  // in bits as a little-endian 64-bit number (modulo 2^64).
  std::uint64_t bit_length = context.length * 8;
  std::size_t used = static_cast<std::size_t>(context.length % 64);
  std::uint8_t padding[64] = {0x80};
  // Ranges from 1 to 64, so the padding array suffices. With 55 bytes waiting it is 1; with 56, as
  // for the identifier's input, the length no longer fits and 64 are added, making 56 + 64 + 8 =
  // 128 bytes.
  std::size_t pad = used < 56 ? 56 - used : 120 - used;
  md5_update(context, padding, pad);

  std::uint8_t length_bytes[8];
  store_le32(length_bytes, static_cast<std::uint32_t>(bit_length));
  store_le32(length_bytes + 4, static_cast<std::uint32_t>(bit_length >> 32));
  // These 8 bytes complete the block, so the update mixes it in and the state is final. The bit
  // length was taken earlier because padding also raises the counted length.
  md5_update(context, length_bytes, sizeof length_bytes);

  Md5Digest digest;
  for (int i = 0; i < 4; ++i) store_le32(digest.data() + 4 * i, context.state[i]);
  return digest;
}

Md5Digest md5_digest(std::string_view text) {
  Md5Context context;
  md5_init(context);
  md5_update(context, text.data(), text.size());
  return md5_final(context);
}
