#pragma once
// The base of everything the state machine runs: a named state with enter/leave, enable/disable
// and lifecycle hooks, and the fan-out of the core's frame, input and window events. Every hook
// does nothing here; screens override what they need.
#include <memory>
#include <string>

#include "engine/core/ID.h"
#include "engine/core/InputEvents.h"

namespace vesk {

class States;

class State : public ID {
 public:
  explicit State(const std::string& name = "");
  // From an options record as the screens pass it: `name` names the state; the other fields
  // (the screens' `machine`, ...) are the caller's to read.
  explicit State(const rt::RecordPtr& options);
  ~State() override = default;

  // The machine that holds the state; set by the machine's `add`.
  States* machine = nullptr;
  bool active = false;
  bool enabled = false;
  bool inited = false;

  // These three ask the machine; a state that no machine holds does nothing.
  virtual void enable(const rt::Value& enable_with = {});
  virtual void disable(const rt::Value& disable_with = {});
  virtual void destroy();

  virtual void init() {}
  virtual void update(double dt) {}
  virtual void onfixedupdate(double dt) {}
  virtual void onleave(const rt::Value& payload) {}
  virtual void onenter(const rt::Value& payload) {}
  virtual void onenabled(const rt::Value& payload) {}
  virtual void ondisabled(const rt::Value& payload) {}
  virtual void onadded() {}
  virtual void onremoved() {}
  virtual void onrender() {}
  virtual void onprerender() {}
  virtual void onpostrender() {}
  virtual void onreset() {}
  virtual void ondestroy() {}
  virtual void onkeyup(const std::shared_ptr<KeyEvent>& event) {}
  virtual void onkeydown(const std::shared_ptr<KeyEvent>& event) {}
  virtual void ontextinput(const std::shared_ptr<TextEvent>& event) {}
  virtual void oninputdown(const std::string& name, const std::shared_ptr<NamedInputEvent>& event) {}
  virtual void oninputup(const std::string& name, const std::shared_ptr<NamedInputEvent>& event) {}
  virtual void onmousedown(const std::shared_ptr<MouseEvent>& event) {}
  virtual void onmouseup(const std::shared_ptr<MouseEvent>& event) {}
  virtual void onmousemove(const std::shared_ptr<MouseEvent>& event) {}
  virtual void onmousewheel(const std::shared_ptr<MouseEvent>& event) {}
  virtual void ontouchdown(const std::shared_ptr<TouchEvent>& event) {}
  virtual void ontouchup(const std::shared_ptr<TouchEvent>& event) {}
  virtual void ontouchmove(const std::shared_ptr<TouchEvent>& event) {}
  virtual void ongamepadup(const std::shared_ptr<GamepadEvent>& event) {}
  virtual void ongamepaddown(const std::shared_ptr<GamepadEvent>& event) {}
  virtual void ongamepadaxis(const std::shared_ptr<GamepadEvent>& event) {}
  virtual void ongamepaddevice(const std::shared_ptr<GamepadEvent>& event) {}
  virtual void onwindowmoved(const rt::RecordPtr& event) {}
  virtual void onwindowresized(const rt::RecordPtr& event) {}
  virtual void onwindowsized(const rt::RecordPtr& event) {}
  virtual void onwindowminimized(const rt::RecordPtr& event) {}
  virtual void onwindowrestored(const rt::RecordPtr& event) {}
  virtual void _init();

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

using StatePtr = std::shared_ptr<State>;

}  // namespace vesk
