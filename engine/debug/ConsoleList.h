#pragma once
// The placing and scrolling that the statistics and scenes views share for a list text shown
// inside the console window: clipped to it below its title, and scrolled by the wheel (or a
// tween) between its top position and the lowest one that still shows its end.
#include "renderer/math/Forward.h"

namespace vesk {
class Text;
}

namespace vesk::debug {

// The rectangle inside the console window that a list is clipped to.
calvane::RectanglePtr list_clip_rect(double margin);

// The list's top position, the lowest one that still shows its end (equal when it fits), and
// how much taller than the window it is.
struct ScrollRange {
  double top = 0;
  double lowest = 0;
  double overflow = 0;
};
ScrollRange scroll_range(Text& list, double margin);

// Scrolls the list by a wheel turn of `amount` units, 0.5 × margin pixels a unit (a positive
// amount moves it up), never past its range.
void wheel_scroll(Text& list, double margin, double amount);

}  // namespace vesk::debug
