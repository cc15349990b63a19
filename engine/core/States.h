#pragma once
// The named state machine. States are registered by name; `set` switches the one current
// state (leaving the old with one payload, entering the new with another); `enable` and
// `disable` run further states alongside it. The machine listens to the core's events and
// fans each frame, render pass, input and window event out to every active state.
//
// The counters always agree with what they count: `active_count` is the length of
// `active_states` (a state is listed at most once as entered and at most once as enabled, so
// a state both current and enabled is listed twice), and `_state_count` the number of
// registered states; neither can go below zero or count one state twice.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/State.h"

namespace vesk {

class States : public Objects {
 public:
  // Options: an optional record with `name`; an empty name becomes a fresh unique id. Connects
  // to the core's events at once, so the core (Vesk::core) must exist.
  explicit States(const rt::RecordPtr& options = nullptr);
  ~States() override;

  std::map<std::string, StatePtr> _states;
  std::vector<StatePtr> active_states;
  StatePtr current_state;
  int active_count = 0;
  int _state_count = 0;

  virtual StatePtr add(const StatePtr& state);
  virtual StatePtr remove(const std::string& name, const rt::Value& leave_with = {});
  virtual void kill(const std::string& name);
  virtual bool enabled(const std::string& name);
  virtual void enable(const std::string& name, const rt::Value& enable_with = {});
  virtual void disable(const std::string& name, const rt::Value& disable_with = {});
  virtual void enter(const StatePtr& state, const rt::Value& enter_with = {});
  virtual void leave(const StatePtr& state, const rt::Value& leave_with = {});
  virtual void set(const std::string& name, const rt::Value& enter_with = {},
                   const rt::Value& leave_with = {}, const rt::Value& pos = {});
  virtual void destroy();
  virtual void init();
  virtual void reset();
  virtual void update(double dt);
  virtual void ondestroy();
  virtual void render();
  virtual void prerender();
  virtual void postrender();
  virtual void keydown(const std::shared_ptr<KeyEvent>& event);
  virtual void keyup(const std::shared_ptr<KeyEvent>& event);
  virtual void textinput(const std::shared_ptr<TextEvent>& event);
  virtual void inputup(const std::shared_ptr<InputEvent>& event);
  virtual void inputdown(const std::shared_ptr<InputEvent>& event);
  virtual void mousedown(const std::shared_ptr<MouseEvent>& event);
  virtual void mousewheel(const std::shared_ptr<MouseEvent>& event);
  virtual void mouseup(const std::shared_ptr<MouseEvent>& event);
  virtual void mousemove(const std::shared_ptr<MouseEvent>& event);
  virtual void touchdown(const std::shared_ptr<TouchEvent>& event);
  virtual void touchup(const std::shared_ptr<TouchEvent>& event);
  virtual void touchmove(const std::shared_ptr<TouchEvent>& event);
  virtual void gamepadaxis(const std::shared_ptr<GamepadEvent>& event);
  virtual void gamepadup(const std::shared_ptr<GamepadEvent>& event);
  virtual void gamepaddown(const std::shared_ptr<GamepadEvent>& event);
  virtual void gamepaddevice(const std::shared_ptr<GamepadEvent>& event);
  virtual void windowmoved(const rt::RecordPtr& event);
  virtual void windowresized(const rt::RecordPtr& event);
  virtual void windowsized(const rt::RecordPtr& event);
  virtual void windowminimized(const rt::RecordPtr& event);
  virtual void windowrestored(const rt::RecordPtr& event);

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

 private:
  // Calls `fn` on each active state, by index with the length read anew before every step.
  template <typename F>
  void fan_out(F fn);
  void unlist(const StatePtr& state, std::vector<State*>& marks);
  void connect();
  void disconnect();

  std::vector<std::pair<int, EmitHandler>> _connections;
  // States listed through `enter` (and not left) and through `enable` (and not disabled).
  std::vector<State*> _entered;
  std::vector<State*> _enabled;
};

}  // namespace vesk
