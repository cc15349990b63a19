/*
 * Stores only the window's width and height, as doubles. Every read derives the integer size,
 * middle and bounds through get_w and get_h, so a change made by internal_resized shows up in all
 * of them at once. The constructor is protected, which leaves create as the path that also builds
 * the cursor. The reflected type exposes the derived values as read-only properties.
 */
#include "engine/core/Screen.h"

#include <cmath>

#include "engine/core/Cursor.h"
#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace vesk {

Screen::Screen(Core* core_, int width_, int height_)
    : width(width_), height(height_), core(core_) {}

std::shared_ptr<Screen> Screen::create(Core* core, int width, int height) {
  // The screen has to exist before the cursor, because the cursor is built from the raw pointer
  // screen.get().
  std::shared_ptr<Screen> screen(new Screen(core, width, height));
  screen->cursor = std::make_shared<Cursor>(screen.get());
  return screen;
}

bool Screen::point_inside(const calvane::Vector& p) const { return point_inside_xy(p.x, p.y); }

bool Screen::point_inside_xy(double x, double y) const {
  // Both edges count as inside: with width 800, x = 800 is inside and x = 800.5 is not. Any
  // negative coordinate is outside.
  return x >= 0 && y >= 0 && x <= width && y <= height;
}

void Screen::internal_resized(double w, double h) {
  // These values are stored as given; the integer conversion happens only later, inside get_w and
  // get_h.
  width = w;
  height = h;
}

int Screen::get_w() const { return rt::to_int32_nan_min(width); }
int Screen::get_h() const { return rt::to_int32_nan_min(height); }

std::shared_ptr<calvane::Vector> Screen::get_mid() const {
  // Adding 0.5 before floor rounds halves upward. For example, w = 801 gives floor(401.0) = 401
  // and w = 800 gives floor(400.5) = 400.
  return std::make_shared<calvane::Vector>(std::floor(get_w() * 0.5 + 0.5),
                                           std::floor(get_h() * 0.5 + 0.5));
}

std::shared_ptr<calvane::Vector> Screen::get_size() const {
  return std::make_shared<calvane::Vector>(get_w(), get_h());
}

std::shared_ptr<calvane::Rectangle> Screen::get_bounds() const {
  // The rectangle always starts at the origin and spans the converted integer size.
  return std::make_shared<calvane::Rectangle>(0, 0, get_w(), get_h());
}

std::string Screen::toString() const {
  // Prints the integers from get_w and get_h, not the stored doubles.
  return "vesk.Screen({ w:" + std::to_string(get_w()) + ", h:" + std::to_string(get_h()) + " })";
}

const rt::TypeInfo& Screen::type_info() const {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Screen>("vesk.Screen")
          .field("width", &Screen::width)
          .field("height", &Screen::height)
          .field("cursor", &Screen::cursor)
          .property("w", &Screen::get_w, nullptr)
          .property("h", &Screen::get_h, nullptr)
          .property("mid", &Screen::get_mid, nullptr)
          .property("size", &Screen::get_size, nullptr)
          .property("bounds", &Screen::get_bounds, nullptr)
          .method("point_inside_xy",
                  [](Screen& s, const rt::Args& a) {
                    return rt::Value(
                        s.point_inside_xy(rt::arg(a, 0).to_number(), rt::arg(a, 1).to_number()));
                  })
          .method("toString", [](Screen& s, const rt::Args&) { return rt::Value(s.toString()); })
          .build();
  return info;
}

}  // namespace vesk
