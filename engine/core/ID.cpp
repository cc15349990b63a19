#include "engine/core/ID.h"

#include "runtime/Reflect.h"
#include "runtime/UniqueId.h"

namespace vesk {

std::string fresh_id() { return rt::UniqueId::next(); }

ID::ID(const std::string& name_, const std::string& id_)
    : name(name_), id(id_.empty() ? fresh_id() : id_) {}

const rt::TypeInfo& ID::type_table() {
  static const rt::TypeInfo info =
      rt::TypeBuilder<ID>("vesk.ID")
          .factory([](const rt::Args& a) {
            return std::make_shared<ID>(rt::Convert<std::string>::from(rt::arg(a, 0)),
                                        rt::Convert<std::string>::from(rt::arg(a, 1)));
          })
          .field("name", &ID::name)
          .field("id", &ID::id)
          .listed({"name", "id"})
          .build();
  return info;
}

const rt::TypeInfo& ID::type_info() const { return type_table(); }

}  // namespace vesk
