/*
 * Implements the shared control helpers: frame reading that copes with null or partial values,
 * frame records, world placement, and the thrown error of a misused control.
 */
#include "game/ui/ControlSupport.h"

#include <stdexcept>

#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace ui {

AtlasFrame readFrame(const rt::Value& frame) {
  AtlasFrame out;
  if (frame.is_null()) return out;
  // A `uv` that is not a `Rectangle` leaves x, y, w and h at 0, while `size` is still read on its
  // own.
  if (auto uv = rt::get(frame, "uv").object_as<calvane::Rectangle>()) {
    out.x = uv->x;
    out.y = uv->y;
    out.w = uv->w;
    out.h = uv->h;
  }
  if (auto size = rt::get(frame, "size").object_as<calvane::Vector>()) {
    out.width = size->x;
    out.height = size->y;
  }
  return out;
}

rt::RecordPtr frameRecord(const vesk::importers::texturepacker::TexturePackerFramePtr& frame) {
  if (!frame) return nullptr;
  return rt::Record::make({{"uv", frame->uv}, {"size", frame->size}});
}

calvane::SpatialPtr worldOf(const calvane::TransformPtr& transform) {
  auto world = transform->get_world();
  world->decompose(true);
  return world;
}

void controlError(const std::string& className, const std::string& problem) {
  // For example, a class name "Bar" with the problem "no texture" throws "Bar:: no texture".
  throw std::runtime_error(className + ":: " + problem);
}

}  // namespace ui
