/*
 * Gives every identified object a non-empty id and registers its by-name table under "vesk.ID".
 */
#include "renderer/spatial/Identified.h"

#include "runtime/Reflect.h"
#include "runtime/UniqueId.h"

namespace calvane {

Identified::Identified(std::string n, std::string i) : id(std::move(i)), name(std::move(n)) {
  if (id.empty()) id = rt::UniqueId::next();
}

const rt::TypeInfo& Identified::info() {
  static const rt::TypeInfo table =
      rt::TypeBuilder<Identified>("vesk.ID")
          .factory([](const rt::Args& a) {
            auto str = [&a](size_t i) { return rt::Convert<std::string>::from(rt::arg(a, i)); };
            // The name comes first and the id second, as in the constructor, so an id left empty
            // still gets a fresh one.
            return std::make_shared<Identified>(str(0), str(1));
          })
          .field("id", &Identified::id)
          .field("name", &Identified::name)
          .listed({"id", "name"})
          .build();
  return table;
}
const rt::TypeInfo& Identified::type_info() const {
  return info();
}

}  // namespace calvane
