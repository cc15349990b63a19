/*
 * Keeps a registry of running tweens per target, with static calls to start, stop, pause and
 * resume them. Each target, keyed by its identity, owns a library of actuators. `tween` builds an
 * actuator of the given or default kind, optionally stops the target's existing ones for the same
 * properties, appends it and starts it moving. `unload` takes an actuator out of its library and
 * erases a library left empty, and stopping unloads. For that reason every walk here either goes
 * backwards with a bounds check or walks a copy.
 */
#include "engine/tween/Actuate.h"

#include "engine/tween/TweenAccess.h"
#include "engine/tween/TweenTimer.h"
#include "engine/tween/actuators/MethodActuator.h"
#include "engine/tween/actuators/MotionPathActuator.h"
#include "engine/tween/actuators/SimpleActuator.h"
#include "engine/tween/easing/Easing.h"

namespace vesk::tween {

using actuators::GenericActuator;

// Returned by reference so callers can replace the kind used when none is passed; it starts as
// `SimpleActuator::make`.
ActuatorKind& Actuate::defaultActuator() {
  static ActuatorKind kind = &actuators::SimpleActuator::make;
  return kind;
}

const easing::IEasingPtr& Actuate::defaultEase() {
  static const easing::IEasingPtr ease = easing::Quad::get_easeOut();
  return ease;
}

// Keyed by `access::identity` of each target; `unload` erases a library once it holds no actuator.
std::unordered_map<const void*, LibraryPtr>& Actuate::targetLibraries() {
  static std::unordered_map<const void*, LibraryPtr> libraries;
  return libraries;
}

namespace {
GenericActuatorPtr as_actuator(const rt::Value& v) {
  return v.object_as<GenericActuator>();
}
GenericActuatorPtr as_actuator(const IGenericActuatorPtr& a) {
  return std::dynamic_pointer_cast<GenericActuator>(a);
}
// Walks a library from its last entry to its first, so unloads during the walk skip nothing.
template <typename F>
void each_backwards(const LibraryPtr& library, F&& f) {
  for (size_t i = library->size(); i-- > 0;) {
    // One call of f may remove several entries, leaving i past the end; such indices are skipped.
    // The local copy `a` keeps the actuator alive while f unloads it.
    if (i >= library->size()) continue;
    GenericActuatorPtr a = (*library)[i];
    f(*a);
  }
}
template <typename F>
void each_forwards(const LibraryPtr& library, F&& f) {
  // Pause and resume act on a copy, so the library may change under them without disturbing the
  // walk.
  const Library snapshot = *library;
  for (const GenericActuatorPtr& a : snapshot) f(*a);
}
}  // namespace

IGenericActuatorPtr Actuate::tween(const rt::Value& target, double duration,
                                   const rt::Value& properties, bool overwrite,
                                   const ActuatorKind& kind) {
  if (target.is_null()) return nullptr;
  // A duration of zero, a negative one or NaN fails this test, and the properties are set at once
  // instead.
  if (!(duration > 0)) return apply(target, properties, kind);
  GenericActuatorPtr actuator = (kind ? kind : defaultActuator())(target, duration, properties);
  LibraryPtr library = getLibrary(actuator->target);
  if (overwrite) {
    each_backwards(library,
                   [&](GenericActuator& a) { a.stop(actuator->properties, false, false); });
    // The stops may have unloaded every entry and erased this library from the map. Fetching again
    // registers a live one, so the new actuator is not pushed into a vector the map no longer
    // holds.
    library = getLibrary(actuator->target);
  }
  library->push_back(actuator);
  actuator->move();
  return actuator;
}

IGenericActuatorPtr Actuate::apply(const rt::Value& target, const rt::Value& properties,
                                   const ActuatorKind& kind) {
  // Ends the target's running tweens on these properties, notifying but not completing them,
  // before the new values are set.
  stop(target, properties, false, true);
  GenericActuatorPtr actuator = (kind ? kind : defaultActuator())(target, 0, properties);
  actuator->apply();
  return actuator;
}

void Actuate::stop(const rt::Value& target, const rt::Value& properties, bool complete,
                   bool notify) {
  if (target.is_null()) return;
  if (GenericActuatorPtr a = as_actuator(target)) {
    a->stop(rt::Value(), complete, notify);
    return;
  }
  LibraryPtr library = getLibrary(target, false);
  if (!library) return;
  rt::Value names = properties;
  // A single name becomes {name: true}, and an array becomes a record of its strings, with
  // non-strings dropped: ["x", 3, "y"] gives {x: true, y: true}. Any other value, such as a record
  // or null, is passed on unchanged.
  if (properties.is_string()) {
    names = rt::Record::make({{properties.as_string(), true}});
  } else if (properties.is_array()) {
    auto record = rt::Record::make();
    for (const rt::Value& item : *properties.as_array())
      if (item.is_string()) record->set(item.as_string(), true);
    names = record;
  }
  each_backwards(library, [&](GenericActuator& a) { a.stop(names, complete, notify); });
}

void Actuate::stop(const IGenericActuatorPtr& actuator, bool complete, bool notify) {
  if (GenericActuatorPtr a = as_actuator(actuator)) a->stop(rt::Value(), complete, notify);
}

namespace {
using Action = void (GenericActuator::*)();
// Acts on the actuator itself when the target is one, else on its library, first to last.
void on_target(const rt::Value& target, Action action) {
  // A target that is itself an actuator is acted on alone rather than looked up as a key.
  if (GenericActuatorPtr a = as_actuator(target)) return ((*a).*action)();
  if (LibraryPtr library = Actuate::getLibrary(target, false))
    each_forwards(library, [action](GenericActuator& a) { (a.*action)(); });
}
void on_actuator(const IGenericActuatorPtr& actuator, Action action) {
  if (GenericActuatorPtr a = as_actuator(actuator)) ((*a).*action)();
}
void on_all(Action action) {
  for (auto& [key, library] : Actuate::targetLibraries())
    each_forwards(library, [action](GenericActuator& a) { (a.*action)(); });
}
}  // namespace

void Actuate::pause(const rt::Value& target) {
  on_target(target, &GenericActuator::pause);
}
void Actuate::pause(const IGenericActuatorPtr& a) {
  on_actuator(a, &GenericActuator::pause);
}
void Actuate::resume(const rt::Value& target) {
  on_target(target, &GenericActuator::resume);
}
void Actuate::resume(const IGenericActuatorPtr& a) {
  on_actuator(a, &GenericActuator::resume);
}
void Actuate::pauseAll() {
  on_all(&GenericActuator::pause);
}
void Actuate::resumeAll() {
  on_all(&GenericActuator::resume);
}

void Actuate::reset() {
  // Stopping unloads, which erases emptied libraries: walk a copy of the map.
  const auto libraries = targetLibraries();
  for (const auto& [key, library] : libraries)
    each_backwards(library, [](GenericActuator& a) { a.stop(rt::Value(), false, false); });
  // Stops run without completing or notifying. Clearing afterwards also drops any library that
  // still has entries.
  targetLibraries().clear();
}

IGenericActuatorPtr Actuate::timer(double duration, const ActuatorKind& kind) {
  // Each timer gets a fresh `TweenTimer` as its target, and therefore its own library, and never
  // overwrites another timer.
  return tween(rt::Value(std::make_shared<TweenTimer>(0)), duration,
               rt::Value(std::make_shared<TweenTimer>(1)), false, kind);
}

IGenericActuatorPtr Actuate::motionPath(const rt::Value& target, double duration,
                                        const rt::Value& properties, bool overwrite) {
  return tween(target, duration, properties, overwrite, &actuators::MotionPathActuator::make);
}

IGenericActuatorPtr Actuate::update(const rt::Value& target, double duration,
                                    const rt::Value& start, const rt::Value& end, bool overwrite) {
  return tween(target, duration, rt::Value(rt::Record::make({{"start", start}, {"end", end}})),
               overwrite, &actuators::MethodActuator::make);
}

LibraryPtr Actuate::getLibrary(const rt::Value& target, bool create) {
  const void* key = access::identity(target);
  auto& libraries = targetLibraries();
  auto it = libraries.find(key);
  if (it != libraries.end()) return it->second;
  // With create false, an unknown target yields null and adds no key.
  if (!create) return nullptr;
  auto library = std::make_shared<Library>();
  libraries.emplace(key, library);
  return library;
}

void Actuate::unload(const GenericActuator& actuator) {
  auto& libraries = targetLibraries();
  auto it = libraries.find(access::identity(actuator.target));
  if (it == libraries.end()) return;
  Library& library = *it->second;
  // Matches by address and removes only the first entry that is this actuator.
  for (size_t i = 0; i < library.size(); ++i) {
    if (library[i].get() == &actuator) {
      library.erase(library.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (library.empty()) libraries.erase(it);
}

}  // namespace vesk::tween
