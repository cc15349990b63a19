/*
 * Runs a button whose hit test is a geometry. init subscribes it to the shared pointer handling
 * and ondestroy takes it out again. Each mouse move's hit result goes to pointerMoved, and each
 * press or release goes with its matching callback to pointerPressed.
 */
#include "game/ui/GeomButton.h"

#include "engine/core/Vesk.h"
#include "engine/utils/Utils.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace ui {

// m_inside is cleared before the base is built; a null record leaves m_geom empty.
void GeomButton::construct(const rt::RecordPtr& options) {
  m_inside = false;
  vesk::Entity::construct(options);
  if (options) m_geom = options->get("geom").object_as<calvane::geometry::Geometry>();
}

void GeomButton::init() {
  vesk::Entity::init();
  listenPointer(*this);
}

void GeomButton::ondestroy() {
  unlistenPointer(*this);
}

void GeomButton::destroy(bool from_parent) {
  if (m_geom) m_geom->drop();
  vesk::Entity::destroy(from_parent);
}

// False whenever the geometry, the event, its position, the engine's utils or their geometry
// helper is missing.
bool GeomButton::hit(const std::shared_ptr<vesk::MouseEvent>& event) const {
  auto utils = vesk::Vesk::utils;
  if (!m_geom || !event || !event->pos || !utils || !utils->geometry) return false;
  return utils->geometry->point_in_geometry(*event->pos, *m_geom);
}

void GeomButton::onmousemove(const std::shared_ptr<vesk::MouseEvent>& event) {
  pointerMoved(*this, hit(event));
}

void GeomButton::onmousedown(const std::shared_ptr<vesk::MouseEvent>&) {
  pointerPressed(*this, m_onDown);
}

void GeomButton::onmouseup(const std::shared_ptr<vesk::MouseEvent>&) {
  pointerPressed(*this, m_onUp);
}

const rt::TypeInfo& GeomButton::classInfo() {
  static const rt::TypeInfo info = [] {
    rt::TypeBuilder<GeomButton> b("ui.GeomButton", &vesk::Entity::type_table());
    b.factory([](const rt::Args& a) {
       return vesk::Entity::create<GeomButton>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
     })
        .field("m_inside", &GeomButton::m_inside)
        .field("m_geom", GetFn<GeomButton>([](GeomButton& c) { return rt::Value(c.m_geom); }),
               SetFn<GeomButton>([](GeomButton& c, const rt::Value& v) {
                 if (auto g = v.object_as<calvane::geometry::Geometry>()) c.m_geom = g;
               }));
    addCallbackMembers<GeomButton, GeomButton>(b);
    return b.build();
  }();
  return info;
}

const rt::TypeInfo& GeomButton::type_info() const {
  return classInfo();
}

}  // namespace ui
