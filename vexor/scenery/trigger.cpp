// Triggers (sub-object kind 7): a refuel/repair point with its fuel, or a
// weather area outlined by vertices.
#include <string>

#include "vexor/airports/airport_words.h"
#include "vexor/run.h"
#include "vexor/scenery/scenery_writers.h"

namespace {

// Sub-object data:
//   D+0   u16  trigger kind: 0 refuel/repair, anything else weather
//   D+2   f32  trigger height
// refuel/repair:
//   D+6   u32  fuel word (the airport services words)
// weather:
//   D+6   u16  weather kind (table below)
//   D+8   f32  heading
//   D+12  f32  scalar
//   D+16  s32  vertex count n
//   D+20  8n   vertices: f32 biasX, f32 biasZ
constexpr std::uint64_t kRefuelSize = 10;
constexpr std::uint64_t kWeatherSize = 20;
constexpr std::uint64_t kVertexSize = 8;

constexpr const char* WeatherWords[5] = {nullptr, "RIDGE_LIFT", "NONDIRECTIONAL_TURBULENCE", "DIRECTIONAL_TURBULENCE",
                                         "THERMAL"};

std::string weather_word(std::uint16_t kind) {
  return kind >= 1 && kind <= 4 ? WeatherWords[kind] : std::to_string(kind);
}

void write_refuel_repair(Run& run, std::uint64_t data) {
  run.out.print<"\"REFUEL_REPAIR\" triggerHeight=\"%.2f\" >\n">(static_cast<double>(run.in.f32(data + 2)));
  std::uint32_t fuel = run.in.u32(data + 6);
  FuelWords words;
  if (find_fuel_word(fuel, &words))
    run.out.print<"\t\t\t<Fuel type=\"%s\" availability=\"%s\" /> <!-- val: %.8X -->\n">(words.type, words.availability,
                                                                                         fuel);
  else
    run.out.print<"\t\t\t<Fuel type=\"JET\" availability=\"NO\" /> <!-- default val -->\n">();
}

// A vertex list that runs past the record keeps the vertices inside it.
std::int32_t write_weather(Run& run, std::uint64_t data, std::int32_t length) {
  run.out.print<"\"WEATHER\" triggerHeight=\"%.2f\" >\n">(static_cast<double>(run.in.f32(data + 2)));
  std::int32_t n = run.in.s32(data + 16);
  std::uint64_t count = n > 0 ? static_cast<std::uint64_t>(n) : 0;
  std::uint64_t room = (static_cast<std::uint64_t>(length) - kWeatherSize) / kVertexSize;
  if (count > room) {
    run.in.report_damage(data + kWeatherSize, "a vertex list of %d vertices goes past the end of its trigger (room for %llu)",
                         n, static_cast<unsigned long long>(room));
    count = room;
  }
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t v = data + kWeatherSize + kVertexSize * i;
    run.out.print<"\t\t\t<Vertex biasX = \"%.2f\" biasZ=\"%.2f\" />\n">(static_cast<double>(run.in.f32(v)),
                                                                        static_cast<double>(run.in.f32(v + 4)));
  }
  run.out.print<"\t\t\t<TriggerWeatherData type=\"%s\"\n\t\t\t\theading=\"%.2f\" scalar=\"%.2f\" />\n">(
      weather_word(run.in.u16(data + 6)), static_cast<double>(run.in.f32(data + 8)),
      static_cast<double>(run.in.f32(data + 12)));
  return static_cast<std::int32_t>(kWeatherSize + kVertexSize * count);
}

}  // namespace

// 20 for a refuel/repair trigger, 20 + 8 per vertex for a weather trigger.
std::int32_t write_trigger(Run& run, std::uint16_t, const char* element, std::uint64_t data, std::int32_t length,
                           std::uint64_t) {
  if (!sub_object_fits(run, element, data, length, 2)) return kWeatherSize;
  bool refuel = run.in.u16(data) == 0;
  if (!sub_object_fits(run, element, data, length, refuel ? kRefuelSize : kWeatherSize)) return kWeatherSize;
  run.out.print<"\t\t<%s type=">(element);
  std::int32_t result = static_cast<std::int32_t>(kWeatherSize);
  if (refuel)
    write_refuel_repair(run, data);
  else
    result = write_weather(run, data, length);
  run.out.print<"\t\t</%s>\n">(element);
  return result;
}
