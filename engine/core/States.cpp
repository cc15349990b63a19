/*
 * A state machine that stores states by name and fans the core's frame, input and window events
 * out to the states in active_states. A state joins that list through enter, tracked in _entered,
 * or through enable, tracked in _enabled. It leaves through leave or disable. active_count mirrors
 * the list's size and _state_count mirrors the map's size. The constructor attaches the handlers
 * to the core, and destroy or destruction detaches them.
 */
#include "engine/core/States.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/core/Ev.h"
#include "engine/core/MethodHandler.h"
#include "engine/core/Vesk.h"
#include "runtime/Reflect.h"

namespace vesk {

namespace {
// A missing record, a non-string name and an empty string all fall through to a fresh id, so every
// machine ends up with a non-empty name.
std::string name_from(const rt::RecordPtr& options) {
  std::string name;
  if (options && options->get("name").is_string()) name = options->get("name").as_string();
  return name.empty() ? fresh_id() : name;
}

}  // namespace

States::States(const rt::RecordPtr& options) : Objects(name_from(options)) { connect(); }

States::~States() { disconnect(); }

void States::connect() {
  // The pairs are kept so disconnect can pass the very same handlers to off. When there is no
  // core, only the list is built.
  _connections = {
      {Ev::init, plain_handler<&States::init>(this)},
      {Ev::destroy, plain_handler<&States::ondestroy>(this)},
      {Ev::update, method_handler<&States::update>(
                       this, [](States* s, const rt::Value& v) { s->update(v.to_number()); })},
      {Ev::prerender, plain_handler<&States::prerender>(this)},
      {Ev::postrender, plain_handler<&States::postrender>(this)},
      {Ev::render, plain_handler<&States::render>(this)},
      {Ev::keydown, object_handler<&States::keydown, KeyEvent>(this)},
      {Ev::keyup, object_handler<&States::keyup, KeyEvent>(this)},
      {Ev::textinput, object_handler<&States::textinput, TextEvent>(this)},
      {Ev::inputup, object_handler<&States::inputup, InputEvent>(this)},
      {Ev::inputdown, object_handler<&States::inputdown, InputEvent>(this)},
      {Ev::mouseup, object_handler<&States::mouseup, MouseEvent>(this)},
      {Ev::mousedown, object_handler<&States::mousedown, MouseEvent>(this)},
      {Ev::mousemove, object_handler<&States::mousemove, MouseEvent>(this)},
      {Ev::mousewheel, object_handler<&States::mousewheel, MouseEvent>(this)},
      {Ev::touchup, object_handler<&States::touchup, TouchEvent>(this)},
      {Ev::touchdown, object_handler<&States::touchdown, TouchEvent>(this)},
      {Ev::touchmove, object_handler<&States::touchmove, TouchEvent>(this)},
      {Ev::gamepadup, object_handler<&States::gamepadup, GamepadEvent>(this)},
      {Ev::gamepaddown, object_handler<&States::gamepaddown, GamepadEvent>(this)},
      {Ev::gamepadaxis, object_handler<&States::gamepadaxis, GamepadEvent>(this)},
      {Ev::gamepaddevice, object_handler<&States::gamepaddevice, GamepadEvent>(this)},
      {Ev::windowmoved, record_handler<&States::windowmoved>(this)},
      {Ev::windowresized, record_handler<&States::windowresized>(this)},
      {Ev::windowsized, record_handler<&States::windowsized>(this)},
      {Ev::windowminimized, record_handler<&States::windowminimized>(this)},
      {Ev::windowrestored, record_handler<&States::windowrestored>(this)},
  };
  if (!Vesk::core) return;
  for (const auto& [id, handler] : _connections) Vesk::core->on(id, handler);
}

void States::disconnect() {
  // The core may already have dropped its emitter at the end of its own destruction.
  if (Vesk::core && Vesk::core->emitter)
    for (const auto& [id, handler] : _connections) Vesk::core->off(id, handler);
  // Clearing makes a second disconnect do nothing, for example when destroy is followed by the
  // destructor.
  _connections.clear();
}

void States::unlist(const StatePtr& state, std::vector<State*>& marks) {
  // A state that is not in `marks` is left untouched, so unlisting from the wrong list never drops
  // it from active_states.
  auto mark = std::find(marks.begin(), marks.end(), state.get());
  if (mark == marks.end()) return;
  marks.erase(mark);
  auto listed = std::find(active_states.begin(), active_states.end(), state);
  // A state that is both entered and enabled sits in active_states twice, once for each mark, and
  // each unlist removes one copy.
  if (listed != active_states.end()) active_states.erase(listed);
  active_count = int(active_states.size());
}

StatePtr States::add(const StatePtr& state) {
  auto existing = _states.find(state->name);
  // Re-adding the same pointer keeps its places in the lists. Only a different state under a taken
  // name pushes the old one out of _entered, _enabled and active_states.
  if (existing != _states.end() && existing->second != state) {
    // The entry is replaced; the earlier state no longer counts and leaves the lists.
    unlist(existing->second, _entered);
    unlist(existing->second, _enabled);
  }
  _states[state->name] = state;
  _state_count = int(_states.size());
  state->machine = this;
  state->onadded();
  // Before the core is inited, the state waits for the core's init event, which runs _init on
  // every state. The guard in _init makes the two paths call init once.
  if (Vesk::core && Vesk::core->inited) state->_init();
  return state;
}

StatePtr States::remove(const std::string& name, const rt::Value& leave_with) {
  auto found = _states.find(name);
  // An unknown name or a null entry returns nullptr and calls no hook.
  if (found == _states.end() || !found->second) return nullptr;
  StatePtr state = found->second;
  if (state->active) {
    // The order is onleave, then ondisabled, then onremoved, and all three run while the state is
    // still in the map.
    leave(state, leave_with);
    if (current_state == state) current_state = nullptr;
  }
  // disable finds the state by name, so it must run before the erase below.
  if (state->enabled) disable(state->name, rt::Value());
  state->onremoved();
  _states.erase(name);
  _state_count = int(_states.size());
  return state;
}

void States::kill(const std::string& name) {
  if (_state_count <= 0 || !_states.count(name)) return;
  // ondestroy runs only after remove, when the state is already out of the map and every list.
  if (StatePtr state = remove(name, rt::Value())) state->ondestroy();
}

bool States::enabled(const std::string& name) {
  if (_state_count == 0) return false;
  auto found = _states.find(name);
  return found != _states.end() && found->second && found->second->enabled;
}

void States::enable(const std::string& name, const rt::Value& enable_with) {
  if (_state_count == 0) return;
  auto found = _states.find(name);
  if (found == _states.end() || !found->second) return;
  StatePtr state = found->second;
  // onenabled fires on every call, even for an already enabled state. Only the list entry is
  // guarded: enabling twice calls the hook twice but raises active_count by one.
  state->onenabled(enable_with);
  state->active = true;
  state->enabled = true;
  if (std::find(_enabled.begin(), _enabled.end(), state.get()) != _enabled.end()) return;
  _enabled.push_back(state.get());
  active_states.push_back(state);
  active_count = int(active_states.size());
}

void States::disable(const std::string& name, const rt::Value& disable_with) {
  if (_state_count == 0) return;
  auto found = _states.find(name);
  if (found == _states.end() || !found->second) return;
  StatePtr state = found->second;
  // The hook runs before the flags clear, so inside it the state still reads as active and
  // enabled.
  state->ondisabled(disable_with);
  state->active = false;
  state->enabled = false;
  // A state that was entered but never enabled stops being active as well: it leaves the
  // fan-out, so `active` and the list agree; a later leave finds it already unlisted.
  if (std::find(_enabled.begin(), _enabled.end(), state.get()) != _enabled.end())
    unlist(state, _enabled);
  else
    unlist(state, _entered);
}

void States::enter(const StatePtr& state, const rt::Value& enter_with) {
  // On a first entry, onenter runs before the state is listed, so the hook's state receives no
  // fanned-out events during that call.
  state->onenter(enter_with);
  if (std::find(_entered.begin(), _entered.end(), state.get()) == _entered.end()) {
    _entered.push_back(state.get());
    active_states.push_back(state);
    active_count = int(active_states.size());
  }
  state->active = true;
}

void States::leave(const StatePtr& state, const rt::Value& leave_with) {
  // active clears and the state is unlisted before onleave runs, so the hook sees itself already
  // out of the fan-out.
  state->active = false;
  unlist(state, _entered);
  state->onleave(leave_with);
}

void States::set(const std::string& name, const rt::Value& enter_with,
                 const rt::Value& leave_with, const rt::Value&) {
  if (current_state) {
    // The copy keeps the leaving state alive through onleave even after current_state is reset.
    // The fourth parameter is ignored.
    StatePtr leaving = current_state;
    leave(leaving, leave_with);
    current_state = nullptr;
  }
  auto found = _states.find(name);
  // With an unknown name the old state has already left, and the machine ends with no current
  // state.
  if (found == _states.end() || !found->second) return;
  current_state = found->second;
  enter(current_state, enter_with);
}

void States::destroy() {
  if (_state_count > 0) {
    // Names are copied first because destroying a state erases its map entry through kill, and a
    // loop over the map itself would break.
    std::vector<std::string> names;
    for (const auto& [name, state] : _states) names.push_back(name);
    for (const auto& name : names) {
      auto found = _states.find(name);
      if (found == _states.end() || !found->second) continue;
      StatePtr state = found->second;
      // A state that points at this machine goes through its own destroy, which asks this machine
      // to kill it. A state pointing at another machine is killed here directly.
      if (state->machine == this)
        state->destroy();
      else
        kill(name);
    }
  }
  // Detaches from the core first, then emits destroy on this machine's own emitter.
  disconnect();
  emit(Ev::destroy);
}

void States::init() {
  if (_state_count <= 0) return;
  std::vector<StatePtr> states;
  // This snapshot keeps the loop steady if an init hook adds or removes states.
  for (const auto& [name, state] : _states) states.push_back(state);
  for (const auto& state : states)
    if (state) state->_init();
}

template <typename F>
void States::fan_out(F fn) {
  if (active_count <= 0) return;
  // The loop re-reads the live size, so a state appended by a hook during the pass is visited in
  // that same pass. The copied pointer keeps the current state alive if its own hook removes it.
  for (size_t i = 0; i < active_states.size(); ++i) {
    StatePtr state = active_states[i];
    fn(*state);
  }
}

// Each of these frame handlers forwards to the matching hook on every active state; update passes
// dt unchanged.
void States::reset() { fan_out([](State& s) { s.onreset(); }); }
void States::update(double dt) { fan_out([dt](State& s) { s.update(dt); }); }
void States::ondestroy() { destroy(); }
void States::render() { fan_out([](State& s) { s.onrender(); }); }
void States::prerender() { fan_out([](State& s) { s.onprerender(); }); }
void States::postrender() { fan_out([](State& s) { s.onpostrender(); }); }

// Each expansion defines an event handler that hands the event, null included, unchanged to the
// named hook of every active state.
#define VESK_STATES_FORWARD(method, hook, type) \
  void States::method(const type& event) {     \
    fan_out([&](State& s) { s.hook(event); }); \
  }
VESK_STATES_FORWARD(keydown, onkeydown, std::shared_ptr<KeyEvent>)
VESK_STATES_FORWARD(keyup, onkeyup, std::shared_ptr<KeyEvent>)
VESK_STATES_FORWARD(textinput, ontextinput, std::shared_ptr<TextEvent>)
VESK_STATES_FORWARD(mousedown, onmousedown, std::shared_ptr<MouseEvent>)
VESK_STATES_FORWARD(mousewheel, onmousewheel, std::shared_ptr<MouseEvent>)
VESK_STATES_FORWARD(mouseup, onmouseup, std::shared_ptr<MouseEvent>)
VESK_STATES_FORWARD(mousemove, onmousemove, std::shared_ptr<MouseEvent>)
VESK_STATES_FORWARD(touchdown, ontouchdown, std::shared_ptr<TouchEvent>)
VESK_STATES_FORWARD(touchup, ontouchup, std::shared_ptr<TouchEvent>)
VESK_STATES_FORWARD(touchmove, ontouchmove, std::shared_ptr<TouchEvent>)
VESK_STATES_FORWARD(gamepadaxis, ongamepadaxis, std::shared_ptr<GamepadEvent>)
VESK_STATES_FORWARD(gamepadup, ongamepadup, std::shared_ptr<GamepadEvent>)
VESK_STATES_FORWARD(gamepaddown, ongamepaddown, std::shared_ptr<GamepadEvent>)
VESK_STATES_FORWARD(gamepaddevice, ongamepaddevice, std::shared_ptr<GamepadEvent>)
VESK_STATES_FORWARD(windowmoved, onwindowmoved, rt::RecordPtr)
VESK_STATES_FORWARD(windowresized, onwindowresized, rt::RecordPtr)
VESK_STATES_FORWARD(windowsized, onwindowsized, rt::RecordPtr)
VESK_STATES_FORWARD(windowminimized, onwindowminimized, rt::RecordPtr)
VESK_STATES_FORWARD(windowrestored, onwindowrestored, rt::RecordPtr)
#undef VESK_STATES_FORWARD

void States::inputdown(const std::shared_ptr<InputEvent>& event) {
  // A null event still fans out, with an empty name and a null record.
  std::string name = event ? event->name : std::string();
  auto record = event ? event->event : nullptr;
  fan_out([&](State& s) { s.oninputdown(name, record); });
}

void States::inputup(const std::shared_ptr<InputEvent>& event) {
  std::string name = event ? event->name : std::string();
  auto record = event ? event->event : nullptr;
  fan_out([&](State& s) { s.oninputup(name, record); });
}

const rt::TypeInfo& States::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<States>("vesk.States", &Objects::type_table())
          .field("_states",
                 [](States& m) {
                   // Built anew on each read, so scripts get a snapshot; changing it does not
                   // change the machine's map.
                   auto all = rt::Record::make();
                   for (const auto& [name, state] : m._states) all->set(name, rt::Value(state));
                   return rt::Value(all);
                 })
          .field(
              "active_states",
              [](States& m) {
                // A copy of the list as it stands now, not a live view.
                return rt::Value::array(rt::Array(m.active_states.begin(), m.active_states.end()));
              })
          .field("current_state", &States::current_state)
          .field("active_count", &States::active_count)
          .field("_state_count", &States::_state_count)
          .method("add",
                  [](States& m, const rt::Args& a) {
                    // An argument that is not a State adds nothing and returns an empty value.
                    auto state = rt::arg(a, 0).object_as<State>();
                    return state ? rt::Value(m.add(state)) : rt::Value();
                  })
          .method("remove",
                  [](States& m, const rt::Args& a) {
                    return rt::Value(
                        m.remove(rt::Convert<std::string>::from(rt::arg(a, 0)), rt::arg(a, 1)));
                  })
          .method("kill",
                  [](States& m, const rt::Args& a) {
                    return m.kill(rt::Convert<std::string>::from(rt::arg(a, 0))), rt::Value();
                  })
          .method("enabled",
                  [](States& m, const rt::Args& a) {
                    return rt::Value(m.enabled(rt::Convert<std::string>::from(rt::arg(a, 0))));
                  })
          .method("enable",
                  [](States& m, const rt::Args& a) {
                    return m.enable(rt::Convert<std::string>::from(rt::arg(a, 0)), rt::arg(a, 1)),
                           rt::Value();
                  })
          .method("disable",
                  [](States& m, const rt::Args& a) {
                    return m.disable(rt::Convert<std::string>::from(rt::arg(a, 0)), rt::arg(a, 1)),
                           rt::Value();
                  })
          .method("enter",
                  [](States& m, const rt::Args& a) {
                    // enter and leave act on the given object directly, even one that is not in
                    // this machine's map.
                    if (auto state = rt::arg(a, 0).object_as<State>())
                      m.enter(state, rt::arg(a, 1));
                  })
          .method("leave",
                  [](States& m, const rt::Args& a) {
                    if (auto state = rt::arg(a, 0).object_as<State>())
                      m.leave(state, rt::arg(a, 1));
                  })
          .method("set",
                  [](States& m, const rt::Args& a) {
                    // Only three arguments are read; the fourth parameter of set gets its default.
                    return m.set(rt::Convert<std::string>::from(rt::arg(a, 0)), rt::arg(a, 1),
                                 rt::arg(a, 2)),
                           rt::Value();
                  })
          .method("destroy", [](States& m, const rt::Args&) { return m.destroy(), rt::Value(); })
          .build();
  return info;
}

const rt::TypeInfo& States::type_info() const { return type_table(); }

}  // namespace vesk
