#pragma once
// The engine's input service: queries of the platform's key, mouse and gamepad tables, and
// named inputs: a name bound to any keys, mouse buttons and gamepad buttons is reported to the
// core as down or up when one of them changes, and remembered as pressed, down or released.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/InputEvents.h"
#include "runtime/Object.h"

namespace zerv::system::input {
class Input;
}

namespace vesk {

class Core;

class Input : public rt::Object {
 public:
  explicit Input(Core* core);
  ~Input() override = default;

  Core* core = nullptr;
  // Bindings, by name; each a set of codes (gamepad buttons keep the gamepad id, none = any).
  std::map<std::string, std::map<int, bool>> key_bindings;
  std::map<std::string, std::map<int, bool>> mouse_bindings;
  std::map<std::string, std::map<int, std::optional<int>>> gamepad_bindings;
  // Two-stage flags: false from the event, true after one `process`, gone after the next.
  std::map<std::string, bool> _named_input_released;
  std::map<std::string, bool> _named_input_pressed;
  std::map<std::string, bool> _named_input_down;

  virtual void init();
  virtual void destroy() {}
  virtual void process();
  virtual bool inputpressed(const std::string& name) const;
  virtual bool inputreleased(const std::string& name) const;
  virtual bool inputdown(const std::string& name) const;
  virtual bool keypressed(int code) const;
  virtual bool keyreleased(int code) const;
  virtual bool keydown(int code) const;
  virtual bool scanpressed(int code) const;
  virtual bool scanreleased(int code) const;
  virtual bool scandown(int code) const;
  virtual bool mousepressed(int button) const;
  virtual bool mousereleased(int button) const;
  virtual bool mousedown(int button) const;
  virtual bool gamepadpressed(int gamepad, int button) const;
  virtual bool gamepadreleased(int gamepad, int button) const;
  virtual bool gamepaddown(int gamepad, int button) const;
  virtual double gamepadaxis(int gamepad, int axis) const;
  virtual void bind_key(const std::string& name, int key);
  virtual void bind_mouse(const std::string& name, int button);
  virtual void bind_gamepad(const std::string& name, int button,
                            std::optional<int> gamepad = std::nullopt);
  virtual void check_named_keys(const std::shared_ptr<KeyEvent>& event, bool down = false);
  virtual void check_named_mouse(const std::shared_ptr<MouseEvent>& event, bool down = false);
  virtual void check_named_gamepad_buttons(const std::shared_ptr<GamepadEvent>& event,
                                           bool down = false);

  const rt::TypeInfo& type_info() const override;

 private:
  const zerv::system::input::Input* platform() const;
  // Reports each name once, in binding order, as down or up.
  void fire_named(const std::vector<std::string>& names, bool down,
                  const std::shared_ptr<NamedInputEvent>& prototype);
};

}  // namespace vesk
