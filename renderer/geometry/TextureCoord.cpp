/*
 * Implements the copying, setting and printing of a texture coordinate, and slot access and
 * copying for a set of eight. It also registers both types with the runtime's reflection under
 * their dotted names. Slots 1 to 7 are reached through a table of member pointers, so the
 * reflected fields uv1 to uv7, get_slot, set_slot and the clone loop all share one path. Each
 * type's table is built on the first call to its info, and type_info returns that same table.
 */
#include "renderer/geometry/TextureCoord.h"

#include "renderer/math/ByName.h"
#include "runtime/Number.h"
#include "runtime/Reflect.h"

namespace calvane::geometry {

// The copy is made through create with the same four numbers, so its pack slot is a default one,
// not this coordinate's.
TextureCoordPtr TextureCoord::clone() const { return create(u, v, w, t); }

// Returns the coordinate itself so calls can be chained; set_uv below does the same but leaves w
// and t as they were.
TextureCoord& TextureCoord::set(double u_, double v_, double w_, double t_) {
  u = u_;
  v = v_;
  w = w_;
  t = t_;
  return *this;
}

TextureCoord& TextureCoord::set_uv(double u_, double v_) {
  u = u_;
  v = v_;
  return *this;
}

// Only u and v are printed; w and t are left out.
std::string TextureCoord::toString() const {
  return "{ u:" + rt::number_to_string(u) + ", v:" + rt::number_to_string(v) + " }";
}

TextureCoordSet::TextureCoordSet() { uv0 = TextureCoord::create(); }

namespace {
// The undrawn slots, 1 to 7, as member pointers.
MadeOnUse<TextureCoord> TextureCoordSet::*undrawn(int i) {
  // i must be 1 to 7, with slots[i - 1] giving uv1 to uv7; get_slot and set_slot send 0 to uv0
  // before they get here.
  static constexpr MadeOnUse<TextureCoord> TextureCoordSet::*slots[] = {
      &TextureCoordSet::uv1, &TextureCoordSet::uv2, &TextureCoordSet::uv3, &TextureCoordSet::uv4,
      &TextureCoordSet::uv5, &TextureCoordSet::uv6, &TextureCoordSet::uv7};
  return slots[i - 1];
}
}  // namespace

const TextureCoordPtr& TextureCoordSet::get_slot(int i) const {
  // Slot 0 is the plain drawn reference and the others go through the member-pointer table, so i
  // must be 0 to 7.
  return i == 0 ? uv0.ptr() : (this->*undrawn(i)).ptr();
}

void TextureCoordSet::set_slot(int i, TextureCoordPtr c) {
  if (i == 0)
    uv0 = std::move(c);
  else
    this->*undrawn(i) = std::move(c);
}

TextureCoordSetPtr TextureCoordSet::clone() const {
  auto copy = create();
  // A null uv0 is replaced in the copy by a default coordinate, so the copy's drawn slot is not
  // null.
  copy->uv0 = uv0 ? uv0->clone() : TextureCoord::create();
  // A slot nobody reached for is still the default the copy's own stands for.
  for (int i = 1; i < 8; ++i) {
    const MadeOnUse<TextureCoord>& mine = this->*undrawn(i);
    if (!mine.made()) continue;
    // A slot that was made but holds null becomes a default coordinate in the copy.
    copy->set_slot(i, mine ? mine->clone() : TextureCoord::create());
  }
  return copy;
}

namespace {
using namespace byname;
using rt::Args;
using rt::Value;

rt::TypeInfo build_coord() {
  using C = TextureCoord;
  rt::TypeBuilder<C> b("calvane.geometry.TextureCoord");
  b.factory([](const Args& a) { return C::create(num(a, 0), num(a, 1), num(a, 2), num(a, 3)); });
  channel_field(b, "u", &C::u);
  channel_field(b, "v", &C::v);
  channel_field(b, "w", &C::w);
  channel_field(b, "t", &C::t);
  b.method("clone", [](C& c, const Args&) { return Value(c.clone()); });
  // Both setters return the object itself, so script calls can be chained as in C++.
  b.method("set", [](C& c, const Args& a) {
    c.set(num(a, 0), num(a, 1), num(a, 2), num(a, 3));
    return self(c);
  });
  b.method("set_uv", [](C& c, const Args& a) {
    c.set_uv(num(a, 0), num(a, 1));
    return self(c);
  });
  b.method("toString", [](C& c, const Args&) { return Value(c.toString()); });
  return b.build();
}

rt::TypeInfo build_set() {
  using S = TextureCoordSet;
  rt::TypeBuilder<S> b("calvane.geometry.TextureCoordSet");
  b.factory([](const Args&) { return S::create(); });
  // Each of the fields uv0 to uv7 captures its own i and goes through get_slot and set_slot.
  for (int i = 0; i < 8; ++i) {
    b.field("uv" + std::to_string(i), [i](S& s) { return Value(s.get_slot(i)); },
            [i](S& s, const Value& v) { s.set_slot(i, v.object_as<TextureCoord>()); });
  }
  b.method("clone", [](S& s, const Args&) { return Value(s.clone()); });
  return b.build();
}
}  // namespace

const rt::TypeInfo& TextureCoord::info() {
  // Built once, on the first call, and shared by every later call and by type_info.
  static const rt::TypeInfo table = build_coord();
  return table;
}
const rt::TypeInfo& TextureCoord::type_info() const { return info(); }
const rt::TypeInfo& TextureCoordSet::info() {
  static const rt::TypeInfo table = build_set();
  return table;
}
const rt::TypeInfo& TextureCoordSet::type_info() const { return info(); }

}  // namespace calvane::geometry
