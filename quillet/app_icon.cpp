#include "app_icon.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/icon.h>
#include <wx/image.h>

// A quill on a blue tile, drawn at each size so that no image file ships
// with the program.
static wxIcon draw_icon(int size) {
  wxImage image(size, size);
  image.InitAlpha();
  const double s = size / 32.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double fx = (x + 0.5) / s, fy = (y + 0.5) / s;
      const bool corner = (fx < 3 || fx > 29) && (fy < 3 || fy > 29);
      // The feather: a band along the diagonal from bottom left to top right.
      const double along = (fx + (32 - fy)) / 2.0, across = (fx - (32 - fy)) / 1.4142;
      const double half = along < 6 ? 0.8 : 0.8 + (along - 6) * 0.22;
      const bool feather = along > 4 && along < 28 && across > -half && across < half * 0.6;
      unsigned char r = 40, g = 90, b = 170;
      if (feather) r = g = b = 250;
      image.SetRGB(x, y, r, g, b);
      image.SetAlpha(x, y, corner ? 0 : 255);
    }
  }
  wxIcon icon;
  icon.CopyFromBitmap(wxBitmap(image));
  return icon;
}

wxIconBundle MakeAppIcons() {
  wxIconBundle icons;
  icons.AddIcon(draw_icon(32));
  icons.AddIcon(draw_icon(16));
  return icons;
}
