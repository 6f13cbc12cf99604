// The application icon as plain pixels, and the Windows icon file made of
// them; the window glue and the program's resources both draw on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One square image, rows top to bottom, four bytes a pixel: red, green,
// blue, alpha.
struct IconImage {
  int size = 0;
  std::vector<uint8_t> rgba;
};

// A quill on a blue tile with cut corners, drawn at `size` x `size`.
IconImage draw_app_icon(int size);

// The bytes of an ".ico" file holding the images in 32-bit colour with
// alpha (the form Windows has read since XP), largest first as given.
std::string ico_file(const std::vector<IconImage>& images);

// The sizes the program carries: 32 x 32 and 16 x 16.
std::vector<IconImage> app_icon_images();
