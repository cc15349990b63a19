#pragma once
// The window sizes the menu offers, for display tests typed over them: each screen is drawn at
// the whole ratio of the 480 by 270 layout that fits (2, 2 and 3; the 960 by 640 window shows
// the layout with room to spare below). A picture saved from such a test is named
// "<view>_<w>x<h>" in OSTREVEL_PICTURES.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Picture.h"

namespace testsupport {

template <int Width, int Height>
struct WindowSize {
  static constexpr int w = Width, h = Height;
  static std::string picture(const std::string& view) {
    return view + "_" + std::to_string(w) + "x" + std::to_string(h);
  }
};

using MenuWindowSizes =
    ::testing::Types<WindowSize<960, 540>, WindowSize<960, 640>, WindowSize<1440, 810>>;

}  // namespace testsupport
