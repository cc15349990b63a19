#include "game/ui/GeomButton.h"

#include "engine/core/Ev.h"
#include "engine/core/Vesk.h"
#include "engine/utils/Utils.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace ui {

void GeomButton::construct(const rt::RecordPtr& options) {
  m_inside = false;
  vesk::Entity::construct(options);
  if (options) m_geom = options->get("geom").object_as<calvane::geometry::Geometry>();
}

void GeomButton::init() {
  vesk::Entity::init();
  _listen(vesk::Ev::mousedown, nullptr, true);
  _listen(vesk::Ev::mousemove, nullptr, true);
  _listen(vesk::Ev::mouseup, nullptr, true);
}

void GeomButton::ondestroy() {
  _unlisten(vesk::Ev::mousedown, nullptr, true);
  _unlisten(vesk::Ev::mousemove, nullptr, true);
  _unlisten(vesk::Ev::mouseup, nullptr, true);
}

void GeomButton::destroy(bool from_parent) {
  if (m_geom) m_geom->drop();
  vesk::Entity::destroy(from_parent);
}

void GeomButton::notify(const Callback& callback) {
  if (callback) callback(std::static_pointer_cast<GeomButton>(shared_from_this()));
}

bool GeomButton::hit(const std::shared_ptr<vesk::MouseEvent>& event) const {
  auto utils = vesk::Vesk::utils;
  if (!m_geom || !event || !event->pos || !utils || !utils->geometry) return false;
  return utils->geometry->point_in_geometry(*event->pos, *m_geom);
}

void GeomButton::onmousemove(const std::shared_ptr<vesk::MouseEvent>& event) {
  const bool inside = hit(event);
  if (inside && !m_inside) {
    m_inside = true;
    notify(m_onEnter);
  } else if (!inside && m_inside) {
    m_inside = false;
    notify(m_onExit);
  }
}

void GeomButton::onmousedown(const std::shared_ptr<vesk::MouseEvent>&) {
  if (m_inside) notify(m_onDown);
}

void GeomButton::onmouseup(const std::shared_ptr<vesk::MouseEvent>&) {
  if (m_inside) notify(m_onUp);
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
