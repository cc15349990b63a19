#pragma once
// The base of the game object: the engine core hands the game its configuration, its start,
// every frame, every render phase and every input and window event through these hooks. Every
// default does nothing; `config` returns its argument unchanged.
#include <memory>
#include <string>

#include "engine/core/Emitter.h"
#include "engine/core/InputEvents.h"

namespace vesk {

class Core;

class Game : public Emitter {
 public:
  Game() = default;
  ~Game() override = default;

  // The engine core; set by the core's construction.
  Core* app = nullptr;

  virtual rt::RecordPtr config(rt::RecordPtr config) { return config; }
  virtual void ready() {}
  virtual void update(double dt) {}
  virtual void onevent(const rt::RecordPtr& event) {}
  virtual void ondestroy() {}
  virtual void onprerender() {}
  virtual void onrender() {}
  virtual void onpostrender() {}
  virtual void oninputdown(const std::string& name, const std::shared_ptr<NamedInputEvent>& event) {}
  virtual void oninputup(const std::string& name, const std::shared_ptr<NamedInputEvent>& event) {}
  virtual void onmousedown(const std::shared_ptr<MouseEvent>& event) {}
  virtual void onmouseup(const std::shared_ptr<MouseEvent>& event) {}
  virtual void onmousewheel(const std::shared_ptr<MouseEvent>& event) {}
  virtual void onmousemove(const std::shared_ptr<MouseEvent>& event) {}
  virtual void onkeydown(const std::shared_ptr<KeyEvent>& event) {}
  virtual void onkeyup(const std::shared_ptr<KeyEvent>& event) {}
  virtual void ontextinput(const std::shared_ptr<TextEvent>& event) {}
  virtual void ontouchdown(const std::shared_ptr<TouchEvent>& event) {}
  virtual void ontouchup(const std::shared_ptr<TouchEvent>& event) {}
  virtual void ontouchmove(const std::shared_ptr<TouchEvent>& event) {}
  virtual void ongamepadaxis(const std::shared_ptr<GamepadEvent>& event) {}
  virtual void ongamepaddown(const std::shared_ptr<GamepadEvent>& event) {}
  virtual void ongamepadup(const std::shared_ptr<GamepadEvent>& event) {}
  virtual void ongamepaddevice(const std::shared_ptr<GamepadEvent>& event) {}
  virtual void onwindowmoved(const rt::RecordPtr& event) {}
  virtual void onwindowresized(const rt::RecordPtr& event) {}
  virtual void onwindowsized(const rt::RecordPtr& event) {}
  virtual void onwindowminimized(const rt::RecordPtr& event) {}
  virtual void onwindowrestored(const rt::RecordPtr& event) {}

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace vesk
