#pragma once

#include <wx/iconbndl.h>

// The application icon in its two sizes, 32 x 32 and 16 x 16.
wxIconBundle MakeAppIcons();
