/*
 * Keeps a map from names to vectors and turns fire(name) into one Actuate tween of the component's
 * position towards that vector's x and y.
 */
#include "game/components/TweenMap.h"

#include "engine/tween/Actuate.h"
#include "game/ui/ControlSupport.h"
#include "renderer/math/Vector.h"
#include "runtime/Reflect.h"

namespace components {

TweenMap::TweenMap() : vesk::Component(rt::Record::make({{"name", NAME}})) {}

void TweenMap::set(const std::string& name, const calvane::VectorPtr& position) {
  // Setting an existing name replaces its vector. A null vector can be stored, but fire treats it
  // as missing.
  m_map[name] = position;
}

void TweenMap::fire(const std::string& name) {
  auto found = m_map.find(name);
  if (found == m_map.end() || !found->second)
    ui::controlError("TweenMap", "Tried to activate tween " + name + ". Tween does not exist");
  auto pos = get_pos();
  if (!pos) return;
  // The target's x and y are copied into the record when fire runs, so moving the vector
  // afterwards does not change a slide already under way.
  vesk::tween::Actuate::tween(
      rt::Value(pos), DURATION,
      rt::Value(rt::Record::make({{"x", found->second->x.get()}, {"y", found->second->y.get()}})), true);
}

const rt::TypeInfo& TweenMap::classInfo() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<TweenMap>("components.TweenMap", &vesk::Component::type_table())
          .factory([](const rt::Args&) { return std::make_shared<TweenMap>(); })
          .method("fire",
                  [](TweenMap& c, const rt::Args& a) {
                    // A missing or non-string name becomes the empty string, which fire reports as
                    // an unknown tween.
                    c.fire(a.empty() || !a[0].is_string() ? std::string() : a[0].as_string());
                  })
          .method("set",
                  [](TweenMap& c, const rt::Args& a) {
                    // Calls with fewer than two arguments, or with a non-string name, are ignored.
                    if (a.size() < 2 || !a[0].is_string()) return;
                    c.set(a[0].as_string(), a[1].object_as<calvane::Vector>());
                  })
          .build();
  return info;
}

const rt::TypeInfo& TweenMap::type_info() const {
  return classInfo();
}

}  // namespace components
