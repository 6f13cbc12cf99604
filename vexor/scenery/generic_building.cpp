// Generic buildings (sub-object kind 1): a GenericBuilding element with
// the scale and textures, around one building of six shapes.
#include "vexor/run.h"
#include "vexor/scenery/scenery_writers.h"

namespace {

// Sub-object data:
//   D+0   f32  scale
//   D+4   4    not read
//   D+8   u16  building shape (table below)
//   D+10  ...  shape block B: u16 fields, each written with %d
constexpr std::uint64_t kBlockStart = 10;

// A u16 field of the shape block.
struct Block {
  Run& run;
  std::uint64_t at;
  int operator()(std::uint64_t field) const { return run.in.u16(at + field); }
};

// Ends the GenericBuilding start tag.
void write_texture_line(Run& run, int bottom, int roof, int top, int window) {
  run.out.print<" bottomTexture=\"%d\"\n\t\t\troofTexture=\"%d\" topTexture=\"%d\" windowTexture=\"%d\" >\n">(
      bottom, roof, top, window);
}

// Rectangular block, shapes 4, 6, 7, 8:
//   0x00 sizeX            0x0C windowTexture        0x18 sizeTopY
//   0x02 sizeZ            0x0E sizeWindowY          0x1A textureIndexTopX
//   0x04 bottomTexture    0x10 textureIndexWindowX  0x1C textureIndexTopZ
//   0x06 sizeBottomY      0x12 textureIndexWindowY  0x1E roofTexture
//   0x08 textureIndexBottomX  0x14 textureIndexWindowZ  0x20 textureIndexRoofX
//   0x0A textureIndexBottomZ  0x16 topTexture       0x22 textureIndexRoofZ
// then by shape:   PEAKED (7)         RIDGE (6), SLANT (8)
//   0x24           sizeRoofY          sizeRoofY
//   0x26           textureIndexRoofY  textureIndexGableY
//   0x28                              gableTexture
//   0x2A                              textureIndexGableZ
//   0x2C                              SLANT: faceTexture
//   0x2E                              SLANT: textureIndexFaceX
//   0x30                              SLANT: textureIndexFaceY
void write_rectangular_head(Run& run, const Block& b, const char* roof) {
  write_texture_line(run, b(0x04), b(0x1E), b(0x16), b(0x0C));
  run.out.print<"\t\t\t<RectangularBuilding\n\t\t\t\troofType=\"%s\"\n">(roof);
  run.out.print<"\t\t\t\tsizeX=\"%d\"\n\t\t\t\tsizeZ=\"%d\"\n\t\t\t\tsizeBottomY=\"%d\"\n">(b(0x00), b(0x02), b(0x06));
}

// FLAT (4) and PEAKED (7).
void write_flat_or_peaked(Run& run, const Block& b, bool peaked) {
  write_rectangular_head(run, b, peaked ? "PEAKED" : "FLAT");
  run.out.print<
      "\t\t\t\ttextureIndexBottomX=\"%d\"\n\t\t\t\ttextureIndexBottomZ=\"%d\"\n\t\t\t\tsizeWindowY=\"%d\"\n"
      "\t\t\t\ttextureIndexWindowX=\"%d\"\n">(b(0x08), b(0x0A), b(0x0E), b(0x10));
  run.out.print<"\t\t\t\ttextureIndexWindowY=\"%d\"\n\t\t\t\ttextureIndexWindowZ=\"%d\"\n\t\t\t\tsizeTopY=\"%d\"\n">(
      b(0x12), b(0x14), b(0x18));
  run.out.print<
      "\t\t\t\ttextureIndexTopX=\"%d\"\n\t\t\t\ttextureIndexTopZ=\"%d\"\n\t\t\t\ttextureIndexRoofX=\"%d\"\n"
      "\t\t\t\ttextureIndexRoofZ=\"%d\"">(b(0x1A), b(0x1C), b(0x20), b(0x22));
  if (!peaked) {
    run.out.print<" />\n">();
    return;
  }
  run.out.print<"\n\t\t\t\tsizeRoofY=\"%d\"\n\t\t\t\ttextureIndexRoofY=\"%d\" />\n">(b(0x24), b(0x26));
}

// RIDGE (6) and SLANT (8); gableTexture (0x28) comes before
// textureIndexGableY (0x26).
void write_ridge_or_slant(Run& run, const Block& b, bool slant) {
  write_rectangular_head(run, b, slant ? "SLANT" : "RIDGE");
  run.out.print<
      "\t\t\t\ttextureIndexBottomX=\"%d\"\n\t\t\t\ttextureIndexBottomZ=\"%d\"\n\t\t\t\tsizeWindowY=\"%d\"\n"
      "\t\t\t\ttextureIndexWindowX=\"%d\"\n\t\t\t\ttextureIndexWindowY=\"%d\"\n"
      "\t\t\t\ttextureIndexWindowZ=\"%d\"\n">(b(0x08), b(0x0A), b(0x0E), b(0x10), b(0x12), b(0x14));
  run.out.print<
      "\t\t\t\tsizeTopY=\"%d\"\n\t\t\t\ttextureIndexTopX=\"%d\"\n\t\t\t\ttextureIndexTopZ=\"%d\"\n"
      "\t\t\t\ttextureIndexRoofX=\"%d\"\n\t\t\t\ttextureIndexRoofZ=\"%d\"\n\t\t\t\tsizeRoofY=\"%d\"\n"
      "\t\t\t\tgableTexture=\"%d\"\n\t\t\t\ttextureIndexGableY=\"%d\"\n\t\t\t\ttextureIndexGableZ=\"%d\"">(
      b(0x18), b(0x1A), b(0x1C), b(0x20), b(0x22), b(0x24), b(0x28), b(0x26), b(0x2A));
  if (!slant) {
    run.out.print<" />\n">();
    return;
  }
  run.out
      .print<"\n\t\t\t\tfaceTexture=\"%d\"\n\t\t\t\ttextureIndexFaceX=\"%d\"\n\t\t\t\ttextureIndexFaceY=\"%d\" />\n">(
          b(0x2C), b(0x2E), b(0x30));
}

// Pyramidal block (9):
//   0x00 sizeX     0x0A sizeBottomY          0x14 textureIndexWindowX  0x1E textureIndexTopX
//   0x02 sizeZ     0x0C textureIndexBottomX  0x16 textureIndexWindowY  0x20 textureIndexTopZ
//   0x04 sizeTopX  0x0E textureIndexBottomZ  0x18 textureIndexWindowZ  0x22 roofTexture
//   0x06 sizeTopZ  0x10 windowTexture        0x1A topTexture           0x24 textureIndexRoofX
//   0x08 bottomTexture  0x12 sizeWindowY     0x1C sizeTopY             0x26 textureIndexRoofZ
void write_pyramidal(Run& run, const Block& b) {
  write_texture_line(run, b(0x08), b(0x22), b(0x1A), b(0x10));
  run.out.print<"\t\t\t<PyramidalBuilding\n\t\t\t\tsizeX=\"%d\"\n\t\t\t\tsizeZ=\"%d\"\n">(b(0x00), b(0x02));
  run.out.print<"\t\t\t\tsizeTopX=\"%d\"\n\t\t\t\tsizeTopZ=\"%d\"\n\t\t\t\tsizeBottomY=\"%d\"\n">(b(0x04), b(0x06),
                                                                                                  b(0x0A));
  run.out.print<"\t\t\t\ttextureIndexBottomX=\"%d\"\n\t\t\t\ttextureIndexBottomZ=\"%d\"\n\t\t\t\tsizeWindowY=\"%d\"\n">(
      b(0x0C), b(0x0E), b(0x12));
  run.out.print<
      "\t\t\t\ttextureIndexWindowX=\"%d\"\n\t\t\t\ttextureIndexWindowY=\"%d\"\n"
      "\t\t\t\ttextureIndexWindowZ=\"%d\"\n">(b(0x14), b(0x16), b(0x18));
  run.out.print<"\t\t\t\tsizeTopY=\"%d\"\n\t\t\t\ttextureIndexTopX=\"%d\"\n\t\t\t\ttextureIndexTopZ=\"%d\"\n">(
      b(0x1C), b(0x1E), b(0x20));
  run.out.print<"\t\t\t\ttextureIndexRoofX=\"%d\"\n\t\t\t\ttextureIndexRoofZ=\"%d\" />\n">(b(0x24), b(0x26));
}

// Multi-sided block (10):
//   0x00 buildingSides  0x0A textureIndexBottomX  0x14 topTexture        0x1E textureIndexRoofX
//   0x02 sizeX          0x0C windowTexture        0x16 sizeTopY          0x20 textureIndexRoofZ
//   0x04 sizeZ          0x0E sizeWindowY          0x18 textureIndexTopX
//   0x06 bottomTexture  0x10 textureIndexWindowX  0x1A roofTexture
//   0x08 sizeBottomY    0x12 textureIndexWindowY  0x1C sizeRoofY
// It has no textureIndexRoofY or smoothing: fixed values stand in.
void write_multi_sided(Run& run, const Block& b) {
  write_texture_line(run, b(0x06), b(0x1A), b(0x14), b(0x0C));
  run.out.print<
      "\t\t\t<!-- WARNING: \"textureIndexRoofY\" and \"smoothing\" are ignored\n"
      "\t\t\t\t(do not compare in BGL files), although required by BglComp -->\n">();
  run.out.print<"\t\t\t<MultiSidedBuilding\n\t\t\t\tbuildingSides=\"%d\"\n">(b(0x00));
  run.out.print<"\t\t\t\tsizeX=\"%d\"\n\t\t\t\tsizeZ=\"%d\"\n\t\t\t\tsizeBottomY=\"%d\"\n">(b(0x02), b(0x04), b(0x08));
  run.out.print<
      "\t\t\t\ttextureIndexBottomX=\"%d\"\n\t\t\t\tsizeWindowY=\"%d\"\n\t\t\t\ttextureIndexWindowX=\"%d\"\n"
      "\t\t\t\ttextureIndexWindowY=\"%d\"\n">(b(0x0A), b(0x0E), b(0x10), b(0x12));
  run.out.print<"\t\t\t\tsizeTopY=\"%d\"\n\t\t\t\ttextureIndexTopX=\"%d\"\n\t\t\t\tsizeRoofY=\"%d\"\n">(
      b(0x16), b(0x18), b(0x1C));
  run.out.print<"\t\t\t\ttextureIndexRoofX=\"%d\"\n\t\t\t\ttextureIndexRoofZ=\"%d\"\n">(b(0x1E), b(0x20));
  run.out.print<"\t\t\t\ttextureIndexRoofY=\"256\"\n\t\t\t\tsmoothing=\"TRUE\" />\n">();
}

enum class ShapeWriter { kFlat, kRidge, kPeaked, kSlant, kPyramidal, kMultiSided };

struct BuildingShape {
  std::uint16_t shape;
  ShapeWriter writer;
  std::uint64_t block_size;
};

constexpr BuildingShape kBuildingShapes[] = {
    {4, ShapeWriter::kFlat, 38},      {6, ShapeWriter::kRidge, 46},     {7, ShapeWriter::kPeaked, 42},
    {8, ShapeWriter::kSlant, 52},     {9, ShapeWriter::kPyramidal, 42}, {10, ShapeWriter::kMultiSided, 36},
};

const BuildingShape* find_shape(std::uint16_t shape) {
  for (const BuildingShape& s : kBuildingShapes)
    if (s.shape == shape) return &s;
  return nullptr;
}

void write_shape(Run& run, const BuildingShape& s, const Block& b) {
  switch (s.writer) {
    case ShapeWriter::kFlat: write_flat_or_peaked(run, b, false); break;
    case ShapeWriter::kPeaked: write_flat_or_peaked(run, b, true); break;
    case ShapeWriter::kRidge: write_ridge_or_slant(run, b, false); break;
    case ShapeWriter::kSlant: write_ridge_or_slant(run, b, true); break;
    case ShapeWriter::kPyramidal: write_pyramidal(run, b); break;
    case ShapeWriter::kMultiSided: write_multi_sided(run, b); break;
  }
}

}  // namespace

// A shape without a writer still closes its start tag and says which
// shape it was, so the document stays well-formed.  A record too short
// for its shape block writes no GenericBuilding.
std::int32_t write_generic_building(Run& run, std::uint16_t, const char* element, std::uint64_t data,
                                    std::int32_t length, std::uint64_t) {
  if (!sub_object_fits(run, element, data, length, kBlockStart)) return static_cast<std::int32_t>(kBlockStart);
  std::uint16_t shape = run.in.u16(data + 8);
  const BuildingShape* s = find_shape(shape);
  std::uint64_t block_size = s ? s->block_size : 0;
  if (!sub_object_fits(run, element, data, length, kBlockStart + block_size))
    return static_cast<std::int32_t>(kBlockStart + block_size);

  run.out.print<"\t\t<%s scale=\"%.2f\"">(element, static_cast<double>(run.in.f32(data)));
  if (s) {
    write_shape(run, *s, Block{run, data + kBlockStart});
  } else {
    run.out.print<" >\n">();
    run.out.print<"\t\t\t<!-- unknown building shape %d -->\n">(shape);
  }
  run.out.print<"\t\t</%s>\n">(element);
  return static_cast<std::int32_t>(kBlockStart + block_size);
}
