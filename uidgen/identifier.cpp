/*
 * Turns a seed, a local time and a volume serial number into a printable identifier. The seeded
 * generator yields a real that is scaled to a 31-bit number; this, the time bytes and the serial
 * become hexadecimal text, which is hashed with MD5 and laid out as a line. The caller owns the
 * generator state, and nothing else is kept between calls.
 */
#include "uidgen/identifier.h"

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

void append_hex_byte(std::string& text, std::uint8_t byte) {
  text += HexDigits[byte >> 4];
  text += HexDigits[byte & 0x0F];
}

}  // namespace

UniformGenerator generator_seed(std::uint32_t tick_count, std::uint32_t entropy) {
  return UniformGenerator{static_cast<std::uint64_t>(tick_count) << 32 | entropy};
}

// Each call advances the state by an odd constant and scrambles a copy. Dropping 11 bits leaves
// 53, which a double holds exactly, so the result stays below 1.
double generator_next_uniform(UniformGenerator& generator) {
  generator.state += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = generator.state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

// Both limits are tested before the cast, since converting an out-of-range double is undefined.
// 0.5 gives 1073741823.
std::uint32_t random_number_from_uniform(double u) {
  if (!(u > 0.0)) return 0;  // also catches NaN
  double scaled = u * RandomScale;
  if (!(scaled < RandomScale)) return RandomScale - 1;
  return static_cast<std::uint32_t>(scaled);
}

std::string format_hex32(std::uint32_t value) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8)
    append_hex_byte(text, static_cast<std::uint8_t>(value >> shift));
  return text;
}

std::array<std::uint8_t, 16> local_time_bytes(const LocalTime& time) {
  const std::uint16_t fields[8] = {time.year,   time.month,  time.day_of_week,
                                   time.day,    time.hour,   time.minute,
                                   time.second, time.milliseconds};
  std::array<std::uint8_t, 16> bytes;
  for (int i = 0; i < 8; ++i) {
    // Shifts and masks fix the byte order on any host: year 2024 (0x07E8) is stored as E8 07.
    bytes[2 * i] = static_cast<std::uint8_t>(fields[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(fields[i] >> 8);
  }
  return bytes;
}

HashInputPieces hash_input_pieces(std::uint32_t random_number,
                                  const LocalTime& time, std::uint32_t serial) {
  std::string time_piece;
  std::array<std::uint8_t, 16> bytes = local_time_bytes(time);
  // Going backwards puts each field's high byte first, so year 2024 closes the piece as "07E8".
  for (int i = 15; i >= 0; --i) append_hex_byte(time_piece, bytes[i]);
  return {format_hex32(random_number), time_piece, format_hex32(serial), "00000000"};
}

std::string build_hash_input(std::uint32_t random_number, const LocalTime& time,
                             std::uint32_t serial) {
  std::string text;
  for (const std::string& piece : hash_input_pieces(random_number, time, serial))
    text += piece;
  return text;
}

// Gives the same digest as hashing the text from build_hash_input.
Md5Digest hash_identifier(const HashInputPieces& pieces) {
  Md5Context context;
  md5_init(context);
  for (const std::string& piece : pieces)
    md5_update(context, piece.data(), piece.size());
  return md5_final(context);
}

std::string format_identifier_line(const Md5Digest& digest) {
  std::string line;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    append_hex_byte(line, digest[i]);
    if (i % 4 == 3) line += ' ';
  }
  line += "\r\n";
  return line;
}
