#pragma once
// The input and window hooks shared by entities and components. Each does nothing; subclasses
// override the ones they need. Entities call their own through their forwarders; nothing in the
// engine calls a component's, so a component that wants input wires them itself.
#include <memory>
#include <string>

#include "engine/core/InputEvents.h"
#include "runtime/Value.h"

namespace vesk {

class InputHooks {
 public:
  virtual ~InputHooks() = default;

  virtual void onkeyup(const std::shared_ptr<KeyEvent>& e) {}
  virtual void onkeydown(const std::shared_ptr<KeyEvent>& e) {}
  virtual void ontextinput(const std::shared_ptr<TextEvent>& e) {}
  virtual void oninputdown(const std::string& name, const std::shared_ptr<NamedInputEvent>& e) {}
  virtual void oninputup(const std::string& name, const std::shared_ptr<NamedInputEvent>& e) {}
  virtual void onmousedown(const std::shared_ptr<MouseEvent>& e) {}
  virtual void onmouseup(const std::shared_ptr<MouseEvent>& e) {}
  virtual void onmousemove(const std::shared_ptr<MouseEvent>& e) {}
  virtual void onmousewheel(const std::shared_ptr<MouseEvent>& e) {}
  virtual void ontouchdown(const std::shared_ptr<TouchEvent>& e) {}
  virtual void ontouchup(const std::shared_ptr<TouchEvent>& e) {}
  virtual void ontouchmove(const std::shared_ptr<TouchEvent>& e) {}
  virtual void ongamepadup(const std::shared_ptr<GamepadEvent>& e) {}
  virtual void ongamepaddown(const std::shared_ptr<GamepadEvent>& e) {}
  virtual void ongamepadaxis(const std::shared_ptr<GamepadEvent>& e) {}
  virtual void ongamepaddevice(const std::shared_ptr<GamepadEvent>& e) {}
  virtual void onwindowmoved(const rt::RecordPtr& e) {}
  virtual void onwindowresized(const rt::RecordPtr& e) {}
  virtual void onwindowsized(const rt::RecordPtr& e) {}
  virtual void onwindowminimized(const rt::RecordPtr& e) {}
  virtual void onwindowrestored(const rt::RecordPtr& e) {}
};

}  // namespace vesk
