#pragma once
// Comparisons of a window size with the size of the first display.
#include <functional>
#include <optional>
#include <utility>

namespace utility {

class ScreenUtils {
 public:
  ScreenUtils() = delete;

  // Width and height of display 0; none without a platform or when the bounds hold no numbers.
  // Tests put their own display here.
  static std::function<std::optional<std::pair<int, int>>()> displaySize;

  // True when the display is exactly width by height (false without a display size).
  static bool IsSysSize(int width, int height);
  // True when width or height exceeds the display's (false without a display size).
  static bool isLargerThanSysSize(int width, int height);
  // `displaySize` back to the platform's display.
  static void Reset();
};

}  // namespace utility
