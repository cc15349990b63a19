/*
 * A named state that passes its enable, disable and destroy requests to the machine holding it,
 * using its own name as the key. _init runs the init hook at most once, guarded by `inited`. That
 * holds whether the machine calls it from add or from the core's init event.
 */
#include "engine/core/State.h"

#include "engine/core/States.h"
#include "runtime/Reflect.h"

namespace vesk {

State::State(const std::string& name_) : ID(name_) {}

State::State(const rt::RecordPtr& options)
    : State(rt::Convert<std::string>::from(options ? options->get("name") : rt::Value())) {}

void State::enable(const rt::Value& enable_with) {
  // The machine acts on whatever entry carries this name now, which can be another state if this
  // one was replaced under the same name.
  if (machine) machine->enable(name, enable_with);
}

void State::disable(const rt::Value& disable_with) {
  if (machine) machine->disable(name, disable_with);
}

void State::destroy() {
  // The machine's kill removes the state from its map and lists before calling ondestroy.
  if (machine) machine->kill(name);
}

void State::_init() {
  // Second and later calls return early, so init never runs twice for one state.
  if (inited) return;
  inited = true;
  init();
}

const rt::TypeInfo& State::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<State>("vesk.State", &ID::info())
          .factory([](const rt::Args& a) {
            // Argument 0 is read as the options record, so a script passes the record rather than
            // a bare name.
            return std::make_shared<State>(rt::Convert<rt::RecordPtr>::from(rt::arg(a, 0)));
          })
          .field("active", &State::active)
          .field("enabled", &State::enabled)
          .field("inited", &State::inited)
          .method("enable",
                  [](State& s, const rt::Args& a) { return s.enable(rt::arg(a, 0)), rt::Value(); })
          .method("disable",
                  [](State& s, const rt::Args& a) { return s.disable(rt::arg(a, 0)), rt::Value(); })
          .method("destroy", [](State& s, const rt::Args&) { return s.destroy(), rt::Value(); })
          .build();
  return info;
}

const rt::TypeInfo& State::type_info() const { return type_table(); }

}  // namespace vesk
