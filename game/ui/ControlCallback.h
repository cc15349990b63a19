#pragma once
// The callbacks the controls keep: one argument, the control itself, nothing returned; an empty
// one is skipped. By name they travel as function values, so a script-side function can be
// stored and a stored callback read back and called.
#include <functional>
#include <memory>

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
