/*
 * Builds the by-name type table that the hue-based colour classes share. It takes the class, the
 * name of its third component, that component's field and setter, and the factory defaults. The
 * table is built on Color's own table.
 */
#pragma once
// What ColorHSV and ColorHSL share beyond Color: their by-name tables, written once over the
// class and its third component (v or l).
#include <string>

#include "renderer/math/ByName.h"
#include "renderer/math/Color.h"

namespace calvane::hue_color {

template <typename C>
rt::TypeInfo build_table(const char* dotted, const char* third, double C::*third_field,
                         double (C::*third_setter)(double), double default_s,
                         double default_third) {
  using namespace byname;
  using rt::Args;
  using rt::Value;
  rt::TypeBuilder<C> b(dotted, &Color::info());
  b.factory([default_s, default_third](const Args& a) {
    // Factory arguments are h (default 0), s, the third component, and a fourth that defaults to
    // 1.
    return C::create(num(a, 0, 0), num(a, 1, default_s), num(a, 2, default_third), num(a, 3, 1));
  });
  using Setter = double (C::*)(double);
  // Each component gets the same three views: a field, a property that writes through the setter,
  // and a set_ method that returns the setter's result.
  for (auto [name, field, setter] :
       {std::tuple<const char*, double C::*, Setter>{"h", &C::h, &C::set_h},
        {"s", &C::s, &C::set_s},
        {third, third_field, third_setter}}) {
    b.field(name, field);
    b.property(name, Get<C>([field](C& c) { return Value(c.*field); }),
               Put<C>([setter](C& c, const Value& v) { (c.*setter)(v.to_number()); }));
    b.method(std::string("set_") + name,
             [setter](C& c, const Args& a) { return Value((c.*setter)(num(a, 0))); });
  }
  b.method("_refresh", [](C& c, const Args&) { return self(c._refresh()); })
      .method("toColor", [](C& c, const Args&) { return self(c.toColor()); })
      .method("fromColor",
              [](C& c, const Args& a) {
                return self(c.fromColor(need<Color>(a, 0, "fromColor: a colour is required")));
              })
      .listed({"h", "s", third});
  return b.build();
}

}  // namespace calvane::hue_color
