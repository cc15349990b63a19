#pragma once
// Emitter handlers made from an object's methods, with the method's identity (the same method
// of the same object always makes an equal handler, so `off` finds what `on` connected). The
// emitted value is converted to the method's argument.
#include <memory>

#include "renderer/events/Emitter.h"

namespace vesk {

template <auto Method, typename C, typename Convert>
EmitHandler method_handler(C* obj, Convert convert) {
  return EmitHandler::with_identity(
      obj, reinterpret_cast<uintptr_t>(&rt::detail::MethodTag<Method>::tag),
      [obj, convert](const rt::Value& v) { convert(obj, v); });
}

// A method without arguments; the value is ignored.
template <auto Method, typename C>
EmitHandler plain_handler(C* obj) {
  return method_handler<Method>(obj, [](C* o, const rt::Value&) { (o->*Method)(); });
}

// A method taking a shared record object of type T (null when the value holds another kind).
template <auto Method, typename T, typename C>
EmitHandler object_handler(C* obj) {
  return method_handler<Method>(
      obj, [](C* o, const rt::Value& v) { (o->*Method)(v.template object_as<T>()); });
}

// A method taking a record (a platform window event).
template <auto Method, typename C>
EmitHandler record_handler(C* obj) {
  return method_handler<Method>(obj, [](C* o, const rt::Value& v) {
    (o->*Method)(v.is_record() ? v.as_record() : nullptr);
  });
}

// A function value passed by name. The same function object always makes an equal handler, so
// connecting it twice adds it once and `off` finds it, as for a bound method. Null for a value
// that is not a function.
inline EmitHandler function_handler(const rt::Value& value) {
  if (!value.is_function()) return nullptr;
  static const char function_tag = 0;
  rt::FunctionPtr fn = value.as_function();
  return EmitHandler::with_identity(fn.get(), reinterpret_cast<uintptr_t>(&function_tag),
                                    [fn](const rt::Value& v) { (*fn)({v}); });
}

}  // namespace vesk
