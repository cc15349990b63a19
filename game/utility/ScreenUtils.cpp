/*
 * Compares a window size with the first display's size, obtained through a replaceable function.
 * Both comparisons answer false whenever no size is known.
 */
#include "game/utility/ScreenUtils.h"

#include "engine/core/Vesk.h"
#include "platform/Zerv.h"
#include "platform/windowing/Windowing.h"
#include "runtime/Reflect.h"

namespace utility {

namespace {

// Each missing step gives no size rather than an error: no platform object, no windowing service,
// bounds that are not a record, or a width or height that is not a number.
std::optional<std::pair<int, int>> platformDisplaySize() {
  zerv::Zerv* zerv = vesk::Vesk::get_zerv();
  if (!zerv || !zerv->windowing) return std::nullopt;
  rt::Value bounds = zerv->windowing->display_bounds(0);
  if (!bounds.is_record()) return std::nullopt;
  rt::Value w = bounds.as_record()->get("width"), h = bounds.as_record()->get("height");
  if (!w.is_number() || !h.is_number()) return std::nullopt;
  return std::make_pair(rt::Convert<int>::from(w), rt::Convert<int>::from(h));
}

}  // namespace

std::function<std::optional<std::pair<int, int>>()> ScreenUtils::displaySize = platformDisplaySize;

bool ScreenUtils::IsSysSize(int width, int height) {
  // An empty function, as a test may leave it, counts as no display.
  auto size = displaySize ? displaySize() : std::nullopt;
  return size && size->first == width && size->second == height;
}

bool ScreenUtils::isLargerThanSysSize(int width, int height) {
  auto size = displaySize ? displaySize() : std::nullopt;
  return size && (width > size->first || height > size->second);
}

void ScreenUtils::Reset() {
  displaySize = platformDisplaySize;
}

}  // namespace utility
