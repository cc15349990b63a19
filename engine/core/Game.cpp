/*
 * Builds Game's reflection table, so by-name callers can reach its setup, update and event hooks.
 * Each hook's one argument is converted from the caller's first value according to the hook's own
 * parameter type, which HookArg picks at compile time. The two named input hooks take a string and
 * an event instead. The table is built with Emitter's table as its parent.
 */
#include "engine/core/Game.h"

#include "engine/core/Core.h"

#include "runtime/Reflect.h"

namespace vesk {

namespace {

// A hook's one argument, from the value a by-name caller passes.
template <class Hook>
struct HookArg;
// Hooks that take an object pointer get the value as that type through object_as. A hook signature
// with no specialization fails to compile.
template <class T>
struct HookArg<void (Game::*)(const std::shared_ptr<T>&)> {
  static std::shared_ptr<T> from(const rt::Value& v) { return v.object_as<T>(); }
};
// Hooks that take a record get it through the runtime's record conversion.
template <>
struct HookArg<void (Game::*)(const rt::RecordPtr&)> {
  static rt::RecordPtr from(const rt::Value& v) { return rt::Convert<rt::RecordPtr>::from(v); }
};

// The hook is a template argument, so each registered method is a plain function with no stored
// state.
template <auto Hook>
void call_hook(Game& g, const rt::Args& a) {
  (g.*Hook)(HookArg<decltype(Hook)>::from(rt::arg(a, 0)));
}

// Used for oninputdown and oninputup: the first argument converts to a string and the second to a
// NamedInputEvent.
template <auto Hook>
void call_named_hook(Game& g, const rt::Args& a) {
  (g.*Hook)(rt::Convert<std::string>::from(rt::arg(a, 0)),
            rt::arg(a, 1).object_as<NamedInputEvent>());
}

}  // namespace

const rt::TypeInfo& Game::type_table() {
  // Built once on the first call, and type_info returns this same table. A game with no app reads
  // "app" as an empty value.
  static const rt::TypeInfo info =
      rt::TypeBuilder<Game>("vesk.Game", &Emitter::type_table())
          .factory([](const rt::Args&) { return std::make_shared<Game>(); })
          .field("app",
                 [](Game& g) { return g.app ? rt::Value(g.app->shared_from_this()) : rt::Value(); })
          .method("config",
                  [](Game& g, const rt::Args& a) {
                    return rt::Value(g.config(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0))));
                  })
          .method("ready", [](Game& g, const rt::Args&) { g.ready(); })
          .method("update", [](Game& g, const rt::Args& a) { g.update(rt::arg(a, 0).to_number()); })
          .method("onevent", call_hook<&Game::onevent>)
          .method("ondestroy", [](Game& g, const rt::Args&) { g.ondestroy(); })
          .method("onprerender", [](Game& g, const rt::Args&) { g.onprerender(); })
          .method("onrender", [](Game& g, const rt::Args&) { g.onrender(); })
          .method("onpostrender", [](Game& g, const rt::Args&) { g.onpostrender(); })
          .method("oninputdown", call_named_hook<&Game::oninputdown>)
          .method("oninputup", call_named_hook<&Game::oninputup>)
          .method("onmousedown", call_hook<&Game::onmousedown>)
          .method("onmouseup", call_hook<&Game::onmouseup>)
          .method("onmousewheel", call_hook<&Game::onmousewheel>)
          .method("onmousemove", call_hook<&Game::onmousemove>)
          .method("onkeydown", call_hook<&Game::onkeydown>)
          .method("onkeyup", call_hook<&Game::onkeyup>)
          .method("ontextinput", call_hook<&Game::ontextinput>)
          .method("ontouchdown", call_hook<&Game::ontouchdown>)
          .method("ontouchup", call_hook<&Game::ontouchup>)
          .method("ontouchmove", call_hook<&Game::ontouchmove>)
          .method("ongamepadaxis", call_hook<&Game::ongamepadaxis>)
          .method("ongamepaddown", call_hook<&Game::ongamepaddown>)
          .method("ongamepadup", call_hook<&Game::ongamepadup>)
          .method("ongamepaddevice", call_hook<&Game::ongamepaddevice>)
          .method("onwindowmoved", call_hook<&Game::onwindowmoved>)
          .method("onwindowresized", call_hook<&Game::onwindowresized>)
          .method("onwindowsized", call_hook<&Game::onwindowsized>)
          .method("onwindowminimized", call_hook<&Game::onwindowminimized>)
          .method("onwindowrestored", call_hook<&Game::onwindowrestored>)
          .build();
  return info;
}

const rt::TypeInfo& Game::type_info() const { return type_table(); }

}  // namespace vesk
