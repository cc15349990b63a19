#pragma once
// A string identity: a free name and an id that is never empty (a fresh unique id when none
// is given). Base of the state machine's states, of components and of transforms.
#include <string>

#include "runtime/Object.h"

namespace vesk {

class ID : public rt::Object {
 public:
  explicit ID(const std::string& name = "", const std::string& id = "");

  std::string name;
  std::string id;

  const rt::TypeInfo& type_info() const override;
  static const rt::TypeInfo& type_table();
};

// A fresh identifier: base-62 text that never repeats within the process, so ids can key maps.
std::string fresh_id();

}  // namespace vesk
