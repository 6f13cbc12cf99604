#include "quillet/app_icon.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>

#include "quillet/icon_image.h"

// The same pixels as the program's icon resource, so that no image file
// needs to be read at run time.
static wxIcon to_icon(const IconImage& pixels) {
  wxImage image(pixels.size, pixels.size);
  image.InitAlpha();
  for (int y = 0; y < pixels.size; ++y) {
    for (int x = 0; x < pixels.size; ++x) {
      const uint8_t* p = &pixels.rgba[(static_cast<size_t>(y) * pixels.size + x) * 4];
      image.SetRGB(x, y, p[0], p[1], p[2]);
      image.SetAlpha(x, y, p[3]);
    }
  }
  wxIcon icon;
  icon.CopyFromBitmap(wxBitmap(image));
  return icon;
}

wxIconBundle MakeAppIcons() {
  wxIconBundle icons;
  for (const IconImage& image : app_icon_images()) icons.AddIcon(to_icon(image));
  return icons;
}
