// MD5 against the RFC 1321 test suite and against inputs whose lengths
// sit on the padding boundaries (55, 56, 64 bytes and one block further),
// fed whole, byte by byte and split at every point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "uidgen/md5.h"

namespace {

// Writes the high half of each byte first and in lower case, to match the expected strings of the
// tables.
std::string to_hex(const Md5Digest& digest) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t byte : digest) {
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

struct DigestCase {
  std::string input;
  const char* digest;
};

const DigestCase RfcSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"1234567890123456789012345678901234567890"
     "1234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// Lengths where the padding needs one block or spills into a second.
const DigestCase PaddingBoundaries[] = {
    {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
    {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
    {std::string(57, 'a'), "652b906d60af96844ebd21b674f35e93"},
    {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
    {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
    {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
    {std::string(119, 'a'), "8a7bd0732ed6a28ce75f6dabc90e1613"},
    {std::string(120, 'a'), "5f61c0ccad4cac44c75ff505e1f1e537"},
    {std::string(121, 'a'), "f6acfca2d47c87f2b14ca038234d3614"},
    {std::string(128, 'a'), "e510683b3f5ffe4093d021808bc6ff70"},
};

// Feeds one input in three ways that must agree: in one call, one byte per call, and in two parts.
// This exercises the bytes a context holds back between calls until a block is full.
void expect_digest_every_way(const DigestCase& c) {
  SCOPED_TRACE("length " + std::to_string(c.input.size()));
  EXPECT_EQ(to_hex(md5_digest(c.input)), c.digest);

  Md5Context context;
  md5_init(context);
  for (char ch : c.input) md5_update(context, &ch, 1);
  EXPECT_EQ(to_hex(md5_final(context)), c.digest) << "byte by byte";

  // Both ends are included, so at split 0 the first part is empty and at the full length the
  // second. The context is used again after md5_final, which is why each round starts with
  // md5_init.
  for (std::size_t split = 0; split <= c.input.size(); ++split) {
    md5_init(context);
    md5_update(context, c.input.data(), split);
    md5_update(context, c.input.data() + split, c.input.size() - split);
    EXPECT_EQ(to_hex(md5_final(context)), c.digest) << "split at " << split;
  }
}

TEST(Md5, MatchesTheRfcSuite) {
  for (const DigestCase& c : RfcSuite) expect_digest_every_way(c);
}

// Padding adds at least one marker byte and an 8-byte length: 55 + 9 fills one 64-byte block
// exactly, while 56 needs a second. One block further, 119 and 120 do the same.
TEST(Md5, PadsCorrectlyAtBlockBoundaries) {
  for (const DigestCase& c : PaddingBoundaries) expect_digest_every_way(c);
}

// 997 is no multiple of 64, so each full piece moves the position inside the block by 37 bytes.
// After 1003 such pieces 9 bytes remain, and the minimum below cuts the last piece to them.
TEST(Md5, HashesAMillionBytesInUnevenPieces) {
  const std::string chunk(997, 'a');
  Md5Context context;
  md5_init(context);
  std::size_t fed = 0;
  while (fed < 1000000) {
    std::size_t n = std::min(chunk.size(), 1000000 - fed);
    md5_update(context, chunk.data(), n);
    fed += n;
  }
  EXPECT_EQ(to_hex(md5_final(context)), "7707d6ae4e027c70eea2a935c2296f21");
}

// A null pointer is passed with length 0 both before any data and while three bytes are pending;
// the digest must stay that of "abc".
TEST(Md5, EmptyPiecesChangeNothing) {
  Md5Context context;
  md5_init(context);
  md5_update(context, nullptr, 0);
  md5_update(context, "abc", 3);
  md5_update(context, nullptr, 0);
  EXPECT_EQ(to_hex(md5_final(context)), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
