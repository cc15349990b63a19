/*
 * Connects the control to the engine's pointer events while it lives and tests every movement
 * against `m_bounds`. Presses and releases go to the shared helpers with the down and up
 * callbacks. The fields, the `bounds` property and the callback members are registered for access
 * by name.
 */
#include "game/ui/UIControl.h"

#include "renderer/math/Rectangle.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace ui {

// Starts with a zero rectangle, not null, so the movement test has a rectangle before a subclass
// sets its own.
UIControl::UIControl() : m_bounds(calvane::Rectangle::create(0, 0, 0, 0)) {}

void UIControl::init() {
  vesk::Entity::init();
  listenMouse();
}

void UIControl::ondestroy() {
  vesk::Entity::ondestroy();
  unlistenMouse();
}

void UIControl::listenMouse() {
  listenPointer(*this);
}

void UIControl::unlistenMouse() {
  unlistenPointer(*this);
}

void UIControl::notify(const Callback& callback) {
  notifyControl(*this, callback);
}

void UIControl::onmousemove(const std::shared_ptr<vesk::MouseEvent>& event) {
  // A missing rectangle, event or position counts as outside instead of failing.
  pointerMoved(*this, m_bounds && event && event->pos && m_bounds->point_inside(*event->pos));
}

void UIControl::onmousedown(const std::shared_ptr<vesk::MouseEvent>&) {
  pointerPressed(*this, m_onDown);
}

void UIControl::onmouseup(const std::shared_ptr<vesk::MouseEvent>&) {
  pointerPressed(*this, m_onUp);
}

const rt::TypeInfo& UIControl::classInfo() {
  static const rt::TypeInfo info = [] {
    rt::TypeBuilder<UIControl> b("ui.UIControl", &vesk::Entity::type_table());
    b.factory([](const rt::Args& a) {
       return vesk::Entity::create<UIControl>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
     })
        .field("m_inside", &UIControl::m_inside)
        .field("m_bounds", GetFn<UIControl>([](UIControl& c) { return rt::Value(c.m_bounds); }),
               SetFn<UIControl>([](UIControl& c, const rt::Value& v) {
                 // When the value yields no rectangle, the current one stays.
                 if (auto r = v.object_as<calvane::Rectangle>()) c.m_bounds = r;
               }))
        .property("bounds",
                  GetFn<UIControl>([](UIControl& c) { return rt::Value(c.get_bounds()); }),
                  SetFn<UIControl>([](UIControl& c, const rt::Value& v) {
                    // Unlike the raw field, a null goes through and clears the rectangle, so every
                    // later movement counts as outside.
                    c.set_bounds(v.object_as<calvane::Rectangle>());
                  }));
    addCallbackMembers<UIControl, UIControl>(b);
    return b.build();
  }();
  return info;
}

const rt::TypeInfo& UIControl::type_info() const {
  return classInfo();
}

}  // namespace ui
