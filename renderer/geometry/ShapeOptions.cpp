/*
 * Reads a box from an options record: the loose x, y, w and h first, then a rect entry that
 * overrides all four when it is a Rectangle object or a record.
 */
#include "renderer/geometry/ShapeOptions.h"

#include "renderer/math/Rectangle.h"

namespace calvane::geometry::options {

Box box(const rt::RecordPtr& o) {
  Box b{number(o, "x"), number(o, "y"), number(o, "w"), number(o, "h")};
  const rt::Value rect = get(o, "rect");
  if (auto r = rect.object_as<Rectangle>()) {
    b = {r->x, r->y, r->w, r->h};
  } else if (rect.is_record()) {
    const rt::RecordPtr& r = rect.as_record();
    b = {number(r, "x"), number(r, "y"), number(r, "w"), number(r, "h")};
  }
  return b;
}

}  // namespace calvane::geometry::options
