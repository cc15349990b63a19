#pragma once
// A named integer-id emitter: the base of entities, scenes, state machines and debug views.
// Every change of name and id goes through the overridable setters.
#include <string>

#include "engine/core/Emitter.h"
#include "renderer/math/Listener.h"

namespace vesk {

class Objects : public Emitter {
 public:
  // Stores the name and the id (a fresh unique id when `id` is empty). A constructor cannot
  // reach a subclass's override, so a subclass whose setters must see these first values
  // calls _identify from its own factory once it is fully built.
  explicit Objects(const std::string& name = "", const std::string& id = "");

  std::string id;
  std::string name;

  virtual std::string set_name(const std::string& value);
  virtual std::string set_id(const std::string& value);
  virtual std::string get_name() const;
  virtual std::string get_id() const;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();

  // Tells the handlers made by `held` that this object has ended, and names this object's life
  // in their identity.
  calvane::LifeToken _handler_life;

 protected:
  // Runs the overridable setters with the given name and id (or a fresh id when empty).
  void _identify(const std::string& name, const std::string& id);
};

}  // namespace vesk
