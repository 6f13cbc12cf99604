// The decoder's entry point in-process: a file of models decoded with no
// model sink is sound and writes no file; with a sink, each model's bytes
// are handed over under the name the document gives its file; damage
// lines reach the line sink and the outcome.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/bgl_builder.h"
#include "vexor/decode_bgl.h"
#include "tests/support/scenery_records.h"

namespace {

// Runs the decoder in memory on a small built file and compares the document, the outcome and what
// the sinks received. The two models below are the source of both the input bytes and the expected
// results. The tests build the file, damage it where needed, and pass it to a helper that decodes
// it into a string, while the sinks named in the request collect models and lines for checking
// afterwards.
const ObjectId kHangar{0x3d2c1b0a, 0x71605f4e, 0xa4938271, 0xf9e8d7c6};
const ObjectId kTower{0x1f2e3d4c, 0x5b6a7988, 0x0796a5b4, 0xc3d2e1f0};

const std::vector<ModelFields> kModels = {{kHangar, {1, 2, 3, 4, 5}}, {kTower, {9, 8, 7}}};

std::vector<std::uint8_t> models_file() {
  BglBuilder bgl(1);
  add_model_data_section(bgl, kModels);
  return bgl.build();
}

// Copies each model's bytes, so the comparison after decoding does not depend on how long the
// decoder keeps its buffer. The limit given at construction is what the decoder is told about the
// longest file name.
class KeptModels final : public ModelSink {
 public:
  explicit KeptModels(std::size_t longest) : longest_(longest) {}
  std::size_t longest_file_name() const override { return longest_; }
  void write_model(const std::string& file_name, const std::uint8_t* bytes, std::uint32_t length) override {
    files.emplace_back(file_name, std::vector<std::uint8_t>(bytes, bytes + length));
  }
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;

 private:
  std::size_t longest_;
};

// Joins the lines as they arrive, damage apart from notes, so one comparison checks text, order
// and number together.
class KeptLines final : public DecodeLines {
 public:
  void damage(const char* line) override { damage_lines += line; }
  void note(const char* line) override { notes += line; }
  std::string damage_lines, notes;
};

struct Decoded {
  DecodeOutcome outcome;
  std::string xml;
};

Decoded decode(const std::vector<std::uint8_t>& file, const DecodeRequest& request) {
  Decoded d;
  Output out;
  out.open_memory(&d.xml, std::size_t{1} << 20);
  d.outcome = decode_bgl(file, out, request);
  return d;
}

// The text has CR LF because the output writes each LF that way. It stops after the sourceFile
// line, so whatever follows in the element is not compared.
std::string model_element(const std::string& name, const std::string& source) {
  return "\t<ModelData\r\n\t\tname=\"" + name + "\"\r\n\t\tsourceFile=\"" + source + ".mdl\"\r\n";
}

TEST(DecodeBgl, ModelsWithoutASinkAreNoDamage) {
  KeptLines lines;
  Decoded d = decode(models_file(), {.lines = &lines});
  EXPECT_EQ(d.outcome.status, DecodeStatus::decoded);
  EXPECT_EQ(d.outcome.damage_count, 0u);
  EXPECT_EQ(d.outcome.first_damage, "");
  EXPECT_EQ(d.outcome.write_error, 0);
  EXPECT_EQ(lines.damage_lines + lines.notes, "");
  EXPECT_NE(d.xml.find(model_element(object_name(kHangar), object_name(kHangar))), std::string::npos) << d.xml;
  EXPECT_NE(d.xml.find(model_element(object_name(kTower), object_name(kTower))), std::string::npos) << d.xml;
}

// The catalogue names the hangar's file while the sink can take the name;
// a sink with less room gets the identifier.
TEST(DecodeBgl, SinkGetsEveryModelsBytesUnderItsFileName) {
  ObjectCatalogue catalogue;
  const std::string text = object_name(kHangar) + ",Hangar_Large\n";
  catalogue.add_text(text.data(), text.size());
  // The catalogue text has no entry for the tower, so its file keeps the identifier at each limit.
  const std::string tower = object_name(kTower) + ".mdl";
  struct Case {
    std::size_t longest;
    std::string hangar;
  };
  // "hangar_large.mdl" has 16 characters with its extension, so a limit of 16 just takes it and 15
  // does not.
  for (const Case& c : {Case{255, "hangar_large.mdl"}, Case{16, "hangar_large.mdl"},
                        Case{15, object_name(kHangar) + ".mdl"}}) {
    KeptModels models(c.longest);
    Decoded d = decode(models_file(), {.catalogue = &catalogue, .models = &models});
    EXPECT_EQ(d.outcome.damage_count, 0u);
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> expected = {{c.hangar, kModels[0].bytes},
                                                                                    {tower, kModels[1].bytes}};
    EXPECT_EQ(models.files, expected) << c.longest;
    EXPECT_NE(d.xml.find("sourceFile=\"" + c.hangar + "\""), std::string::npos) << c.longest;
  }
}

// Cut short, the subsection and the tower's model go past the end.
TEST(DecodeBgl, DamageLinesReachTheSinkAndTheOutcome) {
  std::vector<std::uint8_t> file = models_file();
  // The subsection starts at 0x5C and is 0x38 long, so the whole file ends at 0x94 and the cut one
  // at 0x92. The tower's 3 bytes start at 0x91, which leaves just one of them.
  file.resize(file.size() - 2);
  KeptLines lines;
  KeptModels models(255);
  Decoded d = decode(file, {.models = &models, .lines = &lines});
  const std::string first = "Damaged input at offset 0x0000005C: subsection of length 0x38 goes past the end of "
                            "the file (0x36 bytes left)";
  const std::string tower = object_name(kTower);
  EXPECT_EQ(d.outcome.damage_count, 2u);
  EXPECT_EQ(d.outcome.first_damage, first);
  // The sink's lines end in LF, while first_damage holds the same text without it.
  EXPECT_EQ(lines.damage_lines, first + "\nDamaged input at offset 0x00000091: the model " + tower +
                                    " of 0x3 bytes goes past the end of the file; " + tower + ".mdl is not written\n");
  // The hangar's model ends at 0x91, before the cut, and is still handed over. The tower's is left
  // out altogether, not passed on short.
  ASSERT_EQ(models.files.size(), 1u);
  EXPECT_EQ(models.files[0].second, kModels[0].bytes);
}

TEST(DecodeBgl, NotAFacilityFileWritesNothing) {
  std::vector<std::uint8_t> file = models_file();
  // Flipping a bit changes the mark whatever its value, and the empty document shows that the
  // refusal comes before any output.
  file[16] ^= 1;  // the facility mark
  Decoded d = decode(file, {});
  EXPECT_EQ(d.outcome.status, DecodeStatus::not_facility);
  EXPECT_EQ(d.xml, "");
}

}  // namespace
