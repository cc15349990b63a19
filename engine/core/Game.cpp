#include "engine/core/Game.h"

#include "runtime/Reflect.h"

namespace vesk {

const rt::TypeInfo& Game::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<Game>("vesk.Game", &Emitter::type_table())
          .factory([](const rt::Args&) { return std::make_shared<Game>(); })
          .method("config",
                  [](Game& g, const rt::Args& a) {
                    return rt::Value(g.config(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0))));
                  })
          .method("ready", [](Game& g, const rt::Args&) { return g.ready(), rt::Value(); })
          .method("update",
                  [](Game& g, const rt::Args& a) {
                    return g.update(rt::arg(a, 0).to_number()), rt::Value();
                  })
          .method("ondestroy", [](Game& g, const rt::Args&) { return g.ondestroy(), rt::Value(); })
          .method("onprerender",
                  [](Game& g, const rt::Args&) { return g.onprerender(), rt::Value(); })
          .method("onrender", [](Game& g, const rt::Args&) { return g.onrender(), rt::Value(); })
          .method("onpostrender",
                  [](Game& g, const rt::Args&) { return g.onpostrender(), rt::Value(); })
          .build();
  return info;
}

const rt::TypeInfo& Game::type_info() const { return type_table(); }

}  // namespace vesk
