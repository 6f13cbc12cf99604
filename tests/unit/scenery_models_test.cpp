// Which catalogue names may name a model file: only a plain file inside
// the output folder.
#include <gtest/gtest.h>

#include "vexor/scenery/scenery_writers.h"

namespace {

// Checks is_plain_file_name on names it must accept and names it must refuse. The accepted ones
// include near misses such as console, lpt10 and comx, which only begin like a device name.
TEST(PlainFileName, AcceptsOrdinaryNames) {
  for (const char* name : {"hangar_large", "control tower", "a.b", "fuel-truck_2", "x.", "caf\xE9", "con_tower",
                           "console", "lpt10", "comx"})
    EXPECT_TRUE(is_plain_file_name(name)) << name;
}

TEST(PlainFileName, RefusesNamesThatLeaveTheFolderOrNameADevice) {
  // Device names are refused in either case, and also with an extension or a blank before it. Two
  // dots in a row are refused anywhere, as in x..y.
  for (const char* name : {"", "..", "../up", "a/..", "sub/model", "sub\\model", "/abs", "\\\\server\\share",
                           "c:model", "C:\\x", "model:stream", "x..y", "a|b", "a?b", "a*b", "a<b", "a>b", "a\"b",
                           "tab\there", "bell\x07", "con", "CON", "nul.txt", "aux", "prn.mdl", "com1", "lpt9.x",
                           "con .txt"})
    EXPECT_FALSE(is_plain_file_name(name)) << name;
  EXPECT_FALSE(is_plain_file_name(nullptr));
}

}  // namespace
