// Control identifiers of the two dialogs. The Cancel command keeps the
// platform's own identifier (wxID_CANCEL), so Esc and the close box reach it.
#pragma once

enum ControlId {
  IDC_INFILE = 1000,         // input file edit
  IDC_BROWSE = 1001,         // "..."
  IDC_TERSE = 1002,          // -t
  IDC_FEET = 1003,           // -f
  IDC_MILES = 1004,          // -m
  IDC_LATLON = 1005,         // -d
  IDC_PARTIAL = 1006,        // -r -n -e
  IDC_CENTER_LAT = 1007,
  IDC_CENTER_LON = 1008,
  IDC_RADIUS = 1009,
  IDC_GO = 1010,
  IDC_OUTPUT_LIST = 1011,    // the output window's list box
  IDC_MAP = 1012,            // the output window's "Map"
  IDC_LIBRARY = 1013,        // "Library...", when the library index is built
};
