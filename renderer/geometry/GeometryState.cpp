/*
 * Implements GeometryState's setters and its reflection table. Every setter except depth's stores
 * the value and sets dirty. The constructor routes all parts through those setters and clears
 * dirty at the end, so a new state starts clean. The table's properties write through the same
 * setters, so a write from a script dirties the state just as code does.
 */
#include "renderer/geometry/GeometryState.h"

#include <cmath>

#include "renderer/core/Shader.h"
#include "renderer/core/Texture.h"
#include "renderer/math/ByName.h"
#include "renderer/math/Rectangle.h"
#include "runtime/Reflect.h"

namespace calvane::geometry {

GeometryState::GeometryState() {
  log = false;
  set_clip(false);
  // A real, zero-sized rectangle is made here because clone_onto and update copy only into an
  // existing clip_rect. Without one, they would skip the rectangle.
  set_clip_rect(Rectangle::create(0, 0, 0, 0));
  set_texture(nullptr);
  set_shader(nullptr);
  set_group(0);
  set_depth(0);
  set_primitive_type(0);
  // Each setter above set dirty. Clearing it last leaves a freshly made state clean.
  dirty = false;
}

int32_t GeometryState::set_primitive_type(int32_t v) {
  primitive_type = v;
  dirty = true;
  return v;
}

TexturePtr GeometryState::set_texture(TexturePtr v) {
  texture = std::move(v);
  dirty = true;
  return texture;
}

ShaderPtr GeometryState::set_shader(ShaderPtr v) {
  shader = std::move(v);
  dirty = true;
  return shader;
}

// Depth is stored without touching dirty, so a depth change alone leaves a clean state clean.
double GeometryState::set_depth(double v) { return depth = v; }

int32_t GeometryState::set_group(int32_t v) {
  group = v;
  dirty = true;
  return v;
}

bool GeometryState::set_clip(bool v) {
  clip = v;
  dirty = true;
  return v;
}

// A null rectangle is stored as it is. clone_onto and update then skip the rectangle whenever
// either side holds null.
RectanglePtr GeometryState::set_clip_rect(RectanglePtr v) {
  clip_rect = std::move(v);
  dirty = true;
  return clip_rect;
}

namespace {
using namespace byname;
using rt::Args;
using rt::Value;

rt::TypeInfo build_info() {
  using S = GeometryState;
  rt::TypeBuilder<S> b("calvane.geometry.GeometryState");
  b.factory([](const Args&) { return GeometryState::create(); });
  // dirty and log are bound as plain fields, so a script can set or clear dirty directly,
  // bypassing the setters.
  b.field("dirty", &S::dirty).field("log", &S::log);
  b.property("primitive_type", Get<S>([](S& s) { return Value(s.primitive_type); }),
             Put<S>([](S& s, const Value& v) { s.set_primitive_type(rt::Convert<int>::from(v)); }));
  b.property("shader", Get<S>([](S& s) { return Value(s.shader); }),
             Put<S>([](S& s, const Value& v) { s.set_shader(v.object_as<Shader>()); }));
  b.property("texture", Get<S>([](S& s) { return Value(s.texture); }),
             Put<S>([](S& s, const Value& v) { s.set_texture(v.object_as<Texture>()); }));
  b.property("depth", Get<S>([](S& s) { return Value(s.depth); }),
             Put<S>([](S& s, const Value& v) { s.set_depth(v.to_number()); }));
  b.property("group", Get<S>([](S& s) { return Value(s.group); }),
             Put<S>([](S& s, const Value& v) { s.set_group(rt::Convert<int>::from(v)); }));
  b.property("clip", Get<S>([](S& s) { return Value(s.clip); }),
             Put<S>([](S& s, const Value& v) { s.set_clip(v.to_flag()); }));
  b.property("clip_rect", Get<S>([](S& s) { return Value(s.clip_rect); }),
             Put<S>([](S& s, const Value& v) { s.set_clip_rect(v.object_as<Rectangle>()); }));
  // The two calls run in opposite directions. clone_onto writes this state onto argument 0, while
  // update copies argument 0's differing parts into this one.
  b.method("clone_onto",
           [](S& s, const Args& a) { s.clone_onto(need<S>(a, 0, "clone_onto target was null")); });
  b.method("update", [](S& s, const Args& a) { s.update(need<S>(a, 0, "update source was null")); });
  b.method("clean", [](S& s, const Args&) { s.clean(); });
  b.method("str", [](S& s, const Args&) { s.str(); });
  return b.build();
}
}  // namespace

const rt::TypeInfo& GeometryState::info() {
  // Built once on first call and shared by every GeometryState.
  static const rt::TypeInfo table = build_info();
  return table;
}
const rt::TypeInfo& GeometryState::type_info() const { return info(); }

}  // namespace calvane::geometry
