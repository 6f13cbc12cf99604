// Writes the program's icon file from the drawn icon:
//   quillet_make_icon quillet/quillet.ico
// The file is kept in the sources for the Windows resource compiler; a unit
// test checks that it still matches the drawing.
#include <cstdio>
#include <fstream>

#include "quillet/icon_image.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quillet_make_icon FILE.ico\n");
    return 2;
  }
  const std::string bytes = ico_file(app_icon_images());
  std::ofstream out(argv[1], std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.flush() ? 0 : 1;
}
