#pragma once
// The callbacks the controls keep: one argument, the control itself, nothing returned; an empty
// one is skipped. By name they travel as function values, so a script-side function can be
// stored and a stored callback read back and called.
#include <functional>
#include <memory>

#include "engine/core/Ev.h"
#include "runtime/Value.h"

namespace ui {

template <typename T>
using ControlCallback = std::function<void(const std::shared_ptr<T>&)>;

// A function value calling `callback` with its first argument (null when it is not a T).
template <typename T>
rt::Value callbackToValue(const ControlCallback<T>& callback) {
  if (!callback) return {};
  return rt::Value(rt::Function([callback](const rt::Args& args) {
    callback(args.empty() ? nullptr : args[0].object_as<T>());
    return rt::Value();
  }));
}

// A callback calling the function value with the control; anything else gives no callback.
template <typename T>
ControlCallback<T> callbackFromValue(const rt::Value& value) {
  if (!value.is_function()) return {};
  return [value](const std::shared_ptr<T>& control) { value.call({rt::Value(control)}); };
}

// The pointer tracking of the controls that hear the engine's mouse events themselves. A control
// C has `m_inside` and the callbacks `m_onEnter` and `m_onExit`, and C's callbacks receive a C.

// The control's own hooks are the handlers: the entity's forwarder calls them, so nothing is
// added to the entity's emitter and each hook runs once per event.
template <typename C>
void listenPointer(C& control) {
  control._listen(vesk::Ev::mousedown, nullptr, true);
  control._listen(vesk::Ev::mousemove, nullptr, true);
  control._listen(vesk::Ev::mouseup, nullptr, true);
}

template <typename C>
void unlistenPointer(C& control) {
  control._unlisten(vesk::Ev::mousedown, nullptr, true);
  control._unlisten(vesk::Ev::mousemove, nullptr, true);
  control._unlisten(vesk::Ev::mouseup, nullptr, true);
}

template <typename C>
void notifyControl(C& control, const ControlCallback<C>& callback) {
  if (callback) callback(std::static_pointer_cast<C>(control.shared_from_this()));
}

// Only a movement enters or leaves, with the pointer tested where that movement put it.
template <typename C>
void pointerMoved(C& control, bool inside) {
  if (inside && !control.m_inside) {
    control.m_inside = true;
    notifyControl(control, control.m_onEnter);
  } else if (!inside && control.m_inside) {
    control.m_inside = false;
    notifyControl(control, control.m_onExit);
  }
}

// A press or a release counts while the pointer was last seen inside.
template <typename C>
void pointerPressed(C& control, const ControlCallback<C>& callback) {
  if (control.m_inside) notifyControl(control, callback);
}

}  // namespace ui

#include "runtime/Reflect.h"

namespace ui {

// Custom by-name accessors for the table builders.
template <typename C>
using GetFn = std::function<rt::Value(C&)>;
template <typename C>
using SetFn = std::function<void(C&, const rt::Value&)>;

// The four callbacks of a control class C (fields `m_onEnter`... and properties `onEnter`...,
// the properties through C's accessors), by name; T is the class the callbacks receive.
template <typename C, typename T>
void addCallbackMembers(rt::TypeBuilder<C>& b) {
  using Cb = ControlCallback<T>;
  using Get = GetFn<C>;
  using Set = SetFn<C>;
  auto add = [&b](const char* name, Cb C::*field, Cb (C::*get)() const, Cb (C::*set)(Cb)) {
    b.field(std::string("m_") + name, Get([field](C& c) { return callbackToValue<T>(c.*field); }),
            Set([field](C& c, const rt::Value& v) { c.*field = callbackFromValue<T>(v); }));
    b.property(name, Get([get](C& c) { return callbackToValue<T>((c.*get)()); }),
               Set([set](C& c, const rt::Value& v) { (c.*set)(callbackFromValue<T>(v)); }));
  };
  add("onEnter", &C::m_onEnter, &C::get_onEnter, &C::set_onEnter);
  add("onExit", &C::m_onExit, &C::get_onExit, &C::set_onExit);
  add("onDown", &C::m_onDown, &C::get_onDown, &C::set_onDown);
  add("onUp", &C::m_onUp, &C::get_onUp, &C::set_onUp);
}

}  // namespace ui
