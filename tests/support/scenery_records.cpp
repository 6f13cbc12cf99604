/*
 * Builds scenery records as bytes. The object builders hand their kind-specific data to
 * scenery_object, which puts the 28-byte placement header before it and derives the size field.
 * Exclusion rectangles have no such header, and model data goes straight into a BglBuilder, where
 * its table entry is filled in last.
 */
#include "tests/support/scenery_records.h"

#include <cstdio>
#include <stdexcept>

Bytes scenery_object(std::uint16_t kind, const ObjectPlacement& at, const Bytes& data,
                     std::optional<std::uint16_t> size) {
  Bytes b;
  // A forced size changes just this field; the data is still appended in full.
  b.u16(kind).u16(size ? *size : static_cast<std::uint32_t>(28 + data.size()));
  b.u32(pack_lon(at.lon)).u32(pack_lat(at.lat)).s32(at.alt_mm);
  b.u16(at.above_ground).u16(at.pitch).u16(at.bank).u16(at.heading).s32(at.image_complexity);
  return b.append(data);
}

std::string object_name(const ObjectId& id) {
  char text[40];
  std::snprintf(text, sizeof text, "%.8x%.8x%.8x%.8x", id[0], id[1], id[2], id[3]);
  return text;
}

std::size_t building_block_size(std::uint16_t shape) {
  switch (shape) {
    case 4: return 38;
    case 6: return 46;
    case 7: return 42;
    case 8: return 52;
    case 9: return 42;
    case 10: return 36;
    default: return 0;
  }
}

Bytes generic_building(const ObjectPlacement& at, const BuildingFields& fields) {
  Bytes data;
  data.f32(fields.scale).zeros(4).u16(fields.shape);
  for (std::uint16_t field : fields.block) data.u16(field);
  std::size_t block = fields.block.size() * 2;
  // A longer block is kept whole, and the test stops the unsigned difference from wrapping. Shape
  // 4 without fields gets 38 zeros, for a 76-byte record.
  if (block < building_block_size(fields.shape)) data.zeros(building_block_size(fields.shape) - block);
  return scenery_object(1, at, data);
}

Bytes library_object(const ObjectPlacement& at, const LibraryFields& fields) {
  Bytes data;
  for (std::uint32_t part : fields.id) data.u32(part);
  data.f32(fields.scale);
  Bytes record = scenery_object(2, at, data);
  if (!fields.attachment) return record;
  const AttachmentFields& a = *fields.attachment;
  // From data offset 0x14, right behind the 48-byte record.
  std::size_t natural = 0x20 + a.attach_point.size() + 1;
  // Leaves out the first 8 bytes, which end with the length field. The default 15-character name
  // makes 48 bytes and stores 40. The record's own size field stays 48, being set before the
  // attachment is added.
  std::uint16_t length = a.length ? *a.length : static_cast<std::uint16_t>(natural - 8);
  record.u16(0x1000).zeros(4).u16(length).zeros(2).u16(a.pitch).u16(a.bank).u16(a.heading).zeros(12);
  record.u8(a.beacon).zeros(3).text(a.attach_point, true);
  return record;
}

Bytes windsock(const ObjectPlacement& at, const WindsockFields& s) {
  Bytes data;
  data.f32(s.pole_height).f32(s.sock_length);
  // Colours are stored blue first, with a zero fourth byte.
  data.u8(s.pole_blue).u8(s.pole_green).u8(s.pole_red).u8(0);
  data.u8(s.sock_blue).u8(s.sock_green).u8(s.sock_red).u8(0);
  data.u16(s.lighted);
  return scenery_object(3, at, data);
}

Bytes effect(const ObjectPlacement& at, const EffectFields& fields) {
  // A longer name would make 80 - size() wrap; one of exactly 80 bytes is stored without a
  // terminator.
  if (fields.name.size() > 80) throw std::invalid_argument("effect name longer than 80 bytes");
  Bytes data;
  data.text(fields.name).zeros(80 - fields.name.size());
  if (fields.params) data.text(*fields.params, true);
  return scenery_object(4, at, data);
}

Bytes refuel_trigger(const ObjectPlacement& at, const RefuelTriggerFields& fields) {
  Bytes data;
  // Weather triggers share kind 7; the first word tells the two apart, 0 meaning refuel.
  data.u16(0).f32(fields.height).u32(fields.fuel).zeros(10);
  return scenery_object(7, at, data);
}

Bytes weather_trigger(const ObjectPlacement& at, const WeatherTriggerFields& fields) {
  Bytes data;
  data.u16(fields.trigger_kind).f32(fields.height).u16(fields.weather).f32(fields.heading).f32(fields.scalar);
  data.s32(fields.count ? *fields.count : static_cast<std::int32_t>(fields.vertices.size()));
  for (const auto& [x, z] : fields.vertices) data.f32(x).f32(z);
  return scenery_object(7, at, data);
}

Bytes taxiway_sign_object(const ObjectPlacement& at, const std::vector<SignEntry>& entries,
                          std::optional<std::int32_t> count) {
  Bytes data;
  data.s32(count ? *count : static_cast<std::int32_t>(entries.size()));
  for (const SignEntry& e : entries) {
    data.f32(e.east).f32(e.north).u16(e.heading).u8(e.size).u8(e.justification).text(e.label, true);
    // The 28 stands for the header still to come. A first label "AB" ends at 47 and gets a pad
    // byte; "A" ends at 46 and gets none.
    if ((28 + data.size()) % 2) data.u8(0);
  }
  return scenery_object(5, at, data);
}

Bytes unknown_object(std::uint16_t kind, const ObjectPlacement& at, const Bytes& data) {
  return scenery_object(kind, at, data);
}

BuiltModels add_model_data_section(BglBuilder& bgl, const std::vector<ModelFields>& models) {
  std::uint32_t table = bgl.here();
  bgl.add_raw_section(kModelDataSection, 1, table, 16);
  // Holds the place of the table entry, whose length field depends on the models appended below.
  bgl.append(Bytes().zeros(16));
  BuiltModels built;
  built.subsection_offset = bgl.here();
  // Model bytes follow the 24-byte entries: two models of 10 and 6 bytes start at 48 and 58.
  std::uint32_t start = static_cast<std::uint32_t>(models.size() * 24);
  Bytes entries;
  for (const ModelFields& m : models) {
    for (std::uint32_t part : m.id) entries.u32(part);
    entries.u32(start).u32(static_cast<std::uint32_t>(m.bytes.size()));
    start += static_cast<std::uint32_t>(m.bytes.size());
  }
  bgl.append(entries);
  for (std::size_t i = 0; i < models.size(); ++i) built.entry_offsets.push_back(built.subsection_offset + 24 * static_cast<std::uint32_t>(i));
  for (const ModelFields& m : models) bgl.append(Bytes().append(m.bytes));
  std::vector<std::uint8_t>& file = bgl.bytes();
  Bytes entry;
  entry.u32(0).u32(static_cast<std::uint32_t>(models.size())).u32(built.subsection_offset).u32(bgl.here() - built.subsection_offset);
  // Overwrites the reserved 16 bytes in place, so the offsets already recorded stay valid.
  std::copy(entry.data.begin(), entry.data.end(), file.begin() + table);
  return built;
}

Bytes exclusion_record(const ExclusionFields& s) {
  Bytes b;
  // The north-west corner comes first, then the south-east; the limits are stored as given, not
  // sorted.
  b.u16(s.flags).u16(0).u32(pack_lon(s.lon_min)).u32(pack_lat(s.lat_max)).u32(pack_lon(s.lon_max));
  return b.u32(pack_lat(s.lat_min));
}
