// Builders for the scenery records: scenery objects of every kind (with
// their placement header), taxiway-sign objects, model data and
// exclusion rectangles.
#ifndef TESTS_SCENERY_RECORDS_H
#define TESTS_SCENERY_RECORDS_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/bgl_builder.h"

inline constexpr std::uint32_t kSceneryObjectSection = 0x25;
inline constexpr std::uint32_t kModelDataSection = 0x2B;
inline constexpr std::uint32_t kExclusionSection = 0x2E;

// The 28-byte header every scenery object starts with.
struct ObjectPlacement {
  double lat = 0.0;
  double lon = 0.0;
  std::int32_t alt_mm = 0;
  std::uint16_t above_ground = 0;
  std::uint16_t pitch = 0;  // 65536 = 360 degrees
  std::uint16_t bank = 0;
  std::uint16_t heading = 0;
  std::int32_t image_complexity = 2;
};

// A scenery object: the header, then `data`.  The size field is 28 + the
// data's size unless `size` forces another value.
Bytes scenery_object(std::uint16_t kind, const ObjectPlacement& at, const Bytes& data,
                     std::optional<std::uint16_t> size = std::nullopt);

// A 128-bit object identifier as four u32, in stored order.
using ObjectId = std::array<std::uint32_t, 4>;
// The identifier as the decoder names it: 32 lower-case hex digits.
std::string object_name(const ObjectId& id);

// Generic building: `block` holds the shape block's u16 fields in stored
// order, padded with zeros to the shape's block size (shapes 4, 6-10).
struct BuildingFields {
  float scale = 1.0f;
  std::uint16_t shape = 4;
  std::vector<std::uint16_t> block;
};
Bytes generic_building(const ObjectPlacement& at, const BuildingFields& fields);
// The block size of a shape, 0 for a shape without one.
std::size_t building_block_size(std::uint16_t shape);

// Library object, optionally with the attached object that follows the
// 48-byte record (the record returned includes it).
struct AttachmentFields {
  std::uint16_t pitch = 0;
  std::uint16_t bank = 0;
  std::uint16_t heading = 0;
  std::uint8_t beacon = 0xF5;
  std::string attach_point = "attachpt_beacon";
  std::optional<std::uint16_t> length;  // L; by default what the fields and name take
};
struct LibraryFields {
  ObjectId id{};
  float scale = 1.0f;
  std::optional<AttachmentFields> attachment;
};
Bytes library_object(const ObjectPlacement& at, const LibraryFields& fields);

struct WindsockFields {
  float pole_height = 0.0f;
  float sock_length = 0.0f;
  std::uint8_t pole_red = 0, pole_green = 0, pole_blue = 0;
  std::uint8_t sock_red = 0, sock_green = 0, sock_blue = 0;
  std::uint16_t lighted = 0;
};
Bytes windsock(const ObjectPlacement& at, const WindsockFields& fields);

// Effect: the name in its 80 bytes, then the zero-terminated parameters
// when there are any.
struct EffectFields {
  std::string name;
  std::optional<std::string> params;
};
Bytes effect(const ObjectPlacement& at, const EffectFields& fields);

struct RefuelTriggerFields {
  float height = 0.0f;
  std::uint32_t fuel = 0;
};
Bytes refuel_trigger(const ObjectPlacement& at, const RefuelTriggerFields& fields);

struct WeatherTriggerFields {
  std::uint16_t trigger_kind = 1;  // anything but 0
  float height = 0.0f;
  std::uint16_t weather = 1;
  float heading = 0.0f;
  float scalar = 0.0f;
  std::vector<std::pair<float, float>> vertices;  // biasX, biasZ
  std::optional<std::int32_t> count;              // the stored count; by default the vertices'
};
Bytes weather_trigger(const ObjectPlacement& at, const WeatherTriggerFields& fields);

// Taxiway-sign object (kind 5).  Entries are padded to even offsets from
// the record start, so the record must start on an even file offset.
struct SignEntry {
  float east = 0.0f;
  float north = 0.0f;
  std::uint16_t heading = 0;  // 65535 = 360 degrees
  std::uint8_t size = 1;
  std::uint8_t justification = 1;
  std::string label;
};
Bytes taxiway_sign_object(const ObjectPlacement& at, const std::vector<SignEntry>& entries,
                          std::optional<std::int32_t> count = std::nullopt);

// A kind without a writer: the header, then the raw data.
Bytes unknown_object(std::uint16_t kind, const ObjectPlacement& at, const Bytes& data);

// One model-data subsection: the entries, then every model's bytes; each
// start field counts from the subsection's offset.
struct ModelFields {
  ObjectId id{};
  std::vector<std::uint8_t> bytes;
};
struct BuiltModels {
  std::uint32_t subsection_offset = 0;
  std::vector<std::uint32_t> entry_offsets;
};
BuiltModels add_model_data_section(BglBuilder& bgl, const std::vector<ModelFields>& models);

struct ExclusionFields {
  std::uint16_t flags = 0x08;
  double lat_min = 0.0, lat_max = 0.0, lon_min = 0.0, lon_max = 0.0;
};
Bytes exclusion_record(const ExclusionFields& fields);

#endif
