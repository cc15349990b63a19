/*
 * Builds a separator's drawing. `construct` checks the options, fills in a default depth and size,
 * cuts a nine-slice from the atlas frame and hangs it at the separator's origin. Depth and
 * visibility are read and written straight through to the nine-slice, while the size lives in the
 * kept options record. `ondestroy` destroys the nine-slice and stops the mouse listening of the
 * base control.
 */
#include "game/ui/Separator.h"

#include "game/ui/ControlSupport.h"
#include "renderer/math/Vector.h"
#include "renderer/spatial/Transform.h"
#include "runtime/Reflect.h"

namespace ui {

void Separator::construct(const rt::RecordPtr& options) {
  // The base control is built first; the checks below run after it.
  UIControl::construct(options);
  if (!options) controlError("Separator", "Options is null");
  if (options->get("frame").is_null()) controlError("Separator", "Frame is null");
  if (options->get("texture").is_null()) controlError("Separator", "Texture is null");
  // The defaults are written into the caller's own record, so the caller sees them afterwards.
  if (options->get("depth").is_null()) options->set("depth", 0);
  if (options->get("size").is_null()) options->set("size", calvane::Vector::create(0, 0));

  // The frame record becomes an atlas frame, whose x, y, w and h become the nine-slice's source
  // rectangle.
  const AtlasFrame frame = readFrame(options->get("frame"));
  auto sliceOptions = rt::Record::make({{"texture", options->get("texture")},
                                        {"left", options->get("left")},
                                        {"top", options->get("top")},
                                        {"right", options->get("right")},
                                        {"bottom", options->get("bottom")},
                                        {"source_x", frame.x},
                                        {"source_y", frame.y},
                                        {"source_w", frame.w},
                                        {"source_h", frame.h}});
  m_nineslice = vesk::Entity::create<vesk::NineSlice>(sliceOptions);
  // The depth is read back from the record, so the default of 0 applies when none was given.
  m_nineslice->set_depth(options->get("depth").to_number());
  m_nineslice->transform->set_parent(transform);
  auto size = options->get("size").object_as<calvane::Vector>();
  // A size that is not a vector gives a bar of 0 by 0.
  m_nineslice->create(calvane::Vector::create(0, 0), size ? size->x : 0, size ? size->y : 0, false);
  m_options = options;
}

void Separator::ondestroy() {
  if (m_nineslice) m_nineslice->destroy(true);
  unlistenMouse();
}

calvane::VectorPtr Separator::get_size() const {
  // Without a kept record there is no size, and this returns null.
  return m_options ? m_options->get("size").object_as<calvane::Vector>() : nullptr;
}

calvane::VectorPtr Separator::set_size(const calvane::VectorPtr& value) {
  m_options->set("size", value);
  return value;
}

double Separator::get_depth() const {
  // These pass-throughs rely on `m_nineslice`, which `construct` always sets once its checks pass.
  return m_nineslice->depth;
}

double Separator::set_depth(double value) {
  return m_nineslice->set_depth(value);
}

bool Separator::get_visible() const {
  return m_nineslice->visible;
}

bool Separator::set_visible(bool value) {
  return m_nineslice->set_visible(value);
}

const rt::TypeInfo& Separator::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Separator>("ui.Separator", &UIControl::classInfo())
          .factory([](const rt::Args& a) {
            return vesk::Entity::create<Separator>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("m_nineslice",
                 GetFn<Separator>([](Separator& s) { return rt::Value(s.m_nineslice); }),
                 SetFn<Separator>([](Separator& s, const rt::Value& v) {
                   // A value that is not a NineSlice is ignored, and the current bar stays.
                   if (auto n = v.object_as<vesk::NineSlice>()) s.m_nineslice = n;
                 }))
          .field("m_options", &Separator::m_options)
          .property("size", &Separator::get_size, &Separator::set_size)
          .property("depth", &Separator::get_depth, &Separator::set_depth)
          .property("visible", &Separator::get_visible, &Separator::set_visible)
          .build();
  return info;
}

const rt::TypeInfo& Separator::type_info() const {
  return classInfo();
}

}  // namespace ui
