#pragma once
// calvane::Identified: the identified-object base (a string id and a name) that transforms
// derive from. The engine's identified object (vesk::ID, the base of components and states)
// is meant to be this same class: the engine declares `namespace vesk { using ID =
// calvane::Identified; }`, so transforms, components and states share one base and one
// by-name table, registered as "vesk.ID".
#include <string>

#include "runtime/Object.h"

namespace calvane {

class Identified : public rt::Object {
 public:
  std::string id;
  std::string name;

  // An empty id is replaced by a fresh unique one (base 62, never repeated in the process).
  explicit Identified(std::string name = "", std::string id = "");

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& info();
};

}  // namespace calvane
