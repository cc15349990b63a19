#pragma once
// The base of a pluggable physics engine: a name, a paused flag, a gravity vector, a draw flag
// and empty hooks. It renders from its own connection to the core's render event.
#include <memory>
#include <string>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace calvane {
class Vector;
}

namespace vesk {

class PhysicsEngine : public rt::Object {
 public:
  // Connects `_render` to the core's render event, so the core must exist.
  explicit PhysicsEngine(const rt::Value& data = {});
  ~PhysicsEngine() override;

  std::string name = "engine";
  bool paused = false;
  std::shared_ptr<calvane::Vector> gravity;
  bool draw = true;

  virtual void init() {}
  virtual void _render(const rt::Value& data);
  virtual void process() {}
  virtual void update() {}
  virtual void render() {}
  virtual bool get_paused() const { return paused; }
  virtual bool set_paused(bool value);
  virtual bool get_draw() const { return draw; }
  virtual bool set_draw(bool value);
  virtual std::shared_ptr<calvane::Vector> get_gravity() const { return gravity; }
  virtual std::shared_ptr<calvane::Vector> set_gravity(std::shared_ptr<calvane::Vector> value);
  virtual void destroy() {}

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

}  // namespace vesk
