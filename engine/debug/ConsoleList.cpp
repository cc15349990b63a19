/*
 * Derives a console list's clip rectangle and scroll limits from the debug window's position and
 * size and the console padding, then clamps wheel scrolling to those limits.
 */
#include "engine/debug/ConsoleList.h"

#include "engine/debug/DebugContext.h"
#include "engine/visuals/Text.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"

namespace vesk::debug {

calvane::RectanglePtr list_clip_rect(double m) {
  auto ip = console_window_pos();
  auto is = console_window_size();
  return calvane::Rectangle::create(ip->x + 0.5 * m, ip->y + 1.5 * m, is->x - m, is->y - 2.5 * m);
}

ScrollRange scroll_range(Text& list, double m) {
  ScrollRange r;
  r.overflow = (list.text_bounds ? list.text_bounds->h : 0) - (console_window_size()->y - m);
  r.top = console_padding()->y + 1.5 * m;
  // With a 500-high text, a 300-high window and margin 10, overflow is 500 − 290 = 210 and lowest
  // is top − 230. The list can then rise 230 pixels, while a list that fits stays at top.
  r.lowest = r.overflow > 0 ? r.top - (r.overflow + 2 * m) : r.top;
  return r;
}

void wheel_scroll(Text& list, double m, double amount) {
  const ScrollRange r = scroll_range(list, m);
  auto pos = list.get_pos();
  double y = pos->y - amount * (0.5 * m);
  if (y < r.lowest)
    y = r.lowest;
  else if (y > r.top)
    y = r.top;
  pos->set_y(y);
}

}  // namespace vesk::debug
